#pragma once

#include "detail/Explotacion.h"
#include "detail/ProtocoloDetalle.h"

#include <optional>

namespace pi {

// One drop-down list of the handling-activity editor as the user sees it: its entries (a
// filled list begins with a blank entry, key 0), the selected position and whether it can be
// used.
struct ListaDesplegable {
    std::vector<EntradaLista> entradas;
    int indice = -1;  // -1: nothing selected
    bool habilitada = true;

    // The selected entry's text; "" with nothing or the blank entry selected.
    QString texto() const;
    // The selected entry's key; none with nothing or the blank entry selected.
    std::optional<qint64> clave() const;
    // The blank entry, then `filas`; nothing selected. A query without rows leaves the blank
    // entry alone, never the entries of an earlier choice.
    void llenar(std::vector<EntradaLista> filas);
    void quitar() { indice = -1; }
    void desactivar() {
        indice = -1;
        habilitada = false;
    }
};

// The handling-activity editor without its window: the lists drawn from the code tables
// and the request's stored technical services, the cascade regulation -> activity type ->
// guarantee -> product, the row's loading, the checks and the cells written back. Keys are
// kept whole: products by their PRODUCTOS row id (written back as their stored text code, so
// "007" stays "007"), services by CI_SERTEC. Every value is bound.
//
// The handlers run for a choice of the user and for the program's own selections. While one
// of the upper three fills and selects the lists below it, the cascade guard keeps the
// selections it makes from starting a second cascade; while the editor loads, no handler
// marks it changed.
class ActividadManipulacion {
  public:
    ActividadManipulacion(db::Connection& bd, int modo, QString codSolicitud);

    // The opening, up to the row: the loading flag on, nothing changed, the lists enabled in
    // modes 1 and 2, the regulations listed.
    void Abrir();
    // The request's stored technical services: a blank entry and one per service, or none.
    void CargarServiciosTecnicos();
    // Modes 2 and 3: the caller's current row into the fields, each list selected as the row
    // has it (the service by its key); in mode 2 the five lists are disabled afterwards, unless
    // one of them found nothing of the row (codes the tables no longer admit).
    void CargaDatos(Rejilla& rejilla);
    // The opening is over: from now on, choices mark the editor changed.
    void TerminarCarga() { bCargando = false; }

    // A choice of the user in a list (position `indice`), with its handler.
    void ElegirReglamento(int indice);
    void ElegirTipo(int indice);
    void ElegirGarantia(int indice);
    void ElegirProducto(int indice);
    void ElegirServicio(int indice);

    // The list handlers (the Click events).
    void cboReglamento_Click();
    void cboTipoActividad_M_Click();
    void cboGarantia_Click();
    void cboProducto_Click();

    // A change the user typed (quantity, registration number).
    void marcarEditado() {
        if (!bCargando) bEditado = true;
    }

    // The checks of "&Aceptar" in their order: the first refusal (message and the control that
    // takes the focus), or none.
    std::optional<Rechazo> bValidarDatos() const;
    // The cells written back: the code and description of every list with a selection (the
    // grid may refuse one), then quantity, unit and registration number.
    CeldasDetalle Claves() const;
    CeldasDetalle Resto() const;

    ListaDesplegable reglamento;  // by description; every entry carries 1
    ListaDesplegable tipo;        // C_TIPOACT
    ListaDesplegable garantia;    // C_GARANTIA
    ListaDesplegable producto;    // the PRODUCTOS row id
    ListaDesplegable servicio;    // CI_SERTEC
    QString codReg;               // C_REGLAMENTO of the chosen regulation and type
    QString cantidad;
    QString unidad;
    QString registro;

    bool bCargando = false;
    bool bEditado = false;
    bool bCascada = false;

  private:
    bool ver() const;
    void llenarTipos();
    void buscarCodReg();
    void llenarGarantias();
    void llenarProductos();
    // The only guarantee (exactly one listed) selected, with the products below it; otherwise
    // no guarantee and the product list disabled.
    void cascadaGarantia();
    // The only product selected when the guarantee is chosen and exactly one is listed.
    void elegirProductoUnico();
    void elegir(ListaDesplegable& lista, int indice);

    db::Connection& bd_;
    int modo_;
    QString codSolicitud_;
};

}  // namespace pi
