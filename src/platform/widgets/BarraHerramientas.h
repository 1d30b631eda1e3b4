#pragma once

#include "platform/rejilla/Rejilla.h"

#include <QPointer>
#include <QSet>
#include <QToolBar>

class QAction;
class QIcon;
class QMenu;

namespace pi {

// A toolbar whose tools are actions named by their "ID_" key. Keys are found without regard
// to case; a key the toolbar does not have is ignored. A tool may be defined and never shown.
// A separator shows only between two visible tools, whichever tools are shown or hidden later.
class BarraHerramientas : public QToolBar, public Barra {
    Q_OBJECT
  public:
    explicit BarraHerramientas(QWidget* padre = nullptr, const QString& nombre = {});

    QAction* anadirHerramienta(const QString& clave, const QString& titulo,
                               const QString& ayuda = {}, bool visible = true);
    // A tool defined outside the band: a menu may offer it, the band never shows it.
    QAction* anadirFueraDeBanda(const QString& clave, const QString& titulo,
                                const QString& ayuda = {});
    void anadirSeparador();
    // The band shows the tool as this icon alone, its description as tooltip; menus keep
    // the caption.
    void ponIcono(const QString& clave, const QIcon& icono);
    // Menus offer the tool under this caption, the band keeps its own: a readable title for a
    // caption that is only the key, or a letter of its own within its menu.
    void ponTituloMenu(const QString& clave, const QString& titulo);
    // The tool with the key, or nullptr.
    QAction* herramienta(const QString& clave) const;
    // The tool is shown and has nothing to do: it stays off, whatever would switch it on.
    void ponSinAccion(const QString& clave);

    void habilitarHerramienta(const QString& clave, bool habilitada) override;
    bool herramientaHabilitada(const QString& clave) const override;
    void ponVisibleHerramienta(const QString& clave, bool visible) override;
    void ponRedibujar(bool redibujar) override;

    // Alt with the letter a caption marks with "&" runs the tool (see TeclasAlt): the caption
    // shown underlines it, and a tool shown as an icon alone or kept in the band's overflow
    // menu answers it all the same. The focus anywhere in `ambito` makes these tools the
    // first to answer their letters.
    void ponTeclasAcceso(QWidget* ambito);
    QWidget* ambito() const { return ambito_; }
    // The tool with that access key (a Qt::Key) that the toolbar shows: the first enabled one,
    // else the first; nullptr when it has none, has no access keys or is hidden. A disabled
    // toolbar still names it: the key is its, and does nothing.
    QAction* herramientaDeTecla(int tecla) const;
    // The access key pressed: the one enabled tool with it runs. Several enabled tools sharing
    // it, which no window of the program has, would run none: each press moves the focus to
    // the next of them, and Enter (TeclaIntro) or Space runs the one with the focus. False when
    // no enabled tool has it.
    bool pulsarTecla(int tecla);
    // When it was last used (the focus came into its part or a tool ran): later is higher;
    // 0 never.
    quint64 uso() const { return uso_; }

    // Shift+F10 or the Menu key in `control` opens, at its current item and on its first
    // entry that runs, a menu of the tools the band shows, each on or off as its button (all
    // off while the toolbar is): the keyboard reaches there every tool, one without a letter
    // too. A tool shown as an icon alone is offered under its menu caption. Once, per control.
    void ponMenuDesde(QWidget* control);
    // Opens that menu (nothing when the band is hidden or shows no tool).
    void abrirMenu();

  private:
    // The access keys (BarraHerramientasTeclas.cpp).
    void prepararTecla(QAction* accion);
    void ajustarTecla(QAction* accion);
    void marcarUso();
    QPointer<QWidget> ambito_;
    quint64 uso_ = 0;
    // The menu of the tools (BarraHerramientasMenu.cpp).
    QPointer<QWidget> control_;
    QPointer<QMenu> menu_;

  signals:
    // A tool was clicked; its key as the toolbar defines it.
    void herramientaPulsada(const QString& clave);

  protected:
    void actionEvent(QActionEvent* evento) override;

  private:
    void ajustarSeparadores();

    QList<QAction*> fueraDeBanda_;
    QSet<const QAction*> sinAccion_;
    bool ajustando_ = false;
};

}  // namespace pi
