/*
 * Fills the request editor from the database. CargaDatos reads the request's SOLICITUDES row into
 * the header, and llenarNotificacion reads its SOL_NOTIFICACIONES_API row into the notification
 * fields. Each section grid is then reloaded through its entry in tablaSolicitudes. The header
 * follows the tables below: Campo rows map a control to a column and a format, Nombre rows look up
 * a display name from codes held in other controls. Names are resolved only after every code field
 * is written, so they never show the previous request's codes. Loads run under a CargaSolicitud
 * guard, whole request or single section, and leave the changed flags cleared on success.
 */
#include "api/CargaSolicitudes.h"

#include "api/EstadoSolicitudes.h"
#include "api/TablaSolicitudes.h"
#include "api/VistaSolicitudes.h"
#include "app/ConsultasRecreadas.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Puntero.h"
#include "common/CargaRejilla.h"
#include "common/ClavesSolicitud.h"
#include "common/Comprobaciones.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/FunSentencias.h"
#include "common/MarcaSN.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace pi {

using namespace numero_rejilla;
using C = FilaSolicitudes::Carga;

namespace {

// How a stored value goes into its field.
enum class Formato { Texto, Fecha, DosCifras, TresCifras };

// One form control filled from one stored column, formatted as valor decides.
struct Campo {
    const char* control;
    const char* columna;
    Formato formato = Formato::Texto;
};

// A name field filled from a code table by the codes its key fields hold.
struct Nombre {
    const char* control;
    const char* sql;
    // Controls whose trimmed texts bind in this order to the placeholders of sql.
    std::initializer_list<const char*> claves;
};

const char* const kProvincia = "SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = ?";
const char* const kMunicipio =
    "SELECT D_MUNICIPIO FROM MUNICIPIOS WHERE C_PROVINCIA = ? AND C_MUNICIPIO = ?";

// dtpFecha and fpFecha both come from F_SOLICITUD. Province and municipality codes are zero-padded
// here, so the name lookups below read the padded text.
const Campo kCabecera[] = {
    {"fpCodigo", "CI_SOLICITUD"},
    {"dtpFecha", "F_SOLICITUD", Formato::Fecha},
    {"fpFecha", "F_SOLICITUD", Formato::Fecha},
    {"fpCodPrv_Pre", "C_PROVINCIA_PRE", Formato::DosCifras},
    {"fpCifNif", "T_CIFNIF_TIT"},
    {"fpApell1", "T_APE1_TIT"},
    {"fpApell2", "T_APE2_TIT"},
    {"fpNombre", "T_NOMBRE_TIT"},
    {"fpDomicilio", "T_DOMICILIO_TIT"},
    {"fpCodPrv", "C_PROVINCIA", Formato::DosCifras},
    {"fpCP", "T_CODPOS_TIT"},
    {"fpTfno", "T_TELEFONO_TIT"},
    {"fpFAX", "T_FAX_TIT"},
    {"fpCodMun", "C_MUNICIPIO", Formato::TresCifras},
    {"fpEMail", "T_EMAIL_TIT"},
    {"fpAp1Rep", "T_APE1_REP"},
    {"fpAp2Rep", "T_APE2_REP"},
    {"fpNombreRep", "T_NOMBRE_REP"},
    {"fpCifRep", "T_CIFNIF_REP"},
    {"fpCultivo_NC", "C_PRODUCTO"},
};
const Nombre kNombresCabecera[] = {
    {"fpProvincia_Pre", kProvincia, {"fpCodPrv_Pre"}},
    {"fpProvincia", kProvincia, {"fpCodPrv"}},
    {"fpMunicipio", kMunicipio, {"fpCodPrv", "fpCodMun"}},
    {"fpDesCultivo", "SELECT D_PRODUCTO FROM PRODUCTOS WHERE C_PRODUCTO = ?", {"fpCultivo_NC"}},
};
// Filled only for type 2 requests; other types use the union options instead.
const Campo kEntidad = {"fpEntCert_NC", "C_ENTIDAD_CERT"};
const Nombre kNombreEntidad = {
    "fpDesEntCer", "SELECT D_ENTIDAD_CERT FROM ENTIDADES_CERT WHERE C_ENTIDAD_CERT = ?",
    {"fpEntCert_NC"}};
// The union options: a stored "N" leaves the box clear, any other value ticks it.
const Campo kOpcionesUnion[] = {{"chkAPIConcentra", "L_UNION_MINSUP"},
                                {"chkAPIRepresenta", "L_UNION_MIN50"},
                                {"chkUnionExcede", "T_UNION_EXCEDE"}};

// The notification province and municipality come from the generic C_PROVINCIA and C_MUNICIPIO
// columns of the notification row.
const Campo kNotificacion[] = {
    {"fpDomicilio_Not", "T_DOMICILIO_NOT"}, {"fpCodPrv_Not", "C_PROVINCIA", Formato::DosCifras},
    {"fpCodMun_Not", "C_MUNICIPIO", Formato::TresCifras}, {"fpCP_Not", "T_CODPOS_NOT"},
    {"fpTfno_Not", "T_TELEFONO_NOT"}, {"fpFAX_Not", "T_FAX_NOT"},
    {"fpEMail_Not", "T_EMAIL_NOT"}};
const Nombre kNombresNotificacion[] = {
    {"fpProvincia_Not", kProvincia, {"fpCodPrv_Not"}},
    {"fpMunicipio_Not", kMunicipio, {"fpCodPrv_Not", "fpCodMun_Not"}}};

QString l(const char* nombre) {
    return QString::fromLatin1(nombre);
}

// A null becomes text through vQuitarNulo. Dates are converted from the raw stored value. Numeric
// codes are left-padded to a minimum width: 7 gives "07" with DosCifras, 5 gives "005" with
// TresCifras, and 1234 stays "1234". Text that is not a number, including empty text, is returned
// unchanged.
QString valor(const db::Statement& fila, const Campo& c) {
    const QVariant v = fila.value(l(c.columna));
    const QString t = vQuitarNulo(v).toString();
    bool numero = false;
    switch (c.formato) {
        case Formato::Texto:
            return t;
        case Formato::Fecha:
            return text::formatoFecha(text::fechaDesdeAlmacen(v));
        case Formato::DosCifras:
        case Formato::TresCifras: {
            const qint64 n = t.toLongLong(&numero);
            const int cifras = c.formato == Formato::DosCifras ? 2 : 3;
            return numero ? QStringLiteral("%1").arg(n, cifras, 10, QLatin1Char('0')) : t;
        }
    }
    return t;
}

void llenar(VistaSolicitudes& vista, const db::Statement& fila, const Campo& c) {
    vista.ponTexto(l(c.control), valor(fila, c));
}

// A code without its row shows no name, as no code does: the request shown before must not
// lend it its own.
void nombrar(VistaSolicitudes& vista, const Nombre& n) {
    // The first empty key clears the name and stops before any query runs; a code with no matching
    // row also yields an empty name.
    QVariantList claves;
    for (const char* k : n.claves) {
        const QString codigo = vista.texto(l(k)).trimmed();
        if (codigo.isEmpty()) return vista.ponTexto(l(n.control), QString());
        claves << codigo;
    }
    db::Statement s = baseDatosAbierta().prepare(l(n.sql));
    s.bindAll(claves);
    vista.ponTexto(l(n.control), s.step() ? vQuitarNulo(s.value(0)).toString() : QString());
}

// Codes are written first and names resolved last, so each lookup sees this request's codes.
void llenarCabecera(EstadoSolicitudes& estado, VistaSolicitudes& vista, const db::Statement& f) {
    for (const Campo& c : kCabecera) llenar(vista, f, c);
    const QString persona = vQuitarNulo(f.value(QStringLiteral("C_TIPO_PERSONA"))).toString();
    // A person type other than "F" or "J" leaves both options unmarked.
    vista.ponMarcado(QStringLiteral("optPerFisica"), persona == QLatin1String("F"));
    vista.ponMarcado(QStringLiteral("optPerJuridica"), persona == QLatin1String("J"));
    if (estado.tipoSolicitud() == 2) {
        llenar(vista, f, kEntidad);
    } else {
        // Each union box is ticked according to marcadoSN applied to its stored text.
        for (const Campo& c : kOpcionesUnion)
            vista.ponMarcado(l(c.control), marcadoSN(valor(f, c)));
    }
    for (const Nombre& n : kNombresCabecera) nombrar(vista, n);
    if (estado.tipoSolicitud() == 2) nombrar(vista, kNombreEntidad);
}

// Without its row the notification fields are empty, as the file leaves that record out: the
// request shown before must not lend them its own.
void llenarNotificacion(VistaSolicitudes& vista, qint64 codigo) {
    // When no row exists, every notification field is blanked. The names that follow then see
    // empty codes and are cleared too.
    db::Statement f = baseDatosAbierta().prepare(
        QStringLiteral("SELECT * FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = ?"));
    f.bind(1, codigo);
    const bool hay = f.step();
    for (const Campo& c : kNotificacion)
        vista.ponTexto(l(c.control), hay ? valor(f, c) : QString());
    for (const Nombre& n : kNombresNotificacion) nombrar(vista, n);
}

// The four moves while a new request stands after the stored ones.
void movimientosNueva(EstadoSolicitudes& estado) {
    // Does nothing without the list grid or its toolbar. First and previous are enabled only when
    // stored rows exist; next and last are always disabled, since the new request stands after the
    // last row.
    Seccion* lista = estado.seccion(RejillaSolicitud);
    if (!lista->jgr || !lista->tlb) return;
    const bool hay = lista->jgr->numFilas() > 0;
    Barra& b = *lista->tlb;
    b.habilitarHerramienta(QStringLiteral("ID_Primerregistro"), hay);
    b.habilitarHerramienta(QStringLiteral("ID_Fila_Anterior"), hay);
    b.habilitarHerramienta(QStringLiteral("ID_Fila_Siguiente"), false);
    b.habilitarHerramienta(QStringLiteral("ID_Ultimo"), false);
}

}  // namespace

