#pragma once

#include <QString>

namespace pi {

struct DatosRejilla;

// The spreadsheet templates as the producers and parcels toolbars use them: choosing and
// reading an import file, and writing an empty template or the request's data. The form
// implements it with the template readers and writers; tests give a stand-in.
class PlantillasEditor {
  public:
    virtual ~PlantillasEditor() = default;

    // Kinds of template.
    static constexpr int kProductores = 1;
    static constexpr int kExplotaciones = 3;

    // Asks to confirm the import of that kind and lets the user pick the file; "" when the
    // user refuses, cancels or picks a file of another kind.
    virtual QString sNombreFicheroImportacion(int tipoPlantilla) = 0;
    // Appends the template's producers to the matrix (new rows: no key, Existe 0, Modificado
    // 0) and raises its row count; on a rejected file or any row error the matrix stays as it
    // was, the reader has told the user, and the answer is false.
    virtual bool bImportarProductores(DatosRejilla& productores, const QString& ruta) = 0;
    // Appends the template's parcels to the matrix and raises `importadas` by their number,
    // all or nothing: on a rejected file or any row error the matrix stays as it was, the
    // reader has told the user (the list of rejected rows written and opened) and the answer
    // is false. A file without data rows gives true with nothing appended.
    virtual bool bImportarExplotacionesAgrarias(DatosRejilla& explotaciones, const QString& ruta,
                                                const DatosRejilla& productores,
                                                const QString& codProducto,
                                                const DatosRejilla& servicios,
                                                const QString& codReglamento,
                                                qint64 codigoSolicitud, qint32& importadas) = 0;
    // Writes the empty template of the kind ("PRODUCTORES", "EXPLOTACIONES") into a folder
    // the user chooses and opens it. The results of MostrarResultadoDescarga.
    virtual long lDescargarPlantilla(const QString& tipo) = 0;
    // Writes the request's stored producers, or the agricultural parcels of every activity of
    // the request, as a filled template; with an empty `carpeta` it asks for the folder and
    // gives it back. `api`: the operator is a grouping of producers (each parcel's own
    // producer, not the request's first). The results of MostrarResultadoDescarga.
    virtual long lDescargarDatos(const QString& tipo, const QString& cifNif,
                                 const QString& codProducto, const QString& codReglamento,
                                 const QString& codigo1, const QString& codigo2, QString& carpeta,
                                 bool api) = 0;
};

}  // namespace pi
