#pragma once

#include "common/Detalle.h"

#include <QString>

#include <memory>

class QWidget;

namespace pi {

// The record detail editor of that form name, over `padre`; null for a name the program has
// no editor of (nothing then opens).
std::unique_ptr<EditorDetalle> CrearEditorDetalle(const QString& formulario, QWidget* padre);

}  // namespace pi
