#include "common/DatosRejilla.h"

#include "app/Errores.h"
#include "platform/db/Database.h"
#include "platform/db/Nulos.h"
#include "platform/rejilla/Rejilla.h"
#include "platform/text/FormatoEs.h"

#include <functional>

namespace pi {

// ---------------------------------------------------------------- values

namespace {

bool esNumero(const QVariant& v) {
    return db::esNumerico(v) || v.typeId() == QMetaType::Bool;
}

bool esTexto(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

// A value turned into text the way the program's variants are: numbers with the Spanish
// decimal comma, null as "".
QString comoTexto(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return text::formatoPorDefecto(v).toString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    return v.toString();
}

// Grid failures go to the error report as the shared procedures make them: the active form
// and the procedure's own name.
void informar(const Rejilla& rejilla, const char* procedimiento, const std::exception& fallo) {
    MostrarError(fallo, rejilla.nombreFormularioActivo(), QString::fromLatin1(procedimiento));
}

}  // namespace

bool valoresIguales(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull()) return false;
    if (esNumero(a) && esNumero(b)) return a.toDouble() == b.toDouble();
    if (esTexto(a) && esTexto(b)) return a.toString() == b.toString();
    if (a.typeId() == b.typeId()) return a == b;
    return false;
}

// ---------------------------------------------------------------- procedures

QVariant vDameValorR(Rejilla& rejilla, const QString& clave) {
    try {
        return vQuitarNulo(rejilla.valor(posicionColumnaObligada(rejilla, clave)));
    } catch (const std::exception& e) {
        informar(rejilla, "vDameValorR", e);
        return {};
    }
}

QVariant vDameValorCelda(Rejilla& rejilla, const QString& clave) {
    try {
        return rejilla.valor(posicionColumnaObligada(rejilla, clave));
    } catch (const std::exception&) {
        return {};
    }
}

bool MeteValorR(Rejilla& rejilla, const QString& clave, const QVariant& valor) {
    try {
        return rejilla.ponValor(posicionColumnaObligada(rejilla, clave), valor);
    } catch (const std::exception& e) {
        informar(rejilla, "MeteValorR", e);
        return false;
    }
}

bool bPonteEnFilaR(Rejilla& rejilla, const DatosRejilla& datos, const QString& clave,
                   const QVariant& valor) {
    try {
        const int p = posicionColumnaObligada(rejilla, clave);
        // The row count is read again at every step, as the grid may change under a handler.
        for (int r = 0; r < rejilla.numFilas(); ++r) {
            if (valoresIguales(valor, datos.matriz(p - 1, r))) {
                rejilla.ponFilaActual(r + 1);
                return true;
            }
        }
    } catch (const std::exception& e) {
        informar(rejilla, "bPonteEnFilaR", e);
    }
    return false;
}

bool bUsandoEnRejilla(Rejilla& rejilla, const QString& clave, const QString& valor) {
    try {
        // A key the grid lacks is one report here, not one per row from vDameValorR.
        posicionColumnaObligada(rejilla, clave);
        const int recordada = rejilla.filaActual();
        const int filas = rejilla.numFilas();
        for (int r = 1; r <= filas; ++r) {
            rejilla.ponFilaActual(r);
            if (comoTexto(vDameValorR(rejilla, clave)) == valor) return true;
        }
        rejilla.ponFilaActual(recordada);
    } catch (const std::exception& e) {
        informar(rejilla, "bUsandoEnRejilla", e);
    }
    return false;
}

void ConfirmarFilaPendiente(Rejilla& rejilla) {
    rejilla.actualizar();  // ends the typing in a cell, then stores the row if it changed
}

void PseudoRebind(Rejilla& rejilla, int ultimo) {
    try {
        for (int i = 0; i <= ultimo; ++i) rejilla.refrescarFila(rejilla.posicionDeMarcador(i + 1));
    } catch (const std::exception& e) {
        informar(rejilla, "PseudoRebind", e);
    }
}

void AfterUpdate(Rejilla& rejilla, bool bRefrescar, bool bOcupado, bool& bEnCurso,
                 const QVariant& fila) {
    if (bEnCurso || bOcupado) return;
    bEnCurso = true;
    // Error 5 from the grid is expected here (no row to refresh) and passed over.
    auto ignorando5 = [](auto&& paso) {
        try {
            paso();
        } catch (const ErrorRejilla& e) {
            if (e.numero() != errores::ArgumentoNoValido) throw;
        }
    };
    try {
        ignorando5([&] { rejilla.ponPermitirAnadir(false); });
        if (bRefrescar)
            ignorando5([&] { rejilla.refrescarFila(rejilla.posicionDeMarcador(fila.toInt())); });
    } catch (const std::exception& e) {
        informar(rejilla, "AfterUpdate", e);
    }
    bEnCurso = false;
}

void ActualizarBarraRejilla(Rejilla& rejilla, Barra& barra, bool& bCambio) {
    // The switches go back whatever happens: a failure reaches the caller, not the toolbar.
    struct Restaurar {
        std::function<void()> accion;
        ~Restaurar() { accion(); }
    };
    {
        rejilla.ponPermitirBorrar(true);
        Restaurar borrado{[&] { rejilla.ponPermitirBorrar(false); }};
        rejilla.borrarFilaActual();
    }
    barra.ponRedibujar(false);
    Restaurar redibujo{[&] { barra.ponRedibujar(true); }};
    if (rejilla.filaActual() > 0) {
        for (const char* clave : {"ID_Verdetalle", "ID_Borrar", "ID_Modificar"})
            barra.habilitarHerramienta(QLatin1String(clave), true);
        return;
    }
    rejilla.ponPermitirAnadir(false);
    rejilla.ponEstadoEdicion(0);
    rejilla.ponFilaActual(0);
    if (rejilla.filaActual() != 0) return;
    bCambio = false;
    for (const char* clave : {"ID_Deshacer", "ID_Borrar", "ID_Verdetalle", "ID_Modificar"})
        barra.habilitarHerramienta(QLatin1String(clave), false);
}

}  // namespace pi
