#pragma once

#include "platform/rejilla/MatrizRejilla.h"
#include "platform/rejilla/Rejilla.h"

#include <optional>
#include <vector>

namespace pi {

// A grid column, as the form lays it out.
struct ColumnaRejilla {
    QString clave;
    QString titulo;
    int anchoTwips = 0;  // 0: the default width
    bool visible = true;
    bool casilla = false;  // shown as a check box: 0, "N", "" or null unticked
    bool editable = true;  // the user may change it in place (while editing is allowed)
    bool derecha = false;  // right-aligned
    // Shows a cell button (the picker's "…") while the grid lets its cells be changed; a
    // click on it, F4 or Alt+Down in the cell raise botonCelda.
    bool boton = false;
};

// The grid's behaviour without a window: rows and the new-row line, the current row with its
// one row of pending values, events, permissions, columns. The grid widget is this plus a
// view; savers, checks and detail editors can be tested against it alone. It reads the
// matrix in place and keeps no copy of it.
class RejillaMatriz : public Rejilla {
  public:
    RejillaMatriz() = default;
    RejillaMatriz(const RejillaMatriz&) = delete;
    RejillaMatriz& operator=(const RejillaMatriz&) = delete;

    // The matrix shown (the form's; not owned). Call ponNumFilas and refrescar after a load.
    void ponDatos(DatosRejilla* datos);
    DatosRejilla* datos() const { return datos_; }

    // Columns, in matrix order.
    ColumnaRejilla& anadirColumna(const QString& clave, const QString& titulo = {},
                                  int anchoTwips = 0, bool visible = true);
    void quitarColumnas();
    const ColumnaRejilla& columna(int posicion) const;
    QStringList claves() const;
    // Changes of layout at run time; an unknown key fails with FueraDeIntervalo.
    void ponTitulo(const QString& clave, const QString& titulo);
    void ponAncho(const QString& clave, int anchoTwips);
    void ponVisible(const QString& clave, bool visible);
    void ponCasilla(const QString& clave, bool casilla);
    void ponEditable(const QString& clave, bool editable);
    void ponDerecha(const QString& clave, bool derecha);
    void ponBoton(const QString& clave, bool boton);

    // Rejilla
    int numFilas() const override { return numFilas_; }
    void ponNumFilas(int filas) override;
    void refrescar() override;
    void refrescarFila(int fila) override;
    int posicionDeMarcador(int marcador) const override;
    int filaActual() const override { return filaActual_; }
    void ponFilaActual(int fila) override;
    int columnaActual() const override { return columnaActual_; }
    void ponColumnaActual(int columna) override;
    int numColumnas() const override { return int(columnas_.size()); }
    int posicionColumna(const QString& clave) const override;
    QString claveColumna(int columna) const override;
    QVariant valor(int columna) const override;
    bool ponValor(int columna, const QVariant& valor) override;
    int estadoEdicion() const override;
    void ponEstadoEdicion(int estado) override;
    void actualizar() override;
    bool permitirAnadir() const override { return permitirAnadir_; }
    void ponPermitirAnadir(bool permitir) override;
    bool permitirBorrar() const override { return permitirBorrar_; }
    void ponPermitirBorrar(bool permitir) override { permitirBorrar_ = permitir; }
    bool permitirEditar() const override { return permitirEditar_; }
    void ponPermitirEditar(bool permitir) override;
    void borrarFilaActual() override;
    EventosRejilla& eventos() override { return eventos_; }
    const EventosRejilla& eventos() const { return eventos_; }

    // What a view shows: its rows are the grid's rows, then the new-row line while adding is
    // allowed or the line is current. Rows of the view count from 0.
    bool lineaNuevaVisible() const { return permitirAnadir_ || filaActual_ == kLineaNueva; }
    int filasVista() const { return numFilas_ + (lineaNuevaVisible() ? 1 : 0); }
    int filaDeVista(int filaVista) const;  // grid row of a view row (kLineaNueva for the line)
    int vistaDeFila(int fila) const;       // view row of a grid row; -1 for 0
    // The value a cell shows (pending values of the current row included).
    QVariant valorMostrado(int fila, int columna) const;

  protected:
    // A view of the grid follows it through these. Structural changes are told before and
    // after they happen, so a view never reads rows that are not there.
    enum class Cambio { Insercion, Borrado, Reinicio };
    virtual void antesDeCambiar(Cambio, int /*filaVista*/) {}
    virtual void despuesDeCambiar(Cambio) {}
    virtual void filaCambiada(int /*filaVista: -1 every row*/) {}
    virtual void columnasCambiadas(int /*columna: 0 every column*/) {}
    virtual void actualSincronizada() {}
    virtual bool editandoCelda() const { return false; }
    virtual void editarCelda(bool /*empezar*/) {}

  private:
    int comprobarColumna(int columna) const;
    void asegurarPendientes();
    void descartarPendientes();
    template <class T>
    void ponPropiedad(const QString& clave, T ColumnaRejilla::*campo, T valor);
    template <class F>
    void cambiarLinea(bool visibleDespues, F&& cambio);

    DatosRejilla* datos_ = nullptr;
    std::vector<ColumnaRejilla> columnas_;
    EventosRejilla eventos_;
    int numFilas_ = 0;
    int filaActual_ = 0;
    int columnaActual_ = 0;
    // The current row's values while it has writes not yet stored; one row at most.
    std::optional<QVariantList> pendientes_;
    bool sucia_ = false;  // some write to the current row was accepted and not yet stored
    bool permitirAnadir_ = false;
    bool permitirBorrar_ = false;
    bool permitirEditar_ = false;
};

}  // namespace pi
