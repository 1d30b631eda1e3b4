/*
 * Builds one section of a request editor as a group box whose vertical layout stacks a toolbar
 * over a grid, both created in the constructor as its children. The constructor adds the common
 * tools and sends each tool click to the virtual alPulsarHerramienta through sinFallos. It then
 * fills the grid's columns from the definition's keys, hands the grid its data and builds the
 * toolbar's menu from it. Derived sections retitle or add tools with ponHerramientas, show columns
 * with columna, and may add a row-count label with etiquetaTotal, which relies on the layout made
 * here.
 */
#include "common/ui/MarcoRejilla.h"

#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/RejillaTabla.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

namespace pi {

namespace {

bool esEstadoFila(const QString& clave) {
    return clave == QLatin1String("Modificada") || clave == QLatin1String("Existe") ||
           clave == QLatin1String("Modificado");
}

}  // namespace

MarcoRejilla::MarcoRejilla(const Definicion& d, QWidget* padre) : QGroupBox(d.titulo, padre) {
    setObjectName(QString::fromLatin1(d.marco));
    tlb_ = new BarraHerramientas(this, d.barra);
    // Alt with a tool's letter acts on the section that holds the focus, or was used last.
    tlb_->ponTeclasAcceso(this);
    // Tools added here get an empty hint and are visible unless told otherwise; only Actualizar
    // and Deshacer receive tooltips, just below.
    const auto herramienta = [&](const char* clave, const char* titulo, bool visible = true) {
        tlb_->anadirHerramienta(QString::fromLatin1(clave), QString::fromUtf8(titulo), {}, visible);
    };
    herramienta("ID_Insertarnuevo", "Insertar nue&vo");
    herramienta("ID_Modificar", "M&odificar");
    herramienta("ID_Borrar", "&Borrar");
    herramienta("ID_Verdetalle", "Ver detal&le");
    tlb_->anadirSeparador();
    herramienta("ID_Actualizar", "Actuali&zar");
    herramienta("ID_Deshacer", "Des&hacer");
    tlb_->herramienta(QStringLiteral("ID_Actualizar"))->setToolTip(QStringLiteral("Actualizar"));
    tlb_->herramienta(QStringLiteral("ID_Deshacer"))->setToolTip(QStringLiteral("Deshacer"));
    // ID_Guardar is created hidden, and only when the definition asks for it, which is the
    // default.
    if (d.guardar) herramienta("ID_Guardar", "&Guardar", false);
    connect(tlb_, &BarraHerramientas::herramientaPulsada, this, [this](const QString& clave) {
        sinFallos(tlb_, QStringLiteral("_ToolClick"), [&] { alPulsarHerramienta(clave); });
    });

    jgr_ = new RejillaTabla(this, d.rejilla);
    // The section grids' common look: two row colours, white headers on green.
    jgr_->ponColoresFilas(colorBgr(0xD8EBE8), colorBgr(0xEEFBFD));
    jgr_->ponColoresCabecera(colorBgr(0xFFFFFF), colorBgr(0x498F85));
    for (const QString& clave : d.claves)
        jgr_->anadirColumna(clave, clave, 0, !esEstadoFila(clave));
    // The grid takes no edits; each column starts with its key as caption and width 0 until
    // columna sets both.
    jgr_->ponPermitirEditar(false);
    jgr_->ponDatos(d.datos);
    tlb_->ponMenuDesde(jgr_);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(4, 4, 4, 4);
    disposicion->setSpacing(2);
    disposicion->addWidget(tlb_);
    // Stretch factor 1 gives the grid all spare height; etiquetaTotal later inserts into this same
    // QVBoxLayout.
    disposicion->addWidget(jgr_, 1);
}

MarcoRejilla::~MarcoRejilla() = default;

void MarcoRejilla::ponHerramientas(const std::vector<Herramienta>& lista) {
    // Entries are handled in list order: a null key appends a separator, a known key only retitles
    // its action where it stands, and an unknown key is appended at the end. Example: {ID_Borrar},
    // {null}, {ID_Extra} retitles Borrar, then adds a separator and ID_Extra after every tool
    // present.
    for (const Herramienta& h : lista) {
        if (!h.clave) {
            tlb_->anadirSeparador();
            continue;
        }
        const QString clave = QString::fromLatin1(h.clave);
        if (QAction* a = tlb_->herramienta(clave)) {
            a->setText(QString::fromUtf8(h.titulo));
            a->setToolTip(QString::fromUtf8(h.consejo));
        } else {
            tlb_->anadirHerramienta(clave, QString::fromUtf8(h.titulo),
                                    QString::fromUtf8(h.consejo));
        }
        // The menu title is set whether the tool was new or already there.
        if (h.enMenu) tlb_->ponTituloMenu(clave, QString::fromUtf8(h.enMenu));
    }
}

void MarcoRejilla::columna(const QString& clave, const QString& titulo, int anchoTwips) {
    jgr_->ponTitulo(clave, titulo);
    if (anchoTwips > 0) jgr_->ponAncho(clave, anchoTwips);
    // This shows the column even when it was created hidden; a width of 0 or less keeps the
    // current one.
    jgr_->ponVisible(clave, true);
}

QLabel* MarcoRejilla::etiquetaTotal(const char* nombre, std::function<QString(int filas)> texto,
                                    bool arriba) {
    auto* total = new QLabel(this);
    total->setObjectName(QString::fromLatin1(nombre));
    // The static_cast relies on the QVBoxLayout the constructor made; index 0 puts the label above
    // the toolbar.
    auto* disposicion = static_cast<QVBoxLayout*>(layout());
    if (arriba)
        disposicion->insertWidget(0, total);
    else
        disposicion->addWidget(total);
    QAbstractItemModel* modelo = jgr_->model();
    const auto contar = [this, total, texto = std::move(texto)] {
        total->setText(texto(jgr_->numFilas()));
    };
    // The caption is recomputed on every insertion, removal, reset or layout change of the model,
    // and once right away; since the label is the context of these connections, they end when it
    // is destroyed.
    connect(modelo, &QAbstractItemModel::rowsInserted, total, contar);
    connect(modelo, &QAbstractItemModel::rowsRemoved, total, contar);
    connect(modelo, &QAbstractItemModel::modelReset, total, contar);
    connect(modelo, &QAbstractItemModel::layoutChanged, total, contar);
    contar();
    return total;
}

}  // namespace pi
