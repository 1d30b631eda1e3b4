#include "common/Combos.h"

#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"

#include <cmath>
#include <limits>

namespace pi {

using namespace error_funciones;

int iDatoCombo(const QVariant& codigo, bool blanco) {
    if (!codigo.isValid() || codigo.isNull())
        fallar(UsoNoValidoDeNulo, QStringLiteral("Uso no válido de Null"));
    bool ok = false;
    double numero = 0;
    if (codigo.typeId() == QMetaType::QString)
        numero = codigo.toString().trimmed().toDouble(&ok);
    else
        numero = codigo.toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        fallar(TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    const double redondeado = std::nearbyint(numero);  // half to even, as the conversion does
    if (redondeado < std::numeric_limits<qint16>::min() ||
        redondeado > std::numeric_limits<qint16>::max())
        fallar(Desbordamiento, QStringLiteral("Desbordamiento"));
    return blanco ? int(redondeado) : int(redondeado) - 1;
}

bool LeerListaCombo(const QString& sql, const QVariantList& valores, const QString& campoCodigo,
                    const QString& campoTexto, bool blanco, const std::function<void()>& limpiar,
                    const std::function<void(const QString&, int)>& anadir) {
    Instantanea lista = accesoDatosAbierto().LeerLista(sql, valores);
    if (lista.numFilas() == 0) return false;
    limpiar();
    if (blanco) anadir(QString(), 0);
    for (lista.moverPrimero(); !lista.alFinal(); lista.moverSiguiente()) {
        const QVariant texto = lista.campo(campoTexto);
        if (!texto.isValid() || texto.isNull())
            fallar(UsoNoValidoDeNulo, QStringLiteral("Uso no válido de Null"));
        anadir(texto.toString(), iDatoCombo(lista.campo(campoCodigo), blanco));
    }
    return true;
}

int iBuscarTexto(const QStringList& textos, const QString& texto, bool prefijo) {
    if (texto.isEmpty()) return -1;
    for (int i = 0; i < textos.size(); ++i) {
        if (textos[i] == texto) return i;
        if (prefijo && textos[i].startsWith(texto)) return i;
    }
    return -1;
}

int iBuscarDato(const QList<int>& datos, const QString& texto, bool prefijo) {
    if (texto.isEmpty()) return -1;
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    if (!ok) fallar(TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    for (int i = 0; i < datos.size(); ++i) {
        if (datos[i] == numero) return i;
        if (prefijo && QString::number(datos[i]).startsWith(texto)) return i;
    }
    return -1;
}

}  // namespace pi
