/*
 * Wires each section's grid to SeccionesEditor and implements the shared protocol: cell validation
 * before a column update, Enter, double click, row changes, the detail editors and the formatting
 * of values read and written. conectarEventos installs lambdas that capture the section number.
 * The change, row-change, double-click and key handlers are wrapped, so an exception is reported
 * with the grid name plus the event instead of reaching the grid. Cell rules come from reglas_,
 * built from the state and replaceable with ponReglaCelda, except for activities, which use
 * reglaActividades. Toolbar keys pass through Herramienta to a section's own handler or to
 * HerramientaComun.
 */
#include "operator/SeccionesEditor.h"

#include "app/Errores.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/Validadores.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"
#include "platform/text/Plegado.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoEditor.h"
#include "operator/ReglasSecciones.h"
#include "operator/TablaSecciones.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// The detail editor of a section, by name; "" when it has none.
QString editorDe(int numero, const QString& tipo) {
    // A missing protocol row, or one without a detail editor, gives "".
    const FilaSeccion* p = protocoloDe(numero, tipo);
    return p && p->detalle ? QString::fromLatin1(p->detalle) : QString();
}

// True for the two activity grids.
bool esActividades(int numero) {
    return numero == RejillaActividades || numero == RejillaActividadesM;
}

// Sections whose N_CANTIDAD is a declared quantity, all shown in the one form "100.000,00".
bool conCantidad(int numero) {
    return esActividades(numero) || numero == RejillaGarantias || numero == RejillaMarcas ||
           numero == RejillaManipuladores || numero == RejillaObtentores;
}

}  // namespace

SeccionesEditor::SeccionesEditor(EstadoEditor& estado, VistaEditor& vista, GuardadoEditor& guardado,
                                 AbridorDetalle& abridor)
    : estado_(estado),
      vista_(vista),
      guardado_(guardado),
      abridor_(abridor),
      reglas_(reglasSecciones(estado)) {
    // The state calls back into this editor when it loads a section; the destructor clears the
    // hook, so the state never calls a destroyed editor.
    estado_.alCargarSeccion = [this](int numero) { ActividadesCargadas(numero); };
}

SeccionesEditor::~SeccionesEditor() {
    estado_.alCargarSeccion = nullptr;
}

void SeccionesEditor::conectarEventos(int numero) {
    Seccion* s = estado_.seccion(numero);
    // A section without a grid gets no events.
    if (!s || !s->jgr) return;
    Rejilla* r = s->jgr;
    const QString nombre = s->rejilla;
    // Runs the handler and reports any std::exception under kFormularioOperador, named by the grid
    // and the event, for example the grid name plus "_Change".
    const auto atrapar = [nombre](const char* evento, auto&& accion) {
        try {
            accion();
        } catch (const std::exception& e) {
            MostrarError(e, kFormularioOperador, nombre + QString::fromLatin1(evento));
        }
    };
    EventosRejilla& ev = r->eventos();
    // This handler is not wrapped, since AntesActualizarColumna catches its own errors; the
    // proposed value is ignored and the cell is read from the grid.
    ev.antesActualizarColumna = [this, numero](int columna, const QVariant&, bool& cancelar) {
        AntesActualizarColumna(numero, columna, cancelar);
    };
    ev.cambio = [this, numero, atrapar] { atrapar("_Change", [&] { Cambio(numero); }); };
    ev.despuesActualizar = [this, numero] { DespuesActualizar(numero); };
    ev.filaAnadida = [this](int fila) { FilaAnadida(fila); };
    ev.cambioFila = [this, numero, atrapar](int anterior) {
        atrapar("_RowColChange", [&] { CambioFila(numero, anterior); });
    };
    ev.dobleClic = [this, numero, atrapar] { atrapar("_DblClick", [&] { DobleClic(numero); }); };
    ev.teclaPulsada = [this, numero, atrapar](int& codigo) {
        atrapar("_KeyPress", [&] { TeclaPulsada(numero, codigo); });
    };
    // The parcels give no values for a row past their data's rows, and format only their
    // surface (found once: tens of thousands of rows are read cell by cell).
    const DatosRejilla* datos = numero == RejillaExplotaciones ? &s->estado->datos : nullptr;
    // The surface column is looked up once here; for other sections it stays 0 and is unused.
    const int superficie = datos ? r->posicionColumna(QStringLiteral("N_SUPERFICIE")) : 0;
    ev.lectura = [r, numero, datos, superficie](int fila, int columna, const QVariant& valor) {
        if (datos) {
            // Grid rows count from 1 against the data's row count: with 10 data rows, row 11 reads
            // as empty.
            if (fila > datos->lNumFilas) return QVariant();
            // Parcel columns other than the surface are returned raw, skipping FormatoLectura.
            if (columna != superficie) return valor;
        }
        return FormatoLectura(numero, r->claveColumna(columna), valor);
    };
    // Every section converts written cells through ConversionEscritura.
    ev.escritura = [r, numero](int, int columna, const QVariant& valor) {
        return ConversionEscritura(numero, r->claveColumna(columna), valor);
    };
}

