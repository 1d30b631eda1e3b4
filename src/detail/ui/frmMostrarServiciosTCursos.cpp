// The courses frame of the technical-service editor: its grid, toolbar, pickers and reloads.
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/ui/frmLookUp.h"
#include "detail/CursosServicio.h"
#include "platform/db/Nulos.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "platform/core/Interaccion.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/RejillaTabla.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace pi {

namespace {

// Reads the current row's cell by column key, with a null read as empty text.
QString celda(Rejilla& r, const char* clave) {
    return vQuitarNulo(vDameValorR(r, QString::fromLatin1(clave))).toString();
}

}  // namespace

void frmMostrarServiciosT::crearCursos() {
    fraCursos = new QGroupBox(QStringLiteral("Cursos"), campos()->parentWidget());
    fraCursos->setObjectName(QStringLiteral("fraCursos"));
    auto* capa = new QVBoxLayout(fraCursos);
    tlbCursos = new BarraHerramientas(fraCursos, QStringLiteral("tlbCursos"));
    tlbCursos->anadirHerramienta(QStringLiteral("ID_Insertarnuevo"),
                                 QStringLiteral("Insertar nue&vo"));
    tlbCursos->anadirHerramienta(QStringLiteral("ID_Borrar"), QStringLiteral("&Borrar"));
    tlbCursos->anadirSeparador();
    tlbCursos->anadirHerramienta(QStringLiteral("ID_Actualizar"), QStringLiteral("Actuali&zar"));
    tlbCursos->anadirHerramienta(QStringLiteral("ID_Deshacer"), QStringLiteral("Des&hacer"));
    tlbCursos->ponTeclasAcceso(fraCursos);
    jgrCursos = new RejillaTabla(fraCursos, QStringLiteral("jgrCursos"));
    // Widths and titles are matched to clavesCursos() by position, so both arrays must keep its
    // order and hold at least as many entries as it has keys.
    const int anchos[] = {1995, 885, 1245, 5805, 0, 0, 3300, 0, 9000, 2505, 1995, 2205};
    const char* titulos[] = {"",       "", "Código",        "Curso",  "Fecha",     "Modificada",
                             "Centro", "", "Observaciones", "Centro", "Provincia", "Municipio"};
    const QStringList& claves = clavesCursos();
    for (int i = 0; i < claves.size(); ++i) {
        ColumnaRejilla& c =
            jgrCursos->anadirColumna(claves[i], QString::fromUtf8(titulos[i]), anchos[i]);
        // Only the date is typed; the rest comes from the pickers, behind the cell buttons.
        c.editable = claves[i] == QLatin1String("F_CURSO");
        c.boton = claves[i] == QLatin1String("D_CURSO") || claves[i] == QLatin1String("KEVO");
    }
    jgrCursos->ponColoresFilas(colorBgr(0xEEFBFD), colorBgr(0xD8EBE8));
    jgrCursos->ponColoresCabecera(Qt::white, colorBgr(0x498F85));
    // The grid reads and writes cursos_ directly. cursos_ is what LeerCursos fills and what
    // AsignarServicioACursos and the store later read.
    jgrCursos->ponDatos(&cursos_);
    // Editing starts allowed; mostrar later follows the rules' state and turns it off when the
    // toolbar is off.
    jgrCursos->ponPermitirEditar(true);
    tlbCursos->ponMenuDesde(jgrCursos);
    capa->setContentsMargins(4, 2, 4, 4);
    capa->setSpacing(2);
    capa->addWidget(tlbCursos);
    capa->addWidget(jgrCursos);

    EventosRejilla& ev = jgrCursos->eventos();
    ev.antesActualizarColumna = [this](int columna, const QVariant&, bool& cancelar) {
        // Stored rows are not changed in place, but for the centre they lack.
        if (!celdaCursoCambiable(jgrCursos->filaActual(), jgrCursos->claveColumna(columna)))
            cancelar = true;
    };
    // The date typed into its cell is read as the date fields read theirs; a text that is no
    // date stays in the cell, with the focus, until it is mended or dropped with Esc.
    ev.validarEdicion = [this](int columna, QVariant& valor, bool& cancelar) {
        if (jgrCursos->claveColumna(columna) != QLatin1String("F_CURSO")) return;
        if (const auto fecha = fechaTecleadaCurso(valor.toString())) {
            valor = *fecha;
            return;
        }
        // A refused date also clears gValidacionCorrecta, besides cancelling the edit.
        gValidacionCorrecta = false;
        sMostrarMensaje(kFechaIncorrecta, QStringLiteral("M"));
        cancelar = true;
    };
    ev.cambio = [this] { CambioCurso(); };
    // The row just added is remembered, and AfterUpdate receives it together with the add flag.
    ev.filaAnadida = [this](int fila) { vFilaCursos_ = fila; };
    ev.despuesActualizar = [this] {
        AfterUpdate(*jgrCursos, bAltaCursos, false, enDespuesActualizar_, vFilaCursos_);
    };
    ev.teclaPulsada = [this](int& codigo) {
        // Only key code 13 (Enter) is handled. On the new-row line, after a change, it moves the
        // cursor to row 1 and refreshes the toolbar.
        if (codigo != 13) return;
        if (jgrCursos->filaActual() == kLineaNueva && bCambioCursos) jgrCursos->ponFilaActual(1);
        PonerEstadoRejillaCursos(barra_cursos::Refrescar);
    };
    // A cell button passes its column key to BotonCurso, which applies the same cell-change rule
    // as typing.
    ev.botonCelda = [this](int columna) { BotonCurso(jgrCursos->claveColumna(columna)); };
    // A stored course is not changed in place: no picker button, no Tab stop, no typing, but
    // for the centre it lacks.
    ev.celdaCambiable = [this](int fila, int columna) {
        return celdaCursoCambiable(fila, jgrCursos->claveColumna(columna));
    };
    // A double click on the course or the centre does what their buttons do.
    ev.dobleClic = [this] { BotonCurso(jgrCursos->claveColumna(jgrCursos->columnaActual())); };
    connect(tlbCursos, &BarraHerramientas::herramientaPulsada, this, [this](const QString& clave) {
        sinFallos(tlbCursos, QStringLiteral("_ButtonClick"), [&] { tlbCursos_Click(clave); });
    });
}

