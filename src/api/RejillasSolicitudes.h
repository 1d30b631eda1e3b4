#pragma once

#include "common/EstadoSecciones.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace pi {

class Rejilla;
struct DatosRejilla;

// The guards the section grids of the recognition request editor share: one key check and one
// after-update at a time, whichever grid raised them, and the row the last add-new appended.
struct GuardasRejillas {
    bool bValidandoColumna = false;
    bool bActualizandoFila = false;
    QVariant vFilaNueva;
};

// A data value on its way to the grid: the parcels' surface as es-ES text with four decimals
// ("12,5000"), a member grouping's register number as 01/04-A1234. Others unchanged.
QVariant LecturaRejillaApi(int numero, const QString& clave, const QVariant& valor);
// A grid value on its way back to the data: a register number in its stored form (no
// separators, nine characters). Others unchanged.
QVariant EscrituraRejillaApi(int numero, const QString& clave, const QVariant& valor);

// The message a section refuses a repeated key with, and its guarded key; none for the
// sections that take any value.
struct ClaveGuardada {
    QString clave;
    QString mensaje;
};
const ClaveGuardada* claveGuardada(int numero);
// How many data rows other than the grid's current one hold `valor` in the section's guarded
// column (producers' CIF/NIF and UHC names exactly, register numbers in stored form); 0 for an
// empty value, an empty grid or a section without a guarded key.
int RepetidosApi(int numero, Rejilla& rejilla, const DatosRejilla& datos, const QString& clave,
                 const QString& valor);

// Puts on a section grid of the editor the events of its rows: the exchange with the data and
// its conversions, the key check (its refusal brings the grid forward through `darFoco`,
// shows the message once per row holding the key, clears gValidacionCorrecta and cancels),
// the add-new and the after-update with the section's pending-new flag.
void PrepararRejillaApi(int numero, Rejilla& rejilla, DatosSeccion& seccion,
                        GuardasRejillas& guardas, std::function<void()> darFoco = {});

}  // namespace pi
