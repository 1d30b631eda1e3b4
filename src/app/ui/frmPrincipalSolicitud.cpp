/*
 * The program's start-up window: a painted banner, a list of request types, a tutorial button,
 * Aceptar and Salir. The constructor only builds the controls and wires the single-copy guard's
 * signals. Form_Load, called afterwards, runs the start-up in a fixed order inside one try block:
 * the guard, the database key, ownership and protection, migration, cleanup, opening and version
 * check, the request types, the record lengths and the stored version. Aceptar hides the form and
 * hands it to one of the opener callbacks set beforehand. Closing asks for confirmation, tells the
 * guard the exit has begun, then compacts and closes the database.
 */
#include "app/ui/frmPrincipalSolicitud.h"
#include "platform/core/Contexto.h"

#include "app/Arranque.h"
#include "app/BaseDatos.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Shell.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/TeclaIntro.h"
#include "app/LongitudesRegistro.h"
#include "platform/core/FinPorSenal.h"
#include "platform/shell/InstanciaUnica.h"
#include "app/ui/frmTrabajando.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace pi {

using estilo::etiqueta;
using estilo::rectTwips;

namespace {

// The text of the waiting window that ActivatePrevInstance shows while an exiting copy of this
// user finishes.
const QString kEsperaCierre =
    QStringLiteral("El programa se está cerrando. Se abrirá en cuanto termine de cerrarse.");

// The banner: the program's title on the shell's dark green.
QPixmap banner(const QSize& tam) {
    // Painted at the label's size. A line in the background colour runs 3 pixels above the bottom
    // edge, and the title is centred in the rectangle shortened by 4 pixels, so it sits above that
    // line.
    QPixmap p(tam);
    p.fill(estilo::colorTitulos());
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(estilo::colorFondo());
    pintor.drawLine(0, tam.height() - 3, tam.width(), tam.height() - 3);
    pintor.setFont(estilo::fuente(QStringLiteral("Liberation Sans"), 16, true));
    pintor.drawText(p.rect().adjusted(0, 0, 0, -4), Qt::AlignCenter,
                    QString::fromUtf8(kTituloVentanas));
    return p;
}

// The tutorial button's picture: a play sign.
QPixmap reproducir(const QSize& tam) {
    // A transparent background lets the auto-raise button show through around the circle, which is
    // inset 1 pixel. The triangle's corners are fractions of the size: for a 42 pixel icon they
    // fall at (15.96, 11.34), (31.92, 21) and (15.96, 30.66).
    QPixmap p(tam);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(estilo::colorTitulos());
    pintor.drawEllipse(p.rect().adjusted(1, 1, -1, -1));
    const qreal w = tam.width(), h = tam.height();
    QPainterPath triangulo;
    triangulo.moveTo(w * 0.38, h * 0.27);
    triangulo.lineTo(w * 0.76, h * 0.5);
    triangulo.lineTo(w * 0.38, h * 0.73);
    triangulo.closeSubpath();
    pintor.setBrush(Qt::white);
    pintor.drawPath(triangulo);
    return p;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& sitio) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(sitio);
    return b;
}

}  // namespace

