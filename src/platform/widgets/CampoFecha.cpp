/*
 * Two date widgets. CampoFecha is a masked text field: its button or F4 runs abrirCalendario,
 * which builds a popup calendar on first use and writes the chosen day back through ponValor,
 * while valor parses the typed text. SelectorFecha is a QDateEdit in which the lowest allowed
 * date, kSinFecha, stands for "no date" and is shown as blank text. Each change of its date
 * recomputes its minimum, so the user can reach the empty value only when permiteVacio_ allows it
 * or it is already empty.
 */
#include "platform/widgets/CampoFecha.h"

#include "platform/text/FormatoEs.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace pi {

namespace {

// "No date" is the lowest date the picker takes, shown blank.
const QDate kSinFecha(1752, 9, 14);
// QDateEdit shows the special-value text whenever the date equals its minimum, so kSinFecha
// appears as this single space.
const QString kTextoVacio = QStringLiteral(" ");

// A small calendar leaf for the field's button.
QIcon iconoCalendario() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setPen(QColor(60, 60, 60));
    pintor.setBrush(Qt::white);
    pintor.drawRect(1, 2, 13, 12);
    pintor.fillRect(2, 3, 12, 3, QColor(180, 40, 40));
    for (int y : {8, 11})
        for (int x : {3, 6, 9, 12}) pintor.fillRect(x, y, 2, 2, QColor(60, 60, 60));
    return QIcon(p);
}

}  // namespace

// ---------------------------------------------------------------- typed date field

CampoFecha::CampoFecha(QWidget* padre, const QString& nombre) : CampoTexto(padre, nombre) {
    // Each 9 is a digit slot and blanks show as "_"; text() keeps the slashes even with no digit
    // typed, which texto() has to discount.
    setInputMask(QStringLiteral("99/99/9999;_"));
    ponBoton(true);
    ponIconoBoton(iconoCalendario());
    ponDescripcionBoton(QStringLiteral("F4 abre el calendario"));
    connect(this, &CampoTexto::botonPulsado, this, &CampoFecha::abrirCalendario);
}

QCalendarWidget* CampoFecha::calendario() {
    // Made when first opened: a form has many date fields and most are typed into.
    if (!calendario_) {
        calendario_ = new QCalendarWidget(this);
        // As a popup it closes on a click elsewhere and takes the keyboard while it is shown.
        calendario_->setWindowFlags(Qt::Popup);
        calendario_->setMinimumDate(text::primeraFechaTecleada());
        calendario_->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
        calendario_->setFirstDayOfWeek(Qt::Monday);
        // A click on a day chooses it, as Enter or a double click does.
        const auto elegir = [this](QDate fecha) {
            // Hidden before the field gets its value and the focus back, so the focus returns to
            // the field and not to the calendar.
            calendario_->hide();
            ponValor(fecha);
            setFocus(Qt::PopupFocusReason);
        };
        connect(calendario_, &QCalendarWidget::activated, this, elegir);
        connect(calendario_, &QCalendarWidget::clicked, this, elegir);
        // The month arrows show no word: what a screen reader says for them.
        for (const auto& [nombre, dicho] : {std::pair{"qt_calendar_prevmonth", "Mes anterior"},
                                            std::pair{"qt_calendar_nextmonth", "Mes siguiente"}})
            if (auto* flecha = calendario_->findChild<QWidget*>(QLatin1String(nombre)))
                flecha->setAccessibleName(QString::fromLatin1(dicho));
    }
    return calendario_;
}

// For example, a field named "Alta" gives "Calendario de Alta", and an unnamed one gives
// "Calendario".
QString CampoFecha::nombreCalendario(const QString& campo) {
    return campo.isEmpty() ? QStringLiteral("Calendario")
                           : QStringLiteral("Calendario de ") + campo;
}

QDate CampoFecha::leer(const QString& texto) {
    return text::leerFecha(texto);
}

QString CampoFecha::texto() const {
    // The mask's separators alone are no text.
    static const QRegularExpression digito(QStringLiteral("\\d"));
    const QString t = text();
    return t.contains(digito) ? t : QString();
}

// A blank field counts as valid; a text with any digit in it must parse as a date.
bool CampoFecha::fechaValida() const {
    const QString t = texto();
    return t.isEmpty() || leer(t).isValid();
}

QVariant CampoFecha::valor() const {
    const QDate fecha = leer(texto());
    return fecha.isValid() ? QVariant(fecha) : QVariant();
}

