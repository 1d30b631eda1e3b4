// The controls of the operator request editor and where they sit.
#include "operator/Documentos.h"
#include "operator/ui/SeccionActividades.h"
#include "operator/ui/SeccionesPequenas.h"
#include "operator/ui/SeccionDocumentos.h"
#include "operator/ui/frmRegistroOperador.h"

#include "common/ui/BarraMenus.h"
#include "common/ui/Filas.h"

#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/BarraMenu.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/CuadroTexto.h"
#include "platform/widgets/GrupoOpciones.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace pi {

using namespace numero_rejilla;
using namespace diseno;

// The toolbar is built first because ponControles below receives tlbSolicitantes; building it
// afterwards would pass the grid a toolbar that does not exist yet.
void frmRegistroOperador::crearControles() {
    crearBarraPrincipal();
    centro_ = new QWidget(this);
    auto* disposicion = new QVBoxLayout(centro_);
    disposicion->setContentsMargins(4, 4, 4, 4);
    vsSolicitudes = new Pestanas(centro_, QStringLiteral("vsSolicitudes"));
    // On a laptop's screen a page scrolls rather than lose its last controls.
    vsSolicitudes->anadirPaginaDesplazable(crearPestanaTitular(),
                                           QStringLiteral("Datos del &Titular"));
    // ponPestanas selects among these four pages by index, in the order in which they are added
    // here.
    vsSolicitudes->anadirPaginaDesplazable(crearPestanaActividades(),
                                           QStringLiteral("&Actividades"));
    vsSolicitudes->anadirPaginaDesplazable(crearPestanaDocumentacion(),
                                           QStringLiteral("&Modificaciones y Documentación "));
    vsSolicitudes->anadirPaginaDesplazable(
        crearPestanaRepresentante(),
        QStringLiteral("&Representante Legal - Domicilio de Notificación"));
    disposicion->addWidget(vsSolicitudes);

    // The list of stored requests: never shown, moved by the navigation.
    jgrSolicitudes = new RejillaTabla(centro_, QStringLiteral("jgrSolicitudes"));
    // The grid gets a pointer into estado_'s RejillaSolicitud data, so that data must live as long
    // as the grid does.
    for (const char* clave : {"codigo", "cifnif", "TipoSolicitud"})
        jgrSolicitudes->anadirColumna(QString::fromLatin1(clave));
    jgrSolicitudes->ponDatos(&estado_->datos(RejillaSolicitud).datos);
    jgrSolicitudes->hide();
    // Binds the hidden grid and the toolbar together for RejillaSolicitud, which lets the
    // toolbar's navigation move through the stored requests.
    estado_->ponControles(RejillaSolicitud, jgrSolicitudes, tlbSolicitantes);

    // Single-shot at 100 ms: each start fires one timeout, and starting it again before then
    // restarts the count, so a burst of starts yields a single timeout.
    reloj1 = new QTimer(this);
    reloj1->setObjectName(QStringLiteral("reloj1"));
    reloj1->setSingleShot(true);
    reloj1->setInterval(100);
    // The main window takes ownership of centro_ and, through it, of every page, grid and field
    // made above.
    setCentralWidget(centro_);
}

