/*
 * Fills three hash tables from the reference tables in one read each, then answers look-ups from
 * memory. Each look-up checks a code's length and digits, turns it into a number and finds it by
 * key. Municipalities are keyed by province times 10000 plus cadastral code, units by folded code.
 */
#include "templates/ReferenciasImportacion.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"
#include "platform/text/Plegado.h"
#include "templates/NumeroPlantilla.h"

namespace pi {

namespace {

bool longitudEntre(const QString& v, int minimo, int maximo) {
    return v.size() >= minimo && v.size() <= maximo;
}

// The number a value of digits alone (esCifrasPlantilla, at most 4 of them once trimmed)
// writes, read without the locale machinery of toInt: every row asks it twice.
qint64 numeroCifras(const QString& v) {
    qint64 n = 0;
    // Each character is taken as an ASCII digit, which holds because both callers check
    // esCifrasPlantilla first.
    for (const QChar c : QStringView(v).trimmed()) n = n * 10 + (c.unicode() - u'0');
    return n;
}

}  // namespace

void ReferenciasImportacion::leer() {
    cClaseDatosDAO& dao = accesoDatosAbierto();
    const Instantanea p = dao.LeerLista(
        QStringLiteral("SELECT C_PROVINCIA, D_PROVINCIA, L_PERT_BRENOVIA FROM PROVINCIAS"));
    for (const QVariantList& f : p.filas())
        provincias_.insert(f[0].toInt(),
                           {f[1].toString(), text::mismoTextoEs(f[2].toString(), u"S")});
    const Instantanea m =
        dao.LeerLista(QStringLiteral("SELECT C_PROVINCIA, C_CATASTRAL, D_MUNICIPIO FROM MUNICIPIOS "
                                     "WHERE C_CATASTRAL IS NOT NULL"));
    for (const QVariantList& f : m.filas())
        municipios_.insert(f[0].toLongLong() * 10000 + f[1].toLongLong(), f[2].toString());
    const Instantanea u =
        dao.LeerLista(QStringLiteral("SELECT C_UNIDAD, D_UNIDAD FROM UNIDADES_MEDIDA"));
    for (const QVariantList& f : u.filas())
        unidades_.insert(text::plegar(f[0].toString()), f[1].toString());
}

std::optional<QString> ReferenciasImportacion::provincia(const QString& codigo,
                                                         bool soloRegion) const {
    // Length is measured before trimming, so " 4" counts as two characters and passes, while "  4"
    // is refused.
    if (!longitudEntre(codigo, 1, 2) || !esCifrasPlantilla(codigo)) return std::nullopt;
    const auto p = provincias_.constFind(int(numeroCifras(codigo)));
    if (p == provincias_.cend() || (soloRegion && !p->region)) return std::nullopt;
    return p->nombre;
}

std::optional<QString> ReferenciasImportacion::municipio(const QString& provincia,
                                                         const QString& catastral) const {
    // Any run of digits is a province here: one that does not exist finds no municipality.
    if (!longitudEntre(catastral, 1, 3) || !esCifrasPlantilla(catastral) ||
        !esCifrasPlantilla(provincia) || QStringView(provincia).trimmed().size() > 4)
        return std::nullopt;
    const auto m = municipios_.constFind(numeroCifras(provincia) * 10000 + numeroCifras(catastral));
    if (m == municipios_.cend()) return std::nullopt;
    return *m;
}

std::optional<QString> ReferenciasImportacion::unidad(const QString& codigo) const {
    // The typed code is folded like the stored ones, so both meet in one form.
    const auto u = unidades_.constFind(text::plegar(codigo));
    if (u == unidades_.cend()) return std::nullopt;
    return *u;
}

}  // namespace pi
