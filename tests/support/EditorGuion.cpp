/*
 * Scripted test doubles for the detail editors, their opener, the savers and the template readers.
 * AbridorGuion keeps a queue of prepared EditorGuionado per form. crear hands the front one out
 * wrapped in Prestado, while usados keeps ownership, so a test can inspect it after the caller
 * drops the wrapper. GuardadoGrabado and PlantillasGuion log each call to llamadas and answer from
 * fields the test sets beforehand.
 */
#include "EditorGuion.h"

#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "platform/rejilla/Rejilla.h"

#include <algorithm>

namespace pi::test {

void EditorGuionado::Mostrar() {
    Rejilla& r = *rejilla();
    // Recorded first, so even a Ver opening, which writes nothing, leaves its mode and starting
    // row.
    modoMostrado = modo();
    filaAlMostrar = r.filaActual();
    if (modo() == ModoDetalle::Ver) return;
    const QString kModificada = QStringLiteral("Modificada");
    // Rows kept as Existe / Modificado get no state of a new row; a stored one is changed.
    const bool existe = r.posicionColumna(QStringLiteral("Existe")) > 0;
    if (modo() == ModoDetalle::Nuevo) {
        r.ponPermitirAnadir(true);
        r.ponFilaActual(kLineaNueva);
        if (!existe) MeteValorR(r, kModificada, QVariant::fromValue<qint16>(1));
    } else if (existe) {
        if (vDameValorR(r, QStringLiteral("Existe")).toString() == QLatin1String("1"))
            MeteValorR(r, QStringLiteral("Modificado"), 1);
    } else if (vDameValorR(r, kModificada).toString() == QLatin1String("0")) {
        MeteValorR(r, kModificada, QVariant::fromValue<qint16>(2));
    }
    for (const Celdas& intento : intentos_) {
        // Reset before each attempt and read after all its cells are written; the first attempt
        // that leaves it true is committed and later ones are never tried, so two attempts with
        // the first refused end with rechazados 1 and aceptado true.
        gValidacionCorrecta = true;
        for (const auto& [clave, valor] : intento) MeteValorR(r, clave, valor);
        if (gValidacionCorrecta) {
            r.actualizar();
            r.ponPermitirAnadir(false);
            anotarCambio(true);
            aceptado = true;
            return;
        }
        ++rechazados;
    }
    // Also reached with no attempts at all: a new row still on the new-row line is deleted, with
    // deletion allowed only around that call.
    if (modo() == ModoDetalle::Nuevo && r.filaActual() == kLineaNueva) {
        r.ponPermitirBorrar(true);
        r.borrarFilaActual();
        r.ponPermitirBorrar(false);
    } else {
        r.refrescar();
    }
    r.ponPermitirAnadir(false);
}

EditorGuionado& AbridorGuion::prepara(const QString& formulario,
                                      std::vector<EditorGuionado::Celdas> intentos) {
    auto& cola = preparados_[formulario];
    cola.push_back(std::make_unique<EditorGuionado>(std::move(intentos)));
    return *cola.back();
}

namespace {

// The editor outlives its opening so that a test can look at it afterwards.
class Prestado : public EditorDetalle {
  public:
    // Holds a reference into AbridorGuion::usados, so it must not outlive the opener that made it.
    explicit Prestado(EditorGuionado& e) : e_(e) {}
    void LetRejilla(Rejilla* r) override { e_.LetRejilla(r); }
    void LetModo(int m) override { e_.LetModo(m); }
    void LetCambio(bool c) override { e_.LetCambio(c); }
    bool GetCambio() const override { return e_.GetCambio(); }
    void LetAPI(const QVariant& v) override { e_.LetAPI(v); }
    void LetCodSolicitud(const QVariant& v) override { e_.LetCodSolicitud(v); }
    void LetCodProducto(const QVariant& v) override { e_.LetCodProducto(v); }
    void LetCapar(bool c) override { e_.LetCapar(c); }
    void LetCodReglamento(const QVariant& v) override { e_.LetCodReglamento(v); }
    void LetDReglamento(const QVariant& v) override { e_.LetDReglamento(v); }
    void LetExplo(const DatosRejilla& explo) override { e_.LetExplo(explo); }
    void Mostrar() override { e_.Mostrar(); }

