#include "platform/widgets/BarraHerramientas.h"

#include <QAction>

namespace pi {

BarraHerramientas::BarraHerramientas(QWidget* padre, const QString& nombre) : QToolBar(padre) {
    if (!nombre.isEmpty()) setObjectName(nombre);
    setMovable(false);
    connect(this, &QToolBar::actionTriggered, this, [this](QAction* accion) {
        if (!accion->objectName().isEmpty()) emit herramientaPulsada(accion->objectName());
    });
}

QAction* BarraHerramientas::anadirHerramienta(const QString& clave, const QString& titulo,
                                              const QString& ayuda, bool visible) {
    QAction* accion = addAction(titulo);
    accion->setObjectName(clave);
    if (!ayuda.isEmpty()) accion->setToolTip(ayuda);
    accion->setVisible(visible);
    return accion;
}

QAction* BarraHerramientas::anadirFueraDeBanda(const QString& clave, const QString& titulo,
                                               const QString& ayuda) {
    // Visible (Qt disables a hidden action) and not among the band's actions.
    auto* accion = new QAction(titulo, this);
    accion->setObjectName(clave);
    if (!ayuda.isEmpty()) accion->setToolTip(ayuda);
    fueraDeBanda_ << accion;
    connect(accion, &QAction::triggered, this, [this, clave] { emit herramientaPulsada(clave); });
    return accion;
}

void BarraHerramientas::anadirSeparador() {
    addSeparator();
}

QAction* BarraHerramientas::herramienta(const QString& clave) const {
    for (const QList<QAction*>& lista : {actions(), fueraDeBanda_})
        for (QAction* accion : lista)
            if (!accion->isSeparator() &&
                accion->objectName().compare(clave, Qt::CaseInsensitive) == 0)
                return accion;
    return nullptr;
}

void BarraHerramientas::habilitarHerramienta(const QString& clave, bool habilitada) {
    if (QAction* accion = herramienta(clave)) accion->setEnabled(habilitada);
}

bool BarraHerramientas::herramientaHabilitada(const QString& clave) const {
    const QAction* accion = herramienta(clave);
    return accion && accion->isEnabled();
}

void BarraHerramientas::ponVisibleHerramienta(const QString& clave, bool visible) {
    if (QAction* accion = herramienta(clave)) accion->setVisible(visible);
}

void BarraHerramientas::ponRedibujar(bool redibujar) {
    setUpdatesEnabled(redibujar);
}

}  // namespace pi
