#pragma once

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace pi::report {

// A report: its start fills it once per run, then its pages are painted by one function on
// any painter (screen preview, printer, PDF file), so what a file shows is what is printed.
class Informe {
  public:
    virtual ~Informe() = default;

    QString titulo;
    // The four page values: left, top, right and bottom margins, in twips.
    float ajustes[4] = {0, 0, 0, 0};
    // 1 portrait, 2 landscape.
    int orientacion = 1;

    // Runs the report's start; the preview and the printers paint what it filled.
    void ejecutar() { ReportStart(); }
    virtual int paginas() const = 0;
    // Paints page `pagina` (from 0) on a painter whose unit is the twip and whose origin is
    // the corner of the margins.
    virtual void render(QPainter& p, int pagina) const = 0;

  protected:
    virtual void ReportStart() {}
};

// The report's paper: A4, in its orientation, without the device's own margins (the report
// places itself with its page values).
QPageLayout disposicionPagina(const Informe& informe);
// Sets the painter's unit to the twip on a device of `resolucion` dots per inch, with the
// origin at the margins' corner.
void unidadesInforme(QPainter& p, const Informe& informe, double resolucion);
// Paints every page on a paged device already set to disposicionPagina (a printer in full
// page mode, a PDF writer); false when the device cannot be painted on.
bool pintarPaginas(const Informe& informe, QPagedPaintDevice& dispositivo);
// Writes the report's pages into a PDF file at A4; false when it cannot be written.
bool escribirPdf(const Informe& informe, const QString& ruta);

}  // namespace pi::report
