#include "platform/widgets/Controles.h"

#include "platform/core/Fallo.h"
#include "platform/core/Interaccion.h"
#include "platform/text/Ansi.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace pi {

QColor colorBgr(unsigned bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void ponColorFondoControl(QWidget* control, const QColor& color, int rol) {
    const auto r = QPalette::ColorRole(rol);
    const QPalette sistema = QApplication::palette(control);
    QPalette p = control->palette();
    for (const auto grupo : {QPalette::Active, QPalette::Inactive})
        p.setColor(grupo, r, color.isValid() ? color : sistema.color(grupo, r));
    p.setColor(QPalette::Disabled, r, sistema.color(QPalette::Disabled, r));
    control->setPalette(p);
}

int codigoCaracter(const QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
    }
    const QString texto = evento->text();
    return texto.size() == 1 ? texto.at(0).unicode() : 0;
}

void instalarFiltroAplicacion(const QString& nombre, const std::function<QObject*()>& crear) {
    if (qApp->findChild<QObject*>(nombre, Qt::FindDirectChildrenOnly)) return;
    QObject* filtro = crear();
    filtro->setParent(qApp);
    filtro->setObjectName(nombre);
    qApp->installEventFilter(filtro);
}

namespace {
// A key on the keyboard, and when it was last released.
struct Soltada {
    int tecla = 0;
    quint32 codigo = 0;
    quint64 hora = 0;
    bool de(const QKeyEvent* k) const {
        return codigo != 0 && k->key() == tecla && k->nativeScanCode() == codigo;
    }
};
Soltada gSoltada;   // the last key released
Soltada gRetenida;  // the key whose repeats are nobody's

// Notes each release, and drops the repeats of the key held on after its release acted.
class FiltroRepeticiones : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo == QEvent::KeyRelease) {
            const auto* k = static_cast<const QKeyEvent*>(evento);
            gSoltada = {k->key(), k->nativeScanCode(), k->timestamp()};
            return false;
        }
        if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride) return false;
        auto* k = static_cast<QKeyEvent*>(evento);
        if (!gRetenida.de(k)) return false;
        if (!esRepeticion(k)) {
            gRetenida = {};  // pressed again
            return false;
        }
        k->accept();
        return true;
    }
};

class FiltroDeTeclas : public QObject {
  public:
    explicit FiltroDeTeclas(FiltroTeclas filtro) : filtro_(std::move(filtro)) {}

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride) return false;
        return filtro_(objeto, static_cast<QKeyEvent*>(evento), tipo == QEvent::ShortcutOverride);
    }

  private:
    FiltroTeclas filtro_;
};
}  // namespace

bool esRepeticion(const QKeyEvent* tecla) {
    if (tecla->isAutoRepeat()) return true;
    // A release is compared with nothing: the one noted is itself.
    return tecla->type() != QEvent::KeyRelease && tecla->timestamp() != 0 && gSoltada.de(tecla) &&
           tecla->timestamp() == gSoltada.hora;
}

void repeticionesDeNadie(const QKeyEvent* tecla) {
    gRetenida = {tecla->key(), tecla->nativeScanCode(), tecla->timestamp()};
}

void instalarFiltroTeclas(const QString& nombre, FiltroTeclas filtro) {
    instalarFiltroAplicacion(QStringLiteral("Repeticiones"), [] { return new FiltroRepeticiones; });
    instalarFiltroAplicacion(nombre, [&] { return new FiltroDeTeclas(std::move(filtro)); });
}

void sinControlesAlEditar(QLineEdit* campo) {
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo] {
        const QString texto = campo->text();
        if (std::none_of(texto.begin(), texto.end(),
                         [](QChar c) { return text::esControl(c.unicode()); }))
            return;
        const QStringView antes = QStringView(texto).first(campo->cursorPosition());
        campo->setText(text::sinControles(texto));
        campo->setCursorPosition(int(text::sinControles(antes).size()));
    });
}

int pixelesDeTwips(const QWidget* widget, int twips) {
    double dpi = 96;
    if (widget)
        dpi = widget->logicalDpiX();
    else if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        dpi = pantalla->logicalDotsPerInchX();
    return int(twips * dpi / 1440.0 + 0.5);
}

namespace {
// The window's report, kept as a child of the window so it goes with it.
class ReceptorFallos : public QObject {
  public:
    ReceptorFallos(QWidget* ventana, InformeFallos informe)
        : QObject(ventana), informe_(std::move(informe)) {}
    const InformeFallos& informe() const { return informe_; }

  private:
    InformeFallos informe_;
};

const ReceptorFallos* receptorDe(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget())
        for (const QObject* hijo : w->children())
            if (auto* r = dynamic_cast<const ReceptorFallos*>(hijo)) return r;
    return nullptr;
}
}  // namespace

void ponInformeFallos(QWidget* ventana, InformeFallos informe) {
    const QObjectList hijos = ventana->children();
    for (QObject* hijo : hijos)
        if (auto* r = dynamic_cast<ReceptorFallos*>(hijo)) delete r;
    if (informe) new ReceptorFallos(ventana, std::move(informe));
}

EnEventoControl::EnEventoControl(const QWidget* control, const QString& evento)
    : EnProcedimiento(control->window()->objectName(), control->objectName() + evento) {}

void informarFalloControl(const QWidget* control, const QString& evento, const std::exception& e) {
    const QString objeto = control->window()->objectName();
    const QString procedimiento = control->objectName() + evento;
    if (const ReceptorFallos* r = receptorDe(control)) {
        r->informe()(objeto, procedimiento, e);
        return;
    }
    const DatosFallo fallo = datosFallo(e);
    interaccion().informeError({objeto, procedimiento, fallo.numero, fallo.descripcion, true});
}

bool cambioDeVentana(const QFocusEvent* evento) {
    return evento->reason() == Qt::ActiveWindowFocusReason ||
           evento->reason() == Qt::PopupFocusReason || evento->reason() == Qt::MenuBarFocusReason;
}

namespace {

// A click that moved the focus out of a field whose check refused ends with the refusal: the
// press on its way to the clicked control (the focus moves before the press is delivered) is
// dropped, so a button does not run what the check just refused. A release without its press
// does nothing.
class AnularClic : public QObject {
  public:
    explicit AnularClic(QWidget* destino) : QObject(qApp), destino_(destino) {
        qApp->installEventFilter(this);
        // A focus moved by the mouse without a press still to come: nothing to drop.
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::MouseButtonPress &&
            evento->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || !destino_ || (w != destino_ && !destino_->isAncestorOf(w))) return false;
        qApp->removeEventFilter(this);
        deleteLater();
        return true;
    }

  private:
    QPointer<QWidget> destino_;
};
}  // namespace

void anularClic(QWidget* destino) {
    new AnularClic(destino);
}

bool SalidaCampo::entrada(QFocusEvent* evento) {
    dentro_ = true;
    return !cambioDeVentana(evento);
}

bool SalidaCampo::salida(QWidget* campo, QFocusEvent* evento) {
    // A focus-out without a focus-in before it comes from a focus taken back below.
    if (!dentro_) return false;
    if (cambioDeVentana(evento)) return false;
    dentro_ = false;
    // The control that takes the focus (the check's message may move it meanwhile).
    QPointer<QWidget> destino = QApplication::focusWidget();
    bool cancelar = false;
    if (validar) sinFallos(campo, QStringLiteral("_Validate"), [&] { validar(cancelar); });
    if (cancelar) {
        if (evento->reason() == Qt::MouseFocusReason && destino && destino != campo)
            anularClic(destino);
        campo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

}  // namespace pi
