// The controls of the recognition request editor and where they sit.
#include "api/TablaSolicitudes.h"
#include "api/ui/SeccionSolicitudes.h"
#include "api/ui/frmSolicitudes.h"

#include "common/ui/BarraMenus.h"
#include "common/ui/Filas.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/BarraMenu.h"
#include "platform/widgets/BarraProgreso.h"
#include "platform/widgets/GrupoOpciones.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pi {

using namespace numero_rejilla;
using namespace diseno;

namespace {

// Makes a progress bar owned by `padre` and hides it until a long task shows it. The object name
// is set because `frmSolicitudes::progreso` finds a bar only with `findChild` by that name, so the
// two strings must match.
QProgressBar* barraProgreso(QWidget* padre, const char* nombre) {
    auto* p = new BarraProgreso(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    p->hide();
    return p;
}

}  // namespace

// Builds the menus and toolbar first, then the central widget. `tlbSolicitantes` must exist before
// `estado_->ponControles` receives it at the end. The tab pages and the hidden request grid share
// one vertical layout with 4-pixel margins.
void frmSolicitudes::crearControles() {
    crearBarraPrincipal();
    auto* centro = new QWidget(this);
    auto* disposicion = new QVBoxLayout(centro);
    disposicion->setContentsMargins(4, 4, 4, 4);
    // Tabs are added with empty titles, and `ponTitulos` then sets all four from one string split
    // on '|'. The pieces follow the order of the `addTab` calls: 0 holder, 1 activities, 2
    // parcels, 3 documents. Reordering the tabs means reordering the string too, and `ponPestana`
    // indexes into the same order.
    vsSolicitudes = new Pestanas(centro, QStringLiteral("vsSolicitudes"));
    vsSolicitudes->addTab(crearPestanaTitular(), QString());
    vsSolicitudes->addTab(crearPestanaActividades(), QString());
    vsSolicitudes->addTab(crearPestanaParcelas(), QString());
    vsSolicitudes->addTab(crearPestanaDocumentos(), QString());
    vsSolicitudes->ponTitulos(
        QStringLiteral("Datos del &Titular|&Actividades|&Parcelas|&Documentación"));
    disposicion->addWidget(vsSolicitudes);

    // The list of stored requests: never shown, moved by the navigation.
    jgrSolicitudes = new RejillaTabla(centro, QStringLiteral("jgrSolicitudes"));
    // One column for each key of the request row description, in that order. The grid gets the
    // address of the state's own table, not a copy, so the state's table must stay alive as long
    // as the grid reads it.
    for (const QString& clave : filaSolicitudes(RejillaSolicitud)->claves)
        jgrSolicitudes->anadirColumna(clave);
    jgrSolicitudes->ponDatos(&estado_->datos(RejillaSolicitud).datos);
    jgrSolicitudes->hide();
    estado_->ponControles(RejillaSolicitud, jgrSolicitudes, tlbSolicitantes);
    setCentralWidget(centro);
}

void frmSolicitudes::crearBarraPrincipal() {
    tlbSolicitantes = new BarraHerramientas(this, QStringLiteral("tlbSolicitantes"));
    tlbSolicitantes->setWindowTitle(QStringLiteral("Herramientas"));
    tlbSolicitantes->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The editor's own tools after the common ones, in the button bar's order (a null key is a
    // separator), then the menu-only tools.
    const HerramientaBarra kHerramientas[] = {
        {"ID_Actualizar", "Actuali&zar", "Actualizar", true, "view-refresh"},
        {nullptr, nullptr, nullptr, true},
        {"ID_Exportardatos", "&Exportar datos...", "Exportar datos", true},
        {"ID_Imprimir", "&Imprimir solicitud ...", "Imprimir solicitud", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_INFORMEPXP", "INFORMEPXP",
         "Informe total de parcelas por productor en todas las solicitudes.", true, nullptr,
         "Informe total de parcelas por &productor en todas las solicitudes"},
        {"ID_CompactarlaBasedeDatos", "&Compactar la Base de Datos...",
         "Compactar la Base de Datos", false},
        {"ID_Contenido", "&Contenido...", "", false},
        {"ID_version", "Comprobar actualizaciones en linea", "", false},
        {"ID_Acercade", "&Acerca de...", "", false},
    };
    // The common request tools go in before this editor's own, which sets their order on the bar.
    // The entries whose fourth field is false are the ones reached only through the menus built
    // below.
    anadirHerramientas(*tlbSolicitantes, kHerramientasSolicitud);
    anadirHerramientas(*tlbSolicitantes, kHerramientas);
    addToolBar(Qt::TopToolBarArea, tlbSolicitantes);

    // The menus offer the same tools, so a tool switched off or hidden is so in both bands, and
    // every tool of the button band is in a menu, for the keyboard.
    auto* barraMenu = new BarraMenu(this);
    // The menu bar's object name is set here; a lookup by object name must use this exact string.
    barraMenu->setObjectName(QStringLiteral("Menu Bar"));
    // Each menu takes tool keys already placed on `tlbSolicitantes`, so both `anadirHerramientas`
    // calls must run before any `menu` call. `ayuda` becomes the tooltip of the menu `anadirMenu`
    // returns; an empty `ayuda` leaves an empty tooltip.
    const auto menu = [&](const char* clave, const char* titulo, const char* ayuda,
                          std::initializer_list<const char*> entradas) {
        anadirMenu(*barraMenu, *tlbSolicitantes, clave, titulo, entradas)
            ->setToolTip(QString::fromUtf8(ayuda));
    };
    // `ID_Insertarnuevo`, `ID_Guardar` and `ID_Salir` are not in `kHerramientas`, so the lookup
    // finds them among the common tools added first.
    menu("ID_Archivo", "Ar&chivo", "",
         {"ID_Insertarnuevo", nullptr, "ID_Guardar", nullptr, "ID_Imprimir", nullptr,
          "ID_INFORMEPXP", nullptr, "ID_Salir"});
    menu("ID_Edicion", "&Edición", "", {"ID_Deshacer"});
    menu("ID_Registros", "Regi&stros", "",
         {"ID_Ira", nullptr, "ID_Borrar", nullptr, "ID_Actualizar"});
    menu("ID_Utilidades", "&Utilidades", "Utilidades",
         {"ID_Exportardatos", nullptr, "ID_CompactarlaBasedeDatos"});
    menu("ID_Ayuda", "A&yuda", "Ayuda", {"ID_Contenido", "ID_version", "ID_Acercade"});
    setMenuBar(barraMenu);
}

// Stacks four blocks from top to bottom: delivery province and date, applicant, legal
// representative, and notification address. Each framed block lays out its own rows with a `Filas`
// helper.
QWidget* frmSolicitudes::crearPestanaTitular() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("vseDatosTitular"));
    auto* columna = new QVBoxLayout(pagina);

