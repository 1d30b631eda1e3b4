/*
 * Keeps the state the whole editor shares and decides which tools each section's toolbar has on.
 * The constructor registers one section for each row of the section table. Every toolbar change
 * goes through PonerEstadoRejilla, which finds the section by number and passes it to
 * PonerEstadoBarra. That method applies the rules for the mode, then the rules for the section,
 * then final overrides that hold in every mode. MarcarCambio and MarcarCambioFila set the change
 * flags and switch the request's toolbar to editing. ReflejarCambioDetalle sets the order of
 * refresh and editing after a detail editor.
 */
#include "operator/EstadoEditor.h"

#include "common/Comun.h"
#include "operator/TablaSecciones.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// Sections whose rows hang on the selected activity.
bool dependeDeActividad(int numero) {
    return numero == RejillaExplotaciones || numero == RejillaManipuladores ||
           numero == RejillaObtentores || numero == RejillaMarcas || numero == RejillaGarantias;
}

const QString kDeshacer = QStringLiteral("ID_Deshacer");
const QString kGuardar = QStringLiteral("ID_Guardar");
const QString kInsertar = QStringLiteral("ID_Insertarnuevo");
const QString kBorrar = QStringLiteral("ID_Borrar");
const QString kActualizar = QStringLiteral("ID_Actualizar");
const QString kExportar = QStringLiteral("ID_Exportardatos");
const QString kPaveza = QStringLiteral("ID_ExportardatosPAVEZA");

// The documents' DeEsqueleto cell of the current row: nothing when empty.
std::optional<bool> esqueletoEsCero(Rejilla& rejilla) {
    const QVariant valor = vDameValorCelda(rejilla, QStringLiteral("DeEsqueleto"));
    if (valor.isNull() || valor.toString().isEmpty()) return std::nullopt;
    bool numero = false;
    const double v = valor.toDouble(&numero);
    return numero && v == 0;
}

}  // namespace

EstadoEditor::EstadoEditor() {
    // The handlers' second kind adds nothing: the first made the section.
    for (const FilaSeccion& f : tablaSecciones())
        anadirSeccion(f.numero, f.rejilla, f.barra, f.datosDe);
}

void EstadoEditor::limpiarActividadSeleccionada() {
    for (QString* etiqueta :
         {&lblCodReg, &lblCodProd, &lblCodTipoActiv, &lblCodReg_M, &lblCodProd_M,
          &lblCodTipoActiv_M, &lblCodGarantia_M, &lblCodSerTec_M})
        *etiqueta = QStringLiteral("0");
}

void EstadoEditor::PonerEstadoRejilla(ModoBarra modo, int numero) {
    try {
        Seccion* s = seccion(numero);
        if (s && s->jgr && s->tlb) PonerEstadoBarra(modo, *s);
    } catch (...) {
        // The tools keep what was set so far; nothing to tell the user.
    }
}

