#pragma once

#include "reports/ImpresoFormulario.h"

#include "Pdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace pi::test {

// The rooms an item prints in on its page, in points: its box and its free room, together; a
// list's further lines' room apart from its box, since other texts lie between them.
inline std::vector<QRectF> sitiosEnPuntos(const report::Elemento& e, const ImpresoFormulario& r) {
    const auto enPuntos = [&](const QRect& c) {
        report::Elemento enPagina = e;
        enPagina.caja = c.translated(0, -(e.caja.top() / r.altoPagina()) * r.altoPagina());
        return cajaEnPuntos(enPagina, r);
    };
    if (e.libre.isNull()) return {enPuntos(e.caja)};
    if (e.lista) return {enPuntos(e.caja), enPuntos(e.libre)};
    return {enPuntos(e.caja.united(e.libre))};
}

// Whether a word lies in the room that holds its centre, to a hair: across it, and when `entera`
// also from its top to its foot.
inline bool enSuSitio(const Palabra& p, const std::vector<QRectF>& sitios, bool entera = false) {
    for (const QRectF& s : sitios) {
        if (!s.contains(p.caja.center())) continue;
        const QRectF holgada = s.adjusted(-0.5, -0.5, 0.5, 0.5);
        return entera ? holgada.contains(p.caja)
                      : p.caja.left() >= holgada.left() && p.caja.right() <= holgada.right();
    }
    return false;
}

// The words whose centre lies in one of `sitios`, in reading order: line by line (centres within
// 2 points), each left to right.
inline std::vector<Palabra> enOrdenDeLectura(std::vector<Palabra> palabras,
                                             const std::vector<QRectF>& sitios) {
    std::erase_if(palabras, [&](const Palabra& p) {
        return std::none_of(sitios.begin(), sitios.end(),
                            [&](const QRectF& s) { return s.contains(p.caja.center()); });
    });
    std::sort(palabras.begin(), palabras.end(), [](const Palabra& a, const Palabra& b) {
        if (std::abs(a.caja.center().y() - b.caja.center().y()) > 2)
            return a.caja.center().y() < b.caja.center().y();
        return a.caja.left() < b.caja.left();
    });
    return palabras;
}

// Checks that every filled text field of a printed form is on its page, its first word at its
// box's top left (or centred); answers how many fields each page holds.
inline std::vector<int> camposEnSuSitio(const ImpresoFormulario& r, const QString& pdf) {
    std::vector<int> porPagina(r.paginas(), 0);
    std::vector<std::vector<Palabra>> palabras;
    for (int p = 1; p <= r.paginas(); ++p) palabras.push_back(palabrasPdf(pdf, p));
    for (const report::Elemento& e : r.diseno()) {
        if (e.tipo != report::TipoElemento::Texto) continue;
        const QString valor = r.texto(e.nombre);
        if (valor.isEmpty()) continue;
        const int pagina = e.caja.top() / r.altoPagina();
        report::Elemento enPagina = e;
        enPagina.caja.translate(0, -pagina * r.altoPagina());
        const QRectF caja = cajaEnPuntos(enPagina, r);
        const QStringList partes = valor.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool encontrada = false;
        for (const Palabra& p : palabras.at(pagina)) {
            if (p.texto != partes.first()) continue;
            // A centred text is centred from its first word's left to its last word's right.
            double derecha = p.caja.right();
            for (const Palabra& q : palabras.at(pagina))
                if (q.texto == partes.last() && std::abs(q.caja.top() - p.caja.top()) < 0.5 &&
                    q.caja.left() >= p.caja.left() && q.caja.left() < caja.right())
                    derecha = q.caja.right();
            const double x = e.alineacion == report::Alineacion::Centro
                                 ? (p.caja.left() + derecha) / 2 - caja.center().x()
                                 : p.caja.left() - caja.left();
            if (std::abs(x) <= 1 && std::abs(p.caja.top() - caja.top()) <= 1.5) encontrada = true;
        }
        EXPECT_TRUE(encontrada) << e.nombre.toStdString() << " " << valor.toStdString();
        ++porPagina[pagina];
    }
    return porPagina;
}

