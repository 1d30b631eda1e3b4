#pragma once
// The operator request editor's real window with the program's detail editors behind the
// section toolbars, on the sample requests: the fixture of the tests that use it as a user does.
#include "app/Globales.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

class EditorSolicitud : public ::testing::Test {
  protected:
    EditorSolicitud() { gTipoSolicitud = 1; }
    ~EditorSolicitud() override {
        f.reset();
        gTipoSolicitud = 0;
    }

    void abrir(const char* tipo = "O") {
        f = std::make_unique<frmRegistroOperador>();
        f->ponFabricaDetalle([](const QString& nombre, QWidget* padre) {
            return CrearEditorDetalle(nombre, padre);
        });
        f->tipoActividad(QString::fromLatin1(tipo));
        f->Form_Load();
        f->reloj1->stop();
    }
    QAction* herramienta(int numero, const char* clave) {
        return f->seccion(numero)->barra()->herramienta(QString::fromLatin1(clave));
    }
    // A main toolbar tool, as a click does.
    void principal(const char* clave) {
        f->tlbSolicitantes->herramienta(QString::fromLatin1(clave))->trigger();
    }
    bool on(const char* clave) {
        return f->tlbSolicitantes->herramientaHabilitada(QString::fromLatin1(clave));
    }
    bool onSeccion(int numero, const char* clave) {
        return f->seccion(numero)->barra()->herramientaHabilitada(QString::fromLatin1(clave));
    }
    RejillaTabla& rejilla(int numero) { return *f->seccion(numero)->rejilla(); }
    // The technical-service editor opened by a tool of its section, active as the window system
    // leaves it; `actuar` gets it with its courses grid, then "&Cancelar" closes it.
    void editarServicio(const char* clave,
                        const std::function<void(frmMostrarServiciosT&, RejillaTabla&)>& actuar) {
        test::conModal([&] { herramienta(RejillaServTecnicos, clave)->trigger(); },
                       [&](QWidget* w) {
                           auto* e = qobject_cast<frmMostrarServiciosT*>(w);
                           ASSERT_TRUE(e);
                           QApplication::setActiveWindow(e);
                           actuar(*e, *e->jgrCursos);
                           e->cmdSalir->click();
                       });
        EXPECT_TRUE(guion->errores().empty());
    }
    // The main toolbar's tools that the modes set, on or off.
    std::map<QString, bool> estadoPrincipal() {
        std::map<QString, bool> m;
        for (const char* t : {"ID_Deshacer", "ID_Guardar", "ID_Insertarnuevo", "ID_Borrar",
                              "ID_Exportardatos", "ID_ExportardatosPAVEZA", "ID_Actualizar"})
            m[QString::fromLatin1(t)] = on(t);
        return m;
    }
    // The first handler of the selected activity changed and not saved, as its editor leaves
    // it.
    void manipuladorCambiado() {
        DatosSeccion& d = f->estado().datos(RejillaManipuladores);
        d.datos.matriz(d.datos.columna(QStringLiteral("Modificada")), 0) =
            QVariant::fromValue<qint16>(2);
        d.datos.matriz(d.datos.columna(QStringLiteral("T_NOMBRE")), 0) =
            QStringLiteral("Almacén cambiado");
        f->estado().ReflejarCambioDetalle(RejillaManipuladores, true, false);
        d.bCambio = true;
    }
    // Request 5 (kind "O", nothing but its header) with a header that passes every check and
    // no API mark, the only request of its kind.
    void solicitudValida() {
        base.bd().exec(QStringLiteral(
            "DELETE FROM SOLICITUDES WHERE CI_SOLICITUD = 1;"
            "UPDATE SOLICITUDES SET T_API = 'N', F_SOLICITUD = '2026-03-10', "
            "F_AUDITORIA = '2026-03-10', C_PROVINCIA_PRE = 41, N_CAMPANYA = 2025, "
            "N_COMPARACION_SIGPAC = 2025, C_CRITERIO_CONSTITUCION = 1, C_TIPO_PERSONA = 'J', "
            "T_CIFNIF_TIT = '12345678Z', T_NOMBRE_TIT = 'Cooperativa', "
            "T_DOMICILIO_TIT = 'C/ Mayor 1', C_PROVINCIA = 41, C_MUNICIPIO = 5, "
            "T_CODPOS_TIT = '41001', T_TELEFONO_TIT = '600000000', "
            "T_EMAIL_TIT = 'coop@campo.es', C_ENTIDAD_CERT = 'EC1', T_APE1_REP = 'Ruiz', "
            "T_APE2_REP = 'Gómez', T_NOMBRE_REP = 'Ana', T_CIFNIF_REP = '12345678Z', "
            "INSCRIPCION_O_MODIFICACION = 'A' WHERE CI_SOLICITUD = 5;"
            "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, T_DOMICILIO_NOT, T_CODPOS_NOT, "
            "T_TELEFONO_NOT, C_PROVINCIA, C_MUNICIPIO) VALUES (5, 'C/ Mayor 1', '41001', "
            "'600000000', 41, 5);"));
    }
    qint64 cuenta(const QString& sql) { return base.bd().scalar(sql).toLongLong(); }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    std::unique_ptr<frmRegistroOperador> f;
};

}  // namespace