void frmMostrarServiciosT::ConfigurarRejillaCursos() {
    // Type O shows the course code with its picker and the centre name. Type M hides the code,
    // puts the picker on the course name, and shows date, centre and observations. Any other type
    // only hides the seven listed columns and keeps the buttons crearCursos set.
    const bool o = tipoActividad_ == QLatin1String("O");
    const bool m = tipoActividad_ == QLatin1String("M");
    if (!o && !m) {
        for (const char* c : {"CI_SOLICITUD", "CI_SERTEC", "C_CURSO", "Modificada", "CI_KEVO",
                              "D_PROVINCIA", "D_MUNICIPIO"})
            jgrCursos->ponVisible(QString::fromLatin1(c), false);
        return;
    }
    for (const char* c :
         {"CI_SOLICITUD", "CI_SERTEC", "Modificada", "CI_KEVO", "D_PROVINCIA", "D_MUNICIPIO"})
        jgrCursos->ponVisible(QString::fromLatin1(c), false);
    jgrCursos->ponVisible(QStringLiteral("C_CURSO"), o);
    jgrCursos->ponBoton(QStringLiteral("C_CURSO"), o);
    jgrCursos->ponBoton(QStringLiteral("D_CURSO"), m);
    for (const char* c : {"F_CURSO", "KEVO", "D_OBS"})
        jgrCursos->ponVisible(QString::fromLatin1(c), m);
    jgrCursos->ponVisible(QStringLiteral("D_CENTRO"), o);
}

// The courses' cells with a button are seen whole with it at opening: up to the last of
// them the columns fit in the grid.
int frmMostrarServiciosT::anchoQueFalta() {
    // The grid itself works out how much wider the window must be for the button cells to show
    // whole.
    return jgrCursos->anchoQueFaltaParaBotones();
}

// Joins the shown course code and date with '|': code 7 with no date gives "7|". This is the key
// cursosSinCentro_ is filled and searched by.
QString frmMostrarServiciosT::claveCurso(int fila) const {
    const auto valor = [&](const char* c) {
        return vQuitarNulo(
                   jgrCursos->valorMostrado(fila, jgrCursos->posicionColumna(QLatin1String(c))))
            .toString()
            .trimmed();
    };
    return valor("C_CURSO") + QLatin1Char('|') + valor("F_CURSO");
}

