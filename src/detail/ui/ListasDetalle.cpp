#include "detail/ui/ListasDetalle.h"

#include "app/Mensajes.h"
#include "common/ui/Foco.h"
#include "platform/widgets/Controles.h"

#include <QCoreApplication>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace pi {

namespace {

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
        ponColorFondoControl(lista, colorDeCampo(color), QPalette::Button);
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
    QLineEdit* texto = lista->lineEdit();
    // Keys reach the focused list, which hands them to its text; what the text takes, typed or
    // pasted, is held here. What the program writes (a chosen entry) is left as it is.
    texto->setMaxLength(60);
    sinControlesAlEditar(texto);
    QObject::connect(texto, &QLineEdit::textEdited, lista, [texto] {
        const QString t = texto->text();
        const QString mayusculas = t.toUpper();
        if (mayusculas == t) return;
        const int cursor = texto->cursorPosition();
        texto->setText(mayusculas);
        texto->setCursorPosition(cursor);
    });
    // A typed name stays the typed name: no completion to an entry, no entry added by Enter.
    lista->setCompleter(nullptr);
    lista->setInsertPolicy(QComboBox::NoInsert);
}

}  // namespace pi
