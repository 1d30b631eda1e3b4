/*
 * Holds the technical-service editor's controls as plain EstadoControl values in a map keyed by
 * name, and applies the staff-type, titulación, postgraduate-training and director rules to them.
 * Abrir sets captions, colours and the titulación list. CargaDatos then fills the controls from
 * the caller's row through the same ElegirTipo, MarcarFormacion and ElegirTitulacion that the
 * user's choices call, and DirectorAlAbrir and HabilitarControles settle the boxes. Each rule
 * calls marcarCambio, which sets bCambioDetalle only once the load is over. bValidarDatos returns
 * the first refusal in a fixed order, and Claves and Etapas give the cells written back.
 */
#include "detail/ServicioTecnico.h"

#include "detail/CursosServicio.h"

#include "app/Globales.h"
#include "common/Busqueda.h"
#include "common/OrdenReguladora.h"
#include "common/DatosRejilla.h"
#include "common/LimpiarSolicitud.h"
#include "common/Validadores.h"
#include "detail/ListasSolicitud.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

#include <QDate>

namespace pi {

using namespace servicio_tecnico;

namespace {

// An invalid or null value gives an empty text rather than a formatted date.
QString textoFecha(const QVariant& v) {
    const QDate f = text::fechaDeValor(v);
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Empty, "N" and "false" are unticked, a number is ticked when non-zero, and any other text is
// ticked: "0" gives false, while "1" and "S" give true.
bool marcadoCelda(const QVariant& v) {
    const QString t = v.toString().trimmed();
    if (t.isEmpty() || t == QLatin1String("N") || t == QLatin1String("false")) return false;
    bool numero = false;
    const double n = t.toDouble(&numero);
    return !numero || n != 0;
}

// The cell's value with nulls removed, as text, so a null cell reads as an empty string.
QString texto(Rejilla& r, const char* clave) {
    return vQuitarNulo(vDameValorR(r, QString::fromLatin1(clave))).toString();
}

std::optional<Rechazo> obligatorio(const EstadoControl& c, const char* nombre,
                                   const QString& titulo) {
    // An empty message means the text is present. Otherwise the refusal carries the message
    // together with the control's name.
    const QString m = sFaltaObligatorio(ClaseObligatorio::Otro, c.texto, titulo);
    if (m.isEmpty()) return std::nullopt;
    return Rechazo{m, QString::fromLatin1(nombre)};
}

}  // namespace

DirectorSolicitud LeerDirector(qint64 codigo, const QString& dniFila) {
    DirectorSolicitud d;
    d.frase = sDatosDirectorTecnico(codigo);
    // The DNI is only read when a director sentence exists. It marks this service when the stored
    // director's T_DNINIF_ST equals the row's.
    if (!d.frase.isEmpty())
        d.este = sCampoDirectorTecnico(codigo, QStringLiteral("T_DNINIF_ST")) == dniFila;
    return d;
}

ServicioTecnico::ServicioTecnico(db::Connection& bd, int modo, QString tipoActividad,
                                 TitularSolicitud titular)
    : bd_(bd), modo_(modo), tipoActividad_(std::move(tipoActividad)),
      titular_(std::move(titular)) {
    // Each listed control starts as an empty, unticked, enabled control in the normal colour. A
    // name outside this list is created by operator[] on its first use.
    for (const char* n :
         {"cboTipo", "cboTitulacion", "fpTitulacion", "fpFecha", "fpFechaPG", "lblFecha",
          "lblFechaPG", "chkFormacion", "chkFormacionOrden", "chkDirector", "fpCifNif", "fpNombre",
          "fpApell1", "fpApell2", "fpCifEmp", "fpNombreEmp", "tlbCursos"})
        controles_[QString::fromLatin1(n)] = {};
}

// Unlike operator[], an unknown name returns one shared default control and adds nothing to the
// map.
const EstadoControl& ServicioTecnico::control(const QString& nombre) const {
    static const EstadoControl vacio;
    const auto i = controles_.find(nombre);
    return i == controles_.end() ? vacio : i->second;
}

QString ServicioTecnico::textoTitulacion() const {
    // An index out of range, including -1 when nothing is chosen, gives an empty text. That text
    // matches none of kOtras, kOtrasLarga and kTecnicoFP, so every titulación rule treats it as an
    // ordinary titulación.
    return titulacion >= 0 && titulacion < int(titulaciones.size())
               ? titulaciones[size_t(titulacion)].texto
               : QString();
}

QString ServicioTecnico::textoTipo() const {
    return tipo >= 0 && tipo < tipos.size() ? tipos[tipo] : QString();
}

void ServicioTecnico::Abrir() {
    // Loading is flagged first, so the rules run during the opening and CargaDatos leave
    // bCambioDetalle false.
    bCargando = true;
    bCambioDetalle = false;
    auto& s = *this;
    s["chkFormacionOrden"].texto =
        (tipoActividad_ == QLatin1String("M")
             ? QStringLiteral("Curso Específico de Postgrado del apartado 4 artículo 29. ")
             : QStringLiteral("Formación en Plan de Estudios apartado 4 artículo 29. ")) +
        QString::fromUtf8(kCitaOrdenReguladora);
    s["chkFormacion"].texto = QStringLiteral("Formación específica de postgrado válida");
    s["chkDirector"].texto = kPreguntaDirector;
    s["lblFecha"].texto = QStringLiteral("Fecha titulación");
    s["lblFechaPG"].texto = QStringLiteral("Fecha del curso de postgrado");
    // This order is the cboTipo index that ElegirTipo receives and that CargaDatos finds with
    // indexOf.
    tipos = QStringList{kTitulado, kPropio, kExterno};
    for (const char* n : {"cboTipo", "cboTitulacion", "fpFecha"}) s[n].color = kColorObligatorio;
    for (const char* n : {"chkFormacion", "chkFormacionOrden", "chkDirector"})
        s[n].color = kColorSoloLectura;
    // Only kinds "O" and "M" read titulaciones. Any other kind leaves the list empty, so no
    // titulación index is ever in range.
    titulaciones.clear();
    if (tipoActividad_ == QLatin1String("O") || tipoActividad_ == QLatin1String("M"))
        titulaciones = LeerEntradas(
            bd_,
            QStringLiteral("SELECT Id, D_TITULACION FROM TITULACIONES%1 ORDER BY D_TITULACION")
                .arg(tipoActividad_ == QLatin1String("O") ? QStringLiteral(" WHERE Id < 9")
                                                          : QString()),
            {}, false);
}

void ServicioTecnico::CargaDatos(Rejilla& r) {
    auto& s = *this;
    // The type goes first because ElegirTipo overwrites the person and firm fields. The row's
    // values written after it are the ones shown. A T_TIPO that is not among tipos gives -1, and
    // ElegirTipo then leaves those fields untouched.
    ElegirTipo(int(tipos.indexOf(texto(r, "T_TIPO"))));
    s["fpNombre"].texto = texto(r, "T_NOMBRE_ST");
    s["fpApell1"].texto = texto(r, "T_APELLIDO1_ST");
    s["fpApell2"].texto = texto(r, "T_APELLIDO2_ST");
    s["fpCifNif"].texto = texto(r, "T_DNINIF_ST");
    s["fpCifEmp"].texto = texto(r, "T_CIFNIF");
    const QDate f = text::fechaDeValor(vDameValorR(r, QStringLiteral("F_TITULACION")));
    // An unreadable stored date leaves the calendar null and the field empty.
    fecha = f.isValid() ? QVariant(f) : QVariant();
    s["fpFecha"].texto = textoFecha(fecha);
    // Applied before the titulación, because ElegirTitulacion with a titulación other than the two
    // Otras unticks chkFormacion and clears fechaPG. An invalid F_POSTGRADO keeps the previous
    // fechaPG.
    const auto formacion = [&] {
        MarcarFormacion(marcadoCelda(vDameValorR(r, QStringLiteral("T_POSTGRADO"))));
        s["chkFormacionOrden"].marcado =
            marcadoCelda(vDameValorR(r, QStringLiteral("T_PLANESTUDIOS")));
        const QDate pg = text::fechaDeValor(vDameValorR(r, QStringLiteral("F_POSTGRADO")));
        if (pg.isValid()) {
            fechaPG = pg;
            s["fpFechaPG"].texto = textoFecha(pg);
        }
    };
    formacion();
    s["fpNombreEmp"].texto = texto(r, "T_RAZONSOCIAL");
    // The stored code is turned into its description, which is then matched by text in the loaded
    // list. Without a row for that code, the titulación keeps its current index.
    const std::optional<QString> descripcion =
        sLeerValor(QStringLiteral("SELECT D_TITULACION FROM TITULACIONES WHERE C_TITULACION = ?"),
                   {texto(r, "C_TITULACION")});
    if (descripcion) ElegirTitulacion(EntradaPorTexto(titulaciones, *descripcion).indice);
    // Only looked at, the training shows as stored, whatever the titulación's rule clears.
    if (modo_ == ModoDetalle::Ver) formacion();
    const QString t = textoTitulacion();
    const QString propia = texto(r, "T_TITULACION");
    // Free text shows for kOtras, and for kOtrasLarga only when the stored T_TITULACION differs
    // from that long name. A long-Otras row storing the name itself shows an empty field, the
    // reverse of what Etapas writes.
    s["fpTitulacion"].texto =
        t == kOtras || (t == kOtrasLarga && propia != kOtrasLarga) ? propia : QString();
}

// With h false every input here is locked. fpTitulacion and chkFormacion also need one of the two
// Otras titulaciones.
void ServicioTecnico::HabilitarControles(bool h) {
    auto& s = *this;
    s["tlbCursos"].habilitado = h;
    for (const char* n : {"fpFecha", "lblFecha", "cboTipo", "cboTitulacion"}) s[n].habilitado = h;
    const QString t = textoTitulacion();
    const bool otras = t == kOtras || t == kOtrasLarga;
    s["fpTitulacion"].habilitado = otras && h;
    s["chkFormacion"].habilitado = otras && h;
    s["fpTitulacion"].color = t == kOtras ? kColorObligatorio : kColorNormal;
    const bool pg = s["chkFormacion"].marcado;
    for (const char* n : {"fpFechaPG", "lblFechaPG"}) s[n].habilitado = pg && h;
    // An unticked chkFormacion drops fechaPG, as MarcarFormacion(false) does.
    s["fpFechaPG"].color = pg ? kColorObligatorio : kColorNormal;
    if (!pg) fechaPG = QVariant();
    const bool titulado = textoTipo() == kTitulado;
    // A titulado's person fields hold the titular's data and stay locked. The firm fields open
    // only for an external service.
    for (const char* n : {"fpApell1", "fpApell2", "fpCifNif", "fpNombre"})
        s[n].habilitado = h && !titulado;
    for (const char* n : {"fpCifEmp", "fpNombreEmp"})
        s[n].habilitado = h && textoTipo() == kExterno;
}

void ServicioTecnico::DirectorAlAbrir(const DirectorSolicitud& d) {
    director = d;
    EstadoControl& c = (*this)["chkDirector"];
    c.marcado = false;
    // Without a stored director the box asks the question. It is enabled only in Cambiar and
    // disabled in Ver; in any other mode its enabled state is left as it was.
    if (d.frase.isEmpty()) {
        c.texto = kPreguntaDirector;
        if (modo_ == ModoDetalle::Cambiar) c.habilitado = true;
        if (modo_ == ModoDetalle::Ver) c.habilitado = false;
        return;
    }
    c.texto = d.frase;
    // A stored director ticks the box only when it is this service and the mode is not Nuevo. It
    // is left enabled only in Cambiar.
    const bool este = d.este && modo_ != ModoDetalle::Nuevo;
    c.marcado = este;
    c.habilitado = este && modo_ == ModoDetalle::Cambiar;
}

void ServicioTecnico::ElegirTipo(int indice) {
    tipo = indice;
    auto& s = *this;
    const QString t = textoTipo();
    const char* persona[] = {"fpCifNif", "fpNombre", "fpApell1", "fpApell2"};
    // Titulado fills the person fields from the titular and locks them. Propio and Externo empty
    // them and make them required; an unknown type changes nothing.
    if (t == kTitulado) {
        const QString valores[] = {titular_.cif, titular_.nombre, titular_.apellido1,
                                   titular_.apellido2};
        // The brace order is text, tick, enabled and colour.
        for (int i = 0; i < 4; ++i) s[persona[i]] = {valores[i], false, false, kColorNormal};
    } else if (t == kPropio || t == kExterno) {
        for (const char* n : persona) s[n] = {QString(), false, true, kColorObligatorio};
    }
    // Externo opens the firm fields and keeps their text. Any other known type empties and locks
    // them, and an empty type leaves them alone.
    if (t == kExterno) {
        for (const char* n : {"fpCifEmp", "fpNombreEmp"}) {
            s[n].habilitado = true;
            s[n].color = kColorObligatorio;
        }
    } else if (!t.isEmpty()) {
        for (const char* n : {"fpCifEmp", "fpNombreEmp"}) s[n] = {QString(), false, false, kColorNormal};
    }
    marcarCambio();
}

void ServicioTecnico::directorPorTitulacion() {
    EstadoControl& c = (*this)["chkDirector"];
    const QString t = textoTitulacion();
    // The box is unticked first and each branch decides the rest. For the two Otras titulaciones
    // it opens only for kind "M" while the box still asks the question, which means there is no
    // stored director.
    c.marcado = false;
    if (t == kOtras || t == kOtrasLarga) {
        c.habilitado = tipoActividad_ == QLatin1String("M") && c.texto == kPreguntaDirector;
    } else if (t == kTecnicoFP) {
        c.habilitado = false;
    } else if (director.frase.isEmpty()) {
        c.habilitado = true;
    } else {
        // As in DirectorAlAbrir, a stored director counts only when it is this service outside
        // Nuevo. Here it is enabled in any such mode.
        const bool este = director.este && modo_ != ModoDetalle::Nuevo;
        c.marcado = este;
        c.habilitado = este;
    }
}

void ServicioTecnico::ElegirTitulacion(int indice) {
    titulacion = indice;
    auto& s = *this;
    const QString t = textoTitulacion();
    // Both Otras titulaciones open the free field and the training boxes. kOtras also makes the
    // free field required, and for kind "O" the plan-of-studies box is shown required, matching
    // bValidarDatos.
    if (t == kOtras || t == kOtrasLarga) {
        s["fpTitulacion"].habilitado = true;
        s["fpTitulacion"].color = t == kOtras ? kColorObligatorio : kColorNormal;
        for (const char* n : {"chkFormacion", "chkFormacionOrden"}) {
            s[n].habilitado = true;
            s[n].color = kColorSoloLectura;
        }
        if (tipoActividad_ == QLatin1String("O")) s["chkFormacionOrden"].color = kColorObligatorio;
    } else {
        // Any other titulación empties the free text. It unticks the training through
        // MarcarFormacion, which also clears fechaPG and the director box, and resets both boxes
        // keeping their captions.
        s["fpTitulacion"] = {QString(), false, false, kColorNormal};
        if (s["chkFormacion"].marcado) MarcarFormacion(false);
        for (const char* n : {"chkFormacion", "chkFormacionOrden"})
            s[n] = {s[n].texto, false, false, kColorSoloLectura};
    }
    // This runs after MarcarFormacion, so the titulación's rule has the last word on the director
    // box.
    directorPorTitulacion();
    marcarCambio();
}

void ServicioTecnico::MarcarFormacion(bool marcado) {
    // The change is marked even for an untick, except while loading.
    marcarCambio();
    auto& s = *this;
    s["chkFormacion"].marcado = marcado;
    EstadoControl& d = s["chkDirector"];
    if (marcado) {
        for (const char* n : {"fpFechaPG", "lblFechaPG"}) s[n].habilitado = true;
        s["fpFechaPG"].color = kColorObligatorio;
        // Ticked: the box opens only without a stored director, unless the stored one is this
        // service outside Nuevo, which ticks it too. kTecnicoFP then locks and unticks it whatever
        // came before.
        d.habilitado = director.frase.isEmpty();
        if (!director.frase.isEmpty() && director.este && modo_ != ModoDetalle::Nuevo) {
            d.marcado = true;
            d.habilitado = true;
        }
        if (textoTitulacion() == kTecnicoFP) {
            d.habilitado = false;
            d.marcado = false;
        }
    } else {
        // Unticked: the date field is emptied and locked, and its calendar is cleared. The
        // director box is unticked and locked.
        s["fpFechaPG"] = {QString(), false, false, kColorNormal};
        s["lblFechaPG"].habilitado = false;
        fechaPG = QVariant();
        d.marcado = false;
        d.habilitado = false;
    }
}

void ServicioTecnico::Teclear(const char* nombre, const QString& texto) {
    EstadoControl& c = (*this)[nombre];
    // Writing the same text again returns early, so nothing is marked changed.
    if (c.texto == texto) return;
    c.texto = texto;
    marcarCambio();
    const QString n = QString::fromLatin1(nombre);
    if (n == QLatin1String("fpFecha") || n == QLatin1String("fpFechaPG")) {
        // An unreadable date leaves the previous calendar value, which ValidarFecha puts back on
        // leaving.
        const QDate f = text::leerFecha(texto);
        if (f.isValid()) (n == QLatin1String("fpFecha") ? fecha : fechaPG) = f;
    }
}

void ServicioTecnico::ElegirFecha(const char* nombre, const QVariant& valor) {
    // Any name other than fpFecha writes the postgraduate calendar.
    const bool titulo = QLatin1String(nombre) == QLatin1String("fpFecha");
    (titulo ? fecha : fechaPG) = valor;
    (*this)[nombre].texto = textoFecha(valor);
    marcarCambio();
}

void ServicioTecnico::Marcar(const char* nombre, bool marcado) {
    if (QLatin1String(nombre) == QLatin1String("chkFormacion")) {
        MarcarFormacion(marcado);
        return;
    }
    // The director and plan-of-studies boxes mark nothing changed.
    (*this)[nombre].marcado = marcado;
}

std::optional<Rechazo> ServicioTecnico::ValidarFecha(const char* nombre) {
    EstadoControl& c = (*this)[nombre];
    QVariant& calendario = QLatin1String(nombre) == QLatin1String("fpFecha") ? fecha : fechaPG;
    // An empty text passes and leaves the calendar as it is.
    if (c.texto.trimmed().isEmpty()) return std::nullopt;
    const QDate f = text::leerFecha(c.texto);
    if (f.isValid()) {
        calendario = f;
        return std::nullopt;
    }
    // A text that does not read as a date is replaced by the last good calendar date, or by empty
    // text if there is none.
    c.texto = textoFecha(calendario);
    gValidacionCorrecta = false;
    return Rechazo{kFechaIncorrecta, QString::fromLatin1(nombre)};
}

std::optional<Rechazo> ServicioTecnico::ValidarCifNif(const char* nombre) {
    EstadoControl& c = (*this)[nombre];
    if (c.texto.isEmpty()) return std::nullopt;
    // Only the person's code is zero-filled, so "1234567Z" becomes "01234567Z". The firm's code is
    // checked as typed.
    if (QLatin1String(nombre) == QLatin1String("fpCifNif")) c.texto = sCerosIzquierda(c.texto, 9);
    bool esCIF = false;
    if (bValidarCIFNIF(c.texto, esCIF, true, true)) return std::nullopt;
    return Rechazo{QStringLiteral("CIF/NIF incorrecto"), QString::fromLatin1(nombre)};
}

// The order decides which control takes the focus: type, titulación, title date, the kOtras
// extras, the person for Propio or Externo, the firm for Externo, and then the courses.
std::optional<Rechazo> ServicioTecnico::bValidarDatos(const DatosRejilla& cursos) {
    auto& s = *this;
    if (tipo < 0) return Rechazo{sFaltaObligatorio(ClaseObligatorio::Otro, {}, QStringLiteral("Tipo")),
                                 QStringLiteral("cboTipo")};
    if (titulacion < 0)
        return Rechazo{sFaltaObligatorio(ClaseObligatorio::Otro, {}, QStringLiteral("Titulación")),
                       QStringLiteral("cboTitulacion")};
    if (auto r = obligatorio(s["fpFecha"], "fpFecha", QStringLiteral("Fecha Titulación"))) return r;
    if (auto r = ValidarFecha("fpFecha")) return r;
    // These extras apply to kOtras only, not to the long Otras titulación.
    if (textoTitulacion() == kOtras) {
        if (auto r = obligatorio(s["fpTitulacion"], "fpTitulacion", QStringLiteral("Otra titulación")))
            return r;
        if (tipoActividad_ == QLatin1String("O") && !s["chkFormacionOrden"].marcado)
            return Rechazo{sFaltaObligatorio(
                               ClaseObligatorio::Casilla, 0,
                               QStringLiteral("Formación en Plan de Estudios apartado 4 articulo "
                                              "29. ") +
                                   QString::fromUtf8(kCitaOrdenReguladora) + QLatin1Char(',')),
                           QStringLiteral("chkFormacionOrden")};
        if (s["chkFormacion"].marcado) {
            // The postgraduate date is required only while the training box is ticked.
            if (auto r = obligatorio(s["fpFechaPG"], "fpFechaPG",
                                     QStringLiteral("Fecha de convalidación del curso de "
                                                    "postgrado, si está marcado el check de "
                                                    "Formación específica,")))
                return r;
            if (auto r = ValidarFecha("fpFechaPG")) return r;
        }
    }
    const QString t = textoTipo();
    if (t == kExterno || t == kPropio) {
        if (auto r = obligatorio(s["fpCifNif"], "fpCifNif", QStringLiteral("CIF/NIF"))) return r;
        if (auto r = ValidarCifNif("fpCifNif")) return r;
        if (auto r = obligatorio(s["fpApell1"], "fpApell1", QStringLiteral("Primer Apellido")))
            return r;
        if (auto r = obligatorio(s["fpApell2"], "fpApell2", QStringLiteral("Segundo Apellido")))
            return r;
        if (auto r = obligatorio(s["fpNombre"], "fpNombre", QStringLiteral("Nombre"))) return r;
        if (t == kExterno) {
            if (auto r = obligatorio(s["fpCifEmp"], "fpCifEmp", QStringLiteral("CIF Empresa")))
                return r;
            if (auto r = ValidarCifNif("fpCifEmp")) return r;
            if (auto r = obligatorio(s["fpNombreEmp"], "fpNombreEmp",
                                     QStringLiteral("Nombre Empresa")))
                return r;
        }
    }
    // A missing column reads as empty, so a grid without C_CURSO refuses its first row as a course
    // left blank.
    const auto valor = [&](int fila, const char* clave) {
        const int c = cursos.columna(QString::fromLatin1(clave));
        return c < 0 ? QString() : vQuitarNulo(cursos.matriz(c, fila)).toString().trimmed();
    };
    const QString rejilla = QStringLiteral("jgrCursos");
    for (int fila = 0; fila < cursos.lNumFilas; ++fila) {
        const QString curso = valor(fila, "C_CURSO");
        if (curso.isEmpty()) return Rechazo{QStringLiteral("Debe rellenar los datos de los cursos."), rejilla};
        // cursoConFecha decides, by the request's kind and the course code, whether the course
        // needs a date and a centre (KEVO).
        if (cursoConFecha(tipoActividad_, curso)) {
            // A date that cannot be read is no date: the course would be stored without one.
            const int cFecha = cursos.columna(QStringLiteral("F_CURSO"));
            if (cFecha < 0 || fechaCurso(cursos.matriz(cFecha, fila)).isNull())
                return Rechazo{QStringLiteral("Debe rellenar la fecha de los cursos."), rejilla};
            if (valor(fila, "KEVO").isEmpty()) {
                // The course as its row shows it: its name (its code without one) and date.
                const QString nombre = valor(fila, "D_CURSO");
                return Rechazo{
                    QStringLiteral("Debe rellenar el Centro de los cursos: el curso %1 del %2 "
                                   "no lo tiene.")
                        .arg(nombre.isEmpty() ? curso : QStringLiteral("«%1»").arg(nombre),
                             text::formatoFecha(fechaCurso(cursos.matriz(cFecha, fila)).toDate())),
                    rejilla};
            }
        }
        // Each row is compared only with the rows after it, so every pair is checked once.
        for (int otra = fila + 1; otra < cursos.lNumFilas; ++otra)
            if (valor(otra, "C_CURSO") == curso)
                return Rechazo{QStringLiteral("No pueden existir dos cursos iguales."), rejilla};
    }
    // This comes after the loop because an empty grid skips the loop entirely.
    if (cursos.lNumFilas < 1)
        return Rechazo{QStringLiteral("Es obligatorio rellenar al menos un curso."), rejilla};
    return std::nullopt;
}

CeldasDetalle ServicioTecnico::Claves() const {
    return {{QStringLiteral("T_TIPO"), textoTipo()}};
}

EtapasDetalle ServicioTecnico::Etapas(Rejilla& r, qint64& provisional) const {
    const auto t = [&](const char* n) { return control(QString::fromLatin1(n)).texto; };
    const auto m = [&](const char* n) { return control(QString::fromLatin1(n)).marcado; };
    CeldasDetalle resto;
    // Only a row without CI_SERTEC gets a key. The counter is lowered first, so from 0 the first
    // new service gets -1 and the next -2.
    if (texto(r, "CI_SERTEC").trimmed().isEmpty()) {
        --provisional;
        resto.emplace_back(QStringLiteral("CI_SERTEC"), provisional);
    }
    resto.emplace_back(QStringLiteral("T_NOMBRE_ST"), t("fpNombre"));
    resto.emplace_back(QStringLiteral("T_APELLIDO1_ST"), t("fpApell1"));
    resto.emplace_back(QStringLiteral("T_APELLIDO2_ST"), t("fpApell2"));
    resto.emplace_back(QStringLiteral("T_CIFNIF"), t("fpCifEmp"));
    resto.emplace_back(QStringLiteral("F_TITULACION"), fecha);
    resto.emplace_back(QStringLiteral("T_RAZONSOCIAL"), t("fpNombreEmp"));
    // T_POSTGRADO is written as 1 or 0, while DIRECTOR and T_PLANESTUDIOS go as booleans.
    resto.emplace_back(QStringLiteral("T_POSTGRADO"), m("chkFormacion") ? 1 : 0);
    resto.emplace_back(QStringLiteral("DIRECTOR"), m("chkDirector"));
    resto.emplace_back(QStringLiteral("T_PLANESTUDIOS"), m("chkFormacionOrden"));
    // The postgraduate date is stored only with the training ticked.
    resto.emplace_back(QStringLiteral("F_POSTGRADO"), m("chkFormacion") ? fechaPG : QVariant());
    // The titulación cells are written only when one is chosen. C_TITULACION comes from the
    // entry's Id and is skipped when no row has it.
    if (titulacion >= 0 && titulacion < int(titulaciones.size())) {
        const std::optional<QString> codigo = sLeerValor(
            QStringLiteral("SELECT C_TITULACION FROM TITULACIONES WHERE Id = ?"),
            {titulaciones[size_t(titulacion)].clave});
        if (codigo) resto.emplace_back(QStringLiteral("C_TITULACION"), *codigo);
        const QString tt = textoTitulacion();
        const QString propia = t("fpTitulacion");
        // kOtras stores the free text. The long Otras stores the free text, or its own name when
        // that is empty, and any other titulación stores its name.
        resto.emplace_back(QStringLiteral("T_TITULACION"),
                           tt == kOtras || (tt == kOtrasLarga && !propia.isEmpty()) ? propia : tt);
    }
    return {{{QStringLiteral("T_DNINIF_ST"), t("fpCifNif")}}, resto};
}

}  // namespace pi
