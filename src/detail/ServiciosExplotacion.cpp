/*
 * Loads the lists that an explotación's plot detail offers and fills ValoresExplotacion from the
 * caller's row. On leaving the province, municipality and variety fields, it keeps their codes and
 * names in step. Codes are zero-filled to a fixed width by sFormatoCodigo, and every lookup passes
 * them as bound parameters. The province comes before the municipality: a changed province empties
 * the municipality, and a municipality left without a province looks its province up. The file
 * also gives the required fields and the legend of the plot code.
 */
#include "detail/ServiciosExplotacion.h"

#include "common/DatosRejilla.h"
#include "common/Detalle.h"
#include "detail/ListasSolicitud.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

namespace pi {

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// A missing row, an invalid QVariant, gives nullopt, while a NULL value gives an empty text.
// Callers can therefore tell "not found" from "found but blank".
std::optional<QString> texto(const QVariant& valor) {
    if (!valor.isValid()) return std::nullopt;
    return valor.isNull() ? QString() : valor.toString();
}

}  // namespace

ListasExplotacion CargarListas(db::Connection& bd, const ValoresExplotacion& v) {
    ListasExplotacion l;
    const QVariant solicitud = vCodigo(v.codSolicitud);
    // Producers are listed only when the detail carries one, leaving out rotation rows. Each is
    // labelled "CIF - name surname surname", with NULL parts read as empty.
    if (v.conProductor) {
        l.productores = LeerEntradas(
            bd,
            QStringLiteral("SELECT CI_PRODUCTOR, ifnull(T_CIFNIF, '') || ' - ' || "
                           "ifnull(T_NOMBRE, '') || ' ' || ifnull(T_APE1, '') || ' ' || "
                           "ifnull(T_APE2, '') FROM SOL_PRODUCTORES_API "
                           "WHERE CI_SOLICITUD = ?1 AND NOT L_ROTACION "
                           "ORDER BY T_NOMBRE, T_APE1, T_APE2"),
            {solicitud}, false);
    }
    l.servicios = ServiciosSolicitud(bd, v.codSolicitud);
    l.uhcs = LeerEntradas(bd,
                          QStringLiteral("SELECT CI_UHC, D_UHC FROM SOL_UHCS "
                                         "WHERE CI_SOLICITUD = ?1 ORDER BY D_UHC"),
                          {solicitud}, false);
    l.unidades = LeerEntradas(
        bd, QStringLiteral("SELECT Id, D_UNIDAD FROM UNIDADES_MEDIDA ORDER BY D_UNIDAD"), {},
        false);
    // Cycle products are read only for a greenhouse, so other details leave that list empty.
    if (v.invernadero()) {
        l.productosCiclo = LeerEntradas(
            bd,
            QStringLiteral("SELECT CAST(C_PRODUCTO AS INTEGER), D_PRODUCTO FROM PRODUCTOS "
                           "WHERE C_REGLAMENTO = ?1 AND L_PERTENECE_HORTICOLA "
                           "ORDER BY D_PRODUCTO"),
            {vCodigo(v.codReglamento)}, true);
        // The blank entry is there even when the regulation has no such product.
        if (l.productosCiclo.empty()) l.productosCiclo.push_back({});
    }
    return l;
}

std::vector<EntradaLista> VariedadesCiclo(db::Connection& bd, qint64 producto,
                                          const QString& codReglamento) {
    // The product code is bound as text. A blank entry is added when nothing matches, so the list
    // is never empty.
    std::vector<EntradaLista> l = LeerEntradas(
        bd,
        QStringLiteral("SELECT C_VARIEDAD, D_VARIEDAD FROM VARIEDADES "
                       "WHERE C_PRODUCTO = ?1 AND C_REGLAMENTO = ?2 ORDER BY D_VARIEDAD"),
        {QString::number(producto), vCodigo(codReglamento)}, true);
    if (l.empty()) l.push_back({});
    return l;
}

