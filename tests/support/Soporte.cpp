/*
 * Test support around the program's process-wide state. `CarpetaTemporal` builds a temporary
 * program folder, optionally with a copy of the default database, and points the program at it for
 * its lifetime. `InteraccionGuion` stands in for user interaction: every call is recorded in
 * `llamadas_` and checked against an ordered queue of expected steps. `GuionInstalado` installs it
 * for a scope and verifies it at the end. `conModal` and `abreVentana` drive modal windows from
 * timers that fire inside the modal's own event loop.
 */
#include "support/Soporte.h"

#include "platform/core/Contexto.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pi::test {

// ---------------------------------------------------------------- CarpetaTemporal

CarpetaTemporal::CarpetaTemporal(bool conBaseDatos, const QString& dentroDe)
    : dir_(QDir(dentroDe.isEmpty() ? QDir::tempPath() : dentroDe)
               .filePath(QCoreApplication::applicationName() + QStringLiteral("-XXXXXX"))) {
    // EXPECT rather than ASSERT, since a constructor cannot return early; the test goes on and
    // reports the failure.
    EXPECT_TRUE(dir_.isValid());
    if (conBaseDatos) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), rutaBaseDatos()))
            << "no default database at " << PI_DEFAULT_DB;
        // Whatever the source's mode, the copy ends readable and writable by its owner only.
        QFile::setPermissions(rutaBaseDatos(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // An empty string from `escribirClaveBaseDatos` is taken as success.
    EXPECT_EQ(escribirClaveBaseDatos(dir_.path(), clave()), QString());
    fijarCarpetaPrograma(dir_.path());
}

CarpetaTemporal::~CarpetaTemporal() {
    // An empty folder restores the default; `Limpieza` fails any test that leaves it elsewhere.
    fijarCarpetaPrograma(QString());
}

// Taken from the build's program folder, so every temporary folder gets the same key as the built
// program.
QString CarpetaTemporal::clave() {
    return claveBaseDatosEn(QStringLiteral(PI_PROGRAM_DIR));
}

std::unique_ptr<db::Connection> CarpetaTemporal::abrir() const {
    return db::Connection::open(rutaBaseDatos(), clave());
}

// An unreadable file and an empty one both give an empty array.
QByteArray leerFichero(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write also returns false.
bool escribirFichero(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

// Returns the permission bits, including setuid, setgid and sticky. `lstat` gives a link's own
// mode, and `mode_t(-1)` means the path could not be examined.
mode_t modo(const QString& ruta) {
    struct stat datos {};
    return ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0 ? datos.st_mode & 07777
                                                                     : mode_t(-1);
}

// Returns 0 when `f` returns normally; exceptions other than `db::Error` propagate.
long numeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::Error& e) {
        return e.numero();
    }
    return 0;
}

// ---------------------------------------------------------------- InteraccionGuion

namespace {
const char* nombreTipo(Llamada::Tipo t) {
    switch (t) {
        case Llamada::Tipo::MensajeSistema:
            return "system message";
        case Llamada::Tipo::Mensaje:
            return "frmMsg message";
        case Llamada::Tipo::Error:
            return "error report";
        case Llamada::Tipo::FicheroAbrir:
            return "open-file dialog";
        case Llamada::Tipo::FicheroGuardar:
            return "save-file dialog";
        case Llamada::Tipo::Carpeta:
            return "folder dialog";
        case Llamada::Tipo::Documento:
            return "document opening";
        case Llamada::Tipo::Ayuda:
            return "help opening";
    }
    return "?";
}
}  // namespace

// Each `espera…` call appends a step and returns the script for chaining; calls must then arrive
// in the queued order.
InteraccionGuion& InteraccionGuion::esperaSistema(const QString& c, Respuesta r) {
    pasos_.push_back({Llamada::Tipo::MensajeSistema, c, r, {}, true});
    return *this;
}
InteraccionGuion& InteraccionGuion::esperaMensaje(const QString& c, const QString& respuesta) {
    pasos_.push_back({Llamada::Tipo::Mensaje, c, Respuesta::Ninguna, respuesta, true});
    return *this;
}
InteraccionGuion& InteraccionGuion::esperaError(const QString& c) {
    pasos_.push_back({Llamada::Tipo::Error, c, Respuesta::Ninguna, {}, true});
    return *this;
}
InteraccionGuion& InteraccionGuion::esperaErrores(const QString& c) {
    // The sixth field makes the step repeat: once matched, it answers further matching calls.
    pasos_.push_back({Llamada::Tipo::Error, c, Respuesta::Ninguna, {}, true, true});
    return *this;
}
InteraccionGuion& InteraccionGuion::esperaFicheroAbrir(const QString& ruta) {
    pasos_.push_back({Llamada::Tipo::FicheroAbrir, {}, Respuesta::Ninguna, ruta, true});
    return *this;
}
InteraccionGuion& InteraccionGuion::esperaFicheroGuardar(const QString& ruta) {
    pasos_.push_back({Llamada::Tipo::FicheroGuardar, {}, Respuesta::Ninguna, ruta, true});
    return *this;
}
InteraccionGuion& InteraccionGuion::esperaCarpeta(const QString& ruta) {
    pasos_.push_back({Llamada::Tipo::Carpeta, {}, Respuesta::Ninguna, ruta, true});
    return *this;
}
// `exito` becomes what the opening call returns when no `abridor_` is set.
InteraccionGuion& InteraccionGuion::esperaDocumento(const QString& c, bool exito) {
    pasos_.push_back({Llamada::Tipo::Documento, c, Respuesta::Ninguna, {}, exito});
    return *this;
}
InteraccionGuion& InteraccionGuion::esperaAyuda(const QString& c, bool exito) {
    pasos_.push_back({Llamada::Tipo::Ayuda, c, Respuesta::Ninguna, {}, exito});
    return *this;
}

// Reports every unconsumed step and drops the repeating step, so any later call is unexpected.
void InteraccionGuion::verificar() {
    for (const Paso& p : pasos_) {
        ADD_FAILURE() << "scripted answer not used: " << nombreTipo(p.tipo) << " containing \""
                      << p.contiene.toStdString() << "\"";
    }
    pasos_.clear();
    actual_.repite = false;
}

// `alLlamar_` sees the call just recorded, since every caller appends to `llamadas_` first. A step
// matches on equal type and text containing `contiene`; an empty `contiene` matches any text. The
// repeating step yields when the queue's front also matches. For example, after
// `esperaErrores("X")` then `esperaMensaje("Y")`, errors containing X keep matching until Y
// arrives.
const InteraccionGuion::Paso* InteraccionGuion::siguiente(Llamada::Tipo tipo,
                                                          const QString& texto) {
    if (alLlamar_ && !llamadas_.empty()) alLlamar_(llamadas_.back());
    const auto como = [&](const Paso& p) { return p.tipo == tipo && texto.contains(p.contiene); };
    if (actual_.repite && como(actual_) && (pasos_.empty() || !como(pasos_.front())))
        return &actual_;
    if (pasos_.empty()) {
        ADD_FAILURE() << "unexpected " << nombreTipo(tipo) << ": \"" << texto.toStdString() << "\"";
        return nullptr;
    }
    // The step is consumed even on a mismatch, so one wrong call is reported once and the script
    // moves on.
    actual_ = pasos_.front();
    pasos_.pop_front();
    if (!como(actual_)) {
        ADD_FAILURE() << "expected " << nombreTipo(actual_.tipo) << " containing \""
                      << actual_.contiene.toStdString() << "\", got " << nombreTipo(tipo) << ": \""
                      << texto.toStdString() << "\"";
        return nullptr;
    }
    return &actual_;
}

Respuesta InteraccionGuion::mensajeSistema(const QString& titulo, const QString& texto,
                                           Botones botones, Icono) {
    llamadas_.push_back(
        {Llamada::Tipo::MensajeSistema, texto, titulo, 0, static_cast<int>(botones)});
    const Paso* p = siguiente(Llamada::Tipo::MensajeSistema, texto);
    return p ? p->respuesta : Respuesta::Ninguna;
}

QString InteraccionGuion::mensaje(const QString& texto, const QString& tipo) {
    llamadas_.push_back({Llamada::Tipo::Mensaje, texto, tipo});
    // With `ventana_`, a real modal dialog runs so activation changes as with a shown message. It
    // closes once active or after 100 polls of 5 ms.
    if (ventana_) {
        QPointer<QWidget> anterior = QApplication::activeWindow();
        QDialog caja(anterior);
        caja.setObjectName(QStringLiteral("frmMsg"));
        caja.setModal(true);
        QTimer sondeo;
        sondeo.setInterval(5);
        int vueltas = 0;
        QObject::connect(&sondeo, &QTimer::timeout, &caja, [&] {
            if (caja.isActiveWindow() || ++vueltas > 100) caja.accept();
        });
        sondeo.start();
        caja.exec();
        // What the window manager does when a dialog closes: the window under it is active again.
        if (anterior) QApplication::setActiveWindow(anterior);
    }
    const Paso* p = siguiente(Llamada::Tipo::Mensaje, texto);
    return p ? p->texto : QString();
}

void InteraccionGuion::informeError(const InformeError& informe) {
    errores_.push_back(informe);
    const QString texto = QStringLiteral("%1 %2 %3 %4")
                              .arg(informe.objeto, informe.procedimiento)
                              .arg(informe.numero)
                              .arg(informe.descripcion);
    llamadas_.push_back({Llamada::Tipo::Error, texto, informe.procedimiento, informe.numero});
    // Error steps carry no answer; only the match is checked.
    siguiente(Llamada::Tipo::Error, texto);
}

QString InteraccionGuion::elegirFicheroAbrir(const DialogoFichero& d) {
    llamadas_.push_back({Llamada::Tipo::FicheroAbrir, d.carpetaInicial, d.titulo});
    const Paso* p = siguiente(Llamada::Tipo::FicheroAbrir, d.titulo);
    // `selector_` supplies the path, but only after a step matched.
    if (selector_) return p ? selector_(d) : QString();
    return p ? p->texto : QString();
}

QString InteraccionGuion::elegirFicheroGuardar(const DialogoFichero& d) {
    llamadas_.push_back({Llamada::Tipo::FicheroGuardar, d.carpetaInicial, d.titulo});
    const Paso* p = siguiente(Llamada::Tipo::FicheroGuardar, d.titulo);
    return p ? p->texto : QString();
}

QString InteraccionGuion::elegirCarpeta(const QString& titulo, const QString& inicial) {
    llamadas_.push_back({Llamada::Tipo::Carpeta, inicial, titulo});
    const Paso* p = siguiente(Llamada::Tipo::Carpeta, titulo);
    return p ? p->texto : QString();
}

bool InteraccionGuion::abrirDocumento(const QString& ruta) {
    llamadas_.push_back({Llamada::Tipo::Documento, ruta, {}});
    const Paso* p = siguiente(Llamada::Tipo::Documento, ruta);
    // The result needs both a matching step and `abridor_`'s success.
    if (abridor_) return p && abridor_(ruta);
    return p && p->exito;
}

bool InteraccionGuion::abrirAyuda(const QString& fichero, int contexto) {
    llamadas_.push_back({Llamada::Tipo::Ayuda, fichero, QString::number(contexto)});
    const Paso* p = siguiente(Llamada::Tipo::Ayuda, fichero);
    if (abridor_) return p && abridor_(fichero);
    return p && p->exito;
}

// `guion_` does not own the script; `anterior_` keeps the replaced interaction for restoring.
GuionInstalado::GuionInstalado() {
    auto g = std::make_unique<InteraccionGuion>();
    guion_ = g.get();
    anterior_ = fijarInteraccion(std::move(g));
}

GuionInstalado::~GuionInstalado() {
    // Verifies first: restoring drops the returned owner of the script, which would leave `guion_`
    // dangling.
    guion_->verificar();
    fijarInteraccion(std::move(anterior_));
}

// ---------------------------------------------------------------- conModal

void conModal(const std::function<void()>& abrir, const std::function<void(QWidget*)>& actuar,
              int plazoMs) {
    // `abrir` runs a modal loop, and `sondeo` polls it every 10 ms, acting on the first active
    // modal only once.
    bool actuado = false;
    int esperas = 0;
    QTimer sondeo;
    sondeo.setInterval(10);
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || actuado) return;
        // Used once it is active, as the window system leaves a window it shows; on a loaded
        // machine that may come late, and after a while it is made so.
        if (QApplication::activeWindow() != w) {
            // After 100 polls, about one second, the window is made active by hand.
            if (++esperas < 100) return;
            QApplication::setActiveWindow(w);
        }
        actuado = true;
        actuar(w);
    });
    // After `plazoMs`, closes every modal still open so that `abrir` can return. Processing events
    // lets the next one underneath surface.
    QTimer guardian;
    guardian.setSingleShot(true);
    QObject::connect(&guardian, &QTimer::timeout, [&] {
        while (QWidget* w = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "modal window left open: " << w->objectName().toStdString();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            w->close();
            w->hide();
            QApplication::processEvents();
        }
    });
    sondeo.start();
    guardian.start(plazoMs);
    abrir();
    sondeo.stop();
    guardian.stop();
    // Also fails when `abrir` returned without any modal appearing.
    if (!actuado) ADD_FAILURE() << "no modal window was shown";
}

// Closes each modal that appears, polling every 20 ms, and reports whether any did. The timer only
// fires if `accion` runs an event loop.
bool abreVentana(const std::function<void()>& accion) {
    bool abierta = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            abierta = true;
            w->close();
        }
    });
    vigia.start(20);
    accion();
    return abierta;
}

}  // namespace pi::test
