/*
 * Turns a table of tool descriptions into buttons of a BarraHerramientas, and builds menu-bar
 * menus whose entries are those same tool actions, looked up by key. anadirHerramientas must run
 * before anadirMenu, because each menu entry fetches the action the toolbar already holds under
 * that key. Icons come from the desktop theme. For a fixed set of names, the widget style's
 * standard pictures serve as a fallback.
 */
#include "common/ui/BarraMenus.h"

#include "platform/widgets/BarraHerramientas.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include <utility>

namespace pi {

namespace {

// The theme's icon of that name, or the style's own picture for it where the desktop has no
// icon theme.
QIcon iconoHerramienta(const char* nombre) {
    const QString tema = QString::fromLatin1(nombre);
    // A theme icon wins whenever the desktop provides one; the if-initializer keeps icono scoped
    // to this check.
    if (QIcon icono = QIcon::fromTheme(tema); !icono.isNull()) return icono;
    static const std::pair<const char*, QStyle::StandardPixmap> kEstilo[] = {
        {"application-exit", QStyle::SP_DialogCloseButton},
        {"document-new", QStyle::SP_FileIcon},
        {"document-save", QStyle::SP_DialogSaveButton},
        {"edit-undo", QStyle::SP_ArrowBack},
        {"go-first", QStyle::SP_MediaSkipBackward},
        {"go-previous", QStyle::SP_MediaSeekBackward},
        {"go-next", QStyle::SP_MediaSeekForward},
        {"go-last", QStyle::SP_MediaSkipForward},
        {"edit-delete", QStyle::SP_TrashIcon},
        {"view-refresh", QStyle::SP_BrowserReload},
    };
    // A linear search over the table: for example, "go-next" with no theme icon yields the style's
    // SP_MediaSeekForward picture.
    for (const auto& [n, pixmap] : kEstilo)
        if (tema == QLatin1String(n)) return QApplication::style()->standardIcon(pixmap);
    // A name that is neither in the theme nor in the table gives a null QIcon.
    return {};
}

}  // namespace

void anadirHerramientas(BarraHerramientas& barra, std::span<const HerramientaBarra> herramientas) {
    for (const HerramientaBarra& h : herramientas) {
        // A null key marks a separator, and its other members are ignored.
        if (!h.clave) {
            barra.anadirSeparador();
            continue;
        }
        const QString clave = QString::fromUtf8(h.clave);
        // Tools kept out of the band are still registered, out of band, so that anadirMenu can
        // find them by key.
        if (h.enBarra) {
            barra.anadirHerramienta(clave, QString::fromUtf8(h.titulo), QString::fromUtf8(h.ayuda));
            // The icon is set after anadirHerramienta because ponIcono addresses the tool by the
            // key it was just added under.
            if (h.icono) barra.ponIcono(clave, iconoHerramienta(h.icono));
        } else
            barra.anadirFueraDeBanda(clave, QString::fromUtf8(h.titulo), QString::fromUtf8(h.ayuda));
        // enMenu only overrides the menu caption, and it applies to band and out-of-band tools
        // alike.
        if (h.enMenu) barra.ponTituloMenu(clave, QString::fromUtf8(h.enMenu));
    }
}

QMenu* anadirMenu(QMenuBar& menus, const BarraHerramientas& barra, const char* clave,
                  const char* titulo, std::initializer_list<const char*> entradas) {
    QMenu* m = menus.addMenu(QString::fromUtf8(titulo));
    m->setObjectName(QString::fromUtf8(clave));
    for (const char* e : entradas) {
        if (!e) {
            m->addSeparator();
        } else if (QString::fromUtf8(e) == QLatin1String("ID_Ira")) {
            QMenu* ir = m->addMenu(QStringLiteral("&Ir a"));
            ir->setObjectName(QStringLiteral("ID_Ira"));
            for (const char* n :
                 {"ID_Primerregistro", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Ultimo"})
                ir->addAction(barra.herramienta(QString::fromLatin1(n)));
        } else {
            // Every other non-null entry must be a key added by anadirHerramientas; the menu
            // receives the toolbar's own action pointer.
            m->addAction(barra.herramienta(QString::fromUtf8(e)));
        }
    }
    return m;
}

}  // namespace pi
