// The request's own records: SOL and SOO from its header row, NOT from its notification row.
#include "export/Registros.h"

#include "app/Errores.h"
#include "app/cClaseDatosDAO.h"
#include "common/MarcaSN.h"
#include "common/Superficie.h"
#include "common/Validadores.h"
#include "detail/Explotacion.h"
#include "export/LecturaExportacion.h"
#include "export/LugarFila.h"
#include "export/ParcelasSinFila.h"
#include "platform/core/Contexto.h"
#include "platform/db/Nulos.h"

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

enum class TipoCabecera { Operador, Agrupacion, Union };

// The editor that shows the request's header: a recognition request's type, any other an
// operator request.
TipoCabecera tipoCabecera(const Instantanea& fila) {
    const QString tipo = fila.campo(QStringLiteral("C_TIPO_SOLICITUD")).toString().trimmed();
    if (tipo == QLatin1String("2")) return TipoCabecera::Agrupacion;
    if (tipo == QLatin1String("3")) return TipoCabecera::Union;
    return TipoCabecera::Operador;
}

// A check box's mark as the editors load it: a stored "N" clears the box, anything else ticks
// it.
QString casillaSN(const Instantanea& fila, const char* columna) {
    return marcadoSN(fila.campo(QLatin1String(columna))) ? QStringLiteral("S")
                                                         : QStringLiteral("N");
}

// The certification body as its table spells it: a code stored as typed in another case (an
// earlier version kept it so) is found by the lookups that ignore case, the printed form reads
// the table's, and so does the file. One the table lacks goes out as stored.
QVariant entidadComoEnTabla(cClaseDatosDAO& dao, const QVariant& guardada) {
    if (sTextoValor(guardada).isEmpty()) return guardada;
    const Instantanea t = dao.LeerLista(
        QStringLiteral("SELECT C_ENTIDAD_CERT FROM ENTIDADES_CERT WHERE C_ENTIDAD_CERT = ?"),
        {guardada});
    return t.alFinal() ? guardada : t.campo(0);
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
        const auto vaciar = [&](std::initializer_list<const char*> columnas) {
            for (const char* columna : columnas) v.insert(QLatin1String(columna), QVariant());
        };
        const auto comoCasilla = [&](const char* columna) {
            v.insert(QLatin1String(columna), casillaSN(fila, columna));
        };
        // Only "O" exactly is production; a recognition request has no kind.
        bool produccion =
            fila.campo(QStringLiteral("T_TIPO_ACTIVIDAD")).toString() == QLatin1String("O");
        // What the request's windows do not show goes out as for a request entered today; a
        // box goes out as it shows its stored mark.
        switch (tipoCabecera(fila)) {
            case TipoCabecera::Operador:
                comoCasilla("T_API");
                vaciar({"C_PRODUCTO", "L_UNION_MINSUP", "L_UNION_MIN50", "T_UNION_EXCEDE"});
                break;
            case TipoCabecera::Agrupacion:
                vaciar({"T_API", "L_UNION_MINSUP", "L_UNION_MIN50", "T_UNION_EXCEDE"});
                produccion = false;
                break;
            case TipoCabecera::Union:
                vaciar({"T_API", "C_ENTIDAD_CERT"});
                for (const char* opcion : {"L_UNION_MINSUP", "L_UNION_MIN50", "T_UNION_EXCEDE"})
                    comoCasilla(opcion);
                produccion = false;
                break;
        }
        if (v.contains(QStringLiteral("C_ENTIDAD_CERT")))
            v.insert(QStringLiteral("C_ENTIDAD_CERT"),
                     entidadComoEnTabla(c.dao, v.value(QStringLiteral("C_ENTIDAD_CERT"))));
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
        const auto texto = [&](const char* columna) {
            return vQuitarNulo(fila.campo(QLatin1String(columna))).toString();
        };
        if (tipoCabecera(fila) != TipoCabecera::Operador) {
            // No recognition window shows any of them: blank, the modality too, so that the
            // line keeps its length.
            for (const char* columna :
                 {"INSCRIPCION_O_MODIFICACION", "N_CAMPANYA", "N_COMPARACION_SIGPAC",
                  "C_CRITERIO_CONSTITUCION", "F_AUDITORIA", "T_CARGO_REP"})
                v.insert(QLatin1String(columna), QVariant());
        } else {
            // The modality's options show "Modificación" for "M" only, "Inscripción" else.
            v.insert(QStringLiteral("INSCRIPCION_O_MODIFICACION"),
                     texto("INSCRIPCION_O_MODIFICACION") == QLatin1String("M")
                         ? QStringLiteral("M")
                         : QStringLiteral("A"));
            if (c.tipoActividad == QLatin1String("M")) {
                // Kind "M" hides the criterion, which a save stores as 3, and the audit date.
                v.insert(QStringLiteral("C_CRITERIO_CONSTITUCION"), 3);
                v.insert(QStringLiteral("F_AUDITORIA"), QVariant());
            } else {
                const QString criterio = texto("C_CRITERIO_CONSTITUCION");
                const bool elegido = criterio == QLatin1String("1") ||
                                     criterio == QLatin1String("2") ||
                                     criterio == QLatin1String("3");
                v.insert(QStringLiteral("C_CRITERIO_CONSTITUCION"),
                         elegido ? QVariant(criterio) : QVariant());
            }
        }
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
