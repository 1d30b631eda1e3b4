// The technical-service editor opened from the operator request editor's window and stored by
// its own save: the service and its new courses in one transaction.
#include "ServicioPropio.h"

#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "support/EditorGuion.h"
#include "support/Soporte.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// Converts UTF-8 literals so accented text such as the request type name reaches Qt unchanged.
QString u(const char* t) {
    return QString::fromUtf8(t);
}

// A failing course insert must leave neither the new service nor its first course behind; the same
// data then stores once, and a later section save adds nothing.
TEST(ServiciosTecnicosVentana, TheStoreAndTheNewCoursesAreOneTransaction) {
    test::BaseAbierta base;
    test::GuionInstalado guion;
    // Set before the form exists and put back only after its scope closes.
    gTipoSolicitud = 1;
    {
        frmRegistroOperador f;
        // The insert button's modal is expected to be a frmMostrarServiciosT built by this
        // factory, so it is installed before loading.
        f.ponFabricaDetalle(CrearEditorDetalle);
        // The sample requests read as APIs; their first service is not a titled operator here,
        // so opening one deletes nothing.
        base.bd().exec(u("UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'C' WHERE CI_SERTEC = 7"));
        f.tipoActividad(u("O"));
        f.Nombre_Tipo_Solicitud(u("Solicitud de Inscripción de Operador"));
        f.Form_Load();
        // Form_Load has opened a stored request, and its key is read back from the form's code
        // field to scope every count below.
        const qint64 codigo = f.texto(u("fpCodigo")).toLongLong();
        ASSERT_GT(codigo, 0);
        SeccionRejilla* s = f.seccion(RejillaServTecnicos);
        // Row count before any insert; both outcomes are checked against it.
        const int antes = s->rejilla()->numFilas();
        // Binds the request key as the single parameter of each counting query.
        const auto cuenta = [&](const QString& sql) {
            return base.bd().scalar(sql, {codigo}).toLongLong();
        };
        const qint64 servicios =
            cuenta(u("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ?"));
        const qint64 cursos = cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ?"));
        // Fills the editor with courses 101 and 102; on the failing run the error text is expected
        // before accepting, the editor stays open with the grid unchanged, and is closed with its
        // exit button.
        const auto alta = [&](bool falla) {
            test::conModal([&] { s->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
                           [&](QWidget* w) {
                               auto* e = qobject_cast<frmMostrarServiciosT*>(w);
                               ASSERT_NE(e, nullptr);
                               servicio_propio::rellenar(*e, {"101", "102"});
                               if (falla) guion->esperaError(u("rechazado"));
                               e->cmdAceptar->click();
                               if (falla) {
                                   EXPECT_TRUE(e->isVisible());
                                   EXPECT_EQ(s->rejilla()->numFilas(), antes);
                                   e->cmdSalir->click();
                               }
                           });
        };
        // Only course 102 aborts, so the service and course 101 are already inserted when it
        // fails; unchanged counts show they were rolled back together.
        base.bd().exec(u("CREATE TEMP TRIGGER falla BEFORE INSERT ON SOL_TITULOS_SSTT WHEN "
                         "NEW.C_CURSO = '102' BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
        alta(true);
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ?")),
                  servicios);
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ?")), cursos);
        EXPECT_EQ(s->rejilla()->numFilas(), antes);
        // No provisional state may survive the failed store.
        EXPECT_EQ(f.estado().iProvisional, 0);

        // With the trigger gone the same data stores without error.
        base.bd().exec(u("DROP TRIGGER falla"));
        alta(false);
        ASSERT_EQ(s->rejilla()->numFilas(), antes + 1);
        // The new service is found by the identity number it is stored with.
        const qint64 clave = base.bd()
                                 .scalar(u("SELECT CI_SERTEC FROM SOL_SERVICIOS_TECNICOS WHERE "
                                           "CI_SOLICITUD = ? AND T_DNINIF_ST = '01234567L'"),
                                         {codigo})
                                 .toLongLong();
        EXPECT_GT(clave, 0);
        // Both courses point at that new service, not only at the request.
        EXPECT_EQ(base.bd()
                      .scalar(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ? AND "
                                "CI_SERTEC = ?"),
                              {codigo, clave})
                      .toLongLong(),
                  2);
        // A later save of the whole section stores no course twice.
        EXPECT_TRUE(f.bGuardar(RejillaServTecnicos));
        // Still the original courses plus the two, so the section save did not write them again.
        EXPECT_EQ(cuenta(u("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ?")),
                  cursos + 2);
    }
    gTipoSolicitud = 0;
}

}  // namespace
