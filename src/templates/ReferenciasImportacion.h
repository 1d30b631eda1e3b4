#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace pi {

// The reference tables the template readers check codes against, read whole once per import:
// a typed value never enters a statement (a quote or "1,5" is that row's error, not the
// import's failure), "4" and "04" are the same province, and a file of 100,000 rows costs
// three reads instead of 300,000.
class ReferenciasImportacion {
  public:
    // Reads PROVINCIAS, MUNICIPIOS and UNIDADES_MEDIDA; a database failure raises.
    void leer();

    // The name of a province typed with 1 or 2 digits; only of the region when asked.
    std::optional<QString> provincia(const QString& codigo, bool soloRegion = false) const;
    // The name of the municipality of that province with that cadastral code (1 to 3 digits).
    std::optional<QString> municipio(const QString& provincia, const QString& catastral) const;
    // The name of a unit, its code compared as the database compares it.
    std::optional<QString> unidad(const QString& codigo) const;

  private:
    struct Provincia {
        QString nombre;
        bool region = false;
    };
    QHash<int, Provincia> provincias_;
    QHash<qint64, QString> municipios_;  // province * 10000 + cadastral code
    QHash<QString, QString> unidades_;   // by folded code
};

}  // namespace pi