void CampoFecha::ponValor(const QVariant& fecha) {
    // A null variant becomes an invalid QDate before formatting.
    const QDate d = fecha.isNull() ? QDate() : fecha.toDate();
    setText(text::formatoFecha(d));
}

// On an empty masked field the caret may sit in the middle of the mask; moving it to 0 makes
// typing fill the first digit slot.
void CampoFecha::caretAlPrincipioSiVacio() {
    if (texto().isEmpty() && cursorPosition() != 0) setCursorPosition(0);
}

void CampoFecha::keyPressEvent(QKeyEvent* evento) {
    const bool atajo =
        (evento->modifiers() & Qt::ControlModifier) && !(evento->modifiers() & Qt::AltModifier);
    // Only printable characters move the caret; Ctrl shortcuts do not, but Ctrl with Alt together
    // still does.
    if (!atajo && codigoCaracter(evento) >= 32) caretAlPrincipioSiVacio();
    CampoTexto::keyPressEvent(evento);
}

void CampoFecha::focusInEvent(QFocusEvent* evento) {
    // The base handler runs first and places the caret, which is then corrected.
    CampoTexto::focusInEvent(evento);
    caretAlPrincipioSiVacio();
}

void CampoFecha::mousePressEvent(QMouseEvent* evento) {
    CampoTexto::mousePressEvent(evento);
    caretAlPrincipioSiVacio();
}

void CampoFecha::abrirCalendario() {
    if (isReadOnly() || !isEnabled()) return;
    const QDate actual = valor().toDate();
    QCalendarWidget* c = calendario();
    // Named after its field, as are its days.
    c->setWindowTitle(nombreCalendario(accessibleName()));
    // An empty or unreadable field opens on today's date.
    c->setSelectedDate(actual.isValid() ? actual : QDate::currentDate());
    // Placed just below the field's bottom-left corner, in screen coordinates.
    c->move(mapToGlobal(QPoint(0, height())));
    c->show();
    // Given the focus so the arrow keys move the selected day at once.
    c->setFocus(Qt::PopupFocusReason);
}

// ---------------------------------------------------------------- date picker

SelectorFecha::SelectorFecha(QWidget* padre, const QString& nombre) : QDateEdit(padre) {
    if (!nombre.isEmpty()) setObjectName(nombre);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(kSinFecha);
    setSpecialValueText(kTextoVacio);
    // Starts empty.
    setDate(kSinFecha);
    // Recomputes the minimum before announcing the change, so listeners already see the new
    // bounds.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        ajustarMinimo();
        emit valorCambiado();
    });
}

QVariant SelectorFecha::valor() const {
    return vacio() ? QVariant() : QVariant(date());
}

bool SelectorFecha::vacio() const {
    return date() == kSinFecha;
}

void SelectorFecha::ponValor(const QVariant& fecha) {
    const QDate d = fecha.toDate();
    // Null, invalid and any date on or before kSinFecha all clear the picker.
    if (fecha.isNull() || !d.isValid() || d <= kSinFecha) {
        // ajustarMinimo may have raised the minimum to the day after kSinFecha, which would
        // otherwise clamp this setDate.
        setMinimumDate(kSinFecha);  // the program may always empty it
        setDate(kSinFecha);
    } else {
        setDate(d);
    }
}

void SelectorFecha::ponPermiteVacio(bool permite) {
    permiteVacio_ = permite;
    ajustarMinimo();
}

void SelectorFecha::ajustarMinimo() {
    // Without an empty value the user cannot step down to it once a date is there.
    setMinimumDate(permiteVacio_ || vacio() ? kSinFecha : kSinFecha.addDays(1));
}

void SelectorFecha::keyPressEvent(QKeyEvent* evento) {
    // Only unmodified Delete or Backspace, and only when empty is allowed, clears the date;
    // otherwise the editor handles them as usual.
    if (permiteVacio_ && (evento->key() == Qt::Key_Delete || evento->key() == Qt::Key_Backspace) &&
        evento->modifiers() == Qt::NoModifier) {
        setDate(kSinFecha);
        evento->accept();
        return;
    }
    QDateEdit::keyPressEvent(evento);
}

void SelectorFecha::focusInEvent(QFocusEvent* evento) {
    QDateEdit::focusInEvent(evento);
    // focoRecibido is emitted only for the focus events that salida_ lets through.
    if (salida_.entrada(evento)) emit focoRecibido();
}

void SelectorFecha::focusOutEvent(QFocusEvent* evento) {
    QDateEdit::focusOutEvent(evento);
    if (salida_.salida(this, evento)) emit focoPerdido();
}

}  // namespace pi
