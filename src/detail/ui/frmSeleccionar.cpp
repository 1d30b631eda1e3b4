/*
 * Implements the "Documentos activos" picker. showEvent calls Load once per load cycle. Load fills
 * datos_ through CargarDocumentosDisponibles and builds one read-only grid column per key.
 * Selection changes refresh the accept button and the status text. Accepting stores the chosen
 * campoId_ values and the new count, then hides the window. Cancelling resets the results and
 * clears cargado_, so the next show lists again.
 */
#include "detail/ui/frmSeleccionar.h"

#include "app/Errores.h"
#include "app/Puntero.h"
#include "common/ui/Validacion.h"
#include "detail/SeleccionDocumentos.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/RejillaTabla.h"

#include <QLineEdit>
#include <QPushButton>

namespace pi {

using estilo::rectTwips;

namespace {

const QString kFormulario = QStringLiteral("frmSeleccionar");

}  // namespace

frmSeleccionar::frmSeleccionar(QWidget* padre) : QDialog(padre, estilo::kVentanaFija) {
    estilo::prepararVentana(this, "frmSeleccionar", 6180, 4575);
    setFont(estilo::fuente(QStringLiteral("Tahoma"), 8.25));
    setWindowTitle(QStringLiteral("Documentos activos"));
    // Handlers run through sinFallos report their exceptions to this callback, which passes them
    // to MostrarError.
    ponInformeFallos(this, [](auto& o, auto& p, auto& e) { MostrarError(e, o, p); });

    jgrRejilla = new RejillaTabla(this, QStringLiteral("jgrRejilla"));
    jgrRejilla->setGeometry(rectTwips(120, 120, 5940, 3255));
    jgrRejilla->ponColoresFilas(colorBgr(0xD8EBE8), QColor());
    jgrRejilla->ponColoresCabecera(colorBgr(0xFFFFFF), colorBgr(0x498F85));
    jgrRejilla->ponSeleccionMultiple(true);
    // The grid reads from datos_, which CargaJgrRejilla refills on each load.
    jgrRejilla->ponDatos(&datos_);
    connect(jgrRejilla->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        sinFallos(jgrRejilla, QStringLiteral("_MouseUp"), [this] { RefrescarForm(); });
    });
    // A double-click on a row behaves exactly like the Accept button.
    jgrRejilla->eventos().dobleClic = [this] { cmdAceptar_Click(); };

    txtEstado = new QLineEdit(this);
    txtEstado->setObjectName(QStringLiteral("txtEstado"));
    txtEstado->setReadOnly(true);
    // The status box cannot take focus, so Tab skips it.
    txtEstado->setFocusPolicy(Qt::NoFocus);
    txtEstado->setGeometry(rectTwips(120, 3480, 5940, 315));

    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setGeometry(rectTwips(3480, 3930, 1215, 375));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(rectTwips(4845, 3930, 1215, 375));
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

frmSeleccionar::~frmSeleccionar() = default;

void frmSeleccionar::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Accepting only hides the window and leaves cargado_ set, so showing it again keeps the list
    // and selection. Cancelling clears the flag.
    if (cargado_) return;
    cargado_ = true;
    Load();
}

void frmSeleccionar::Load() {
    try {
        PunteroEspera();
        CargaJgrRejilla();
        estilo::centrarEnPantalla(this);
        // With an empty list Accept starts disabled; RefrescarForm then sets it from the selection
        // count.
        cmdAceptar->setEnabled(jgrRejilla->numFilas() > 0);
        RefrescarForm();
    } catch (const std::exception& e) {
        MostrarError(e, kFormulario, QStringLiteral("Load"));
    }
    // Outside the try, so the cursor goes back to normal even when loading failed.
    PunteroNormal();
}

void frmSeleccionar::CargaJgrRejilla() {
    try {
        CargarDocumentosDisponibles(vista_, listaId_, datos_);
        jgrRejilla->quitarColumnas();
        for (const QString& campo : datos_.claves) {
            ColumnaRejilla& c =
                jgrRejilla->anadirColumna(campo, campo, 0, !campo.contains(QLatin1Char('_')));
            c.editable = false;
        }
        // An empty campoId_ takes the first key. With no keys at all, value(0) yields an empty
        // string.
        if (campoId_.isEmpty()) campoId_ = datos_.claves.value(0);
        // When there is a second column, it is widened to 5700 twips.
        if (datos_.claves.size() > 1) jgrRejilla->ponAncho(datos_.claves[1], 5700);
        jgrRejilla->ponNumFilas(datos_.lNumFilas);
        jgrRejilla->refrescar();
    } catch (const std::exception& e) {
        MostrarError(e, kFormulario, QStringLiteral("CargaJgrRejilla"));
    }
}

void frmSeleccionar::RefrescarForm() {
    const int seleccionadas = int(jgrRejilla->filasSeleccionadas().size());
    cmdAceptar->setEnabled(seleccionadas > 0);
    txtEstado->setText(TextoEstadoSeleccion(seleccionadas));
}

void frmSeleccionar::cmdAceptar_Click() {
    try {
        // Any exception from bValidarControles is swallowed; Validar(this) alone decides whether
        // results are stored.
        try {
            bValidarControles();
        } catch (const std::exception&) {
        }
        if (Validar(this)) {
            const std::vector<int>& filas = jgrRejilla->filasSeleccionadas();
            // With nothing selected, the result is no change and the count stays at what Filas
            // set.
            if (filas.empty()) {
                cambio_ = false;
                filasSeleccion_ = filas_;
            } else {
                seleccionadas_ = ValoresSeleccionados(datos_, campoId_, filas);
                // For example, Filas(3) with two rows picked gives FilasSeleccion() of 5.
                filasSeleccion_ = filas_ + qint32(filas.size());
                cambio_ = true;
            }
            PunteroEspera();
            aceptado_ = true;
        }
        // Reached even when Validar fails; the window then closes with aceptado_ still false.
        QDialog::done(QDialog::Accepted);  // only hidden: the caller reads the results
    } catch (const std::exception& e) {
        // After a failure, the caller sees no acceptance and no selected values.
        aceptado_ = false;
        seleccionadas_.clear();
        MostrarError(e, kFormulario, QStringLiteral("cmdAceptar"));
    }
}

void frmSeleccionar::cmdCancelar_Click() {
    // Unloaded: the next show starts from a fresh list and a window not yet accepted.
    cambio_ = false;
    aceptado_ = false;
    filasSeleccion_ = filas_;
    // Clearing cargado_ makes the next showEvent run Load again.
    cargado_ = false;
    QDialog::done(QDialog::Rejected);
}

void frmSeleccionar::reject() {
    // Esc and the close box go through the same reset as the Cancel button.
    cmdCancelar_Click();
}

}  // namespace pi