// Only the first returned row is read, and its text is trimmed before conversion. Text that does
// not convert also yields 0.
qint16 leerTipoActividadDocumentos() {
    db::Statement s = baseDatosAbierta().prepare(
        QStringLiteral("SELECT C_TIPOACT FROM TIPOS_ACTIVIDADES WHERE T_TIPOPRODUCTO = 'N'"));
    if (!s.step()) return 0;
    return static_cast<qint16>(vQuitarNulo(s.value(0)).toString().trimmed().toInt());
}

// toLongLong gives 0 when the trimmed text is not a number.
qint64 codigoMostrado(const VistaSolicitudes& vista) {
    return vista.texto(QStringLiteral("fpCodigo")).trimmed().toLongLong();
}

void CargajgrRejilla(EstadoSolicitudes& estado, VistaSolicitudes& vista, Rejilla& rejilla,
                     DatosRejilla& datos, bool& bCambio) {
    // The section is found from the grid itself; an unknown grid or one without a table entry
    // returns with nothing changed.
    const Seccion* seccion = estado.seccionDe(&rejilla);
    const FilaSolicitudes* fila = seccion ? filaSolicitudes(seccion->numero) : nullptr;
    if (!fila) return;
    // The list of stored requests is no part of the request shown.
    std::optional<CargaSolicitud> parte;
    // Every section but the list is loaded under a partial-load guard held until the function
    // returns.
    if (fila->carga != C::Lista) parte.emplace(estado, CargaSolicitud::Alcance::Parte);
    try {
        const QString tipo = QString::number(estado.tipoSolicitud());
        const qint64 codigo = codigoMostrado(vista);
        switch (fila->carga) {
            case C::Lista: {
                // The list is read by type, and the previous current row is kept within the new
                // row count. For example, row 7 with 4 rows becomes 4, row 0 with 4 rows becomes
                // 1, and no rows gives 0. The early return leaves the toolbar state untouched.
                const int antes = rejilla.filaActual();
                LlenarRejillaDesdeConsulta(fila->consulta, {tipo}, rejilla, datos);
                const int n = rejilla.numFilas();
                rejilla.ponFilaActual(n == 0 ? 0 : std::clamp(antes, 1, n));
                bCambio = false;
                return;
            }
            // The parcels' saved query is checked, and rewritten if its stored text differs,
            // before the same code-bound load as the other sections.
            case C::Parcelas:
                asegurarConsultaRecreada(baseDatosAbierta(), fila->consulta);
                [[fallthrough]];
            case C::Codigo:
                LlenarRejillaDesdeConsulta(fila->consulta, {codigo}, rejilla, datos);
                break;
            case C::Documentos: {
                // Documents are filtered by the request type and by the activity type read for
                // documents.
                const QString operacion = QString::number(estado.iTipoActividadDocumentos);
                // A stored request lists every document stored with it, the skeleton's and any
                // other: the export writes each one presented.
                if (estado.bAltaSolicitud())
                    LlenarRejillaDesdeSentencia(sSqlDocumentosEsqueleto(tipo, operacion, QString()),
                                                rejilla, datos);
                else
                    LlenarRejillaDocumentos(
                        sSqlDocumentosAlmacenados(codigo, tipo, operacion, QString()), rejilla,
                        datos);
                break;
            }
        }
    } catch (const std::exception& e) {
        // The failure is shown without blocking, and the early return skips the row, toolbar and
        // flag updates below.
        MostrarError(e, kFormularioSolicitudes, QStringLiteral("CargajgrRejilla"),
                     QString::fromUtf8(e.what()), Aviso::SinBloquear);
        return;
    }
    // After a successful load the first row is current, or none when the grid is empty.
    rejilla.ponFilaActual(rejilla.numFilas() > 0 ? 1 : 0);
    estado.PonerEstadoRejilla(BarraNavegacion, seccion->numero);
    bCambio = false;
}