bool frmMostrarServiciosT::celdaCursoCambiable(int fila, const QString& clave) const {
    // Row 0, and any row whose CI_SOLICITUD is not a stored course, may change every cell. A
    // stored row may change only KEVO, CI_KEVO and Modificada, and only while cursosSinCentro_
    // holds its code|date key.
    if (fila == 0 || !esCursoGuardado(jgrCursos->valorMostrado(
                         fila, jgrCursos->posicionColumna(QStringLiteral("CI_SOLICITUD")))))
        return true;
    return (clave == QLatin1String("KEVO") || clave == QLatin1String("CI_KEVO") ||
            clave == QLatin1String("Modificada")) &&
           cursosSinCentro_.contains(claveCurso(fila));
}

void frmMostrarServiciosT::BotonCurso(const QString& clave) {
    // With the toolbar off, as mostrar sets it when the rules disable the courses, the pickers do
    // nothing.
    if (!tlbCursos->isEnabled()) return;
    // A stored course is not changed in place: a picker there could change nothing.
    if (!celdaCursoCambiable(jgrCursos->filaActual(), clave)) {
        interaccion().pitido();
        return;
    }
    if (clave == QLatin1String("KEVO"))
        BuscarCentro();
    else if (clave == QLatin1String("C_CURSO") || clave == QLatin1String("D_CURSO"))
        BuscarCurso();
}

void frmMostrarServiciosT::CargajgrRejilla() {
    try {
        // A row still being edited is committed before the reload replaces cursos_.
        ConfirmarFilaPendiente(*jgrCursos);
        LeerCursos(baseDatosAbierta(), tipoActividad_, codigo(), servicioCursos_, cursos_);
        jgrCursos->ponNumFilas(cursos_.lNumFilas);
        jgrCursos->refrescar();
        // Only a handling course with a date has a centre.
        cursosSinCentro_.clear();
        // Grid rows are numbered from 1 to lNumFilas here, while cursos_.matriz is indexed from 0.
        for (int fila = 1; fila <= cursos_.lNumFilas; ++fila) {
            const auto valor = [&](const char* c) {
                return vQuitarNulo(jgrCursos->valorMostrado(
                                       fila, jgrCursos->posicionColumna(QLatin1String(c))))
                    .toString()
                    .trimmed();
            };
            // A row whose course takes a date (by cursoConFecha) and whose KEVO is blank is
            // recorded by its code|date key. This lets celdaCursoCambiable open that row's centre
            // cells.
            if (cursoConFecha(tipoActividad_, valor("C_CURSO")) && valor("KEVO").isEmpty())
                cursosSinCentro_.insert(claveCurso(fila));
        }
    } catch (const std::exception& e) {
        MostrarError(e, objectName(), QStringLiteral("CargajgrRejilla"),
                     QString::fromUtf8(e.what()), Aviso::SinBloquear);
    }
}

void frmMostrarServiciosT::PonerEstadoRejillaCursos(int modoBarra) {
    Barra& b = *tlbCursos;
    // Redrawing is paused while the tools are switched; an unknown mode only turns it back on.
    b.ponRedibujar(false);
    // Edicion and Navegacion also set bCambioCursos. Callers therefore run Navegacion and then
    // Refrescar so that Undo ends up off.
    if (modoBarra == barra_cursos::Edicion) {
        bCambioCursos = true;
        b.habilitarHerramienta(QStringLiteral("ID_Deshacer"), true);
    } else if (modoBarra == barra_cursos::Navegacion) {
        bCambioCursos = false;
        b.habilitarHerramienta(QStringLiteral("ID_Deshacer"), false);
    } else if (modoBarra == barra_cursos::Refrescar) {
        b.habilitarHerramienta(QStringLiteral("ID_Deshacer"), bCambioCursos);
        b.habilitarHerramienta(QStringLiteral("ID_Actualizar"), true);
        b.habilitarHerramienta(QStringLiteral("ID_Insertarnuevo"), true);
    } else {
        b.ponRedibujar(true);
        return;
    }
    // Delete is enabled whenever the grid has any row.
    b.habilitarHerramienta(QStringLiteral("ID_Borrar"), jgrCursos->numFilas() > 0);
    b.ponRedibujar(true);
}

void frmMostrarServiciosT::CambioCurso() {
    // The guard stops this from running again if the writes to Modificada below raise the change
    // event.
    if (enCambioCurso_) return;
    enCambioCurso_ = true;
    tlbCursos->habilitarHerramienta(QStringLiteral("ID_Deshacer"), true);
    bCambioCursos = true;
    // Changes raised while the rules are still loading do not mark the detail as changed.
    if (servicio_ && !servicio_->bCargando) servicio_->bCambioDetalle = true;
    // Modificada "0" becomes 2 and an empty one becomes 1; any other value is left as it is.
    const QString estado = celda(*jgrCursos, "Modificada");
    if (estado == QLatin1String("0"))
        MeteValorR(*jgrCursos, QStringLiteral("Modificada"), 2);
    else if (estado.isEmpty())
        MeteValorR(*jgrCursos, QStringLiteral("Modificada"), 1);
    enCambioCurso_ = false;
}

