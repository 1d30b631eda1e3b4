/*
 * Drives the linked drop-down lists of a handling activity within a request: regulation, activity
 * type, guarantee and product, each choice refilling and clearing the lists below it, with the
 * technical service list loaded apart. Abrir fills the regulations first. Each Elegir call for the
 * four linked lists sets an index and runs the matching *_Click handler; in view mode the handler
 * only refills the next list, otherwise it also marks the record edited and picks a lone entry by
 * itself. CargaDatos replays a stored row through those handlers in order, bValidarDatos checks
 * the required values, and Claves and Resto turn the choices back into named cells.
 */
#include "detail/ActividadManipulacion.h"

#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "common/Detalle.h"
#include "detail/ListasSolicitud.h"
#include "detail/ReglasActividad.h"
#include "detail/ReglasOperadores.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace pi {

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// Holds the cascade guard on for the scope, also when a list fails to fill.
class Cascada {
  public:
    // Sets the flag on construction and off on destruction, so every return path of a handler, and
    // an exception from a failing query, clears it; the handlers return early while it is on, so
    // it is never constructed nested.
    explicit Cascada(bool& guarda) : guarda_(guarda) { guarda_ = true; }
    ~Cascada() { guarda_ = false; }
    Cascada(const Cascada&) = delete;
    Cascada& operator=(const Cascada&) = delete;

  private:
    bool& guarda_;
};

}  // namespace

// Empty text for no choice (-1) or an out-of-range index; index 0, the blank entry, also gives its
// own empty text.
QString ListaDesplegable::texto() const {
    return indice >= 0 && indice < int(entradas.size()) ? entradas[size_t(indice)].texto
                                                         : QString();
}

// Index 0 is the blank entry that llenar puts first, so it yields no key, just like no choice at
// all.
std::optional<qint64> ListaDesplegable::clave() const {
    if (indice < 1 || indice >= int(entradas.size())) return std::nullopt;
    return entradas[size_t(indice)].clave;
}

// After filling, index 0 is always the blank entry and the list starts with nothing chosen; a
// query with one row gives two entries, which is why the cascade tests for size 2 to detect a lone
// choice.
void ListaDesplegable::llenar(std::vector<EntradaLista> filas) {
    entradas.clear();
    entradas.push_back({});
    for (EntradaLista& e : filas) entradas.push_back(std::move(e));
    indice = -1;
}

ActividadManipulacion::ActividadManipulacion(db::Connection& bd, int modo, QString codSolicitud)
    : bd_(bd), modo_(modo), codSolicitud_(std::move(codSolicitud)) {}

bool ActividadManipulacion::ver() const {
    return modo_ == ModoDetalle::Ver;
}

void ActividadManipulacion::Abrir() {
    bEditado = false;
    bCargando = true;
    for (ListaDesplegable* l : {&reglamento, &tipo, &garantia, &producto, &servicio})
        l->habilitada = !ver();
    // The regulations with a product for handling (or for both kinds); their code comes from
    // the chosen type, so every entry carries 1.
    reglamento.llenar(
        LeerEntradas(bd_,
                     s("SELECT DISTINCT 1, R.D_REGLAMENTO FROM REGLAMENTOS R "
                       "INNER JOIN PRODUCTOS P ON P.C_REGLAMENTO = R.C_REGLAMENTO "
                       "WHERE P.T_REGLAMENTO IN ('M', 'A') ORDER BY R.D_REGLAMENTO"),
                     {}, false));
}

// Assigned directly rather than through llenar, so no blank entry is added here.
void ActividadManipulacion::CargarServiciosTecnicos() {
    servicio.indice = -1;
    servicio.entradas = ServiciosSolicitud(bd_, codSolicitud_);
}

void ActividadManipulacion::llenarTipos() {
    tipo.llenar(LeerEntradas(bd_,
                             s("SELECT DISTINCT T.C_TIPOACT, T.D_TIPOACT FROM TIPO_ACTIVIDADES_M T "
                               "INNER JOIN REGLAMENTOS R ON R.C_TIPOACT = T.C_TIPOACT "
                               "WHERE R.D_REGLAMENTO = ?1 ORDER BY T.C_TIPOACT"),
                             {reglamento.texto()}, false));
}

