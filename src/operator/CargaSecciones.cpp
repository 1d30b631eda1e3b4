#include "operator/CargaSecciones.h"

#include "app/ConsultasRecreadas.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/LimpiarSolicitud.h"
#include "platform/rejilla/Rejilla.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/db/ConsultasGuardadas.h"

namespace pi {

using namespace numero_rejilla;
using P = CargaSeccion::Parametros;

namespace {

const QString kFormulario = QStringLiteral("frmRegistroOperador");
constexpr unsigned kColorObligatorioPestana = 0xC0FFFF;

QStringList lista(const char* claves) {
    return QString::fromLatin1(claves).split(QLatin1Char(','));
}

struct ClavesRejilla {
    const char* rejilla;
    const char* claves;
};

// Each grid's columns are its query's fields, in order, under the keys the grid's own section
// gives them (the handling activities' unit and the parcels' surface type, producer, technician,
// UHC and agrological unit are renamed); the
// documents' are built by their own loader.
const ClavesRejilla kClaves[] = {
    {"jgrSolicitudes", "codigo,cifnif,TipoSolicitud"},
    {"jgrActividades",
     "CI_SOLICITUD,C_REGLAMENTO,D_REGLAMENTO,C_PRODUCTO,D_PRODUCTO,N_CANTIDAD,D_UNIDAD,Modificada"},
    {"jgrActividades_M",
     "CI_SOLICITUD,C_REGLAMENTO,D_REGLAMENTO,C_PRODUCTO,D_PRODUCTO,N_CANTIDAD,D_UNIDAD,"
     "Modificada,C_TIPOACT,D_TIPOACT,C_GARANTIA,D_GARANTIA,CI_SERTEC,D_SERTEC,C_REGISTRO"},
    {"jgrProductores",
     "CI_PRODUCTOR,T_NOMBRE,T_APE1,T_APE2,T_CIFNIF,C_TIPO_PERSONA,T_DOMICILIO,C_PROVINCIA,"
     "D_PROVINCIA,C_MUNICIPIO,D_MUNICIPIO,T_CODPOS,T_TELEFONO,T_FAX,Existe,Modificado,L_ROTACION"},
    {"jgrDocumentos",
     "C_DOCUMENTO,Documento,Obligatorio,Presentado,Fecha,Existe,Modificado,DeEsqueleto,N_ORDEN,"
     "Inf_Adicional"},
    {"jgrServTecnicos",
     "CI_SERTEC,CI_SOLICITUD,T_TIPO,C_TITULACION,T_TITULACION,F_TITULACION,T_POSTGRADO,"
     "F_POSTGRADO,T_DNINIF_ST,T_APELLIDO1_ST,T_APELLIDO2_ST,T_NOMBRE_ST,T_CIFNIF,T_RAZONSOCIAL,"
     "Modificada,DIRECTOR,T_PLANESTUDIOS,Superficie (HAS.)"},
    {"jgrUHC", "CI_UHC,CI_SOLICITUD,D_UHC,T_OBSERVACIONES,Modificada"},
    {"jgrMarcas",
     "CI_SOLICITUD,C_REGLAMENTO,C_PRODUCTO,T_MARCA_COMERCIAL,Modificada,C_TIPOACT,C_GARANTIA,"
     "CI_SERTEC,N_CANTIDAD,D_UNIDAD"},
    {"jgrGarantias",
     "CI_SOLICITUD,C_REGLAMENTO,C_PRODUCTO,C_GARANTIA,D_GARANTIA,N_CANTIDAD,D_UNIDAD,Modificada"},
    {"jgrManipuladores",
     "CI_SOLICITUD_PARA,C_REGLAMENTO,C_PRODUCTO,CI_OPERMAN,C_REGISTRO,T_NOMBRE,N_CANTIDAD,"
     "D_UNIDAD,T_REGISTRO_IND,Modificada,C_TIPOACT,C_GARANTIA,CI_SERTEC"},
    {"jgrObtentores",
     "CI_SOLICITUD_DE,C_TIPOACT,C_PRODUCTO,CI_OPERPROV,C_REGISTRO,T_NOMBRE,N_CANTIDAD,D_UNIDAD,"
     "Modificada,C_REGLAMENTO,C_GARANTIA,CI_SERTEC"},
    {"jgrExplotaciones",
     "CI_SOLICITUD,C_REGLAMENTO,C_PRODUCTO,CI_EXPLOTACION,C_PROVINCIA,D_PROVINCIA,C_MUNICIPIO,"
     "D_MUNICIPIO,C_POLIGONO,C_PARCELA,RECINTO,TIPO_SUPERFICIE,C_VARIEDAD,D_VARIEDAD,CI_PRODUCTOR,"
     "T_CIFNIF,"
     "T_NOMBRE,N_SUPERFICIE,C_UNIDAD,D_UNIDAD,CI_SERTEC,T_TITULACION,CI_UHC,D_UHC,"
     "CI_UNIAGRO,D_UNIAGRO,Modificada,C_NORDENCE,C_IDPARCELA,C_DIGOPC,C_CICLO2,C_VARCICLO2,C_"
     "CICLO3,"
     "C_VARCICLO3,C_PARCELAAG,C_CICLO1,C_VARCICLO1"},
};

std::vector<CargaSeccion> construirTabla() {
    const auto fila = [](const char* rejilla, const char* tipo, int numero, const char* consulta,
                         P parametros, bool recreada = false, std::vector<int> refrescar = {}) {
        return CargaSeccion{QString::fromLatin1(rejilla),
                            QString::fromLatin1(tipo),
                            numero,
                            QString::fromLatin1(consulta),
                            parametros,
                            recreada,
                            std::move(refrescar)};
    };
    return {
        fila("jgrSolicitudes", "", RejillaSolicitud, "[Mantenimiento de Solicitudes]",
             P::TipoActividad),
        fila("jgrActividades", "", RejillaActividades, "[Actividades por solicitud O]",
             P::Solicitud, false,
             {RejillaExplotaciones, RejillaManipuladores, RejillaObtentores, RejillaMarcas,
              RejillaGarantias}),
        fila("jgrActividades_M", "", RejillaActividadesM, "[Actividades por solicitud M]",
             P::Codigo, true, {RejillaManipuladores, RejillaObtentores, RejillaMarcas}),
        fila("jgrProductores", "", RejillaProductores, "[lookProductores]", P::Solicitud),
        fila("jgrDocumentos", "", RejillaDocumentos, "", P::Ninguno),
        fila("jgrServTecnicos", "", RejillaServTecnicos, "[Servicios tecnicos por solicitud]",
             P::Solicitud),
        fila("jgrUHC", "", RejillaUHC, "[UHC por solicitud]", P::Solicitud),
        fila("jgrMarcas", "", RejillaMarcas, "[Marcas por solicitud M]", P::CodigoActividadM),
        fila("jgrGarantias", "", RejillaGarantias, "[Garantias por solicitud]", P::CodigoProducto),
        fila("jgrManipuladores", "O", RejillaManipuladores, "[Manipuladores por actividad]",
             P::CodigoProducto),
        fila("jgrManipuladores", "M", RejillaManipuladores, "[Manipuladores por actividad M]",
             P::CodigoActividadM),
        fila("jgrObtentores", "", RejillaObtentores, "[Proveedores por actividad]",
             P::CodigoProveedores),
        fila("jgrExplotaciones", "", RejillaExplotaciones, "[Explotaciones por actividad O]",
             P::CodigoActividadO, true),
    };
}

// Writes a query the program keeps only when its stored text is not the program's (an older
// database): a load otherwise writes nothing.
void asegurarConsultaRecreada(const QString& consulta) {
    db::Connection& conn = baseDatosAbierta();
    const QString nombre = db::nombreConsulta(consulta);
    const QString texto = textoConsultaRecreada(nombre);
    if (db::existeConsulta(conn, nombre) && db::textoConsulta(conn, nombre) == texto) return;
    recrearConsulta(conn, nombre);
}

void llenar(const QString& consulta, const QVariantList& parametros, Rejilla& rejilla,
            DatosRejilla& datos) {
    ConfirmarFilaPendiente(rejilla);
    db::Statement sentencia = db::prepararConsulta(baseDatosAbierta(), consulta);
    if (parametros.size() < sentencia.parameterCount())
        throw db::Error(
            errores::PocosParametros,
            QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(sentencia.parameterCount()));
    sentencia.bindAll(parametros);
    QStringList claves;
    for (int c = 1; c <= rejilla.numColumnas(); ++c) claves << rejilla.claveColumna(c);
    LlenarDatosRejilla(sentencia, datos, claves);
    rejilla.ponNumFilas(datos.lNumFilas);
    rejilla.refrescar();
}

}  // namespace

const std::vector<CargaSeccion>& tablaCargaSecciones() {
    static const std::vector<CargaSeccion> tabla = construirTabla();
    return tabla;
}

const CargaSeccion* cargaDeRejilla(const QString& rejilla, const QString& tipoActividad) {
    for (const CargaSeccion& c : tablaCargaSecciones())
        if (c.rejilla == rejilla && (c.tipoActividad.isEmpty() || c.tipoActividad == tipoActividad))
            return &c;
    return nullptr;
}

QStringList clavesRejilla(const QString& rejilla) {
    for (const ClavesRejilla& c : kClaves)
        if (rejilla == QLatin1String(c.rejilla)) return lista(c.claves);
    return {};
}

qint64 codigoSolicitud(const VistaEditor& vista) {
    return vista.texto(QStringLiteral("fpCodigo")).trimmed().toLongLong();
}

QVariantList parametrosCarga(const EstadoEditor& e, const VistaEditor& vista, P parametros) {
    const qint64 codigo = codigoSolicitud(vista);
    switch (parametros) {
        case P::Ninguno:
            return {};
        case P::TipoActividad:
            return {e.sTipoActividad};
        case P::Solicitud:
            return {e.altaSolicitud() ? qint64(0) : codigo};
        case P::Codigo:
            return {codigo};
        case P::CodigoProducto:
            return {codigo, e.lblCodProd};
        case P::CodigoActividadO:
            return {codigo, e.lblCodReg, e.lblCodProd};
        case P::CodigoActividadM:
            return {codigo,
                    e.lblCodReg_M,
                    e.lblCodProd_M,
                    e.lblCodTipoActiv_M,
                    e.lblCodGarantia_M,
                    e.lblCodSerTec_M};
        case P::CodigoProveedores:
            return {codigo,        e.lblCodTipoActiv_M, e.lblCodProd_M,
                    e.lblCodReg_M, e.lblCodGarantia_M,  e.lblCodSerTec_M};
    }
    return {};
}

void CargajgrRejilla(EstadoEditor& estado, VistaEditor& vista, Rejilla& rejilla,
                     DatosRejilla& datos, int numero, bool& bCambio) {
    const Seccion* seccion = estado.seccionDe(&rejilla);
    const CargaSeccion* carga =
        seccion ? cargaDeRejilla(seccion->rejilla, estado.sTipoActividad) : nullptr;
    if (!carga) return;
    if (carga->parametros == P::Ninguno) {
        vista.CargarDocumentos();
        vista.MarcarDocumentoResolucionAPI();
        bCambio = false;
        return;
    }
    if (carga->numero == RejillaServTecnicos) estado.iProvisional = 0;
    if (carga->recreada) asegurarConsultaRecreada(carga->consulta);
    try {
        llenar(carga->consulta, parametrosCarga(estado, vista, carga->parametros), rejilla, datos);
    } catch (const std::exception& e) {
        MostrarError(e, kFormulario, QStringLiteral("CargajgrRejilla"), QString::fromUtf8(e.what()),
                     Aviso::SinBloquear);
        return;
    }
    estado.PonerEstadoRejilla(BarraRefrescar, numero);
    if (carga->numero != RejillaSolicitud) bCambio = false;
    for (int n : carga->refrescar) estado.PonerEstadoRejilla(BarraRefrescar, n);
    if (estado.alCargarSeccion) estado.alCargarSeccion(carga->numero);
}

namespace {

// Loads a section by its number, with its own grid, data and flag.
void cargarSeccion(EstadoEditor& estado, VistaEditor& vista, int numero) {
    Seccion* s = estado.seccion(numero);
    if (!s || !s->jgr) return;
    CargajgrRejilla(estado, vista, *s->jgr, s->estado->datos, numero, s->estado->bCambio);
}

}  // namespace

void RecargarSecciones(EstadoEditor& estado, VistaEditor& vista) {
    cargarSeccion(estado, vista, RejillaServTecnicos);
    const QString director = sDatosDirectorTecnico(codigoSolicitud(vista));
    vista.ponDirector(director.isEmpty()
                          ? QStringLiteral("EL DIRECTOR/A TÉCNICO NO ESTÁ AUN ESTABLECIDO")
                          : director);
    vista.CargarCursos();
    cargarSeccion(estado, vista, RejillaUHC);
    if (estado.sTipoActividad == QLatin1String("O")) {
        cargarSeccion(estado, vista, RejillaActividades);
    } else if (estado.sTipoActividad == QLatin1String("M")) {
        cargarSeccion(estado, vista, RejillaActividadesM);
        const Seccion* m = estado.seccion(RejillaActividadesM);
        const bool filas = m->jgr && m->jgr->numFilas() > 0;
        vista.ponColorPestanaActividades(filas ? 0 : kColorObligatorioPestana);
    }
    cargarSeccion(estado, vista, RejillaProductores);
}

void HabilitarBotonesNavegacion(EstadoEditor& estado) {
    Seccion* s = estado.seccion(RejillaSolicitud);
    if (!s->jgr || !s->tlb) return;
    const int n = s->jgr->numFilas();
    const int r = s->jgr->filaActual();
    Barra& b = *s->tlb;
    const bool varias = n > 1;
    b.habilitarHerramienta(QStringLiteral("ID_Primerregistro"), varias && r != 1);
    b.habilitarHerramienta(QStringLiteral("ID_Fila_Anterior"), varias && r != 1);
    b.habilitarHerramienta(QStringLiteral("ID_Ultimo"), varias && r != n);
    b.habilitarHerramienta(QStringLiteral("ID_Fila_Siguiente"), varias && r != n);
}

void CargarListaSolicitudes(EstadoEditor& estado, VistaEditor& vista) {
    Seccion* lista = estado.seccion(RejillaSolicitud);
    if (!lista->jgr) return;
    bool bCambioLista = false;
    CargajgrRejilla(estado, vista, *lista->jgr, lista->estado->datos, RejillaSolicitud,
                    bCambioLista);
    // The list starts on its first request, so the request shown is one of the list's kind.
    if (lista->jgr->numFilas() > 0 && lista->jgr->filaActual() <= 0) lista->jgr->ponFilaActual(1);
    HabilitarBotonesNavegacion(estado);
    if (lista->jgr->numFilas() > 0) {
        estado.bAltaSolicitud() = false;
        CargaDatos(estado, vista);
    } else {
        lista->jgr->ponFilaActual(lista->jgr->numFilas());
        estado.bCambioSolicitud() = true;
        estado.bAltaSolicitud() = true;
        vista.LimpiaForm(1);
        vista.ponMarcado(QStringLiteral("optPerFisica"), false);
        vista.ponMarcado(QStringLiteral("optPerJuridica"), true);
        for (const char* opcion : {"OptUHC", "OptParcela", "OptSuperficie"})
            vista.ponMarcado(QString::fromLatin1(opcion), false);
        estado.limpiarActividadSeleccionada();
        vista.ponDocumentosVisibles(false);
        RecargarSecciones(estado, vista);
        vista.TratarCheck();
        ActualizarMinProductores(estado, vista);
    }
    estado.bCambioSolicitud() = false;
    estado.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
    estado.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
}

}  // namespace pi
