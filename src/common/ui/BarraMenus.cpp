#include "common/ui/BarraMenus.h"

#include "platform/widgets/BarraHerramientas.h"

#include <QMenu>
#include <QMenuBar>

namespace pi {

void anadirHerramientas(BarraHerramientas& barra, std::span<const HerramientaBarra> herramientas) {
    for (const HerramientaBarra& h : herramientas) {
        if (!h.clave) {
            barra.anadirSeparador();
            continue;
        }
        const QString clave = QString::fromUtf8(h.clave);
        if (h.enBarra)
            barra.anadirHerramienta(clave, QString::fromUtf8(h.titulo), QString::fromUtf8(h.ayuda));
        else
            barra.anadirFueraDeBanda(clave, QString::fromUtf8(h.titulo), QString::fromUtf8(h.ayuda));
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
            m->addAction(barra.herramienta(QString::fromUtf8(e)));
        }
    }
    return m;
}

}  // namespace pi
