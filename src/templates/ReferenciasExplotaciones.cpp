/*
 * Loads the lookup sets and maps of ReferenciasExplotaciones from the database once per
 * agricultural parcels import. RecintosVistos keeps the enclosure keys already met, so repeats can
 * be flagged. Both depend on enteroPlantilla, which turns a digit string into a number, and on
 * enteroCelda, which also accepts an integer-typed cell. anadir seeds RecintosVistos with a grid's
 * existing rows through repetido and ignores its answers.
 */
#include "templates/ReferenciasExplotaciones.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "platform/text/Plegado.h"
#include "templates/NumeroPlantilla.h"

#include <array>

namespace pi {

std::optional<qint64> enteroPlantilla(const QString& valor) {
    if (!esCifrasPlantilla(valor)) return std::nullopt;
    QStringView t = QStringView(valor).trimmed();
    while (t.size() > 1 && t.front() == QLatin1Char('0')) t = t.sliced(1);
    // Eighteen digits always fit in qint64, whose maximum has 19, so toLongLong cannot overflow.
    // Any 19-digit number is refused, even one that would fit.
    if (t.size() > 18) return std::nullopt;
    return t.toLongLong();
}

namespace {

// A stored or typed cell as a whole number; null or anything else gives nothing.
std::optional<qint64> enteroCelda(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    // Integer types convert directly. Anything else goes through the digit rule, so a string with
    // a sign, or a double with a fraction, gives nothing.
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return v.toLongLong();
        default:
            return enteroPlantilla(v.toString());
    }
}

}  // namespace

void ReferenciasExplotaciones::leer(qint64 codigoSolicitud, const QString& codProducto,
                                    const QString& codReglamento) {
    cClaseDatosDAO& dao = accesoDatosAbierto();
    // Each list is kept while it is walked.
    const auto filas = [&](const char* sql, const QVariantList& valores = {}) {
        return dao.LeerLista(QString::fromLatin1(sql), valores);
    };
    // Provinces, municipalities and units are read first. A database failure there raises before
    // any other member of this object is filled.
    tablas.leer();
    const Instantanea pr = filas("SELECT C_PRODUCTO FROM PRODUCTOS");
    for (const QVariantList& f : pr.filas()) productos.insert(f[0].toString());
    const Instantanea v = filas(
        "SELECT C_PRODUCTO, C_REGLAMENTO, C_VARIEDAD, D_VARIEDAD FROM VARIEDADES WHERE "
        "C_VARIEDAD IS NOT NULL");
    for (const QVariantList& f : v.filas())
        variedades.insert({f[0].toString(), f[1].toLongLong(), f[2].toLongLong()},
                          f[3].toString());

    // A regulation that is not digits gives nothing and never matches. Every product then keeps
    // its lowest regulation.
    const std::optional<qint64> regSeleccionada = enteroPlantilla(codReglamento);
    const Instantanea a = filas(
        "SELECT C_PRODUCTO, C_REGLAMENTO FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = ? ORDER BY "
        "C_REGLAMENTO",
        {codigoSolicitud});
    for (const QVariantList& f : a.filas()) {
        const QString producto = f[0].toString();
        const qint64 reglamento = f[1].toLongLong();
        // The selected pair overwrites whatever its product had; otherwise only the first, lowest,
        // regulation is kept. For product X with regulations 1 and 3 and 3 selected, 1 goes in and
        // then 3 replaces it.
        if (producto == codProducto && regSeleccionada == reglamento)
            actividades.insert(producto, reglamento);
        else if (!actividades.contains(producto))
            actividades.insert(producto, reglamento);
    }

    const Instantanea h = filas(
        "SELECT CI_SOLICITUD, CI_UHC, D_UHC FROM SOL_UHCS WHERE D_UHC IS NOT NULL AND CI_UHC IS "
        "NOT NULL ORDER BY CI_SOLICITUD, CI_UHC");
    QSet<QString> propias;
    for (const QVariantList& f : h.filas()) {
        // Names are keyed by text::plegar, so a typed name must be folded the same way to be
        // found.
        const QString nombre = text::plegar(f[2].toString());
        const bool propia = f[0].toLongLong() == codigoSolicitud;
        // Rows come ordered by request, then key. A name this request owns is never replaced. A
        // name from another request keeps its first key in that order, but gives way to this
        // request's key. For example, key 5 in request 1 and key 9 in current request 2 end as 9.
        if (propias.contains(nombre) || (!propia && uhcs.contains(nombre))) continue;
        uhcs.insert(nombre, f[1].toLongLong());
        if (propia) propias.insert(nombre);
    }
}

bool RecintosVistos::repetido(const QVariant& provincia, const QVariant& municipio,
                              const QVariant& poligono, const QVariant& parcela,
                              const QVariant& recinto, const QVariant& subrecinto) {
    // A null sub-enclosure is never a repeat and is not recorded.
    if (subrecinto.isNull()) return false;
    const std::array<std::optional<qint64>, 5> n = {enteroCelda(provincia), enteroCelda(municipio),
                                                    enteroCelda(poligono), enteroCelda(parcela),
                                                    enteroCelda(recinto)};
    // Any of the five that is not a whole number likewise matches nothing and is not recorded.
    for (const auto& v : n)
        if (!v) return false;
    const Clave c{*n[0], *n[1], *n[2], *n[3], *n[4], subrecinto.toString()};
    const qsizetype antes = vistos_.size();
    vistos_.insert(c);
    // insert leaves the size unchanged only when the key was already present, and that is the
    // repeat.
    return vistos_.size() == antes;
}

void RecintosVistos::anadir(const DatosRejilla& datos) {
    // Data without keys is the parcels grid's, by place.
    static const std::array<const char*, 6> kClaves = {
        "C_PROVINCIA", "C_MUNICIPIO", "C_POLIGONO", "C_PARCELA", "RECINTO", "C_DIGOPC"};
    static const std::array<int, 6> kPosiciones = {4, 6, 8, 9, 10, 29};
    std::array<int, 6> c{};
    for (size_t i = 0; i < c.size(); ++i) {
        const int k = datos.columna(QLatin1String(kClaves[i]));
        // A column is taken by its name when present. Fixed positions are used only when the data
        // has no keys at all, and a name missing among named columns gives up.
        c[i] = k >= 0 ? k : (datos.claves.isEmpty() ? kPosiciones[i] : -1);
        // If any of the six cannot be placed inside the matrix, no row is added.
        if (c[i] < 0 || c[i] >= datos.matriz.columnas()) return;
    }
    // Reserving for every row avoids rehashing while a large grid is added.
    vistos_.reserve(vistos_.size() + datos.lNumFilas);
    for (int f = 0; f < datos.lNumFilas; ++f)
        repetido(datos.matriz(c[0], f), datos.matriz(c[1], f), datos.matriz(c[2], f),
                 datos.matriz(c[3], f), datos.matriz(c[4], f), datos.matriz(c[5], f));
}

}  // namespace pi