void EstadoEditor::PonerEstadoBarra(ModoBarra modo, Seccion& s) {
    Barra& barra = *s.tlb;
    Rejilla& rejilla = *s.jgr;
    // A reference into the section's data, so the editing and navigation branches write the
    // section's own change flag.
    bool& cambio = s.estado->bCambio;
    const bool alta = s.estado->bAlta;
    SinRedibujar redibujo(barra);
    const bool filas = rejilla.numFilas() > 0;
    const bool actual = rejilla.filaActual() > 0;
    const auto pon = [&](const QString& clave, bool on) { barra.habilitarHerramienta(clave, on); };
    const bool edicion = modo == BarraEdicion;
    const bool navegacion = modo == BarraNavegacion;
    const bool refrescar = modo == BarraRefrescar;

    if (edicion) {
        cambio = true;
        pon(kDeshacer, true);
        pon(kGuardar, true);
    } else if (navegacion) {
        cambio = false;
        pon(kDeshacer, false);
        pon(kGuardar, false);
    } else if (refrescar) {
        // In refresh mode the flag is only read: Deshacer follows whatever change the section
        // already holds.
        pon(kDeshacer, cambio);
    }

    if (s.numero == RejillaSolicitud) {
        // Kind "O" turns the export on unless the request is new, kind "M" turns it off, and any
        // other kind leaves the tool as it is.
        const auto paveza = [&] {
            if (sTipoActividad == QLatin1String("O"))
                pon(kPaveza, !alta);
            else if (sTipoActividad == QLatin1String("M"))
                pon(kPaveza, false);
        };
        if (edicion) {
            for (const QString& clave : {kInsertar, kBorrar, kExportar, kPaveza}) pon(clave, false);
            pon(kActualizar, true);
        } else if (navegacion) {
            for (const QString& clave : {kInsertar, kBorrar, kExportar}) pon(clave, !alta);
            paveza();
        } else if (refrescar) {
            // A refresh never leaves Guardar on for the request, even when the section is changed.
            pon(kGuardar, false);
            pon(kInsertar, filas);
            pon(kBorrar, actual);
            pon(kExportar, !alta);
            paveza();
            pon(kActualizar, true);
        }
    } else if (s.numero == RejillaDocumentos) {
        // In editing and refresh an empty DeEsqueleto counts as false, so Borrar goes off. In
        // navigation an empty cell leaves Borrar as it was. A row with DeEsqueleto 1 gets Borrar
        // off, and one with 0 gets it on.
        const std::optional<bool> cero = esqueletoEsCero(rejilla);
        if (edicion || refrescar)
            pon(kBorrar, cero.value_or(false));
        else if (navegacion && cero)
            pon(kBorrar, *cero);
        if (refrescar) {
            pon(kInsertar, true);
            pon(kActualizar, true);
        }
    } else if (edicion || navegacion || refrescar) {
        for (const char* clave : {"ID_Borrar", "ID_Verdetalle", "ID_Modificar"})
            pon(QString::fromLatin1(clave), filas);
        if (refrescar) {
            if (!dependeDeActividad(s.numero)) {
                pon(kInsertar, true);
                pon(kActualizar, true);
            } else {
                // The activities grid depends on the kind. When it or its section is missing,
                // Insertar and Actualizar are left as they are.
                const int activ = sTipoActividad == QLatin1String("O")   ? RejillaActividades
                                  : sTipoActividad == QLatin1String("M") ? RejillaActividadesM
                                                                         : -1;
                Seccion* actividades = seccion(activ);
                if (actividades && actividades->jgr) {
                    const bool hay = actividades->jgr->numFilas() > 0;
                    pon(kInsertar, hay);
                    pon(kActualizar, hay);
                }
            }
        }
    }

    // Final rules, in every mode.
    if (s.numero == RejillaSolicitud && alta) pon(kInsertar, false);
    // These run last, so they win over the mode rules. A new request never has Insertar on its
    // main toolbar. With the API mark and rows in the grid, the kind's activities grid always
    // allows Insertar.
    const bool conFilasApi = api() && filas;
    if (sTipoActividad == QLatin1String("O") && s.numero == RejillaActividades && conFilasApi)
        pon(kInsertar, true);
    if (sTipoActividad == QLatin1String("M") && s.numero == RejillaActividadesM && conFilasApi)
        pon(kInsertar, true);
}

void EstadoEditor::MarcarCambio() {
    // Only the first change acts: once the request is flagged changed, later calls leave the
    // toolbar alone.
    if (bCambioSolicitud()) return;
    marcarCambioRecordado([this] { PonerEstadoRejilla(BarraEdicion, RejillaSolicitud); });
}

void EstadoEditor::MarcarCambioFila(Rejilla& rejilla, Barra& barra, bool& bCambio) {
    MarcarCambio();
    {
        SinRedibujar redibujo(barra);
        barra.habilitarHerramienta(kDeshacer, true);
    }
    bCambio = true;
    const Seccion* s = seccionDe(&rejilla);
    // Producers and documents stop here, so they get no Modificada value from this method.
    if (s && (s->numero == RejillaProductores || s->numero == RejillaDocumentos)) return;
    const QString kModificada = QStringLiteral("Modificada");
    // An empty state becomes 1 and 0 becomes 2. Any other value is kept, so a row already at 1 or
    // 2 keeps its state.
    const QVariant estado = vDameValorCelda(rejilla, kModificada);
    if (estado.isNull() || estado.toString().isEmpty())
        MeteValorR(rejilla, kModificada, QVariant::fromValue<qint16>(1));
    else if (estado.toDouble() == 0)
        MeteValorR(rejilla, kModificada, QVariant::fromValue<qint16>(2));
}

void EstadoEditor::ReflejarCambioDetalle(int numero, bool cambiado, bool bForzar) {
    // Without bForzar the toolbar is refreshed and moves to editing only on a change. With it,
    // editing always follows the refresh, so the section's flag ends true even when `cambiado` is
    // false.
    if (!bForzar) {
        PonerEstadoRejilla(BarraRefrescar, numero);
        if (cambiado) {
            MarcarCambio();
            PonerEstadoRejilla(BarraEdicion, numero);
        }
        return;
    }
    if (cambiado) MarcarCambio();
    PonerEstadoRejilla(BarraRefrescar, numero);
    PonerEstadoRejilla(BarraEdicion, numero);
}

}  // namespace pi