void CargarSeccion(EstadoSolicitudes& estado, VistaSolicitudes& vista, int numero) {
    Seccion* s = estado.seccion(numero);
    // Sections without a grid are skipped silently.
    if (!s || !s->jgr) return;
    CargajgrRejilla(estado, vista, *s->jgr, s->estado->datos, s->estado->bCambio);
}

void RecargarSecciones(EstadoSolicitudes& estado, VistaSolicitudes& vista) {
    // Sections load in table order, skipping the request list and sections not used by the current
    // type.
    for (const FilaSolicitudes& f : tablaSolicitudes())
        if (f.numero != RejillaSolicitud && f.deTipo(estado.tipoSolicitud()))
            CargarSeccion(estado, vista, f.numero);
}

void CargaDatos(EstadoSolicitudes& estado, VistaSolicitudes& vista) {
    // The wait pointer is set here and not reset in this function; callers reset it.
    PunteroEspera();
    CargaSolicitud carga(estado, CargaSolicitud::Alcance::Entera);
    try {
        // The flag stays true if anything below throws, so a failed load still counts as changed.
        estado.bCambioSolicitud() = true;
        // The list's current row names the request; without one, the code shown does.
        const Seccion* lista = estado.seccion(RejillaSolicitud);
        QString codigo;
        if (lista->jgr)
            codigo = vQuitarNulo(vDameValorCelda(*lista->jgr, QStringLiteral("codigo"))).toString();
        const QString mostrado = vista.texto(QStringLiteral("fpCodigo")).trimmed();
        // An empty code shown means the form starts a new request, so both date fields get today's
        // date before the query.
        if (mostrado.isEmpty()) {
            const QString hoy = text::formatoFecha(QDate::currentDate());
            vista.ponTexto(QStringLiteral("dtpFecha"), hoy);
            vista.ponTexto(QStringLiteral("fpFecha"), hoy);
        }
        if (codigo.isEmpty()) codigo = mostrado;
        // With no code from the list or the form, the query returns the lowest stored request of
        // the type. A type with no stored request becomes a new request.
        QString sql = QStringLiteral("SELECT * FROM SOLICITUDES WHERE C_TIPO_SOLICITUD = ?");
        QVariantList valores{QString::number(estado.tipoSolicitud())};
        if (!codigo.isEmpty()) {
            sql += QStringLiteral(" AND CI_SOLICITUD = ?");
            valores << codigo.toLongLong();
        }
        db::Statement fila =
            baseDatosAbierta().prepare(sql + QStringLiteral(" ORDER BY CI_SOLICITUD"));
        fila.bindAll(valores);
        if (fila.step()) {
            estado.bAltaSolicitud() = false;
            llenarCabecera(estado, vista, fila);
            // The stored key, not the text shown, drives the key adjustment and the notification
            // read, and both run before the sections reload.
            const qint64 guardada = fila.value(QStringLiteral("CI_SOLICITUD")).toLongLong();
            AjustarClavesAlCargar(kFormularioSolicitudes, guardada);
            llenarNotificacion(vista, guardada);
        } else {
            estado.bAltaSolicitud() = true;
            vista.LimpiaForm(estado.tipoSolicitud());
        }
        // Cleared before the sections reload, so they load against an unchanged request.
        estado.bCambioSolicitud() = false;
        RecargarSecciones(estado, vista);
        ActualizarMinProductores(estado, vista);
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioSolicitudes, QStringLiteral("CargaDatos"));
    }
}

