/*
 * Tests VerDetalle, which opens a detail editor over a grid's current row in a given mode.
 * frmMostrarUHCPrueba fills its fields from the row except in Nuevo, sets read-only state by mode
 * and runs as a modal dialog. On accept it writes the row back through the grid and tells
 * anotarCambio whether anything changed; the tests then read that result from cambio.
 * test::conModal runs VerDetalle and acts on the dialog while it is open.
 */
#include "common/Detalle.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/Soporte.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// A small detail editor of the tests' own over the UHC grid: code and description. It reads
// the current row in modes 2 and 3 and writes it back when accepted (mode 1 on the new-row
// line); it closes itself on accepting or leaving.
class frmMostrarUHCPrueba : public QDialog, public EditorDetalle {
  public:
    // Aceptar writes the row and then accepts, while Salir rejects without touching the grid.
    frmMostrarUHCPrueba() {
        setObjectName(QStringLiteral("frmMostrarUHC"));
        auto* capa = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(codigo), static_cast<QWidget*>(descripcion),
                           static_cast<QWidget*>(aceptar), static_cast<QWidget*>(salir)})
            capa->addWidget(w);
        aceptar->setObjectName(QStringLiteral("cmdAceptar"));
        salir->setObjectName(QStringLiteral("cmdSalir"));
        connect(aceptar, &QPushButton::clicked, this, [this] { aceptarFila(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    }

    // Stores the flag that the next Mostrar uses to make the description read-only.
    void LetCapar(bool capar) override { capar_ = capar; }

    void Mostrar() override {
        const bool ver = modo() == ModoDetalle::Ver;
        // In Nuevo the fields start empty, because there is no row to read yet.
        if (modo() != ModoDetalle::Nuevo) {
            codigo->setText(vDameValorR(*rejilla(), QStringLiteral("CI_UHC")).toString());
            descripcion->setText(vDameValorR(*rejilla(), QStringLiteral("D_UHC")).toString());
        }
        // The code stays fixed when changing a row. In Ver every field is read-only and Aceptar is
        // disabled.
        codigo->setReadOnly(ver || modo() == ModoDetalle::Cambiar);
        descripcion->setReadOnly(ver || capar_);
        aceptar->setEnabled(!ver);
        // exec() blocks until aceptarFila accepts or Salir rejects, so control returns only after
        // the row is written or left as it was.
        exec();
    }

    CampoTexto* codigo = new CampoTexto(this, QStringLiteral("fpCodigo"));
    CampoTexto* descripcion = new CampoTexto(this, QStringLiteral("fpDescripcion"));

  private:
    void aceptarFila() {
        Rejilla& r = *rejilla();
        // In Nuevo, adding is enabled and the grid moved to kLineaNueva, so the writes below
        // create a row. Adding is switched off again after actualizar.
        if (modo() == ModoDetalle::Nuevo) {
            r.ponPermitirAnadir(true);
            r.ponFilaActual(kLineaNueva);
        }
        // Read before writing, so a Cambiar that keeps the same description reports no change,
        // while Nuevo always counts as one.
        const QVariant anterior = vDameValorCelda(r, QStringLiteral("D_UHC"));
        // toLongLong gives 0 for text that is not a number.
        MeteValorR(r, QStringLiteral("CI_UHC"), codigo->text().toLongLong());
        MeteValorR(r, QStringLiteral("D_UHC"), descripcion->text());
        r.actualizar();
        r.ponPermitirAnadir(false);
        anotarCambio(modo() == ModoDetalle::Nuevo || anterior.toString() != descripcion->text());
        accept();
    }

    QPushButton* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    QPushButton* salir = new QPushButton(QStringLiteral("&Salir"), this);
    bool capar_ = false;
};

class DetalleEnRejilla : public ::testing::Test {
  protected:
    // The grid reads from datos, so fila checks what actually reached the matrix rather than what
    // the grid shows.
    void SetUp() override {
        rejilla.anadirColumna(QStringLiteral("CI_UHC"), QStringLiteral("Código"));
        rejilla.anadirColumna(QStringLiteral("D_UHC"), QStringLiteral("Descripción"));
        datos.lNumColumnas = 2;
        AgregarFilaMatriz({3, QStringLiteral("UHC Norte")}, datos);
        rejilla.ponDatos(&datos);
        rejilla.ponNumFilas(1);
        rejilla.show();
    }
    // matriz takes the column first and the row second.
    QVariantList fila(int f) const { return {datos.matriz(0, f), datos.matriz(1, f)}; }

    DatosRejilla datos;
    RejillaTabla rejilla{nullptr, QStringLiteral("jgrUHC")};
    bool cambio = false;
};

// A row added through the new-row line grows both the matrix and the grid's row count to two, and
// leaves adding switched off.
TEST_F(DetalleEnRejilla, UnaFilaNuevaLlegaALaMatrizPorLaLineaNueva) {
    frmMostrarUHCPrueba editor;
    test::conModal([&] { VerDetalle(rejilla, editor, cambio, ModoDetalle::Nuevo); },
                   [&](QWidget* w) {
                       EXPECT_EQ(w, &editor);
                       EXPECT_TRUE(editor.codigo->text().isEmpty());
                       editor.codigo->setText(QStringLiteral("4"));
                       editor.descripcion->setText(QStringLiteral("UHC Sur"));
                       QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar")),
                                         Qt::LeftButton);
                   });
    EXPECT_TRUE(cambio);
    EXPECT_EQ(datos.lNumFilas, 2);
    EXPECT_EQ(rejilla.numFilas(), 2);
    EXPECT_EQ(fila(1), (QVariantList{4, QStringLiteral("UHC Sur")}));
    EXPECT_FALSE(rejilla.permitirAnadir());
}

TEST_F(DetalleEnRejilla, CambiarLaFilaUnicaYVerlaSinCambios) {
    frmMostrarUHCPrueba editor;
    ValoresDetalle v;
    v.formulario = QStringLiteral("frmMostrarUHC");
    v.capar = false;
    test::conModal([&] { VerDetalle(rejilla, editor, cambio, ModoDetalle::Cambiar, v); },
                   [&](QWidget* w) {
                       EXPECT_EQ(editor.codigo->text(), QStringLiteral("3"));  // row 1 chosen
                       EXPECT_TRUE(editor.codigo->isReadOnly());
                       editor.descripcion->setText(QStringLiteral("UHC Norte alta"));
                       QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar")),
                                         Qt::LeftButton);
                   });
    EXPECT_TRUE(cambio);
    EXPECT_EQ(fila(0), (QVariantList{3, QStringLiteral("UHC Norte alta")}));

    cambio = false;
    // A Ver dialog closed with Salir must leave cambio false and the matrix at one row.
    frmMostrarUHCPrueba visor;
    test::conModal([&] { VerDetalle(rejilla, visor, cambio, ModoDetalle::Ver); },
                   [&](QWidget* w) {
                       EXPECT_EQ(visor.descripcion->text(), QStringLiteral("UHC Norte alta"));
                       EXPECT_TRUE(visor.descripcion->isReadOnly());
                       QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdSalir")),
                                         Qt::LeftButton);
                   });
    EXPECT_FALSE(cambio);
    EXPECT_EQ(datos.lNumFilas, 1);
}

}  // namespace
