#pragma once

#include <initializer_list>
#include <span>

class QMenu;
class QMenuBar;

namespace pi {

class BarraHerramientas;

// A tool of a request editor's main toolbar: its key (null: a separator), caption, tool tip,
// and whether the button band shows it (otherwise only the menus offer it).
struct HerramientaBarra {
    const char* clave;
    const char* titulo;
    const char* ayuda;
    bool enBarra;
};

// The first tools of both request editors' main toolbars: leaving, a new request, save, undo,
// the four moves and deleting the request.
inline constexpr HerramientaBarra kHerramientasSolicitud[] = {
        {"ID_Salir", "&Salir", "Salir de la aplicación", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_Insertarnuevo", "Insertar nue&va solicitud", "Insertar nueva solicitud", true},
        {"ID_Guardar", "&Guardar solicitud", "Guardar solicitud", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_Deshacer", "&Deshacer", "Deshacer", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_Primerregistro", "&Primera solicitud", "Primera solicitud", true},
        {"ID_Fila_Anterior", "Solicitud &anterior", "Solicitud anterior", true},
        {"ID_Fila_Siguiente", "&Siguiente solicitud", "Siguiente solicitud", true},
        {"ID_Ultimo", "Últi&ma solicitud", "Última solicitud", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_Borrar", "&Borrar solicitud", "Borrar solicitud", true},
        {nullptr, nullptr, nullptr, true},
};

// Adds the tools to the toolbar in order.
void anadirHerramientas(BarraHerramientas& barra, std::span<const HerramientaBarra> herramientas);

// A menu of the menu bar that offers the toolbar's own tools by key, so a tool switched off is
// off in both bands. A null entry is a separator, "ID_Ira" the submenu of the four moves.
QMenu* anadirMenu(QMenuBar& menus, const BarraHerramientas& barra, const char* clave,
                  const char* titulo, std::initializer_list<const char*> entradas);

}  // namespace pi
