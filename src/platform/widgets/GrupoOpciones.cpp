#include "platform/widgets/GrupoOpciones.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>

namespace pi {

namespace {

// Keeps the group's Tab stop on its chosen option. The toolkit gives the stop to whichever
// option last had the focus, chosen or not; it is put back once the focus leaves, an option is
// chosen or one can no longer take the focus.
class ParadaGrupo : public QObject {
  public:
    explicit ParadaGrupo(QButtonGroup* grupo) : QObject(grupo), grupo_(grupo) {
        for (QAbstractButton* b : grupo->buttons()) b->installEventFilter(this);
        connect(grupo, &QButtonGroup::buttonToggled, this, [this] { ajustar(); });
        ajustar();
    }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        switch (evento->type()) {
            case QEvent::FocusOut:
            case QEvent::EnabledChange:
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
                ajustar();
                break;
            default:
                break;
        }
        return QObject::eventFilter(objeto, evento);
    }

  private:
    static bool alcanzable(const QAbstractButton* b) {
        return b && b->isEnabled() && !b->isHidden();
    }

    void ajustar() {
        QAbstractButton* parada = grupo_->checkedButton();
        if (!alcanzable(parada)) {
            parada = nullptr;
            for (QAbstractButton* b : grupo_->buttons())
                if (alcanzable(b)) {
                    parada = b;
                    break;
                }
        }
        for (QAbstractButton* b : grupo_->buttons())
            b->setFocusPolicy(b == parada ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QButtonGroup* grupo_;
};

}  // namespace

QButtonGroup* agruparOpciones(std::initializer_list<QAbstractButton*> opciones) {
    auto* grupo = new QButtonGroup((*opciones.begin())->parent());
    for (QAbstractButton* b : opciones) grupo->addButton(b);
    new ParadaGrupo(grupo);
    return grupo;
}

void marcarOpcion(QAbstractButton* opcion, bool marcada) {
    // An exclusive group keeps its option on: it lets go of it for the moment.
    QButtonGroup* grupo = opcion->group();
    const bool exclusivoGrupo = grupo && grupo->exclusive();
    const bool exclusivo = opcion->autoExclusive();
    if (!marcada) {
        if (grupo) grupo->setExclusive(false);
        opcion->setAutoExclusive(false);
    }
    opcion->setChecked(marcada);
    opcion->setAutoExclusive(exclusivo);
    if (grupo) grupo->setExclusive(exclusivoGrupo);
}

}  // namespace pi
