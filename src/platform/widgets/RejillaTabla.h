#pragma once

#include "platform/rejilla/RejillaMatriz.h"
#include "platform/widgets/Estilo.h"

#include <QColor>
#include <QHash>
#include "platform/widgets/VistaTabla.h"

#include <optional>
#include <utility>
#include <vector>

namespace pi {

// The unbound grid of the editors: a table view over a DatosRejilla. The model reads the
// matrix cell by cell as the view paints, so only the rows on screen are ever read. Rows,
// current row, pending values and events are those of RejillaMatriz; the view follows them
// and turns the user's clicks, keys and in-place edits into the same operations.
//
// Tab goes from cell to cell only while the grid lets its cells be changed (permitirEditar),
// stopping only on the cells of the row the user can change (typed, ticked or filled through
// their button), and leaves it after the last of them
// (Shift+Tab, before the first); any other grid is a single Tab stop, moved in with the arrows.
// The current cell of a row is always a shown one, so the arrows move from it at once. The
// grid with the focus shows its selection in the highlight colour and frames its current cell
// (without rows, its whole view); without it, its selection is grey. A cell the form keeps from
// being changed (EventosRejilla::celdaCambiable) is no Tab stop and shows no button, and typing
// into it beeps.
class RejillaTabla : public VistaTabla, public RejillaMatriz {
    Q_OBJECT
  public:
    explicit RejillaTabla(QWidget* padre = nullptr, const QString& nombre = {});
    ~RejillaTabla() override;

    // Rows 1, 3, 5 … and rows 2, 4, 6 …; invalid colours leave the view's own.
    void ponColoresFilas(const QColor& impares, const QColor& pares);
    void ponColoresCabecera(const QColor& texto, const QColor& fondo);
    // Where a column is shown, counted from 1 among all columns (hidden ones included),
    // apart from its place in the matrix.
    void ponPosicionVisual(const QString& clave, int posicion);
    int posicionVisual(const QString& clave) const;
    // Several rows may be selected at once (Ctrl and Shift with the mouse or the keys); moving
    // the current row then leaves the selection as the user made it.
    void ponSeleccionMultiple(bool multiple);
    // The selected rows (from 1), in the order the user selected them.
    const std::vector<int>& filasSeleccionadas() const { return seleccion_; }

    QString nombreFormularioActivo() const override;

    // Where the button of a cell is drawn, in the viewport; empty when the cell shows none
    // (its column has no button, the grid does not let its cells be changed, or the user may
    // not change it: EventosRejilla::celdaCambiable).
    QRect botonDeCelda(const QModelIndex& indice) const;
    // How much wider the grid must be to show whole the shown columns up to the last one
    // whose cells show a button, once its row header has a few rows to number (it widens
    // then); 0 or less when it is wide enough or no cell shows one.
    int anchoQueFaltaParaBotones() const;

    // The check of the cell being typed in, as leaving it runs it (validarEdicion): false when
    // it refuses, and the cell's editor keeps the focus. True when no cell is being typed in.
    bool edicionEnCursoAdmitida();
    // Ends the typing in a cell without writing it or checking it: the cell shows again the
    // value it had before (as Esc in the cell does).
    void descartarEdicion();

  protected:
    void antesDeCambiar(Cambio cambio, int filaVista) override;
    void despuesDeCambiar(Cambio cambio) override;
    void filaCambiada(int filaVista) override;
    void columnasCambiadas(int columna) override;
    void actualSincronizada() override;
    bool editandoCelda() const override;
    void editarCelda(bool empezar) override;

    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers teclas) override;
    void focusInEvent(QFocusEvent* evento) override;
    bool focusNextPrevChild(bool siguiente) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;
    void initViewItemOption(QStyleOptionViewItem* opcion) const override;
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

