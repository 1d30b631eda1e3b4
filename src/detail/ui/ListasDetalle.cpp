#include "detail/ui/ListasDetalle.h"

#include "app/Mensajes.h"
#include "common/ui/Foco.h"

#include <QCoreApplication>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace pi {

namespace {

class TecleoUHC : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* texto = qobject_cast<QLineEdit*>(objeto);
        if (!texto || tecla->text().isEmpty() || !tecla->text().at(0).isPrint()) return false;
        if (texto->text().size() - texto->selectedText().size() >= 60) return true;
        const QString mayusculas = tecla->text().toUpper();
        if (mayusculas == tecla->text()) return false;
        texto->insert(mayusculas);
        return true;
    }
};

class Mayusculas : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString mayusculas = tecla->text().toUpper();
        if (mayusculas == tecla->text()) return false;
        QKeyEvent otra(QEvent::KeyPress, tecla->key(), tecla->modifiers(), mayusculas,
                       tecla->isAutoRepeat(), ushort(tecla->count()));
        QCoreApplication::sendEvent(objeto, &otra);
        return true;
    }
};

}  // namespace

void ponMayusculas(QComboBox* lista) {
    lista->installEventFilter(new Mayusculas(lista));
}

void MostrarRechazo(QWidget* formulario, const Rechazo& rechazo) {
    if (!rechazo.campo.isEmpty()) DarFoco(formulario->findChild<QWidget*>(rechazo.campo));
    sMostrarMensaje(rechazo.mensaje, QStringLiteral("M"));
}

void ColorearCampoLista(QWidget* campo, unsigned color) {
    ColorearCampo(campo, color);
    if (auto* lista = qobject_cast<QComboBox*>(campo)) {
        QPalette paleta = lista->palette();
        paleta.setColor(QPalette::Button, colorDeCampo(color));
        lista->setPalette(paleta);
    }
}

void llenarLista(QComboBox* lista, const std::vector<EntradaLista>& entradas) {
    lista->clear();
    for (const EntradaLista& e : entradas) lista->addItem(e.texto);
    lista->setCurrentIndex(-1);
}

Seleccion seleccionLista(const QComboBox* lista, const std::vector<EntradaLista>& entradas) {
    const int i = lista->currentIndex();
    if (i < 0 || i >= int(entradas.size())) return {};
    return {i, entradas[size_t(i)]};
}

void ponTecleoUHC(QComboBox* lista) {
    lista->lineEdit()->installEventFilter(new TecleoUHC(lista));
}

}  // namespace pi
