/*
 * Reactions of the producer form's province and municipality fields, on four named controls:
 * lookup labels, validation, names filled in on focus loss, zero padding, and a CIF/NIF check. A
 * province change clears the municipality, except while PerderFocoMunicipioProductor writes a
 * province it found from the municipality; it raises bAsignandoProvincia around that write so
 * CambioProvinciaProductor leaves the municipality in place. Codes are compared in the database as
 * numbers through vCodigoComoNumero, so padding before or after a lookup gives the same row.
 */
#include "detail/ReglasProductor.h"

#include "app/Globales.h"
#include "common/Busqueda.h"
#include "common/Validadores.h"

namespace pi {

namespace {

const QString kCodPrv = QStringLiteral("fpCodPrv");
const QString kProvincia = QStringLiteral("fpProvincia");
const QString kCodMun = QStringLiteral("fpCodMun");
const QString kMunicipio = QStringLiteral("fpMunicipio");

void ceros(ControlesFormulario& f, const QString& control, int ancho) {
    const QString texto = f.texto(control);
    // An empty field is left empty rather than padded.
    if (!texto.isEmpty()) f.ponTexto(control, vRellenarCeros(texto, ancho));
}

bool provinciaAceptada(ControlesFormulario& f) {
    return CompruebaCodigo(f, kCodPrv, false, false, QStringLiteral("Provincia"));
}

void vaciarMunicipio(ControlesFormulario& f) {
    f.ponTexto(kCodMun, QString());
    f.ponTexto(kMunicipio, QString());
}

}  // namespace

QString EtiquetaProvinciaProductor() {
    return QStringLiteral("Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia");
}

QString EtiquetaMunicipioProductor() {
    return QStringLiteral(
        "Municipio:|MUNICIPIOS|fpCodPrv|C_PROVINCIA,C_CATASTRAL|D_MUNICIPIO|fpMunicipio");
}

void CambioProvinciaProductor(ControlesFormulario& f, bool bAsignandoProvincia) {
    // The province is being written from a municipality just found, which must stay.
    if (bAsignandoProvincia) return;
    vaciarMunicipio(f);
    // With a code still typed, its name stays until the field loses focus.
    if (f.texto(kCodPrv).isEmpty()) f.ponTexto(kProvincia, QString());
}

bool bValidarProvinciaProductor(ControlesFormulario& f) {
    if (provinciaAceptada(f)) return true;
    // A refused province leaves no municipality behind.
    vaciarMunicipio(f);
    return false;
}

void PerderFocoProvinciaProductor(ControlesFormulario& f) {
    const QString codigo = f.texto(kCodPrv);
    if (codigo.isEmpty()) {
        f.ponTexto(kProvincia, QString());
        return;
    }
    // No matching row leaves the name field as it was.
    if (const auto nombre =
            sLeerValor(QStringLiteral("SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = ?"),
                       {vCodigoComoNumero(codigo)}))
        f.ponTexto(kProvincia, *nombre);
    ceros(f, kCodPrv, 2);
}

BusquedaMunicipioProductor AntesBuscarMunicipioProductor(ControlesFormulario& f) {
    BusquedaMunicipioProductor b;
    const QString provincia = f.texto(kCodPrv);
    // A typed but refused province takes the focus back and the search does not go ahead; an empty
    // province searches all municipalities without a filter.
    if (!provincia.isEmpty() && !provinciaAceptada(f)) {
        f.darFoco(kCodPrv);
        return b;
    }
    b.seguir = true;
    b.conProvincia = !provincia.isEmpty();
    b.tabla = b.conProvincia ? QStringLiteral("lookMunicipios")
                             : QStringLiteral("lookTodos los municipios brenovianos");
    if (b.conProvincia) b.where = provincia;
    return b;
}

void TrasBuscarMunicipioProductor(ControlesFormulario& f) {
    provinciaAceptada(f);
    ceros(f, kCodPrv, 2);
    ceros(f, kCodMun, 3);
}

bool bValidarMunicipioProductor(ControlesFormulario& f) {
    // A refused province has shown its message already.
    if (!f.texto(kCodPrv).isEmpty() && !provinciaAceptada(f)) return true;
    if (!CompruebaCodigo(f, kCodMun, false, false, QStringLiteral("Catastral"))) return false;
    ceros(f, kCodMun, 3);
    return true;
}

void PerderFocoMunicipioProductor(ControlesFormulario& f, bool& bAsignandoProvincia) {
    const QString codigo = f.texto(kCodMun);
    if (codigo.isEmpty()) {
        f.ponTexto(kMunicipio, QString());
        return;
    }
    const QString provincia = f.texto(kCodPrv);
    // With a province, the municipality name is read by province and cadastral code together.
    if (!provincia.isEmpty()) {
        ceros(f, kCodMun, 3);
        if (const auto nombre =
                sLeerValor(QStringLiteral("SELECT D_MUNICIPIO FROM MUNICIPIOS WHERE "
                                          "C_PROVINCIA = ? AND C_CATASTRAL = ?"),
                           {vCodigoComoNumero(provincia), vCodigoComoNumero(codigo)}))
            f.ponTexto(kMunicipio, *nombre);
        return;
    }
    // Without a province, it is found from the municipality code and the name already in the name
    // field; no match leaves every field as it is.
    const auto encontrada = sLeerValor(QStringLiteral("SELECT C_PROVINCIA FROM MUNICIPIOS WHERE "
                                                      "C_CATASTRAL = ? AND D_MUNICIPIO = ?"),
                                       {vCodigoComoNumero(codigo), f.texto(kMunicipio)});
    if (!encontrada) return;
    bAsignandoProvincia = true;
    f.ponTexto(kCodPrv, vRellenarCeros(*encontrada, 2));
    provinciaAceptada(f);
    ceros(f, kCodMun, 3);
    bAsignandoProvincia = false;
}

CifNifProductor ComprobarCifNifProductor(const QString& texto, bool comprobar) {
    if (texto.isEmpty()) return {};
    // The text is padded to 9 characters before the check; with `comprobar` false the padded text
    // is answered unchecked, and a refused check answers empty text and false.
    CifNifProductor r{vRellenarCeros(texto, 9), true};
    if (!comprobar) return r;
    bool esCif = false;
    if (bValidarCIFNIF(r.texto, esCif, false, true)) return r;
    return {QString(), false};
}

}  // namespace pi