void SeccionesEditor::ponReglaCelda(int numero, ReglaCelda regla) {
    // Replaces any earlier rule for that section; an empty rule is skipped by
    // AntesActualizarColumna.
    reglas_[numero] = std::move(regla);
}

// Counts the matrix rows, other than the current one, whose value in column `clave` matches
// `valor` by mismoTextoEs; 0 for an empty grid, an empty value or an unknown column.
int SeccionesEditor::Repetidos(Rejilla& rejilla, const DatosRejilla& datos, const QString& clave,
                               const QString& valor) {
    if (rejilla.numFilas() < 1 || valor.isEmpty()) return 0;
    const int columna = datos.columna(clave);
    if (columna < 0) return 0;
    const int actual = rejilla.filaActual();
    int veces = 0;
    for (int fila = 0; fila < datos.lNumFilas; ++fila) {
        // The matrix counts from 0 and the grid from 1: with the cursor on grid row 3, matrix row
        // 2 is skipped.
        if (fila + 1 == actual) continue;
        if (text::mismoTextoEs(datos.matriz(columna, fila).toString(), valor)) ++veces;
    }
    return veces;
}

void SeccionesEditor::AntesActualizarColumna(int numero, int columna, bool& cancelar) {
    // A nested call, raised while messages or focus changes are under way, returns at once; the
    // flag is cleared after the catch, so an error never leaves it set.
    if (estado_.bValidandoCelda) return;
    estado_.bValidandoCelda = true;
    const Seccion* s = estado_.seccion(numero);
    try {
        if (s && s->jgr) {
            Rejilla& rejilla = *s->jgr;
            const QString clave = rejilla.claveColumna(columna);
            const QString valor = rejilla.valor(columna).toString();
            RechazoCelda rechazo;
            // Activities always use reglaActividades, whatever reglas_ holds.
            if (esActividades(numero)) {
                rechazo = reglaActividades(numero, clave, valor);
            } else if (auto r = reglas_.find(numero); r != reglas_.end() && r->second) {
                rechazo = r->second(clave, valor);
            }
            // A rule that has already told the user sets `informado` with no messages; either way
            // focus goes back to the grid, validation is flagged failed and the update is
            // cancelled.
            if (rechazo.veces > 0 || rechazo.informado) {
                vista_.darFocoRejilla(numero);
                for (int i = 0; i < rechazo.veces; ++i)
                    sMostrarMensaje(rechazo.mensaje, QStringLiteral("M"));
                gValidacionCorrecta = false;
                cancelar = true;
            }
        }
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador,
                     (s ? s->rejilla : QString()) + QStringLiteral("_BeforeColUpdate"));
    }
    estado_.bValidandoCelda = false;
}

void SeccionesEditor::TeclaPulsada(int numero, int codigo) {
    // Only Enter (code 13) is handled.
    if (codigo != 13) return;
    Seccion* s = estado_.seccion(numero);
    if (!s || !s->jgr) return;
    // On the new-row line with pending changes the cursor moves to row 1 before the toolbar is
    // refreshed.
    if (s->jgr->filaActual() == kLineaNueva && s->estado->bCambio) s->jgr->ponFilaActual(1);
    estado_.PonerEstadoRejilla(BarraRefrescar, numero);
}

void SeccionesEditor::DobleClic(int numero) {
    const Seccion* s = estado_.seccion(numero);
    if (!s || !s->jgr || s->jgr->numFilas() < 1) return;
    // With a single row it is selected first, and that service's courses are extracted before its
    // detail opens.
    if (numero == RejillaServTecnicos) {
        if (s->jgr->numFilas() == 1) s->jgr->ponFilaActual(1);
        estado_.cursos.ExtraerCursosServicio(claveServicio());
        VerDetalleServT(ModoDetalle::Ver);
        return;
    }
    VerDetalleSeccion(numero, ModoDetalle::Ver);
}

void SeccionesEditor::Cambio(int numero) {
    // Producers keep their own row flags; other sections with a grid and a toolbar just mark the
    // row changed.
    if (numero == RejillaProductores) {
        CambioProductor();
        return;
    }
    Seccion* s = estado_.seccion(numero);
    if (s && s->jgr && s->tlb) estado_.MarcarCambioFila(*s->jgr, *s->tlb, s->estado->bCambio);
}