// CustomizeWindowHint with only the title and close hints leaves no minimize or maximize button.
// The guard is a child of the form, so Qt deletes it with the form.
frmPrincipalSolicitud::frmPrincipalSolicitud(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      guardia_(new InstanciaUnica(this)) {
    estilo::prepararVentana(this, "frmPrincipalSolicitud", 7500, 4080);
    setWindowTitle(QString::fromUtf8(kTituloVentanas));

    auto* picBanner = new QLabel(this);
    picBanner->setObjectName(QStringLiteral("picBanner"));
    picBanner->setGeometry(rectTwips(0, 0, 7500, 1200));
    picBanner->setPixmap(banner(picBanner->size()));

    SSFrame1 = new QGroupBox(QStringLiteral(" Selección tipo de solicitud "), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setGeometry(rectTwips(360, 1440, 6780, 975));
    SSFrame1->setFont(estilo::fuente(QStringLiteral("Arial"), 9, true));
    estilo::pintarTitulo(SSFrame1);

    cboTipoSolicitud = new QComboBox(SSFrame1);
    cboTipoSolicitud->setObjectName(QStringLiteral("cboTipoSolicitud"));
    cboTipoSolicitud->setEditable(false);
    cboTipoSolicitud->setGeometry(rectTwips(240, 420, 6300, 330));
    cboTipoSolicitud->setFont(estilo::fuente(QStringLiteral("Arial"), 9));

    cmdTutorial = new QToolButton(this);
    cmdTutorial->setObjectName(QStringLiteral("cmdTutorial"));
    cmdTutorial->setGeometry(rectTwips(360, 2760, 720, 720));
    cmdTutorial->setAutoRaise(true);
    // The icon is 6 pixels smaller than the button, leaving room for the auto-raise frame.
    cmdTutorial->setIconSize(cmdTutorial->size() - QSize(6, 6));
    cmdTutorial->setIcon(QIcon(reproducir(cmdTutorial->iconSize())));
    cmdTutorial->setToolTip(QStringLiteral("Pulsar para ver Videotutorial"));
    etiqueta(this, "lblTutorial", QStringLiteral("Pulsar para ver Videotutorial"),
             rectTwips(1200, 3000, 2600, 255), estilo::fuente(QStringLiteral("Arial"), 8, true));

    cmdOK = boton(this, "cmdOK", QStringLiteral("&Aceptar"), rectTwips(4080, 2880, 1455, 435));
    cmdOK->setDefault(true);
    cmdSalir = boton(this, "cmdSalir", QStringLiteral("&Salir"), rectTwips(5685, 2880, 1455, 435));

    connect(cmdOK, &QPushButton::clicked, this, &frmPrincipalSolicitud::cmdOK_Click);
    // Salir goes through close(), so it meets the same confirmation in closeEvent as the close
    // box.
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdTutorial, &QToolButton::clicked, this, &frmPrincipalSolicitud::cmdTutorial_Click);
    connect(guardia_, &InstanciaUnica::activacionPedida, this,
            &frmPrincipalSolicitud::TraerAlFrente);
    // When sinInstalacion is set, the lost lock is both logged and told to the user. Otherwise it
    // is only logged.
    connect(guardia_, &InstanciaUnica::bloqueoPerdido, this,
            [](const QString& motivo, bool sinInstalacion) {
                const QString texto =
                    sinInstalacion
                        ? QStringLiteral(
                              "Otra copia del programa podría abrirse en esta carpeta "
                              "mientras esta sigue abierta: no se puede mantener su "
                              "bloqueo (") +
                              motivo + QStringLiteral("). Cierre el programa y vuelva a abrirlo.")
                        : QStringLiteral(
                              "El fichero de bloqueo del programa se ha sustituido "
                              "por otra cosa y se deja como está (") +
                              motivo + QStringLiteral(")");
                MostrarError(Fallo(errores::AccesoRuta, texto),
                             QStringLiteral("frmPrincipalSolicitud"),
                             QStringLiteral("ActivatePrevInstance"), {}, Aviso::SoloRegistro);
                if (sinInstalacion) sMostrarMensaje(texto, QStringLiteral("M"));
            });
}

frmPrincipalSolicitud::~frmPrincipalSolicitud() = default;

void frmPrincipalSolicitud::Form_Load() {
    // The help file is found in the program folder by the shell whenever it is opened.
    estilo::centrarEnPantalla(this);
    // Before the key is read: a crash must leave no core file holding it.
    impedirVolcadosMemoria();
    try {
        // Before anything touches the migration files or the database.
        ActivatePrevInstance();
        // Without the key neither the migration nor the opening can read a database: saying
        // so here keeps either from reporting a sound one as damaged. Another account's key or
        // database ends the program before anything is written in them or with them.
        sExigirClaveBaseDatos();
        ExigirBaseDatosPropia();
        // A non-empty return is the reason the database could not be protected. It goes only to
        // the log and the start-up goes on.
        const QString noProtegida = ProtegerBaseDatos();
        if (!noProtegida.isEmpty())
            MostrarError(Fallo(errores::AccesoRuta, noProtegida),
                         QStringLiteral("frmPrincipalSolicitud"), QStringLiteral("Form_Load"), {},
                         Aviso::SoloRegistro);

        // With no migration step set, the database counts as migrated. A step that returns false
        // stops the start-up below.
        const bool bMigrada = !pasoMigracion_ || pasoMigracion_();
        // Whatever the migration decided: an old lock file goes, and with no other copy
        // running, what interrupted compactions left.
        BorrarFicheroBloqueo();
        BorrarRestosCompactacion();
        // A SIGTERM meanwhile ends the program before it opens (the migration has finished, or
        // stopped to run again at the next start).
        if (!bMigrada || finPedido()) TerminarAplicacion();

        AbreBD();
        bComprobarVersion();  // ends the program itself on a mismatch

        // The list is cleared first, so a second Form_Load does not duplicate it. Each entry
        // carries its code as item data, which cmdOK_Click reads.
        cboTipoSolicitud->clear();
        for (const TipoSolicitudLista& tipo : TiposSolicitudEnLista())
            cboTipoSolicitud->addItem(tipo.nombre, tipo.codigo);
        // On an empty list the combo box keeps no current item, so currentData() is invalid and
        // cmdOK_Click reads code 0.
        cboTipoSolicitud->setCurrentIndex(0);

        CargarLongitudesRegistro(QStringLiteral("O"));
        ActualizarVersionBaseDatos();
    } catch (const std::exception& e) {
        MostrarError(e, QStringLiteral("frmPrincipalSolicitud"), QStringLiteral("Form_Load"));
        return;
    }
    // Runs only when every step above succeeded, and outside the try, so its exceptions reach the
    // caller.
    AnadirColumnaRecinto();
}

// The waiting window exists only while ocupar runs. The connection is made before ocupar and
// removed right after it, so the lambda's reference to the local espera never outlives this call.
// espera.reset() closes the window before any message appears.
void frmPrincipalSolicitud::ActivatePrevInstance() {
    // A copy of this user that is closing here is waited for, and the user is told so.
    std::unique_ptr<Trabajando> espera;
    const QMetaObject::Connection alEsperar =
        connect(guardia_, &InstanciaUnica::esperandoCierre, this, [&espera] {
            espera = CargarFrmTrabajando();
            espera->fijarTexto(kEsperaCierre);
            espera->mostrar();
        });
    const InstanciaUnica::Estado estado = guardia_->ocupar();
    disconnect(alEsperar);
    espera.reset();
    switch (estado) {
        // Primera is the only state that returns. Every other state reaches TerminarProceso below;
        // Avisada and Interrumpida end the process without a message.
        case InstanciaUnica::Estado::Primera:
            // The copy goes on; later starts will find it taken but will not reach it.
            if (!guardia_->motivoSinAviso().isEmpty())
                MostrarError(Fallo(errores::AccesoRuta,
                                   QStringLiteral("Las copias del programa que se abran después "
                                                  "en esta carpeta no podrán pasar a esta (") +
                                       guardia_->motivoSinAviso() + QStringLiteral(")")),
                             QStringLiteral("frmPrincipalSolicitud"),
                             QStringLiteral("ActivatePrevInstance"), {}, Aviso::SoloRegistro);
            return;
        case InstanciaUnica::Estado::Avisada:
            break;
        case InstanciaUnica::Estado::OtroUsuario:
            sMostrarMensaje(QStringLiteral("El programa ya está abierto en esta carpeta por otro "
                                           "usuario. Podrá abrirlo cuando ese usuario lo cierre."),
                            QStringLiteral("M"));
            break;
        case InstanciaUnica::Estado::Ocupada:
            sMostrarMensaje(QStringLiteral("El programa ya está abierto en esta carpeta. Podrá "
                                           "abrirlo cuando se cierre."),
                            QStringLiteral("M"));
            break;
        case InstanciaUnica::Estado::SinRespuesta:
            sMostrarMensaje(QStringLiteral("El programa ya está abierto en esta carpeta y no "
                                           "responde. Ciérrelo antes de volver a abrirlo."),
                            QStringLiteral("M"));
            break;
        case InstanciaUnica::Estado::SinAviso:
            sMostrarMensaje(QStringLiteral("El programa ya está abierto en esta carpeta, pero no "
                                           "se le puede pedir que pase al frente: ") +
                                guardia_->motivo() +
                                QStringLiteral(". Búsquelo entre las ventanas abiertas."),
                            QStringLiteral("M"));
            break;
        case InstanciaUnica::Estado::Interrumpida:
            break;
        case InstanciaUnica::Estado::SinBloqueo:
            sMostrarMensaje(QStringLiteral("No se puede comprobar si el programa ya está abierto "
                                           "en esta carpeta (") +
                                guardia_->motivo() + QStringLiteral(")."),
                            QStringLiteral("M"));
            break;
    }
    // Nothing has been opened yet: nothing to close.
    TerminarProceso();
}

// Picks the window to raise. It takes the active window if visible, else this form if visible,
// else the last visible top-level window Qt lists. With the form hidden behind an editor and no
// active window, the loop finds the editor. A minimized window is restored before it is raised.
void frmPrincipalSolicitud::TraerAlFrente() {
    QWidget* ventana = QApplication::activeWindow();
    if (!ventana || !ventana->isVisible()) ventana = isVisible() ? this : nullptr;
    if (!ventana) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow()) ventana = w;
    }
    if (!ventana) return;
    if (ventana->isMinimized()) ventana->showNormal();
    ventana->raise();
    ventana->activateWindow();
}

