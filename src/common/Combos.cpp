/*
 * Implements the combo rules. A query's rows go to the control through the limpiar and anadir
 * callbacks, codes become item data shifted by the blank item, and items are found by text or by
 * data.
 */
#include "common/Combos.h"

#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"

#include <limits>

namespace pi {

int iDatoCombo(const QVariant& codigo, bool blanco) {
    const auto dato = int(iEnteroEnIntervalo(codigo, std::numeric_limits<qint16>::min(),
                                             std::numeric_limits<qint16>::max()));
    // Without the blank item, the data is one less than the code, so code 5 becomes 4. With it, 5
    // stays 5 and the blank item holds 0.
    return blanco ? dato : dato - 1;
}

bool LeerListaCombo(const QString& sql, const QVariantList& valores, const QString& campoCodigo,
                    const QString& campoTexto, bool blanco, const std::function<void()>& limpiar,
                    const std::function<void(const QString&, int)>& anadir) {
    Instantanea lista = accesoDatosAbierto().LeerLista(sql, valores);
    if (lista.numFilas() == 0) return false;
    // limpiar runs only once rows exist, so an empty result leaves the control as it was.
    limpiar();
    if (blanco) anadir(QString(), 0);
    for (lista.moverPrimero(); !lista.alFinal(); lista.moverSiguiente()) {
        const QVariant texto = lista.campo(campoTexto);
        if (!texto.isValid() || texto.isNull())
            fallar(errores::UsoNoValidoDeNulo, QStringLiteral("Uso no válido de Null"));
        anadir(texto.toString(), iDatoCombo(lista.campo(campoCodigo), blanco));
    }
    return true;
}

int iBuscarTexto(const QStringList& textos, const QString& texto, bool prefijo) {
    if (texto.isEmpty()) return -1;
    for (int i = 0; i < textos.size(); ++i) {
        if (textos[i] == texto) return i;
        // Each item is checked for equality, then for prefix, before the next one: with prefijo,
        // "Al" in {"Alba", "Al"} finds 0.
        if (prefijo && textos[i].startsWith(texto)) return i;
    }
    return -1;
}

int iBuscarDato(const QList<int>& datos, const QString& texto, bool prefijo) {
    if (texto.isEmpty()) return -1;
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    if (!ok) fallar(errores::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    for (int i = 0; i < datos.size(); ++i) {
        if (datos[i] == numero) return i;
        // The datum is written in decimal, so with prefijo "12" matches 123.
        if (prefijo && QString::number(datos[i]).startsWith(texto)) return i;
    }
    return -1;
}

}  // namespace pi
