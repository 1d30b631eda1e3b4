#pragma once

#include "platform/report/Informe.h"
#include "platform/report/Pagina.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace pi::test {

// The standard output of a tool (poppler-utils, zbar-tools); empty when it cannot run.
inline QString salidaDe(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of `pdftotext -bbox`, in points from the page's top left corner.
struct Palabra {
    QString texto;
    QRectF caja;
};

// Of one page only when `pagina` (from 1) is given.
inline std::vector<Palabra> palabrasPdf(const QString& pdf, int pagina = 0) {
    QStringList argumentos = {QStringLiteral("-bbox"), pdf, QStringLiteral("-")};
    if (pagina > 0)
        argumentos = QStringList{QStringLiteral("-f"), QString::number(pagina),
                                 QStringLiteral("-l"), QString::number(pagina)} +
                     argumentos;
    const QString html = salidaDe(QStringLiteral("pdftotext"), argumentos);
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    std::vector<Palabra> palabras;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        palabras.push_back({t, QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(),
                                                               m.captured(4).toDouble()))});
    }
    return palabras;
}

// How many dark dots page `pagina` (from 1) of a PDF shows in `zona`, in twips from the page's
// top left corner, rendered at a dot a twip into the folder `carpeta`.
inline int tintaEn(const QString& pdf, int pagina, const QRect& zona, const QString& carpeta) {
    const QString base = carpeta + QStringLiteral("/zona");
    const QString n = QString::number(pagina);
    salidaDe(QStringLiteral("pdftoppm"),
             {"-r", "1440", "-gray", "-singlefile", "-f", n, "-l", n, "-x",
              QString::number(zona.x()), "-y", QString::number(zona.y()), "-W",
              QString::number(zona.width()), "-H", QString::number(zona.height()), pdf, base});
    const QImage imagen(base + QStringLiteral(".pgm"));
    int tinta = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) tinta += qGray(imagen.pixel(x, y)) < 128;
    return tinta;
}

// The box of an item on the page, in points, for a report with these page values.
inline QRectF cajaEnPuntos(const report::Elemento& e, const report::Informe& informe) {
    return QRectF((informe.ajustes[0] + e.caja.left()) / 20.0,
                  (informe.ajustes[1] + e.caja.top()) / 20.0, e.caja.width() / 20.0,
                  e.caja.height() / 20.0);
}

// One page of loose items, as a report.
class PaginaSuelta : public report::Informe {
  public:
    explicit PaginaSuelta(report::Diseno d) : d_(std::move(d)) {
        ajustes[0] = 200;
        ajustes[1] = 600;
    }
    int paginas() const override { return 1; }
    void render(QPainter& p, int) const override { report::pintarDiseno(p, d_); }

  private:
    report::Diseno d_;
};

}  // namespace pi::test
