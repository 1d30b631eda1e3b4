#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

#include <vector>

namespace pi::test {

// For the scope, a screen reader listens: the toolkit reports to it as when one is running
// (its views, lists and menus announce the focus only then), and every focus that reaches it,
// past the program's own filter as the platform's bridge gets it, is kept with what was read
// and whether that control had the focus then.
class LectorPantalla {
  public:
    struct Foco {
        QPointer<QObject> objeto;
        QString control;  // class and object name
        QString leido;    // the name of what took the focus (a cell's text)
        bool conFoco;     // the control had the keyboard focus
    };

    LectorPantalla();
    ~LectorPantalla();
    LectorPantalla(const LectorPantalla&) = delete;
    LectorPantalla& operator=(const LectorPantalla&) = delete;

    // A list's entry as it changes, as the bridge on Linux hands it on: a change of the list's
    // name, read at once.
    struct Entrada {
        QPointer<QObject> objeto;
        QString leido;
    };

    // A tick as it changes: the change of a cell's checked state, with the child of its view
    // that stands for it and the state the bridge reads at once.
    struct Marca {
        QPointer<QObject> objeto;
        int hijo;
        bool marcada;
    };

    const std::vector<Foco>& focos() const { return focos_; }
    const std::vector<Entrada>& entradas() const { return entradas_; }
    const std::vector<Marca>& marcas() const { return marcas_; }
    // The focus announced by controls that did not have it, as "control «read»" lines.
    QStringList focosSinFoco() const;
    // The controls of `ventana` that announced the focus, in turn, each as `control` names it.
    QStringList focosEn(const QWidget* ventana) const;
    // A control as an announcement names it: its class and object name.
    static QString control(const QObject* objeto);
    void olvidar() {
        focos_.clear();
        entradas_.clear();
        marcas_.clear();
    }

  private:
    static void recibir(QAccessibleEvent* evento);
    std::vector<Foco> focos_;
    std::vector<Entrada> entradas_;
    std::vector<Marca> marcas_;
};

// The entries of a list's drop-down that a screen reader finds focused, and the drop-down itself
// ("(drop-down)").
QStringList enfocadasEnDesplegable(const QComboBox* lista);

}  // namespace pi::test