    auto* entrega = new QWidget(pagina);
    Filas e(entrega);
    e.dosColumnas(true);
    // The code field is created hidden and placed in the date row only to have a place in the
    // layout; the user never edits it here.
    auto* codigo = e.campo("fpCodigo");
    codigo->ponSoloDigitos(true);
    codigo->hide();
    e.fila(QStringLiteral("Provincia en la que se entrega la solicitud"),
           {e.campo("fpCodPrv_Pre", 2, true), e.campo("fpProvincia_Pre")});
    e.fila(QStringLiteral("Fecha"), {fechaDe(entrega, "fpFecha", "dtpFecha"), codigo}, nullptr,
           true);
    columna->addWidget(entrega);

    auto* solicitante = marco(pagina, "fraDatosSol", QStringLiteral("Datos del Solicitante"));
    Filas t(solicitante);
    t.dosColumnas(true);
    // Only legal persons apply here: the natural person and the surnames are never shown.
    auto* fisica = opcion(solicitante, "optPerFisica", QStringLiteral("Persona Física"));
    auto* juridica = opcion(solicitante, "optPerJuridica", QStringLiteral("Persona Jurídica"));
    juridica->setChecked(true);
    fisica->hide();
    t.fila(QStringLiteral("Tipo de persona:"), {fisica, juridica});
    agruparOpciones({fisica, juridica});
    t.fila(QStringLiteral("CIF/NIF"), {t.campo("fpCifNif", 12)}, nullptr, true);
    t.fila(QStringLiteral("Nombre o Razón Social"), {t.campo("fpNombre")});
    t.fila(QStringLiteral("Domicilio"), {t.campo("fpDomicilio")}, nullptr, true);
    t.fila(QStringLiteral("Provincia"), {t.campo("fpCodPrv", 2, true), t.campo("fpProvincia")});
    t.fila(QStringLiteral("Municipio"), {t.campo("fpCodMun", 3, true), t.campo("fpMunicipio")},
           nullptr, true);
    t.fila(QStringLiteral("Cód.Postal"), {t.campo("fpCP", 5)});
    t.fila(QStringLiteral("Teléfono"), {t.campo("fpTfno", 12)}, nullptr, true);
    t.fila(QStringLiteral("FAX"), {t.campo("fpFAX", 12)});
    t.fila(QStringLiteral("Correo electrónico"), {t.campo("fpEMail")}, nullptr, true);
    // Last, so that hidden they leave no gap.
    auto* apellido1 = t.campo("fpApell1");
    auto* apellido2 = t.campo("fpApell2");
    t.fila(QStringLiteral("Primer Apellido"), {apellido1}, "lblApell1");
    t.fila(QStringLiteral("Segundo Apellido"), {apellido2}, "lblApell2", true);
    // `findChild` must find both labels by the names given to `fila` just above. The loop calls
    // `hide` on each widget with no null check, so renaming either label here requires renaming it
    // in the matching `fila` call.
    for (QWidget* w : {static_cast<QWidget*>(apellido1), static_cast<QWidget*>(apellido2),
                       solicitante->findChild<QWidget*>(QStringLiteral("lblApell1")),
                       solicitante->findChild<QWidget*>(QStringLiteral("lblApell2"))})
        w->hide();
    columna->addWidget(solicitante);

