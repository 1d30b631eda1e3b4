#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace pi {

// The rules of the combos, apart from the list control: each item has a text and a 16-bit
// whole number kept with it (its item data).

// Reads the statement (its values bound) through the data-access object. With no row nothing
// else happens and the result is false. Otherwise `limpiar` runs, then `anadir` once for the
// blank item when asked for (text "", data 0) and once per row: the row's text column and
// its code column as a 16-bit number (minus one without the blank item). A row whose text or
// code cannot be used raises; the items given before it stay with the caller.
bool LeerListaCombo(const QString& sql, const QVariantList& valores, const QString& campoCodigo,
                    const QString& campoTexto, bool blanco, const std::function<void()>& limpiar,
                    const std::function<void(const QString& texto, int dato)>& anadir);

// The item data of a code: the number rounded half to even, which must fit in 16 bits, less
// one without the blank item. A null, an empty or non-numeric text or a number out of range
// raises.
int iDatoCombo(const QVariant& codigo, bool blanco);

// First item (from 0) whose text equals the text, or, with `prefijo`, begins with it; -1 when
// none or when the text is empty. Exact comparison: case and accents count.
int iBuscarTexto(const QStringList& textos, const QString& texto, bool prefijo);
// The same over the item data: equal to the text read as a number, or, with `prefijo`, written
// in decimal beginning with the text. A text that is not a number raises; an empty one gives -1.
int iBuscarDato(const QList<int>& datos, const QString& texto, bool prefijo);

}  // namespace pi
