#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

#include <functional>
#include <span>
#include <vector>

namespace pi {

struct CampoRegistro;
struct DatosRejilla;
class IndicadorProgreso;

// What the imports of producers and parcels share: choosing the file, the reading frame that
// walks a filled template into a grid's data (all rows or none), the error list written next
// to the imported file and the progress bar. An import never writes the database: the caller
// decides what to do with the rows appended.

// Asks whether to import the kind's data (TipoPlantilla number 1, 2 or 3) and lets the user
// choose the file. Its full path; "" when the user answers no, cancels, or picks a name that
// is not ".txt" (then told so).
QString sNombreFicheroImportacion(int tipoPlantilla);

// One data line as a reader receives it.
class FilaImportacion {
  public:
    // Its number in the file: the title line is 1, the first data line 4; blank lines count.
    qint64 linea() const { return linea_; }
    // The line as read, its TABs kept, before unquoting, trimming or upper-casing.
    QStringView bruta() const { return bruta_; }
    // Exactly the kind's column count of values, unquoted, upper-cased and, when the reader
    // asks, trimmed; those the line lacks are empty.
    const QStringList& valores() const { return valores_; }
    // How many fields the line holds.
    int campos() const { return campos_; }
    // How many lines the file holds, its header and blank lines included.
    qint64 lineasFichero() const { return lineasFichero_; }

    // Adds one error record for this line.
    void error(const QString& texto);
    // Whether no record precedes in the whole file, for texts with a first and a later wording.
    bool sinErroresPrevios() const { return errores_->isEmpty(); }

  private:
    friend class MarcoLectura;
    FilaImportacion(QString& errores) : errores_(&errores) {}
    QString* errores_;
    qint64 linea_ = 0;
    QStringView bruta_;
    QStringList valores_;
    int campos_ = 0;
    qint64 lineasFichero_ = 0;
};

// Adds the row's error for a surface, in its unit, that the export file's field `campo` could
// not hold as it is (superficieNoCabe): the same words in every reader of a surface.
void comprobarSuperficieCabe(FilaImportacion& fila, double superficie, const QString& unidad,
                             const CampoRegistro& campo);

// What a reader gives the frame.
struct LectorPlantilla {
    int tipo = 0;     // TipoPlantilla number
    QString nombre;   // the reader's name in the error report ("bImportarProductores")
    bool recortar = false;  // trim blanks at both ends of every field (producers)
    // The form's bar; none changes only the mouse pointer.
    IndicadorProgreso* progreso = nullptr;
    // Runs once the bar is shown, before the header is read; false refuses the file (the
    // check has told the user why).
    std::function<bool()> comprobacionPrevia;
    // Checks one data line, adding a record per fault, and fills the new row's cells, one per
    // matrix column, given null; the row is already counted in the data.
    std::function<void(FilaImportacion& fila, std::span<QVariant> celdas)> fila;
    // Runs after the last line; true walks the file again from its first line, this walk's
    // rows and records dropped: for a check that only knows its answers once every line is
    // read.
    std::function<bool()> repasar;
};

// Where a reader's columns go in the target data: by key where the data has keys, else in
// place. Data of fewer columns and no row (an empty grid's) takes the reader's keys; after a
// refusal it gets its own back.
class ColumnasLector {
  public:
    ColumnasLector(DatosRejilla& datos, std::span<const char* const> claves);
    // The data's column of the reader's column c.
    int operator[](int c) const { return destino_[size_t(c)]; }
    // After a refusal: data left without rows takes back its columns of entry.
    void devolver();

  private:
    DatosRejilla& datos_;
    int columnasEntrada_;
    QStringList clavesEntrada_;
    std::vector<int> destino_;
};

// Reads a filled template of the reader's kind and appends one row per data line to `datos`
// (its column count lNumColumnas). True when the file passed every check: every row stays and
// lNumFilas counts them (possibly none). Otherwise the user has been told why (a message, the
// error list opened next to the file, or the error report) and `datos` holds exactly its
// rows of entry: False.
bool bLeerPlantilla(const LectorPlantilla& lector, DatosRejilla& datos, const QString& ruta);

// The error list of an imported file: its full path followed by "(ERRORES).xls".
QString sNombreFicheroErroresImportacion(const QString& ruta);

// Writes the error list in Windows-1252, replacing an earlier one whole: the header of the
// kind ("PRODUCTORES", "EXPLOTACIONES", any other text the parcels of a grouping), CR LF, the
// error records, CR LF. False after telling the user why it could not be written.
bool bGenerarErroresImportacion(const QString& textoErrores, const QString& ruta,
                                const QString& tipo);

// The hourglass, and the bar from `minimo` to `maximo` at `minimo`.
void IniciarProgresoImportacion(qint64 minimo, qint64 maximo, IndicadorProgreso* progreso);

}  // namespace pi
