#include "detail/ui/FormularioDetalle.h"

#include "app/Errores.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "common/Validadores.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Consulta.h"
#include "platform/widgets/Estilo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace pi {

FormularioDetalle::FormularioDetalle(const char* nombre, const QString& tituloDiseno,
                                     VarianteEstado variante, QWidget* padre)
    : QDialog(padre, estilo::kVentanaFija), tituloDiseno_(tituloDiseno), protocolo_(variante) {
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(tituloDiseno);
    setModal(true);
    setFont(estilo::fuente(QStringLiteral("Tahoma"), 8.25));
    estilo::pintarFondo(this);
    ponInformeFallos(this, [](const QString& o, const QString& p, const std::exception& e) {
        MostrarError(e, o, p);
    });
    auto* capa = new QVBoxLayout(this);
    auto* elastico = new QWidget(this);
    elastico->setObjectName(QStringLiteral("vseElasticoGengeral"));
    campos_ = new QFormLayout(elastico);
    campos_->setLabelAlignment(Qt::AlignLeft);
    campos_->setRowWrapPolicy(QFormLayout::WrapAllRows);
    capa->addWidget(elastico);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdSalir = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    // Tab reaches "Cancelar" after "Aceptar"; a click gives it no focus, so leaving a field
    // for it with the mouse runs no check of the field.
    cmdSalir->setFocusPolicy(Qt::TabFocus);
    cmdAceptar->setAutoDefault(false);
    cmdSalir->setAutoDefault(false);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdSalir);
    capa->addLayout(botones);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        sinFallos(cmdAceptar, QStringLiteral("_Click"), [&] { cmdAceptar_Click(); });
    });
    connect(cmdSalir, &QPushButton::clicked, this,
            [this] { sinFallos(cmdSalir, QStringLiteral("_Click"), [&] { cmdSalir_Click(); }); });
    // Accepted or not, the keyboard goes back to the grid, on the row the editor added, changed
    // or showed, as the editor closes: what is typed next goes there. Its page stays as it is.
    connect(this, &QDialog::finished, this, [this] {
        if (auto* vista = dynamic_cast<QWidget*>(rejilla()); vista && vista->isVisible())
            DarFoco(vista);
    });
}

void FormularioDetalle::anadirCampo(const QString& etiqueta, QWidget* campo) {
    auto* rotulo = new QLabel(etiqueta, campos_->parentWidget());
    estilo::pintarTitulo(rotulo);
    campos_->addRow(rotulo, campo);
}

CampoTexto* FormularioDetalle::campoTexto(const char* nombre, const QString& etiqueta, int longitud,
                                          bool mayusculas) {
    auto* campo = new CampoTexto(campos_->parentWidget(), QString::fromLatin1(nombre));
    campo->setMaxLength(longitud);
    if (mayusculas) campo->ponMayusculas();
    connect(campo, &QLineEdit::textChanged, this, [this] { marcarEditado(); });
    if (!etiqueta.isNull()) anadirCampo(etiqueta, campo);
    return campo;
}

CampoTexto* FormularioDetalle::campoCodigo(const char* nombre, const char* nombreDescripcion,
                                           const QString& etiqueta, int longitud,
                                           int longitudDescripcion, CampoTexto*& descripcion) {
    auto* fila = new QWidget(campos_->parentWidget());
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    CampoTexto* codigo = campoTexto(nombre, QString(), longitud, true);
    codigo->setParent(fila);
    codigo->ponSoloDigitos(true);
    codigo->ponBoton(true);
    codigo->setMaximumWidth(70);
    descripcion = campoTexto(nombreDescripcion, QString(), longitudDescripcion, true);
    descripcion->setParent(fila);
    descripcion->setReadOnly(true);
    capa->addWidget(codigo);
    capa->addWidget(descripcion, 1);
    anadirCampo(etiqueta, fila);
    return codigo;
}

CampoTexto* FormularioDetalle::campoCantidad(const QString& etiqueta, int enteros) {
    CampoTexto* campo = campoTexto("fpCantidad", etiqueta, 24, false);
    campo->setAlignment(Qt::AlignRight);
    ponCampoDecimal(campo, etiqueta, enteros, 2);
    return campo;
}