// The size in points a word of the forms' font printed at, by its height in the PDF: from the
// font's ascent to its descent.
inline double puntosDe(const Palabra& p) {
    QFont f(QString::fromLatin1(report::kFuenteArial));
    f.setPixelSize(1000);
    const QFontMetricsF m(f);
    return p.caja.height() * f.pixelSize() / (m.ascent() + m.descent());
}

// What a field prints, read back from the PDF: its words in its rooms on its page and, where they
// end with the note "(continúa en la hoja adicional n)", on under its caption (`rotulo` and
// " (continuación):") on further sheet n, and so on; joined by blanks, notes left out. Checks
// that every word prints at the legible size or more, and that each note names a sheet the form
// has.
inline QString leidoConHojas(const ImpresoFormulario& r, const QString& pdf, const QString& campo,
                             const QString& rotulo) {
    const auto unidas = [](const std::vector<Palabra>& ps) {
        QStringList t;
        for (const Palabra& p : ps) {
            t << p.texto;
            EXPECT_GE(puntosDe(p), report::kPuntosLegibles - 0.05) << p.texto.toStdString();
        }
        return t.join(QLatin1Char(' '));
    };
    static const QRegularExpression nota(
        QString::fromUtf8(" \\(continúa en la hoja adicional (\\d+)\\)$"));
    const int banda = r.paginas() - static_cast<int>(r.hojas().size());
    QString parte;
    for (const report::Elemento& e : r.diseno())
        if (e.nombre == campo)
            parte = unidas(enOrdenDeLectura(palabrasPdf(pdf, e.caja.top() / r.altoPagina() + 1),
                                            sitiosEnPuntos(e, r)));
    QStringList leido;
    for (QRegularExpressionMatch m = nota.match(parte); m.hasMatch(); m = nota.match(parte)) {
        leido << parte.left(m.capturedStart());
        const int hoja = m.captured(1).toInt();
        EXPECT_TRUE(hoja >= 1 && banda + hoja <= r.paginas()) << parte.toStdString();
        if (hoja < 1 || banda + hoja > r.paginas()) return {};
        // The text goes on under its caption.
        const auto palabras = palabrasPdf(pdf, banda + hoja);
        const QString cabecera = rotulo + QStringLiteral(" (continuación):");
        double debajo = -1;
        QStringList pagina;
        for (const Palabra& p : enOrdenDeLectura(palabras, {QRectF(0, 0, 1e4, 1e4)})) {
            pagina << p.texto;
            if (p.texto == QStringLiteral("(continuación):")) debajo = p.caja.bottom();
        }
        EXPECT_TRUE(pagina.join(QLatin1Char(' ')).contains(cabecera))
            << pagina.join(QLatin1Char(' ')).toStdString();
        parte = unidas(enOrdenDeLectura(palabras, {QRectF(0, debajo + 1, 1e4, 1e4)}));
    }
    leido << parte;
    return leido.join(QLatin1Char(' '));
}

// `n` characters of repeated `semilla`, ending in no blank.
inline QString largo(int n, const char* semilla) {
    QString s;
    while (s.size() < n) s += QString::fromUtf8(semilla);
    s.truncate(n);
    if (s.endsWith(QLatin1Char(' '))) s[n - 1] = QLatin1Char('Z');
    return s;
}

// A declaration of `lineas` numbered lines as pasted from a table, ": " written as ":\t\t": each
// line about as wide as its box holds at the legible size, so that tabs as wide as a printer's
// resolution makes them would wrap it.
inline QString declaracionConTabuladores(int lineas) {
    QStringList l;
    for (int n = 1; n <= lineas; ++n)
        l << QString::fromUtf8("Línea %1:\t\tse cambia el servicio técnico de la parcela %1 del "
                               "polígono 7, paraje de Las Viñas Altas y Bajas, término de "
                               "Villanueva del Río.")
                 .arg(n);
    return l.join(QStringLiteral("\r\n"));
}