  private:
    class Modelo;
    class Delegado;
    void aplicarColumna(int columna);
    // The width a shown column is laid out for, never less than `minimo`, with the values of
    // the view's rows from `desde` up to `hasta` (not included).
    int anchoColumna(int columna, int desde, int hasta, int minimo = 0);
    // Widens the columns whose value in that view row would not show whole.
    void ensanchar(int filaVista);
    // What a column's width comes from apart from its values, worked out once for its layout
    // and font: its design width or its heading, whichever is wider; the widest a value
    // counts for; the room of its button.
    struct MedidaColumna {
        int base = 0;
        int tope = 0;
        int boton = 0;
    };
    const MedidaColumna& medida(int columna);
    // The width a cell needs for its text, or 0 when the text surely fits in `hueco` pixels:
    // only a text that could widen its column is measured.
    int anchoSiNoCabe(const QString& texto, int hueco, int tope);
    // The view rows in sight, and whether one is (none of a grid not on screen is).
    std::pair<int, int> filasEnVista() const;
    bool enVista(int filaVista) const;
    // Widens the columns for the rows in sight refreshed while out of sight.
    void medirVisibles();
    // The room a cell's button takes at its right end.
    int anchoBoton() const;
    bool tieneBoton(int columna) const;
    bool muestraBoton(const QModelIndex& indice) const;
    // Whether the form lets the user change that cell of a view row, its column from 1
    // (EventosRejilla::celdaCambiable).
    bool celdaCambiable(int filaVista, int columna) const;
    // A key that would type into the current cell, of a column typed into, that the user may
    // not change.
    bool tecleoRechazado(const QKeyEvent* evento) const;
    // The button of a cell with that rectangle (the viewport's, or the one painted).
    static QRect botonEn(const QRect& celda);
    void pulsarBoton(int columna);
    // The cell whose button the mouse went down on, if it did.
    QModelIndex botonBajoRaton(const QMouseEvent* evento) const;
    void seleccionCambiada();
    // `columna` (of the model, from 0) when it is shown, else the first column shown; -1 when
    // no column is.
    int columnaMostrada(int columna) const;
    // Whether the user can change the cell: in place (typing or ticking) or through the button
    // it shows.
    bool cambiable(const QModelIndex& indice) const;
    // The shown columns whose cells of that view row the user can change, in the order they
    // are shown.
    std::vector<int> columnasCambiables(int filaVista) const;
    // The cell Tab (Shift+Tab when not `siguiente`) goes to from `desde` among those the user
    // can change, going round past the last (first); `desde` when there is none.
    QModelIndex siguienteCambiable(const QModelIndex& desde, bool siguiente) const;
    // Makes `indice` the current cell, its row selected as the grid selects rows.
    void ponerCeldaActual(const QModelIndex& indice);
    // Whether Tab (Shift+Tab when not `siguiente`) from the current cell leaves the grid: it
    // is the last (first) cell, or there is none.
    bool tabSale(bool siguiente);
    // The focus is in the grid or in the editor of one of its cells.
    bool conFoco() const;
    // Whether the value in a cell's editor may be written (validarEdicion does not refuse);
    // `valor`, when given, receives the value to write.
    bool edicionAdmitida(QWidget* editor, QVariant* valor = nullptr);

    Modelo* modelo_;
    Delegado* delegado_;
    QColor impares_;
    QColor pares_;
    bool sincronizando_ = false;  // the view is being moved to the grid's current row
    bool cambiando_ = false;      // rows are being inserted, removed or reset
    bool cerrando_ = false;       // being destroyed: no event, no write
    bool multiple_ = false;
    bool comprobandoEdicion_ = false;     // the cell's check is running (its message may show)
    QPersistentModelIndex botonPulsado_;  // the mouse went down on this cell's button
    std::vector<int> seleccion_;

    // Column widths: what does not change with the values (empty: to be worked out again),
    // the grid's font with its characters' advances, and
    // the texts already measured in that font (a load's reset and its refresh read the same
    // rows: they are measured once).
    std::vector<MedidaColumna> medidas_;
    std::optional<estilo::AvancesLetras> letras_;
    int margen_ = 0;
    int largo_ = 0;  // a text this wide is long in any column
    QHash<QString, int> medidos_;
    std::vector<bool> sinMedir_;  // view rows refreshed out of sight, not yet measured
};

}  // namespace pi