// Gathers what the detail editor needs: its form name and, by section, the selected activity's
// product, the UHC cap or the parcel context.
ValoresDetalle SeccionesEditor::valoresDetalle(int numero, int modo) const {
    ValoresDetalle v;
    v.formulario = editorDe(numero, estado_.sTipoActividad);
    // Only when a UHC is being changed does the editor get the UHCs in use as its cap.
    if (numero == RejillaUHC && modo == ModoDetalle::Cambiar) v.capar = UHCEnUso(estado_);
    // The product of the selected activity, whose unit the editor shows.
    const auto producto = [&](int actividades) {
        const Seccion* a = estado_.seccion(actividades);
        if (a && a->jgr) v.codProducto = vDameValorR(*a->jgr, QStringLiteral("C_PRODUCTO"));
    };
    const bool m = estado_.sTipoActividad == QLatin1String("M");
    // Handlers follow the activity kind, obtentores always read the M grid, guarantees the O grid,
    // and brands take lblCodProd_M.
    if (numero == RejillaManipuladores) producto(m ? RejillaActividadesM : RejillaActividades);
    if (numero == RejillaObtentores) producto(RejillaActividadesM);
    if (numero == RejillaGarantias) producto(RejillaActividades);
    if (numero == RejillaMarcas) v.codProducto = estado_.lblCodProd_M;
    if (numero == RejillaExplotaciones) {
        // The parcel editor checks against the section's parcels and takes the activity's
        // crop and regulation.
        producto(RejillaActividades);
        // The editor gets a pointer to the section's own matrix, not a copy.
        v.explo = &estado_.seccion(numero)->estado->datos;
        v.codSolicitud = vista_.texto(QStringLiteral("fpCodigo"));
        const Seccion* a = estado_.seccion(RejillaActividades);
        if (a && a->jgr) {
            v.codReglamento = vDameValorR(*a->jgr, QStringLiteral("C_REGLAMENTO"));
            v.dReglamento = vDameValorR(*a->jgr, QStringLiteral("D_REGLAMENTO"));
        }
    }
    if (esActividades(numero)) {
        // False when no apiMarcada callback is set.
        v.api = QVariant(estado_.apiMarcada && estado_.apiMarcada());
        v.codSolicitud = vista_.texto(QStringLiteral("fpCodigo"));
    }
    return v;
}

// False when there is no section, grid, editor name or created editor; true when the editor was
// shown or when there was no row for it.
bool SeccionesEditor::VerDetalleSeccion(int numero, int modo) {
    Seccion* s = estado_.seccion(numero);
    const QString nombre = editorDe(numero, estado_.sTipoActividad);
    if (!s || !s->jgr || nombre.isEmpty()) return false;
    // The values the editor takes are read from the row it will show.
    if (!hayFilaParaEditor(*s->jgr, modo)) return true;
    std::unique_ptr<EditorDetalle> editor = abridor_.crear(nombre);
    if (!editor) return false;
    if (numero == RejillaExplotaciones) {
        // The parcel editor compares the parcel with every row of the grid as it stands.
        ConfirmarFilaPendiente(*s->jgr);
    }
    VerDetalle(*s->jgr, *editor, s->estado->bCambio, modo, valoresDetalle(numero, modo));
    return true;
}

void SeccionesEditor::CambioFila(int numero, int filaAnterior) {
    Seccion* s = estado_.seccion(numero);
    if (!s || !s->jgr) return;
    const int actual = s->jgr->filaActual();
    if (!esActividades(numero)) {
        // Non-activity grids only repaint, and only when the row really changed.
        if (filaAnterior != actual) vista_.repintarRejilla(numero);
        return;
    }
    // bVolviendo_ makes the row change caused by moving back return here; the new-row line and the
    // same row are ignored.
    if (bVolviendo_ || actual == kLineaNueva || actual == filaAnterior) return;
    if (!PreguntarGuardarInferiores()) {
        // A save the user asked for failed: back to the activity being left, nothing reloaded.
        if (filaAnterior < 1) return;
        // v holds bVolviendo_ for the move back, so the CambioFila it raises returns at once.
        Volviendo v(bVolviendo_);
        s->jgr->ponFilaActual(filaAnterior);
        return;
    }
    vista_.repintarRejilla(numero);
    // Otherwise the new activity's dependent sections are loaded.
    SeleccionarActividad();
}

void SeccionesEditor::DespuesActualizar(int numero) {
    Seccion* s = estado_.seccion(numero);
    // Passes the adding flag, the cell-update flag and the row recorded by FilaAnadida.
    if (s && s->jgr)
        AfterUpdate(*s->jgr, s->estado->bAlta, false, estado_.bActualizandoCelda,
                    estado_.vFilaNueva);
}

void SeccionesEditor::FilaAnadida(int fila) {
    estado_.vFilaNueva = fila;
}