void FormularioDetalle::Mostrar() {
    Form_Load();
    exec();
}

void FormularioDetalle::cargarControles() {
    PintarObligatorios();
    if (tituloPorModo())
        setWindowTitle((modo() == ModoDetalle::Ver ? QStringLiteral("Detalle ")
                                                   : QStringLiteral("Mantenimiento ")) +
                       tituloDiseno_);
    HabilitarControles(modo() != ModoDetalle::Ver);
    if (modo() != ModoDetalle::Nuevo) CargarDatosFila();
}

void FormularioDetalle::Form_Load() {
    PunteroEspera();
    try {
        protocolo_.abrir(rejilla(), modo());
        bCargando = true;
        bEditado = false;
        AsignarContextoAyuda(*this);
        cargarControles();
        // A row only viewed is still read field by field: every value a Tab stop, none
        // changeable.
        if (modo() == ModoDetalle::Ver) ponEnConsulta(this);
        adjustSize();
        // A design width scaled to the font as the grids' columns are, so that they keep their
        // room.
        setFixedSize(tamanoDiseno_.isValid()
                         ? QSize(anchoEnPantalla(estilo::anchoTexto(this, tamanoDiseno_.width())),
                                 estilo::twips(tamanoDiseno_.height()))
                         : sizeHint().expandedTo(size()));
        estilo::centrarEnPantalla(this);
    } catch (const std::exception& e) {
        MostrarError(e, objectName(), QStringLiteral("Form_Load"));
    }
    bCargando = false;
    // The user types at once, in the first field that takes it; a row only viewed opens on
    // "Aceptar".
    if (modo() == ModoDetalle::Ver)
        DarFoco(cmdAceptar);
    else
        DarFocoPrimerCampo(this);
    PunteroNormal();
}

void FormularioDetalle::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Laid out now: wider where what must be seen whole needs it, within the screen.
    const int falta = tamanoDiseno_.isValid() ? anchoQueFalta() : 0;
    if (falta <= 0 || anchoEnPantalla(width() + falta) == width()) return;
    setFixedWidth(anchoEnPantalla(width() + falta));
    estilo::centrarEnPantalla(this);
}

int FormularioDetalle::anchoEnPantalla(int ancho) const {
    const QScreen* pantalla = screen();
    return pantalla ? std::min(ancho, pantalla->availableGeometry().width()) : ancho;
}

void FormularioDetalle::cmdAceptar_Click() {
    // A row only looked at closes as it is: nothing checked, nothing written back.
    if (modo() == ModoDetalle::Ver) {
        done(QDialog::Accepted);
        return;
    }
    // Alt+A and a direct call leave the focus where it is: what is still being typed is
    // refused as leaving its field would refuse it (a click has left the field already).
    if (!bCampoEnFocoAdmitido(this)) return;
    aceptar();
}

void FormularioDetalle::aceptar() {
    bool rechazado = false;
    const bool aceptado =
        protocolo_.Aceptar([this] { return bValidarDatos(); }, [this] { return clavesFila(); },
                           [this] { return etapasFila(); }, rechazado);
    if (aceptado) {
        anotarCambio(bEditado);
        done(QDialog::Accepted);
    } else if (rechazado) {
        DarFoco(campoTrasRechazo());
    }
}

void FormularioDetalle::aceptarPorEtapas(const std::function<bool()>& escribir) {
    if (!bValidarDatos()) return;
    if (escribir()) {
        anotarCambio(bEditado);
        done(QDialog::Accepted);
    } else {
        DarFoco(campoTrasRechazo());
    }
}

void FormularioDetalle::cmdSalir_Click() {
    alCancelar();
    protocolo_.Cancelar();
    bEditado = false;
    done(QDialog::Rejected);
}

void FormularioDetalle::reject() {
    // The close box and Esc leave as "Cancelar" does.
    cmdSalir_Click();
}

}  // namespace pi
