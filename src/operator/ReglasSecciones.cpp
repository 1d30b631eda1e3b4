#include "operator/ReglasSecciones.h"

#include "app/Globales.h"
#include "common/Cantidad.h"
#include "common/Comun.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "operator/EstadoEditor.h"
#include "platform/db/Database.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

std::optional<qint64> entero(const QVariant& valor) {
    bool ok = false;
    const qint64 v = valor.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString textoTotalUHC(int filas) {
    return QStringLiteral("Total UHC: ") + QString::number(filas);
}

bool postgradoValido(const QVariant& valor) {
    const QString texto = valor.toString().trimmed();
    if (texto == QLatin1String("N")) return false;
    bool numero = false;
    const double n = texto.toDouble(&numero);
    return !(numero && n == 0);
}

QVariant formatoServicio(const QString& clave, const QVariant& valor) {
    if (clave == QLatin1String("T_POSTGRADO")) return postgradoValido(valor) ? 1 : 0;
    if (clave != QLatin1String("T_TIPO")) return valor;
    const QString codigo = valor.toString();
    if (codigo == QLatin1String("P")) return QStringLiteral("OPERADOR TITULADO");
    if (codigo == QLatin1String("C")) return QStringLiteral("SERVICIO TÉCNICO PROPIO");
    if (codigo == QLatin1String("E")) return QStringLiteral("SERVICIO TÉCNICO EXTERNO");
    return valor;
}

namespace {

const QString kTitulado = QStringLiteral("OPERADOR TITULADO");

struct Cantidades {
    const char* mayor;
    const char* suma;
};

// The row-by-row scan of a section's matrix that its checks share: the rows the grid shows,
// its current row left out (none on the new-row line).
template <typename F>
void recorrer(Rejilla& rejilla, const DatosRejilla& datos, F&& f) {
    const int actual = rejilla.filaActual();
    for (int fila = 0; fila < rejilla.numFilas() && fila < datos.lNumFilas; ++fila)
        if (fila + 1 != actual) f(fila);
}

// A section's quantity against the selected activity's: the new one alone, then with the
// other rows'. Equality passes.
RechazoCelda reglaCantidad(EstadoEditor& estado, int numero, int actividades,
                           const Cantidades& textos) {
    Seccion* s = estado.seccion(numero);
    Seccion* act = estado.seccion(actividades);
    if (!act || !act->jgr || !s->jgr) return {};
    const auto leer = [](const QVariant& q) { return leerCantidad(q).value_or(Cantidad()); };
    const Cantidad a = leer(vDameValorR(*act->jgr, QStringLiteral("N_CANTIDAD")));
    // The new value as the cell holds it: a number written there is no Spanish text.
    Cantidad suma = leer(vDameValorR(*s->jgr, QStringLiteral("N_CANTIDAD")));
    if (a < suma) return {QString::fromUtf8(textos.mayor), 1};
    const DatosRejilla& datos = s->estado->datos;
    const int columna = datos.columna(QStringLiteral("N_CANTIDAD"));
    if (columna >= 0)
        recorrer(*s->jgr, datos, [&](int fila) { suma += leer(datos.matriz(columna, fila)); });
    if (a < suma) return {QString::fromUtf8(textos.suma), 1};
    return {};
}

// Register numbers are compared as their nine digits, whichever form a row holds.
RechazoCelda reglaRegistro(EstadoEditor& estado, int numero, const QString& valor,
                           const char* mensaje) {
    Seccion* s = estado.seccion(numero);
    if (s->jgr->numFilas() < 1 || valor.isEmpty()) return {};
    const DatosRejilla& datos = s->estado->datos;
    const int columna = datos.columna(QStringLiteral("C_REGISTRO"));
    const int actual = s->jgr->filaActual();
    int veces = 0;
    for (int fila = 0; columna >= 0 && fila < datos.lNumFilas; ++fila) {
        if (fila + 1 == actual) continue;
        QString texto = datos.matriz(columna, fila).toString();
        sFormateoRegistro(texto, 0);
        if (texto == valor) ++veces;
    }
    return {QString::fromUtf8(mensaje), veces};
}

RechazoCelda repetido(EstadoEditor& estado, int numero, const QString& clave, const QString& valor,
                      const char* mensaje) {
    Seccion* s = estado.seccion(numero);
    return {QString::fromUtf8(mensaje),
            SeccionesEditor::Repetidos(*s->jgr, s->estado->datos, clave, valor)};
}

// The chosen guarantee's code goes into its row; a description the table lacks leaves it.
void codigoGarantia(EstadoEditor& estado, const QString& descripcion) {
    if (!gBaseDatos) return;
    db::Statement st = gBaseDatos->prepare(
        QStringLiteral("SELECT C_GARANTIA FROM IDENTIFICACION_GARANTIAS WHERE D_GARANTIA = ?"));
    st.bind(1, descripcion);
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
            if (!hay && f(datos.matriz(columna, fila).toString())) hay = true;
        });
    return hay;
}

