#include "platform/widgets/CampoFecha.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace pi {

namespace {

// "No date" is the lowest date the field takes, shown blank.
const QDate kSinFecha(1752, 9, 14);
const QString kTextoVacio = QStringLiteral(" ");

}  // namespace

CampoFecha::CampoFecha(QWidget* padre, const QString& nombre) : QDateEdit(padre) {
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

QVariant CampoFecha::valor() const {
    return vacio() ? QVariant() : QVariant(date());
}

bool CampoFecha::vacio() const {
    return date() == kSinFecha;
}

void CampoFecha::ponValor(const QVariant& fecha) {
    const QDate d = fecha.toDate();
    if (fecha.isNull() || !d.isValid() || d <= kSinFecha) {
        setMinimumDate(kSinFecha);  // the program may always empty it
        setDate(kSinFecha);
    } else {
        setDate(d);
    }
}

void CampoFecha::ponPermiteVacio(bool permite) {
    permiteVacio_ = permite;
    ajustarMinimo();
}

void CampoFecha::ajustarMinimo() {
    // Without an empty value the user cannot step down to it once a date is there.
    setMinimumDate(permiteVacio_ || vacio() ? kSinFecha : kSinFecha.addDays(1));
}

void CampoFecha::keyPressEvent(QKeyEvent* evento) {
    if (permiteVacio_ && (evento->key() == Qt::Key_Delete || evento->key() == Qt::Key_Backspace) &&
        evento->modifiers() == Qt::NoModifier) {
        setDate(kSinFecha);
        evento->accept();
        return;
    }
    QDateEdit::keyPressEvent(evento);
}

void CampoFecha::focusInEvent(QFocusEvent* evento) {
    QDateEdit::focusInEvent(evento);
    if (salida_.entrada(evento)) emit focoRecibido();
}

void CampoFecha::focusOutEvent(QFocusEvent* evento) {
    QDateEdit::focusOutEvent(evento);
    if (salida_.salida(this, evento)) emit focoPerdido();
}

}  // namespace pi
