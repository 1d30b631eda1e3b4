#pragma once

#include "app/Trabajando.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace pi {

// The export of one stored request to its file (FicheroExportacion): the interactive entry
// ProcesoExportacion and the driver GeneraFichero. The file's lines are built whole, with their
// control code, before anything is asked, so that every value the file refuses is told first.
// Then the file is written once: a work file beside it (its name, ".PI_EXPORTA_", 32
// hexadecimal digits and ".tmp") gets the lines with the code in the first, and only once it is
// on the disk, and the deletion the editor asked about is committed, does the file take its
// name, replacing an earlier one; the run ends well once its folder's new name is on the disk
// too. A run that fails (a full disk is told as such, naming the file) or is cancelled leaves
// the earlier file as it was and no work file. A run removes the work files killed runs left for
// the same file, known by their name alone: no other file beside it is ever touched.

// What the export needs of the window that starts it: the progress window's maker (none: no
// window) and the editor, disabled while the progress window, which is not modal, is up.
struct VentanaExportacion {
    FabricaTrabajando fabrica;
    std::function<void(bool habilitado)> habilitarEditor;
    // Today's date for the central-application mode's file name (none: the system's).
    std::function<QDate()> hoy;
    // A steady clock in milliseconds, which paces the bar's repaints (none: the system's).
    std::function<qint64()> reloj;
};

// What the editor's check hands the export around its output. `preguntar`, its one question
// on the rows the file cannot carry, is asked once the file's content is built and passed, right
// before the file: false stops the run, nothing written. `confirmar` commits the deletion that
// question kept on trial, once the file is whole on the disk and before it takes its name (for a
// print, before its code is given): false, the deletion refused and the user told so, leaves no
// file and no code. None: nothing to ask or commit.
struct AntesDeLaSalida {
    std::function<bool()> preguntar;
    std::function<bool()> confirmar;
};

// The request's rows that drive the progress bar: entry 0 the request itself (1), then the
// rows of its notification, technical services, courses, UHCs, producers, grouping parcels,
// activities, agricultural parcels, suppliers, handlers, brands, guarantees, member
// groupings and documents (the kind "O" tables for both kinds, every document).
using RecuentoRegistros = std::array<qint64, 15>;
RecuentoRegistros ContarRegistrosSolicitud(qint64 codigo);
// Rows of `tabla` whose `columna` is the request; 0 after a failure, which it reports.
qint64 lCalcularRegistros(const QString& tabla, const QString& columna, qint64 codigo);

// The file's name in its folder: "OPE" ("OPEAPI" for a grouping of producers, stored T_API
// as its box shows it ticked) and "-OBT-" (kind "O") or "-MAN-" for request type 1, "API" for 2,
// "UNI" for 3; then the holder's CIF/NIF and ".TXT".
QString sNombreFicheroExportacion(int tipoSolicitud, const QString& tApi,
                                  const QString& tipoActividad, const QString& cifNif);

// The central-application mode's date part of a file name: "-" and the date as
// "dd-mm-yyyy", before ".TXT".
QString sNombreConFecha(const QString& nombre, const QDate& fecha);

// The central-application mode's list of rejected parcels, "<cifNif>(ERRORES-PAVEZA).xls" in
// `carpeta`: the column titles, then `errores` (lines joined by CR LF), in Windows-1252,
// replacing an earlier list; then opens it. False on any failure, which is told: a list that
// cannot be written (one the user protected is kept as it is), with why; one the desktop cannot
// open, with its path.
bool bGenerarErroresPAVEZA(const QString& carpeta, const QString& cifNif, const QString& errores);

// The sentence the save and the import say (avisoFilasDeMas) when stored request `codigo`
// has more rows of a kind than the file can number; none when every kind fits. The editors
// say it when the export starts, before anything is asked: the file could not be made. One
// statement along the keys' indexes, each kind read no further than one number past what its
// field holds.
std::optional<QString> filasDeMasParaExportar(qint64 codigo);
// The same for a print that carries the file's code: its own sentence, which says that
// nothing was printed (avisoFilasDeMasAlImprimir).
std::optional<QString> filasDeMasParaImprimir(qint64 codigo);

// Writes the request's export file into `carpeta` (an empty folder: false at once), or, when
// `silencioso`, only computes its control code, without window and without file, for a print;
// `pasos` run between the content and the file or code.
// A request with a parcel that names a producer, UHC or service it has no row for is refused
// (parcelasSinFilaNombrada, a print's refusal when silent), with no file and no code. The request
// type of the name is the stored one. On success the code is recorded for this request
// (ponDigitoControl). False when the file or code could not be made: the user has been told
// why (a refused value, the holder's CIF/NIF, a failure), or cancelled the write-protection
// question. `modoPaveza`, the central-application mode (every caller passes false), puts the
// date into the name and keeps no file when a parcel lacks its order number or
// identification.
bool GeneraFichero(qint64 codigo, const QString& carpeta, bool silencioso, bool modoPaveza,
                   const QString& tipoActividad, const VentanaExportacion& ventana = {},
                   const AntesDeLaSalida& pasos = {});

// Refuses at once, before any question, a request GeneraFichero would refuse for its parcels, and
// then builds the file's content, refusing what the file cannot hold; only then asks `pasos`'
// question and to go on (with the request's date and campaign as the editor shows them; a request
// without a campaign, none or empty, names only the date), lets the user choose the folder, writes
// the file with the prefix of `tipoSolicitud` and tells the outcome; in the central-application
// mode a refused run writes and opens the error list. True when the file was written.
bool ProcesoExportacion(qint64 codigo, const QString& cifNif, const QString& fecha,
                        const std::optional<QString>& campanya, int tipoSolicitud, bool modoPaveza,
                        const QString& tipoActividad, const VentanaExportacion& ventana = {},
                        const AntesDeLaSalida& pasos = {});

}  // namespace pi