void ElegirProductoCiclo(db::Connection& bd, ValoresExplotacion& v, int ciclo,
                         const Seleccion& producto) {
    // ciclo counts from 1, so 1 to 3 select the three cycles. Choosing a product drops the chosen
    // variety and reloads the variety list.
    CicloExplotacion& c = v.ciclos[ciclo - 1];
    c.producto = producto;
    c.variedad = {};
    c.variedades = VariedadesCiclo(bd, producto.entrada.clave, v.codReglamento);
}

QString sFormatoCodigo(const QString& texto, int ancho) {
    // A text iCodigo cannot read comes back unchanged. Otherwise "7" at width 2 gives "07", and a
    // longer number such as "1234" at width 3 stays "1234", since nothing is cut.
    const auto n = iCodigo(texto);
    if (!n) return texto;
    return QString::number(*n).rightJustified(ancho, QLatin1Char('0'));
}

QString sFormatoSuperficie(const QVariant& superficie, int decimales) {
    // Null gives empty text. A number, or text that reads as one, is formatted with that many
    // decimals, and unreadable text is shown as it is.
    if (superficie.isNull()) return {};
    std::optional<double> valor;
    if (db::esNumerico(superficie))
        valor = superficie.toDouble();
    else
        valor = text::leerNumero(superficie.toString().trimmed());
    return valor ? text::formatoNumero(*valor, decimales, true) : superficie.toString();
}

void CargaDatos(db::Connection& bd, Rejilla& r, const ListasExplotacion& listas,
                ValoresExplotacion& v) {
    // The product's name is read in every mode, and a missing product leaves it empty.
    v.producto = texto(bd.scalar(QStringLiteral("SELECT D_PRODUCTO FROM PRODUCTOS "
                                                "WHERE C_PRODUCTO = ?1 LIMIT 1"),
                                 {v.codProducto}))
                     .value_or(QString());
    // A new plot only gets subrecinto "0", and the row is not read.
    if (v.modo == ModoDetalle::Nuevo) {
        v.subrecinto = QStringLiteral("0");
        return;
    }
    const auto celda = [&](const char* clave) {
        return vDameValorR(r, QString::fromLatin1(clave)).toString();
    };
    // The province before the municipality: a changed province code clears the municipality.
    v.codProvincia = sFormatoCodigo(celda("C_PROVINCIA"), 2);
    v.provincia = celda("D_PROVINCIA");
    v.codMunicipio = sFormatoCodigo(celda("C_MUNICIPIO"), 3);
    v.municipio = celda("D_MUNICIPIO");
    v.parcela = celda("C_PARCELA");
    v.nOrden = celda("C_NORDENCE");
    v.idParcela = celda("C_IDPARCELA");
    v.subrecinto = celda("C_DIGOPC");
    v.unidad = EntradaPorTexto(listas.unidades, celda("D_UNIDAD"));
    v.poligono = celda("C_POLIGONO");
    v.servicio = EntradaPorClaveOTexto(listas.servicios, celda("CI_SERTEC"), celda("T_TITULACION"), 1);
    // Only looked at, the variety's code shows as stored, a short one too.
    v.codVariedad = v.modo == ModoDetalle::Ver ? celda("C_VARIEDAD")
                                               : sFormatoCodigo(celda("C_VARIEDAD"), 2);
    if (!v.codVariedad.isEmpty()) v.variedad = celda("D_VARIEDAD");
    v.superficie = sFormatoSuperficie(vDameValorR(r, QStringLiteral("N_SUPERFICIE")));
    v.uhc = celda("D_UHC");
    v.uhcElegida = EntradaPorTexto(listas.uhcs, v.uhc);
    v.recinto = celda("RECINTO");
    v.tipoSuperficie = celda("TIPO_SUPERFICIE");
    for (int n = 1; n <= 3; ++n) {
        CicloExplotacion& c = v.ciclos[n - 1];
        const QString producto = vDameValorR(r, s("C_CICLO%1").arg(n)).toString();
        const QString variedad = vDameValorR(r, s("C_VARCICLO%1").arg(n)).toString();
        // A product code that is not a positive number empties the whole cycle.
        if (iCodigo(producto).value_or(0) <= 0) {
            c = {};
            continue;
        }
        // This reloads the variety list for the product before the variety is looked up in it.
        ElegirProductoCiclo(bd, v, n, EntradaPorClave(listas.productosCiclo, *iCodigo(producto), 1));
        // The blank entry carries 0 too: the undefined variety is found by its name.
        c.variedad = variedad == QLatin1String("0")
                         ? EntradaPorTexto(c.variedades, s("NO DEFINIDA"))
                         : EntradaPorClave(c.variedades, iCodigo(variedad).value_or(-1), 1);
    }
    if (v.conProductor)
        v.productor =
            EntradaPorClaveOTexto(listas.productores, celda("CI_PRODUCTOR"),
                           celda("T_CIFNIF") + QStringLiteral(" - ") + celda("T_NOMBRE"), 0);
    v.codParcela = celda("C_PARCELAAG");
}

