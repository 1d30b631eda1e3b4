/*
 * Reads lookup descriptions kept in a code field's Tag and uses them to check typed codes against
 * the database. EtiquetaBusqueda::leer splits the Tag at its bars into table, key controls, key
 * columns and description target. CompruebaCodigo pairs each key column with a key control, binds
 * the typed values, runs one SELECT, and writes the description back through the
 * ControlesFormulario interface. The smaller helpers are separate validations and lookups used
 * elsewhere: the caption before ":", integer text, required-field refusals, single-value reads,
 * and codes read as numbers.
 */
#include "common/Busqueda.h"

#include "app/Globales.h"
#include "app/Errores.h"
#include "app/Mensajes.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/Validadores.h"
#include "platform/db/Database.h"
#include "platform/db/Identificador.h"
#include "platform/db/Nulos.h"

namespace pi {

namespace {

// The text up to the next "|" from `desde`, moving `desde` past it; -1 when there is none.
QString tomarHastaBarra(const QString& s, qsizetype& desde) {
    // For "A|B|C" with desde at 2, the bar is found at 3, the result is "B", and desde moves to 4.
    // On the last part, the remainder is returned and desde becomes -1.
    const qsizetype barra = s.indexOf(QLatin1Char('|'), desde);
    const QString parte = s.mid(desde, barra < 0 ? -1 : barra - desde);
    desde = barra < 0 ? -1 : barra + 1;
    return parte;
}

QStringList lista(const QString& texto) {
    // An empty part gives an empty list rather than one empty name. The field itself can then be
    // appended as the only key control, and the indexes stay aligned with the key columns.
    return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char(','));
}

// A typed key value as the lookup binds it: text when compared between apostrophes; a number
// when it reads as one; otherwise the text itself, which then matches no numeric code.
QVariant valorClave(const QString& texto, bool comoTexto) {
    if (comoTexto) return texto;
    bool ok = false;
    const qlonglong entero = texto.trimmed().toLongLong(&ok);
    if (ok) return entero;
    const double real = texto.trimmed().toDouble(&ok);
    if (ok) return real;
    return texto;
}

}  // namespace

EtiquetaBusqueda EtiquetaBusqueda::leer(const QString& etiqueta) {
    EtiquetaBusqueda e;
    // With no bar at all, tipo stays SinBusqueda and every other member stays empty.
    qsizetype pos = etiqueta.indexOf(QLatin1Char('|'));
    if (pos < 0) return e;
    ++pos;  // past the caption
    e.tipo = Tipo::Incompleta;
    e.tabla = tomarHastaBarra(etiqueta, pos);
    // The key controls must be closed by a bar of their own: fewer than three bars in all
    // describe no lookup that could be made.
    if (pos < 0 || etiqueta.indexOf(QLatin1Char('|'), pos) < 0) return e;
    e.tipo = Tipo::Completa;
    e.controlesClave = lista(tomarHastaBarra(etiqueta, pos));
    // Each later part is read only while a bar remained, so a Tag that stops early leaves the
    // remaining members empty. In the example, the description control "fpProvincia" is the last
    // part, and vacioAceptado stays false.
    if (pos >= 0) e.columnasClave = lista(tomarHastaBarra(etiqueta, pos));
    if (pos >= 0) e.columnaDescripcion = tomarHastaBarra(etiqueta, pos);
    if (pos >= 0) e.controlDescripcion = tomarHastaBarra(etiqueta, pos);
    if (pos >= 0) {
        const QString resto = etiqueta.mid(pos);
        e.vacioAceptado = resto.toUpper() == QLatin1String("TRUE");
    }
    return e;
}

QString EtiquetaMunicipioCabecera(const QString& provincia, const QString& descripcion) {
    return QStringLiteral("Municipio:|MUNICIPIOS|%1|C_PROVINCIA,C_MUNICIPIO|D_MUNICIPIO|%2")
        .arg(provincia, descripcion);
}

