// The handling-activity editor: its cascade, checks and cells without a window, the real form
// over the section grids, and a row accepted end to end through the operator request editor.
#include "CodigosManipulacion.h"
#include "Detalles.h"

#include "common/Cantidad.h"
#include "detail/ActividadManipulacion.h"
#include "platform/widgets/Consulta.h"
#include "detail/ListasSolicitud.h"
#include "detail/ui/frmMostrarActividades_M.h"
#include "platform/widgets/CampoTexto.h"

#include <QComboBox>

namespace {

QString u(const char* texto) {
    return QString::fromUtf8(texto);
}

// This is the service text as the list shows it, trailing space included. Cells and combo text are
// compared with it exactly.
const QString kEva = u("Técnico - Eva Sanz ");

// Entry texts are joined with ';', so a list whose first entry is blank starts with ';', and a
// list with only the blank entry gives an empty string.
QString entradas(const ListaDesplegable& l) {
    QStringList t;
    for (const EntradaLista& e : l.entradas) t << e.texto;
    return t.join(QLatin1Char(';'));
}

// The selected text, "|off" after it when the list is disabled.
QString estado(const ListaDesplegable& l) {
    return l.texto() + (l.habilitada ? QString() : u("|off"));
}

// This gives the index of the entry with that text. An empty text gives 0, the blank entry. Any
// other text must be found at an index above 0.
int posicion(const ListaDesplegable& l, const char* texto) {
    const int i = *texto ? EntradaPorTexto(l.entradas, u(texto)).indice : 0;
    EXPECT_TRUE(!*texto || i > 0) << texto;
    return i;
}

// A handling activity of request 2 in the section grid, as its loader shows it.
const Fila invernaderoM{{"CI_SOLICITUD", "2"},
                        {"C_REGLAMENTO", 23},
                        {"D_REGLAMENTO", "Cultivos de invernadero"},
                        {"C_PRODUCTO", "120"},
                        {"D_PRODUCTO", "Tomate"},
                        {"N_CANTIDAD", 300.0},
                        {"D_UNIDAD", "Kg"},
                        {"Modificada", 0},
                        {"C_TIPOACT", 2},
                        {"D_TIPOACT", "Envasado"},
                        {"C_GARANTIA", 5},
                        {"D_GARANTIA", "Producción integrada"},
                        {"CI_SERTEC", 9},
                        {"D_SERTEC", "Técnico - Eva Sanz "},
                        {"C_REGISTRO", "RI-2"}};

// Every test has the handling codes in the database and the real operator request editor opened,
// the same way each time.
class ActividadesM : public Detalles {
  protected:
    void SetUp() override {
        sql(u(kCodigosManipulacion));
        abrirReal("M", 2);
    }
    // The rules as the editor opens them for a new row.
    std::unique_ptr<ActividadManipulacion> reglas(const char* solicitud = "2") {
        auto a = std::make_unique<ActividadManipulacion>(base.bd(), ModoDetalle::Nuevo,
                                                         u(solicitud));
        a->Abrir();
        a->CargarServiciosTecnicos();
        a->TerminarCarga();
        return a;
    }
    // `cambio` is the flag the editor was handed. GetCambio returns it whenever nothing was
    // changed.
    std::unique_ptr<frmMostrarActividades_M> editorM(int modo, bool cambio = false) {
        auto f = editor<frmMostrarActividades_M>(RejillaActividadesM, modo, cambio);
        f->LetCodSolicitud(u("2"));
        f->LetAPI(false);
        cargar(*f);
        return f;
    }
    QVariant celdaM(int fila, const char* clave) { return celda(RejillaActividadesM, fila, clave); }
    // Leaves the focused field for `campo`, as a click on it does.
    static void pasarA(QWidget* campo) {
        campo->setFocus();
        QApplication::processEvents();
    }
};

// Each case first chooses Olivar and then its own regulation. Each list must therefore hold only
// entries of the second regulation, with "|off" where a list is disabled.
TEST_F(ActividadesM, LaCascadaDeListas) {
    struct Caso {
        const char* reglamento;
        const char* tipo;
        const char* garantia;
        const char* producto;
        const char* codReg;
        const char* tipos;      // the type list's entries, nullptr: not looked at
        const char* garantias;  // the same for guarantees
        const char* productos;  // and for products
    };
    const Caso casos[] = {
        {"Olivar", "Almazara", "Producción integrada", "Aceituna", "10", ";Almazara",
         ";Producción integrada", ";Aceituna"},
        {"Aceite de oliva", "", "|off", "|off", "", ";Extracción;Envasado de aceite", nullptr,
         nullptr},
        {"", "|off", "|off", "|off", "", nullptr, nullptr, nullptr},
        {"Frutas", "Almazara", "Frutas PI", "", "80", ";Almazara", ";Frutas PI",
         ";Naranja;Limón"},
        // No handling type, no guarantee: the list below holds its blank entry alone, not the
        // previous regulation's entries.
        {"Sin tipo", "", "|off", "|off", "", "", nullptr, nullptr},
        {"Sin garantías", "Almazara", "", "|off", "90", ";Almazara", "", nullptr},
    };
    // In the case table, Aceite de oliva has two handling types, so none is chosen and codReg
    // stays empty until a type picks the regulation.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reglamento);
        auto a = reglas();
        a->ElegirReglamento(posicion(a->reglamento, "Olivar"));
        a->ElegirReglamento(posicion(a->reglamento, c.reglamento));
        EXPECT_EQ(estado(a->tipo), u(c.tipo));
        EXPECT_EQ(estado(a->garantia), u(c.garantia));
        EXPECT_EQ(estado(a->producto), u(c.producto));
        EXPECT_EQ(a->codReg, u(c.codReg));
        if (c.tipos) {
            EXPECT_EQ(entradas(a->tipo), u(c.tipos));
        }
        if (c.garantias) {
            EXPECT_EQ(entradas(a->garantia), u(c.garantias));
        }
        if (c.productos) {
            EXPECT_EQ(entradas(a->producto), u(c.productos));
        }
        // The unit changes only with a chosen product.
        EXPECT_EQ(a->unidad, u("Kg"));
        // After TerminarCarga every choice marks the activity as edited. The cascade guard is off
        // again when a choice returns.
        EXPECT_TRUE(a->bEditado);
        EXPECT_FALSE(a->bCascada);
    }
    // Only regulations with a product for handling, each name once.
    EXPECT_EQ(entradas(reglas()->reglamento),
              u(";Aceite de oliva;Cultivos de invernadero;Frutas;Olivar;Sin garantías;Sin tipo"));
}

