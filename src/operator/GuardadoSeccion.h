#pragma once

#include "operator/Guardadores.h"

#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace pi {

class cClaseDatosDAO;
class ConjuntoSecciones;
class EstadoEditor;
class NumeracionClave;
class SeccionesEditor;
class VistaEditor;
struct DatosRejilla;
struct DatosSeccion;
namespace db {
class Connection;
class Statement;
}  // namespace db

// Row states of a section's matrix (its Modificada column). Any state other than 0 and 1
// counts as changed.
namespace estado_fila {
inline constexpr int FilaSinCambios = 0;
inline constexpr int FilaNueva = 1;
inline constexpr int FilaModificada = 2;
}  // namespace estado_fila

// The request as the savers store it, read from the editor once when the save starts.
struct SolicitudGuardado {
    qint64 codigo = 0;
    QString textoCodigo;  // the code as the header shows it
    // The holder, as the header shows it (a service the operator gives itself is the holder's).
    QString cifNif;
    QString apellido1;
    QString apellido2;
    QString nombre;
};
// Reads it from the header fields.
SolicitudGuardado solicitudDe(const VistaEditor& vista);

// A condition that finds a stored row, with its values bound in order.
struct Condicion {
    QString clausula;
    QVariantList valores;
};

// One save of a request (the whole request, or one section) as both request editors' savers
// see it: the sections, the request code, the services every saver shares. It runs inside the
// save's one transaction; the savers write through the data-access object (row buffers,
// Nuevo, Actualizar) or `sentencia`. Each editor derives its own (Guardado, GuardadoSeccionesApi).
class ContextoGuardado {
  public:
    ContextoGuardado(ConjuntoSecciones& conjunto, cClaseDatosDAO& dao, SolicitudGuardado solicitud,
                     QString formulario);
    virtual ~ContextoGuardado();
    ContextoGuardado(const ContextoGuardado&) = delete;
    ContextoGuardado& operator=(const ContextoGuardado&) = delete;

    ConjuntoSecciones& conjunto;
    cClaseDatosDAO& dao;
    // Read when the save starts, and again by the driver once the header's checks have run
    // (a field check completes the holder's CIF/NIF).
    SolicitudGuardado solicitud;
    // The form's name, under which failures are reported.
    const QString formulario;

    // A section's data and flags.
    DatosSeccion& seccion(int numero);
    // A section's toolbar once its rows are stored (each editor has its own state for it).
    virtual void seccionGuardada(int numero) = 0;

    // The next business key of a table's key column, by the one numbering rule
    // (NumeracionClave, common/ClavesSolicitud.h): never a number that a row of this request
    // holds or names (a parcel its producer, UHC and service; an activity, handler, supplier,
    // brand or course its service), a row that is gone included. The largest such number plus
    // one (1 for the first), read once per table and save and then counted on in memory. A
    // number the export file writes in a fixed width, once that is full, takes the lowest the
    // request leaves free (read once); only when none is left does it pass the width, and the
    // user is told (avisarFilasDeMas) that the request can be kept, not exported.
    qint64 siguienteClave(const QString& tabla, const QString& columna);
    // The numbers the rows of a grid hold (column `columnaClave`), which no new row then takes,
    // even where their stored rows are gone.
    void clavesEnRejilla(const QString& tabla, const QString& columna, const DatosRejilla& datos,
                         int columnaClave);
    // Tells, once per save and kind of row, of each number given past its file field.
    void avisarFilasDeMas();
    // A statement prepared once per save and text; its values are bound anew at each use.
    db::Statement& sentencia(const QString& sql);

    // Runs a saver's body as the savers do: hourglass, and any failure reported under the
    // form's name and `procedimiento` (the error's description shown), giving false. A failure
    // met while a row was being written (enFila) names its section and row: a duplicate key
    // as the plain message "Ese registro ya existe: <sección>, fila <n>.", any other failure
    // with the section's name before its description.
    bool ejecutar(const char* procedimiento, const std::function<bool()>& cuerpo);
    // The row (from 0) of section `numero` a saver is writing now; -1 when none.
    void enFila(int numero, int fila) {
        numeroEnCurso_ = numero;
        filaEnCurso_ = fila;
    }
    // Whether a failure was reported during this save.
    bool informado() const { return informado_; }
    // For a saver that reports its own failures (or shows its own message) and gives false.
    void ponInformado() { informado_ = true; }

    // Set when a UHC was created for a parcel: the UHC section is reloaded once the saver
    // that created it is done.
    bool recargarUHC = false;

  private:
    NumeracionClave& numeracion(const QString& tabla, const QString& columna);
    QHash<QString, std::shared_ptr<NumeracionClave>> claves_;  // "TABLE.COLUMN" -> its numbering
    QHash<QString, std::shared_ptr<db::Statement>> sentencias_;
    QStringList filasDeMas_;  // warnings not told yet
    QStringList avisadas_;    // and those told in this save
    bool informado_ = false;
    int numeroEnCurso_ = -1;
    int filaEnCurso_ = -1;
    int anidados_ = 0;
};

