// The request's own records: SOL and SOO from its header row, NOT from its notification row.
#include "export/Registros.h"

#include "app/Errores.h"
#include "app/cClaseDatosDAO.h"
#include "common/Superficie.h"
#include "common/Validadores.h"
#include "detail/Explotacion.h"
#include "export/LecturaExportacion.h"
#include "export/LugarFila.h"
#include "export/ParcelasSinFila.h"
#include "platform/core/Contexto.h"

#include <string_view>

namespace pi {

namespace {

// Every field of the layout that comes from a column, read from the row's current row.
ValoresRegistro valoresDeFila(const DisposicionRegistro& d, const Instantanea& fila) {
    ValoresRegistro v;
    for (const CampoRegistro& campo : d.campos) {
        if (campo.deColumna)
            v.insert(QLatin1String(campo.nombre), fila.campo(QLatin1String(campo.nombre)));
    }
    return v;
}

// After the header's or the notification's line was refused: its message says where.
bool rechazarEnCabecera(ContextoExportacion& c, const DisposicionRegistro& d,
                        const Instantanea& fila) {
    return c.salida.rechazarEn(lugarFila(
        d, [&](const char* columna) { return fila.campo(QLatin1String(columna)); }, c.lectura,
        c.codigo));
}

}  // namespace

const DisposicionRegistro& disposicion(const char* tipo, const ContextoExportacion& c) {
    return *disposicionRegistro(QLatin1String(tipo), c.tipoActividad);
}

QString marcaSiNo(const QVariant& valor) {
    return valor.toLongLong() != 0 ? QStringLiteral("S") : QStringLiteral("N");
}

QString numeroRegistro(const QVariant& valor) {
    const QString t = sTextoValor(valor).trimmed();
    return !t.isEmpty() && t.size() < 9 ? sCampoNumerico(t, 9) : t;
}

QVariant numeroRegistro(const ConsultaExportacion& q) {
    ValorAlmacenado a;
    if (!q.almacenado("C_REGISTRO", a) || a.tipo != ValorAlmacenado::Tipo::Texto)
        return numeroRegistro(q.campo("C_REGISTRO"));
    std::string_view t(a.texto, size_t(a.largo));
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x80) return numeroRegistro(q.campo("C_REGISTRO"));
    // Trimmed of white space as QString::trimmed() does it for ASCII.
    const auto blanco = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!t.empty() && blanco(t.front())) t.remove_prefix(1);
    while (!t.empty() && blanco(t.back())) t.remove_suffix(1);
    QByteArray r;
    if (!t.empty() && t.size() < 9) r.fill('0', qsizetype(9 - t.size()));
    r.append(t.data(), qsizetype(t.size()));
    return r;
}

QVariant unidadExportada(const ConsultaExportacion& q) {
    const QVariant unidad = q.campo("C_UNIDAD");
    // The file's reader takes only "HAS." as hectares.
    return esHectareas(unidad) ? QVariant(QLatin1String(kCodigoHectareas)) : unidad;
}

NumerosOcultos::NumerosOcultos(const ContextoExportacion& c, const DisposicionRegistro& d,
                               bool agricola)
    : filas_(c.filasNombradas), agricola_(agricola) {
    for (size_t i = 0; i < d.campos.size(); ++i) {
        const CampoRegistro& campo = d.campos[i];
        if (!campo.deColumna &&
            std::string_view(campo.nombre).find("CICLO") != std::string_view::npos) {
            ciclos_.push_back({i, campo.nombre, 0});
            continue;
        }
        if (campo.deColumna || (qstrcmp(campo.nombre, "CI_PRODUCTOR") != 0 &&
                                qstrcmp(campo.nombre, "CI_UNIAGRO") != 0))
            continue;
        qint64 maximo = 1;
        for (int k = 0; k < campo.ancho; ++k) maximo *= 10;
        campos_.push_back({i, campo.nombre, maximo - 1});
    }
}

