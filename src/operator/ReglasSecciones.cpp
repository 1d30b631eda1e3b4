/*
 * Builds the cell rules that the operator editor runs before a column update, and converts
 * technical-service cells between their stored letters and the text shown. reglasSecciones returns
 * a map from section number to a lambda. Each lambda holds the address of the editor state and
 * picks a shared check by the column key. reglaRegistro and repetido count repeated values,
 * reglaCantidad weighs quantities against the selected activity's row, and reglaServicios limits
 * the titled operator. The checks read each section's matrix rather than the grid, and leave the
 * grid's current row out. Because the lambdas keep the state's address, the state must outlive the
 * map.
 */
#include "operator/ReglasSecciones.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "common/Cantidad.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "operator/EstadoEditor.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/text/FormatoEs.h"
#include "platform/text/Plegado.h"

#include <limits>

namespace pi {

using namespace numero_rejilla;

// The text is trimmed before it is read, so "12 " gives 12. "1.5" or "abc" fail toLongLong and
// give no value.
std::optional<qint64> entero(const QVariant& valor) {
    bool ok = false;
    const qint64 v = valor.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString textoTotalUHC(int filas) {
    return QStringLiteral("Total UHC: ") + QString::number(filas);
}

// Only "N" and text that reads as the number zero are refused. "0" and "0.0" give false, while "S"
// or "3" give true.
bool postgradoValido(const QVariant& valor) {
    const QString texto = valor.toString().trimmed();
    if (texto == QLatin1String("N")) return false;
    bool numero = false;
    const double n = texto.toDouble(&numero);
    return !(numero && n == 0);
}

namespace {
// The staff types: stored letter and the text grids and editors show.
constexpr std::pair<const char*, const char*> kTiposServicio[] = {
    {"P", "OPERADOR TITULADO"},
    {"C", "SERVICIO TÉCNICO PROPIO"},
    {"E", "SERVICIO TÉCNICO EXTERNO"},
};
}  // namespace

// Compares the untrimmed text exactly against both forms of each entry, so "E" and "SERVICIO
// TÉCNICO EXTERNO" both give "E". A lowercase or padded value gives no letter.
std::optional<QString> letraTipoServicio(const QVariant& celda) {
    const QString t = celda.toString();
    for (const auto& [letra, texto] : kTiposServicio)
        if (t == QLatin1String(letra) || t == QString::fromUtf8(texto))
            return QString::fromLatin1(letra);
    return std::nullopt;
}

// T_POSTGRADO becomes the int 1 or 0 through postgradoValido. T_TIPO turns a known letter into its
// text. An unknown letter, or a value that is already text, is returned unchanged.
QVariant formatoServicio(const QString& clave, const QVariant& valor) {
    if (clave == QLatin1String("T_POSTGRADO")) return postgradoValido(valor) ? 1 : 0;
    if (clave != QLatin1String("T_TIPO")) return valor;
    const QString codigo = valor.toString();
    for (const auto& [letra, texto] : kTiposServicio)
        if (codigo == QLatin1String(letra)) return QString::fromUtf8(texto);
    return valor;
}

namespace {

// reglaServicios compares the new T_TIPO value with this text, so it must match the "P" entry of
// kTiposServicio.
const QString kTitulado = QStringLiteral("OPERADOR TITULADO");

// The two refusal messages: `mayor` when the new quantity alone exceeds the activity's, `suma`
// when the total with the other rows does.
struct Cantidades {
    const char* mayor;
    const char* suma;
};

// The row-by-row scan of a section's matrix that its checks share: the rows the grid shows,
// its current row left out (none on the new-row line).
template <typename F>
void recorrer(Rejilla& rejilla, const DatosRejilla& datos, F&& f) {
    // Matrix rows count from 0 while the current row is compared as fila + 1, so a current row of
    // 3 skips matrix row 2. The scan stops at the shorter of the grid and the matrix, so neither
    // is read past its end.
    const int actual = rejilla.filaActual();
    for (int fila = 0; fila < rejilla.numFilas() && fila < datos.lNumFilas; ++fila)
        if (fila + 1 != actual) f(fila);
}

// The largest quantity the sums hold (fixed point, four decimals in 64 bits), as shown.
QString cantidadMaxima() {
    // The largest qint64 divided by 10000 gives the integer part 922337203685477, which
    // agruparMiles groups. The remainder 5807 follows a comma; rightJustified pads a shorter
    // remainder, so 42 becomes "0042".
    constexpr qint64 maximo = std::numeric_limits<qint64>::max();
    return text::agruparMiles(QString::number(maximo / 10000)) + QLatin1Char(',') +
           QString::number(maximo % 10000).rightJustified(4, QLatin1Char('0'));
}

// A section's quantity against the selected activity's: the new one alone, then with the
// other rows'. Equality passes. No failure lets a quantity through: one beyond the range of
// the sums (alone or added up) is refused saying so, any other failure is reported and
// refuses it.
RechazoCelda reglaCantidad(EstadoEditor& estado, int numero, int actividades, const QString& valor,
                           const Cantidades& textos) {
    Seccion* s = estado.seccion(numero);
    Seccion* act = estado.seccion(actividades);
    // With no activity section or no activity grid there is nothing to compare against, so the
    // value is accepted.
    if (!act || !act->jgr) return {};
    // A quantity that leerCantidad cannot read counts as a default-constructed Cantidad instead of
    // stopping the check.
    const auto leer = [](const QVariant& q) { return leerCantidad(q).value_or(Cantidad()); };
    bool sumando = false;
    try {
        const Cantidad a = leer(vDameValorR(*act->jgr, QStringLiteral("N_CANTIDAD")));
        Cantidad suma = leer(valor);
        // Only a strictly larger value is refused. With an activity quantity of 100, a new 100
        // passes and 100.0001 is refused.
        if (a < suma) return {QString::fromUtf8(textos.mayor), 1};
        // Marks the second phase, so an overflow thrown while adding the rows gets the message
        // about the sum rather than the one about the single quantity.
        sumando = true;
        const DatosRejilla& datos = s->estado->datos;
        const int columna = datos.columna(QStringLiteral("N_CANTIDAD"));
        if (columna >= 0)
            recorrer(*s->jgr, datos, [&](int fila) { suma += leer(datos.matriz(columna, fila)); });
        if (a < suma) return {QString::fromUtf8(textos.suma), 1};
    } catch (const Fallo& f) {
        // Any failure other than an overflow is shown under the grid's name with
        // "_BeforeColUpdate". The result carries no message and has informado set, so it is not
        // shown a second time.
        if (f.numero() != errores::Desbordamiento) {
            MostrarError(f, kFormularioOperador,
                         (s ? s->rejilla : QString()) + QStringLiteral("_BeforeColUpdate"));
            return {{}, 0, true};
        }
        return {(sumando ? QStringLiteral("La suma de las cantidades no puede ser mayor de ")
                         : QStringLiteral("La cantidad no puede ser mayor de ")) +
                    cantidadMaxima() + QLatin1Char('.'),
                1};
    }
    return {};
}

// Register numbers are compared as their nine digits, whichever form a row holds.
RechazoCelda reglaRegistro(EstadoEditor& estado, int numero, const QString& valor,
                           const char* mensaje) {
    Seccion* s = estado.seccion(numero);
    // An empty grid or an empty value has nothing to repeat, so it is accepted.
    if (s->jgr->numFilas() < 1 || valor.isEmpty()) return {};
    const DatosRejilla& datos = s->estado->datos;
    const int columna = datos.columna(QStringLiteral("C_REGISTRO"));
    const int actual = s->jgr->filaActual();
    int veces = 0;
    // Unlike recorrer, this loop is bounded by the matrix alone. A missing column ends it at once,
    // which gives zero matches.
    for (int fila = 0; columna >= 0 && fila < datos.lNumFilas; ++fila) {
        if (fila + 1 == actual) continue;
        QString texto = datos.matriz(columna, fila).toString();
        // Each stored value is reformatted with sFormateoRegistro before the comparison, so a row
        // loaded in another form still matches the value being entered.
        sFormateoRegistro(texto, 0);
        if (texto == valor) ++veces;
    }
    // The count is returned even when it is 0, and a count of 0 means the value is accepted.
    return {QString::fromUtf8(mensaje), veces};
}

RechazoCelda repetido(EstadoEditor& estado, int numero, const QString& clave, const QString& valor,
                      const char* mensaje) {
    Seccion* s = estado.seccion(numero);
    // The count comes from SeccionesEditor::Repetidos, which skips the current row and ignores
    // case and accents.
    return {QString::fromUtf8(mensaje),
            SeccionesEditor::Repetidos(*s->jgr, s->estado->datos, clave, valor)};
}

// The chosen guarantee's code goes into its row; a description the table lacks leaves it.
void codigoGarantia(EstadoEditor& estado, const QString& descripcion) {
    // With no database open the guarantee's code is left as it is.
    if (!gBaseDatos) return;
    db::Statement st = gBaseDatos->prepare(
        QStringLiteral("SELECT C_GARANTIA FROM IDENTIFICACION_GARANTIAS WHERE D_GARANTIA = ?"));
    st.bind(1, descripcion);
    // Only the first matching row is used. Its code is written into the current row of the
    // guarantees grid.
    if (st.step())
        MeteValorR(*estado.seccion(RejillaGarantias)->jgr, QStringLiteral("C_GARANTIA"),
                   st.value(0));
}

// The first other row whose cell satisfies the test; a refusal is shown once.
template <typename F>
bool hayOtra(EstadoEditor& estado, int numero, const QString& clave, F&& f) {
    Seccion* s = estado.seccion(numero);
    const DatosRejilla& datos = s->estado->datos;
    const int columna = datos.columna(clave);
    bool hay = false;
    if (columna >= 0)
        recorrer(*s->jgr, datos, [&](int fila) {
            // Once a match is found, !hay short-circuits the test, so f runs at most until the
            // first match, although recorrer still visits the rest of the rows.
            if (!hay && f(datos.matriz(columna, fila).toString())) hay = true;
        });
    return hay;
}

RechazoCelda reglaServicios(EstadoEditor& estado, const QString& clave, const QString& valor) {
    if (clave == QLatin1String("T_TIPO")) {
        // Only a new "OPERADOR TITULADO" is checked, and any other staff type is accepted.
        // apiMarcada is tested before it is called, so an unset one counts as not an API.
        if (valor != kTitulado) return {};
        if ((estado.apiMarcada && estado.apiMarcada()))
            return {QStringLiteral("No se puede dar de alta un operador titulado porque el "
                                   "solicitante es una API."),
                    1};
        // Other rows may hold either the letter or the text, so letraTipoServicio turns both into
        // "P" before the comparison.
        if (hayOtra(estado, RejillaServTecnicos, clave,
                    [](const QString& t) { return letraTipoServicio(t) == QLatin1String("P"); }))
            return {QStringLiteral("Ya existe un operador titulado y no puede haber más de uno."),
                    1};
    } else if (clave == QLatin1String("T_DNINIF_ST")) {
        // The CIF/NIF is compared with mismoTextoEs against every other row of the same column.
        if (hayOtra(estado, RejillaServTecnicos, clave,
                    [&](const QString& t) { return text::mismoTextoEs(t, valor); }))
            return {QStringLiteral("Ya existe un técnico con ese CIF/NIF."), 1};
    }
    return {};
}

}  // namespace

bool UHCEnUso(EstadoEditor& estado) {
    Seccion* uhc = estado.seccion(RejillaUHC);
    Seccion* par = estado.seccion(RejillaExplotaciones);
    // Without either grid, or without a D_UHC column among the parcels, the UHC counts as unused.
    if (!uhc->jgr || !par->jgr) return false;
    const QString nombre = vDameValorR(*uhc->jgr, QStringLiteral("D_UHC")).toString();
    const DatosRejilla& datos = par->estado->datos;
    const int columna = datos.columna(QStringLiteral("D_UHC"));
    if (columna < 0) return false;
    // Every parcel row is scanned, with no current row left out, because the parcels are a
    // different grid from the UHC being edited.
    for (int fila = 0; fila < par->jgr->numFilas() && fila < datos.lNumFilas; ++fila)
        if (text::mismoTextoEs(datos.matriz(columna, fila).toString(), nombre)) return true;
    return false;
}

std::map<int, ReglaCelda> reglasSecciones(EstadoEditor& estado) {
    std::map<int, ReglaCelda> r;
    // Each lambda copies this pointer, so every rule reads the live editor state when it runs.
    EstadoEditor* e = &estado;
    r[RejillaManipuladores] = [e](const QString& clave, const QString& valor) -> RechazoCelda {
        if (clave == QLatin1String("C_REGISTRO"))
            return reglaRegistro(*e, RejillaManipuladores, valor,
                                 "No puede repetir el operador manipulador.");
        if (clave == QLatin1String("N_CANTIDAD"))
            return reglaCantidad(
                *e, RejillaManipuladores,
                e->sTipoActividad == QLatin1String("M") ? RejillaActividadesM : RejillaActividades,
                valor,
                {"La cantidad manipulada no puede ser mayor que la cantidad descrita en la "
                 "actividad seleccionada.",
                 "La suma de cantidades manipuladas no puede ser mayor que la cantidad descrita "
                 "en la actividad seleccionada."});
        return {};
    };
    r[RejillaObtentores] = [e](const QString& clave, const QString& valor) -> RechazoCelda {
        if (clave == QLatin1String("C_REGISTRO"))
            return reglaRegistro(*e, RejillaObtentores, valor,
                                 "No puede repetir el operador obtentor.");
        if (clave != QLatin1String("N_CANTIDAD")) return {};
        // The providers' quantity is always measured against the handling activities' grid.
        // Without that grid, tipo stays empty and the check still runs.
        Seccion* act = e->seccion(RejillaActividadesM);
        const QString tipo =
            act->jgr ? vDameValorR(*act->jgr, QStringLiteral("C_TIPOACT")).toString() : QString();
        // Types whose producers are handlers themselves take any quantity.
        if (gBaseDatos && !tipo.isEmpty() &&
            EsTipo(*gBaseDatos, tipo, QStringLiteral("M"), QStringLiteral("T_TIPOPRODUCTOR")))
            return {};
        return reglaCantidad(*e, RejillaObtentores, RejillaActividadesM, valor,
                             {"La cantidad provista no puede ser mayor que la cantidad descrita "
                              "en la actividad seleccionada.",
                              "La suma de cantidades provistas no puede ser mayor que la "
                              "cantidad descrita en la actividad seleccionada."});
    };
    r[RejillaMarcas] = [e](const QString& clave, const QString& valor) -> RechazoCelda {
        if (clave != QLatin1String("T_MARCA_COMERCIAL")) return {};
        return repetido(*e, RejillaMarcas, clave, valor,
                        "No puede repetir las marcas comerciales.");
    };
    r[RejillaUHC] = [e](const QString& clave, const QString& valor) -> RechazoCelda {
        if (clave != QLatin1String("D_UHC")) return {};
        return repetido(*e, RejillaUHC, clave, valor,
                        "No pueden existir unidades homogéneas de cultivo con la misma "
                        "descripción.");
    };
    r[RejillaGarantias] = [e](const QString& clave, const QString& valor) -> RechazoCelda {
        if (clave == QLatin1String("D_GARANTIA")) {
            RechazoCelda rechazo =
                repetido(*e, RejillaGarantias, clave, valor, "No puede repetir la garantía.");
            // The code is looked up only when the description is not repeated, so a refused
            // guarantee leaves its row's code as it was.
            if (rechazo.veces == 0) codigoGarantia(*e, valor);
            return rechazo;
        }
        if (clave == QLatin1String("N_CANTIDAD"))
            return reglaCantidad(*e, RejillaGarantias, RejillaActividades, valor,
                                 {"La cantidad garantizada no puede ser mayor que la cantidad "
                                  "descrita en la actividad seleccionada.",
                                  "La suma de cantidades garantizadas no puede ser mayor que la "
                                  "cantidad descrita en la actividad seleccionada."});
        return {};
    };
    r[RejillaProductores] = [e](const QString& clave, const QString& valor) -> RechazoCelda {
        if (clave != QLatin1String("T_CIFNIF")) return {};
        return repetido(*e, RejillaProductores, clave, valor, "No puede repetir el productor.");
    };
    // The technical services' rules depend on the API flag and the staff type, so they live in
    // reglaServicios.
    r[RejillaServTecnicos] = [e](const QString& clave, const QString& valor) {
        return reglaServicios(*e, clave, valor);
    };
    return r;
}

}  // namespace pi
