/*
 * Keeps a form's layout and a map from each field's name to the text it prints. The map starts
 * from the layout's own texts, and ponTexto overwrites entries. render paints either a band page,
 * with the current texts put into its texts, ticks and barcodes, or one of the further sheets.
 * primeraLectura lets the request be read once, noLeido marks a failed read, and ponDireccion
 * fills address fields from a row the DAO has already read plus lookups by code.
 */
#include "reports/ImpresoFormulario.h"

#include "app/Errores.h"
#include "app/cClaseDatosDAO.h"
#include "platform/db/Nulos.h"

namespace pi {

using report::TipoElemento;

ImpresoFormulario::ImpresoFormulario(QString nombre, report::Diseno diseno, int altoPagina,
                                     int paginas)
    : nombre_(std::move(nombre)),
      diseno_(std::move(diseno)),
      altoPagina_(altoPagina),
      paginas_(paginas) {
    // Each field starts with its layout text, so an unfilled field prints its placeholder, such as
    // "x" for a tick.
    for (const report::Elemento& e : diseno_) textos_.insert(e.nombre, e.texto);
}

bool ImpresoFormulario::primeraLectura() {
    if (leido_) return false;
    leido_ = true;
    completo_ = true;
    return true;
}

void ImpresoFormulario::noLeido(const std::exception& e, const QString& procedimiento) {
    completo_ = false;
    MostrarError(e, nombre_, procedimiento);
}

void ImpresoFormulario::render(QPainter& p, int pagina) const {
    // Pages after the band's index hojas_ from zero: with 2 band pages, page 3 draws hojas_[1].
    if (pagina >= paginas_) {
        if (pagina < paginas()) report::pintarDiseno(p, hojas_[std::size_t(pagina - paginas_)]);
        return;
    }
    // The copy lets the layout keep its placeholders across runs. Images, lines and frames print
    // as laid out.
    report::Diseno d = diseno_;
    for (report::Elemento& e : d)
        if (e.tipo == TipoElemento::Texto || e.tipo == TipoElemento::Marca ||
            e.tipo == TipoElemento::CodigoBarras)
            e.texto = textos_.value(e.nombre);
    // Only the band's slice for this page is painted: with altoPagina_ 15000, page 1 covers twips
    // 15000 to 30000.
    report::pintarDiseno(p, d, pagina * altoPagina_, (pagina + 1) * altoPagina_);
}

void ImpresoFormulario::ponDireccion(cClaseDatosDAO& dao, const QString& tabla,
                                     const char* sufijo, const CamposDireccion& campos) {
    const auto valor = [&](const QString& t, const QString& columna) {
        return dao.campo(t, columna);
    };
    const auto texto = [&](const char* columna) {
        return vQuitarNulo(valor(tabla, QString::fromLatin1(columna) + QLatin1String(sufijo)))
            .toString();
    };
    const auto fijar = [&](const char* campo, const QString& t) {
        ponTexto(QString::fromLatin1(campo), t);
    };
    const QVariant provincia = valor(tabla, QStringLiteral("C_PROVINCIA"));
    const QVariant municipio = valor(tabla, QStringLiteral("C_MUNICIPIO"));
    fijar(campos.domicilio, texto("T_DOMICILIO"));
    fijar(campos.cp, texto("T_CODPOS"));
    fijar(campos.telefono, texto("T_TELEFONO"));
    fijar(campos.fax, texto("T_FAX"));
    fijar(campos.email, texto("T_EMAIL"));
    // A missing or Null code skips the lookup, so the field keeps whatever text it had.
    const auto conocido = [](const QVariant& c) { return c.isValid() && !c.isNull(); };
    const QString mun = QStringLiteral("MUNICIPIOS"), prov = QStringLiteral("PROVINCIAS");
    // After LeerFila, valor reads D_MUNICIPIO from the row that was just read. If no row matches,
    // the field is left unchanged.
    if (conocido(provincia) && conocido(municipio) &&
        dao.LeerFila(mun, QStringLiteral("C_PROVINCIA = ? AND C_MUNICIPIO = ?"),
                     {provincia, municipio}))
        fijar(campos.municipio, vQuitarNulo(valor(mun, QStringLiteral("D_MUNICIPIO"))).toString());
    if (conocido(provincia) &&
        dao.LeerFila(prov, QStringLiteral("C_PROVINCIA = ?"), {provincia}))
        fijar(campos.provincia, vQuitarNulo(valor(prov, QStringLiteral("D_PROVINCIA"))).toString());
}

}  // namespace pi