// The type picks the regulation: Extracción gives 40 and Envasado de aceite gives 41. The
// guarantee then picks the product and its unit.
TEST_F(ActividadesM, TipoYGarantiaEligenElReglamentoYElProducto) {
    auto a = reglas();
    a->ElegirReglamento(posicion(a->reglamento, "Aceite de oliva"));
    a->ElegirTipo(posicion(a->tipo, "Extracción"));
    EXPECT_EQ(a->codReg, u("40"));
    EXPECT_EQ(entradas(a->garantia), u(";Producción integrada;Ecológico"));
    EXPECT_EQ(estado(a->garantia), QString());
    EXPECT_EQ(estado(a->producto), u("|off"));
    a->ElegirGarantia(posicion(a->garantia, "Producción integrada"));
    EXPECT_EQ(estado(a->producto), u("Aceite extra"));
    EXPECT_EQ(a->unidad, u("Litros"));
    // The blank guarantee: no product to choose.
    a->ElegirGarantia(0);
    EXPECT_EQ(entradas(a->producto), QString());
    EXPECT_EQ(estado(a->producto), u("|off"));
    // The other type is the other regulation, with one guarantee and one product.
    a->ElegirTipo(posicion(a->tipo, "Envasado de aceite"));
    EXPECT_EQ(a->codReg, u("41"));
    EXPECT_EQ(estado(a->garantia), u("Ecológico"));
    EXPECT_EQ(estado(a->producto), u("Aceite virgen"));
    // The blank type leaves no guarantee or product to choose.
    a->ElegirTipo(0);
    EXPECT_EQ(estado(a->garantia), u("|off"));
    EXPECT_EQ(estado(a->producto), u("|off"));
    EXPECT_EQ(a->codReg, u("41"));
}

