/*
 * Gives a new request its code, builds the ordered steps that clear a request editor's header, and
 * reads the technical director of a request. The code is the stored maximum plus one;
 * lNuevoCodigoSolicitud also removes leftovers under that code before returning it.
 * pasosLimpiaForm only returns data; the editor applies the steps in the order given. The two
 * director functions share one query, which takes the first row by Id marked as director.
 */
#include "common/LimpiarSolicitud.h"

#include "app/BorrarSolicitud.h"
#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/DigitoControl.h"
#include "common/Validadores.h"

#include <QStringList>

#include <optional>

namespace pi {

qint64 lSiguienteCodigoSolicitud() {
    // MAX over an empty table still gives one row holding a null; the row-count test covers a
    // result with no rows at all.
    const Instantanea maximo =
        accesoDatosAbierto().LeerLista(QStringLiteral("SELECT MAX(CI_SOLICITUD) FROM SOLICITUDES"));
    if (maximo.numFilas() == 0) return 1;
    const QVariant valor = maximo.valor(0, 0);
    // vQuitarNulo turns a null into empty text, so an empty table gives 1, as does a maximum of 0;
    // a maximum of 41 gives 42.
    if (vQuitarNulo(valor).toString().isEmpty() || valor.toLongLong() == 0) return 1;
    return valor.toLongLong() + 1;
}

qint64 lNuevoCodigoSolicitud(const QString& formulario) {
    const qint64 codigo = lSiguienteCodigoSolicitud();
    // Rows a never-saved request left under this code are deleted; "LimpiaForm" names the
    // procedure in any report.
    BorrarFilasSinSolicitud(codigo, formulario, QStringLiteral("LimpiaForm"));
    // Any control code kept for the code's text is dropped, so the new request does not inherit
    // one from a deleted request.
    olvidarDigitoControl(QString::number(codigo));
    return codigo;
}

namespace {

using Accion = PasoLimpieza::Accion;

// Fields of the operator request editor that the recognition editor does not have.
const QStringList kSoloOperador = {"dtpAuditoria", "fpAuditoria", "fpCampanya",
                                   "fpAnyoSIGPAC", "fpCargoRep",  "fpNRegistro"};

// Emptied for every type; the four operator-only fields in it (fpCampanya, fpAnyoSIGPAC,
// fpCargoRep, fpNRegistro) are filtered out for types 2 and 3, leaving 27 of its 31 fields.
const QStringList kCabecera = {"fpCodPrv_Pre",
                               "fpProvincia_Pre",
                               "fpApell1",
                               "fpApell2",
                               "fpNombre",
                               "fpDomicilio",
                               "fpCodPrv",
                               "fpProvincia",
                               "fpCodMun",
                               "fpMunicipio",
                               "fpCP",
                               "fpTfno",
                               "fpFAX",
                               "fpEMail",
                               "fpAp1Rep",
                               "fpAp2Rep",
                               "fpNombreRep",
                               "fpCifRep",
                               "fpCampanya",
                               "fpAnyoSIGPAC",
                               "fpDomicilio_Not",
                               "fpCodPrv_Not",
                               "fpProvincia_Not",
                               "fpCodMun_Not",
                               "fpMunicipio_Not",
                               "fpCP_Not",
                               "fpTfno_Not",
                               "fpFAX_Not",
                               "fpEMail_Not",
                               "fpCargoRep",
                               "fpNRegistro"};

// The notification address fields that type 3 empties.
const QStringList kNotificacion = {"fpDomicilio_Not", "fpCodPrv_Not",    "fpProvincia_Not",
                                   "fpCodMun_Not",    "fpMunicipio_Not", "fpCP_Not",
                                   "fpTfno_Not",      "fpFAX_Not",       "fpEMail_Not"};

// Reasons-for-modification boxes, unticked only for type 1.
const QStringList kMotivosModificacion = {
    "SSCheckESTATUTOS",   "SSCheckCONSEJO",  "SSCheckREPRESENTANTE", "SSCheckSOCIALES",
    "SSCheckPRODUCTORES", "SSCheckPARCELAS", "SSCheckSSTT",          "SSCheckENTIDAD",
    "SSCheckCULTIVOS",    "SSCheckOTRAS"};

// Attached-document boxes, unticked only for type 1.
const QStringList kDocumentosAdjuntos = {"SSDOCESTATUTOS", "SSDOCCONSEJO",    "SSDOCREPRESENTANTE",
                                         "SSDOCCONTRATO",  "SSDOCZERVAMOVIL", "SSDOCAUDITORIA",
                                         "SSDOCSSTT",      "SSDOCOTRAS"};

}  // namespace

std::vector<PasoLimpieza> pasosLimpiaForm(int tipoSolicitud, qint64 codigo) {
    // Types 2 and 3 are the recognition editor, which lacks the kSoloOperador controls.
    const bool reconocimiento = tipoSolicitud == 2 || tipoSolicitud == 3;
    std::vector<PasoLimpieza> pasos;
    // Every step except the code goes through this filter, so a recognition editor never gets a
    // step for a control it does not have.
    const auto paso = [&](const QString& control, Accion accion) {
        if (!(reconocimiento && kSoloOperador.contains(control)))
            pasos.push_back({control, accion});
    };
    const auto todos = [&](const QStringList& controles, Accion accion) {
        for (const QString& c : controles) paso(c, accion);
    };

    // Pushed directly, past the filter, and the only step that carries a text: code 42 gives Texto
    // "42" for fpCodigo.
    pasos.push_back({QStringLiteral("fpCodigo"), Accion::Texto, QString::number(codigo)});
    paso(QStringLiteral("fpCifNif"), Accion::Vaciar);
    // For types 2 and 3 the two audit controls are filtered out, so only dtpFecha and fpFecha get
    // today's date.
    todos({"dtpFecha", "fpFecha", "dtpAuditoria", "fpAuditoria"}, Accion::Hoy);
    todos(kCabecera, Accion::Vaciar);
    switch (tipoSolicitud) {
        case 1:
            todos({"fpCodProv", "fpResto", "fpFechaRes"}, Accion::Vaciar);
            paso(QStringLiteral("dtpFechaRes"), Accion::SinFecha);
            // Emptied before Validar, so the field's handler runs on the empty value; the same
            // pairing is used for fpCultivo_NC.
            paso(QStringLiteral("fpEntCert_NC"), Accion::Vaciar);
            paso(QStringLiteral("fpEntCert_NC"), Accion::Validar);
            todos({"Option1", "Option2"}, Accion::Desmarcar);
            todos(kMotivosModificacion, Accion::Desmarcar);
            todos({"txtOtras", "txtModificaciones"}, Accion::Vaciar);
            todos(kDocumentosAdjuntos, Accion::Desmarcar);
            paso(QStringLiteral("txtOtras2"), Accion::Vaciar);
            break;
        case 2:
            paso(QStringLiteral("fpEntCert_NC"), Accion::Vaciar);
            paso(QStringLiteral("fpEntCert_NC"), Accion::Validar);
            paso(QStringLiteral("fpCultivo_NC"), Accion::Vaciar);
            paso(QStringLiteral("fpCultivo_NC"), Accion::Validar);
            // Type 2 leaves the legal-person option selected after clearing.
            paso(QStringLiteral("optPerJuridica"), Accion::Marcar);
            break;
        case 3:
            paso(QStringLiteral("fpCultivo_NC"), Accion::Vaciar);
            paso(QStringLiteral("fpCultivo_NC"), Accion::Validar);
            todos(kNotificacion, Accion::Vaciar);
            todos({"chkAPIConcentra", "chkAPIRepresenta", "chkUnionExcede"}, Accion::Desmarcar);
            break;
        // Any other type gets only the code, CIF, dates and header steps.
        default:
            break;
    }
    return pasos;
}

namespace {

// The director's row of the request, at its first column; none when it has no director.
std::optional<db::Statement> filaDirector(qint64 codigo) {
    // Any nonzero DIRECTOR marks a director; with several such rows, the one with the lowest Id is
    // used.
    db::Statement fila = baseDatosAbierta().prepare(QStringLiteral(
        "SELECT * FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ? AND DIRECTOR <> 0 "
        "ORDER BY Id"));
    fila.bind(1, codigo);
    if (!fila.step()) return std::nullopt;
    return fila;
}

QString texto(const db::Statement& fila, const char* columna) {
    // A null column becomes empty text.
    return vQuitarNulo(fila.value(QString::fromUtf8(columna))).toString();
}

}  // namespace

QString sDatosDirectorTecnico(qint64 codigo) {
    const auto fila = filaDirector(codigo);
    if (!fila) return {};
    // Only a null name means the operator is the director; an empty name still produces the full
    // sentence with empty parts.
    if (fila->value(QStringLiteral("T_NOMBRE_ST")).isNull())
        return QStringLiteral("El director técnico es el operador titulado.");
    return QStringLiteral("El director/a técnico es: Sr/Sra. ") + texto(*fila, "T_NOMBRE_ST") +
           QStringLiteral(" ") + texto(*fila, "T_APELLIDO1_ST") + QStringLiteral(" ") +
           texto(*fila, "T_APELLIDO2_ST") + QStringLiteral(" - ") + texto(*fila, "T_DNINIF_ST") +
           QStringLiteral(" - ");
}

QString sCampoDirectorTecnico(qint64 codigo, const QString& columna) {
    const auto fila = filaDirector(codigo);
    // Returning "0" without a director lets callers tell that case from the "" of a null column.
    if (!fila) return QStringLiteral("0");
    return vQuitarNulo(fila->value(columna)).toString();
}

}  // namespace pi
