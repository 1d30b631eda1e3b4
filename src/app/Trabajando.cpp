/*
 * Holds the progress window's state: limits, value, text, animation pace and whether it is shown.
 * After each change it calls the virtual actualizar so that a window subclass can repaint.
 * CargarTrabajando takes the object from the factory, or makes a windowless base one.
 */
#include "app/Trabajando.h"

#include <QCoreApplication>

#include <algorithm>

namespace pi {

void Trabajando::fijarLimites(int minimo, int maximo) {
    minimo_ = minimo;
    // An inverted range collapses, e.g. limits (10, 5) become 10..10, and the value is then
    // clamped into it.
    maximo_ = std::max(minimo, maximo);
    valor_ = std::clamp(valor_, minimo_, maximo_);
    actualizar();
}

void Trabajando::fijarValor(int valor) {
    valor_ = std::clamp(valor, minimo_, maximo_);
    actualizar();
}

void Trabajando::fijarTexto(const QString& texto) {
    texto_ = texto;
    actualizar();
    // Events are processed after the repaint request, so the new text shows even while the caller
    // keeps the thread busy.
    barTrabajando_Click();
}

void Trabajando::fijarPanel(int paso) {
    panel_ = std::max(0, paso);
    actualizar();
}

void Trabajando::mostrar() {
    mostrado_ = true;
    mostrarVentana();
}

void Trabajando::barTrabajando_Click() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

std::unique_ptr<Trabajando> CargarTrabajando(const FabricaTrabajando& fabrica) {
    if (fabrica) return fabrica();
    return std::make_unique<Trabajando>();
}

}  // namespace pi
