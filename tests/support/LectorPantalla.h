#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QStringList>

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

    const std::vector<Foco>& focos() const { return focos_; }
    // The focus announced by controls that did not have it, as "control «read»" lines.
    QStringList focosSinFoco() const;
    // The controls of `ventana` that announced the focus, in turn, each as `control` names it.
    QStringList focosEn(const QWidget* ventana) const;
    // A control as an announcement names it: its class and object name.
    static QString control(const QObject* objeto);
    void olvidar() { focos_.clear(); }

  private:
    static void recibir(QAccessibleEvent* evento);
    std::vector<Foco> focos_;
};

}  // namespace pi::test
