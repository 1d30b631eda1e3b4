/*
 * Fills and searches a QComboBox by handing the work to LeerListaCombo, iBuscarTexto and
 * iBuscarDato, which are given callbacks or the combo's texts or item data.
 */
#include "common/ui/Combo.h"

#include "app/Errores.h"
#include "common/Combos.h"
#include "common/Comun.h"

#include <QComboBox>

namespace pi {

void CargarCombo(QComboBox* combo, const QString& sql, const QString& campoCodigo,
                 const QString& campoTexto, bool blanco, const QVariantList& valores) {
    try {
        // The clearing callback runs only when LeerListaCombo refills, so the combo is emptied
        // inside the helper rather than up front.
        LeerListaCombo(
            sql, valores, campoCodigo, campoTexto, blanco, [&] { combo->clear(); },
            [&](const QString& texto, int dato) { combo->addItem(texto, dato); });
    } catch (const std::exception& e) {
        // Exceptions stop here and are shown to the user; the caller sees no failure.
        MostrarError(e, QStringLiteral("Funciones"), QStringLiteral("CargarCombo"));
    }
}

int iItemData(const QComboBox* combo, int indice) {
    return combo->itemData(indice).toInt();
}

int iBuscarTextoCombo(const QComboBox* combo, const QString& texto, bool prefijo) {
    QStringList textos;
    for (int i = 0; i < combo->count(); ++i) textos << combo->itemText(i);
    return iBuscarTexto(textos, texto, prefijo);
}

int iBuscarItemDataCombo(const QComboBox* combo, const QString& texto, bool prefijo) {
    QList<int> datos;
    // Item data are read with toInt, so a non-numeric datum counts as 0.
    for (int i = 0; i < combo->count(); ++i) datos << iItemData(combo, i);
    return iBuscarDato(datos, texto, prefijo);
}

}  // namespace pi
