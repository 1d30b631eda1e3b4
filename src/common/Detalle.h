#pragma once

#include "common/DatosRejilla.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace pi {

class Rejilla;

// What a record detail editor does with the grid's current row.
namespace ModoDetalle {
constexpr int Nuevo = 1;    // a new row, written on the grid's new-row line
constexpr int Cambiar = 2;  // change the current row
constexpr int Ver = 3;      // show it
}  // namespace ModoDetalle

// The protocol between a section grid and its record detail editor. The opener sets the
// members, shows the editor modally and reads GetCambio once the editor has closed itself;
// the opener owns the editor and releases it afterwards. The editor reads the grid's current
// row with vDameValorR (modes 2 and 3) and writes it back with MeteValorR when the user
// accepts (mode 1 on the new-row line, which the grid appends to its matrix).
// Every editor takes LetRejilla, LetModo and LetCambio; an optional member that an editor does
// not offer refuses to be set (MiembroNoAdmitido), which the opener reports.
class EditorDetalle {
  public:
    virtual ~EditorDetalle() = default;

    virtual void LetRejilla(Rejilla* rejilla) { rejilla_ = rejilla; }
    virtual void LetModo(int modo) { modo_ = modo; }
    // The caller's change flag, the starting value of the editor's result.
    virtual void LetCambio(bool cambio) { cambio_ = cambio; }
    // That flag, or-ed with the edits the user accepted; unchanged when the user left.
    virtual bool GetCambio() const { return cambio_; }

    // Optional members, handed on with the type the caller gave them.
    virtual void LetCodSolicitud(const QVariant& valor);
    virtual void LetAPI(const QVariant& valor);
    virtual void LetCodProducto(const QVariant& valor);
    virtual void LetCodReglamento(const QVariant& valor);
    virtual void LetDReglamento(const QVariant& valor);
    // The UHC editor only: locks the UHC's description (some parcel refers to it).
    virtual void LetCapar(bool capar);
    // The parcel editor only: the caller's parcels, which a new or changed parcel must not
    // repeat. The editor reads them while it is shown; they must outlive it.
    virtual void LetExplo(const DatosRejilla& explo);

    // Shows the editor modally; returns when it has closed itself.
    virtual void Mostrar() = 0;

  protected:
    Rejilla* rejilla() const { return rejilla_; }
    int modo() const { return modo_; }
    // The user accepted the row: its edits join the caller's flag.
    void anotarCambio(bool editado) { cambio_ = cambio_ || editado; }
    // Refuses an optional member the editor does not offer.
    [[noreturn]] static void noAdmitido(const char* miembro);

  private:
    Rejilla* rejilla_ = nullptr;
    int modo_ = 0;
    bool cambio_ = false;
};

// The immediate store of the technical-services section that the technical-service editor
// runs on acceptance: stores the section and runs `paso` with the key under which the service
// that had key `clave` is now stored, all in one transaction. Gives back that key; none when
// anything failed (reported, and the caller's grid, courses, counter and director line put
// back as they were before the store).
using GuardadoServicios =
    std::function<std::optional<qint64>(qint64 clave, const std::function<void(qint64)>& paso)>;

// The technical-service editor, which also takes the service's courses, the counter of
// provisional keys of services not yet stored and the holder's identity, and gives them back.
class EditorServiciosTecnicos : public virtual EditorDetalle {
  public:
    virtual void LetProvisional(qint64 provisional) = 0;
    virtual qint64 GetProvisional() const = 0;
    virtual void LetFilas(int filas) = 0;
    virtual int GetFilas() const = 0;
    // The course rows, laid out like a grid's matrix; the editor keeps a copy of its own.
    virtual void LetMatrizCursos(const MatrizRejilla& cursos) = 0;
    virtual MatrizRejilla GetMatrizCursos() const = 0;
    virtual void LetTTipoActividad(const QString& tipo) = 0;
    virtual void LetCIF(const QString& cif) = 0;
    virtual void LetNombre(const QString& nombre) = 0;
    virtual void LetApe1(const QString& apellido) = 0;
    virtual void LetApe2(const QString& apellido) = 0;
    // How the editor stores the section when the user accepts.
    virtual void LetGuardado(GuardadoServicios guardado) = 0;

    // The request code, for the technical director's sentence and column.
    qint64 ci_solicitud_dir = 0;
};

// The optional values of VerDetalle: each one is set on the editor only when given.
struct ValoresDetalle {
    std::optional<QVariant> api;
    std::optional<QVariant> codSolicitud;
    std::optional<QVariant> codProducto;
    // LetCapar, set only when `formulario` is exactly "frmMostrarUHC" and the mode is 2.
    bool capar = false;
    QString formulario;
    std::optional<QVariant> codReglamento;
    std::optional<QVariant> dReglamento;
    const DatosRejilla* explo = nullptr;
};

// Whether an editor in that mode has a row to work on: a new row always; a change or a view
// needs a current row (a grid of exactly one row is put on it first). Without one the user is
// told to choose a row: false.
bool hayFilaParaEditor(Rejilla& rejilla, int modo);

// Opens a detail editor (any but the technical-service one) on the grid's current row; a grid
// of exactly one row is put on that row first. A change or a view without a current row opens
// nothing and tells the user so. `bCambio` takes the editor's GetCambio.
// Failures are reported (the active form, "VerDetalle"); one before the show leaves the
// editor unshown and the flag as it was.
void VerDetalle(Rejilla& rejilla, EditorDetalle& editor, bool& bCambio, int modo,
                const ValoresDetalle& valores = {});

// The holder of the request, for staff of the type "OPERADOR TITULADO".
struct TitularSolicitud {
    QString cif;
    QString nombre;
    QString apellido1;
    QString apellido2;
};

// Opens the technical-service editor on the grid's current row with the service's courses
// (`cursos`, `numCursos` rows) and the provisional-key counter. Only when the editor reports a
// change do the courses, their count and the counter take the editor's; otherwise they stay
// exactly as they were. Failures are reported (the active form, "VerDetalleServT").
void VerDetalleServT(Rejilla& rejilla, EditorServiciosTecnicos& editor, bool& bCambio, int modo,
                     const QVariant& codSolicitud, MatrizRejilla& cursos, qint64& provisional,
                     int& numCursos, const QString& tipoActividad, const TitularSolicitud& titular,
                     const QString& api, const GuardadoServicios& guardado);

}  // namespace pi
