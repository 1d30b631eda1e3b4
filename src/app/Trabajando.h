#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace pi {

// The progress window frmTrabajando of long operations. A caller loads it (CargarTrabajando),
// sets the bar's limits and the status text, shows it without blocking, advances it between
// steps and unloads it by releasing the object. The window takes no input while shown.
class Trabajando {
  public:
    virtual ~Trabajando() = default;

    // barTrabajando: minimum and maximum (0..100, 0..200 for the migration) and value.
    // A value outside the limits is held at the nearer one.
    void fijarLimites(int minimo, int maximo);
    void fijarValor(int valor);
    int minimo() const { return minimo_; }
    int maximo() const { return maximo_; }
    int valor() const { return valor_; }

    // lblTrabajando, the status line; changing it lets the window paint the new text at once.
    void fijarTexto(const QString& texto);
    const QString& texto() const { return texto_; }

    // SSPanel1's one numeric setting: the pace of its animation in milliseconds per frame
    // (250 until set; 0 holds it still).
    void fijarPanel(int paso);
    int panel() const { return panel_; }

    // Shows the window without blocking; the caller keeps working.
    void mostrar();
    bool mostrado() const { return mostrado_; }

    // Lets the window system process pending painting and input.
    void barTrabajando_Click();

  protected:
    // The window, when there is one, follows the state through these.
    virtual void actualizar() {}
    virtual void mostrarVentana() {}

  private:
    int minimo_ = 0;
    int maximo_ = 100;
    int valor_ = 0;
    int panel_ = 250;
    QString texto_;
    bool mostrado_ = false;
};

// What makes the progress window: the program gives frmTrabajando's loader to the object
// that shows progress; without one (tools, core tests) the progress is kept without a window.
using FabricaTrabajando = std::function<std::unique_ptr<Trabajando>()>;

// Loads the progress window: a fresh one from the factory, starting from the caller's
// settings.
std::unique_ptr<Trabajando> CargarTrabajando(const FabricaTrabajando& fabrica = {});

}  // namespace pi
