#include "export/ParcelasSinFila.h"

#include "common/EstadoSecciones.h"
#include "common/MarcaSN.h"
#include "common/TablasRejillas.h"
#include "export/Disposiciones.h"
#include "export/LecturaExportacion.h"
#include "export/LugarFila.h"
#include "platform/db/Database.h"

#include <QByteArray>
#include <QStringList>

#include <set>
#include <string_view>
#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

// How many parcels the refusal names before "y N más".
constexpr int kNombradas = 10;

struct Nombrada {
    const char* columna;  // in the parcel and in the table of the rows it names
    const char* tabla;
    const char* falta;    // what the parcel lacks, for the user
    const char* genero;   // for the refusal's opening: "un productor"
};

// The table a grid lists for the kind.
const char* tablaDe(int numero, const char* tipoActividad = "") {
    return tablaDeRejilla(numero, QLatin1String(tipoActividad)).tabla;
}

const Nombrada kProductor{"CI_PRODUCTOR", tablaDe(RejillaProductores), "su productor",
                          "un productor"};
const Nombrada kUHC{"CI_UHC", tablaDe(RejillaUHC), "su UHC", "una UHC"};
const Nombrada kServicio{"CI_SERTEC", tablaDe(RejillaServTecnicos), "su servicio técnico",
                         "un servicio técnico"};
// Shown by no window: never refused, only written or left empty.
const Nombrada kUnidadAgrologica{"CI_UNIAGRO", "SOL_UNIDADES_AGROLOGICAS", "", ""};

struct TablaParcelas {
    const char* tipo;  // the record that writes them
    const char* tipoActividad;  // the export's kind that writes them; "" every kind
    const char* tabla;
    std::vector<Nombrada> nombradas;
    QString condicion;  // which of the request's parcels the export writes
};

// The producer of an agricultural parcel is offered only with the API mark: without it the
// refusal and FilasNombradas leave it out of the EXP list.
const TablaParcelas kTablas[] = {
    {"PAR", "", tablaDe(RejillaParcelas), {kProductor, kUHC}, {}},
    // Only the parcels of the request's activities are written.
    {"EXP",
     "O",
     tablaDe(RejillaExplotaciones, "O"),
     {kProductor, kUHC, kServicio},
     QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 a WHERE a.CI_SOLICITUD = r.CI_SOLICITUD AND "
                    "a.C_REGLAMENTO = r.C_REGLAMENTO AND a.C_PRODUCTO = r.C_PRODUCTO)")
         .arg(QLatin1String(tablaDe(RejillaActividades, "O")))},
};

// Whether the request's editor shows its API mark ticked; a request not stored has none.
bool marcaApi(db::Connection& bd, qint64 codigo) {
    const QVariant marca = bd.scalar(
        QStringLiteral("SELECT IFNULL(T_API, '') FROM SOLICITUDES WHERE CI_SOLICITUD = ?"),
        {codigo});
    return marca.isValid() && marcadoSN(marca);
}

QString l(const char* t) {
    return QString::fromUtf8(t);
}

// Whether the parcel `r` names a number (none: Null, 0 or an empty text, which the file writes
// as zeros) that no row of the request holds, as its grid joins them.
QString sinFila(const Nombrada& n) {
    const QString c = QStringLiteral("r.") + l(n.columna);
    return QStringLiteral(
               "(%1 <> 0 AND trim(%1) <> '' AND NOT EXISTS (SELECT 1 FROM %2 x WHERE "
               "x.CI_SOLICITUD = r.CI_SOLICITUD AND x.%3 = %1))")
        .arg(c, l(n.tabla), l(n.columna));
}

// "a, b y c" (or "a, b o c").
QString enumerar(const QStringList& partes, const QString& conjuncion) {
    if (partes.size() < 2) return partes.join(QString());
    return QStringList(partes.mid(0, partes.size() - 1)).join(QStringLiteral(", ")) +
           QLatin1Char(' ') + conjuncion + QLatin1Char(' ') + partes.last();
}

// The column that says whether the parcel lacks its i-th named row.
QByteArray columnaFalta(size_t i) {
    return QByteArrayLiteral("PI_FALTA_") + QByteArray::number(qulonglong(i));
}

// The kinds of rows a parcel names, in FilasNombradas' order.
const Nombrada* const kClases[] = {&kProductor, &kUHC, &kServicio, &kUnidadAgrologica};

// Whether a parcel's value names a number (the same as sinFila's first two terms) and, if so,
// whether `numeros` lacks it.
bool nombraSinFila(const QVariant& v, const QSet<qint64>& numeros) {
    switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return false;
        case QMetaType::LongLong:
        case QMetaType::Int:
            return v.toLongLong() != 0 && !numeros.contains(v.toLongLong());
        case QMetaType::Double: {
            const double d = v.toDouble();
            if (d == 0) return false;
            return d != double(qint64(d)) || !numeros.contains(qint64(d));
        }
        default:
            // A text an integer column kept is no number: no row holds it.
            return !v.toString().trimmed().isEmpty();
    }
}

}  // namespace

