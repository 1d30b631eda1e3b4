#include "operator/GuardadoSeccion.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/cClaseDatosDAO.h"
#include "common/ClavesSolicitud.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "operator/CeldasGuardado.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"
#include "platform/rejilla/Rejilla.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace pi {

SolicitudGuardado solicitudDe(const VistaEditor& vista) {
    const auto t = [&](const char* control) { return vista.texto(QString::fromLatin1(control)); };
    SolicitudGuardado s;
    s.textoCodigo = t("fpCodigo").trimmed();
    s.codigo = s.textoCodigo.toLongLong();
    s.cifNif = t("fpCifNif");
    s.apellido1 = t("fpApell1");
    s.apellido2 = t("fpApell2");
    s.nombre = t("fpNombre");
    return s;
}

ContextoGuardado::ContextoGuardado(ConjuntoSecciones& c, cClaseDatosDAO& d, SolicitudGuardado s,
                                   QString f)
    : conjunto(c), dao(d), solicitud(std::move(s)), formulario(std::move(f)) {}

ContextoGuardado::~ContextoGuardado() = default;

DatosSeccion& ContextoGuardado::seccion(int numero) {
    return conjunto.datos(numero);
}

Guardado::Guardado(EstadoEditor& e, VistaEditor& v, cClaseDatosDAO& d, SolicitudGuardado s,
                   SeccionesEditor* sec)
    : ContextoGuardado(e, d, std::move(s), v.nombre()), estado(e), vista(v), secciones(sec) {}

Guardado::~Guardado() = default;

void Guardado::seccionGuardada(int numero) {
    estado.PonerEstadoRejilla(BarraRefrescar, numero);
}

// The numbers already given count on from the request's largest; past the file's field, the
// request's free numbers are read once and given in order.
struct ContextoGuardado::Contador {
    qint64 ultimo = 0;
    const ClaveFichero* fichero = nullptr;
    QString desde;  // " FROM <table> WHERE <request column> = ?"
    QString valor;  // the column as a whole number
    QSet<qint64> enRejilla;
    bool libresLeidos = false;
    std::vector<qint64> usados;  // the request's numbers within the field, ascending
    size_t posicion = 0;
    qint64 libre = 0;  // the last free number given
};

ContextoGuardado::Contador& ContextoGuardado::contador(const QString& tabla,
                                                       const QString& columna) {
    auto& c = claves_[tabla.toUpper() + QLatin1Char('.') + columna.toUpper()];
    if (c) return *c;
    c = std::make_shared<Contador>();
    c->fichero = claveFichero(tabla, columna);
    c->desde = QStringLiteral(" FROM ") + db::identificadorSql(tabla) + QStringLiteral(" WHERE ") +
               db::identificadorSql(c->fichero ? c->fichero->columnaSolicitud
                                               : QStringLiteral("CI_SOLICITUD")) +
               QStringLiteral(" = ?");
    c->valor =
        QStringLiteral("CAST(") + db::identificadorSql(columna) + QStringLiteral(" AS INTEGER)");
    db::Statement& st =
        sentencia(QStringLiteral("SELECT MAX(") + c->valor + QStringLiteral(")") + c->desde);
    st.reset();
    st.bind(1, solicitud.codigo);
    if (st.step() && !st.isNull(0)) c->ultimo = std::max<qint64>(st.int64(0), 0);
    st.reset();
    return *c;
}

void ContextoGuardado::clavesEnRejilla(const QString& tabla, const QString& columna,
                                       const DatosRejilla& datos, int columnaClave) {
    Contador& c = contador(tabla, columna);
    for (int fila = 0; fila < datos.lNumFilas; ++fila) {
        bool numero = false;
        const qint64 clave = datos.matriz(columnaClave, fila).toLongLong(&numero);
        if (!numero || clave <= 0) continue;
        c.enRejilla.insert(clave);
        c.ultimo = std::max(c.ultimo, clave);
    }
}

qint64 ContextoGuardado::siguienteClave(const QString& tabla, const QString& columna) {
    Contador& c = contador(tabla, columna);
    if (!c.fichero || c.ultimo < c.fichero->maximo) return ++c.ultimo;
    if (!c.libresLeidos) {
        db::Statement& st = sentencia(QStringLiteral("SELECT DISTINCT ") + c.valor + c.desde +
                                      QStringLiteral(" AND ") + c.valor +
                                      QStringLiteral(" BETWEEN 1 AND ? ORDER BY 1"));
        st.reset();
        st.bindAll({solicitud.codigo, c.fichero->maximo});
        while (st.step()) c.usados.push_back(st.int64(0));
        st.reset();
        c.libresLeidos = true;
    }
    while (++c.libre <= c.fichero->maximo) {
        while (c.posicion < c.usados.size() && c.usados[c.posicion] < c.libre) ++c.posicion;
        const bool usado = c.posicion < c.usados.size() && c.usados[c.posicion] == c.libre;
        if (!usado && !c.enRejilla.contains(c.libre)) return c.libre;
    }
    const QString aviso = avisoFilasDeMas(*c.fichero);
    if (!filasDeMas_.contains(aviso) && !avisadas_.contains(aviso)) filasDeMas_ << aviso;
    return ++c.ultimo;
}

