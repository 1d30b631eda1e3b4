#pragma once

#include "export/SalidaRegistros.h"

#include <QString>

#include <functional>
#include <span>

namespace pi {

class cClaseDatosDAO;
class ConsultaExportacion;
class FilasNombradas;
class Instantanea;
class LecturaExportacion;

// What one export run keeps for the central-application mode: reset at every run; the
// parcel records mark a parcel they reject (in any mode).
struct EstadoExportacion {
    bool modoAplicacionCentral = false;
    bool exportacionCorrecta = true;
    QString erroresExportacion;
    // A parcel written names a producer, UHC or service the request has not (FilasNombradas):
    // the run keeps no file.
    bool parcelaSinFila = false;
};

// What every record writer gets from the driver.
struct ContextoExportacion {
    cClaseDatosDAO& dao;
    qint64 codigo;          // CI_SOLICITUD
    QString cifNif;         // the holder's T_CIFNIF_TIT (the writers pass it on)
    QString tipoActividad;  // "O", "M", or "" for request types 2 and 3
    SalidaRegistros& salida;
    EstadoExportacion& estado;
    LecturaExportacion& lectura;
    // Told of every line the activities group writes, so that its progress can move.
    std::function<void()> lineaActividad = {};
    // The request's rows that parcels name (none: not told).
    const FilasNombradas* filasNombradas = nullptr;
};

// The columns that tie a row to its activity, in the order the writers get them: regulation
// and product of a production activity, the five of a handling one.
std::span<const char* const> nombresClave(bool produccion);

// The values a writer gives itself: a yes/no column as "S" or "N", and a register number
// zero-filled to nine when it is shorter (an empty one stays empty).
QString marcaSiNo(const QVariant& valor);
QString numeroRegistro(const QVariant& valor);
// The same of the row's C_REGISTRO; an ASCII one as its bytes, read without conversion.
QVariant numeroRegistro(const ConsultaExportacion& q);
// The row's C_UNIDAD as a parcel record writes it: "HAS." for a unit read as hectares
// (esHectareas), whatever its case; any other as stored.
QVariant unidadExportada(const ConsultaExportacion& q);
// The numbers of a parcel that its layout has the writer give, since a window may not show
// them: the producer (EXP) and the agrological unit (EXP and PAR), as the run's FilasNombradas
// says (valorExportado), and the crop cycles (EXP), empty in such a run but for a greenhouse
// parcel; as stored in a run without one.
class NumerosOcultos {
  public:
    NumerosOcultos(const ContextoExportacion& c, const DisposicionRegistro& d, bool agricola);
    void poner(const ConsultaExportacion& q, ValoresCampos& v) const;

  private:
    struct Campo {
        size_t indice;
        const char* columna;
        qint64 maximo;  // the largest number the field holds
    };
    const FilasNombradas* filas_;
    bool agricola_;
    std::vector<Campo> campos_;
    std::vector<Campo> ciclos_;  // shown only in a greenhouse parcel's editor
};
// Writes one line of layout `d` for each row left in `q`, with the values from the row's
// columns and those `completar` gives (the same fields on every row: the list is kept from
// row to row).
bool escribirFilas(ContextoExportacion& c, ConsultaExportacion& q, const DisposicionRegistro& d,
                   const std::function<void(ValoresCampos&)>& completar = {});
// The same, starting every row from the values `dados` (by the layout's places).
bool escribirFilas(ContextoExportacion& c, ConsultaExportacion& q, const DisposicionRegistro& d,
                   ValoresCampos dados, const std::function<void(ValoresCampos&)>& completar);
// The layout of a record type for the run's activity kind.
const DisposicionRegistro& disposicion(const char* tipo, const ContextoExportacion& c);
// After `q`'s current row was refused: its message names the row as the user finds it
// (lugarFila); always false.
bool rechazarEnFila(ContextoExportacion& c, const DisposicionRegistro& d,
                    const ConsultaExportacion& q);
// Where `q`'s current row is, as the user finds it.
QString lugarDeFila(ContextoExportacion& c, const DisposicionRegistro& d,
                    const ConsultaExportacion& q);

// A writer's run: true when it wrote all its records (or had none). False when a line was
// refused (salida.motivo() says why; the driver tells the user) or after any other failure,
// which is reported here under `procedimiento` with the object "Funciones".
bool EjecutarEscritor(const char* procedimiento, const std::function<bool()>& cuerpo);

// The records, in the order of the file. Each writer reads its own rows with bound values
// and in the order the database returns them.

// SOL and SOO, from the request's SOLICITUDES row.
bool ExportaSolicitud(const Instantanea& fila, ContextoExportacion& c);
bool ExportaSolicitudOperador(const Instantanea& fila, ContextoExportacion& c);
// NOT: the first notification row, when there is one.
bool ExportaNotificacionesAPI(ContextoExportacion& c);

// The sections' records (RegistrosSecciones.cpp).
bool ExportaServiciosTecnicos(ContextoExportacion& c);  // SER, each followed by its CUR
bool ExportaCursos(ContextoExportacion& c, const QVariant& servicio);  // CUR
bool ExportaUHCs(ContextoExportacion& c);                              // UHC
bool ExportaProductores(ContextoExportacion& c);                       // PRO
bool ExportaParcelas(ContextoExportacion& c);                          // PAR
bool ExportaAPIsUnion(ContextoExportacion& c);                         // UNI
bool ExportaDocumentos(ContextoExportacion& c);                        // DOC

// The activities and what hangs from each (RegistrosActividades.cpp): kind "O" writes ACT,
// EXP, OMA, GAR per activity, kind "M" ACT, OPR, OMA, MAR; no kind reads nothing. An empty
// numeric key of an activity stops the run naming the activity and the field.
bool ExportaActividades(ContextoExportacion& c);
// The activity's key: C_REGLAMENTO and C_PRODUCTO (kind "O"), or C_TIPOACT, C_PRODUCTO,
// C_REGLAMENTO, C_GARANTIA and CI_SERTEC (kind "M"), each as its column holds it.
using ClaveActividadExportada = QVariantList;
bool ExportaExpAgrarias(ContextoExportacion& c, const ClaveActividadExportada& clave);
bool ExportaOpeManipuladores(ContextoExportacion& c, const ClaveActividadExportada& clave);
bool ExportaGarantias(ContextoExportacion& c, const ClaveActividadExportada& clave);
bool ExportaOpeObtentores(ContextoExportacion& c, const ClaveActividadExportada& clave);
bool ExportaOpeManipuladoresM(ContextoExportacion& c, const ClaveActividadExportada& clave);
bool ExportaMarcas(ContextoExportacion& c, const ClaveActividadExportada& clave);

}  // namespace pi
