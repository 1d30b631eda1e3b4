#pragma once

#include "common/EstadoSecciones.h"
#include "operator/CursosServicios.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace pi {

// The editor's form name, under which its failures are reported.
inline const QString kFormularioOperador = QStringLiteral("frmRegistroOperador");
// The refusal of an action that needs the request's changes saved first.
inline const QString kMensajeGuardarAntes =
    QStringLiteral("Debe guardar los cambios antes de ejecutar esta acción.");

// The state the whole editor shares, and the procedures through which every part of it
// changes a section's toolbar and change flags. Holds no widget: grids and toolbars are
// reached through their core interfaces, so the rules run without a window.
class EstadoEditor : public ConjuntoSecciones {
  public:
    EstadoEditor();

    // The request's activity kind ("O" production, "M" handling) and the request type's name.
    QString sTipoActividad;
    QString sNombreTipoSolicitud;
    // Whether the request's kind has an audit date: shown, painted required and stored.
    bool conFechaAuditoria() const { return sTipoActividad != QLatin1String("M"); }
    // Whether the API mark is ticked (the form's check box; unticked until it is put in).
    std::function<bool()> apiMarcada;

    // The present moment the editor's rules use (today's presentation date, the three-month
    // rule); the system clock unless a test sets another.
    std::function<QDateTime()> reloj;
    QDateTime ahora() const { return reloj ? reloj() : QDateTime::currentDateTime(); }

    // The selected activity's key, "0" when none.
    QString lblCodReg = QStringLiteral("0");
    QString lblCodProd = QStringLiteral("0");
    QString lblCodTipoActiv = QStringLiteral("0");
    QString lblCodReg_M = QStringLiteral("0");
    QString lblCodProd_M = QStringLiteral("0");
    QString lblCodTipoActiv_M = QStringLiteral("0");
    QString lblCodGarantia_M = QStringLiteral("0");
    QString lblCodSerTec_M = QStringLiteral("0");
    // Sets every activity-key label to "0".
    void limpiarActividadSeleccionada();

    // Counter of provisional keys of technical services not yet stored (keys pass 32767).
    qint64 iProvisional = 0;
    // The courses of the request's technical services.
    CursosServicios cursos;
    // The minimum number of producers of an API at the date of the request shown; none while
    // it cannot be read (the check that uses it then refuses).
    std::optional<qint32> lMinProductores;

    bool bIgnorarSRAPI = false;
    bool bGuardandoActividades = false;
    bool bActualizando = false;
    bool bDeshaciendo = false;
    bool bPrimeraActivacion = false;
    // Run by the loader after it filled a section (its number); unset: nothing.
    std::function<void(int numero)> alCargarSeccion;

    bool bValidandoCelda = false;
    bool bActualizandoCelda = false;
    QVariant vFilaNueva;

    // Sets the section's toolbar for the mode (and its change flag in editing and
    // navigation). A number without a section, or a section without controls, does nothing;
    // a failure while the tools are set ends the call silently.
    void PonerEstadoRejilla(ModoBarra modo, int numero);
    // The request changed: the first change switches the main toolbar to editing.
    void MarcarCambio();
    // A cell or row of a section grid changed: the request and the section are marked, and
    // the row's state becomes changed (a new row stays new).
    void MarcarCambioFila(Rejilla& rejilla, Barra& barra, bool& bCambio);
    // What a detail editor did to the section: `cambiado` is the section's own flag.
    void ReflejarCambioDetalle(int numero, bool cambiado, bool bForzar);

  private:
    void PonerEstadoBarra(ModoBarra modo, Seccion& seccion);
    bool api() const { return apiMarcada && apiMarcada(); }

};

}  // namespace pi
