/*
 * Builds and drives the technical-service detail window. The constructor creates the controls,
 * lays them out and wires their signals. Every edit is passed, under the control's object name, to
 * the ServicioTecnico held in servicio_, and mostrar then copies that object's per-control state
 * (text, enabled, colour, check) back onto the widgets. cargarControles must run first: it creates
 * servicio_ and loads the row and the courses, and until then every handler returns early on a
 * null servicio_. mostrando_ is set while mostrar writes the widgets, so the signals those writes
 * raise are not taken as user edits. Acceptance writes the row back and then stores the courses
 * through the caller's guardado_.
 */
#include "detail/ui/frmMostrarServiciosT.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "common/Busqueda.h"
#include "common/ui/Foco.h"
#include "platform/db/Nulos.h"
#include "detail/CursosServicio.h"
#include "detail/ui/ListasDetalle.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/CasillaVariasLineas.h"
#include "platform/widgets/Consulta.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/RejillaTabla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace pi {

using namespace servicio_tecnico;

frmMostrarServiciosT::frmMostrarServiciosT(QWidget* padre)
    : FormularioDetalle("frmMostrarServiciosT", QStringLiteral("Detalle del Servicio Técnico"),
                        VarianteEstado::Modificada, padre) {
    // Created in the order Tab takes them, which is the order they are read in.
    cboTipo = lista("cboTipo");
    cboTitulacion = lista("cboTitulacion");
    ponMayusculas(cboTitulacion);
    fpTitulacion = texto("fpTitulacion", 100);
    fpFecha = campoFecha("fpFecha", lblFecha, QStringLiteral("Fecha titulación"));
    chkFormacion = casilla("chkFormacion");
    fpFechaPG = campoFecha("fpFechaPG", lblFechaPG, QStringLiteral("Fecha del curso de postgrado"));
    chkFormacionOrden = casilla("chkFormacionOrden");
    chkDirector = casilla("chkDirector");
    fpCifNif = texto("fpCifNif", 9);
    fpNombre = texto("fpNombre", 40);
    fpApell1 = texto("fpApell1", 40);
    fpApell2 = texto("fpApell2", 40);
    fpCifEmp = texto("fpCifEmp", 9);
    fpNombreEmp = texto("fpNombreEmp", 50);
    // crearCursos must come before disponer, which places fraCursos in the grid layout; fraCursos
    // only exists after crearCursos.
    crearCursos();
    disponer();
    conectar();
    ponTamanoDiseno(11490, 7065);
}

frmMostrarServiciosT::~frmMostrarServiciosT() = default;

// The window's own size fits a laptop's screen: the qualification above, the person below in
// two columns, the courses taking the rest.
void frmMostrarServiciosT::disponer() {
    // Captions and fields are parented to the widget that holds the base form's layout, so the
    // grid added below as a row shares their parent.
    QWidget* contenedor = campos()->parentWidget();
    auto* g = new QGridLayout;
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    const auto rotulo = [&](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, contenedor);
        l->setBuddy(campo);
        estilo::pintarTitulo(l);
        return l;
    };
    // Puts a caption in column c and its field in c+1, spanning `columnas` columns. With two
    // caption/field pairs per row the grid has four columns, 0 to 3.
    const auto fila = [&](int f, int c, const QString& texto, QWidget* campo, int columnas = 1) {
        g->addWidget(rotulo(texto, campo), f, c);
        g->addWidget(campo, f, c + 1, 1, columnas);
    };
    fila(0, 0, QStringLiteral("Tipo"), cboTipo);
    fila(1, 0, QStringLiteral("Titulación"), cboTitulacion, 3);
    fila(2, 0, QStringLiteral("Otra titulación"), fpTitulacion, 3);
    // The two date captions are created in campoFecha rather than by rotulo, so they are styled
    // and placed here by hand.
    estilo::pintarTitulo(lblFecha);
    estilo::pintarTitulo(lblFechaPG);
    g->addWidget(lblFecha, 3, 0);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(fpFecha);
    fechas->addSpacing(12);
    fechas->addWidget(chkFormacion, 1);
    fechas->addSpacing(6);
    fechas->addWidget(lblFechaPG);
    fechas->addWidget(fpFechaPG);
    g->addLayout(fechas, 3, 1, 1, 3);
    g->addWidget(chkFormacionOrden, 4, 0, 1, 4);
    g->addWidget(chkDirector, 5, 0, 1, 4);
    fila(6, 0, QStringLiteral("CIF/NIF"), fpCifNif);
    fila(6, 2, QStringLiteral("Nombre"), fpNombre);
    fila(7, 0, QStringLiteral("Primer Apellido"), fpApell1);
    fila(7, 2, QStringLiteral("Segundo Apellido"), fpApell2);
    fila(8, 0, QStringLiteral("CIF Empresa"), fpCifEmp);
    fila(8, 2, QStringLiteral("Nombre Empresa"), fpNombreEmp);
    g->addWidget(fraCursos, 9, 0, 1, 4);
    // Only the field columns 1 and 3 take extra width, so captions keep theirs. Row 9, the courses
    // frame, takes all extra height.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(9, 1);
    campos()->addRow(g);
    for (CampoFecha* f : {fpFecha, fpFechaPG}) f->setFixedWidth(estilo::twips(1500));
}

