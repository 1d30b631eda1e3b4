/*
 * Builds the read-only list of a request's parcels. One static table of column descriptions, in
 * the order of the query's fields, drives the grid set-up: key, caption, width, place and whether
 * a column shows. The load passes the request code to the shared grid loader with the list's named
 * query, and the formatter turns raw cell values into the texts the list shows.
 */
#include "detail/ListaExplotaciones.h"

#include "common/CargaRejilla.h"
#include "platform/db/Database.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "platform/text/FormatoEs.h"

namespace pi {

const std::vector<ColumnaExplotacion>& columnasExplotaciones() {
    // A function-local static, built on the first call. A null caption or a place of 0 marks a
    // hidden column, and a width of 0 gives the default width; "Servicio técnico" is shown at
    // place 13 with that default width.
    static const std::vector<ColumnaExplotacion> columnas = {
        {"codexpagr", nullptr, 0, 0},
        {"codsol", nullptr, 0, 0},
        {"codreglamento", nullptr, 0, 0},
        {"D_REGLAMENTO", "Cultivo o Reglamento", 2, 2505},
        {"codprod", nullptr, 0, 0},
        {"Producto", "Producto", 3, 1005},
        {"C_VARIEDAD", nullptr, 0, 0},
        {"D_VARIEDAD", "Variedad", 4, 2295},
        {"codprov", nullptr, 0, 0},
        {"Provincia", "Provincia", 5, 855},
        {"codmuni", nullptr, 0, 0},
        {"Municipio", "Municipio", 6, 1995},
        {"Polígono", "Políg.", 7, 450},
        {"Parcela", "Parcela", 8, 615},
        {"recinto", "Recinto", 9, 615},
        {"codproductor", nullptr, 0, 0},
        {"Productor", "Productor", 10, 2505},
        {"Superficie", "Superficie P.I.", 11, 1095},
        {"codunidad", nullptr, 0, 0},
        {"Unidad medida", "U. medida", 12, 900},
        {"codservt", nullptr, 0, 0},
        {"Servicio técnico", "Servicio técnico", 13, 0},
        {"coduhc", nullptr, 0, 0},
        {"UHC", "UHC", 14, 0},
        {"codUAL", nullptr, 0, 0},
        {"Unidad agrológica", "Unidad agrológica", 0, 0},
        {"C_PARCELAAG", "Código Parcela Agrícola", 1, 2505},
    };
    return columnas;
}

void PrepararColumnasExplotaciones(RejillaMatriz& rejilla, bool verProductor) {
    rejilla.quitarColumnas();
    for (const ColumnaExplotacion& c : columnasExplotaciones()) {
        const QString clave = QString::fromUtf8(c.clave);
        // A column shows only with a place above 0, so "Unidad agrológica" stays hidden despite
        // its caption; "Productor" also needs verProductor.
        const bool visible = c.lugar > 0 && (verProductor || clave != QLatin1String("Productor"));
        // Hidden key columns have no caption and take their key as the caption.
        ColumnaRejilla& columna = rejilla.anadirColumna(
            clave, c.titulo ? QString::fromUtf8(c.titulo) : clave, c.anchoTwips, visible);
        columna.editable = false;
        // Only the surface column is right-aligned.
        columna.derecha = clave == QLatin1String("Superficie");
    }
    // No cell is editable and rows can be neither added nor deleted, so the list stays read-only.
    rejilla.ponPermitirEditar(false);
    rejilla.ponPermitirAnadir(false);
    rejilla.ponPermitirBorrar(false);
}

void CargarExplotacionesSolicitud(Rejilla& rejilla, DatosRejilla& datos, qint64 codigoSolicitud) {
    // The request code goes in as a 64-bit QVariant, the only bound value.
    CargaDatosGridEx(rejilla, QString::fromLatin1(kConsultaExplotacionesSolicitud), datos, true,
                     {QVariant::fromValue(codigoSolicitud)});
}

QString CodigoParcelaAgrupado(const QString& codigo) {
    // An empty code comes back as it is, with no dashes.
    if (codigo.isEmpty()) return codigo;
    // One allocation: listings cut the code of every row.
    constexpr int kGrupos[][2] = {{0, 2}, {2, 3}, {5, 3}, {8, 5}, {13, 5}, {18, 2}};
    const QStringView c(codigo);
    QString agrupado;
    // Room for the code plus the five dashes.
    agrupado.reserve(codigo.size() + 5);
    for (const auto& g : kGrupos) {
        // A dash goes before every group except the first.
        if (g[0] > 0) agrupado.append(QLatin1Char('-'));
        agrupado.append(c.mid(g[0], g[1]));
    }
    return agrupado;
}

QVariant FormatoExplotacion(const QString& clave, const QVariant& valor) {
    // Null values pass through untouched, so empty cells stay empty.
    if (valor.isNull()) return valor;
    // Only a numeric surface is formatted; any other surface value is shown as it is.
    if (clave == QLatin1String("Superficie") && db::esNumerico(valor))
        return text::formatoNumero(valor.toDouble(), 6);
    if (clave == QLatin1String("C_PARCELAAG")) return CodigoParcelaAgrupado(valor.toString());
    return valor;
}

}  // namespace pi