void NumerosOcultos::poner(const ConsultaExportacion& q, ValoresCampos& v) const {
    for (const Campo& c : campos_)
        v[c.indice] =
            filas_ ? filas_->valorExportado(q, c.columna, agricola_, c.maximo) : q.campo(c.columna);
    if (ciclos_.empty()) return;
    const bool mostrados =
        !filas_ || q.campo("C_REGLAMENTO").toLongLong() == kReglamentoInvernadero;
    for (const Campo& c : ciclos_) v[c.indice] = mostrados ? q.campo(c.columna) : QVariant();
}

bool escribirFilas(ContextoExportacion& c, ConsultaExportacion& q, const DisposicionRegistro& d,
                   const std::function<void(ValoresCampos&)>& completar) {
    return escribirFilas(c, q, d, ValoresCampos(d.campos.size()), completar);
}

bool escribirFilas(ContextoExportacion& c, ConsultaExportacion& q, const DisposicionRegistro& d,
                   ValoresCampos v, const std::function<void(ValoresCampos&)>& completar) {
    v.resize(d.campos.size());
    while (q.siguiente()) {
        if (completar) completar(v);
        if (!c.salida.escribir(d, q.campos(d, v))) return rechazarEnFila(c, d, q);
        if (c.lineaActividad) c.lineaActividad();
    }
    return true;
}

QString lugarDeFila(ContextoExportacion& c, const DisposicionRegistro& d,
                    const ConsultaExportacion& q) {
    return lugarFila(
        d, [&](const char* columna) { return q.campo(columna); }, c.lectura, c.codigo);
}

bool rechazarEnFila(ContextoExportacion& c, const DisposicionRegistro& d,
                    const ConsultaExportacion& q) {
    return c.salida.rechazarEn(lugarDeFila(c, d, q));
}

bool EjecutarEscritor(const char* procedimiento, const std::function<bool()>& cuerpo) {
    try {
        return cuerpo();
    } catch (const std::exception& e) {
        MostrarError(e, QStringLiteral("Funciones"), QLatin1String(procedimiento));
        return false;
    }
}

bool ExportaSolicitud(const Instantanea& fila, ContextoExportacion& c) {
    return EjecutarEscritor("ExportaSolicitud", [&] {
        const DisposicionRegistro& d = disposicion("SOL", c);
        ValoresRegistro v = valoresDeFila(d, fila);
        // A grouping's header shows no union options and a union's no certification body:
        // what an earlier version stored there goes out empty, as for a request entered today.
        const QString tipo = fila.campo(QStringLiteral("C_TIPO_SOLICITUD")).toString().trimmed();
        if (tipo == QLatin1String("2"))
            for (const char* opcion : {"L_UNION_MINSUP", "L_UNION_MIN50", "T_UNION_EXCEDE"})
                v.insert(QLatin1String(opcion), QVariant());
        if (tipo == QLatin1String("3")) v.insert(QStringLiteral("C_ENTIDAD_CERT"), QVariant());
        // Only "O" exactly is production.
        const bool produccion =
            fila.campo(QStringLiteral("T_TIPO_ACTIVIDAD")).toString() == QLatin1String("O");
        v.insert(QStringLiteral("DIGITO_ACTIVIDAD"),
                 produccion ? QStringLiteral("5") : QStringLiteral("6"));
        return c.salida.escribir(d, v) || rechazarEnCabecera(c, d, fila);
    });
}

bool ExportaSolicitudOperador(const Instantanea& fila, ContextoExportacion& c) {
    return EjecutarEscritor("ExportaSolicitudOperador", [&] {
        const DisposicionRegistro& d = disposicion("SOO", c);
        ValoresRegistro v = valoresDeFila(d, fila);
        v.insert(QStringLiteral("VERSION"), versionPrograma());
        return c.salida.escribir(d, v) || rechazarEnCabecera(c, d, fila);
    });
}

bool ExportaNotificacionesAPI(ContextoExportacion& c) {
    return EjecutarEscritor("ExportaNotificacionesAPI", [&] {
        const Instantanea filas = c.dao.LeerLista(
            QStringLiteral("SELECT * FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = ?"),
            {c.codigo});
        if (filas.alFinal()) return true;
        const DisposicionRegistro& d = disposicion("NOT", c);
        return c.salida.escribir(d, valoresDeFila(d, filas)) || rechazarEnCabecera(c, d, filas);
    });
}

}  // namespace pi
