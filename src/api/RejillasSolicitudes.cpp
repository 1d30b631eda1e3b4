#include "api/RejillasSolicitudes.h"

#include "api/TablaSolicitudes.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/Comprobaciones.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "platform/db/Database.h"
#include "platform/db/Nulos.h"
#include "platform/text/FormatoEs.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kSuperficie = QStringLiteral("Superficie");
const QString kRegistro = QStringLiteral("C_REGISTRO_API");
const QString kObligatorio = QStringLiteral("Obligatorio");

// The one column of a section that its grid shows converted; "" for none.
QString columnaConvertida(int numero) {
    switch (numero) {
        case RejillaParcelas:
            return kSuperficie;
        case RejillaAPIs:
            return kRegistro;
        case RejillaDocumentos:
            return kObligatorio;
        default:
            return {};
    }
}

// A register number in its stored form: no separators, eight characters with a leading 0.
QString registroAlmacenado(const QVariant& valor) {
    QString texto = vQuitarNulo(valor).toString();
    return sFormateoRegistro(texto, 0);
}

}  // namespace

QVariant LecturaRejillaApi(int numero, const QString& clave, const QVariant& valor) {
    // A stored number shows whole, however many digits it has: cut to five integer digits it
    // would be written back wrong with its row. A text is already in display form.
    if (numero == RejillaParcelas && clave == kSuperficie)
        return db::esNumerico(valor) ? QVariant(text::formatoNumero(valor.toDouble(), 4, true))
                                     : vQuitarNulo(valor);
    if (numero == RejillaAPIs && clave == kRegistro) return sRegistroAgrupacionMostrado(valor);
    // Stored "S"/"N" or a Boolean; the tick reads 1 or 0.
    if (numero == RejillaDocumentos && clave == kObligatorio) return bMarcado(valor) ? 1 : 0;
    return valor;
}

// The number is kept as stored, whatever the editor wrote: the key check, the delete and the
// saver compare stored forms, and the display adds the separators itself.
QVariant EscrituraRejillaApi(int numero, const QString& clave, const QVariant& valor) {
    if (numero == RejillaAPIs && clave == kRegistro) return registroAlmacenado(valor);
    return valor;
}

const ClaveGuardada* claveGuardada(int numero) {
    static const ClaveGuardada kProductores{QStringLiteral("T_CIFNIF"),
                                            QStringLiteral("No puede repetir el productor.")};
    static const ClaveGuardada kUHC{
        QStringLiteral("D_UHC"),
        QStringLiteral(
            "No pueden existir unidades homogéneas de cultivo con la misma descripción.")};
    static const ClaveGuardada kAPIs{
        kRegistro, QStringLiteral("No pueden existir APIs con el mismo número de registro.")};
    switch (numero) {
        case RejillaProductores:
            return &kProductores;
        case RejillaUHC:
            return &kUHC;
        case RejillaAPIs:
            return &kAPIs;
        default:
            return nullptr;
    }
}

// Rows are compared by the guarded key's own column, found by key, never by position.
int RepetidosApi(int numero, Rejilla& rejilla, const DatosRejilla& datos, const QString& clave,
                 const QString& valor) {
    const ClaveGuardada* g = claveGuardada(numero);
    if (!g || clave != g->clave || rejilla.numFilas() < 1 || valor.isEmpty()) return 0;
    const int columna = datos.columna(g->clave);
    if (columna < 0) return 0;
    // Register numbers compare as the grid shows them, which is how the file writes them.
    const bool registro = numero == RejillaAPIs;
    const QString buscado = registro ? sRegistroAgrupacionMostrado(valor) : valor;
    const int actual = rejilla.filaActual();
    int veces = 0;
    for (int i = 0; i < datos.lNumFilas; ++i) {
        if (i + 1 == actual) continue;
        const QVariant v = datos.matriz(columna, i);
        const QString guardado =
            registro ? sRegistroAgrupacionMostrado(v) : vQuitarNulo(v).toString();
        if (guardado == buscado) ++veces;
    }
    return veces;
}

void PrepararRejillaApi(int numero, Rejilla& rejilla, DatosSeccion& seccion,
                        GuardasRejillas& guardas, std::function<void()> darFoco) {
    Rejilla* r = &rejilla;
    EventosRejilla& ev = rejilla.eventos();
    // Tens of thousands of parcels are read cell by cell: only the converted column is looked
    // at by key, once.
    const QString conversion = columnaConvertida(numero);
    const int convertida = conversion.isEmpty() ? 0 : r->posicionColumna(conversion);
    if (convertida > 0) {
        ev.lectura = [numero, convertida, r](int, int columna, const QVariant& valor) {
            if (columna != convertida) return valor;
            return LecturaRejillaApi(numero, r->claveColumna(columna), valor);
        };
    }
    if (numero == RejillaAPIs && convertida > 0) {
        ev.escritura = [numero, convertida, r](int, int columna, const QVariant& valor) {
            if (columna != convertida) return valor;
            return EscrituraRejillaApi(numero, r->claveColumna(columna), valor);
        };
    }
    const DatosRejilla* datos = &seccion.datos;
    if (numero == RejillaDocumentos && convertida > 0) {
        // The tick is shown converted and never edited: the stored mark goes back as it was.
        ev.escritura = [datos, convertida](int fila, int columna, const QVariant& valor) {
            if (columna != convertida || fila < 1 || fila > datos->lNumFilas) return valor;
            return datos->matriz(convertida - 1, fila - 1);
        };
    }
    ev.antesActualizarColumna = [numero, r, datos, &guardas, darFoco](int columna, const QVariant&,
                                                                      bool& cancelar) {
        if (guardas.bValidandoColumna) return;
        guardas.bValidandoColumna = true;
        try {
            const QString clave = r->claveColumna(columna);
            const int veces = RepetidosApi(numero, *r, *datos, clave, r->valor(columna).toString());
            if (veces > 0) {
                if (darFoco) darFoco();
                for (int i = 0; i < veces; ++i)
                    sMostrarMensaje(claveGuardada(numero)->mensaje, QStringLiteral("M"));
                gValidacionCorrecta = false;
                cancelar = true;
            }
        } catch (const std::exception& e) {
            // A check that fails refuses nothing.
            const FilaSolicitudes* f = filaSolicitudes(numero);
            MostrarError(e, kFormularioSolicitudes,
                         (f ? f->rejilla : QString()) + QStringLiteral("_BeforeColUpdate"));
        }
        guardas.bValidandoColumna = false;
    };
    ev.filaAnadida = [&guardas](int fila) { guardas.vFilaNueva = fila; };
    ev.despuesActualizar = [r, &seccion, &guardas] {
        AfterUpdate(*r, seccion.bAlta, false, guardas.bActualizandoFila, guardas.vFilaNueva);
    };
}

}  // namespace pi
