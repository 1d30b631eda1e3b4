#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGraphicsView;
class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;
class QToolBar;

namespace pi {

class BarraHerramientas;

namespace report {
class Informe;
}

// The print dialog the preview's "&Imprimir" runs on a printer set for the report: true to
// print on it as it was left. The program shows QPrintDialog; tests answer with a file.
using DialogoImpresion = std::function<bool(QPrinter& impresora, QWidget* padre)>;
bool DialogoImpresionQt(QPrinter& impresora, QWidget* padre);

// The preview of a printed form: its pages with paging and zoom, and the Spanish toolbar,
// whose tools are addressed by position as the viewer's were (2 "&Imprimir", 4 and 5 zoom, 6
// zoom box, 8 and 9 pages, 10 page box, 12 and 13 unavailable, 14 "Ca&ncelar"
// unavailable, 15 "&Salir"). Maximised and modal; Esc, "&Salir" and the close box end it. Esc
// acts on its press, as the dialog's own: the release of an Esc pressed in the print dialog
// comes here once that has closed, and must not end the preview too.
// Every tool answers Tab and its Alt letter; it opens with the focus on "&Imprimir".
class frmVistaPrevia : public QDialog {
    Q_OBJECT
  public:
    explicit frmVistaPrevia(DialogoImpresion dialogo, QWidget* padre = nullptr);
    ~frmVistaPrevia() override;

    // The report to preview (not owned); set before Orientacion and RunReport.
    void oInforme(report::Informe* oRpt);
    // The page orientation of the report held: 1 portrait, 2 landscape.
    void Orientacion(int iOrientacion);
    // Runs the report (its start fills it) and shows its pages.
    void RunReport();

    QToolBar* barra() const;
    // The tool at a position of the toolbar; null past its end.
    QAction* herramienta(int posicion) const;
    QPrintPreviewWidget* arvInforme = nullptr;

  protected:
    // Opens with the focus on "&Imprimir".
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void Form_Load();
    void porTeclado();
    void marcarFocoPaginas();
    void arvInforme_LoadCompleted();
    void arvInforme_Cambio();
    void arvInforme_ToolClick(QAction* herramienta);
    void Imprimir();
    void pintar(QPrinter* impresora);

    report::Informe* informe_ = nullptr;
    int orientacion_ = 1;
    DialogoImpresion dialogo_;
    std::unique_ptr<QPrinter> impresora_;
    BarraHerramientas* barra_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QSpinBox* pagina_ = nullptr;
    QGraphicsView* paginas_ = nullptr;
};

}  // namespace pi