void frmRegistroOperador::crearBarraPrincipal() {
    tlbSolicitantes = new BarraHerramientas(this, QStringLiteral("tlbSolicitantes"));
    tlbSolicitantes->setWindowTitle(QStringLiteral("Herramientas"));
    // The buttons show text only, so an icon name given in the table does not appear on the band.
    tlbSolicitantes->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The editor's own tools after the common ones, in the button bar's order (a null key is a
    // separator), then the menu-only tools.
    const HerramientaBarra kHerramientas[] = {
        {"ID_Actualizar", "Actuali&zar", "Actualizar solicitud", true, "view-refresh"},
        {"ID_Explotaciones", "&Explotaciones...",
         "Mostrar todas las parcelas agrícolas de la solicitud", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_Exportardatos", "E&xportar datos...", "Exportar datos de la solicitud", true},
        {"ID_ExportardatosPAVEZA", "Exp&ortar datos a PAVEZA...",
         "Exportar datos de la solicitud a PAVEZA", true},
        {"ID_Anexo", "&Imprimir Anexo", "Imprimir ANEXO Correspondiente", true},
        {"ID_AnexoIX", "Imprimir Anexo IX", "Imprimir ANEXO IX Cese de Actividad", true, nullptr,
         "Imprimir Anexo I&X"},
        {nullptr, nullptr, nullptr, true},
        {"ID_ID_INFORMEEXP", "ID_INFORMEEXP", "Informe total de parcelas agrícolas por productor.",
         true, nullptr, "Informe total de parcelas agrícolas por &productor"},
        {"ID_ID_INFORMEEXPOLD", "ID_INFORMEEXPOLD",
         "Informe total de parcelas agrícolas por productor (formato original)", true, nullptr,
         "Informe total de parcelas agrícolas por productor (formato &original)"},
        {"ID_Informe_recintos", "Informe_recintos", "Informe total de parcelas agrícolas", true,
         nullptr, "Informe &total de parcelas agrícolas"},
        {"ID_Configurarpagina", "Confi&gurar página ...", "", false},
        {"ID_Buscar", "&Buscar ...", "Buscar", false},
        {"ID_Anterior", "&Anterior", "", false},
        {"ID_Siguiente", "&Siguiente", "", false},
        {"ID_CompactarlaBasedeDatos", "&Compactar la Base de Datos...",
         "Compactar la base de datos", false},
        {"ID_Contenido", "&Contenido...", "", false},
        {"ID_Tutorial", "Videotutorial", "Videotutorial de la aplicación", false},
        {"ID_ProductosyVariedades", "Cultivos Dudozazera Varovodaz (Máximos)",
         "Productos y Variedades", false},
        {"ID_MunicipiosCódigosINEyCastastral", "Municipios Códigos INE y Castastral",
         "Códigos INE y Catastral de todos los Municipios", false},
        {"ID_version", "Comprobar actualizaciones en linea", "Verifica si existe una nueva versión",
         false},
        {"ID_Acercade", "&Acerca de...", "", false},
        {"ID_Notas", "Notas", "Notas sobre este solicitante", false},
        {"ID_ImprimirObservaciones", "Imprimir Observaciones", "", false},
        {"ID_Primerafila", "Primera fila", "", false},
        {"ID_Siguientefila", "Siguiente fila", "", false},
        {"ID_Ultimafila", "Ultima fila", "", false},
    };
    // The menus below name keys such as ID_Insertarnuevo, ID_Guardar and ID_Salir that
    // kHerramientas lacks, so both tables must be added to the toolbar before any menu is built;
    // the common table goes first so its tools lead the band.
    anadirHerramientas(*tlbSolicitantes, kHerramientasSolicitud);
    anadirHerramientas(*tlbSolicitantes, kHerramientas);
    addToolBar(Qt::TopToolBarArea, tlbSolicitantes);

    // The menu bar shows the same tools, so a tool switched off or hidden is so in both bands,
    // and every tool of the button band is in a menu, for the keyboard; the tools outside the
    // button band are offered by the menus alone.
    auto* barraMenu = new BarraMenu(this);
    barraMenu->setObjectName(QStringLiteral("Menu Bar"));
    // Each menu is filled from tools already on tlbSolicitantes, looked up by key; as in the
    // table, a null entry sits between groups.
    const auto menu = [&](const char* clave, const char* titulo,
                          std::initializer_list<const char*> entradas) {
        anadirMenu(*barraMenu, *tlbSolicitantes, clave, titulo, entradas);
    };
    // The Archivo menu gives keyboard access to the annex and report tools of the band, and to the
    // common insert, save and exit tools.
    menu("ID_Archivo", "Ar&chivo",
         {"ID_Insertarnuevo", nullptr, "ID_Guardar", nullptr, "ID_Anexo", "ID_AnexoIX", nullptr,
          "ID_ID_INFORMEEXP", "ID_ID_INFORMEEXPOLD", "ID_Informe_recintos", nullptr, "ID_Salir"});
    menu("ID_Edicion", "&Edición", {"ID_Deshacer"});
    menu("ID_Registros", "Regi&stros",
         {"ID_Ira", nullptr, "ID_Borrar", nullptr, "ID_Actualizar", "ID_Explotaciones"});
    menu("ID_Utilidades", "&Utilidades",
         {"ID_Exportardatos", "ID_ExportardatosPAVEZA", "ID_CompactarlaBasedeDatos"});
    menu("ID_Ayuda", "A&yuda",
         {"ID_Contenido", "ID_Tutorial", "ID_ProductosyVariedades",
          "ID_MunicipiosCódigosINEyCastastral", "ID_version", "ID_Acercade"});
    setMenuBar(barraMenu);
}

// The page is built top to bottom: the request frame, the holder frame, then the technical
// services grid taking the spare height, then the director's name.
QWidget* frmRegistroOperador::crearPestanaTitular() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("vsDatos"));
    auto* columna = new QVBoxLayout(pagina);

    auto* datos = marco(pagina, "fraDatosSolicitud", QStringLiteral("Datos de la solicitud"));
    Filas f(datos);
    f.dosColumnas(true);
    // A digits-only field kept hidden but placed in the Fecha row, so it holds the request code
    // without taking a row of its own.
    auto* codigo = f.campo("fpCodigo");
    codigo->ponSoloDigitos(true);
    codigo->hide();
    // fechaDe pairs the named text field with the named date picker.
    f.fila(QStringLiteral("Fecha"), {fechaDe(datos, "fpFecha", "dtpFecha"), codigo});
    f.fila(QStringLiteral("Fecha Auditoria"), {fechaDe(datos, "fpAuditoria", "dtpAuditoria")},
           "lblAuditoria", true);
    f.fila(QStringLiteral("Entregado en"),
           {f.campo("fpCodPrv_Pre", 2, true), f.campo("fpProvincia_Pre")});
    // The campaign and the SIGPAC year each take four characters and share one row under a plain
    // label.
    f.fila(QStringLiteral("Campaña"),
           {f.campo("fpCampanya", 4), new QLabel(QStringLiteral("Año SIGPAC"), datos),
            f.campo("fpAnyoSIGPAC", 4)},
           nullptr, true);
    // The modality and the criterion share their frame, each a group of its own.
    auto* inscripcion = opcion(datos, "Option1", QStringLiteral("Inscripción"));
    auto* modificacion = opcion(datos, "Option2", QStringLiteral("Modificación"));
    auto* uhcs = opcion(datos, "OptUHC", QStringLiteral("UHCs"));
    auto* parcelas = opcion(datos, "OptParcela", QStringLiteral("Parcelas"));
    auto* superficie = opcion(datos, "OptSuperficie", QStringLiteral("Superfice"));
    // The five options share the parent datos, which is why they need the explicit groups below to
    // be kept apart.
    f.fila(QStringLiteral("La solicitud es de:"), {inscripcion, modificacion});
    f.fila(QStringLiteral("Criterio"), {uhcs, parcelas, superficie}, "lbCriterio", true);
    // Grouped once in the Tab order: a group keeps Tab only on one of its options.
    agruparOpciones({inscripcion, modificacion});
    agruparOpciones({uhcs, parcelas, superficie});
    columna->addWidget(datos);

    auto* titular = marco(pagina, "fraTitular", QStringLiteral("Titular"));
    Filas t(titular);
    t.dosColumnas(true);
    // The two kinds of person get their own container so they sit together in one cell of the row.
    auto* personas = new QWidget(titular);
    auto* cajaPersona = new QHBoxLayout(personas);
    cajaPersona->setContentsMargins(0, 0, 0, 0);
    auto* fisica = opcion(personas, "optPerFisica", QStringLiteral("Persona Física"));
    cajaPersona->addWidget(fisica);
    // The design selects a legal person; the request shown sets it afterwards.
    auto* juridica = opcion(personas, "optPerJuridica", QStringLiteral("Persona Jurídica"));
    juridica->setChecked(true);
    cajaPersona->addWidget(juridica);
    t.fila(QStringLiteral("Tipo de persona:"), {personas});
    agruparOpciones({fisica, juridica});
    t.fila(QStringLiteral("CIF/NIF"), {t.campo("fpCifNif", 12)}, nullptr, true);
    t.fila(QStringLiteral("Nombre o Razón Social"), {t.campo("fpNombre")});
    // Kept as a member because bCalcularCodParcela reads it; it is created before its row so it
    // can sit beside fpNRegistro.
    chkSRAPI = casilla(titular, "chkSRAPI", QStringLiteral("¿API?"));
    t.fila(QStringLiteral("Nº Registro"), {t.campo("fpNRegistro", 12), chkSRAPI}, nullptr, true);
    t.fila(QStringLiteral("Primer Apellido"), {t.campo("fpApell1")}, "lblA1");
    t.fila(QStringLiteral("Segundo Apellido"), {t.campo("fpApell2")}, "lblA2", true);
    t.fila(QStringLiteral("Domicilio"), {t.campo("fpDomicilio")});
    t.fila(QStringLiteral("Cód.Postal"), {t.campo("fpCP", 5)}, nullptr, true);
    // Provinces and municipalities pair a short code field with a name field, two and three
    // characters wide.
    t.fila(QStringLiteral("Provincia"), {t.campo("fpCodPrv", 2, true), t.campo("fpProvincia")});
    t.fila(QStringLiteral("Municipio"), {t.campo("fpCodMun", 3, true), t.campo("fpMunicipio")},
           nullptr, true);
    t.fila(QStringLiteral("Teléfono"), {t.campo("fpTfno", 12)});
    t.fila(QStringLiteral("FAX"), {t.campo("fpFAX", 12)}, nullptr, true);
    t.fila(QStringLiteral("Correo electrónico"), {t.campo("fpEMail")});
    t.fila(QStringLiteral("Nombre de la entidad de certificación"),
           {t.campo("fpEntCert_NC", 4, true), t.campo("fpDesEntCer")}, nullptr, true);
    // The API's register number and resolution date: laid out, never shown.
    auto* api = new QWidget(titular);
    api->setObjectName(QStringLiteral("fraCodigoAPI"));
    auto* cajaApi = new QHBoxLayout(api);
    cajaApi->setContentsMargins(0, 0, 0, 0);
    cajaApi->addWidget(t.etiqueta("lblCodigoAPI", QStringLiteral("Nº Registro API")));
    cajaApi->addWidget(t.campo("fpCodProv", 2));
    cajaApi->addWidget(t.etiqueta("lblBarra", QStringLiteral("/")));
    cajaApi->addWidget(t.campo("fpCodComu", 2));
    cajaApi->addWidget(t.etiqueta("lblGuion", QStringLiteral("-")));
    cajaApi->addWidget(t.campo("fpResto", 6));
    cajaApi->addWidget(t.etiqueta("lblFechaResol", QStringLiteral("Fecha resolución")));
    cajaApi->addWidget(fechaDe(api, "fpFechaRes", "dtpFechaRes"));
    // Every child is hidden as well as the frame, so showing fraCodigoAPI alone would still leave
    // its fields hidden; each one must also be shown.
    for (QWidget* w : api->findChildren<QWidget*>()) w->hide();
    api->hide();
    t.ancho(api);
    columna->addWidget(titular);

    auto* servicios = crearSeccion(
        *estado_,
        {RejillaServTecnicos, "fraServTecnicos", QStringLiteral("Servicios técnicos"), false},
        pagina);
    // Stretch 1 gives the services grid the page's spare height rather than spreading it between
    // the frames.
    columna->addWidget(servicios, 1);
    // Created with no text; it is the only control below the services grid.
    lblNomDirector = new QLabel(pagina);
    lblNomDirector->setObjectName(QStringLiteral("lblNomDirector"));
    columna->addWidget(lblNomDirector);
    return pagina;
}