SelectorVariedad DatosSelectorVariedad(const ValoresExplotacion& v) {
    // Without a product the picker lists every variety with no filter. Otherwise its filter is the
    // regulation and product codes joined by "|".
    if (v.codProducto.trimmed().isEmpty())
        return {QStringLiteral("lookTodas las variedades"), QString(), true};
    return {QStringLiteral("lookVariedades"),
            v.codReglamento.trimmed() + QLatin1Char('|') + v.codProducto.trimmed(), false};
}

std::optional<QString> NombreVariedad(db::Connection& bd, const ValoresExplotacion& v) {
    // An empty code skips the query. A variety not found gives nullopt, which leaves the shown
    // name unchanged in PerderFocoVariedad.
    if (v.codVariedad.trimmed().isEmpty()) return std::nullopt;
    return texto(
        bd.scalar(QStringLiteral("SELECT D_VARIEDAD FROM VARIEDADES WHERE C_VARIEDAD = ?1 "
                                 "AND C_PRODUCTO = ?2 AND C_REGLAMENTO = ?3 LIMIT 1"),
                  {vCodigo(v.codVariedad), v.codProducto.trimmed(), vCodigo(v.codReglamento)}));
}

std::optional<QString> NombreProvinciaPropia(db::Connection& bd, const QString& codProvincia) {
    if (codProvincia.trimmed().isEmpty()) return std::nullopt;
    // Only provinces flagged L_PERT_BRENOVIA 'S' are found, so a province outside them keeps the
    // name already shown.
    return texto(bd.scalar(QStringLiteral("SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = "
                                          "?1 AND L_PERT_BRENOVIA = 'S' LIMIT 1"),
                           {vCodigo(codProvincia)}));
}

std::optional<QString> NombreMunicipio(db::Connection& bd, const QString& codProvincia,
                                       const QString& codMunicipio) {
    return texto(bd.scalar(QStringLiteral("SELECT D_MUNICIPIO FROM MUNICIPIOS WHERE C_PROVINCIA = "
                                          "?1 AND C_CATASTRAL = ?2 LIMIT 1"),
                           {vCodigo(codProvincia), vCodigo(codMunicipio)}));
}

std::optional<QString> ProvinciaDeMunicipio(db::Connection& bd, const QString& codMunicipio,
                                            const QString& municipio) {
    // The municipality is matched by its cadastral code and its shown name, within a flagged
    // province.
    return texto(bd.scalar(QStringLiteral("SELECT M.C_PROVINCIA FROM MUNICIPIOS M "
                                          "JOIN PROVINCIAS P ON P.C_PROVINCIA = M.C_PROVINCIA "
                                          "WHERE M.C_CATASTRAL = ?1 AND M.D_MUNICIPIO = ?2 "
                                          "AND P.L_PERT_BRENOVIA = 'S' LIMIT 1"),
                           {vCodigo(codMunicipio), municipio}));
}

void CambioProvincia(ValoresExplotacion& v, bool asignandoProvincia) {
    // While the detail itself writes the province of a found municipality, the municipality must
    // survive, so nothing is cleared.
    if (asignandoProvincia) return;
    if (v.codProvincia.trimmed().isEmpty()) v.provincia.clear();
    v.codMunicipio.clear();
    v.municipio.clear();
}

