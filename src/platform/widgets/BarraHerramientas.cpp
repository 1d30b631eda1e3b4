#include "platform/widgets/BarraHerramientas.h"

#include <QAction>
#include <QActionEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QToolButton>

namespace pi {

namespace {

// A caption that is only the tool's own key tells the user nothing: the key itself, or the key
// without "ID_" when that is no word but a name ("ID_INFORMEEXP", "Informe_recintos",
// "borrarTodo", "BORRARTODO"), unlike "Salir" for "ID_Salir".
bool tituloEsClave(const QString& clave, const QString& titulo) {
    if (titulo.compare(clave, Qt::CaseInsensitive) == 0) return true;
    if ((QStringLiteral("ID_") + titulo).compare(clave, Qt::CaseInsensitive) != 0) return false;
    static const QRegularExpression nombre(QStringLiteral("_|[a-z][A-Z]|^[^a-z]+$"));
    return titulo.contains(nombre);
}

// The desktop theme's icon for such a tool, or one drawn here: a sheet with lines (a report,
// its corner coloured by the key so that the reports differ), or lines struck through (a tool
// that deletes).
QIcon iconoDeClave(const QString& clave) {
    const bool borra = clave.contains(QLatin1String("borrar"), Qt::CaseInsensitive);
    const QIcon tema = QIcon::fromTheme(borra ? QStringLiteral("edit-clear-all")
                                              : QStringLiteral("x-office-document"));
    if (!tema.isNull()) return tema;
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(60, 60, 60), 1));
    pintor.setBrush(Qt::white);
    pintor.drawRect(QRectF(4.5, 2.5, 15, 19));
    for (int y = 7; y <= 17; y += 3) pintor.drawLine(QPointF(7, y), QPointF(17, y));
    if (borra) {
        pintor.setPen(QPen(QColor(200, 30, 30), 2.5));
        pintor.drawLine(QPointF(3, 4), QPointF(21, 21));
        pintor.drawLine(QPointF(21, 4), QPointF(3, 21));
    } else {
        const QColor esquinas[] = {QColor(40, 100, 200), QColor(120, 120, 120), QColor(40, 150, 60),
                                   QColor(200, 120, 20)};
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(esquinas[qHash(clave.toUpper()) % 4]);
        pintor.drawRect(QRectF(13, 14, 9, 9));
    }
    return QIcon(p);
}

}  // namespace

BarraHerramientas::BarraHerramientas(QWidget* padre, const QString& nombre) : QToolBar(padre) {
    if (!nombre.isEmpty()) setObjectName(nombre);
    setMovable(false);
    connect(this, &QToolBar::actionTriggered, this, [this](QAction* accion) {
        if (!accion->objectName().isEmpty()) emit herramientaPulsada(accion->objectName());
    });
}

QAction* BarraHerramientas::anadirHerramienta(const QString& clave, const QString& titulo,
                                              const QString& ayuda, bool visible) {
    QAction* accion = addAction(titulo);
    accion->setObjectName(clave);
    if (!ayuda.isEmpty()) accion->setToolTip(ayuda);
    if (tituloEsClave(clave, titulo)) ponIcono(clave, iconoDeClave(clave));
    accion->setVisible(visible);
    if (ambito_) prepararTecla(accion);
    return accion;
}

void BarraHerramientas::ponIcono(const QString& clave, const QIcon& icono) {
    QAction* accion = herramienta(clave);
    if (!accion) return;
    accion->setIcon(icono);
    accion->setIconVisibleInMenu(false);
    if (accion->toolTip().isEmpty() || accion->toolTip() == accion->text())
        accion->setToolTip(QString(accion->text()).remove(QLatin1Char('&')));
    if (auto* boton = qobject_cast<QToolButton*>(widgetForAction(accion))) {
        boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        disconnect(this, &QToolBar::toolButtonStyleChanged, boton, nullptr);
    }
}

void BarraHerramientas::ponTituloMenu(const QString& clave, const QString& titulo) {
    QAction* accion = herramienta(clave);
    if (!accion) return;
    // A button shows the icon text, a menu the text.
    accion->setIconText(accion->iconText());
    accion->setText(titulo);
}

QAction* BarraHerramientas::anadirFueraDeBanda(const QString& clave, const QString& titulo,
                                               const QString& ayuda) {
    // Visible (Qt disables a hidden action) and not among the band's actions.
    auto* accion = new QAction(titulo, this);
    accion->setObjectName(clave);
    if (!ayuda.isEmpty()) accion->setToolTip(ayuda);
    fueraDeBanda_ << accion;
    connect(accion, &QAction::triggered, this, [this, clave] { emit herramientaPulsada(clave); });
    return accion;
}

void BarraHerramientas::anadirSeparador() {
    addSeparator();
}

QAction* BarraHerramientas::herramienta(const QString& clave) const {
    for (const QList<QAction*>& lista : {actions(), fueraDeBanda_})
        for (QAction* accion : lista)
            if (!accion->isSeparator() &&
                accion->objectName().compare(clave, Qt::CaseInsensitive) == 0)
                return accion;
    return nullptr;
}

void BarraHerramientas::ponSinAccion(const QString& clave) {
    if (QAction* accion = herramienta(clave)) {
        sinAccion_ << accion;
        accion->setEnabled(false);
    }
}

void BarraHerramientas::habilitarHerramienta(const QString& clave, bool habilitada) {
    if (QAction* accion = herramienta(clave))
        accion->setEnabled(habilitada && !sinAccion_.contains(accion));
}

bool BarraHerramientas::herramientaHabilitada(const QString& clave) const {
    const QAction* accion = herramienta(clave);
    return accion && accion->isEnabled();
}

void BarraHerramientas::ponVisibleHerramienta(const QString& clave, bool visible) {
    if (QAction* accion = herramienta(clave)) accion->setVisible(visible);
}

void BarraHerramientas::actionEvent(QActionEvent* evento) {
    QToolBar::actionEvent(evento);
    // Any tool added, removed, shown or hidden, by key or on the action itself.
    if (!ajustando_) ajustarSeparadores();
}

// A separator with no visible tool on one side, or with only separators since the last
// visible tool, is hidden.
void BarraHerramientas::ajustarSeparadores() {
    ajustando_ = true;
    const auto mostrar = [](QAction* separador, bool visible) {
        if (separador->isVisible() != visible) separador->setVisible(visible);
    };
    QAction* pendiente = nullptr;
    bool herramientaAntes = false;
    for (QAction* accion : actions()) {
        if (accion->isSeparator()) {
            if (herramientaAntes && !pendiente)
                pendiente = accion;
            else
                mostrar(accion, false);
        } else if (accion->isVisible()) {
            if (pendiente) mostrar(pendiente, true);
            pendiente = nullptr;
            herramientaAntes = true;
        }
    }
    if (pendiente) mostrar(pendiente, false);
    ajustando_ = false;
}

void BarraHerramientas::ponRedibujar(bool redibujar) {
    setUpdatesEnabled(redibujar);
}

}  // namespace pi
