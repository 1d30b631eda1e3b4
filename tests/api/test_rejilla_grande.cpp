// A grouping with 20,000 parcels in the recognition request editor on screen: what refreshes
// every row of the parcels grid (a save, from its page or another, an import) measures no more
// texts for the columns' widths than opening the editor did, reads no more than twice the cells
// a load of the section reads, and leaves no column narrower than it opened.
#include "AgrupacionGrande.h"
#include "SolicitudesApi.h"
#include "common/DatosRejilla.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/Estilo.h"
#include "support/BaseAbierta.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// Turns the UTF-8 literals, including the accented ones, into QString.
QString u(const char* t) {
    return QString::fromUtf8(t);
}

// The parcel count; its half picks a row in the middle of the grid.
constexpr int kParcelas = 20000;

class RejillaGrande : public ::testing::Test {
  protected:
    RejillaGrande() {
        base.bd().exec(u(test::kMasSolicitudes));
        base.bd().exec(u(test::kCabecerasValidas));
        // The large grouping is added after the usual scripts, so the editor opens with kParcelas
        // parcel rows.
        test::agrupacionGrande(base.bd(), kParcelas);
    }
    // The form is destroyed before the global type is cleared.
    ~RejillaGrande() override {
        f.reset();
        gTipoSolicitud = 0;
    }

    RejillaTabla& rejilla() { return *f->seccion(RejillaParcelas)->rejilla(); }
    // The width of every parcels column, compared before and after each step.
    std::vector<int> anchos() {
        std::vector<int> a;
        for (int c = 0; c < rejilla().numColumnas(); ++c) a.push_back(rejilla().columnWidth(c));
        return a;
    }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    // abridor holds prepared answers for the child forms a step opens, such as the parcel detail
    // editor.
    test::AbridorGuion abridor;
    std::unique_ptr<frmSolicitudes> f;
};

TEST_F(RejillaGrande, RefrescarCadaFilaMideComoMuchoLoQueLaCarga) {
    // The texts measured while opening the editor are the bound each later step must stay within.
    const long long antes = estilo::textosMedidos();
    f = test::editorAgrupacionMostrado(abridor);
    const long long carga = estilo::textosMedidos() - antes;
    ASSERT_EQ(rejilla().numFilas(), kParcelas);
    ASSERT_GT(carga, 0);
    // The cells the grid reads, counted through its section's own reading of them; a reload
    // of the section reads what a load reads.
    long long lecturas = 0;
    auto& lectura = rejilla().eventos().lectura;
    // The section's own reader is copied into the wrapper before the slot is replaced, so the
    // wrapper calls the old reader and not itself; with no reader, the value passes through
    // unchanged.
    lectura = [&lecturas, propia = lectura](int fila, int columna, const QVariant& v) {
        ++lecturas;
        return propia ? propia(fila, columna, v) : v;
    };
    // One refresh of the section measures what a load reads; each step may read at most twice
    // that.
    f->seccion(RejillaParcelas)->barra()->herramienta(u("ID_Actualizar"))->trigger();
    QApplication::processEvents();
    const long long leidasCarga = lecturas;
    ASSERT_GT(leidasCarga, 0);
    const std::vector<int> abiertos = anchos();
    struct Caso {
        const char* nombre;
        std::function<void()> paso;
    };
    const Caso casos[] = {
        {"every row refreshed", [&] { PseudoRebind(rejilla(), rejilla().numFilas() - 1); }},
        {"one parcel changed and saved",
         [&] {
             // The middle row is changed here and the next row in the following step, so the two
             // saves change different parcels.
             rejilla().ponFilaActual(kParcelas / 2);
             abridor.prepara(u("frmMostrarParcelas"), {{{u("Superficie"), u("2,5")}}});
             f->seccion(RejillaParcelas)->barra()->herramienta(u("ID_Modificar"))->trigger();
             guion->esperaMensaje(u("Los datos se han guardado correctamente."));
             f->comandos().tlbSolicitantes_ToolClick(u("ID_Guardar"));
         }},
        {"one parcel changed and saved from the holder's page",
         [&] {
             rejilla().ponFilaActual(kParcelas / 2 + 1);
             abridor.prepara(u("frmMostrarParcelas"), {{{u("Superficie"), u("3")}}});
             f->seccion(RejillaParcelas)->barra()->herramienta(u("ID_Modificar"))->trigger();
             // Saving from page 0 checks the grid's refresh while it is not shown; the parcels
             // page is shown again so later steps measure a visible grid.
             f->ponPestana(0);
             QApplication::processEvents();
             guion->esperaMensaje(u("Los datos se han guardado correctamente."));
             f->comandos().tlbSolicitantes_ToolClick(u("ID_Guardar"));
             f->vsSolicitudes->mostrarPaginaDe(&rejilla());
         }},
        {"two rows imported",
         [&] {
             const QString ruta = base.carpeta().fichero(u("dos.txt"));
             // Two template lines are imported, each with its own valid NIF.
             ASSERT_TRUE(test::plantillaParcelas(
                 ruta, {u("41\t905\t1\t90001\t1,5\tHAS.\t") + test::nifValido(1) + u("\t1"),
                        u("41\t905\t1\t90002\t1,5\tHAS.\t") + test::nifValido(2) + u("\t1")}));
             // The import asks for confirmation, answered "S", opens the file, reports success and
             // then warns that there are more than 9999 parcels; all four must come in this order.
             guion->esperaMensaje(u("Se procederá a importar"), u("S"))
                 .esperaFicheroAbrir(ruta)
                 .esperaMensaje(u("La importación de los datos se ha realizado correctamente."))
                 .esperaMensaje(u("La solicitud tiene más de 9999 parcelas"));
             f->seccion(RejillaParcelas)->barra()->herramienta(u("ID_Importar"))->trigger();
             EXPECT_EQ(rejilla().numFilas(), kParcelas + 2);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each step is measured from its own start, with the read counter reset.
        const long long desde = estilo::textosMedidos();
        lecturas = 0;
        c.paso();
        QApplication::processEvents();
        guion->verificar();
        EXPECT_LE(estilo::textosMedidos() - desde, carga);
        EXPECT_LE(lecturas, 2 * leidasCarga);
        const std::vector<int> ahora = anchos();
        // No column may end a step narrower than it was when the editor opened.
        for (size_t col = 0; col < ahora.size(); ++col) EXPECT_GE(ahora[col], abiertos[col]) << col;
    }
}

}  // namespace