void PerderFocoProvincia(db::Connection& bd, ValoresExplotacion& v) {
    if (v.codProvincia.trimmed().isEmpty()) {
        v.provincia.clear();
        return;
    }
    // An unknown code keeps the old name but is still zero-filled.
    if (const auto nombre = NombreProvinciaPropia(bd, v.codProvincia)) v.provincia = *nombre;
    v.codProvincia = sFormatoCodigo(v.codProvincia, 2);
}

std::optional<Rechazo> PerderFocoMunicipio(db::Connection& bd, ValoresExplotacion& v,
                                           bool buscandoMunicipio) {
    const bool conProvincia = !v.codProvincia.trimmed().isEmpty();
    if (v.codMunicipio.trimmed().isEmpty()) {
        v.municipio.clear();
        return std::nullopt;
    }
    if (conProvincia) {
        v.codMunicipio = sFormatoCodigo(v.codMunicipio, 3);
        // A name not found refuses the code unless the municipality picker is in use. In that case
        // the current name is kept and nothing is refused.
        if (const auto nombre = NombreMunicipio(bd, v.codProvincia, v.codMunicipio)) {
            v.municipio = *nombre;
        } else if (!buscandoMunicipio) {
            v.municipio.clear();
            return Rechazo{s("El codigo catastral que ha escrito no pertenece a ningún municipio"),
                           s("fpCodMun")};
        }
        return std::nullopt;
    }
    // Without a province, a match writes the province, which ComprobarProvinciaExplotacion then
    // checks. A refusal there returns before the municipality is zero-filled, and no match changes
    // nothing and refuses nothing.
    if (const auto provincia = ProvinciaDeMunicipio(bd, v.codMunicipio, v.municipio)) {
        v.codProvincia = sFormatoCodigo(*provincia, 2);
        if (auto r = ComprobarProvinciaExplotacion(bd, v)) return r;
        v.codMunicipio = sFormatoCodigo(v.codMunicipio, 3);
    }
    return std::nullopt;
}

void PerderFocoVariedad(db::Connection& bd, ValoresExplotacion& v) {
    if (v.codVariedad.trimmed().isEmpty()) {
        v.variedad.clear();
        return;
    }
    // As with the province, an unknown code keeps the old name and is still zero-filled.
    if (const auto nombre = NombreVariedad(bd, v)) v.variedad = *nombre;
    v.codVariedad = sFormatoCodigo(v.codVariedad, 2);
}

QStringList CamposObligatorios(bool conProductor, bool invernadero) {
    // Twelve fields are always required. The producer is added when the detail has one, and a
    // greenhouse adds the first cycle's product and variety.
    QStringList campos = {s("fpCodPrv"),     s("fpCodMun"),          s("fpPoligono"),
                          s("fpParcela"),    s("fpCodVar"),          s("fpSuperficie"),
                          s("fpRecinto"),    s("cboTipoSuperficie"), s("cboUnidad"),
                          s("cboServicioT"), s("fpDigOpc"),          s("fpNOrdenCE")};
    if (conProductor) campos << s("cboProductor");
    if (invernadero) campos << s("cboProductoC1") << s("cboVariedadC1");
    return campos;
}

QString TextoLeyenda(bool invernadero) {
    const QString grupo = QStringLiteral("SS");
    // The header names the plot kind, and "SS" stands for the subrecinto in both the pattern and
    // its last line, all joined by newlines.
    return QStringList{s("Código %1  PrPr-MMM-PPP-ppppp-RRRRR-%2")
                           .arg(invernadero ? s("Invernadero") : s("Parcela Agrícola"), grupo),
                       QString(),
                       s("       PrPr = Código de Provincia"),
                       s("       MMM = Código de Municipio"),
                       s("       PPP = Polígono"),
                       s("       ppppp = Parcela"),
                       s("       RRRRR = Recinto"),
                       s("       %1 = Subrecinto").arg(grupo)}
        .join(QLatin1Char('\n'));
}

}  // namespace pi
