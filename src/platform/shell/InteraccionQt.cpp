#include "platform/shell/InteraccionQt.h"
#include "platform/core/Contexto.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace pi {

QString filtroQt(const QString& filtro) {
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString patrones = partes[i + 1];
        patrones.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The caption without the patterns it ends with: "Texto (delimitado por
        // tabulaciones)(*.txt)" keeps its own parentheses.
        QString titulo = partes[i].trimmed();
        const qsizetype abre = titulo.lastIndexOf(QLatin1Char('('));
        if (titulo.endsWith(QLatin1Char(')')) && abre >= 0 &&
            titulo.indexOf(QLatin1Char('*'), abre) >= 0)
            titulo = titulo.left(abre).trimmed();
        out << QStringLiteral("%1 (%2)").arg(titulo, patrones);
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// A box that only its buttons end: Esc and the window's close box are ignored.
class CajaSinEscape : public QMessageBox {
  protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            e->ignore();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!clickedButton()) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

// A press outside the list of names a chooser offers while one is typed: the toolkit's list
// only closes on it and keeps the press, so the chooser's button took a second one. The list
// closes and the chooser's own button pressed answers at once. The list holds the mouse while
// it is open, so a press on any other window comes here too; the chooser is modal, so that
// press only closes the list.
class PulsacionTrasLista : public QObject {
  public:
    PulsacionTrasLista(QWidget* lista, QWidget* dialogo) : QObject(lista), dialogo_(dialogo) {}

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::MouseButtonPress) return false;
        auto* lista = static_cast<QWidget*>(objeto);
        const auto* raton = static_cast<QMouseEvent*>(evento);
        if (lista->rect().contains(raton->position().toPoint())) return false;
        lista->hide();
        auto* boton = qobject_cast<QAbstractButton*>(
            QApplication::widgetAt(raton->globalPosition().toPoint()));
        if (boton && boton->window() == dialogo_ && boton->isEnabled() &&
            raton->button() == Qt::LeftButton)
            boton->click();
        return true;
    }

  private:
    QWidget* dialogo_;
};

// The chooser's button answers as Enter in the name does: the toolkit greys it for a typed
// name its filter hides or a folder that is not there, while Enter still takes the name and
// the caller says what is wrong with it (an import refuses another type in its own words).
class AceptarComoIntro : public QObject {
  public:
    AceptarComoIntro(QAbstractButton* boton, QLineEdit* nombre)
        : QObject(boton), boton_(boton), nombre_(nombre) {
        boton->installEventFilter(this);
        // After the toolkit's own update of the button, which it connected first.
        connect(nombre, &QLineEdit::textChanged, this, &AceptarComoIntro::habilitar);
        habilitar();
    }

  protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::EnabledChange) habilitar();
        return false;
    }

  private:
    void habilitar() {
        if (!boton_->isEnabled() && !nombre_->text().isEmpty()) boton_->setEnabled(true);
    }
    QAbstractButton* boton_;
    QLineEdit* nombre_;
};

// The chosen path, "" when cancelled. The desktop's own dialog has none of these widgets.
QString elegido(QFileDialog& dialogo) {
    auto* nombre = dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* botones = dialogo.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (nombre && nombre->completer()) {
        QAbstractItemView* lista = nombre->completer()->popup();
        lista->installEventFilter(new PulsacionTrasLista(lista, &dialogo));
    }
    if (nombre && botones) {
        QAbstractButton* aceptar = botones->button(dialogo.acceptMode() == QFileDialog::AcceptSave
                                                       ? QDialogButtonBox::Save
                                                       : QDialogButtonBox::Open);
        if (aceptar) new AceptarComoIntro(aceptar, nombre);
    }
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

}  // namespace

InteraccionQt::InteraccionQt(MensajePropio mensaje, DialogoError error, Lanzador lanzador)
    : mensaje_(std::move(mensaje)), error_(std::move(error)), lanzador_(std::move(lanzador)) {}

