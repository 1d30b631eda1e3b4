#include "platform/widgets/CampoFecha.h"

#include "platform/text/FormatoEs.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>

namespace pi {

namespace {

// "No date" is the lowest date the field takes, shown blank.
const QDate kSinFecha(1752, 9, 14);
const QString kTextoVacio = QStringLiteral(" ");

}  // namespace

// ---------------------------------------------------------------- typed date field

CampoFecha::CampoFecha(QWidget* padre, const QString& nombre) : CampoTexto(padre, nombre) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    ponBoton(true);
    connect(this, &CampoTexto::botonPulsado, this, &CampoFecha::abrirCalendario);
}

QCalendarWidget* CampoFecha::calendario() {
    // Made when first opened: a form has many date fields and most are typed into.
    if (!calendario_) {
        calendario_ = new QCalendarWidget(this);
        calendario_->setWindowFlags(Qt::Popup);
        connect(calendario_, &QCalendarWidget::activated, this, [this](QDate fecha) {
            calendario_->hide();
            ponValor(fecha);
            setFocus(Qt::PopupFocusReason);
        });
    }
    return calendario_;
}

QString CampoFecha::texto() const {
    // The mask's separators alone are no text.
    static const QRegularExpression digito(QStringLiteral("\\d"));
    const QString t = text();
    return t.contains(digito) ? t : QString();
}

bool CampoFecha::fechaValida() const {
    const QString t = texto();
    return t.isEmpty() || text::leerFecha(t).isValid();
}

QVariant CampoFecha::valor() const {
    const QDate fecha = text::leerFecha(texto());
    return fecha.isValid() ? QVariant(fecha) : QVariant();
}

void CampoFecha::ponValor(const QVariant& fecha) {
    const QDate d = fecha.isNull() ? QDate() : fecha.toDate();
    setText(text::formatoFecha(d));
}

void CampoFecha::abrirCalendario() {
    if (isReadOnly() || !isEnabled()) return;
    const QDate actual = valor().toDate();
    QCalendarWidget* c = calendario();
    c->setSelectedDate(actual.isValid() ? actual : QDate::currentDate());
    c->move(mapToGlobal(QPoint(0, height())));
    c->show();
    c->setFocus(Qt::PopupFocusReason);
}

// ---------------------------------------------------------------- date picker

SelectorFecha::SelectorFecha(QWidget* padre, const QString& nombre) : QDateEdit(padre) {
    if (!nombre.isEmpty()) setObjectName(nombre);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(kSinFecha);
    setSpecialValueText(kTextoVacio);
    setDate(kSinFecha);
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
    if (fecha.isNull() || !d.isValid() || d <= kSinFecha) {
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
    if (salida_.entrada(evento)) emit focoRecibido();
}

void SelectorFecha::focusOutEvent(QFocusEvent* evento) {
    QDateEdit::focusOutEvent(evento);
    if (salida_.salida(this, evento)) emit focoPerdido();
}

}  // namespace pi
