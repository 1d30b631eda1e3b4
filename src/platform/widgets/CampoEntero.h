#pragma once

#include "platform/widgets/CampoTexto.h"

#include <QVariant>

namespace pi {

// The long-integer edit field: a text field that takes digits only, read as a whole number.
class CampoEntero : public CampoTexto {
    Q_OBJECT
  public:
    explicit CampoEntero(QWidget* padre = nullptr, const QString& nombre = {});

    // The number; null when the field is empty; the text itself when the program put in one
    // that is not a number.
    QVariant valor() const;
};

}  // namespace pi