FilasNombradas::FilasNombradas(db::Connection& bd, qint64 codigo) {
    QStringList partes;
    for (size_t i = 0; i < std::size(kClases); ++i)
        partes << QStringLiteral("SELECT %1, %2 FROM %3 WHERE CI_SOLICITUD = ?1")
                      .arg(i)
                      .arg(l(kClases[i]->columna), l(kClases[i]->tabla));
    db::Statement s = bd.prepare(partes.join(QStringLiteral(" UNION ALL ")));
    s.bind(1, codigo);
    while (s.step())
        if (s.value(1).typeId() == QMetaType::LongLong)
            numeros_[size_t(s.int64(0))].insert(s.int64(1));
    api_ = marcaApi(bd, codigo);
}

bool FilasNombradas::faltaAlguna(const ConsultaExportacion& q, bool agricola) const {
    for (size_t i = (agricola && !api_) ? 1u : 0u; i < (agricola ? 3u : 2u); ++i)
        if (nombraSinFila(q.campo(kClases[i]->columna), numeros_[i])) return true;
    return false;
}

QVariant FilasNombradas::valorExportado(const ConsultaExportacion& q, const char* columna,
                                        bool agricola, qint64 maximo) const {
    const bool productor = qstrcmp(columna, kProductor.columna) == 0;
    const QVariant v = q.campo(columna);
    if (productor && (!agricola || api_)) return v;
    const QSet<qint64>& numeros = numeros_[productor ? 0 : 3];
    const bool nombrada = !nombraSinFila(v, numeros) && v.toLongLong() <= maximo;
    return nombrada ? v : QVariant();
}

std::optional<QString> parcelasSinFilaNombrada(db::Connection& bd, qint64 codigo,
                                               const QString& tipoActividad, bool imprimir) {
    LecturaExportacion lectura(bd);
    QStringList lineas;
    std::set<std::string_view> faltan;  // the columns the named parcels lack a row for
    qint64 total = 0;
    std::optional<bool> api;
    for (const TablaParcelas& t : kTablas) {
        if (*t.tipoActividad && tipoActividad != l(t.tipoActividad)) continue;
        const DisposicionRegistro* d = disposicionRegistro(l(t.tipo), tipoActividad);
        if (!d) continue;
        std::vector<Nombrada> nombradas = t.nombradas;
        if (qstrcmp(t.tipo, "EXP") == 0) {
            if (!api) api = marcaApi(bd, codigo);
            if (!*api) nombradas.erase(nombradas.begin());
        }
        QStringList faltas, alguna;
        for (size_t i = 0; i < nombradas.size(); ++i) {
            faltas << sinFila(nombradas[i]) + QStringLiteral(" AS ") +
                          QString::fromLatin1(columnaFalta(i));
            alguna << sinFila(nombradas[i]);
        }
        ConsultaExportacion& q = lectura.consulta(
            QStringLiteral("SELECT r.*, %1 FROM %2 r WHERE r.CI_SOLICITUD = ?1 AND (%3)%4 "
                           "ORDER BY r.Id")
                .arg(faltas.join(QStringLiteral(", ")), l(t.tabla),
                     alguna.join(QStringLiteral(" OR ")), t.condicion));
        q.abrir({codigo});
        while (q.siguiente()) {
            ++total;
            if (lineas.size() >= kNombradas) continue;
            QStringList falta;
            for (size_t i = 0; i < nombradas.size(); ++i) {
                if (!q.campo(columnaFalta(i).constData()).toBool()) continue;
                falta << l(nombradas[i].falta);
                faltan.insert(nombradas[i].columna);
            }
            lineas << lugarFila(
                          *d, [&](const char* columna) { return q.campo(columna); }, lectura,
                          codigo) +
                          QStringLiteral(": ") + enumerar(falta, QStringLiteral("y")) +
                          (falta.size() > 1 ? QStringLiteral(" no están en la solicitud.")
                                            : QStringLiteral(" no está en la solicitud."));
        }
    }
    if (total == 0) return std::nullopt;
    QStringList generos;
    for (const Nombrada* n : {&kProductor, &kUHC, &kServicio})
        if (faltan.count(n->columna)) generos << l(n->genero);
    // Only a UHC is feminine; with any other the words agree with the masculine.
    const bool femenino = faltan.size() == 1 && faltan.count(kUHC.columna);
    QString texto =
        (imprimir ? QStringLiteral("No se ha impreso la solicitud: ")
                  : QStringLiteral("No se puede generar el fichero de exportación: ")) +
        (total == 1 ? QStringLiteral("esta parcela nombra ")
                    : QStringLiteral("estas parcelas nombran ")) +
        enumerar(generos, QStringLiteral("o")) +
        QStringLiteral(
            " que la solicitud no tiene y que su rejilla muestra %1. Elija en %2 %3 "
            "que la solicitud tenga y guarde los cambios.")
            .arg(femenino ? QStringLiteral("vacía") : QStringLiteral("vacío"),
                 total == 1 ? QStringLiteral("la parcela") : QStringLiteral("cada parcela"),
                 femenino ? QStringLiteral("una") : QStringLiteral("uno")) +
        QLatin1Char('\n') + lineas.join(QLatin1Char('\n'));
    if (total > lineas.size()) texto += QStringLiteral("\ny %1 más.").arg(total - lineas.size());
    return texto;
}

}  // namespace pi
