/*
 * Gives the save tests a window whose checks are set through public fields, plus a request header
 * and a new producer row built from fixed values. VentanaPrueba adds each field it is asked to
 * check to campos, runs the optional alValidarCampo hook, and cancels a field only when it is
 * listed in rechazados. bValidarControles always returns true and reports its outcome through the
 * global gValidacionCorrecta instead. cabeceraValida writes through the view's setters, so the
 * view must exist before it runs.
 */
#pragma once
// The save's window stand-in and a request header that passes its checks: what the save
// tests share.
#include "Secciones.h"

#include "operator/GuardadoSeccion.h"
#include "operator/GuardarSolicitud.h"
#include "operator/ValidacionSolicitud.h"

#include <functional>
#include <set>

namespace {

class VentanaPrueba : public VentanaGuardado {
  public:
    // The outcome goes to gValidacionCorrecta, not to the return value: with controlRechaza set,
    // the global becomes false while the method still returns true.
    bool bValidarControles() override {
        gValidacionCorrecta = !controlRechaza;
        return true;
    }
    bool Validar() override { return validar; }
    bool productoresActivos() const override { return productores; }
    // The field is recorded first and the hook runs next; only then is a field in rechazados
    // cancelled. So a rejected field still appears in campos, and the hook sees it before the
    // rejection.
    void validarCampo(const QString& control, bool& cancelar) override {
        campos.push_back(control);
        if (alValidarCampo) alValidarCampo(control);
        if (rechazados.count(control)) cancelar = true;
    }
    QString director() const override { return textoDirector; }

    bool controlRechaza = false;
    bool validar = true;
    bool productores = false;
    std::set<QString> rechazados;
    // What a field's own check does to its text (the CIF/NIF check pads it).
    std::function<void(const QString& control)> alValidarCampo;
    // Every field checked, in call order, repeats included.
    QStringList campos;
    QString textoDirector = QStringLiteral("El director técnico es el operador titulado.");
};

// A header that passes every rule of the request data, for a natural person.
inline void cabeceraValida(VistaEditor& v, int campanya) {
    // The campaign and the SIGPAC year both take campanya. fpCodPrv is set to an empty text, while
    // the notification province is 41.
    const std::pair<const char*, QString> textos[] = {
        {"fpFecha", QStringLiteral("10/03/2026")},
        {"fpCampanya", QString::number(campanya)},
        {"fpAnyoSIGPAC", QString::number(campanya)},
        {"fpCodPrv_Pre", QStringLiteral("41")},
        {"fpCifNif", QStringLiteral("12345678Z")},
        {"fpNombre", QStringLiteral("Ana")},
        {"fpApell1", QStringLiteral("Ruiz")},
        {"fpApell2", QStringLiteral("Gómez")},
        {"fpDomicilio", QStringLiteral("C/ Mayor 1")},
        {"fpCodPrv", QString()},
        {"fpCodMun", QStringLiteral("905")},
        {"fpCP", QStringLiteral("41001")},
        {"fpTfno", QStringLiteral("600000000")},
        {"fpEMail", QStringLiteral("ana@campo.es")},
        {"fpEntCert_NC", QStringLiteral("3")},
        {"fpDomicilio_Not", QStringLiteral("C/ Mayor 1")},
        {"fpCodPrv_Not", QStringLiteral("41")},
        {"fpCodMun_Not", QStringLiteral("905")},
        {"fpCP_Not", QStringLiteral("41001")},
        {"fpTfno_Not", QStringLiteral("600000000")}};
    for (const auto& [c, t] : textos) v.ponTexto(QString::fromLatin1(c), t);
    // Sets the three marks to true and clears no other mark the view already holds.
    for (const char* c : {"optPerFisica", "OptUHC", "Option1"})
        v.ponMarcado(QString::fromLatin1(c), true);
}

// A grouping's producer not stored yet.
inline Fila productorNuevo(const char* nombre) {
    // Existe and Modificado are left as null QVariants. Province 41 and municipality 905 match the
    // header's notification address.
    return {{"T_NOMBRE", QString::fromLatin1(nombre)},
            {"T_CIFNIF", "00000000T"},
            {"C_TIPO_PERSONA", "F"},
            {"C_PROVINCIA", 41},
            {"C_MUNICIPIO", 905},
            {"L_ROTACION", 1},
            {"Existe", QVariant()},
            {"Modificado", QVariant()}};
}

}  // namespace
