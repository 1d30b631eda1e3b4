// The section savers behind the real recognition request editor: rows added to its sections
// as an import or a detail editor leaves them, stored by the main toolbar's save.
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"
#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "SolicitudesApi.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

class GuardarSeccionesVentana : public ::testing::Test {
  protected:
    GuardarSeccionesVentana() : base("db/solicitudes.sql") {
        base.bd().exec(QString::fromUtf8(test::kMasSolicitudes));
        base.bd().exec(QString::fromUtf8(test::kCabecerasValidas));
    }
    ~GuardarSeccionesVentana() override {
        f_.reset();
        gTipoSolicitud = 0;
    }

    frmSolicitudes& abrir(int tipo) {
        gTipoSolicitud = tipo;
        f_ = std::make_unique<frmSolicitudes>(tipo);
        f_->Nombre_Tipo_Solicitud(QStringLiteral("Reconocimiento"));
        f_->Form_Load();
        f_->show();
        return *f_;
    }
    // A row added to a section's data and shown by its grid; the section and request changed.
    int anadir(int n, const std::map<QString, QVariant>& valores) {
        // The new row takes its values in the order of d.claves. A key missing from valores
        // becomes a null QVariant, and a key in valores that is not one of d.claves is dropped, so
        // the producer row fills only its six named columns.
        DatosRejilla& d = f_->estado().datos(n).datos;
        QVariantList fila;
        for (const QString& k : d.claves) {
            auto it = valores.find(k);
            fila << (it == valores.end() ? QVariant() : it->second);
        }
        // The index returned at the end, lNumFilas - 1, is the appended row's only if this call
        // grows the count by exactly one.
        AgregarFilaMatriz(fila, d);
        // The grid's row count is copied from the data so the grid shows the new row; the save
        // skips a changed section whose grid shows no row.
        f_->seccion(n)->rejilla()->ponNumFilas(d.lNumFilas);
        // The section is flagged changed and its toolbar set to editing, and the request is marked
        // changed, the way a detail editor leaves them; without the request's mark the toolbar's
        // save has nothing due.
        f_->estado().datos(n).bCambio = true;
        f_->estado().PonerEstadoRejilla(BarraEdicion, n);
        f_->estado().MarcarCambio();
        return d.lNumFilas - 1;
    }
    // The cell is found by key name through the column lookup, so a test does not depend on the
    // column order.
    QVariant celda(int n, int fila, const char* clave) {
        const DatosRejilla& d = f_->estado().datos(n).datos;
        return d.matriz(d.columna(QString::fromUtf8(clave)), fila);
    }
    QVariant valor(const QString& sql) { return base.bd().scalar(sql); }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    std::unique_ptr<frmSolicitudes> f_;
};

}  // namespace

TEST_F(GuardarSeccionesVentana, TheToolbarsSaveStoresNewProducersAndParcelsWithTheirKeysAndUHC) {
    // Type 2 opens with request 3 current, which the expected keys below rely on.
    frmSolicitudes& f = abrir(2);
    ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), QStringLiteral("3"));
    // The UHC row count is taken before the save, so one new UHC can be seen after it.
    const int uhcs = f.estado().datos(RejillaUHC).datos.lNumFilas;
    const int productor = anadir(RejillaProductores, {{"T_CIFNIF", "44444444A"},
                                                      {"T_NOMBRE", "Importado"},
                                                      {"C_TIPO_PERSONA", "F"},
                                                      {"Existe", 0},
                                                      {"Modificado", 0},
                                                      {"L_ROTACION", true}});
    // The parcel names its UHC only by the text "Ribera", with no code, and gives the area with a
    // decimal comma; after the save it should carry UHC code 6, and the stored area should read
    // 2.5.
    const int parcela = anadir(RejillaParcelas, {{"codprov", 29},
                                                 {"codmuni", 803},
                                                 {"Polígono", 5},
                                                 {"Parcela", 6},
                                                 {"recinto", "1"},
                                                 {"codproductor", 13},
                                                 {"Superficie", "2,5"},
                                                 {"codunidad", "HAS."},
                                                 {"UHC", "Ribera"},
                                                 {"Modificada", 1}});

    // The message is expected before the trigger because the save shows it while the trigger runs;
    // verificar then checks that it came.
    guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
    f.tlbSolicitantes->herramienta(QStringLiteral("ID_Guardar"))->trigger();
    guion->verificar();

    // The whole table's largest producer is 14; request 3's only UHC is 5.
    EXPECT_EQ(celda(RejillaProductores, productor, "CI_PRODUCTOR").toLongLong(), 15);
    EXPECT_EQ(valor(QStringLiteral("SELECT T_NOMBRE || L_ROTACION FROM SOL_PRODUCTORES_API "
                                   "WHERE CI_SOLICITUD = 3 AND CI_PRODUCTOR = 15")),
              QStringLiteral("Importado1"));
    EXPECT_EQ(celda(RejillaParcelas, parcela, "coduhc").toLongLong(), 6);
    EXPECT_EQ(valor(QStringLiteral("SELECT CI_UHC || ' ' || N_SUPERFICIE FROM SOL_PARCELAS_API "
                                   "WHERE CI_SOLICITUD = 3 AND C_POLIGONO = 5")),
              QStringLiteral("6 2.5"));
    // The parcel's new UHC also shows in the UHC grid as one more row.
    EXPECT_EQ(f.seccion(RejillaUHC)->rejilla()->numFilas(), uhcs + 1);
    // After the save, each of the three sections is no longer flagged changed and has its own save
    // tool disabled, and the request itself is no longer changed.
    for (int n : {RejillaProductores, RejillaParcelas, RejillaUHC}) {
        EXPECT_FALSE(f.estado().datos(n).bCambio) << n;
        EXPECT_FALSE(f.seccion(n)->barra()->herramientaHabilitada(QStringLiteral("ID_Guardar")))
            << n;
    }
    EXPECT_FALSE(f.estado().bCambioSolicitud());
}
