#include "detail/RegistroApi.h"

namespace pi {

PartesRegistroApi PartesDeRegistroApi(const QString& registro) {
    // The display form less its separators is the compact one.
    QString compacto = registro.trimmed();
    compacto.remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    return {compacto.left(2), compacto.mid(2, 2), compacto.mid(5, 4), compacto.mid(4)};
}

QString sRegistroApi(const QString& provincia, const QString& numero) {
    return QStringLiteral("01") + provincia + QLatin1Char('A') + numero;
}

}  // namespace pi