  private:
    EditorGuionado& e_;
};

}  // namespace

std::unique_ptr<EditorDetalle> AbridorGuion::crear(const QString& formulario) {
    abiertos << formulario;
    auto& cola = preparados_[formulario];
    // A form with nothing prepared still gets an editor, one with no attempts that gives up at
    // once.
    if (cola.empty()) cola.push_back(std::make_unique<EditorGuionado>());
    // Moving into usados moves only the pointer, so the editor Prestado refers to keeps its
    // address even when usados grows.
    usados.push_back(std::move(cola.front()));
    cola.erase(cola.begin());
    return std::make_unique<Prestado>(*usados.back());
}

bool GuardadoGrabado::bGuardar(int numero) {
    llamadas << QStringLiteral("bGuardar %1").arg(numero);
    if (alGuardar) alGuardar(numero);
    // alGuardar has already run, even for a number listed in fallar.
    return std::find(fallar.begin(), fallar.end(), numero) == fallar.end();
}

bool GuardadoGrabado::bGuardarTodo() {
    llamadas << QStringLiteral("bGuardarTodo");
    return todoGuardado;
}

std::optional<qint64> GuardadoGrabado::guardarServTEC_parcial(
    std::optional<qint64> clave, const std::function<void(qint64)>& paso) {
    llamadas << QStringLiteral("guardarServTEC_parcial");
    // A missing clave goes on as 0: with no servicios hook the step runs once on that key, which
    // is then returned.
    if (servicios) return servicios(clave.value_or(0), paso);
    if (paso) paso(clave.value_or(0));
    return clave.value_or(0);
}

bool GuardadoGrabado::bValidarDatosSolicitud() {
    llamadas << QStringLiteral("bValidarDatosSolicitud");
    return datosValidos;
}

void GuardadoGrabado::ComprobarSolicitud(bool bExportar) {
    llamadas << QStringLiteral("ComprobarSolicitud(%1)").arg(bExportar);
}

QString PlantillasGuion::sNombreFicheroImportacion(int tipo) {
    llamadas << QStringLiteral("fichero %1").arg(tipo);
    return fichero;
}

bool PlantillasGuion::bImportarProductores(DatosRejilla& productores, const QString&) {
    llamadas << QStringLiteral("productores");
    return anadir(productores);
}

bool PlantillasGuion::bImportarExplotacionesAgrarias(
    DatosRejilla& explotaciones, const QString&, const DatosRejilla&, const QString& codProducto,
    const DatosRejilla&, const QString& codReglamento, qint64 codigoSolicitud, qint32& importadas) {
    llamadas
        << QStringLiteral("parcelas %1 %2 %3").arg(codProducto, codReglamento).arg(codigoSolicitud);
    if (alLeer) alLeer();
    // Set from the script's row count even when it is empty and the reader refuses.
    importadas = qint32(filas.size());
    return anadir(explotaciones);
}

long PlantillasGuion::lDescargarPlantilla(const QString& tipo) {
    llamadas << QStringLiteral("plantilla ") + tipo;
    return resultado;
}

long PlantillasGuion::lDescargarDatos(const QString& tipo, const QString& cifNif,
                                      const QString& codProducto, const QString& codReglamento,
                                      const QString&, const QString&, QString&, bool api) {
    llamadas << QStringLiteral("datos %1 %2 %3 %4 %5")
                    .arg(tipo, cifNif, codProducto, codReglamento)
                    .arg(api);
    return resultado;
}

bool PlantillasGuion::anadir(DatosRejilla& datos) {
    if (filas.empty()) return false;
    for (const auto& fila : filas) {
        QVariantList valores;
        // Values follow the grid's key order; a key the scripted row lacks gets an empty QVariant
        // and extra keys are ignored, so claves {A,B} with row {B:5,C:1} gives [empty, 5].
        for (const QString& k : datos.claves) {
            const auto v = fila.find(k);
            valores << (v == fila.end() ? QVariant() : v->second);
        }
        AgregarFilaMatriz(valores, datos);
    }
    return true;
}

}  // namespace pi::test