QWidget* frmRegistroOperador::crearPestanaActividades() {
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    // Each of the two sections gets stretch 2 against 3 for the sub-tabs, so 70 px of spare height
    // splits 20, 20 and 30.
    columna->addWidget(new SeccionActividades(*estado_, pagina), 2);
    columna->addWidget(new SeccionActividadesM(*estado_, pagina), 2);

    // Five sub-tabs, indexed 0 Productores, 1 Parcelas Agrícolas, 2 Declaración de operadores, 3
    // Garantías and 4 UHCs; ponPestanas's subPestana selects among them by these numbers.
    vstPestActiv = new Pestanas(pagina, QStringLiteral("vstPestActiv"));
    // Each sub-tab lays its sections side by side, left to right in the order given, every one
    // built on the tab's own widget.
    const auto pestana = [&](std::initializer_list<SeccionRejilla::Definicion> secciones) {
        auto* p = new QWidget;
        auto* caja = new QHBoxLayout(p);
        caja->setContentsMargins(2, 2, 2, 2);
        for (const SeccionRejilla::Definicion& d : secciones)
            caja->addWidget(crearSeccion(*estado_, d, p));
        return p;
    };
    vstPestActiv->addTab(
        pestana({{RejillaProductores, "fraProductores", QStringLiteral("Productores")}}),
        QStringLiteral("Productores"));
    vstPestActiv->addTab(
        pestana({{RejillaExplotaciones, "fraExplotaciones", QStringLiteral("Parcelas agrícolas")}}),
        QStringLiteral("Parcelas Agrícolas"));
    vstPestActiv->addTab(
        pestana(
            {{RejillaManipuladores, "fraManipuladores", QStringLiteral("Operadores manipuladores")},
             {RejillaObtentores, "fraObtentores", QStringLiteral("Operadores obtentores")}}),
        QStringLiteral("Declaración de operadores"));
    vstPestActiv->addTab(
        pestana({{RejillaGarantias, "fraGarantias", QStringLiteral("Garantías de calidad")},
                 {RejillaMarcas, "fraMarcas", QStringLiteral("Marcas comerciales")}}),
        QStringLiteral("Garantías"));
    vstPestActiv->addTab(
        pestana({{RejillaUHC, "fraUHC", QStringLiteral("Unidades homogéneas de cultivo")}}),
        QStringLiteral("UHCs"));
    columna->addWidget(vstPestActiv, 3);
    return pagina;
}

