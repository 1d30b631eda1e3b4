#pragma once

#include <QString>
#include <QVariantList>

namespace pi {

// A statement built by the program: its text with "?" placeholders and the values that bind
// to them, in order. Callers hand both to LeerLista, execute or a prepared statement.
struct SentenciaSql {
    QString texto;
    QVariantList valores;
};

}  // namespace pi