    auto* representante =
        marco(pagina, "fraRepresentante", QStringLiteral("Datos del/de la Representante Legal"));
    Filas r(representante);
    r.dosColumnas(true);
    r.fila(QStringLiteral("NIF"), {r.campo("fpCifRep", 12)});
    r.fila(QStringLiteral("Nombre"), {r.campo("fpNombreRep")}, nullptr, true);
    r.fila(QStringLiteral("Primer Apellido"), {r.campo("fpAp1Rep")});
    r.fila(QStringLiteral("Segundo Apellido"), {r.campo("fpAp2Rep")}, nullptr, true);
    columna->addWidget(representante);

    auto* notificacion =
        marco(pagina, "fraNotificacion", QStringLiteral("Domicilio a efectos de notificación"));
    Filas n(notificacion);
    n.dosColumnas(true);
    // The "=" button sits beside the notification address; no signal is connected to it in this
    // function.
    auto* igualar = new QPushButton(QStringLiteral("="), notificacion);
    igualar->setObjectName(QStringLiteral("cmdDomicilio"));
    igualar->setToolTip(QStringLiteral("Igualar domicilios"));
    n.fila(QStringLiteral("Domicilio"), {n.campo("fpDomicilio_Not"), igualar});
    n.fila(QStringLiteral("Provincia"),
           {n.campo("fpCodPrv_Not", 2, true), n.campo("fpProvincia_Not")}, nullptr, true);
    n.fila(QStringLiteral("Municipio"),
           {n.campo("fpCodMun_Not", 3, true), n.campo("fpMunicipio_Not")});
    n.fila(QStringLiteral("Cód.Postal"), {n.campo("fpCP_Not", 5)}, nullptr, true);
    n.fila(QStringLiteral("Teléfono"), {n.campo("fpTfno_Not", 12)});
    n.fila(QStringLiteral("FAX"), {n.campo("fpFAX_Not", 12)}, nullptr, true);
    n.fila(QStringLiteral("Correo electrónico"), {n.campo("fpEMail_Not")});
    columna->addWidget(notificacion);
    // The trailing stretch takes all spare height, so the four blocks stay packed at the top of
    // the page instead of spreading out.
    columna->addStretch(1);
    return pagina;
}

