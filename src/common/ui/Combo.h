#pragma once

#include <QString>
#include <QVariantList>

class QComboBox;

namespace pi {

// Fills the combo from the statement (with its values bound): one item per row, its text from
// `campoTexto` and its item data from `campoCodigo`. With `blanco` an empty item with data 0
// comes first and each item keeps its code; without it each keeps its code minus one. A
// statement without rows leaves the combo as it was. Failures are reported ("Funciones",
// "CargarCombo"); the items added before stay.
void CargarCombo(QComboBox* combo, const QString& sql, const QString& campoCodigo,
                 const QString& campoTexto, bool blanco, const QVariantList& valores = {});

// The item data of an item (0 for none).
int iItemData(const QComboBox* combo, int indice);

// First item whose text equals the text (or begins with it, with `prefijo`); -1 when none or
// for an empty text. Case and accents count.
int iBuscarTextoCombo(const QComboBox* combo, const QString& texto, bool prefijo);
// The same by item data; the text must be a number (a stored code), or it raises.
int iBuscarItemDataCombo(const QComboBox* combo, const QString& texto, bool prefijo);

}  // namespace pi
