#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <vector>

namespace pi {
class Superficie;
}

namespace pi::reports {

// The data of the parcel listings of a request, read once and laid out by the listings.
// Texts are ready to print; hectares are kept as numbers for the grand totals. Surfaces are
// added exactly (Superficie) and every total is that sum to the hundredth.

struct FilaRecinto {
    QString provincia;     // D_PROVINCIA; "" when the province is unknown
    QString municipio;     // D_MUNICIPIO; "" when the municipality is unknown
    QString poligono;      // C_POLIGONO
    QString parcela;       // C_PARCELA
    QString recinto;       // RECINTO
    QString subrecinto;    // C_DIGOPC
    QString orden;         // C_NORDENCE
    QString parcelaAg;     // C_PARCELAAG in groups 2-3-3-5-5-2
    QString reglamento;    // D_REGLAMENTO; "" when the regulation is unknown
    QString superficie;    // the stored number, a blank and the stored unit
    double hectareas = 0;  // the surface in hectares
};

struct ProductorListado {
    qint64 codigo = 0;  // CI_PRODUCTOR
    QString nombre, apellido1, apellido2, cifNif;
    int recintos = 0;           // Cuenta: the producer's plots
    int parcelasAgricolas = 0;  // conteoPA: distinct non-Null parcel codes of the producer
    QString total;              // "2,50 HAS."
    std::vector<FilaRecinto> filas;
};

// ProductoresExplo: the holder and the request's producers that have plots.
struct DatosProductoresExplo {
    QString operador;  // OPERADOR
    std::vector<ProductorListado> productores;
    int recintos = 0;           // every listed plot
    int parcelasAgricolas = 0;  // distinct non-Null parcel codes of the request
    double hectareas = 0;       // the sum of the listed plots, to the hundredth
};

// Productores: a grouping's producers that have parcels in the request, each with his parcels
// (`recinto` the parcel's enclosure, the surface with two decimals and its unit; the columns of
// agricultural plots empty) and his count and total; no holder and no agricultural parcels.
struct DatosProductores {
    std::vector<ProductorListado> productores;
    int parcelas = 0;      // every listed parcel
    double hectareas = 0;  // the sum of the listed parcels, to the hundredth
};

// Recintos: the holder, the request's totals and every plot of every activity.
struct DatosRecintos {
    QString operador;
    int totalRecintos = 0;
    int totalParcelas = 0;
    QString totalSuperficie;  // "3,00 HAS."
    std::vector<FilaRecinto> filas;
};

// "[" CIF/NIF "] " name, two blanks, first surname, a blank, second surname; Null parts empty.
QString Operador(const QVariant& cifNif, const QVariant& nombre, const QVariant& apellido1,
                 const QVariant& apellido2);
// A number with two decimals, a decimal comma and no grouping: "1234,50".
QString DosDecimales(double valor);
// Hectares with two decimals, a decimal comma and " HAS."; an exact sum rounds half away
// from zero ("0,13 HAS." for 0,125).
QString TotalHectareas(double hectareas);
QString TotalHectareas(const Superficie& hectareas);

// Read with bound statements; a failed read throws db::Error.
DatosProductoresExplo LeerProductoresExplo(db::Connection& conn, qint64 codigoSolicitud);
DatosRecintos LeerRecintos(db::Connection& conn, qint64 codigoSolicitud);
DatosProductores LeerProductores(db::Connection& conn, qint64 codigoSolicitud);

// Whether the request has agricultural parcels ("exp"), parcels of a grouping ("par") or
// producers ("pro"), in any case, through the saved queries cuantasExplotaciones,
// cuantasParcelas and cuantosProductores.
bool ExistenDatosInforme(db::Connection& conn, const QString& tipo, qint64 codigoSolicitud);

}  // namespace pi::reports
