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
#include "reports/DatosListados.h"

namespace pi {

using namespace numero_rejilla;

namespace {

int filas(EstadoSolicitudes& estado, int numero) {
    Seccion* s = estado.seccion(numero);
    if (!s || !s->estado) return 0;
    return s->jgr ? s->jgr->numFilas() : s->estado->datos.lNumFilas;
}

}  // namespace

bool ComprobarSolicitud(bool bExportar, EstadoSolicitudes& estado, VistaSolicitudes& vista,
                        SalidaSolicitudApi& salida) {
    const QString para = bExportar ? QStringLiteral("Para exportar los datos de la solicitud")
                                   : QStringLiteral("Para imprimir los datos de la solicitud");
    const auto rechazo = [&](int pestana, const QString& texto) {
        if (pestana >= 0) salida.ponPestana(pestana);
        sMostrarMensaje(para + texto, QStringLiteral("M"));
        return false;
    };
    const qint64 codigo = codigoMostrado(vista);
    if (estado.tipoSolicitud() == 2) {
        if (!estado.lMinProductores) ActualizarMinProductores(estado, vista);
        // Without its minimum the check cannot be made (the read has said why).
        if (!estado.lMinProductores) return false;
        const qint32 minimo = *estado.lMinProductores;
        if (filas(estado, RejillaProductores) < minimo) {
            const bool uno = minimo == 1;
            return rechazo(1, (uno ? QStringLiteral(" debe especificar") : QStringLiteral(" deben especificarse")) +
                                  QStringLiteral(" al menos ") + QString::number(minimo) +
                                  (uno ? QStringLiteral(" productor que integre la API.")
                                       : QStringLiteral(" productores que integren la API.")));
        }
        if (filas(estado, RejillaParcelas) == 0)
            return rechazo(2, QStringLiteral(" debe especificar al menos una parcela."));
    } else if (filas(estado, RejillaAPIs) == 0) {
        return rechazo(1, QStringLiteral(" debe especificar al menos una API integrante de la "
                                         "unión de APIs."));
    }
    const SentenciaSql sinParcela = sSqlProductoresSinParcela(codigo);
    const Instantanea productores =
        accesoDatosAbierto().LeerLista(sinParcela.texto, sinParcela.valores);
    if (productores.numFilas() > 0) {
        rechazo(-1, QStringLiteral(", cada productor debe estar, al menos, asignado a una parcela"));
        salida.MostrarProductoresSinAsignar(productores);
        return false;
    }
    Seccion* documentos = estado.seccion(RejillaDocumentos);
    if (documentos && documentos->jgr &&
        !ComprobarDocumentosObligatorios(*documentos->jgr, documentos->estado->datos, bExportar,
                                         [&] { salida.MostrarDocumentosParaCorregir(); }))
        return false;
    if (bExportar) {
        salida.ProcesoExportacion(codigo, vista.texto(QStringLiteral("fpCifNif")),
                                  vista.texto(QStringLiteral("fpFecha")), estado.tipoSolicitud());
        return true;
    }
    // The printed form must show this request's control code, never an earlier one.
    if (!salida.GeneraFichero(codigo)) {
        sMostrarMensaje(QStringLiteral("No es posible imprimir los datos de la solicitud: no se "
                                       "ha podido calcular el código de control."),
                        QStringLiteral("M"));
        return false;
    }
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
    impreso.sCodSolicitud_Asignar = QString::number(codigoMostrado(vista));
    impreso.eTipoSoli = estado.tipoSolicitud();
    impreso.eDestinoSolic = eDestinoSol;
    impreso.sLugarConsej = sLugarCon;
    impreso.digitoControl = digitoControlDe(impreso.sCodSolicitud_Asignar);
    return impreso;
}

bool bExistenDatosInforme(const VistaSolicitudes& vista, const QString& sTipo) {
    return reports::ExistenDatosInforme(baseDatosAbierta(), sTipo, codigoMostrado(vista));
}

}  // namespace pi
