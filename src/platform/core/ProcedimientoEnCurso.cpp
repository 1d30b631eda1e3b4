/*
 * Keeps a per-thread stack of running procedures, pushed by EnProcedimiento's constructor and
 * popped by its destructor, so these objects must end in reverse order of creation. Frames begun
 * at the same event-loop depth share one list of shown messages, so a text is shown once per
 * action; a nested loop starts a new list.
 */
#include "platform/core/ProcedimientoEnCurso.h"

#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

namespace pi {

namespace {

struct Marco {
    Procedimiento procedimiento;
    int nivel;                               // the event loop's depth it began at
    std::shared_ptr<QStringList> mostrados;  // its action's
};

thread_local std::vector<Marco> tMarcos;

int nivelBucle() {
    return QThread::currentThread()->loopLevel();
}

}  // namespace

EnProcedimiento::EnProcedimiento(QString objeto, QString nombre) {
    const int nivel = nivelBucle();
    // Takes the frame below's list only when that frame began at this same loop level.
    std::shared_ptr<QStringList> mostrados = !tMarcos.empty() && tMarcos.back().nivel == nivel
                                                 ? tMarcos.back().mostrados
                                                 : std::make_shared<QStringList>();
    tMarcos.push_back({{std::move(objeto), std::move(nombre)}, nivel, std::move(mostrados)});
}

EnProcedimiento::~EnProcedimiento() {
    tMarcos.pop_back();
}

std::optional<Procedimiento> procedimientoEnCurso() {
    if (tMarcos.empty()) return std::nullopt;
    return tMarcos.back().procedimiento;
}

bool yaMostradoEnLaAccion(const QString& texto) {
    // A message from a window's loop the action opened is that window's own.
    if (tMarcos.empty() || tMarcos.back().nivel != nivelBucle()) return false;
    QStringList& mostrados = *tMarcos.back().mostrados;
    if (mostrados.contains(texto)) return true;
    mostrados << texto;
    return false;
}

}  // namespace pi