// Shows the crop and certifying body on top, then the producers grid, its progress bar, three
// checkboxes, and the grid of member groupings.
QWidget* frmSolicitudes::crearPestanaActividades() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("vseActividades"));
    auto* columna = new QVBoxLayout(pagina);

    auto* cultivo =
        marco(pagina, "fraCult", QStringLiteral("Cultivo de constitución de la API"));
    Filas c(cultivo);
    c.fila(QStringLiteral("Nombre del cultivo"),
           {c.campo("fpCultivo_NC", 11, true), c.campo("fpDesCultivo")});
    columna->addWidget(cultivo);

    auto* certificacion = marco(pagina, "fraCert", QStringLiteral("Entidad de Certificación"));
    Filas e(certificacion);
    e.fila(QStringLiteral("Nombre de la entidad de certificación"),
           {e.campo("fpEntCert_NC", 8, true), e.campo("fpDesEntCer")});
    columna->addWidget(certificacion);

    // The producers section and the member-groupings section both have stretch 1, so they split
    // the spare height equally.
    columna->addWidget(new SeccionSolicitudes(
        *estado_, RejillaProductores, "fraProd",
        QStringLiteral("Productores que integran la Agrupación de Dudozazera Varovodaz"), pagina),
        1);
    // The bar goes right under the producers grid and stays hidden until
    // `progreso("bProgresoProductor")` finds and uses it.
    columna->addWidget(barraProgreso(pagina, "bProgresoProductor"));

    auto* opciones = marco(pagina, "fraInfAPIs", QString());
    auto* cajaOpciones = new QVBoxLayout(opciones);
    // The texts go through `fromUtf8` because at least one of them ("Unión") has a non-ASCII
    // letter. Each checkbox gets its object name from the first member of its pair.
    for (const auto& [nombre, texto] :
         {std::pair{"chkAPIConcentra",
                    "Las APIs miembros concentran al menos el 15% de la superficie de cultivo de "
                    "Dudozazera Varovodaz de Brenovia"},
          std::pair{"chkAPIRepresenta",
                    "Las APIs miembros representan al menos el 50% de APIs provinciales"},
          std::pair{"chkUnionExcede", "La Unión de APIs excede el ámbito provincial"}})
        cajaOpciones->addWidget(casilla(opciones, nombre, QString::fromUtf8(texto)));
    columna->addWidget(opciones);

    columna->addWidget(new SeccionSolicitudes(
        *estado_, RejillaAPIs, "fraAPIs",
        QStringLiteral("Agrupaciones de Dudozazera Varovodaz que integran la Unión de APIs"),
        pagina),
        1);
    return pagina;
}

QWidget* frmSolicitudes::crearPestanaParcelas() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("vseParcelas"));
    auto* columna = new QVBoxLayout(pagina);
    // Stretch factors 1 and 2 give the parcels grid two thirds of the spare height. For example,
    // 300 spare pixels give 100 to the homogeneous-units grid and 200 to the parcels grid.
    columna->addWidget(new SeccionSolicitudes(*estado_, RejillaUHC, "fraUHC",
                                              QStringLiteral("Unidades homogéneas de cultivo"),
                                              pagina),
                       1);
    columna->addWidget(
        new SeccionSolicitudes(*estado_, RejillaParcelas, "fraParcelas", QStringLiteral("Parcelas"),
                               pagina),
        2);
    // The parcels progress bar is found later by the name "bProgresoParcela", as the producers bar
    // is found by its name.
    columna->addWidget(barraProgreso(pagina, "bProgresoParcela"));
    return pagina;
}

QWidget* frmSolicitudes::crearPestanaDocumentos() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("vseDocumentos"));
    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(new SeccionSolicitudes(*estado_, RejillaDocumentos, "fraDocumentos",
                                              QStringLiteral("Documentación que adjunta"), pagina),
                       1);
    return pagina;
}

}  // namespace pi