void ContextoGuardado::avisarFilasDeMas() {
    while (!filasDeMas_.isEmpty()) {
        const QString aviso = filasDeMas_.takeFirst();
        avisadas_ << aviso;
        PunteroNormal();
        sMostrarMensaje(aviso, QStringLiteral("M"));
    }
}

db::Statement& ContextoGuardado::sentencia(const QString& sql) {
    auto& st = sentencias_[sql];
    if (!st) st = std::make_shared<db::Statement>(baseDatosAbierta().prepare(sql));
    return *st;
}

QString nombreSeccion(int numero) {
    using namespace numero_rejilla;
    switch (numero) {
        case RejillaProductores:
            return QStringLiteral("Productores");
        case RejillaDocumentos:
            return QStringLiteral("Documentación que adjunta");
        case RejillaMarcas:
            return QStringLiteral("Marcas comerciales");
        case RejillaActividades:
        case RejillaActividadesM:
            return QStringLiteral("Actividades");
        case RejillaServTecnicos:
            return QStringLiteral("Servicios técnicos");
        case RejillaUHC:
            return QStringLiteral("Unidades homogéneas de cultivo");
        case RejillaExplotaciones:
            return QStringLiteral("Parcelas agrícolas");
        case RejillaManipuladores:
            return QStringLiteral("Operadores manipuladores");
        case RejillaObtentores:
            return QStringLiteral("Operadores obtentores");
        case RejillaGarantias:
            return QStringLiteral("Garantías de calidad");
        case RejillaParcelas:
            return QStringLiteral("Parcelas");
        case RejillaAPIs:
            return QStringLiteral("Agrupaciones que integran la Unión");
        default:
            return QStringLiteral("Datos de la solicitud");
    }
}

bool ContextoGuardado::ejecutar(const char* procedimiento, const std::function<bool()>& cuerpo) {
    PunteroEspera();
    // A saver starts with no row; one run inside another (the UHC link of a parcel) keeps the
    // row of the saver that runs it.
    if (anidados_ == 0) enFila(-1, -1);
    struct Anidado {
        int& n;
        explicit Anidado(int& a) : n(++a) {}
        ~Anidado() { --n; }
    } anidado(anidados_);
    bool bien = false;
    try {
        bien = cuerpo();
    } catch (const std::exception& e) {
        PunteroNormal();
        informado_ = true;
        const int numero = std::exchange(numeroEnCurso_, -1);
        const int fila = std::exchange(filaEnCurso_, -1);
        const QString nombre = QString::fromLatin1(procedimiento);
        QString texto = QString::fromUtf8(e.what());
        if (numero >= 0) {
            const QString lugar = nombreSeccion(numero);
            if (datosFallo(e).numero == errores::ClaveDuplicada && fila >= 0) {
                // Logged as any failure, told as a plain message that says where.
                MostrarError(e, formulario, nombre, texto, Aviso::SoloRegistro);
                sMostrarMensaje(
                    QStringLiteral("Ese registro ya existe: %1, fila %2.").arg(lugar).arg(fila + 1),
                    QStringLiteral("M"));
                return false;
            }
            texto = lugar + QStringLiteral(": ") + datosFallo(e).descripcion;
        }
        MostrarError(e, formulario, nombre, texto);
        return false;
    }
    PunteroNormal();
    return bien;
}

int columnaSeccion(const DatosRejilla& datos, const QString& clave) {
    const int c = datos.columna(clave);
    if (c < 0)
        fallar(errores::FueraDeIntervalo,
               QStringLiteral("La rejilla no tiene la columna %1").arg(clave));
    return c;
}

namespace {

int estadoFila(const DatosRejilla& datos, int cMod, int fila) {
    const QVariant& v = datos.matriz(cMod, fila);
    return v.isNull() ? 0 : v.toInt();
}

// A stored row: Existe 1. A stored row was changed: Modificado other than 0 (empty counts as
// unchanged).
bool existe(const QVariant& v) {
    return !celdaVacia(v) && v.toString().trimmed() == QLatin1String("1");
}
bool modificado(const QVariant& v) {
    if (celdaVacia(v)) return false;
    bool numero = false;
    const double d = v.toString().trimmed().toDouble(&numero);
    return !numero || d != 0;
}

}  // namespace

void refrescarSeccion(ContextoGuardado& g, int numero) {
    Seccion* s = g.conjunto.seccion(numero);
    if (s && s->jgr) PseudoRebind(*s->jgr, s->jgr->numFilas() - 1);
}

void terminarSeccion(ContextoGuardado& g, int numero) {
    refrescarSeccion(g, numero);
    g.seccion(numero).bCambio = false;
    g.seccionGuardada(numero);
    g.avisarFilasDeMas();
}

