/*
 * Prints a report's pages onto paged devices. escribirPdf gives a PDF writer the title and A4
 * layout, then pintarPaginas opens one painter for every page. A new device page starts before
 * each page but the first. Each render is wrapped in save and restore, so the twip scale and
 * margin offset start fresh on each page.
 */
#include "platform/report/Informe.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace pi::report {

QPageLayout disposicionPagina(const Informe& informe) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       informe.orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void unidadesInforme(QPainter& p, const Informe& informe, double resolucion) {
    // There are 1440 twips to an inch, so at 1200 dpi the scale is 1200/1440, about 0.83 device
    // dots per twip.
    p.scale(resolucion / 1440.0, resolucion / 1440.0);
    // Only the left and top margins (ajustes[0] and ajustes[1]) move the origin here.
    p.translate(informe.ajustes[0], informe.ajustes[1]);
}

bool pintarPaginas(const Informe& informe, QPagedPaintDevice& dispositivo) {
    QPainter p;
    if (!p.begin(&dispositivo)) return false;
    for (int i = 0; i < informe.paginas(); ++i) {
        if (i > 0) dispositivo.newPage();
        p.save();
        unidadesInforme(p, informe, dispositivo.logicalDpiX());
        informe.render(p, i);
        p.restore();
    }
    return p.end();
}

bool escribirPdf(const Informe& informe, const QString& ruta) {
    QPdfWriter pdf(ruta);
    pdf.setTitle(informe.titulo);
    pdf.setCreator(QStringLiteral("pi"));
    pdf.setPageLayout(disposicionPagina(informe));
    return pintarPaginas(informe, pdf);
}

}  // namespace pi::report