bool CompruebaCodigo(ControlesFormulario& formulario, const QString& control, bool omitir,
                     bool comillas, const QString& titulo) {
    try {
        const EtiquetaBusqueda e = EtiquetaBusqueda::leer(formulario.etiqueta(control));
        if (e.tipo == EtiquetaBusqueda::Tipo::SinBusqueda) return true;
        if (e.tipo == EtiquetaBusqueda::Tipo::Incompleta) return false;
        QStringList controles = e.controlesClave;
        // Key control n pairs with key column n. In the municipality Tag, the province field pairs
        // with C_PROVINCIA, and the field itself pairs with C_MUNICIPIO.
        controles << control;

        if (e.vacioAceptado) {
            const QString propio = formulario.texto(control);
            bool numero = false;
            // An integer field counts as empty when it reads as the number 0, such as "0" or " 0
            // ". Text that is not a number, a blank included, goes on to the lookup.
            const bool vacio = formulario.esEntero(control)
                                   ? propio.trimmed().toLongLong(&numero) == 0 && numero
                                   : propio.isEmpty();
            if (vacio) {
                formulario.ponTexto(e.controlDescripcion, QString());
                return true;
            }
        }

        if (e.columnasClave.size() > controles.size())
            fallar(errores::ControlInexistente,
                   QStringLiteral("La descripción de búsqueda de %1 tiene más columnas que "
                                  "controles de clave.")
                       .arg(control));
        QStringList condiciones;
        QVariantList valores;
        for (int n = 0; n < e.columnasClave.size(); ++n) {
            const QString texto = formulario.texto(controles[n]);
            // An empty key control drops its condition instead of binding an empty value.
            if (texto.isEmpty()) continue;
            condiciones << db::identificadorSql(e.columnasClave[n]) + QStringLiteral(" = ?");
            valores << valorClave(texto, comillas || controles[n].endsWith(QLatin1String("_NC")));
        }
        if (condiciones.isEmpty() ||
            formulario.texto(controles[e.columnasClave.size() - 1]).isEmpty() || omitir) {
            formulario.ponTexto(e.controlDescripcion, QString());
            return true;
        }

        // The field's own code, when it is compared as text: the table's spelling is read too.
        const bool codigoTexto = e.columnasClave.size() == controles.size() &&
                                 (comillas || control.endsWith(QLatin1String("_NC")));
        QString columnas = db::identificadorSql(e.columnaDescripcion);
        if (codigoTexto)
            columnas += QStringLiteral(", ") + db::identificadorSql(e.columnasClave.last());
        const QString sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") +
                            db::identificadorSql(e.tabla) + QStringLiteral(" WHERE ") +
                            condiciones.join(QStringLiteral(" AND "));
        const Instantanea encontrados = accesoDatosAbierto().LeerLista(sql, valores);
        if (encontrados.numFilas() == 0) {
            sMostrarMensaje(titulo.isEmpty()
                                ? QStringLiteral("Código inexistente.")
                                : QStringLiteral("Código de %1 inexistente.").arg(titulo),
                            QStringLiteral("M"));
            formulario.ponTexto(e.controlDescripcion, QString());
            formulario.darFoco(control);
            return false;
        }
        // Before the description: a change of the code empties it. A number is never
        // respelled.
        if (codigoTexto && formulario.tecleado(control)) {
            // Column 1 is the last key column that was added to the SELECT when codigoTexto is
            // true.
            const QVariant codigo = encontrados.valor(0, 1);
            if (codigo.typeId() == QMetaType::QString &&
                codigo.toString() != formulario.texto(control))
                formulario.ponTexto(control, codigo.toString());
        }
        // A Null description is written as an empty text.
        formulario.ponTexto(e.controlDescripcion, vQuitarNulo(encontrados.valor(0, 0)).toString());
        return true;
    } catch (const std::exception& fallo) {
        MostrarError(fallo, formulario.nombre(),
                     QStringLiteral("CompruebaCodigo ") + formulario.nombreControlActivo());
        // Any failure, including those raised by fallar above, is reported and counts as a failed
        // check.
        return false;
    }
}

QString sTituloDeEtiqueta(const QString& etiqueta) {
    const qsizetype dosPuntos = etiqueta.indexOf(QLatin1Char(':'));
    if (dosPuntos < 0)
        fallar(errores::ArgumentoNoValido,
               QStringLiteral("Argumento o llamada a procedimiento no válida: la descripción «%1» "
                              "no tiene título.")
                   .arg(etiqueta));
    // For "Provincia:|PROVINCIAS|…", the result is "Provincia".
    return etiqueta.left(dosPuntos);
}

bool bEnteroValido(const QString& texto) {
    // Blank text is accepted. "12" and " -3 " are valid, and "1.5" or "12a" are not.
    if (texto.trimmed().isEmpty()) return true;
    bool ok = false;
    texto.trimmed().toLongLong(&ok);
    return ok;
}

QString sFaltaObligatorio(ClaseObligatorio clase, const QVariant& valor, const QString& titulo) {
    switch (clase) {
        case ClaseObligatorio::Casilla:
            // An unticked box reads as 0 and is refused.
            return valor.toInt() == 0
                       ? QStringLiteral("El campo %1 debe estar marcado.").arg(titulo)
                       : QString();
        case ClaseObligatorio::SelectorFecha:
            // A date selector is never refused here.
            return {};
        case ClaseObligatorio::Otro:
            break;
    }
    // Blanks alone hold no value: the savers trim them away and would store "".
    return vQuitarNulo(valor).toString().trimmed().isEmpty()
               ? QStringLiteral("El campo %1 es obligatorio.").arg(titulo)
               : QString();
}

std::optional<QString> sLeerValor(const QString& sql, const QVariantList& valores) {
    db::Statement s = baseDatosAbierta().prepare(sql);
    s.bindAll(valores);
    // When no row matches, the result is nullopt. Only column 0 of the first row is read.
    if (!s.step()) return std::nullopt;
    return vQuitarNulo(s.value(0)).toString();
}

QVariant vCodigoComoNumero(const QString& texto) {
    bool ok = false;
    // "007" becomes the number 7, and "7a" stays text.
    const qint64 v = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : QVariant(texto);
}

}  // namespace pi
