#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace pi {

// The spreadsheet templates: tab-separated Windows-1252 text, CR LF after every line, three
// header lines (title, version, column titles) and one line per row. Writers and readers take
// the header from here alone, so the two never drift apart.

// The program's name as every template title ends.
inline constexpr const char* kProgramaPlantillas = "ZERVA REDIR";
// Line 2 before its TAB and the program's version.
inline constexpr const char* kVersionPlantilla = "Version de la plantilla:";

// One kind of template. `numero` is what the import frame receives, `texto` what the writers
// and the import error list receive.
struct TipoPlantilla {
    int numero;
    QString texto;
    QString titulo;        // line 1
    QString ficheroVacio;  // name of the empty template
    QString prefijoDatos;  // name of a data download, before the holder's CIF/NIF and ".xls"
    QStringList columnas;  // line 3, in column order
    QString tabla;         // where a data download reads the rows
    QString asunto;        // what an import brings in, for its question and dialog title
    // The import error list's titles of the same columns, which stand after "TIPO DE ERROR"
    // and "LINEA" in its header.
    QStringList titulosErrores;
};

// The three kinds: "PRODUCTORES" (1), "PARCELAS" (2), "EXPLOTACIONES" (3).
const std::array<TipoPlantilla, 3>& tiposPlantilla();
// The kind of that text (compared exactly) or number; null for none.
const TipoPlantilla* tipoPlantilla(const QString& texto);
const TipoPlantilla* tipoPlantilla(int numero);

// The three header lines as the writers put them.
QStringList cabeceraPlantilla(const TipoPlantilla& tipo);
// A header line as the readers compare it: every TAB and blank removed, nothing else changed.
// A spreadsheet program's trailing TABs, or its own spacing, then do not matter.
QString formaComparable(QStringView linea);
// The kind's three header lines in that form.
QStringList cabeceraComparable(const TipoPlantilla& tipo);

// Whether the readers take a data field as quoted by a spreadsheet program: it starts with a
// double quote and holds a ";". They drop its first and last characters.
bool campoEntrecomillado(QStringView campo);
// A value as a data download writes it: quoted when the readers would unquote it, so that
// they give it back as stored.
QString campoParaPlantilla(QString valor);

// The name of a data download for a holder: the kind's prefix, the letters and digits of the
// CIF/NIF, ".xls".
QString sNombreFicheroDatos(const TipoPlantilla& tipo, const QString& cifNif);

// Writes the empty template of the kind ("PRODUCTORES", "PARCELAS", "EXPLOTACIONES") into a
// folder the user chooses and hands it to the shell (whose outcome is not looked at). A file
// of that name there is replaced only when the user says so. The results of
// MostrarResultadoDescarga: 0 written, -1 no folder chosen or the earlier file kept,
// errores::RutaInexistente, errores::PermisoDenegado, errores::DiscoLleno or
// errores::EntradaSalida;
// errores::ArgumentoNoValido for an unknown kind.
long lDescargarPlantilla(const QString& tipo);

// Writes the request's stored rows of the kind as a filled template, with the empty template's
// header: every producer, every parcel of a grouping, or every agricultural parcel of every
// activity. The activity texts are not used. With an empty `carpeta` the user chooses the
// folder and it is given back. A file of that name is replaced only when the user says so. For
// "EXPLOTACIONES" column 1 holds each parcel's producer when `agrupacion`, otherwise the request's
// first producer (lowest key) on every line. A missing producer, service or UHC gives an empty
// value. Results as lDescargarPlantilla; a failed read gives its error's number and no file.
long lDescargarDatos(const QString& tipo, const QString& cifNif, const QString& codProducto,
                     const QString& codReglamento, const QString& codigo1,
                     const QString& codigo2, QString& carpeta, bool agrupacion,
                     qint64 codigoSolicitud);

}  // namespace pi
