#pragma once

#include "common/Detalle.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>

namespace pi {

class AbridorDetalle;
class EstadoEditor;
class GuardadoEditor;
class PlantillasEditor;
class Rejilla;
class VistaEditor;
struct DatosRejilla;

// A refused cell: the section's message, shown once per refusal; or refused without a
// message when the check failed and has reported it (`informado`).
struct RechazoCelda {
    QString mensaje;
    int veces = 0;
    bool informado = false;
};

// A section's rule for one column: the column's key and the new value as text; no refusal
// (veces 0) accepts it.
using ReglaCelda = std::function<RechazoCelda(const QString& clave, const QString& valor)>;

// The section grids of the operator request editor without a window: the events every
// section grid handles alike, the section toolbars, the activities with the selected activity,
// and undo and deletion. The form hands each grid event and toolbar click here; the save and
// the detail editors are reached through the seams it is given.
class SeccionesEditor {
  public:
    SeccionesEditor(EstadoEditor& estado, VistaEditor& vista, GuardadoEditor& guardado,
                    AbridorDetalle& abridor);
    ~SeccionesEditor();
    SeccionesEditor(const SeccionesEditor&) = delete;
    SeccionesEditor& operator=(const SeccionesEditor&) = delete;

    // ---- The grid protocol (every section grid)

    // Hands the events of the section's grid (put in the state) to the handlers below; what
    // escapes a handler is reported under the grid's name and the event's.
    void conectarEventos(int numero);

    // A section's own rule for its cells (the activities' are built in).
    void ponReglaCelda(int numero, ReglaCelda regla);
    // The cell check (before a column of the current row is updated): at most one at a time;
    // a refusal brings the grid forward, shows the message, clears gValidacionCorrecta and
    // cancels the update. Errors are reported and the next check runs normally.
    void AntesActualizarColumna(int numero, int columna, bool& cancelar);
    // Key press: Enter on the new-row line of a changed section moves to row 1; every Enter
    // refreshes the section's toolbar state.
    void TeclaPulsada(int numero, int codigo);
    // Double click: the section's detail editor shows the current row (nothing on an empty
    // grid).
    void DobleClic(int numero);
    // The current row changed: the grid repaints; an activity grid selects the activity.
    void CambioFila(int numero, int filaAnterior);
    // Change of a cell of the current row.
    void Cambio(int numero);
    // The grid stored its current row; the after-update step with the section's new-row flag.
    void DespuesActualizar(int numero);
    // The grid appended its new-row line as row `fila`.
    void FilaAnadida(int fila);
    // A matrix value on its way to the grid, and a grid value on its way back: the columns a
    // section formats (quantities, register numbers); every other value passes unchanged.
    static QVariant FormatoLectura(int numero, const QString& clave, const QVariant& valor);
    static QVariant ConversionEscritura(int numero, const QString& clave, const QVariant& valor);
    // A section toolbar's tool, by key. Errors are reported under the toolbar's name.
    void Herramienta(int numero, const QString& clave);
    // Rows that hold the value in that column, the grid's current row excepted; 0 for an empty
    // value or an empty grid. Texts compare as the tables' "ES" collation does (no regard to
    // case or accents), so the grid refuses what a unique key or a look-up by name would take
    // for the same.
    static int Repetidos(Rejilla& rejilla, const DatosRejilla& datos, const QString& clave,
                         const QString& valor);

    // Opens the section's detail editor by its name in a mode (ModoDetalle); false when the
    // program has no such editor or the section none.
    bool VerDetalleSeccion(int numero, int modo);
    // The values a section's detail editor takes besides grid, mode and flag.
    ValoresDetalle valoresDetalle(int numero, int modo) const;

    // ---- Activities and the selected activity

