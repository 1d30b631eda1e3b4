#pragma once

#include <QString>
#include <QStringList>

namespace pi {

// The desktop's opener of files and addresses: a program given the path or address as its
// last argument, whose exit status says whether it opened it (xdg-open: 0 when it did).
struct Lanzador {
    QString programa = QStringLiteral("xdg-open");
    QStringList argumentos;  // before the path or address
    int esperaMs = 3000;     // how long its answer is waited for, once it runs
    // How long it may take to start: a loaded machine is slow to, and a start that never
    // comes is a failure.
    int esperaArranqueMs = 30000;
};

// Hands a file or address to the launcher and waits for its answer. False when it cannot be
// started or ends with a failure within its wait. One still running then has started the
// program itself (a desktop without an opener of its own runs it in the launcher's place):
// taken as opened, and left to run. While it waits the windows keep painting under the
// hourglass; what the user types or clicks meanwhile is held until the answer.
bool abrirConLanzador(const Lanzador& lanzador, const QString& rutaOUrl);

}  // namespace pi