QWidget* frmRegistroOperador::crearPestanaDocumentacion() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("frDocumentosPrincipal"));
    auto* columna = new QVBoxLayout(pagina);

    auto* modificaciones = marco(
        pagina, "fraModificaciones",
        QStringLiteral("DECLARO que se han producido las siguientes modificaciones relacionadas "
                       "con: "));
    auto* m = new QGridLayout(modificaciones);
    // Two columns of five boxes: row i holds kIzquierda[i] on the left and kDerecha[i] on the
    // right, so row 4 pairs the producers box with "Otras (especificar):".
    const char* const kIzquierda[][2] = {
        {"SSCheckESTATUTOS", "Los Estatutos"},
        {"SSCheckCONSEJO", "La modificación o renovación del Consejo Rector u Órgano de Gobierno"},
        {"SSCheckREPRESENTANTE", "El cambio del representante legal o de algunos de sus datos"},
        {"SSCheckSOCIALES", "Los datos sociales (domicilio, teléfono, fax, etc.)"},
        {"SSCheckPRODUCTORES", "Los productores (altas o bajas)"}};
    const char* const kDerecha[][2] = {
        {"SSCheckPARCELAS", "Las parcelas (altas o bajas)"},
        {"SSCheckSSTT", "Los Servicios Técnicos (SS.TT.)"},
        {"SSCheckENTIDAD", "La Entidad de Certificación (EC)"},
        {"SSCheckCULTIVOS", "Modificación de cultivos (eliminación o inclusión)"},
        {"SSCheckOTRAS", "Otras (especificar):"}};
    for (int i = 0; i < 5; ++i) {
        // The labels are plain char strings with accented letters, so they are read as UTF-8.
        m->addWidget(casilla(modificaciones, kIzquierda[i][0], QString::fromUtf8(kIzquierda[i][1])),
                     i, 0);
        m->addWidget(casilla(modificaciones, kDerecha[i][0], QString::fromUtf8(kDerecha[i][1])), i,
                     1);
    }
    auto* otras = new CampoTexto(modificaciones, QStringLiteral("txtOtras"));
    // Row 5 of the right column puts txtOtras directly under "Otras (especificar):"; the label in
    // row 6 and the text box in row 7 span both columns.
    m->addWidget(otras, 5, 1);
    m->addWidget(new QLabel(QStringLiteral(
                                "Las modificaciones y los motivos se desarrollan a continuación:"),
                            modificaciones),
                 6, 0, 1, 2);
    auto* texto = new CuadroTexto(modificaciones, QStringLiteral("txtModificaciones"));
    // Capped at 70 px so the free text cannot push the attachments frame off the page.
    texto->setMaximumHeight(70);
    // As every field of the form, Tab leaves it.
    texto->setTabChangesFocus(true);
    m->addWidget(texto, 7, 0, 1, 2);
    columna->addWidget(modificaciones);

    auto* adjuntos = marco(pagina, "fraDocumentosModificaciones",
                           QStringLiteral("Se adjunta la siguiente documentación: "));
    auto* a = new QGridLayout(adjuntos);
    const char* const kAdjuntos[][2] = {
        {"SSDOCESTATUTOS", "Estatutos del operador"},
        {"SSDOCCONSEJO",
         "Documentación acreditativa de las modificaciones ocasionadas en el "
         "Consejo Rector o Junta de Gobierno"},
        {"SSDOCREPRESENTANTE", "Documentación del representante legal"},
        {"SSDOCCONTRATO",
         "Documentación acreditativa de la relación contractual con los SS.TT. o "
         "con la EC"},
        {"SSDOCZERVAMOVIL", "ZERVA móvil"},
        {"SSDOCAUDITORIA", "Auditoría de la Entidad de Certificación, en su caso"},
        {"SSDOCSSTT", "Documentación acreditativa de los Servicios Técnicos"},
        {"SSDOCOTRAS", "Otra (especificar):"}};
    // Only the first seven entries go in this loop; entry 7, the "Otra" box, is laid out
    // separately beside its text field, so adding an entry to kAdjuntos means changing both the
    // bound and that index.
    for (int i = 0; i < 7; ++i)
        a->addWidget(casilla(adjuntos, kAdjuntos[i][0], QString::fromUtf8(kAdjuntos[i][1])), i, 0);
    // "Otra" with its text beside it.
    auto* otra = new QHBoxLayout;
    otra->addWidget(casilla(adjuntos, kAdjuntos[7][0], QString::fromUtf8(kAdjuntos[7][1])));
    otra->addWidget(new CampoTexto(adjuntos, QStringLiteral("txtOtras2")), 1);
    a->addLayout(otra, 7, 0);
    columna->addWidget(adjuntos);

    // The documents section takes stretch 10 against the final stretch of 1, so nearly all of the
    // spare height goes to it.
    auto* documentos = new SeccionDocumentos(*estado_, *this, pagina);
    columna->addWidget(documentos, 10);
    // Both the note and its read-only field start hidden and are added to the section's own
    // layout, which must therefore exist once SeccionDocumentos is built.
    auto* lblInf = new QLabel(textoNotaInfAdicional(), documentos);
    lblInf->setObjectName(QStringLiteral("lblInfAdicional"));
    lblInf->setWordWrap(true);
    lblInf->hide();
    documentos->layout()->addWidget(lblInf);
    auto* inf = new CampoTexto(documentos, QStringLiteral("fpInfAdicional"));
    inf->setReadOnly(true);
    inf->hide();
    documentos->layout()->addWidget(inf);
    columna->addStretch(1);
    return pagina;
}