// A save of the operator request editor.
class Guardado : public ContextoGuardado {
  public:
    Guardado(EstadoEditor& estado, VistaEditor& vista, cClaseDatosDAO& dao,
             SolicitudGuardado solicitud, SeccionesEditor* secciones = nullptr);
    ~Guardado() override;

    EstadoEditor& estado;
    // Only for what a saver shows (the director line); never read for data.
    VistaEditor& vista;
    // The grid events' side, for the savers that live there (production activities).
    SeccionesEditor* const secciones;

    // The toolbar refreshed.
    void seccionGuardada(int numero) override;
};

// A section's name as the editor's frames show it ("Marcas comerciales"), for the messages of
// a save.
QString nombreSeccion(int numero);

// The matrix column of a grid column key (without regard to case); raises when the section
// lacks it.
int columnaSeccion(const DatosRejilla& datos, const QString& clave);

// The grid of a section shows its matrix's rows again (a saver does it before it writes).
void refrescarSeccion(ContextoGuardado& g, int numero);
// A saver's end: the grid shows its rows again, the section is clean and its toolbar set
// (seccionGuardada).
void terminarSeccion(ContextoGuardado& g, int numero);

// The per-row step of a section saver. A new row (state 1) gets the table's next key in its
// `claveRejilla` cell and starts from an empty row buffer, so the columns the saver does not
// set take the table's defaults. Any other row loads its stored row (found by `donde`) into
// the buffer. `nueva` tells which. False when a changed row's stored row is gone.
bool bGuardarParcial(ContextoGuardado& g, DatosRejilla& datos, int fila, const QString& tabla,
                     const QString& claveRejilla, const Condicion& donde, const QString& claveTabla,
                     bool& nueva);

// What a saver that follows the pattern tells the walk.
struct SeccionPorEstado {
    int numero = 0;        // the section
    QString tabla;         // its request table
    QString claveRejilla;  // the grid column of the business key
    QString claveTabla;    // the table's key column
    // The grid column that takes the request code once a row is stored.
    QString claveSolicitud = QStringLiteral("CI_SOLICITUD");
    // The condition of row `fila`'s stored row.
    std::function<Condicion(int fila)> donde;
    // Sets the buffer's data columns from row `fila` (new or changed); false stops the saver
    // with false (rows stored before stay in the save).
    std::function<bool(int fila, bool nueva)> columnas;
    // After the row was inserted or updated (extra cells or rows); may be empty.
    std::function<void(int fila, bool nueva)> despues;
    // When set, stores row `fila` itself in place of the buffer steps (donde, columnas, Nuevo
    // or Actualizar); a new row's key cell already holds its key. False as for `columnas`.
    std::function<bool(int fila, bool nueva)> guardarFila;
};

// The section saver pattern: walks the section's matrix, skipping rows in state 0; each
// other row goes through bGuardarParcial, its columns, then Nuevo (a new row, with the
// request code and its key) or Actualizar; its state becomes 0 and its request cell the
// request code. Then the grid shows the rows again, the changed flag is cleared and the
// section's toolbar set (seccionGuardada). False (flag left set) when a stored row is gone;
// raises on failure.
bool GuardarPorEstado(ContextoGuardado& g, const SeccionPorEstado& s);

// A section whose rows carry Existe and Modificado in place of a row state (a grouping's
// producers, a union's member groupings, the recognition request's documents).
struct SeccionPorExistencia {
    int numero = 0;
    QString tabla;
    // The condition of row `fila`'s stored row.
    std::function<Condicion(int fila)> donde;
    // A new row's key (written into its cells) and the columns only a new row is given;
    // may be empty.
    std::function<void(int fila)> nueva;
    // Sets the buffer's data columns from row `fila`, new or changed.
    std::function<void(int fila, bool nueva)> columnas;
    // After the row was stored (cells that follow the stored row); may be empty.
    std::function<void(int fila, bool nueva)> despues;
};

// The walk of such a section: a row with Existe 1 and Modificado 0 (or empty) is left alone,
// one with Existe 1 and any other Modificado is read back (donde) and updated, any other row
// is inserted from an empty buffer; each stored row ends with Existe 1 and Modificado 0. A
// stored row not found, or a write refused, shows "Problemas al intentar leer el registro.",
// "... actualizar ..." or "... crear ..." with the 1-based row straight after, and gives false
// (the failure told). At the end the grid shows the rows again, the section is clean and its
// toolbar set. Raises on failure.
bool GuardarPorExistencia(ContextoGuardado& g, const SeccionPorExistencia& s);

// The request's UHC of that name (compared as the database compares D_UHC): its key, or the
// request's next number (siguienteClave) when there is none, the UHC then created without
// observations and `recargarUHC` set. Raises on failure.
QVariant claveUHCPorNombre(ContextoGuardado& g, const QString& nombre);

// Savers both request editors share, on the same tables and grid keys: a grouping's producers
// (SOL_PRODUCTORES_API; L_ROTACION, when the grid has it, as the row holds it, and False for
// a new row without one) and the request's UHCs (SOL_UHCS).
bool guardarProductoresAgrupacion(ContextoGuardado& g);
bool guardarUHCSolicitud(ContextoGuardado& g);

}  // namespace pi
