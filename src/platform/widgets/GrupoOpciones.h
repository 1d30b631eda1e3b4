#pragma once

#include <initializer_list>

class QAbstractButton;
class QButtonGroup;

namespace pi {

// Option buttons that exclude one another and no other option of their window, whatever widget
// holds them. The group is one Tab stop, on its chosen option (on the first that can take the
// focus when none is), so Tab never lands on an option Space would choose instead. Grouped once
// they are in their window's Tab order: the options off Tab are no Tab stops to order.
QButtonGroup* agruparOpciones(std::initializer_list<QAbstractButton*> opciones);

// Turns an option on or off; off even when it is its group's only option on, leaving none on.
void marcarOpcion(QAbstractButton* opcion, bool marcada);

}  // namespace pi
