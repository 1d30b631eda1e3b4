/*
 * Splits and builds register numbers, reads a product's unit and guarantees from the database, and
 * formats quantity cells with two decimals for the operator editors.
 */
#include "detail/ReglasOperadores.h"

#include "common/Cantidad.h"
#include "platform/db/Database.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"

namespace pi {

PartesRegistro PartesRegistroMostrado(const QString& mostrado) {
    // Fixed positions: "01/04-00123" gives "01", "04" and "00123"; a shorter text gives shorter or
    // empty parts.
    return {mostrado.left(2), mostrado.mid(3, 2), mostrado.mid(6, 5)};
}

QString RegistroParaFila(const QString& provincia, const QString& numero) {
    if (provincia.isEmpty() || numero.isEmpty()) return {};
    // For example province "04" and number "00123" give "010400123".
    return QStringLiteral("01") + provincia + numero;
}

QString UnidadDeProducto(db::Connection& bd, const QString& codProducto) {
    if (codProducto.isEmpty()) return {};
    db::Statement s =
        bd.prepare(QStringLiteral("SELECT D_UNIDAD_PROD FROM PRODUCTOS WHERE C_PRODUCTO = ?"));
    s.bind(1, codProducto);
    return s.step() ? vQuitarNulo(s.value(0)).toString() : QString();
}

std::vector<ElementoLista> GarantiasDeProducto(db::Connection& bd, const QString& codProducto) {
    db::Statement s =
        bd.prepare(QStringLiteral("SELECT C_GARANTIA, D_GARANTIA FROM IDENTIFICACION_GARANTIAS "
                                  "WHERE C_GARANTIA IN (SELECT C_GARANTIA FROM GARANTIAS_PRODUCTOS "
                                  "WHERE C_PRODUCTO = ?) ORDER BY D_GARANTIA"));
    s.bind(1, codProducto);
    std::vector<ElementoLista> garantias;
    while (s.step())
        garantias.push_back({s.value(0).toLongLong(), vQuitarNulo(s.value(1)).toString()});
    return garantias;
}

QString CantidadMostrada(const QVariant& celda) {
    std::optional<Cantidad> cantidad;
    try {
        // A text that is no quantity throws and is shown unchanged; an empty cell reads as none
        // and gives "".
        cantidad = leerCantidad(celda);
    } catch (const std::exception&) {
        return celda.toString();
    }
    if (!cantidad) return {};
    // Whole hundredths, half away from zero.
    const qint64 d = cantidad->diezmilesimas();
    // Integer division cuts toward zero, so adding or taking 50 first rounds half away from it:
    // 12345050 ten-thousandths (1234,5050) give 123451 hundredths, shown "1.234,51"; -125 gives
    // -1, shown "-0,01".
    const qint64 centesimas = (d < 0 ? d - 50 : d + 50) / 100;
    const qint64 absoluto = centesimas < 0 ? -centesimas : centesimas;
    // The sign is written apart from the absolute digits, so a value below one unit, whose whole
    // part is 0, keeps its minus.
    return QLatin1String(centesimas < 0 ? "-" : "") +
           text::agruparMiles(QString::number(absoluto / 100)) + QLatin1Char(',') +
           QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace pi