bool bGuardarParcial(ContextoGuardado& g, DatosRejilla& datos, int fila, const QString& tabla,
                     const QString& claveRejilla, const Condicion& donde, const QString& claveTabla,
                     bool& nueva) {
    const int cMod = columnaSeccion(datos, QStringLiteral("Modificada"));
    nueva = estadoFila(datos, cMod, fila) == estado_fila::FilaNueva;
    if (nueva) {
        datos.matriz(columnaSeccion(datos, claveRejilla), fila) =
            g.siguienteClave(tabla, claveTabla);
        g.dao.VaciarFila(tabla);
        return true;
    }
    return g.dao.LeerFila(tabla, donde.clausula, donde.valores);
}

bool GuardarPorEstado(ContextoGuardado& g, const SeccionPorEstado& s) {
    DatosRejilla& datos = g.seccion(s.numero).datos;
    refrescarSeccion(g, s.numero);
    if (datos.lNumFilas > 0) {
        const int cMod = columnaSeccion(datos, QStringLiteral("Modificada"));
        const int cSol = columnaSeccion(datos, s.claveSolicitud);
        const int cClave = columnaSeccion(datos, s.claveRejilla);
        const QString ciSolicitud = QStringLiteral("CI_SOLICITUD");
        // A new row never takes a number another row of the grid still holds.
        for (int fila = 0; fila < datos.lNumFilas; ++fila)
            if (estadoFila(datos, cMod, fila) == estado_fila::FilaNueva) {
                g.clavesEnRejilla(s.tabla, s.claveTabla, datos, cClave);
                break;
            }
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            if (estadoFila(datos, cMod, fila) == estado_fila::FilaSinCambios) continue;
            g.enFila(s.numero, fila);
            bool nueva = false;
            if (s.guardarFila) {
                nueva = estadoFila(datos, cMod, fila) == estado_fila::FilaNueva;
                if (nueva) datos.matriz(cClave, fila) = g.siguienteClave(s.tabla, s.claveTabla);
                if (!s.guardarFila(fila, nueva)) return false;
            } else if (!bGuardarParcial(g, datos, fila, s.tabla, s.claveRejilla, s.donde(fila),
                                        s.claveTabla, nueva)) {
                return false;
            } else if (!s.columnas(fila, nueva)) {
                return false;
            } else if (nueva) {
                g.dao.campo(s.tabla, ciSolicitud, g.solicitud.textoCodigo);
                g.dao.campo(s.tabla, s.claveTabla, datos.matriz(cClave, fila));
                g.dao.Nuevo(s.tabla, false);
            } else {
                g.dao.Actualizar(s.tabla, false);
            }
            if (s.despues) s.despues(fila, nueva);
            datos.matriz(cMod, fila) = QVariant::fromValue<qint16>(0);
            datos.matriz(cSol, fila) = g.solicitud.textoCodigo;
        }
        g.enFila(-1, -1);
    }
    terminarSeccion(g, s.numero);
    return true;
}

bool GuardarPorExistencia(ContextoGuardado& g, const SeccionPorExistencia& s) {
    DatosRejilla& datos = g.seccion(s.numero).datos;
    refrescarSeccion(g, s.numero);
    if (datos.lNumFilas > 0) {
        const int cExiste = columnaSeccion(datos, QStringLiteral("Existe"));
        const int cModificado = columnaSeccion(datos, QStringLiteral("Modificado"));
        // A failure names the 1-based row straight after the text.
        const auto falla = [&](const char* texto, int fila) {
            g.ponInformado();
            PunteroNormal();
            sMostrarMensaje(QString::fromUtf8(texto) + QString::number(fila + 1),
                            QStringLiteral("M"));
            return false;
        };
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            const bool almacenado = existe(datos.matriz(cExiste, fila));
            if (almacenado && !modificado(datos.matriz(cModificado, fila))) continue;
            g.enFila(s.numero, fila);
            if (almacenado) {
                const Condicion donde = s.donde(fila);
                if (!g.dao.LeerFila(s.tabla, donde.clausula, donde.valores))
                    return falla("Problemas al intentar leer el registro.", fila);
                s.columnas(fila, false);
                if (!g.dao.Actualizar(s.tabla, false))
                    return falla("Problemas al intentar actualizar el registro.", fila);
            } else {
                g.dao.VaciarFila(s.tabla);
                if (s.nueva) s.nueva(fila);
                s.columnas(fila, true);
                if (!g.dao.Nuevo(s.tabla, false))
                    return falla("Problemas al intentar crear el registro.", fila);
            }
            if (s.despues) s.despues(fila, !almacenado);
            datos.matriz(cExiste, fila) = 1;
            datos.matriz(cModificado, fila) = 0;
        }
        g.enFila(-1, -1);
    }
    terminarSeccion(g, s.numero);
    return true;
}

}  // namespace pi