// Before TerminarCarga, choices still run the cascade, so Olivar fills in Aceituna, but they don't
// mark anything as edited.
TEST_F(ActividadesM, LaCargaYLaGuardaNoMarcanNiEncadenan) {
    auto a = std::make_unique<ActividadManipulacion>(base.bd(), ModoDetalle::Nuevo, u("2"));
    a->Abrir();
    a->CargarServiciosTecnicos();
    // While loading, the program's selections mark nothing.
    a->ElegirReglamento(posicion(a->reglamento, "Olivar"));
    a->ElegirServicio(1);
    EXPECT_FALSE(a->bEditado);
    EXPECT_EQ(estado(a->producto), u("Aceituna"));
    // With the guard on (a cascade running), a type or regulation choice starts nothing.
    a->TerminarCarga();
    // With bCascada set, choosing Frutas leaves the type list and guarantee that Olivar gave.
    a->bCascada = true;
    a->ElegirReglamento(posicion(a->reglamento, "Frutas"));
    a->ElegirTipo(0);
    EXPECT_EQ(entradas(a->tipo), u(";Almazara"));
    EXPECT_EQ(estado(a->garantia), u("Producción integrada"));
    EXPECT_FALSE(a->bEditado);
    a->bCascada = false;
    a->ElegirServicio(1);
    EXPECT_TRUE(a->bEditado);
}

// The checks run in a fixed order. bValidarDatos returns the first refusal, with its message and
// the name of the field to focus.
TEST_F(ActividadesM, LasComprobacionesEnSuOrden) {
    auto a = reglas();
    const auto rechazo = [&]() -> QString {
        const std::optional<Rechazo> r = a->bValidarDatos();
        return r ? r->mensaje + u(" @") + r->campo : QString();
    };
    EXPECT_EQ(rechazo(), u("El campo Reglamento es obligatorio. @cboReglamento"));
    a->ElegirReglamento(posicion(a->reglamento, "Aceite de oliva"));
    EXPECT_EQ(rechazo(), u("El campo Tipo de Actividad es obligatorio. @cboTipoActividad_M"));
    a->ElegirTipo(posicion(a->tipo, "Extracción"));
    EXPECT_EQ(rechazo(), u("El campo Garantía es obligatorio. @cboGarantia"));
    // Frutas brings its own type and guarantee, so the first missing field is now the product.
    a->ElegirReglamento(posicion(a->reglamento, "Frutas"));
    EXPECT_EQ(rechazo(), u("El campo Producto es obligatorio. @cboProducto"));
    a->ElegirProducto(posicion(a->producto, "Limón"));
    EXPECT_EQ(a->unidad, u("Cajas"));
    EXPECT_EQ(rechazo(), u("El campo Servicio Técnico es obligatorio. @cboSerTec"));
    a->ElegirServicio(1);
    EXPECT_EQ(rechazo(), u("El campo Cantidad Estimada es obligatorio. @fpCantidad"));
    // The registration number is the last required field, before the quantity's value.
    a->cantidad = u("0");
    EXPECT_EQ(rechazo(), u("El campo Nº Registro Industria es obligatorio. @fpRegInd"));
    a->registro = u("RI-9");
    for (const char* cero : {"0", "0,00"}) {
        a->cantidad = u(cero);
        EXPECT_EQ(rechazo(), u("Debe introducir una Cantidad Estimada mayor que cero. @fpCantidad"));
    }
    a->cantidad = u("0,01");
    EXPECT_EQ(rechazo(), QString());

    // A request without stored services: an empty service list, and the check stops there.
    auto sin = reglas("5");
    EXPECT_TRUE(sin->servicio.entradas.empty());
    sin->ElegirReglamento(posicion(sin->reglamento, "Olivar"));
    sin->cantidad = u("5");
    sin->registro = u("RI");
    EXPECT_EQ(sin->bValidarDatos()->campo, u("cboSerTec"));
}