void ActividadManipulacion::buscarCodReg() {
    db::Statement st =
        bd_.prepare(s("SELECT C_REGLAMENTO FROM REGLAMENTOS WHERE C_TIPOACT = ?1 "
                      "AND D_REGLAMENTO = ?2 ORDER BY C_REGLAMENTO LIMIT 1"));
    // With no type chosen the query runs with key 0.
    st.bindAll({tipo.clave().value_or(0), reglamento.texto()});
    // No such regulation: the code stays as it was.
    if (st.step()) codReg = st.text(0);
}

void ActividadManipulacion::llenarGarantias() {
    garantia.llenar(
        LeerEntradas(bd_,
                     s("SELECT DISTINCT G.C_GARANTIA, G.D_GARANTIA FROM IDENTIFICACION_GARANTIAS G "
                       "INNER JOIN GARANTIAS_PRODUCTOS GP ON GP.C_GARANTIA = G.C_GARANTIA "
                       "INNER JOIN PRODUCTOS P ON P.C_PRODUCTO = GP.C_PRODUCTO "
                       "WHERE P.C_REGLAMENTO = ?1 ORDER BY G.C_GARANTIA"),
                     {vCodigo(codReg)}, false));
}

// View mode lists every product, not only those of the regulation and guarantee, so a stored row's
// product is found even when those links no longer hold; this is also why one name can appear
// under several Ids.
void ActividadManipulacion::llenarProductos() {
    if (ver()) {
        producto.llenar(LeerEntradas(
            bd_, s("SELECT Id, D_PRODUCTO FROM PRODUCTOS ORDER BY D_PRODUCTO, Id"), {}, false));
        return;
    }
    producto.llenar(
        LeerEntradas(bd_,
                     s("SELECT P.Id, P.D_PRODUCTO FROM PRODUCTOS P "
                       "INNER JOIN GARANTIAS_PRODUCTOS GP ON GP.C_PRODUCTO = P.C_PRODUCTO "
                       "WHERE GP.C_GARANTIA = ?1 AND P.C_REGLAMENTO = ?2 ORDER BY P.Id"),
                     {garantia.clave().value_or(0), vCodigo(codReg)}, false));
}

// Size 2 means the blank entry plus exactly one product; that one is chosen only while a guarantee
// is shown, and the product handler then runs in either case so the unit follows the choice.
void ActividadManipulacion::elegirProductoUnico() {
    producto.indice =
        producto.entradas.size() == 2 && !garantia.texto().isEmpty() ? 1 : -1;
    cboProducto_Click();
}

// With a lone guarantee the cascade continues down to the products; otherwise the guarantee is
// left to the user and the product list is shut off.
void ActividadManipulacion::cascadaGarantia() {
    garantia.habilitada = true;
    if (garantia.entradas.size() == 2) {
        garantia.indice = 1;
        llenarProductos();
        elegirProductoUnico();
        producto.habilitada = true;
    } else {
        garantia.quitar();
        producto.desactivar();
    }
}

// In view mode this only refills the types for the regulation shown, leaving codReg as set by the
// caller.
void ActividadManipulacion::cboReglamento_Click() {
    if (ver()) {
        llenarTipos();
        return;
    }
    if (bCascada) return;
    marcarEditado();
    const Cascada guarda(bCascada);
    if (reglamento.texto().isEmpty()) {
        codReg.clear();
        tipo.desactivar();
        garantia.desactivar();
        producto.desactivar();
        return;
    }
    llenarTipos();
    tipo.habilitada = true;
    // A lone type is chosen here and the cascade continues; its regulation code is then looked up
    // from the type key and regulation name.
    if (tipo.entradas.size() == 2) {
        tipo.indice = 1;
        buscarCodReg();
        llenarGarantias();
        cascadaGarantia();
    } else {
        codReg.clear();
        garantia.desactivar();
        producto.desactivar();
    }
}