    void SeleccionarActividad();
    void TrataExplotacion();
    void TrataManipulador();
    void TrataObtentor();
    void TrataMarcas();
    void TrataGarantias();
    // Offers to save the dependent sections before the selection leaves an activity; false
    // when a save the user asked for failed (the selection must then stay).
    bool PreguntarGuardarInferiores();
    // Stores the changed production activities in one transaction; false (nothing written,
    // marks and flag as before) on failure, which is reported.
    bool bGuardarActividad();
    // Whether the rows of a section of the current production activity sum more than its
    // quantity (a row without activity keys counts as the activity's). Nothing when it failed
    // (reported): the quantity must then be refused too.
    std::optional<bool> bCompruebaSiSupera(Rejilla& rejilla, const DatosRejilla& datos);
    // After the activity grid of the request's kind was (re)loaded: its first row becomes the
    // selected activity, without the leave question.
    void ActividadesCargadas(int numero);

    // ---- Undo and deletion

    void Deshacer(int numero);
    // Deletes the current row of a section (its stored row at once, bound by column); with
    // `bSinPreguntar` no question. Nothing is half done: on failure the row stays.
    void Borrar(int numero, bool bSinPreguntar);
    // False when nothing was deleted (a refusal, or a failure it has reported).
    bool BorrarActividad(bool bSinPreguntar);
    // The stored activity and its dependent rows, in one transaction; false on failure.
    bool BorraHijosYPadre(const QVariant& tipoAct, const QString& producto, qint64 reglamento,
                          qint64 garantia, qint64 serTec);
    bool BorrarProductores();

    // ---- Producers and agricultural parcels

    // The templates the producers and parcels toolbars import and download; none: their
    // imports and downloads do nothing past their checks.
    void ponPlantillas(PlantillasEditor* plantillas) { plantillas_ = plantillas; }
    // The read-only list of all the request's parcels (the main toolbar's "ID_Explotaciones").
    void TodasExplotaciones();
    // Parcels added by the last import.
    qint32 lParcelasImportadas = 0;

    // ---- Technical services and their courses

    // The technical-service editor on the current row, with the service's courses and the
    // counter of provisional keys; false when the program has no such editor.
    bool VerDetalleServT(int modo);

  private:
    void HerramientaExplotaciones(const QString& clave);
    bool HerramientaParcelas(const QString& clave);
    bool ImportarExplotaciones();
    void HerramientaProductores(const QString& clave);
    void CambioProductor();
    bool guardarHabilitado();
    void HerramientaServicios(const QString& clave);
    qint64 claveServicio();
    void ReglaDocumentoServicios();
    bool ServiciosAsignados(std::optional<qint64> servicio);
    void BorrarTodosServicios();
    void RecargarServicios();
    RechazoCelda reglaActividades(int numero, const QString& clave, const QString& valor);
    void HerramientaActividades(int numero, const QString& clave);
    void HerramientaComun(int numero, const QString& clave);
    // After the new-activity editor closed on the grid that stood on row `antes`: a new row
    // selects its activity after the leave question (a failed save keeps the activity being
    // left, rows and selection); the same activity keeps its unsaved dependent rows.
    void SeleccionarTrasAlta(Rejilla& rejilla, int antes);
    void colorPestanaActividades();
    void trataSeccion(const char* procedimiento, int numero, bool habilitada, bool recargar);

    EstadoEditor& estado_;
    VistaEditor& vista_;
    GuardadoEditor& guardado_;
    AbridorDetalle& abridor_;
    std::map<int, ReglaCelda> reglas_;
    PlantillasEditor* plantillas_ = nullptr;
    // Set while the program moves the activity grid itself (back to the activity being left,
    // or off a deleted one): that row change selects nothing by itself.
    bool bVolviendo_ = false;
    struct Volviendo {
        explicit Volviendo(bool& b) : b_(b) { b_ = true; }
        ~Volviendo() { b_ = false; }
        bool& b_;
    };
};

// Whether the request has a stored activity of the kind (production or handling), whether its
// grid can list it or not. Failures reach the caller.
bool ActividadesGuardadas(qint64 codigo, bool produccion);
// Every stored activity of the request of the kind, listed or not, with every row that hangs
// from one, in one transaction. Failures reach the caller.
void BorrarActividadesSolicitud(qint64 codigo, bool produccion);

}  // namespace pi