void frmMostrarServiciosT::BuscarCurso() {
    auto picker = frmLookupRejillaWidth::instancia();
    const bool o = tipoActividad_ == QLatin1String("O");
    picker->LetTipoActividad(tipoActividad_);
    picker->LetTexto1(celda(*jgrCursos, "C_CURSO"));
    picker->LetTexto2(celda(*jgrCursos, "D_CURSO"));
    picker->LetTexto3(celda(*jgrCursos, o ? "D_CENTRO" : "D_OBS"));
    picker->sTabla = o ? QStringLiteral("lookTodosCursosObtentores")
                       : QStringLiteral("lookTodosCursosManipuladores");
    // The saved query's own order: the request, then the service the rows were loaded for.
    picker->sWhere =
        QString::number(codigo()) + QLatin1Char('|') + QString::number(servicioCursos_);
    picker->Mostrar();
    MeteValorR(*jgrCursos, QStringLiteral("C_CURSO"), picker->GetTexto1());
    MeteValorR(*jgrCursos, QStringLiteral("D_CURSO"), picker->GetTexto2());
    MeteValorR(*jgrCursos, o ? QStringLiteral("D_CENTRO") : QStringLiteral("D_OBS"),
               picker->GetTexto3());
    // With no course code chosen, the course name is cleared as well.
    if (celda(*jgrCursos, "C_CURSO").isEmpty())
        MeteValorR(*jgrCursos, QStringLiteral("D_CURSO"), QString());
}

void frmMostrarServiciosT::BuscarCentro() {
    auto picker = frmLookupRejilla::instancia();
    picker->LetTexto1(celda(*jgrCursos, "CI_KEVO"));
    picker->LetTexto2(celda(*jgrCursos, "KEVO"));
    picker->sTabla = QStringLiteral("Look Kevos Todas");
    picker->Mostrar();
    // The centre id is read before the writes, to tell afterwards whether the pick changed
    // anything.
    const QString antes = celda(*jgrCursos, "CI_KEVO");
    MeteValorR(*jgrCursos, QStringLiteral("KEVO"), picker->GetTexto2());
    MeteValorR(*jgrCursos, QStringLiteral("CI_KEVO"), picker->GetTexto1());
    // A stored course given its centre is changed, and accepting stores the centre.
    if (celda(*jgrCursos, "CI_KEVO") != antes) CambioCurso();
}

void frmMostrarServiciosT::tlbCursos_Click(const QString& clave) {
    RejillaTabla& g = *jgrCursos;
    if (clave == QLatin1String("ID_Insertarnuevo")) {
        bAltaCursos = true;
        // The current row is remembered only when the grid has rows, before the cursor moves to
        // the new-row line.
        if (g.numFilas() > 0) vFilaCursos_ = g.filaActual();
        ConfirmarFilaPendiente(g);
        g.ponPermitirAnadir(true);
        g.ponFilaActual(kLineaNueva);
        g.ponColumnaActual(g.posicionColumna(tipoActividad_ == QLatin1String("O")
                                                 ? QStringLiteral("C_CURSO")
                                                 : QStringLiteral("D_CURSO")));
        g.setFocus();
        // Refrescar then Edicion leaves Undo on and bCambioCursos set. The course picker then
        // opens at once on the new row.
        PonerEstadoRejillaCursos(barra_cursos::Refrescar);
        PonerEstadoRejillaCursos(barra_cursos::Edicion);
        BuscarCurso();
    } else if (clave == QLatin1String("ID_Borrar")) {
        Borrar();
    } else if (clave == QLatin1String("ID_Actualizar")) {
        // A new service has nothing stored to reload.
        if (modo() == ModoDetalle::Nuevo) return;
        CargajgrRejilla();
        bCambioCursos = false;
        bAltaCursos = false;
        PonerEstadoRejillaCursos(barra_cursos::Navegacion);
        PonerEstadoRejillaCursos(barra_cursos::Refrescar);
    } else if (clave == QLatin1String("ID_Deshacer")) {
        Deshacer();
    }
}

