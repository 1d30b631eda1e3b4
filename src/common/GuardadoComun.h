#pragma once

#include "common/EstadoSecciones.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace pi {

// What the saves of both request editors share.

// What a failed save puts back: every section's flags and grid position, and the rows of each
// section the save was about to write or reload (kept only then, so that a save of one small
// section does not copy tens of thousands of parcels).
class CopiaSecciones {
  public:
    explicit CopiaSecciones(const ConjuntoSecciones& secciones);

    // Keeps a section's rows as they are now; a second call for the same section keeps the
    // first copy.
    void guardar(DatosSeccion* datos);
    // The same when the save writes only the cells of those matrix columns and changes no
    // row count or column: only those columns are kept (a parcels save of 100,000 rows would
    // otherwise copy every cell). A whole copy asked for later keeps the rest as well.
    void guardarColumnas(DatosSeccion* datos, const std::vector<int>& columnas);
    // Puts rows, flags and grids back; then `enEdicion(numero)` for every section that held
    // changes, so that its toolbar can undo them again. A grid that cannot show its rows again
    // still gets the right data.
    void reponer(ConjuntoSecciones& secciones, const std::function<void(int)>& enEdicion) const;

  private:
    struct Marca {
        int numero;
        DatosSeccion* estado;
        bool bCambio;
        bool bAlta;
        int filas;
        int filaActual;
    };
    std::vector<Marca> marcas_;
    std::map<DatosSeccion*, DatosSeccion> datos_;
    struct Columnas {
        int filas;
        int columnasMatriz;
        int filasMatriz;
        std::vector<int> columnas;
        std::vector<QVariant> celdas;  // column by column, the matrix's rows each
    };
    std::map<DatosSeccion*, Columnas> columnas_;
};

// The checks a request editor's whole save runs before it writes anything: the leaving check of
// the field being edited (`bValidarControles`; its errors are ignored, the validation flag
// decides), then the form-wide `Validar`. True when the save may go on; after a refusal the
// flag is set again for the next pass. A failure of `Validar` is reported under the form and
// `procedimiento`.
bool bValidarAntesDeGuardar(const std::function<bool()>& bValidarControles,
                            const std::function<bool()>& Validar, const QString& formulario,
                            const QString& procedimiento);

// A save never joins a transaction the caller has open: joined, a later rollback of it would
// leave the editor showing as stored what the database no longer holds. True (after the
// report under the form and `procedimiento`) when one is open and the save must not start.
bool bTransaccionAbierta(const QString& formulario, const QString& procedimiento);

// The refusal of a save of a request not read whole (ConjuntoSecciones::solicitudCargada).
inline const QString kMensajeSolicitudSinCargar = QStringLiteral(
    "La solicitud no se ha leído entera de la base de datos y no se puede guardar. "
    "Pulse «Actualizar» para leerla de nuevo.");
// A save never writes a request its load left half read. True (after the message, unless
// `callar`) when the save must not start.
bool bSolicitudSinCargar(const ConjuntoSecciones& secciones, bool callar = false);

}  // namespace pi