QComboBox* frmMostrarServiciosT::lista(const char* nombre) {
    auto* c = new QComboBox(campos()->parentWidget());
    c->setObjectName(QString::fromLatin1(nombre));
    // The list opens as wide as its longest entry, whatever the box's width.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Keeps the box at least 20 characters wide even while its list is still empty.
    c->setMinimumContentsLength(20);
    return c;
}

CampoTexto* frmMostrarServiciosT::texto(const char* nombre, int longitud) {
    CampoTexto* c = campoTexto(nombre, QString(), longitud, true);
    // nombre always points to a string literal from the constructor, so capturing the pointer
    // stays valid for as long as the widget exists.
    connect(c, &QLineEdit::textChanged, this, [this, nombre](const QString& t) {
        // Typing reaches the rules only once they exist, and never when the change came from
        // mostrar writing the field.
        if (servicio_ && !mostrando_) servicio_->Teclear(nombre, t);
    });
    return c;
}

CampoFecha* frmMostrarServiciosT::campoFecha(const char* nombre, QLabel*& etiqueta,
                                             const QString& titulo) {
    auto* c = new CampoFecha(campos()->parentWidget(), QString::fromLatin1(nombre));
    etiqueta = new QLabel(titulo, campos()->parentWidget());
    // Only fpFecha and fpFechaPG are passed here, so every name other than fpFecha gets the
    // postgraduate caption's name.
    etiqueta->setObjectName(nombre == QByteArray("fpFecha") ? QStringLiteral("lblFecha")
                                                            : QStringLiteral("lblFechaPG"));
    etiqueta->setBuddy(c);
    // Sends the date field's own texto() rather than the signal's argument.
    connect(c, &QLineEdit::textChanged, this, [this, c, nombre] {
        if (servicio_ && !mostrando_) servicio_->Teclear(nombre, c->texto());
    });
    // When a date is refused on leaving the field, the controls are redrawn before the message so
    // the rules' state is visible behind it, and the focus stays in the field.
    c->alValidar() = [this, nombre](bool& cancelar) {
        if (!servicio_) return;
        if (const auto r = servicio_->ValidarFecha(nombre)) {
            mostrar();
            MostrarRechazo(this, *r);
            cancelar = true;
        }
    };
    return c;
}

QCheckBox* frmMostrarServiciosT::casilla(const char* nombre) {
    auto* c = new CasillaVariasLineas(campos()->parentWidget());
    c->setObjectName(QString::fromLatin1(nombre));
    // Each mark is applied to the rules and then every control is redrawn, because the rules'
    // state after a mark may differ for any control.
    connect(c, &QCheckBox::toggled, this, [this, nombre](bool marcado) {
        if (!servicio_ || mostrando_) return;
        servicio_->Marcar(nombre, marcado);
        mostrar();
    });
    return c;
}

void frmMostrarServiciosT::conectar() {
    connect(cboTipo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!servicio_ || mostrando_) return;
        // The index i is a position in the list that mostrar filled from s.tipos, so it is passed
        // to the rules unchanged.
        sinFallos(cboTipo, QStringLiteral("_Click"), [&] {
            servicio_->ElegirTipo(i);
            mostrar();
        });
    });
    connect(cboTitulacion, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!servicio_ || mostrando_) return;
        sinFallos(cboTitulacion, QStringLiteral("_Click"), [&] {
            servicio_->ElegirTitulacion(i);
            mostrar();
        });
    });
    for (CampoTexto* c : {fpCifNif, fpCifEmp}) {
        // Both CIF fields share one check, and nombre tells the rules which of the two is being
        // left.
        const char* nombre = c == fpCifNif ? "fpCifNif" : "fpCifEmp";
        c->alValidar() = [this, nombre](bool& cancelar) {
            if (!servicio_) return;
            const auto r = servicio_->ValidarCifNif(nombre);
            // Unlike the date check, this one redraws the controls whether or not the CIF is
            // refused; only a refusal keeps the focus.
            mostrar();
            if (r) {
                MostrarRechazo(this, *r);
                cancelar = true;
            }
        };
    }
}

