#include "common/DatosRejilla.h"
#include "common/Comun.h"
#include "common/Validadores.h"

#include "common/Rejilla.h"
#include "platform/core/Interaccion.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

#include <functional>

namespace pi {

ErrorRejilla::ErrorRejilla(long numero, QString descripcion)
    : numero_(numero), descripcion_(std::move(descripcion)), what_(descripcion_.toStdString()) {}

// ---------------------------------------------------------------- MatrizRejilla

void MatrizRejilla::comprobar(int columna, int fila) const {
    if (columna < 0 || columna >= columnas_ || fila < 0 || fila >= filas_)
        throw ErrorRejilla(error_rejilla::FueraDeIntervalo,
                           QStringLiteral("El subíndice está fuera del intervalo (%1, %2).")
                               .arg(columna)
                               .arg(fila));
}

QVariant& MatrizRejilla::operator()(int columna, int fila) {
    comprobar(columna, fila);
    return bloques_[size_t(fila / kFilasBloque)]
                   [size_t(fila % kFilasBloque) * size_t(columnas_) + size_t(columna)];
}

const QVariant& MatrizRejilla::operator()(int columna, int fila) const {
    comprobar(columna, fila);
    return bloques_[size_t(fila / kFilasBloque)]
                   [size_t(fila % kFilasBloque) * size_t(columnas_) + size_t(columna)];
}

std::vector<QVariant>& MatrizRejilla::bloqueParaFila() {
    if (filas_ % kFilasBloque == 0 && size_t(filas_ / kFilasBloque) == bloques_.size()) {
        bloques_.emplace_back();
        if (bloques_.size() > 1) bloques_.back().reserve(size_t(kFilasBloque) * size_t(columnas_));
    }
    return bloques_.back();
}

void MatrizRejilla::crear(int columnas, int filas) {
    vaciar();
    if (columnas <= 0 || filas <= 0) return;
    columnas_ = columnas;
    redimensionarFilas(filas);
}

void MatrizRejilla::redimensionarFilas(int filas) {
    if (filas <= 0 || columnas_ == 0) {
        vaciar();
        return;
    }
    while (filas_ < filas) {
        std::vector<QVariant>& bloque = bloqueParaFila();
        const int enBloque = std::min(kFilasBloque - filas_ % kFilasBloque, filas - filas_);
        bloque.resize(bloque.size() + size_t(enBloque) * size_t(columnas_));
        filas_ += enBloque;
    }
    if (filas < filas_) {
        const size_t bloques = size_t((filas + kFilasBloque - 1) / kFilasBloque);
        bloques_.resize(bloques);
        bloques_.back().resize(size_t(filas - int(bloques - 1) * kFilasBloque) * size_t(columnas_));
        filas_ = filas;
    }
}

void MatrizRejilla::vaciar() {
    bloques_.clear();
    bloques_.shrink_to_fit();
    columnas_ = 0;
    filas_ = 0;
}

void MatrizRejilla::anadirFila(const QVariantList& valores) {
    anadirFilaDe(int(valores.size()), [&](int c) { return valores[c]; });
}

// ---------------------------------------------------------------- DatosRejilla

int DatosRejilla::columna(const QString& clave) const {
    for (int i = 0; i < claves.size(); ++i)
        if (claves[i].compare(clave, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void PonerMatrizLeida(DatosRejilla& datos, MatrizRejilla matriz, const QStringList& campos,
                      const QStringList& clavesRejilla) {
    // Cells are found by the grid's keys at the fields' places: with another number of fields
    // every later cell would be read under the wrong key.
    if (!clavesRejilla.isEmpty() && campos.size() != clavesRejilla.size())
        throw ErrorRejilla(error_rejilla::ArgumentoNoValido,
                           QStringLiteral("La consulta devuelve %1 columnas y la rejilla tiene %2.")
                               .arg(campos.size())
                               .arg(clavesRejilla.size()));
    if (matriz.vacia()) {
        datos.matriz.vaciar();
        datos.lNumFilas = 0;
        datos.lNumColumnas = int(clavesRejilla.size());
        datos.claves = clavesRejilla;
        return;
    }
    datos.matriz = std::move(matriz);
    datos.lNumFilas = datos.matriz.filas();
    datos.lNumColumnas = int(campos.size());
    datos.claves = clavesRejilla.isEmpty() ? campos : clavesRejilla;
}

void LlenarDatosRejilla(db::Statement& sentencia, DatosRejilla& datos,
                        const QStringList& clavesRejilla) {
    const int campos = sentencia.columnCount();
    MatrizRejilla matriz;
    while (sentencia.step()) matriz.anadirFilaDe(campos, [&](int c) { return sentencia.value(c); });
    QStringList nombres;
    for (int c = 0; c < campos; ++c) nombres << sentencia.columnName(c);
    PonerMatrizLeida(datos, std::move(matriz), nombres, clavesRejilla);
}

int AgregarFilaMatriz(const QVariantList& valores, DatosRejilla& datos) {
    // A matrix without columns (never loaded) cannot hold the row: counting it would lose
    // its values without a word.
    if (datos.lNumColumnas <= 0)
        throw ErrorRejilla(error_rejilla::FueraDeIntervalo,
                           QStringLiteral("La matriz de la rejilla no tiene columnas."));
    const int filas = datos.lNumFilas + 1;
    if (filas == 1)
        datos.matriz.crear(datos.lNumColumnas, 1);
    else
        datos.matriz.redimensionarFilas(filas);
    datos.lNumFilas = filas;
    for (int c = 0; c < datos.matriz.columnas(); ++c)
        datos.matriz(c, filas - 1) = c < valores.size() ? valores[c] : QVariant();
    return filas;
}

void BorrarFilaMatriz(int fila, DatosRejilla& datos) {
    if (fila < 1 || fila > datos.lNumFilas || fila > datos.matriz.filas())
        throw ErrorRejilla(error_rejilla::FueraDeIntervalo,
                           QStringLiteral("No existe la fila %1.").arg(fila));
    const int antes = datos.lNumFilas;
    datos.lNumFilas = antes - 1;
    for (int r = fila - 1; r <= antes - 2; ++r)
        for (int c = 0; c < datos.matriz.columnas(); ++c)
            datos.matriz(c, r) = std::move(datos.matriz(c, r + 1));
    datos.matriz.redimensionarFilas(datos.lNumFilas);  // no row left: the empty array
}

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

}  // namespace

// Grid failures go to the error report as the shared procedures make them: the active form
// and the procedure's own name.
void describirFallo(const std::exception& fallo, InformeError& informe) {
    if (auto* er = dynamic_cast<const ErrorRejilla*>(&fallo)) {
        informe.numero = er->numero();
        informe.descripcion = er->descripcion();
    } else if (auto* ed = dynamic_cast<const db::Error*>(&fallo)) {
        informe.numero = ed->numero();
        informe.descripcion = ed->descripcion();
    } else {
        informe.descripcion = QString::fromUtf8(fallo.what());
    }
}

void informarFalloRejilla(const Rejilla& rejilla, const QString& procedimiento,
                          const std::exception& fallo) {
    informarFallo(rejilla.nombreFormularioActivo(), procedimiento, fallo);
}

int posicionColumnaObligada(const Rejilla& rejilla, const QString& clave) {
    const int p = rejilla.posicionColumna(clave);
    if (p == 0)
        throw ErrorRejilla(error_rejilla::FueraDeIntervalo,
                           QStringLiteral("La rejilla no tiene la columna %1.").arg(clave));
    return p;
}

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
        informarFalloRejilla(rejilla, QStringLiteral("vDameValorR"), e);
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
        informarFalloRejilla(rejilla, QStringLiteral("MeteValorR"), e);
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
        informarFalloRejilla(rejilla, QStringLiteral("bPonteEnFilaR"), e);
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
        informarFalloRejilla(rejilla, QStringLiteral("bUsandoEnRejilla"), e);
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
        informarFalloRejilla(rejilla, QStringLiteral("PseudoRebind"), e);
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
            if (e.numero() != error_rejilla::ArgumentoNoValido) throw;
        }
    };
    try {
        ignorando5([&] { rejilla.ponPermitirAnadir(false); });
        if (bRefrescar)
            ignorando5([&] { rejilla.refrescarFila(rejilla.posicionDeMarcador(fila.toInt())); });
    } catch (const std::exception& e) {
        informarFalloRejilla(rejilla, QStringLiteral("AfterUpdate"), e);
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