// What each filled text field of a printed form shows on paper (its words inside the box and its
// free room, in reading order, joined by one blank), checking that it is its whole value, or
// printed smaller than its size and cut with "…" where it is cut (never a list's nor a number);
// never cut unseen at the room's edge: a word clipped there keeps its whole box in the PDF's
// text, so it shows past the edge.
inline std::map<QString, QString> valoresImpresos(const ImpresoFormulario& r, const QString& pdf) {
    std::map<QString, QString> impresos;
    std::vector<std::vector<Palabra>> paginas;
    for (int p = 1; p <= r.paginas(); ++p) paginas.push_back(palabrasPdf(pdf, p));
    for (const report::Elemento& e : r.diseno()) {
        const QString valor = r.texto(e.nombre).simplified();
        if (e.tipo != report::TipoElemento::Texto || valor.isEmpty()) continue;
        const int pagina = e.caja.top() / r.altoPagina();
        const std::vector<QRectF> sitios = sitiosEnPuntos(e, r);
        const std::string campo = r.nombre().toStdString() + " " + e.nombre.toStdString();
        QStringList palabras;
        double alto = 0;
        for (const Palabra& p : enOrdenDeLectura(paginas.at(pagina), sitios)) {
            palabras << p.texto;
            alto = std::max(alto, p.caja.height());
            EXPECT_TRUE(enSuSitio(p, sitios)) << campo << " " << p.texto.toStdString();
        }
        const QString impreso = palabras.join(QLatin1Char(' '));
        impresos[e.nombre] = impreso;
        // A list or a number cut would not state what was declared.
        if (e.lista || e.numero) {
            EXPECT_EQ(impreso, valor) << campo;
        }
        if (impreso == valor) continue;
        EXPECT_TRUE(impreso.endsWith(QChar(0x2026))) << campo << " " << impreso.toStdString();
        // A box of several lines is cut at its last line, so only a single line's start is its
        // value's.
        if (!e.multilinea) {
            EXPECT_TRUE(valor.startsWith(impreso.chopped(1).trimmed()))
                << campo << " " << impreso.toStdString();
        }
        // Cut only once printed smaller than its size (a line of text is taller than it).
        EXPECT_LT(alto, e.puntos) << campo;
    }
    return impresos;
}

// What zbarimg reads on each page, at 300 dpi.
inline QStringList barrasPorPagina(const QString& pdf, int paginas, const QString& carpeta) {
    QStringList leidos;
    for (int pagina = 1; pagina <= paginas; ++pagina) {
        const QString png = carpeta + QStringLiteral("/p%1").arg(pagina);
        salidaDe(QStringLiteral("pdftoppm"),
                 {"-r", "300", "-png", "-singlefile", "-f", QString::number(pagina), "-l",
                  QString::number(pagina), pdf, png});
        leidos << salidaDe(QStringLiteral("zbarimg"), {"--raw", "-q", png + ".png"}).trimmed();
    }
    return leidos;
}

// Checks that no word of a drawn blank page (from band twips `desde`) falls in a field's box.
inline void sinRotulosEnCampos(const report::Diseno& blanca, int desde,
                               const ImpresoFormulario& forma) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("blanco.pdf"));
    PaginaSuelta hoja(blanca);
    ASSERT_TRUE(report::escribirPdf(hoja, pdf));
    const auto palabras = palabrasPdf(pdf);
    ASSERT_GT(palabras.size(), 20u);
    for (const report::Elemento& e : forma.diseno()) {
        if (e.tipo == report::TipoElemento::Imagen || e.tipo == report::TipoElemento::Mascara)
            continue;
        report::Elemento enPagina = e;
        enPagina.caja.translate(0, -desde);
        const QRectF caja = cajaEnPuntos(enPagina, hoja).adjusted(0.3, 0.3, -0.3, -0.3);
        for (const Palabra& p : palabras)
            EXPECT_FALSE(caja.intersects(p.caja))
                << p.texto.toStdString() << " over " << e.nombre.toStdString();
    }
}

}  // namespace pi::test
