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
volatile std::sig_atomic_t gPedido = 0;

// Only what is safe in a signal handler: a flag, one write, errno kept.
void alRecibir(int) {
    const int errnoAntes = errno;
    gPedido = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gTubo[0], &byte, 1);
    errno = errnoAntes;
}

}  // namespace

bool finPedido() {
    return gPedido != 0;
}

void TerminarConSigterm() {
    if (gTubo[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gTubo) != 0) return;
    auto* aviso =
        new QSocketNotifier(gTubo[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        char byte;
        while (::read(gTubo[1], &byte, 1) > 0) {
        }
        // exit, not quit: quit would close the windows, which may ask about unsaved changes.
        // It ends every loop running, and until the main loop starts every loop that a
        // question of the start-up opens returns at once; main does not start the main loop
        // once finPedido(). The notifier stays on: a later SIGTERM is never ignored.
        QCoreApplication::exit(0);
    });
    struct sigaction accion = {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &accion, nullptr);
}

}  // namespace pi
