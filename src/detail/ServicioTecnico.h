#pragma once

#include "common/ColoresCampo.h"
#include "common/Detalle.h"
#include "detail/Explotacion.h"
#include "detail/ProtocoloDetalle.h"

#include <QString>
#include <QVariant>

#include <map>
#include <optional>

namespace pi {

class Rejilla;

namespace servicio_tecnico {
inline const QString kTitulado = QStringLiteral("OPERADOR TITULADO");
inline const QString kPropio = QStringLiteral("SERVICIO TÉCNICO PROPIO");
inline const QString kExterno = QStringLiteral("SERVICIO TÉCNICO EXTERNO");
inline const QString kOtras = QStringLiteral("OTRAS");
inline const QString kOtrasLarga =
    QStringLiteral("OTRAS TITULACIONES CON FORMACIÓN EN MANIPULACIÓN Y PRODUCTOS AGROALIMENTARIOS");
inline const QString kTecnicoFP = QStringLiteral("TECNICO DE FORMACION PROFESIONAL ESPECIFICA");
inline const QString kPreguntaDirector = QStringLiteral("¿ES DIRECTOR TÉCNICO?");
}  // namespace servicio_tecnico

// One control of the technical-service editor as the rules leave it: its text (or caption),
// tick, whether it can be used and its back colour.
struct EstadoControl {
    QString texto;
    bool marcado = false;
    bool habilitado = true;
    unsigned color = kColorNormal;
};

// The stored technical director of the request, as the director box needs it: the sentence
// naming the director ("" without one) and whether it is this service.
struct DirectorSolicitud {
    QString frase;
    bool este = false;
};
// Reads it from the stored services; `dniFila` is the service's own T_DNINIF_ST (only asked
// when a director is stored). Failures raise.
DirectorSolicitud LeerDirector(qint64 codigo, const QString& dniFila);

// The technical-service editor without its window: the controls by name as plain values, the
// staff-type, titulación, postgraduate and director rules, the row's loading, the checks of
// "&Aceptar" and the cells written back. The form mirrors the controls after each rule.
// While the editor loads (bCargando) the rules mark nothing changed.
class ServicioTecnico {
  public:
    ServicioTecnico(db::Connection& bd, int modo, QString tipoActividad, TitularSolicitud titular);

    // The control of that name (cboTipo, cboTitulacion, fpTitulacion, fpFecha, fpFechaPG,
    // lblFecha, lblFechaPG, chkFormacion, chkFormacionOrden, chkDirector, fpCifNif, fpNombre,
    // fpApell1, fpApell2, fpCifEmp, fpNombreEmp, tlbCursos).
    EstadoControl& operator[](const char* nombre) { return controles_[QString::fromLatin1(nombre)]; }
    const EstadoControl& control(const QString& nombre) const;
    const std::map<QString, EstadoControl>& controles() const { return controles_; }

    // The opening up to the row: captions, staff types, required colours, the titulaciones of
    // the request's kind ("O": Id below 9).
    void Abrir();
    // Modes 2 and 3: the caller's current row into the controls.
    void CargaDatos(Rejilla& rejilla);
    // Inputs enabled by mode (true in modes 1 and 2).
    void HabilitarControles(bool habilitado);
    // The director box at the opening, by mode and the stored director.
    void DirectorAlAbrir(const DirectorSolicitud& director);
    // The opening is over.
    void TerminarCarga() { bCargando = false; }

    // The user's choices (or the loading's), with their rules.
    void ElegirTipo(int indice);
    void ElegirTitulacion(int indice);
    void MarcarFormacion(bool marcado);
    // A text typed into a field; a date field's calendar follows a valid date.
    void Teclear(const char* nombre, const QString& texto);
    // A date chosen in a field's calendar.
    void ElegirFecha(const char* nombre, const QVariant& fecha);
    void Marcar(const char* nombre, bool marcado);

    // Leaving a date field: a valid date sets its calendar, empty passes; anything else is
    // refused, the calendar's date comes back into the text and gValidacionCorrecta is cleared.
    std::optional<Rechazo> ValidarFecha(const char* nombre);
    // Leaving the person's or the firm's CIF/NIF: the person's is padded to 9 with zeros.
    std::optional<Rechazo> ValidarCifNif(const char* nombre);

    // The checks of "&Aceptar" in order, the courses among them (grid columns by key).
    std::optional<Rechazo> bValidarDatos(const DatosRejilla& cursos);
    // The cells written back: the staff type, then the person's CIF/NIF, then the rest, whose
    // stage gives a new service the next provisional key (`provisional` lowered).
    CeldasDetalle Claves() const;
    EtapasDetalle Etapas(Rejilla& rejilla, qint64& provisional) const;

    QStringList tipos;
    int tipo = -1;
    std::vector<EntradaLista> titulaciones;  // D_TITULACION, keyed by Id
    int titulacion = -1;
    // The calendars' dates (null: no date).
    QVariant fecha;
    QVariant fechaPG;
    DirectorSolicitud director;

    bool bCargando = false;
    bool bCambioDetalle = false;

  private:
    void marcarCambio() {
        if (!bCargando) bCambioDetalle = true;
    }
    QString textoTitulacion() const;
    QString textoTipo() const;
    // The director box by the titulación (no postgraduate rule).
    void directorPorTitulacion();

    db::Connection& bd_;
    int modo_;
    QString tipoActividad_;
    TitularSolicitud titular_;
    std::map<QString, EstadoControl> controles_;
};

}  // namespace pi