// Two frames with no two-column setting, with a stretch at the end that keeps them at the top of
// the page.
QWidget* frmRegistroOperador::crearPestanaRepresentante() {
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    auto* representante = marco(pagina, "fraRepresentante", QStringLiteral("Representante Legal"));
    Filas r(representante);
    r.fila(QStringLiteral("NIF "), {r.campo("fpCifRep", 12)});
    r.fila(QStringLiteral("Nombre "), {r.campo("fpNombreRep")});
    r.fila(QStringLiteral("Primer Apellido"), {r.campo("fpAp1Rep")});
    r.fila(QStringLiteral("Segundo Apellido"), {r.campo("fpAp2Rep")});
    r.fila(QStringLiteral("Cargo"), {r.campo("fpCargoRep")});
    columna->addWidget(representante);

    auto* notificacion =
        marco(pagina, "fraNotificacion", QStringLiteral("Domicilio a efectos de notificación"));
    Filas n(notificacion);
    // The "=" button's width is fixed at 28 px, so fpDomicilio_Not takes the rest of its row;
    // nothing here connects its click.
    auto* igualar = new QPushButton(QStringLiteral("="), notificacion);
    igualar->setObjectName(QStringLiteral("cmdDomicilio"));
    igualar->setToolTip(QStringLiteral("Igualar domicilios"));
    igualar->setFixedWidth(28);
    n.fila(QStringLiteral("Domicilio"), {n.campo("fpDomicilio_Not"), igualar});
    n.fila(QStringLiteral("Provincia"),
           {n.campo("fpCodPrv_Not", 2, true), n.campo("fpProvincia_Not")});
    n.fila(QStringLiteral("Municipio"),
           {n.campo("fpCodMun_Not", 3, true), n.campo("fpMunicipio_Not")});
    n.fila(QStringLiteral("Cód.Postal"), {n.campo("fpCP_Not", 5)});
    n.fila(QStringLiteral("Teléfono"), {n.campo("fpTfno_Not", 12)});
    n.fila(QStringLiteral("FAX"), {n.campo("fpFAX_Not", 12)});
    n.fila(QStringLiteral("Correo electrónico"), {n.campo("fpEMail_Not")});
    columna->addWidget(notificacion);
    columna->addStretch(1);
    return pagina;
}

}  // namespace pi
