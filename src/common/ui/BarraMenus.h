#pragma once

#include <initializer_list>
#include <span>

class QMenu;
class QMenuBar;

namespace pi {

class BarraHerramientas;

// A tool of a request editor's main toolbar: its key (null: a separator), caption, tool tip,
// whether the button band shows it (otherwise only the menus offer it), for a tool the band
// shows as an icon alone the icon's name in the desktop's theme, and the caption the menus give
// it where the band's is no title or has no letter (BarraHerramientas::ponTituloMenu).
struct HerramientaBarra {
    const char* clave;
    const char* titulo;
    const char* ayuda;
    bool enBarra;
    const char* icono = nullptr;
    const char* enMenu = nullptr;
};

// The first tools of both request editors' main toolbars: leaving, a new request, save, undo,
// the four moves and deleting the request.
inline constexpr HerramientaBarra kHerramientasSolicitud[] = {
        {"ID_Salir", "&Salir", "Salir de la aplicación", true, "application-exit"},
        {nullptr, nullptr, nullptr, true},
        {"ID_Insertarnuevo", "Insertar nue&va solicitud", "Insertar nueva solicitud", true,
         "document-new"},
        {"ID_Guardar", "&Guardar solicitud", "Guardar solicitud", true, "document-save"},
        {nullptr, nullptr, nullptr, true},
        {"ID_Deshacer", "&Deshacer", "Deshacer", true, "edit-undo"},
        {nullptr, nullptr, nullptr, true},
        {"ID_Primerregistro", "&Primera solicitud", "Primera solicitud", true, "go-first"},
        {"ID_Fila_Anterior", "Solicitud &anterior", "Solicitud anterior", true, "go-previous"},
        {"ID_Fila_Siguiente", "&Siguiente solicitud", "Siguiente solicitud", true, "go-next"},
        {"ID_Ultimo", "Últi&ma solicitud", "Última solicitud", true, "go-last"},
        {nullptr, nullptr, nullptr, true},
        {"ID_Borrar", "&Borrar solicitud", "Borrar solicitud", true, "edit-delete"},
        {nullptr, nullptr, nullptr, true},
};

// Adds the tools to the toolbar in order.
void anadirHerramientas(BarraHerramientas& barra, std::span<const HerramientaBarra> herramientas);

// A menu of the menu bar that offers the toolbar's own tools by key, so a tool switched off is
// off in both bands. A null entry is a separator, "ID_Ira" the submenu of the four moves.
QMenu* anadirMenu(QMenuBar& menus, const BarraHerramientas& barra, const char* clave,
                  const char* titulo, std::initializer_list<const char*> entradas);

}  // namespace pi