void frmPrincipalSolicitud::cmdOK_Click() {
    const EnProcedimiento enCurso(QStringLiteral("frmPrincipalSolicitud"),
                                  QStringLiteral("cmdOK_Click"));
    // The entry's code, not its place: the list runs from the highest code down.
    const int codigo = cboTipoSolicitud->currentData().toInt();
    const QString nombre = cboTipoSolicitud->currentText();
    if (codigo == 2 || codigo == 3) {
        // A missing opener returns before hide(), leaving the form shown and gTipoSolicitud
        // unchanged. The form is hidden before the opener runs because the editor shows it again
        // when it closes.
        if (!abridorApi_) return;
        gTipoSolicitud = codigo;
        hide();
        abridorApi_(codigo, nombre, *this);
        return;
    }
    if (!abridorEditor_) return;
    gTipoSolicitud = 1;
    hide();
    abridorEditor_(QStringLiteral("M"), nombre, *this);
}

void frmPrincipalSolicitud::cmdTutorial_Click() {
    AbrirDocumentoAplicacion(QString::fromLatin1(kTutorial));
}

void frmPrincipalSolicitud::keyPressEvent(QKeyEvent* evento) {
    if (!esTeclaIntro(evento)) {
        QWidget::keyPressEvent(evento);
        return;
    }
    // Enter is consumed even when it presses nothing, so it does not reach the parent. An
    // auto-repeated Enter is ignored, so holding the key clicks Aceptar once.
    evento->accept();
    if (!esRepeticion(evento) && cmdOK->isEnabled() && cmdOK->isVisible()) cmdOK->click();
}

void frmPrincipalSolicitud::closeEvent(QCloseEvent* evento) {
    // Only the answer "N" keeps the window open. Any other answer goes on to exit.
    if (sMostrarMensaje(QStringLiteral("¿Desea abandonar la aplicación?"), QStringLiteral("P")) ==
        QLatin1String("N")) {
        evento->ignore();
        return;
    }
    // A copy started while this one compacts waits for it instead of handing over to it.
    guardia_->empezarSalida();
    // Compaction runs while the database is still open, before CerrarBaseDatos.
    CompactarBaseDatos(true);
    CerrarBaseDatos();
    evento->accept();
}

}  // namespace pi
