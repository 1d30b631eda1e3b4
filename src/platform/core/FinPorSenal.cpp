#include "platform/core/FinPorSenal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace pi {

namespace {

int gTubo[2] = {-1, -1};

// Only what is safe in a signal handler: one write, errno kept.
void alRecibir(int) {
    const int errnoAntes = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gTubo[0], &byte, 1);
    errno = errnoAntes;
}

}  // namespace

void TerminarConSigterm() {
    if (gTubo[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gTubo) != 0) return;
    auto* aviso = new QSocketNotifier(gTubo[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [aviso] {
        char byte;
        while (::read(gTubo[1], &byte, 1) > 0) {
        }
        aviso->setEnabled(false);
        // exit, not quit: quit would close the windows, which may ask about unsaved changes.
        // It ends every loop running; the queued one ends the main loop should it start only
        // afterwards (the signal came during a question of the start-up).
        QCoreApplication::exit(0);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
            Qt::QueuedConnection);
    });
    struct sigaction accion = {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &accion, nullptr);
}

}  // namespace pi