RechazoCelda reglaServicios(EstadoEditor& estado, const QString& clave, const QString& valor) {
    if (clave == QLatin1String("T_TIPO")) {
        if (valor != kTitulado) return {};
        if ((estado.apiMarcada && estado.apiMarcada()))
            return {QStringLiteral("No se puede dar de alta un operador titulado porque el "
                                   "solicitante es una API."),
                    1};
        if (hayOtra(estado, RejillaServTecnicos, clave,
                    [](const QString& t) { return t == kTitulado || t == QLatin1String("P"); }))
            return {QStringLiteral("Ya existe un operador titulado y no puede haber más de uno."),
                    1};
    } else if (clave == QLatin1String("T_DNINIF_ST")) {
        if (hayOtra(estado, RejillaServTecnicos, clave,
                    [&](const QString& t) { return t == valor; }))
            return {QStringLiteral("Ya existe un técnico con ese CIF/NIF."), 1};
    }
    return {};
}

}  // namespace

bool UHCEnUso(EstadoEditor& estado) {
    Seccion* uhc = estado.seccion(RejillaUHC);
    Seccion* par = estado.seccion(RejillaExplotaciones);
    if (!uhc->jgr || !par->jgr) return false;
    const QString nombre = vDameValorR(*uhc->jgr, QStringLiteral("D_UHC")).toString();
    const DatosRejilla& datos = par->estado->datos;
    const int columna = datos.columna(QStringLiteral("D_UHC"));
    if (columna < 0) return false;
    for (int fila = 0; fila < par->jgr->numFilas() && fila < datos.lNumFilas; ++fila)
        if (datos.matriz(columna, fila).toString() == nombre) return true;
    return false;
}

std::map<int, ReglaCelda> reglasSecciones(EstadoEditor& estado) {
    std::map<int, ReglaCelda> r;
    EstadoEditor* e = &estado;
    r[RejillaManipuladores] = [e](const QString& clave, const QString& valor) -> RechazoCelda {
        if (clave == QLatin1String("C_REGISTRO"))
            return reglaRegistro(*e, RejillaManipuladores, valor,
                                 "No puede repetir el operador manipulador.");
        if (clave == QLatin1String("N_CANTIDAD"))
            return reglaCantidad(
                *e, RejillaManipuladores,
                e->sTipoActividad == QLatin1String("M") ? RejillaActividadesM : RejillaActividades,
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
        Seccion* act = e->seccion(RejillaActividadesM);
        const QString tipo =
            act->jgr ? vDameValorR(*act->jgr, QStringLiteral("C_TIPOACT")).toString() : QString();
        // Types whose producers are handlers themselves take any quantity.
        if (gBaseDatos && !tipo.isEmpty() &&
            EsTipo(*gBaseDatos, tipo, QStringLiteral("M"), QStringLiteral("T_TIPOPRODUCTOR")))
            return {};
        return reglaCantidad(*e, RejillaObtentores, RejillaActividadesM,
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
            if (rechazo.veces == 0) codigoGarantia(*e, valor);
            return rechazo;
        }
        if (clave == QLatin1String("N_CANTIDAD"))
            return reglaCantidad(*e, RejillaGarantias, RejillaActividades,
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
    r[RejillaServTecnicos] = [e](const QString& clave, const QString& valor) {
        return reglaServicios(*e, clave, valor);
    };
    return r;
}

}  // namespace pi
