#pragma once

#include "export/Disposiciones.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>

namespace pi {

// One query of the export, prepared once per run and run again for every activity or
// service with its values bound. Rows come by the table's row id, the order they were stored.
class ConsultaExportacion {
  public:
    explicit ConsultaExportacion(db::Statement sentencia);

    // Starts the query again with these values.
    void abrir(const QVariantList& valores);
    // The next row; false after the last.
    bool siguiente();
    // A column of the current row by name; Null for a column the query does not have.
    QVariant campo(const char* nombre) const;
    // That column as stored; false for a column the query does not have.
    bool almacenado(const char* nombre, ValorAlmacenado& valor) const;
    // Whether that column reads as the empty text: Null or a text of no characters (a blank
    // is a character).
    bool vacio(const char* nombre) const;
    // The current row's fields for a layout: each field the layout reads from a column
    // straight from the row's column of the same name (Null when there is none), the others
    // from `dados`, by their place in the layout. Valid while the row is.
    class Campos : public FuenteValores {
      public:
        Campos(const ConsultaExportacion& q, const std::vector<int>& columnas,
               const ValoresCampos& dados)
            : q_(q), columnas_(columnas), dados_(dados) {}
        bool almacenado(size_t campo, ValorAlmacenado& valor) const override;
        QVariant valor(size_t campo) const override;

      private:
        const ConsultaExportacion& q_;
        const std::vector<int>& columnas_;
        const ValoresCampos& dados_;
    };
    Campos campos(const DisposicionRegistro& disposicion, const ValoresCampos& dados);
    Campos campos(const DisposicionRegistro& disposicion);

  private:
    int columna(const char* nombre) const;
    void leer(int columna, ValorAlmacenado& valor) const;

    db::Statement sentencia_;
    std::map<std::string, int, std::less<>> columnas_;
    std::unordered_map<const DisposicionRegistro*, std::vector<int>> mapas_;
};

// The queries of one export run and the names an error line needs, kept for the run so that
// the statements grow with activities and services, not with their rows.
class LecturaExportacion {
  public:
    explicit LecturaExportacion(db::Connection& bd) : bd_(bd) {}

    // The query of this text, prepared on first use.
    ConsultaExportacion& consulta(const QString& sql);
    // The province's name, or "Desconocida"; the municipality's by its cadastral code, or
    // "Desconocido".
    QString nombreProvincia(const QVariant& provincia);
    QString nombreMunicipio(const QVariant& provincia, const QVariant& catastral);
    // The column NOMBRE of the first row `sql` gives for `clave`, or `siNo` when none; kept
    // for the run.
    QString nombre(const QString& sql, const QVariantList& clave, const QString& siNo = {});

  private:
    db::Connection& bd_;
    std::unordered_map<std::string, std::unique_ptr<ConsultaExportacion>> consultas_;
    QHash<QString, std::optional<QString>> nombres_;  // none: the code has no name
};

}  // namespace pi
