/*
 * Checks the values of one farm-plot row before the editor accepts it, and returns the first
 * refusal as a message plus the name of the control to focus, or nothing. bValidarDatos runs the
 * checks in a fixed order. Several checks also write into the values they check: they fill the
 * province and variety names from the code tables and clear a municipality that the tables do not
 * pair with the province. Codes are bound through vCodigo, so a code that reads as a whole number
 * matches by number and any other code by its trimmed text. The duplicate search runs last, over
 * the rows already in the plot grid.
 */
#include "detail/Explotacion.h"

#include "detail/ServiciosExplotacion.h"

#include "common/Busqueda.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

namespace pi {

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

std::optional<Rechazo> rechazo(const QString& mensaje, const QString& campo) {
    return Rechazo{mensaje, campo};
}

// A required field: its text empty is refused with the focus on it.
std::optional<Rechazo> requerido(const QString& texto, const QString& titulo, const char* campo) {
    // The text is trimmed first, so a field of spaces alone is judged as an empty one; an empty
    // message from sFaltaObligatorio means the field passes.
    const QString falta = sFaltaObligatorio(ClaseObligatorio::Otro, texto.trimmed(), titulo);
    if (falta.isEmpty()) return std::nullopt;
    return rechazo(falta, s(campo));
}

// A grid cell as a whole number (a loaded row holds numbers, a written one texts).
std::optional<qint64> enteroCelda(const QVariant& valor) {
    // Tried in this order: null gives nothing, an integer value is taken as it is, another number
    // is rounded (4.0 gives 4), and anything else is parsed as text, so "04" gives 4 while "4a" or
    // "" give nothing.
    if (valor.isNull()) return std::nullopt;
    if (db::esEntero(valor)) return valor.toLongLong();
    if (db::esNumerico(valor)) return qRound64(valor.toDouble());
    return iCodigo(valor.toString());
}

QString textoCelda(const QVariant& valor) {
    return valor.isNull() ? QString() : valor.toString();
}

// Polygon, parcel and enclosure: present and above zero.
std::optional<Rechazo> mayorDeCero(const QString& texto, const char* titulo, const char* campo) {
    if (auto r = requerido(texto, s(titulo), campo)) return r;
    // A text that is not a whole number counts as 0 here, so "abc" gets the same refusal as "0".
    if (iCodigo(texto).value_or(0) == 0)
        return rechazo(s("El campo %1 debe ser mayor de cero.").arg(s(titulo)), s(campo));
    return std::nullopt;
}

std::optional<Rechazo> ordenCiclos(const ValoresExplotacion& v) {
    // Cycles are numbered from 1 and stored from index 0, so cycle n is ciclos[n - 1].
    const auto producto = [&](int n) { return v.ciclos[n - 1].producto.elegida(true); };
    const auto variedad = [&](int n) { return v.ciclos[n - 1].variedad.elegida(true); };
    const QString previo =
        s("Si selecciona un producto para el Ciclo %1, debe seleccionar previamente el ciclo %2.");
    // The cycles must be filled from the first without gaps, and the focus goes to the earlier
    // cycle's variety list. For example, products in cycles 1 and 3 only are refused with "Ciclo 3
    // ... ciclo 2" and the focus on cboVariedadC2. Each cycle's variety is checked only after the
    // order has passed.
    if (producto(2) && !producto(1)) return rechazo(previo.arg(2).arg(1), s("cboVariedadC1"));
    if (producto(3) && !producto(2)) return rechazo(previo.arg(3).arg(2), s("cboVariedadC2"));
    for (int n = 1; n <= 3; ++n) {
        if (producto(n) && !variedad(n))
            return rechazo(
                s("Si selecciona un producto para el Ciclo %1, debe seleccionar su variedad.")
                    .arg(n),
                s("cboVariedadC%1").arg(n));
    }
    return std::nullopt;
}

}  // namespace

