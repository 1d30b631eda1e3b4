#pragma once
// A load of a request editor that stops part way, whichever tool started it, on a real database:
// the table of ways each editor loads its request is the editor's test, the causes and what must
// follow are shared here.
#include "common/GuardadoComun.h"
#include "platform/widgets/BarraHerramientas.h"
#include "support/BaseAbierta.h"
#include "support/EstadoFichero.h"
#include "support/Teclear.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pi::test {

// What stops the read, from a point of the load on, as when the engine refuses a read: the SQL
// that breaks it and the SQL that mends it.
struct CausaCarga {
    const char* nombre;
    const char* romper;
    const char* arreglar;
};
inline const CausaCarga kCausasCarga[] = {
    {"the municipality names, read while the header fills",
     "ALTER TABLE MUNICIPIOS RENAME TO MUNICIPIOS_X",
     "ALTER TABLE MUNICIPIOS_X RENAME TO MUNICIPIOS"},
    {"the notification address, read after the header",
     "ALTER TABLE SOL_NOTIFICACIONES_API RENAME TO NOTIFICACIONES_X",
     "ALTER TABLE NOTIFICACIONES_X RENAME TO SOL_NOTIFICACIONES_API"},
    {"a section's rows, read after the whole header",
     "UPDATE CONSULTAS_GUARDADAS SET NOMBRE = 'X' WHERE NOMBRE = 'UHC por solicitud'",
     "UPDATE CONSULTAS_GUARDADAS SET NOMBRE = 'UHC por solicitud' WHERE NOMBRE = 'X'"},
};

template <class Formulario>
class CargasFallidas {
  public:
    // A way the editor loads its request, or part of it: what comes before it, then the load
    // itself, after its question.
    struct Via {
        const char* nombre;
        std::function<void()> antes;
        const char* pregunta;  // answered yes before it loads; null for none
        std::function<void()> carga;
        const CausaCarga* solo = nullptr;  // the one cause it meets, when it reads only that
    };

    CargasFallidas(BaseAbierta& base, InteraccionGuion& guion, std::unique_ptr<Formulario>& f)
        : base_(base), guion_(guion), f_(f) {}

    void herramienta(const char* clave) {
        QAction* a = f_->tlbSolicitantes->herramienta(QString::fromLatin1(clave));
        ASSERT_TRUE(a && a->isEnabled()) << clave;
        a->trigger();
        guion_.verificar();
    }
    // A tool of a section's toolbar.
    void herramientaSeccion(int numero, const char* clave) {
        QAction* a = f_->seccion(numero)->barra()->herramienta(QString::fromLatin1(clave));
        ASSERT_TRUE(a && a->isEnabled()) << clave;
        a->trigger();
        guion_.verificar();
    }
    // The user's change: an optional field of the notification address typed over.
    void cambiar() {
        const bool siete = f_->texto(QStringLiteral("fpFAX_Not")) == QLatin1String("7");
        const std::pair<const char*, const char*> campo[] = {{"fpFAX_Not", ""}};
        ASSERT_NO_FATAL_FAILURE(teclearCampos(*f_, campo));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), siete ? '8' : '7');
        ASSERT_TRUE(f_->estado().bCambioSolicitud());
    }

    // Every way the editor loads its request on each cause: the failure is reported; once the
    // cause is gone and the user has typed a change, no save is offered or it is refused, and the
    // database is byte for byte as it was; the refresh reads the request whole (`municipioNot` is
    // its notification municipality) and the save goes through. `abrir` opens the editor on its
    // first request; `preguntaSeccion`, what a section's refresh asks (null for nothing).
    void comprobar(const std::function<void()>& abrir, const char* preguntaSeccion,
                   const QString& municipioNot) {
        const auto cambiado = [&] {
            ASSERT_NO_FATAL_FAILURE(abrir());
            ASSERT_NO_FATAL_FAILURE(cambiar());
        };
        const char* const actualizar = "¿Desea actualizar?.";
        const Via vias[] = {
            {"the first load", {}, nullptr, abrir},
            {"a move to the next request", abrir, nullptr,
             [&] { herramienta("ID_Fila_Siguiente"); }},
            {"a refresh of a changed request", cambiado, actualizar,
             [&] { herramienta("ID_Actualizar"); }},
            {"an undo of a changed request", cambiado, "descartar estos cambios",
             [&] { herramienta("ID_Deshacer"); }},
            {"a section read again from its toolbar", abrir, preguntaSeccion,
             [&] { herramientaSeccion(numero_rejilla::RejillaUHC, "ID_Actualizar"); },
             &kCausasCarga[2]},
        };
        for (const Via& v : vias) {
            for (const CausaCarga& c : kCausasCarga) {
                if (v.solo && v.solo != &c) continue;
                SCOPED_TRACE(std::string(v.nombre) + ", failing on " + c.nombre);
                f_.reset();
                if (v.antes) {
                    ASSERT_NO_FATAL_FAILURE(v.antes());
                }
                base_.bd().exec(QString::fromLatin1(c.romper));
                if (v.pregunta)
                    guion_.esperaMensaje(QString::fromUtf8(v.pregunta), QStringLiteral("S"));
                guion_.esperaErrores();
                ASSERT_NO_FATAL_FAILURE(v.carga());
                base_.bd().exec(QString::fromLatin1(c.arreglar));
                const QString mdb = base_.carpeta().rutaBaseDatos();
                const EstadoFichero antes = estadoFichero(mdb);
                ASSERT_NO_FATAL_FAILURE(cambiar());
                // Offered, the save is refused.
                if (f_->tlbSolicitantes->herramientaHabilitada(QStringLiteral("ID_Guardar"))) {
                    guion_.esperaMensaje(kMensajeSolicitudSinCargar);
                    ASSERT_NO_FATAL_FAILURE(herramienta("ID_Guardar"));
                }
                EXPECT_EQ(estadoFichero(mdb), antes) << "the save wrote over the stored request";

                guion_.esperaMensaje(QStringLiteral("¿Desea actualizar?."), QStringLiteral("S"))
                    .esperaMensaje(QStringLiteral("Los datos han sido actualizados."));
                ASSERT_NO_FATAL_FAILURE(herramienta("ID_Actualizar"));
                EXPECT_EQ(f_->texto(QStringLiteral("fpMunicipio_Not")), municipioNot);
                EXPECT_EQ(
                    f_->texto(QStringLiteral("fpFAX_Not")),
                    base_.bd()
                        .scalar(QStringLiteral("SELECT IFNULL(MAX(T_FAX_NOT), '') FROM "
                                               "SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = ?"),
                                {f_->texto(QStringLiteral("fpCodigo")).toLongLong()})
                        .toString());
                ASSERT_NO_FATAL_FAILURE(cambiar());
                guion_.esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
                ASSERT_NO_FATAL_FAILURE(herramienta("ID_Guardar"));
            }
        }
    }

  private:
    BaseAbierta& base_;
    InteraccionGuion& guion_;
    std::unique_ptr<Formulario>& f_;
};

}  // namespace pi::test