Respuesta InteraccionQt::mensajeSistema(const QString& titulo, const QString& texto,
                                        Botones botones, Icono icono) {
    std::unique_ptr<QMessageBox> caja = botones == Botones::SiNoSinEscape
                                            ? std::make_unique<CajaSinEscape>()
                                            : std::make_unique<QMessageBox>();
    QMessageBox& box = *caja;
    box.setWindowTitle(titulo);
    box.setText(texto);
    switch (icono) {
        case Icono::Informacion:
            box.setIcon(QMessageBox::Information);
            break;
        case Icono::Pregunta:
            box.setIcon(QMessageBox::Question);
            break;
        case Icono::Exclamacion:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icono::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icono::Ninguno:
            break;
    }
    QMessageBox::StandardButtons b;
    switch (botones) {
        case Botones::Aceptar:
            b = QMessageBox::Ok;
            break;
        case Botones::AceptarCancelar:
            b = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case Botones::SiNo:
        case Botones::SiNoSinEscape:
            b = QMessageBox::Yes | QMessageBox::No;
            break;
        case Botones::SiNoCancelar:
            b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case Botones::ReintentarCancelar:
            b = QMessageBox::Retry | QMessageBox::Cancel;
            break;
    }
    box.setStandardButtons(b);
    if (auto* x = box.button(QMessageBox::Ok)) x->setText(QStringLiteral("Aceptar"));
    if (auto* x = box.button(QMessageBox::Cancel)) x->setText(QStringLiteral("Cancelar"));
    if (auto* x = box.button(QMessageBox::Yes)) x->setText(QStringLiteral("Sí"));
    if (auto* x = box.button(QMessageBox::No)) x->setText(QStringLiteral("No"));
    if (auto* x = box.button(QMessageBox::Retry)) x->setText(QStringLiteral("Reintentar"));
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Respuesta::Aceptar;
        case QMessageBox::Cancel:
            return Respuesta::Cancelar;
        case QMessageBox::Yes:
            return Respuesta::Si;
        case QMessageBox::No:
            return Respuesta::No;
        case QMessageBox::Retry:
            return Respuesta::Reintentar;
        default:
            return Respuesta::Ninguna;
    }
}

QString InteraccionQt::mensaje(const QString& texto, const QString& tipo) {
    if (mensaje_) return mensaje_(texto, tipo);
    const bool pregunta = tipo == QLatin1String("P");
    const Respuesta r = mensajeSistema(QString::fromUtf8(kTituloVentanas), texto,
                                       pregunta ? Botones::SiNo : Botones::Aceptar,
                                       pregunta ? Icono::Pregunta : Icono::Informacion);
    if (!pregunta) return QString();
    return r == Respuesta::Si   ? QStringLiteral("S")
           : r == Respuesta::No ? QStringLiteral("N")
                                : QString();
}

void InteraccionQt::informeError(const InformeError& informe) {
    if (error_) {
        error_(informe);
        return;
    }
    mensajeSistema(QStringLiteral("Sucesos"),
                   QStringLiteral("%1\n%2\n%3\n%4")
                       .arg(informe.objeto, informe.procedimiento)
                       .arg(informe.numero)
                       .arg(informe.descripcion),
                   Botones::Aceptar, Icono::Error);
}

QString InteraccionQt::elegirFicheroAbrir(const DialogoFichero& d) {
    QFileDialog dlg(QApplication::activeWindow(), d.titulo, d.carpetaInicial, filtroQt(d.filtro));
    dlg.setFileMode(QFileDialog::ExistingFile);
    return elegido(dlg);
}

QString InteraccionQt::elegirFicheroGuardar(const DialogoFichero& d) {
    QFileDialog dlg(QApplication::activeWindow(), d.titulo, d.carpetaInicial, filtroQt(d.filtro));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(d.extensionDefecto);
    if (!d.nombreInicial.isEmpty()) dlg.selectFile(d.nombreInicial);
    return elegido(dlg);
}

QString InteraccionQt::elegirCarpeta(const QString& titulo, const QString& inicial) {
    QFileDialog dlg(QApplication::activeWindow(), titulo, inicial);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    return elegido(dlg);
}

bool InteraccionQt::abrirDocumento(const QString& rutaOUrl) {
    // A path whole and absolute: the launcher takes nothing of it as an option.
    return abrirConLanzador(
        lanzador_, esDireccion(rutaOUrl) ? rutaOUrl : QFileInfo(rutaOUrl).absoluteFilePath());
}

bool InteraccionQt::abrirAyuda(const QString& ficheroAyuda, int) {
    // The desktop has no viewer that takes a topic number; the help file opens at its start.
    if (!QFileInfo::exists(ficheroAyuda)) return false;
    return abrirDocumento(ficheroAyuda);
}

void InteraccionQt::pitido() {
    QApplication::beep();
}

}  // namespace pi
