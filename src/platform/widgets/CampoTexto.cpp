/*
 * Extends QLineEdit so that every input path passes through the form's own rules before the text
 * changes. A key press goes first to F4 for the lookup button, then to the paste keys, and then,
 * as one character code, to alPulsarTecla, which may keep it, replace it or swallow it. Text
 * pasted, middle-clicked or dropped goes through pegado, which strips control characters and then
 * applies alPegar. Each text change repaints the background. Focus in and out go through the
 * shared SalidaCampo, which runs the Validate check. In a window made read-only by ponEnConsulta,
 * none of these handlers run.
 */
#include "platform/widgets/CampoTexto.h"

#include "platform/text/Ansi.h"
#include "platform/widgets/Consulta.h"
#include "platform/widgets/Estilo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

namespace pi {

CampoTexto::CampoTexto(QWidget* padre, const QString& nombre) : QLineEdit(padre) {
    if (!nombre.isEmpty()) setObjectName(nombre);
    // Every change, typed or set by the program, repaints the background, so the empty-state
    // colour always follows the text.
    connect(this, &QLineEdit::textChanged, this, [this] { pintar(); });
}

void CampoTexto::ponSoloDigitos(bool soloDigitos) {
    soloDigitos_ = soloDigitos;
    setValidator(soloDigitos ? new QRegularExpressionValidator(
                                   QRegularExpression(QStringLiteral("[0-9]*")), this)
                             : nullptr);
}

void CampoTexto::ponMayusculas() {
    alPulsarTecla = [](int& codigo) {
        // Codes up to 31 are left alone: codigoCaracter gives 8, 13 and 27 for Backspace, Enter
        // and Esc. For example, 'a' (97) becomes 'A' (65).
        if (codigo > 31) codigo = QChar(codigo).toUpper().unicode();
    };
}

void CampoTexto::ponBoton(bool boton) {
    // Asking for the state the field already has does nothing, so the action is never added twice.
    if (boton == tieneBoton()) return;
    // A screen reader says how the list opens from the keyboard.
    if (boton) {
        boton_ = addAction(estilo::iconoBusqueda(), QLineEdit::TrailingPosition);
        connect(boton_, &QAction::triggered, this, &CampoTexto::botonPulsado);
        ponDescripcionBoton(QStringLiteral("F4 abre la lista"));
    } else {
        removeAction(boton_);
        delete boton_;
        boton_ = nullptr;
        ponDescripcionBoton({});
    }
}

void CampoTexto::ponDescripcionBoton(const QString& descripcion) {
    // A description the form gives stays.
    if (accessibleDescription() != descripcionBoton_) return;
    setAccessibleDescription(descripcion);
    descripcionBoton_ = descripcion;
}

void CampoTexto::ponIconoBoton(const QIcon& icono) {
    if (boton_) boton_->setIcon(icono);
}

bool CampoTexto::tieneBoton() const {
    return boton_ != nullptr;
}

void CampoTexto::ponColorFondo(const QColor& color) {
    fondo_ = color;
    pintar();
}

void CampoTexto::ponColorNulo(const QColor& color) {
    nulo_ = color;
    pintar();
}

void CampoTexto::ponColorInvalido(const QColor& color) {
    invalido_ = color;
}

void CampoTexto::pintar() {
    // An empty field with a valid null colour takes nulo_; otherwise it takes fondo_. If fondo_ is
    // invalid, ponColorFondoControl puts back the system's colour.
    const QColor& color = text().isEmpty() && nulo_.isValid() ? nulo_ : fondo_;
    ponColorFondoControl(this, color, QPalette::Base);
}

void CampoTexto::changeEvent(QEvent* evento) {
    QLineEdit::changeEvent(evento);
    // A read-only field gets click focus only, so Tab passes it by. In a window only looked at it
    // stays a Tab stop so the focus can reach it.
    if (evento->type() == QEvent::ReadOnlyChange)
        setFocusPolicy(isReadOnly() && !enConsulta(this) ? Qt::ClickFocus : Qt::StrongFocus);
}

void CampoTexto::keyPressEvent(QKeyEvent* evento) {
    // F4 acts only while the button exists and is enabled; otherwise the key goes on to QLineEdit.
    // With Alt it is never taken here.
    if (evento->key() == Qt::Key_F4 && !(evento->modifiers() & Qt::AltModifier)) {
        if (tieneBoton() && boton_->isEnabled()) {
            evento->accept();
            emit botonPulsado();
            return;
        }
    }
    // The paste keys are handled by pegar instead of QLineEdit's own paste, so the text is cleaned
    // and alPegar applies.
    if (!isReadOnly() && evento->matches(QKeySequence::Paste)) {
        evento->accept();
        pegar(int(QClipboard::Clipboard));
        return;
    }
    // Ctrl with a key is a shortcut of the field (Ctrl+Alt may type a character). Esc is its
    // window's whatever the field's rule drops: it leaves a dialog from every field alike.
    const bool atajo =
        (evento->modifiers() & Qt::ControlModifier) && !(evento->modifiers() & Qt::AltModifier);
    const int tecleado = atajo || evento->key() == Qt::Key_Escape ? 0 : codigoCaracter(evento);
    if (tecleado != 0 && alPulsarTecla && !enConsulta(this)) {
        int codigo = tecleado;
        sinFallos(this, QStringLiteral("_KeyPress"), [&] { alPulsarTecla(codigo); });
        // A handler that sets the code to 0 swallows the key completely.
        if (codigo == 0) {
            evento->accept();
            return;
        }
        // A printable replacement is typed through a new key event carrying the new text. A
        // replacement below 32, or an unchanged code, lets the original event through.
        if (codigo != tecleado && codigo >= 32) {
            QKeyEvent cambiado(evento->type(), 0, evento->modifiers(), QString(QChar(codigo)));
            QLineEdit::keyPressEvent(&cambiado);
            evento->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(evento);
}

QString CampoTexto::pegado(const QString& texto) const {
    // Control characters are removed before alPegar runs, so the handler never sees them.
    const QString limpio = text::sinControles(texto);
    return alPegar ? alPegar(limpio) : limpio;
}

void CampoTexto::pegar(int modo) {
    if (isReadOnly()) return;
    insert(pegado(QGuiApplication::clipboard()->text(QClipboard::Mode(modo))));
}

void CampoTexto::contextMenuEvent(QContextMenuEvent* evento) {
    QMenu* menu = createStandardContextMenu();
    // popup does not block, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* accion : menu->actions()) {
        if (accion->objectName() != QLatin1String("edit-paste")) continue;
        // This drops QLineEdit's own paste connection, so only pegar runs from the menu.
        disconnect(accion, &QAction::triggered, nullptr, nullptr);
        connect(accion, &QAction::triggered, this, [this] { pegar(int(QClipboard::Clipboard)); });
    }
    menu->popup(evento->globalPos());
}

void CampoTexto::mouseReleaseEvent(QMouseEvent* evento) {
    if (!isReadOnly() && evento->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection()) {
        // Without this, the inserted text would replace whatever text is currently selected.
        deselect();
        pegar(int(QClipboard::Selection));
        evento->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(evento);
}

void CampoTexto::dropEvent(QDropEvent* evento) {
    if (!evento->mimeData()->hasText()) {
        QLineEdit::dropEvent(evento);
        return;
    }
    QMimeData filtrado;
    filtrado.setText(pegado(evento->mimeData()->text()));
    // A copy of the drop carries the filtered text into QLineEdit. Its action and its acceptance
    // are copied back, so the drag source learns the result.
    QDropEvent copia(evento->position(), evento->possibleActions(), &filtrado, evento->buttons(),
                     evento->modifiers(), evento->type());
    copia.setDropAction(evento->dropAction());
    QLineEdit::dropEvent(&copia);
    evento->setDropAction(copia.dropAction());
    evento->setAccepted(copia.isAccepted());
}

// Only looked at, the field has nothing to check or to react to on its way in or out.
void CampoTexto::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    // SalidaCampo::entrada marks the field as entered. It returns false when the focus came
    // through a window, popup or menu change, so focoRecibido is not emitted then.
    if (!enConsulta(this) && salida_.entrada(evento)) emit focoRecibido();
}

void CampoTexto::focusOutEvent(QFocusEvent* evento) {
    QLineEdit::focusOutEvent(evento);
    // salida returns false for a window change, for a focus-out with no focus-in before it, and
    // when alValidar cancels. In that last case it takes the focus back, so focoPerdido is not
    // emitted.
    if (!enConsulta(this) && salida_.salida(this, evento)) emit focoPerdido();
}

}  // namespace pi