// A new row accepted through the form carries the codes of type, regulation, product, guarantee
// and service, each with its text, plus unit and registration.
TEST_F(ActividadesM, UnaNuevaLlevaSusCincoCodigos) {
    filas(RejillaActividadesM, {});
    auto f = editorM(ModoDetalle::Nuevo);
    EXPECT_EQ(f->windowTitle(), u("Detalle de la Actividad"));
    // The regulation code field is hidden but still gets the chosen regulation, 41.
    EXPECT_TRUE(f->fpCodReg->isHidden());
    EXPECT_FALSE(f->fpUnidad->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f->cboReglamento);
    elegirTexto(f->cboReglamento, "Aceite de oliva");
    EXPECT_TRUE(f->cboTipoActividad_M->isEnabled());
    // Two types are listed, so none is selected until the user chooses.
    EXPECT_EQ(f->cboTipoActividad_M->currentIndex(), -1);
    EXPECT_FALSE(f->cboGarantia->isEnabled());
    elegirTexto(f->cboTipoActividad_M, "Envasado de aceite");
    EXPECT_EQ(f->cboGarantia->currentText(), u("Ecológico"));
    EXPECT_EQ(f->cboProducto->currentText(), u("Aceite virgen"));
    EXPECT_EQ(f->fpUnidad->text(), u("Litros"));
    EXPECT_EQ(f->fpCodReg->text(), u("41"));
    // Index 1 is the first service after the blank entry.
    f->cboSerTec->setCurrentIndex(1);
    EXPECT_EQ(f->cboSerTec->currentText(), kEva);
    pasarA(f->fpCantidad);
    QTest::keyClicks(QApplication::focusWidget(), u("1234,5"));
    pasarA(f->fpRegInd);
    EXPECT_EQ(f->fpCantidad->text(), u("1.234,50"));
    QTest::keyClicks(QApplication::focusWidget(), u("IND-1"));
    QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->GetCambio());
    ASSERT_EQ(r(RejillaActividadesM).numFilas(), 1);
    const std::pair<const char*, QVariant> esperadas[] = {
        {"Modificada", 1},         {"C_TIPOACT", u("5")},
        {"D_TIPOACT", u("Envasado de aceite")},
        {"C_REGLAMENTO", u("41")}, {"D_REGLAMENTO", u("Aceite de oliva")},
        {"C_PRODUCTO", u("007")},  {"D_PRODUCTO", u("Aceite virgen")},
        {"C_GARANTIA", u("6")},    {"D_GARANTIA", u("Ecológico")},
        {"CI_SERTEC", 9},          {"D_SERTEC", kEva},
        {"D_UNIDAD", u("Litros")}, {"C_REGISTRO", u("IND-1")}};
    for (const auto& [clave, valor] : esperadas)
        EXPECT_EQ(celdaM(0, clave).toString(), valor.toString()) << clave;
    // 1234.5 in ten-thousandths is 12345000.
    EXPECT_EQ(leerCantidad(celdaM(0, "N_CANTIDAD")), Cantidad::deDiezmilesimas(12345000));
}

// The grid row keeps invernaderoM's codes and has only its names changed. The refusal therefore
// shows that the repeat is found by regulation and product names.
TEST_F(ActividadesM, ReglamentoYProductoRepetidosNoDejanFila) {
    filas(RejillaActividadesM,
          {con(con(invernaderoM, "D_REGLAMENTO", u("Aceite de oliva")), "D_PRODUCTO",
               u("Aceite virgen"))});
    auto f = editorM(ModoDetalle::Nuevo);
    elegirTexto(f->cboReglamento, "Aceite de oliva");
    elegirTexto(f->cboTipoActividad_M, "Extracción");
    elegirTexto(f->cboGarantia, "Ecológico");
    f->cboSerTec->setCurrentIndex(1);
    f->fpCantidad->setText(u("10"));
    f->fpRegInd->setText(u("R"));
    guion->esperaMensaje(u("No puede repetirse reglamento y producto."));
    QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
    guion->verificar();
    // The refused accept keeps the editor open with focus on the product list. Both the grid and
    // its data keep their single row, and leaving reports no change.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->cboProducto);
    EXPECT_EQ(r(RejillaActividadesM).numFilas(), 1);
    EXPECT_EQ(d(RejillaActividadesM).lNumFilas, 1);
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    EXPECT_FALSE(f->GetCambio());
}