void NuevaSolicitud(EstadoSolicitudes& estado, VistaSolicitudes& vista, bool deshaciendo) {
    CargaSolicitud carga(estado, CargaSolicitud::Alcance::Entera);
    Seccion* lista = estado.seccion(RejillaSolicitud);
    // A fresh request moves the list to its last row; undoing keeps the list's position.
    if (!deshaciendo && lista->jgr) lista->jgr->ponFilaActual(lista->jgr->numFilas());
    movimientosNueva(estado);
    // Both flags are set before the form is cleared, so the clear and the click happen while the
    // request already counts as new and changed.
    estado.bCambioSolicitud() = true;
    estado.bAltaSolicitud() = true;
    vista.LimpiaForm(estado.tipoSolicitud());
    // Chosen while the change guard is held: it marks nothing.
    if (!deshaciendo) vista.optPerJuridica_Click();
    // The sections then reload under the whole-request guard for the cleared form.
    estado.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    RecargarSecciones(estado, vista);
    ActualizarMinProductores(estado, vista);
}

void ActualizarMinProductores(EstadoSolicitudes& estado, const VistaSolicitudes& vista) {
    // A request without a date has no minimum yet: unknown, not 0, and nothing to report.
    const QString fecha = vista.texto(QStringLiteral("dtpFecha")).trimmed();
    // An empty date stores no value; otherwise the result of lTraerMinProductores is stored as it
    // comes.
    estado.lMinProductores = fecha.isEmpty() ? std::nullopt : lTraerMinProductores(fecha);
}

}  // namespace pi
