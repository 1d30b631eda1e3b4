/*
 * Decides whether the request shown may be exported or printed. Checks run in a fixed order, and
 * the first refusal stops with a message that opens with the export or print prefix. FilasAusentes
 * is built early, with a callback that reloads the named sections. It is probed before the content
 * checks, hands its steps to the output, and reloads after it. Type 2 requests are checked for
 * their producer minimum, their parcels and their parcel surfaces; other types are checked for
 * their union's APIs. Every request then faces the producer, document and parcel-row checks before
 * SalidaSolicitudApi writes the file or computes the code and prints.
 */
#include "api/ComprobarSolicitudApi.h"

#include "api/CargaSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/ImpresoSolicitudApi.h"
#include "api/VistaSolicitudes.h"
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/Mensajes.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comprobaciones.h"
#include "common/DigitoControl.h"
#include "common/Validadores.h"
#include "export/Disposiciones.h"
#include "export/CodigosRetirados.h"
#include "export/Exportacion.h"
#include "export/FilasAusentes.h"
#include "export/LugarFila.h"
#include "export/ParcelasSinFila.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"
#include "reports/DatosListados.h"

#include <optional>
#include <utility>

namespace pi {

using namespace numero_rejilla;

namespace {

// Rows shown in the section's grid, or the stored row count when it has no grid; 0 for a missing
// section or state.
int filas(EstadoSolicitudes& estado, int numero) {
    Seccion* s = estado.seccion(numero);
    if (!s || !s->estado) return 0;
    return s->jgr ? s->jgr->numFilas() : s->estado->datos.lNumFilas;
}

// The first parcel of the request, in the order it was saved, whose surface does not fit the
// export's PAR line; its key and what the user is told after "Para exportar/imprimir los datos
// de la solicitud".
struct SuperficieQueNoCabe {
    qint64 parcela;
    QString texto;
};

// Parcels are scanned in Id order and the first one whose surface superficieNoCabe rejects stops
// the scan. A second query reads that parcel's location for the message. The LEFT JOIN keeps the
// parcel when its municipality has no name row.
std::optional<SuperficieQueNoCabe> superficieQueNoCabe(qint64 codigo) {
    db::Connection& bd = baseDatosAbierta();
    db::Statement q = bd.prepare(
        QStringLiteral("SELECT Id, CI_PARCELA, N_SUPERFICIE, C_UNIDAD FROM SOL_PARCELAS_API "
                       "WHERE CI_SOLICITUD = ? ORDER BY Id"));
    q.bind(1, codigo);
    while (q.step()) {
        const std::optional<QString> noCabe = superficieNoCabe(q.value(2), q.value(3));
        if (!noCabe) continue;
        db::Statement p = bd.prepare(QStringLiteral(
            "SELECT R.C_POLIGONO, R.C_PARCELA, R.RECINTO, R.C_MUNICIPIO, M.D_MUNICIPIO "
            "FROM SOL_PARCELAS_API R LEFT JOIN MUNICIPIOS M "
            "ON M.C_CATASTRAL = R.C_MUNICIPIO AND M.C_PROVINCIA = R.C_PROVINCIA "
            "WHERE R.Id = ?"));
        p.bind(1, q.value(0));
        p.step();
        const QString parcela = parcelaComoEnRejilla(sTextoValor(p.value(4)), p.value(3),
                                                     p.value(0), p.value(1), p.value(2));
        return SuperficieQueNoCabe{
            q.value(1).toLongLong(),
            QStringLiteral(", la superficie de la parcela %1 ").arg(parcela) + *noCabe};
    }
    return std::nullopt;
}

}  // namespace

bool ComprobarSolicitud(bool bExportar, EstadoSolicitudes& estado, VistaSolicitudes& vista,
                        SalidaSolicitudApi& salida) {
    const QString para = bExportar ? QStringLiteral("Para exportar los datos de la solicitud")
                                   : QStringLiteral("Para imprimir los datos de la solicitud");
    // A negative tab leaves the current tab unchanged; the helper always returns false.
    const auto rechazo = [&](int pestana, const QString& texto) {
        if (pestana >= 0) salida.ponPestana(pestana);
        sMostrarMensaje(para + texto, QStringLiteral("M"));
        return false;
    };
    const qint64 codigo = codigoMostrado(vista);
    // More rows of a kind than the file numbers: no file or code could be made, said before
    // anything is asked.
    if (const std::optional<QString> deMas =
            bExportar ? filasDeMasParaExportar(codigo) : filasDeMasParaImprimir(codigo)) {
        sMostrarMensaje(*deMas, QStringLiteral("M"));
        return false;
    }
    // The rows the file cannot carry are asked about last, right before the output, and every
    // check sees the request without them.
    FilasAusentes ausentes(codigo, {estado.tipoSolicitud(), QString(), false},
                           bExportar ? QStringLiteral("exportar") : QStringLiteral("imprimir"),
                           estado.bCambioSolicitud(), [&](const std::vector<int>& rejillas) {
                               // Only sections that exist in the editor are reloaded.
                               for (int numero : rejillas)
                                   if (estado.seccion(numero)) CargarSeccion(estado, vista, numero);
                           });
    if (!ausentes.probar()) return false;
    if (const std::optional<QString> retirados = rechazoCodigosRetirados(
            baseDatosAbierta(), codigo, QString(),
            bExportar ? QStringLiteral("exportar") : QStringLiteral("imprimir"))) {
        sMostrarMensaje(*retirados, QStringLiteral("M"));
        return false;
    }
    if (estado.tipoSolicitud() == 2) {
        // A missing minimum is read once more; if it is still missing, the check fails silently,
        // since the read has already reported.
        if (!estado.lMinProductores) ActualizarMinProductores(estado, vista);
        // Without its minimum the check cannot be made (the read has said why).
        if (!estado.lMinProductores) return false;
        const qint32 minimo = *estado.lMinProductores;
        if (filas(estado, RejillaProductores) < minimo) {
            // Singular and plural wording differ. A minimum of 1 reads "debe especificar al menos
            // 1 productor que integre la API.", and a minimum of 3 reads "deben especificarse al
            // menos 3 productores que integren la API.".
            const bool uno = minimo == 1;
            return rechazo(1, (uno ? QStringLiteral(" debe especificar")
                                   : QStringLiteral(" deben especificarse")) +
                                  QStringLiteral(" al menos ") + QString::number(minimo) +
                                  (uno ? QStringLiteral(" productor que integre la API.")
                                       : QStringLiteral(" productores que integren la API.")));
        }
        if (filas(estado, RejillaParcelas) == 0)
            return rechazo(2, QStringLiteral(" debe especificar al menos una parcela."));
        // Caught here, before the export would refuse it, with what the user can do about it.
        if (const auto noCabe = superficieQueNoCabe(codigo)) {
            Seccion* parcelas = estado.seccion(RejillaParcelas);
            // The parcel grid is moved to the row whose codparc matches the rejected parcel's key
            // before tab 2 is shown.
            if (parcelas && parcelas->jgr)
                bPonteEnFilaR(*parcelas->jgr, parcelas->estado->datos, QStringLiteral("codparc"),
                              noCabe->parcela);
            return rechazo(2, noCabe->texto);
        }
    } else if (filas(estado, RejillaAPIs) == 0) {
        return rechazo(1, QStringLiteral(" debe especificar al menos una API integrante de la "
                                         "unión de APIs."));
    }
    const SentenciaSql sinParcela = sSqlProductoresSinParcela(codigo);
    const Instantanea productores =
        accesoDatosAbierto().LeerLista(sinParcela.texto, sinParcela.valores);
    // The refusal message comes first, then the list of unassigned producers.
    if (productores.numFilas() > 0) {
        rechazo(-1,
                QStringLiteral(", cada productor debe estar, al menos, asignado a una parcela"));
        salida.MostrarProductoresSinAsignar(productores);
        return false;
    }
    Seccion* documentos = estado.seccion(RejillaDocumentos);
    // Documents are checked only when their grid exists; the callback shows the documents to
    // correct.
    if (documentos && documentos->jgr &&
        !ComprobarDocumentosObligatorios(*documentos->jgr, documentos->estado->datos, bExportar,
                                         [&] { salida.MostrarDocumentosParaCorregir(); }))
        return false;
    // A parcel the file would refuse: its refusal alone says that nothing was exported or
    // printed, before the question on the rows.
    if (const std::optional<QString> rechazo =
            parcelasSinFilaNombrada(baseDatosAbierta(), codigo, QString(), !bExportar)) {
        sMostrarMensaje(*rechazo, QStringLiteral("M"));
        return false;
    }
    // The deletion on trial stays only once the file is written or the code computed.
    const AntesDeLaSalida pasos = ausentes.pasos();
    if (bExportar) {
        salida.ProcesoExportacion(codigo, vista.texto(QStringLiteral("fpCifNif")),
                                  vista.texto(QStringLiteral("fpFecha")), estado.tipoSolicitud(),
                                  pasos);
        // Sections are reloaded after the export. Success means the deletion under trial was not
        // discarded.
        ausentes.recargar();
        return !ausentes.descartada();
    }
    // The printed form must show this request's control code, never an earlier one.
    const bool generado = salida.GeneraFichero(codigo, pasos);
    ausentes.recargar();
    // When the deletion was discarded, the code's failure message is not added.
    if (!generado) {
        if (!ausentes.descartada())
            sMostrarMensaje(QStringLiteral("No es posible imprimir los datos de la solicitud: no "
                                           "se ha podido calcular el código de control."),
                            QStringLiteral("M"));
        return false;
    }
    // Destination 1 when the union-excess box is ticked, 2 otherwise; the place comes from the
    // presenting province's name.
    salida.Imprimir(ImpresoDe(estado, vista,
                              vista.marcado(QStringLiteral("chkUnionExcede")) ? 1 : 2,
                              vista.texto(QStringLiteral("fpProvincia_Pre"))));
    return true;
}

ImpresoSolicitudApi ImpresoDe(const EstadoSolicitudes& estado, const VistaSolicitudes& vista,
                              int eDestinoSol, const QString& sLugarCon) {
    ImpresoSolicitudApi impreso;
    impreso.titulo = estado.tipoSolicitud() == 2
                         ? QStringLiteral("Solicitud de Reconocimiento de API")
                         : QStringLiteral("Solicitud de Reconocimiento de Uniones de APIs");
    // The code is read from the form, so unreadable text prints "0", and the control digit is
    // computed from that same text.
    impreso.sCodSolicitud_Asignar = QString::number(codigoMostrado(vista));
    impreso.eTipoSoli = estado.tipoSolicitud();
    impreso.eDestinoSolic = eDestinoSol;
    impreso.sLugarConsej = sLugarCon;
    impreso.digitoControl = digitoControlDe(impreso.sCodSolicitud_Asignar);
    return impreso;
}

bool bExistenDatosInforme(const VistaSolicitudes& vista, const QString& sTipo) {
    // Asks the report data for the given kind under the code shown.
    return reports::ExistenDatosInforme(baseDatosAbierta(), sTipo, codigoMostrado(vista));
}

}  // namespace pi