// Technical services delegate to formatoServicio; the parcel surface and declared quantities go
// through sFormatearDecimal with their own arguments; a non-empty register of handlers or
// obtentores goes through sFormateoRegistro; anything else is returned unchanged.
QVariant SeccionesEditor::FormatoLectura(int numero, const QString& clave, const QVariant& valor) {
    const bool operadores = numero == RejillaManipuladores || numero == RejillaObtentores;
    if (numero == RejillaServTecnicos) return formatoServicio(clave, valor);
    if (numero == RejillaExplotaciones && clave == QLatin1String("N_SUPERFICIE"))
        return sFormatearDecimal(sTextoDecimal(vQuitarNulo(valor)), 12, 6, true);
    if (clave == QLatin1String("N_CANTIDAD") && conCantidad(numero))
        return sFormatearDecimal(sTextoDecimal(vQuitarNulo(valor)), 16, 2, true);
    if (operadores && clave == QLatin1String("C_REGISTRO") && !valor.toString().isEmpty()) {
        QString texto = valor.toString();
        return sFormateoRegistro(texto, 2);
    }
    return valor;
}

QVariant SeccionesEditor::ConversionEscritura(int numero, const QString& clave,
                                              const QVariant& valor) {
    if (numero == RejillaServTecnicos && clave == QLatin1String("T_POSTGRADO"))
        return postgradoValido(valor) ? 1 : 0;
    // A quantity or surface shown formatted goes back as the number it shows, never as its
    // text; a brand's quantity is held as its editor wrote it.
    const bool superficie =
        numero == RejillaExplotaciones && clave == QLatin1String("N_SUPERFICIE");
    // Only text is converted, so a number passes through: blank text becomes null, text that
    // leerNumero reads becomes a double, and any other text is kept as typed.
    if (valor.typeId() == QMetaType::QString &&
        (superficie || (clave == QLatin1String("N_CANTIDAD") && conCantidad(numero) &&
                        numero != RejillaMarcas))) {
        if (valor.toString().trimmed().isEmpty()) return QVariant();
        if (const std::optional<double> n = text::leerNumero(valor.toString())) return *n;
        return valor;
    }
    if ((numero == RejillaManipuladores || numero == RejillaObtentores) &&
        clave == QLatin1String("C_REGISTRO")) {
        QString texto = vQuitarNulo(valor).toString();
        // The register is written in the same form it is shown.
        return sFormateoRegistro(texto, 2);
    }
    return valor;
}

void SeccionesEditor::Herramienta(int numero, const QString& clave) {
    // The section is found before the try, so the report can name its toolbar with "_ToolClick".
    const Seccion* s = estado_.seccion(numero);
    try {
        if (esActividades(numero))
            HerramientaActividades(numero, clave);
        else if (numero == RejillaExplotaciones)
            HerramientaExplotaciones(clave);
        else if (numero == RejillaProductores)
            HerramientaProductores(clave);
        else if (numero == RejillaServTecnicos)
            HerramientaServicios(clave);
        else
            HerramientaComun(numero, clave);
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador,
                     (s ? s->barra : QString()) + QStringLiteral("_ToolClick"));
    }
}

void SeccionesEditor::HerramientaComun(int numero, const QString& clave) {
    Seccion* s = estado_.seccion(numero);
    if (!s || !s->jgr) return;
    DatosSeccion& d = *s->estado;
    // A new row is entered in the detail editor in new mode; changing opens it in change mode,
    // then both reflect the result on the toolbar.
    if (clave == QLatin1String("ID_Insertarnuevo")) {
        d.bAlta = true;
        VerDetalleSeccion(numero, ModoDetalle::Nuevo);
        // A UHC section stays in editing even when the editor was left without a row.
        estado_.ReflejarCambioDetalle(numero, d.bCambio, numero == RejillaUHC);
    } else if (clave == QLatin1String("ID_Modificar")) {
        VerDetalleSeccion(numero, ModoDetalle::Cambiar);
        estado_.ReflejarCambioDetalle(numero, d.bCambio, false);
    } else if (clave == QLatin1String("ID_Verdetalle")) {
        VerDetalleSeccion(numero, ModoDetalle::Ver);
    } else if (clave == QLatin1String("ID_Borrar")) {
        Borrar(numero, false);
    } else if (clave == QLatin1String("ID_Actualizar")) {
        // Refreshing discards unsaved rows, so it asks first and goes on only on "S".
        if (sMostrarMensaje(QStringLiteral("Si actualiza la información, los datos no guardados "
                                           "se perderán. ¿Desea actualizar?."),
                            QStringLiteral("P")) != QLatin1String("S"))
            return;
        // Reloads the grid from the database and returns the toolbar to navigation state.
        CargajgrRejilla(estado_, vista_, *s->jgr, d.datos, numero, d.bCambio);
        estado_.PonerEstadoRejilla(BarraNavegacion, numero);
    } else if (clave == QLatin1String("ID_Deshacer")) {
        Deshacer(numero);
    }
}

}  // namespace pi
