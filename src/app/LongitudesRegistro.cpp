#include "app/LongitudesRegistro.h"

namespace pi {

namespace {

// How much of a line of each record type the control code covers, counted from the line's
// first character: its whole layout, so that every field enters the code. docs/
// fichero-exportacion.md states these figures for whoever checks a file; a test holds them
// against the record layouts.
//  - SOL without the code that the final file adds at its end;
//  - SOO only its modality and program version (the rest may be missing in a request without
//    modality);
//  - EXP up to its shortest line (the surface type may be empty);
//  - UNA is never written and covers only its type.
// The kinds differ in the records of their activities.
QMap<QString, int> tablaComun() {
    return {
        {QStringLiteral("SOL"), 503}, {QStringLiteral("SOO"), 9},   {QStringLiteral("NOT"), 201},
        {QStringLiteral("SER"), 326}, {QStringLiteral("CUR"), 27},  {QStringLiteral("UHC"), 267},
        {QStringLiteral("UNA"), 3},   {QStringLiteral("PRO"), 236}, {QStringLiteral("PAR"), 60},
        {QStringLiteral("EXP"), 205}, {QStringLiteral("OPR"), 105}, {QStringLiteral("MAR"), 142},
        {QStringLiteral("GAR"), 36},  {QStringLiteral("UNI"), 12},  {QStringLiteral("DOC"), 7}};
}

}  // namespace

void CargarLongitudesRegistro(const QString& tipoActividad) {
    const bool produccion = tipoActividad == QLatin1String("O");
    if (!produccion && tipoActividad != QLatin1String("M")) return;
    QMap<QString, int> tabla = tablaComun();
    tabla.insert(QStringLiteral("ACT"), produccion ? 34 : 55);
    tabla.insert(QStringLiteral("OMA"), produccion ? 110 : 118);
    gLongitudesRegistro = tabla;
}

}  // namespace pi