void frmMostrarServiciosT::mostrar() {
    mostrando_ = true;
    const ServicioTecnico& s = *servicio_;
    const auto aplicar = [&](QWidget* w, const char* nombre) {
        const EstadoControl& c = s.control(QString::fromLatin1(nombre));
        w->setEnabled(c.habilitado);
        if (auto* t = qobject_cast<QLineEdit*>(w)) {
            // The text is set only when it differs, which avoids a needless textChanged and leaves
            // a field being typed in untouched.
            if (t->text() != c.texto) t->setText(c.texto);
            ColorearCampo(w, c.color);
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            k->setText(c.texto);
            k->setChecked(c.marcado);
            ColorearCampo(w, c.color);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(c.texto);
        } else {
            // The only other controls passed here are the two combo boxes.
            ColorearCampoLista(w, c.color);
        }
    };
    aplicar(cboTipo, "cboTipo");
    aplicar(cboTitulacion, "cboTitulacion");
    // A list is refilled only when its size differs from the rules' list, so a list of the same
    // size keeps its entries. The index is set after any refill so it points into the new items.
    if (cboTipo->count() != s.tipos.size()) {
        cboTipo->clear();
        cboTipo->addItems(s.tipos);
    }
    cboTipo->setCurrentIndex(s.tipo);
    if (cboTitulacion->count() != int(s.titulaciones.size()))
        llenarLista(cboTitulacion, s.titulaciones);
    cboTitulacion->setCurrentIndex(s.titulacion);
    aplicar(fpTitulacion, "fpTitulacion");
    aplicar(fpFecha, "fpFecha");
    aplicar(lblFecha, "lblFecha");
    aplicar(fpFechaPG, "fpFechaPG");
    aplicar(lblFechaPG, "lblFechaPG");
    aplicar(chkFormacion, "chkFormacion");
    aplicar(chkFormacionOrden, "chkFormacionOrden");
    aplicar(chkDirector, "chkDirector");
    aplicar(fpCifNif, "fpCifNif");
    aplicar(fpNombre, "fpNombre");
    aplicar(fpApell1, "fpApell1");
    aplicar(fpApell2, "fpApell2");
    aplicar(fpCifEmp, "fpCifEmp");
    aplicar(fpNombreEmp, "fpNombreEmp");
    // The courses grid and its toolbar follow the rules' state for the key tlbCursos.
    const bool cursos = s.control(QStringLiteral("tlbCursos")).habilitado;
    tlbCursos->setEnabled(cursos);
    // Viewing only: no date typed in, no cell button.
    if (jgrCursos->permitirEditar() != cursos) jgrCursos->ponPermitirEditar(cursos);
    // What the state switched off is only looked at still.
    if (modo() == ModoDetalle::Ver) ponEnConsulta(this);
    mostrando_ = false;
}

void frmMostrarServiciosT::cargarControles() {
    // Builds a new rules object on every load from the caller's activity type and holder,
    // replacing any earlier one.
    servicio_ =
        std::make_unique<ServicioTecnico>(baseDatosAbierta(), modo(), tipoActividad_, titular_);
    ServicioTecnico& s = *servicio_;
    try {
        s.Abrir();
        ConfigurarRejillaCursos();
        QString dni;
        if (modo() != ModoDetalle::Nuevo)
            dni = vQuitarNulo(vDameValorR(*rejilla(), QStringLiteral("T_DNINIF_ST"))).toString();
        s.director = LeerDirector(ci_solicitud_dir, dni);
        const QString clave =
            modo() == ModoDetalle::Nuevo
                ? QString()
                : vQuitarNulo(vDameValorR(*rejilla(), QStringLiteral("CI_SERTEC"))).toString();
        // A new service, or one with a blank key, keeps its courses under provisional_ - 1; with
        // provisional_ at 0 that is -1. Any other row uses its CI_SERTEC as a number.
        servicioCursos_ = clave.trimmed().isEmpty() ? provisional_ - 1 : clave.toLongLong();
        if (modo() != ModoDetalle::Nuevo) CargarDatosFila();
        HabilitarControles(modo() != ModoDetalle::Ver);
        s.DirectorAlAbrir(s.director);
        if (modo() == ModoDetalle::Nuevo) {
            s.fecha = QVariant();
            s["fpFecha"].texto.clear();
            setWindowTitle(QStringLiteral("Detalle del servicio técnico (Alta)"));
        } else if (modo() == ModoDetalle::Ver) {
            s["chkFormacionOrden"].habilitado = false;
            setWindowTitle(QStringLiteral("Detalle del servicio técnico (Consulta)"));
        } else {
            // Only a change to a stored service backs up its courses, so alCancelar can restore
            // them; accepting deletes the backup within the store.
            RespaldarCursos(baseDatosAbierta(), codigo(), servicioCursos_);
            setWindowTitle(QStringLiteral("Detalle del servicio técnico (Modificación)"));
        }
        CargajgrRejilla();
        // These flags are cleared after the grid load, so changes raised while loading do not
        // count as the user's.
        bAltaCursos = false;
        PonerEstadoRejillaCursos(barra_cursos::Navegacion);
        PonerEstadoRejillaCursos(barra_cursos::Refrescar);
        bCambioCursos = false;
        s.bCambioDetalle = false;
    } catch (...) {
        s.TerminarCarga();
        mostrar();
        throw;
    }
    s.TerminarCarga();
    mostrar();
}