void ActividadManipulacion::cboTipoActividad_M_Click() {
    if (ver()) {
        llenarGarantias();
        return;
    }
    if (bCascada) return;
    marcarEditado();
    const Cascada guarda(bCascada);
    // Both the type and the regulation are needed, since buscarCodReg looks the code up by the
    // pair.
    if (tipo.texto().isEmpty() || reglamento.texto().isEmpty()) {
        garantia.desactivar();
        producto.desactivar();
        return;
    }
    buscarCodReg();
    llenarGarantias();
    cascadaGarantia();
}

void ActividadManipulacion::cboGarantia_Click() {
    // Checked before the view-mode branch, so with no regulation both lists end up disabled in
    // every mode.
    if (reglamento.texto().isEmpty()) {
        producto.habilitada = false;
        garantia.habilitada = false;
        return;
    }
    garantia.habilitada = !ver();
    if (ver()) {
        llenarProductos();
        return;
    }
    if (bCascada) return;
    marcarEditado();
    const Cascada guarda(bCascada);
    llenarProductos();
    producto.habilitada = !garantia.texto().isEmpty();
    elegirProductoUnico();
}

// Runs on every product choice, including ones made by the cascade, so an automatic pick marks the
// record edited too.
void ActividadManipulacion::cboProducto_Click() {
    marcarEditado();
    // Clearing the product leaves the unit as it was.
    if (const std::optional<qint64> id = producto.clave())
        if (const std::optional<QString> u = UnidadProducto(bd_, *id)) unidad = *u;
}

// An out-of-range index, such as the -1 of a text not found, leaves the list with nothing chosen.
void ActividadManipulacion::elegir(ListaDesplegable& lista, int indice) {
    lista.indice = indice >= 0 && indice < int(lista.entradas.size()) ? indice : -1;
}

void ActividadManipulacion::ElegirReglamento(int indice) {
    elegir(reglamento, indice);
    cboReglamento_Click();
}

void ActividadManipulacion::ElegirTipo(int indice) {
    elegir(tipo, indice);
    cboTipoActividad_M_Click();
}

void ActividadManipulacion::ElegirGarantia(int indice) {
    elegir(garantia, indice);
    cboGarantia_Click();
}

void ActividadManipulacion::ElegirProducto(int indice) {
    elegir(producto, indice);
    cboProducto_Click();
}

void ActividadManipulacion::ElegirServicio(int indice) {
    elegir(servicio, indice);
    marcarEditado();
}

void ActividadManipulacion::CargaDatos(Rejilla& r) {
    bCargando = true;
    const auto celda = [&](const char* clave) {
        return vDameValorR(r, QString::fromLatin1(clave)).toString();
    };
    // Set before the lists are replayed: in view mode no handler calls buscarCodReg, so the
    // guarantees are filled from this stored code. Each Elegir below fills the list the next one
    // searches, so the order matters.
    codReg = celda("C_REGLAMENTO");
    ElegirReglamento(EntradaPorTexto(reglamento.entradas, celda("D_REGLAMENTO")).indice);
    ElegirTipo(EntradaPorTexto(tipo.entradas, celda("D_TIPOACT")).indice);
    ElegirGarantia(EntradaPorTexto(garantia.entradas, celda("D_GARANTIA")).indice);
    // Products of one name under several codes (every product is listed in mode 3): the one
    // with the row's code.
    const QString nombre = celda("D_PRODUCTO");
    const QString codigo = celda("C_PRODUCTO");
    int elegido = EntradaPorTexto(producto.entradas, nombre).indice;
    // Starts at the first entry with the row's name and scans forward for the one whose stored
    // code matches; when there is no match, or no entry with that name (index -1 or 0 skips the
    // loop), the first match or no choice stands.
    for (int i = elegido; i > 0 && i < int(producto.entradas.size()); ++i) {
        const EntradaLista& e = producto.entradas[size_t(i)];
        if (e.texto == nombre && CodigoProducto(bd_, e.clave) == codigo) {
            elegido = i;
            break;
        }
    }
    ElegirProducto(elegido);
    // The service by its key: its description may have changed since the row was written.
    elegir(servicio,
           EntradaPorClaveOTexto(servicio.entradas, celda("CI_SERTEC"), celda("D_SERTEC"), 1)
               .indice);
    cantidad = CantidadMostrada(vDameValorR(r, s("N_CANTIDAD")));
    unidad = celda("D_UNIDAD");
    registro = celda("C_REGISTRO");
    // A row whose codes the tables no longer admit (one of its lists finds nothing) keeps its
    // lists open, so that the user chooses codes in force; any other keeps its key.
    const auto listas = {&reglamento, &tipo, &garantia, &producto, &servicio};
    // For example, a regulation whose name no longer exists gives index -1, so clave() is empty,
    // and every list stays editable in change mode.
    const bool admitida = std::all_of(listas.begin(), listas.end(), [](const ListaDesplegable* l) {
        return l->clave().has_value();
    });
    if (modo_ == ModoDetalle::Cambiar && admitida)
        for (ListaDesplegable* l : listas) l->habilitada = false;
}