// The whole trimmed text must read as a base-10 whole number: "  12 " gives 12, while "", "1.5"
// and "12 a" give nothing.
std::optional<qint64> iCodigo(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// "007" is bound as the number 7 and " A1 " as the text "A1", so numeric codes meet numeric
// columns by value.
QVariant vCodigo(const QString& texto) {
    const auto n = iCodigo(texto);
    return n ? QVariant(*n) : QVariant(texto.trimmed());
}

QVariant vCodigoUnidad(db::Connection& bd, qint64 id) {
    return bd.scalar(QStringLiteral("SELECT C_UNIDAD FROM UNIDADES_MEDIDA WHERE Id = ?1"), {id});
}

// A regulation code that is not a whole number never counts as greenhouse.
bool ValoresExplotacion::invernadero() const {
    return iCodigo(codReglamento) == kReglamentoInvernadero;
}

QString sTituloOrden(bool invernadero) {
    return s("Nº de Orden de %1 en la Explotación")
        .arg(invernadero ? s("Invernadero") : s("Parcela Agrícola"));
}

// True only when a row is found and its especifica_rs is neither null nor 0; a product code that
// is no whole number returns false without reading the table.
bool bEspecificaRS(db::Connection& bd, const QString& codProducto, const QString& codReglamento) {
    // The product code is compared written as a whole number ("0120" is "120").
    const auto producto = iCodigo(codProducto);
    if (!producto) return false;
    const QVariant especifica =
        bd.scalar(QStringLiteral("SELECT especifica_rs FROM PRODUCTOS WHERE C_PRODUCTO = ?1 "
                                 "AND C_REGLAMENTO = ?2 LIMIT 1"),
                  {QString::number(*producto), vCodigo(codReglamento)});
    return especifica.isValid() && !especifica.isNull() && especifica.toLongLong() != 0;
}

// An empty province code clears its name and passes. A code the table lacks clears province and
// municipality and is refused. A code that exists but is not accepted by NombreProvinciaPropia is
// refused, with the table's name kept. A municipality whose province, code and name are not found
// together is cleared without a refusal, so within bValidarDatos it is the required-municipality
// check that runs next which refuses it.
std::optional<Rechazo> ComprobarProvinciaExplotacion(db::Connection& bd, ValoresExplotacion& v) {
    if (v.codProvincia.trimmed().isEmpty()) {
        v.provincia.clear();
        return std::nullopt;
    }
    const QVariant provincia = vCodigo(v.codProvincia);
    const QVariant nombre = bd.scalar(
        QStringLiteral("SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = ?1 LIMIT 1"),
        {provincia});
    // An invalid result means no row matched the code.
    if (!nombre.isValid()) {
        v.provincia.clear();
        v.codMunicipio.clear();
        v.municipio.clear();
        return rechazo(s("Código de Provincia inexistente."), s("fpCodPrv"));
    }
    v.provincia = textoCelda(nombre);
    const auto propia = NombreProvinciaPropia(bd, v.codProvincia);
    if (!propia)
        return rechazo(s("La provincia seleccionada no es una provincia brenoviana."),
                       s("fpCodPrv"));
    v.provincia = *propia;
    if (!v.codMunicipio.trimmed().isEmpty() &&
        !bd.scalar(QStringLiteral("SELECT 1 FROM MUNICIPIOS WHERE C_PROVINCIA = ?1 "
                                  "AND C_CATASTRAL = ?2 AND D_MUNICIPIO = ?3 LIMIT 1"),
                   {provincia, vCodigo(v.codMunicipio), v.municipio})
             .isValid()) {
        v.codMunicipio.clear();
        v.municipio.clear();
    }
    return std::nullopt;
}

// With a product, the pair must exist in VARIEDADES, which also sets the name; NombreVariedad then
// has the final word on the name in either case.
std::optional<Rechazo> ComprobarVariedad(db::Connection& bd, ValoresExplotacion& v) {
    if (v.codVariedad.trimmed().isEmpty()) {
        v.variedad.clear();
        return std::nullopt;
    }
    const QVariant variedad = vCodigo(v.codVariedad);
    const QString producto = v.codProducto.trimmed();
    // Without a product there is no pair to look up; the regulation's read below refuses.
    if (!producto.isEmpty()) {
        const QVariant nombre =
            bd.scalar(QStringLiteral("SELECT D_VARIEDAD FROM VARIEDADES WHERE C_PRODUCTO = ?1 "
                                     "AND C_VARIEDAD = ?2 LIMIT 1"),
                      {producto, variedad});
        if (!nombre.isValid()) {
            v.variedad.clear();
            return rechazo(s("Código de Variedad inexistente."), s("fpCodVar"));
        }
        v.variedad = textoCelda(nombre);
    }
    const auto nombre = NombreVariedad(bd, v);
    if (!nombre) return rechazo(s("La variedad seleccionada no es correcta."), s("fpCodVar"));
    v.variedad = *nombre;
    return std::nullopt;
}

// A row is a duplicate only when all six fields match. The four codes are compared as whole
// numbers, so a value or cell that is not one never matches. The enclosure and subenclosure are
// compared as exact, untrimmed texts. An empty grid has no duplicate.
std::optional<Rechazo> ComprobarDuplicado(const ValoresExplotacion& v, const DatosRejilla& explo,
                                          int filaActual) {
    const MatrizRejilla& m = explo.matriz;
    if (m.vacia()) return std::nullopt;
    const int cProvincia = explo.columna(s("C_PROVINCIA"));
    const int cMunicipio = explo.columna(s("C_MUNICIPIO"));
    const int cPoligono = explo.columna(s("C_POLIGONO"));
    const int cParcela = explo.columna(s("C_PARCELA"));
    const int cRecinto = explo.columna(s("RECINTO"));
    const int cSubrecinto = explo.columna(s("C_DIGOPC"));
    // Province, municipality, polygon and parcel are whole numbers in the table (04 and 4 are
    // one province, 01 and 1 one polygon); the enclosure and subenclosure are texts.
    const auto igual = [&](int columna, int fila, const std::optional<qint64>& valor) {
        const auto celda = enteroCelda(m(columna, fila));
        return celda && valor && *celda == *valor;
    };
    const auto provincia = iCodigo(v.codProvincia);
    const auto municipio = iCodigo(v.codMunicipio);
    const auto poligono = iCodigo(v.poligono);
    const auto parcela = iCodigo(v.parcela);
    for (int i = 0; i < m.filas(); ++i) {
        // filaActual counts rows from 1, so in mode 2 grid row i is the edited row itself when
        // filaActual is i + 1, and it is not compared with itself.
        if (v.modo == 2 && filaActual == i + 1) continue;
        if (igual(cProvincia, i, provincia) && igual(cMunicipio, i, municipio) &&
            igual(cPoligono, i, poligono) && igual(cParcela, i, parcela) &&
            textoCelda(m(cRecinto, i)) == v.recinto &&
            textoCelda(m(cSubrecinto, i)) == v.subrecinto) {
            // No control name is given, so this refusal puts the focus on no field.
            return rechazo(s("No es posible registrar la Parcela Agrícola. Ya existe una anterior "
                             "con idénticos datos."),
                           QString());
        }
    }
    return std::nullopt;
}

std::optional<Rechazo> bValidarDatos(db::Connection& bd, ValoresExplotacion& v,
                                     const DatosRejilla& explo, int filaActual) {
    // Mode 3 accepts without any check, so nothing is filled or cleared either.
    if (v.modo == 3) return std::nullopt;
    if (auto r = requerido(v.nOrden, sTituloOrden(v.invernadero()), "fpNOrdenCE")) return r;
    if (auto r = requerido(v.subrecinto, s("Subrecinto"), "fpDigOpc")) return r;
    if (auto r = requerido(v.codProvincia, s("Provincia"), "fpCodPrv")) return r;
    if (auto r = ComprobarProvinciaExplotacion(bd, v)) return r;
    if (auto r = requerido(v.codMunicipio, s("Municipio"), "fpCodMun")) return r;
    if (auto r = mayorDeCero(v.poligono, "Polígono", "fpPoligono")) return r;
    if (auto r = mayorDeCero(v.parcela, "Parcela", "fpParcela")) return r;
    if (auto r = mayorDeCero(v.recinto, "Recinto", "fpRecinto")) return r;
    if (auto r = requerido(v.codVariedad, s("Variedad"), "fpCodVar")) return r;
    if (auto r = requerido(v.tipoSuperficie, s("Tipo superficie"), "cboTipoSuperficie")) return r;
    // A surface type of "No definido" passes the required check but is refused when the product
    // and regulation demand a stated type.
    if (v.tipoSuperficie == s("No definido") && bEspecificaRS(bd, v.codProducto, v.codReglamento))
        return rechazo(s("El producto seleccionado para esta explotación obliga a especificar su "
                         "tipo de superficie."),
                       QString());
    if (auto r = ComprobarVariedad(bd, v)) return r;
    if (v.conProductor) {
        if (auto r = requerido(v.productor.texto(), s("Productor"), "cboProductor")) return r;
    }
    const QString tituloSuperficie = s("Superficie de Dudozazera Varovodaz");
    if (auto r = requerido(v.superficie, tituloSuperficie, "fpSuperficie")) return r;
    // Read the Spanish way whatever the machine's settings; unreadable counts as not above 0.
    if (text::leerNumero(v.superficie.trimmed()).value_or(0.0) <= 0.0)
        return rechazo(s("Debe introducir una %1 mayor que cero.").arg(tituloSuperficie),
                       s("fpSuperficie"));
    if (auto r = requerido(v.unidad.texto(), s("Unidad medida"), "cboUnidad")) return r;
    // Entry 0 is the blank entry and -1 means nothing selected, so both are judged as an empty
    // service.
    if (auto r = requerido(v.servicio.indice >= 1 ? v.servicio.texto() : QString(),
                           s("Servicio técnico"), "cboServicioT"))
        return r;
    // Only greenhouse plots require a product and variety for cycle 1; for other plots the cycles
    // are optional, but ordenCiclos still applies.
    if (v.invernadero()) {
        const CicloExplotacion& c1 = v.ciclos[0];
        if (auto r = requerido(c1.producto.elegida(true) ? c1.producto.texto() : QString(),
                               s("Producto de Ciclo 1"), "cboProductoC1"))
            return r;
        if (auto r = requerido(c1.variedad.elegida(true) ? c1.variedad.texto() : QString(),
                               s("Variedad de Ciclo 1"), "cboVariedadC1"))
            return r;
    }
    // The duplicate search comes last, after every field has passed and the province and variety
    // checks have filled or cleared the values.
    if (auto r = ordenCiclos(v)) return r;
    return ComprobarDuplicado(v, explo, filaActual);
}

}  // namespace pi