void frmMostrarServiciosT::HabilitarControles(bool habilitado) {
    servicio_->HabilitarControles(habilitado);
}

void frmMostrarServiciosT::CargarDatosFila() {
    servicio_->CargaDatos(*rejilla());
}

bool frmMostrarServiciosT::bValidarDatos() {
    // A row still being edited in the grid is committed into cursos_ before the checks read it.
    ConfirmarFilaPendiente(*jgrCursos);
    // A course date refused in its cell keeps its editor open: nothing is accepted.
    if (jgrCursos->estadoEdicion() != 0) return false;
    const std::optional<Rechazo> r = servicio_->bValidarDatos(cursos_);
    mostrar();
    if (!r) return true;
    MostrarRechazo(this, *r);
    return false;
}

QWidget* frmMostrarServiciosT::campoTrasRechazo() {
    // After a refusal the focus goes back to the first control.
    return cboTipo;
}

void frmMostrarServiciosT::aceptar() {
    aceptarPorEtapas([this] { return escribirYGuardar(); });
}

bool frmMostrarServiciosT::escribirYGuardar() {
    Rejilla& r = *rejilla();
    // Kept so that a failed store can put the provisional key back as it was before this attempt.
    const qint64 provisionalAntes = provisional_;
    // Etapas works on a local copy. The copy replaces provisional_ only when the row was written
    // or the mode is not Nuevo.
    qint64 provisional = provisional_;
    gValidacionCorrecta = true;
    const bool escrito = protocolo().GuardarEnRejilla(
        servicio_->Claves(), [&] { return servicio_->Etapas(r, provisional); });
    if (!escrito && modo() == ModoDetalle::Nuevo) return false;
    provisional_ = provisional;
    // The key the write left in CI_SERTEC is stamped on every course row, new ones included,
    // before anything is stored.
    const QVariant clave = vDameValorR(r, QStringLiteral("CI_SERTEC"));
    AsignarServicioACursos(clave);
    if (!escrito) return false;
    bEditado = servicio_->bCambioDetalle;
    // Without a store from the caller, the write-back alone counts as accepted.
    if (!guardado_) return true;
    const qint64 codigoSol = codigo();
    // guardado_ receives the service key and a callback that stores the courses under the key it
    // settles on. When it returns a key, the courses are marked as stored under that key.
    const std::optional<qint64> guardada = guardado_(clave.toLongLong(), [&](qint64 servicio) {
        db::Connection& bd = baseDatosAbierta();
        GuardarCursosNuevos(bd, codigoSol, servicio, tipoActividad_, cursos_);
        GuardarCentrosCursos(bd, codigoSol, servicio, cursos_);
        BorrarRespaldoCursos(bd);
    });
    if (!guardada) {
        // Nothing was stored: the caller's row goes back to how it was, and so does the key.
        protocolo().DeshacerEscritura();
        provisional_ = provisionalAntes;
        return false;
    }
    MarcarCursosGuardados(cursos_, codigoSol, *guardada);
    jgrCursos->refrescar();
    return true;
}

void frmMostrarServiciosT::alCancelar() {
    // A course date still being typed goes with the rest, unchecked.
    jgrCursos->descartarEdicion();
    // Only a change to a stored service has a backup to restore; new and viewed services leave the
    // database as it is.
    if (modo() != ModoDetalle::Cambiar || !servicio_) return;
    try {
        RestaurarCursos(baseDatosAbierta(), codigo(), servicioCursos_);
    } catch (const std::exception& e) {
        MostrarError(e, objectName(), QStringLiteral("RestaurarCursos"));
    }
}

qint64 frmMostrarServiciosT::codigo() const {
    // A blank or non-numeric request code gives 0, as QString::toLongLong returns 0 when
    // conversion fails.
    return sCodSolicitud_.trimmed().toLongLong();
}

}  // namespace pi
