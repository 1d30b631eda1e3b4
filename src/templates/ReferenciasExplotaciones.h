#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include "templates/ReferenciasImportacion.h"

#include <optional>

namespace pi {

struct DatosRejilla;

// What the agricultural parcels import looks values up in, read once per import so that a
// typed value never enters a statement and 100,000 rows cost no more than 100,000 look-ups.

// A whole number typed or stored as digits (blanks at both ends allowed): "012" is 12.
// Nothing for anything else, or past 18 digits.
std::optional<qint64> enteroPlantilla(const QString& valor);

struct ReferenciasExplotaciones {
    // Provinces, municipalities and units.
    ReferenciasImportacion tablas;
    // Codes of PRODUCTOS.
    QSet<QString> productos;
    // The regulation each product of the request's activities is imported under.
    QHash<QString, qint64> actividades;
    // Variety names by product, regulation and variety.
    struct Variedad {
        QString producto;
        qint64 reglamento;
        qint64 variedad;
        friend bool operator==(const Variedad&, const Variedad&) = default;
        friend size_t qHash(const Variedad& v, size_t semilla = 0) {
            return qHashMulti(semilla, v.producto, v.reglamento, v.variedad);
        }
    };
    QHash<Variedad, QString> variedades;
    // UHC keys by folded name, over every request; this request's key where it has the name.
    QHash<QString, qint64> uhcs;

    // The activity selected on the form stands first for its product.
    void leer(qint64 codigoSolicitud, const QString& codProducto, const QString& codReglamento);
};

// The enclosures already met: province, municipality, polygon, parcel and enclosure as whole
// numbers ("003" and 3 are one), the sub-enclosure as text ("01" and "1" are two). A value
// that is null or no whole number matches nothing.
class RecintosVistos {
  public:
    // Whether the enclosure was met before; it is met from now on.
    bool repetido(const QVariant& provincia, const QVariant& municipio, const QVariant& poligono,
                  const QVariant& parcela, const QVariant& recinto, const QVariant& subrecinto);
    // Every row of the data, its columns named by key (the six of borrarFilasVacias).
    void anadir(const DatosRejilla& datos);

  private:
    struct Clave {
        qint64 provincia, municipio, poligono, parcela, recinto;
        QString subrecinto;
        friend bool operator==(const Clave&, const Clave&) = default;
        friend size_t qHash(const Clave& c, size_t semilla = 0) {
            return qHashMulti(semilla, c.provincia, c.municipio, c.poligono, c.parcela,
                              c.recinto, c.subrecinto);
        }
    };
    QSet<Clave> vistos_;
};

}  // namespace pi
