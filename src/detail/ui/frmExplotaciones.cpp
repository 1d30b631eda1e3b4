/*
 * Shows a request's parcels, read-only, in a framed grid over datos_, with a Salir button that
 * closes the dialog by accepting. The grid is filled at the first show rather than in the
 * constructor, so Form_Load uses the request code and producer flag set between construction and
 * exec. Form_Load readies the columns, moves the shown ones into place, then loads the rows;
 * failures are reported, not thrown. MostrarExplotacionesSolicitud runs that same sequence in one
 * call.
 */
#include "detail/ui/frmExplotaciones.h"

#include "app/Errores.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "detail/ListaExplotaciones.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/RejillaTabla.h"

#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

namespace pi {

using estilo::rectTwips;

namespace {

const QString kFormulario = QStringLiteral("frmExplotaciones");

}  // namespace

frmExplotaciones::frmExplotaciones(QWidget* padre) : QDialog(padre, estilo::kVentanaFija) {
    estilo::prepararVentana(this, "frmExplotaciones", 11655, 6210);
    setFont(estilo::fuente(QStringLiteral("Tahoma"), 8.25));
    setWindowTitle(QStringLiteral("Parcelas Agrícolas de la solicitud"));
    ponInformeFallos(this, [](auto& o, auto& p, auto& e) { MostrarError(e, o, p); });

    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    marco->setGeometry(rectTwips(120, 60, 11415, 5355));
    jgrExplotaciones = new RejillaTabla(marco, QStringLiteral("jgrExplotaciones"));
    jgrExplotaciones->setGeometry(rectTwips(60, 150, 11295, 5115));
    jgrExplotaciones->ponColoresFilas(colorBgr(0xD8EBE8), colorBgr(0xEEFBFD));
    jgrExplotaciones->ponColoresCabecera(colorBgr(0xFFFFFF), colorBgr(0x498F85));
    jgrExplotaciones->ponDatos(&datos_);
    // Each cell is read through FormatoExplotacion, chosen by the key of its column; the row index
    // plays no part.
    jgrExplotaciones->eventos().lectura = [this](int, int columna, const QVariant& valor) {
        return FormatoExplotacion(jgrExplotaciones->claveColumna(columna), valor);
    };

    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setGeometry(rectTwips(10320, 5535, 1215, 375));
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
}

frmExplotaciones::~frmExplotaciones() = default;

void frmExplotaciones::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A dialog can be shown more than once; the flag keeps the load to the first show.
    if (cargado_) return;
    cargado_ = true;
    Form_Load();
}

void frmExplotaciones::Form_Load() {
    try {
        PunteroEspera();
        estilo::centrarEnPantalla(this);
        AsignarContextoAyuda(*this);
        PrepararColumnasExplotaciones(*jgrExplotaciones, verProductor_);
        // The shown columns in their places, leftmost first; hidden ones keep theirs.
        std::vector<ColumnaExplotacion> mostradas;
        // Only columns with lugar above 0 are moved, sorted by it: places 3, 1, 2 are applied as
        // 1, 2, 3. The rest stay where PrepararColumnasExplotaciones put them.
        std::ranges::copy_if(columnasExplotaciones(), std::back_inserter(mostradas),
                             [](const ColumnaExplotacion& c) { return c.lugar > 0; });
        std::ranges::sort(mostradas, {}, &ColumnaExplotacion::lugar);
        for (const ColumnaExplotacion& c : mostradas)
            jgrExplotaciones->ponPosicionVisual(QString::fromUtf8(c.clave), c.lugar);
        CargajgrRejilla();
    } catch (const std::exception& e) {
        MostrarError(e, kFormulario, QStringLiteral("Form_Load"));
    }
    // Outside the try, so the wait cursor is restored whether loading succeeded or threw.
    PunteroNormal();
}

void frmExplotaciones::CargajgrRejilla() {
    try {
        CargarExplotacionesSolicitud(*jgrExplotaciones, datos_, codigoSolicitud_);
    } catch (const std::exception& e) {
        // The window opens all the same, with whatever the grid holds.
        MostrarError(e, kFormulario, QStringLiteral("CargajgrRejilla"), datosFallo(e).descripcion,
                     Aviso::SinBloquear);
    }
}

void MostrarExplotacionesSolicitud(QWidget* padre, qint64 codigoSolicitud, bool verProductor) {
    // Lives on the stack: exec blocks until Salir or closing, and the window goes when the
    // function returns.
    frmExplotaciones f(padre);
    f.VerProductor(verProductor);
    f.CodigoSolicitud(codigoSolicitud);
    f.exec();
}

}  // namespace pi