std::optional<Rechazo> ActividadManipulacion::bValidarDatos() const {
    const std::pair<QString, std::pair<const char*, const char*>> obligatorios[] = {
        {reglamento.texto(), {"Reglamento", "cboReglamento"}},
        {tipo.texto(), {"Tipo de Actividad", "cboTipoActividad_M"}},
        {garantia.texto(), {"Garantía", "cboGarantia"}},
        {producto.texto(), {"Producto", "cboProducto"}},
        {servicio.texto(), {"Servicio Técnico", "cboSerTec"}},
        {cantidad, {"Cantidad Estimada", "fpCantidad"}},
        {registro, {"Nº Registro Industria", "fpRegInd"}},
    };
    // The fields are checked in the order listed, and only the first one missing is reported,
    // together with the name of the control that should take focus.
    for (const auto& [valor, campo] : obligatorios) {
        const QString falta = sFaltaObligatorio(ClaseObligatorio::Otro, valor, s(campo.first));
        if (!falta.isEmpty()) return Rechazo{falta, s(campo.second)};
    }
    if (!CantidadMayorQueCero(cantidad))
        return Rechazo{s("Debe introducir una Cantidad Estimada mayor que cero."),
                       s("fpCantidad")};
    return std::nullopt;
}

CeldasDetalle ActividadManipulacion::Claves() const {
    CeldasDetalle celdas;
    // A list with no choice adds neither cell; one standing on the blank entry still adds both,
    // with that entry's key and an empty description.
    const auto par = [&](const ListaDesplegable& l, const char* codigo, QVariant valor,
                         const char* descripcion) {
        if (l.indice < 0 || l.indice >= int(l.entradas.size())) return;
        celdas.emplace_back(s(codigo), std::move(valor));
        celdas.emplace_back(s(descripcion), l.texto());
    };
    const auto codigo = [](const ListaDesplegable& l) {
        return l.indice >= 0 && l.indice < int(l.entradas.size())
                   ? l.entradas[size_t(l.indice)].clave
                   : 0;
    };
    par(tipo, "C_TIPOACT", QString::number(codigo(tipo)), "D_TIPOACT");
    // The regulation's cell takes codReg, because every regulation entry carries key 1.
    par(reglamento, "C_REGLAMENTO", codReg, "D_REGLAMENTO");
    // The product's code as stored, leading zeros and all.
    if (producto.indice >= 0)
        par(producto, "C_PRODUCTO", CodigoProducto(bd_, codigo(producto)).value_or(QString()),
            "D_PRODUCTO");
    par(garantia, "C_GARANTIA", QString::number(codigo(garantia)), "D_GARANTIA");
    // The service key goes in as a number; the type and guarantee keys above are written as text.
    par(servicio, "CI_SERTEC", QVariant::fromValue<qint64>(codigo(servicio)), "D_SERTEC");
    return celdas;
}

CeldasDetalle ActividadManipulacion::Resto() const {
    // The free values, written as they were entered, with no check made here.
    return {{s("N_CANTIDAD"), cantidad}, {s("D_UNIDAD"), unidad}, {s("C_REGISTRO"), registro}};
}

}  // namespace pi
