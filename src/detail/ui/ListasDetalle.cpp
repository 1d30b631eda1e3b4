#include "detail/ui/ListasDetalle.h"

#include "common/ui/Foco.h"
#include "platform/widgets/Controles.h"

#include <QComboBox>
#include <QLineEdit>

namespace pi {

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
    QObject::connect(texto, &QLineEdit::textEdited, lista, [texto](const QString& t) {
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
