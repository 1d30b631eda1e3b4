#include "templates/DescargaDatos.h"

#include "app/Globales.h"
#include "common/Comun.h"
#include "common/Validadores.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "templates/EscrituraFichero.h"
#include "templates/Plantillas.h"

#include <QStringList>

#include <vector>

namespace pi {

namespace {

// How a stored value becomes its column's text.
enum class Formato {
    Tal,          // as stored, Null empty
    Ceros2,       // trimmed, zeros before it up to 2 characters (Null as "")
    Ceros3,
    Ceros5,
    SiNo,         // "S" for true, otherwise "N"
    Superficie4,  // "." and exactly four decimals
    Superficie6,  // "." and exactly six decimals
};

struct Columna {
    const char* expresion;
    Formato formato;
};

struct Consulta {
    const char* texto;  // the kind's text
    std::vector<Columna> columnas;
    const char* desde;  // FROM ... WHERE ... ORDER BY, `:codigo` the request
};

// One statement per kind, its columns in the template's order. The lookups of the producer's
// CIF/NIF, the service's NIF and the UHC's name are joins on the request's own rows (each key
// unique within a request): a row whose lookup finds nothing gets an empty value. Rows come
// in a fixed order.
const std::vector<Consulta>& consultas() {
    using F = Formato;
    static const std::vector<Consulta> c = {
        {"PRODUCTORES",
         {{"P.C_TIPO_PERSONA", F::Tal},
          {"P.T_CIFNIF", F::Tal},
          {"P.T_NOMBRE", F::Tal},
          {"P.T_APE1", F::Tal},
          {"P.T_APE2", F::Tal},
          {"P.T_DOMICILIO", F::Tal},
          {"P.T_CODPOS", F::Ceros5},
          {"P.C_PROVINCIA", F::Ceros2},
          {"P.C_MUNICIPIO", F::Ceros3},
          {"P.T_TELEFONO", F::Tal},
          {"P.T_FAX", F::Tal},
          {"P.L_ROTACION", F::SiNo}},
         "FROM SOL_PRODUCTORES_API P WHERE P.CI_SOLICITUD = :codigo ORDER BY P.CI_PRODUCTOR"},
        {"PARCELAS",
         {{"P.C_PROVINCIA", F::Ceros2},
          {"P.C_MUNICIPIO", F::Ceros3},
          {"P.C_POLIGONO", F::Tal},
          {"P.C_PARCELA", F::Tal},
          {"P.N_SUPERFICIE", F::Superficie4},
          {"P.C_UNIDAD", F::Tal},
          {"R.T_CIFNIF", F::Tal},
          {"P.RECINTO", F::Tal}},
         "FROM SOL_PARCELAS_API P LEFT JOIN SOL_PRODUCTORES_API R ON R.CI_SOLICITUD = "
         "P.CI_SOLICITUD AND R.CI_PRODUCTOR = P.CI_PRODUCTOR WHERE P.CI_SOLICITUD = :codigo "
         "ORDER BY P.CI_PARCELA"},
        {"EXPLOTACIONES",
         {{"CASE WHEN :agrupacion <> 0 THEN R.T_CIFNIF ELSE (SELECT T_CIFNIF FROM "
           "SOL_PRODUCTORES_API WHERE CI_SOLICITUD = :codigo ORDER BY CI_PRODUCTOR LIMIT 1) END",
           F::Tal},
          {"E.C_NORDENCE", F::Tal},
          {"E.C_IDPARCELA", F::Tal},
          {"E.C_PROVINCIA", F::Ceros2},
          {"E.C_MUNICIPIO", F::Ceros3},
          {"E.C_POLIGONO", F::Tal},
          {"E.C_PARCELA", F::Tal},
          {"E.RECINTO", F::Tal},
          {"E.C_DIGOPC", F::Tal},
          {"E.N_SUPERFICIE", F::Superficie6},
          {"E.C_UNIDAD", F::Tal},
          {"E.TIPO_SUPERFICIE", F::Tal},
          {"S.T_DNINIF_ST", F::Tal},
          {"E.C_PRODUCTO", F::Tal},
          {"E.C_VARIEDAD", F::Tal},
          {"E.C_CICLO1", F::Tal},
          {"E.C_VARCICLO1", F::Tal},
          {"E.C_CICLO2", F::Tal},
          {"E.C_VARCICLO2", F::Tal},
          {"E.C_CICLO3", F::Tal},
          {"E.C_VARCICLO3", F::Tal},
          {"U.D_UHC", F::Tal}},
         "FROM SOL_EXPLOTACIONES_AGRARIAS E "
         "LEFT JOIN SOL_PRODUCTORES_API R ON R.CI_SOLICITUD = E.CI_SOLICITUD AND "
         "R.CI_PRODUCTOR = E.CI_PRODUCTOR "
         "LEFT JOIN SOL_SERVICIOS_TECNICOS S ON S.CI_SOLICITUD = E.CI_SOLICITUD AND "
         "S.CI_SERTEC = E.CI_SERTEC "
         "LEFT JOIN SOL_UHCS U ON U.CI_SOLICITUD = E.CI_SOLICITUD AND U.CI_UHC = E.CI_UHC "
         "WHERE E.CI_SOLICITUD = :codigo ORDER BY E.C_PRODUCTO, E.CI_EXPLOTACION"},
    };
    return c;
}

const Consulta* consultaDe(const QString& texto) {
    for (const Consulta& c : consultas())
        if (texto == QLatin1String(c.texto)) return &c;
    return nullptr;
}

QString sentencia(const Consulta& c) {
    QStringList expresiones;
    for (const Columna& col : c.columnas) expresiones << QString::fromLatin1(col.expresion);
    return QStringLiteral("SELECT ") + expresiones.join(QStringLiteral(", ")) +
           QLatin1Char(' ') + QString::fromLatin1(c.desde);
}

// A stored text with a TAB or a line break would split its line: blanks take their place.
QString sinSeparadores(QString texto) {
    for (QChar& ch : texto)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return texto;
}

// The surface with "." and a fixed number of decimals, whatever the machine's locale; a
// stored text that is no number is written as it stands.
QString superficie(const QVariant& v, int decimales) {
    if (v.isNull()) return {};
    bool numero = false;
    const double d = v.toDouble(&numero);
    return numero ? QString::number(d, 'f', decimales) : sinSeparadores(v.toString());
}

QString valor(const QVariant& v, Formato f) {
    switch (f) {
        case Formato::Tal:
            return v.isNull() ? QString() : sinSeparadores(v.toString());
        case Formato::Ceros2:
            return sinSeparadores(sCerosIzquierda(v, 2));
        case Formato::Ceros3:
            return sinSeparadores(sCerosIzquierda(v, 3));
        case Formato::Ceros5:
            return sinSeparadores(sCerosIzquierda(v, 5));
        case Formato::SiNo:
            return !v.isNull() && v.toLongLong() != 0 ? QStringLiteral("S") : QStringLiteral("N");
        case Formato::Superficie4:
            return superficie(v, 4);
        case Formato::Superficie6:
            return superficie(v, 6);
    }
    return {};
}

}  // namespace

void escribirFilasDatos(EscrituraFichero& f, const QString& tipo, bool agrupacion,
                       qint64 codigoSolicitud) {
    const Consulta* consulta = consultaDe(tipo);
    if (!consulta) fallar(errores::ArgumentoNoValido, QStringLiteral("Tipo de plantilla: ") + tipo);
    db::Statement st = baseDatosAbierta().prepare(sentencia(*consulta));
    st.bind(QStringLiteral("codigo"), codigoSolicitud);
    if (st.parameterCount() > 1) st.bind(QStringLiteral("agrupacion"), agrupacion);
    QStringList valores;
    while (st.step()) {
        valores.clear();
        for (int i = 0; i < int(consulta->columnas.size()); ++i)
            valores << campoParaPlantilla(
                valor(st.value(i), consulta->columnas[size_t(i)].formato));
        f.linea(valores.join(QLatin1Char('\t')));
    }
}

}  // namespace pi