TEST_F(ActividadesM, UnCambioSoloTocaCantidadYRegistro) {
    struct Caso {
        int marca;
        int queda;
        const char* servicio;  // the row's D_SERTEC
    };
    // A service renamed since the row was written is still found by its key.
    for (const Caso c : {Caso{0, 2, "Técnico - Eva Sanz "}, Caso{1, 1, "Técnico - antiguo"}}) {
        filas(RejillaActividadesM,
              {con(con(invernaderoM, "Modificada", c.marca), "D_SERTEC", u(c.servicio))});
        auto f = editorM(ModoDetalle::Cambiar);
        EXPECT_EQ(f->cboReglamento->currentText(), u("Cultivos de invernadero"));
        EXPECT_EQ(f->cboTipoActividad_M->currentText(), u("Envasado"));
        EXPECT_EQ(f->cboGarantia->currentText(), u("Producción integrada"));
        EXPECT_EQ(f->cboProducto->currentText(), u("Tomate"));
        EXPECT_EQ(f->cboSerTec->currentText(), kEva);
        EXPECT_EQ(f->fpCantidad->text(), u("300,00"));
        EXPECT_EQ(f->fpRegInd->text(), u("RI-2"));
        EXPECT_EQ(f->fpCodReg->text(), u("23"));
        // Every list is disabled. Only the quantity and the registration can change.
        for (QComboBox* l : {f->cboReglamento, f->cboTipoActividad_M, f->cboGarantia,
                             f->cboProducto, f->cboSerTec})
            EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
        EXPECT_TRUE(f->fpCantidad->isEnabled());
        EXPECT_FALSE(f->editado());
        f->fpCantidad->setText(u("1.234,5"));
        f->fpRegInd->setText(u("RI-3"));
        QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_TRUE(f->GetCambio());
        EXPECT_EQ(celdaM(0, "Modificada").toInt(), c.queda);
        EXPECT_EQ(celdaM(0, "C_TIPOACT").toString(), u("2"));
        EXPECT_EQ(celdaM(0, "C_REGLAMENTO").toString(), u("23"));
        EXPECT_EQ(celdaM(0, "C_PRODUCTO").toString(), u("120"));
        EXPECT_EQ(celdaM(0, "C_GARANTIA").toString(), u("5"));
        EXPECT_EQ(celdaM(0, "CI_SERTEC").toLongLong(), 9);
        EXPECT_EQ(celdaM(0, "D_SERTEC").toString(), kEva);
        EXPECT_EQ(leerCantidad(celdaM(0, "N_CANTIDAD")), Cantidad::deDiezmilesimas(12345000));
        EXPECT_EQ(celdaM(0, "C_REGISTRO").toString(), u("RI-3"));
    }
    // Accepted unchanged: the flag handed in.
    for (const bool cambio : {false, true}) {
        filas(RejillaActividadesM, {invernaderoM});
        auto f = editorM(ModoDetalle::Cambiar, cambio);
        QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_EQ(f->GetCambio(), cambio);
    }
}

TEST_F(ActividadesM, VerYCancelar) {
    // Shown: nothing can be changed, every product is listed, and accepting rewrites the row
    // as shown without marking it.
    filas(RejillaActividadesM, {invernaderoM});
    {
        auto f = editorM(ModoDetalle::Ver);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f->cboReglamento, f->cboTipoActividad_M, f->cboGarantia, f->cboProducto,
                 f->cboSerTec, f->fpCantidad, f->fpRegInd})
            EXPECT_TRUE(enConsulta(w)) << w->objectName().toStdString();
        // In Ver mode the product list holds every product plus the blank entry, so the row's
        // product is shown whatever its regulation.
        EXPECT_EQ(f->cboProducto->count(),
                  1 + cuenta(u("SELECT COUNT(*) FROM PRODUCTOS")));
        EXPECT_EQ(f->cboProducto->currentText(), u("Tomate"));
        QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(f->result(), QDialog::Accepted);
        // Accepting in Ver mode rewrites the row as shown, and Modificada stays 0.
        EXPECT_EQ(celdaM(0, "Modificada").toInt(), 0);
        EXPECT_EQ(celdaM(0, "C_PRODUCTO").toString(), u("120"));
    }
    // Cancelled in any mode, whatever was chosen or typed: the grid as it was, the flag
    // handed in.
    for (const int modo : {ModoDetalle::Nuevo, ModoDetalle::Cambiar, ModoDetalle::Ver}) {
        for (const bool cambio : {false, true}) {
            filas(RejillaActividadesM, {invernaderoM});
            auto f = editorM(modo, cambio);
            if (modo == ModoDetalle::Nuevo) elegirTexto(f->cboReglamento, "Olivar");
            f->fpCantidad->setText(u("5"));
            QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
            EXPECT_EQ(f->result(), QDialog::Rejected);
            EXPECT_EQ(f->GetCambio(), cambio);
            EXPECT_EQ(r(RejillaActividadesM).numFilas(), 1);
            EXPECT_EQ(celdaM(0, "N_CANTIDAD").toDouble(), 300.0);
            EXPECT_EQ(celdaM(0, "Modificada").toInt(), 0);
        }
    }
}

// The grid's modify tool opens the handling editor on the current row, and only that form is
// recorded as opened.
TEST_F(ActividadesM, LaBarraAbreElEditor) {
    filas(RejillaActividadesM, {invernaderoM});
    test::conModal(
        [&] { sec->Herramienta(RejillaActividadesM, u("ID_Modificar")); },
        [&](QWidget* w) {
            auto* f = qobject_cast<frmMostrarActividades_M*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->cboProducto->currentText(), u("Tomate"));
            QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
        });
    EXPECT_EQ(real.abiertos, QStringList({u("frmMostrarActividades_M")}));
}

}  // namespace
