/*
 * A multi-line text box that cleans what is pasted or dropped into it with text::sinControles,
 * keeping line breaks; data that carries no text goes through unchanged.
 */
#include "platform/widgets/CuadroTexto.h"

#include "platform/text/Ansi.h"

#include <QMimeData>

namespace pi {

CuadroTexto::CuadroTexto(QWidget* padre, const QString& nombre) : QPlainTextEdit(padre) {
    if (!nombre.isEmpty()) setObjectName(nombre);
}

void CuadroTexto::insertFromMimeData(const QMimeData* origen) {
    if (!origen->hasText()) return QPlainTextEdit::insertFromMimeData(origen);
    QMimeData limpio;
    // The cleaned text goes into a fresh QMimeData, so only plain text reaches the base class and
    // the source's other formats are dropped.
    limpio.setText(text::sinControles(origen->text(), true));
    QPlainTextEdit::insertFromMimeData(&limpio);
}

}  // namespace pi
