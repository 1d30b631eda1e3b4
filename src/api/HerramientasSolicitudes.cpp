/*
 * Computes, as plain data and without touching any widget, what a toolbar state sets on the main
 * toolbar and on a section toolbar. Each function returns the tools it switches, in the order set,
 * plus the changed flag. Ajustes appends the entries and AjustesBarra::de reads one back.
 */
#include "api/HerramientasSolicitudes.h"

#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

namespace {

class Ajustes {
  public:
    void pon(const char* clave, bool on) { a_.herramientas.emplace_back(QString::fromLatin1(clave), on); }
    AjustesBarra& resultado() { return a_; }

  private:
    AjustesBarra a_;
};

}  // namespace

// Scans every entry, so the last setting of a key wins; none when the key is absent.
std::optional<bool> AjustesBarra::de(const QString& clave) const {
    std::optional<bool> valor;
    for (const auto& [k, on] : herramientas)
        if (k == clave) valor = on;
    return valor;
}

AjustesBarra herramientasPrincipal(ModoBarra modo, int N, int R, bool A) {
    Ajustes a;
    const bool edicion = modo == BarraEdicion;
    const bool navegacion = modo == BarraNavegacion;
    const bool refrescar = modo == BarraRefrescar;
    if (!edicion && !navegacion && !refrescar) return {};
    // Refresh decides by the list. Example: N=3, R=0, A=false turns insert and print on, export
    // and delete off, save and undo off.
    if (refrescar) {
        a.pon("ID_Insertarnuevo", N > 0 && !A);
        a.pon("ID_Guardar", false);
        a.pon("ID_Deshacer", false);
        a.pon("ID_Imprimir", N > 0);
        a.pon("ID_Exportardatos", R > 0);
        a.pon("ID_Borrar", R > 0);
    } else {
        // Editing switches every request tool off; browsing on unless the request is new.
        a.pon("ID_Insertarnuevo", navegacion && !A);
        a.pon("ID_Guardar", edicion);
        a.pon("ID_Deshacer", edicion);
        a.pon("ID_Imprimir", navegacion && !A);
        a.pon("ID_Exportardatos", navegacion && !A);
        a.pon("ID_Borrar", navegacion && !A);
    }
    // Browsing leaves row navigation as it is; edit and refresh set it. Example: N=3, R=3 turns
    // first and previous on, next and last off.
    if (!navegacion) {
        a.pon("ID_Primerregistro", R != 1 && !A);
        a.pon("ID_Fila_Anterior", R != 1 && !A);
        a.pon("ID_Fila_Siguiente", R != N && !A);
        a.pon("ID_Ultimo", R != N && !A);
        a.pon("ID_Actualizar", true);
    }
    // Refresh leaves the changed flag alone.
    if (edicion) a.resultado().cambio = true;
    if (navegacion) a.resultado().cambio = false;
    return a.resultado();
}

bool verDetalleHabilitado(bool H, int R) {
    return H && R != kLineaNueva;
}

AjustesBarra herramientasSeccion(ModoBarra modo, int numero, int R, bool H, bool A,
                                 std::optional<int> D) {
    Ajustes a;
    const bool edicion = modo == BarraEdicion;
    const bool navegacion = modo == BarraNavegacion;
    const bool refrescar = modo == BarraRefrescar;
    const bool documentos = numero == RejillaDocumentos;
    if (!edicion && !navegacion && !refrescar) return {};
    if (!documentos && numero != RejillaProductores && numero != RejillaUHC &&
        numero != RejillaAPIs && numero != RejillaParcelas)
        return {};
    if (!refrescar) {
        a.pon("ID_Guardar", edicion);
        a.pon("ID_Deshacer", edicion);
    }
    // In browsing with no D the delete tool is left alone; in the other modes a missing D switches
    // it off.
    if (documentos) {
        // Only a document added to the request may go, never one of the type's list.
        if (!navegacion)
            a.pon("ID_Borrar", D && *D == 0);
        else if (D)
            a.pon("ID_Borrar", *D == 0);
    } else {
        // In browsing, delete follows whether the grid has rows; editing or refreshing allows it
        // on a current row above 0 or with a pending new row.
        a.pon("ID_Borrar", navegacion ? H : R > 0 || A);
        if (navegacion) {
            a.pon("ID_Verdetalle", verDetalleHabilitado(H, R));
            a.pon("ID_Modificar", verDetalleHabilitado(H, R));
        }
    }
    if (navegacion) a.resultado().cambio = false;
    return a.resultado();
}

}  // namespace pi