void frmMostrarServiciosT::Borrar() {
    RejillaTabla& g = *jgrCursos;
    // Row 0 means no course is selected, so there is nothing to delete.
    if (g.filaActual() == 0) return;
    if (sMostrarMensaje(QStringLiteral("¿Desea eliminar los datos del curso seleccionado?"),
                        QStringLiteral("P")) != QLatin1String("S"))
        return;
    try {
        // A row added in the grid is only in the grid; a stored one goes at once.
        const QVariant solicitud = vDameValorR(g, QStringLiteral("CI_SOLICITUD"));
        const QString curso = celda(g, "C_CURSO");
        const QVariant servicio = vDameValorR(g, QStringLiteral("CI_SERTEC"));
        const QVariant fecha = vDameValorR(g, QStringLiteral("F_CURSO"));
        // A stored course without a date (or with one that is no date) is found by that: it
        // must be possible to delete it, or its service could never be accepted again.
        const bool completa = !curso.isEmpty() && !celda(g, "CI_SERTEC").isEmpty();
        if (codigo() != 0 && completa && g.filaActual() > 0 && esCursoGuardado(solicitud))
            BorrarCursoGuardado(baseDatosAbierta(), codigo(), servicio, curso, fecha);
        QuitarFilaCursos();
    } catch (const std::exception& e) {
        MostrarError(e, objectName(), QStringLiteral("Borrar"));
    }
}

void frmMostrarServiciosT::QuitarFilaCursos() {
    RejillaTabla& g = *jgrCursos;
    // Deleting is allowed only for this one removal.
    g.ponPermitirBorrar(true);
    g.borrarFilaActual();
    g.ponPermitirBorrar(false);
    tlbCursos->ponRedibujar(false);
    // If a row is still current, Delete stays on. Otherwise adding is stopped, editing cleared and
    // the cursor put on row 0, and with it Undo and Delete are turned off.
    if (g.filaActual() > 0) {
        tlbCursos->habilitarHerramienta(QStringLiteral("ID_Borrar"), true);
    } else {
        g.ponPermitirAnadir(false);
        g.ponEstadoEdicion(0);
        g.ponFilaActual(0);
        if (g.filaActual() == 0) {
            bCambioCursos = false;
            tlbCursos->habilitarHerramienta(QStringLiteral("ID_Deshacer"), false);
            tlbCursos->habilitarHerramienta(QStringLiteral("ID_Borrar"), false);
        }
    }
    tlbCursos->ponRedibujar(true);
}

void frmMostrarServiciosT::Deshacer() {
    try {
        // With unsaved grid changes, the user must first confirm discarding them.
        if (bCambioCursos && !bDescartarCambios(windowTitle(), false)) return;
        RejillaTabla& g = *jgrCursos;
        // A row at a negative position is removed and the cursor put back on row 0 before the
        // reload.
        if (g.filaActual() < 0) {
            g.ponPermitirBorrar(true);
            g.borrarFilaActual();
            g.ponPermitirBorrar(false);
            g.ponPermitirAnadir(false);
            g.ponEstadoEdicion(0);
            g.ponFilaActual(0);
        }
        // Adding is turned off and the stored courses are reloaded, replacing every change made in
        // the grid.
        g.ponPermitirAnadir(false);
        CargajgrRejilla();
        bCambioCursos = false;
        bAltaCursos = false;
        PonerEstadoRejillaCursos(barra_cursos::Navegacion);
        PonerEstadoRejillaCursos(barra_cursos::Refrescar);
    } catch (const std::exception& e) {
        MostrarError(e, objectName(), QStringLiteral("Deshacer"));
    }
}

void frmMostrarServiciosT::AsignarServicioACursos(const QVariant& servicio) {
    ConfirmarFilaPendiente(*jgrCursos);
    // Without a CI_SERTEC column there is nothing to stamp.
    const int c = cursos_.columna(QStringLiteral("CI_SERTEC"));
    if (c < 0) return;
    // Only rows whose service key differs, compared as text with nulls as empty, are overwritten.
    for (int fila = 0; fila < cursos_.lNumFilas; ++fila)
        if (vQuitarNulo(cursos_.matriz(c, fila)).toString() != servicio.toString())
            cursos_.matriz(c, fila) = servicio;
}

void frmMostrarServiciosT::CargarLista(RejillaTabla&, const QString&, const QString&,
                                       const QString&) {
    // The grid keeps no value lists: nothing to fill.
}

}  // namespace pi
