#pragma once

#include "common/Detalle.h"
#include "operator/GuardadoEditor.h"
#include "operator/PlantillasEditor.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace pi::test {

// A record detail editor that follows the editors' protocol from a script: in mode 1 it opens
// the grid's new-row line and marks it new, in mode 2 it marks an unchanged row changed; it
// writes each attempt's cells in order (key cells first) through MeteValorR and closes once an
// attempt leaves gValidacionCorrecta set. When every attempt was refused the user gives up:
// a refused new row is taken out of the grid again and the flag is left as it came.
class EditorGuionado : public EditorDetalle {
  public:
    using Celdas = std::vector<std::pair<QString, QVariant>>;
    explicit EditorGuionado(std::vector<Celdas> intentos = {}) : intentos_(std::move(intentos)) {}

    void LetAPI(const QVariant& v) override { miembros[QStringLiteral("LetAPI")] = v; }
    void LetCodSolicitud(const QVariant& v) override {
        miembros[QStringLiteral("LetCodSolicitud")] = v;
    }
    void LetCodProducto(const QVariant& v) override {
        miembros[QStringLiteral("LetCodProducto")] = v;
    }
    void LetCapar(bool c) override { miembros[QStringLiteral("LetCapar")] = c; }
    void LetCodReglamento(const QVariant& v) override {
        miembros[QStringLiteral("LetCodReglamento")] = v;
    }
    void LetDReglamento(const QVariant& v) override {
        miembros[QStringLiteral("LetDReglamento")] = v;
    }
    // The parcels handed in, as their number of rows.
    void LetExplo(const DatosRejilla& explo) override {
        miembros[QStringLiteral("explo")] = explo.matriz.filas();
    }
    void Mostrar() override;

    // What happened while it was shown.
    int modoMostrado = 0;
    int filaAlMostrar = -99;
    int rechazados = 0;  // attempts refused
    bool aceptado = false;
    std::map<QString, QVariant> miembros;

  private:
    std::vector<Celdas> intentos_;
};

// Hands out the scripted editors it is given, by form name, and records each opening.
class AbridorGuion : public AbridorDetalle {
  public:
    // The next opening of that form gets this editor; the script keeps watching it.
    EditorGuionado& prepara(const QString& formulario,
                            std::vector<EditorGuionado::Celdas> intentos);
    std::unique_ptr<EditorDetalle> crear(const QString& formulario) override;
    // Recorded as "frmExplotaciones <code> <with producer 0/1>".
    void ListaExplotaciones(qint64 CodigoSolicitud, bool VerProductor) override {
        abiertos << QStringLiteral("frmExplotaciones %1 %2").arg(CodigoSolicitud).arg(VerProductor);
    }

    QStringList abiertos;  // forms asked for, in order
    std::vector<std::unique_ptr<EditorGuionado>> usados;

  private:
    std::map<QString, std::vector<std::unique_ptr<EditorGuionado>>> preparados_;
};

// Records the save calls; bGuardar answers from `fallar` (numbers whose save fails).
class GuardadoGrabado : public GuardadoEditor {
  public:
    bool bGuardar(int numero) override;
    bool bGuardarTodo() override;
    // Runs the step under `clave` itself unless `servicios` says otherwise.
    std::optional<qint64> guardarServTEC_parcial(
        std::optional<qint64> clave = std::nullopt,
        const std::function<void(qint64)>& paso = {}) override;
    bool bValidarDatosSolicitud() override;
    void ComprobarSolicitud(bool bExportar) override;

    QStringList llamadas;
    std::vector<int> fallar;
    // The answers of the whole save and of the request data's validation.
    bool todoGuardado = true;
    bool datosValidos = true;
    // Run by bGuardar before it answers (a save clears its section's flag, as the savers do).
    std::function<void(int)> alGuardar;
    GuardadoServicios servicios;
};

// Template readers and writers from a script: the file the user picks ("" cancels), the rows
// a reader appends by key (none: the reader refuses) and the writers' result; each call is
// recorded.
class PlantillasGuion : public PlantillasEditor {
  public:
    QString sNombreFicheroImportacion(int tipo) override;
    bool bImportarProductores(DatosRejilla& productores, const QString& ruta) override;
    bool bImportarExplotacionesAgrarias(DatosRejilla& explotaciones, const QString& ruta,
                                        const DatosRejilla& productores, const QString& codProducto,
                                        const DatosRejilla& servicios, const QString& codReglamento,
                                        qint64 codigoSolicitud, qint32& importadas) override;
    long lDescargarPlantilla(const QString& tipo) override;
    long lDescargarDatos(const QString& tipo, const QString& cifNif, const QString& codProducto,
                         const QString& codReglamento, const QString& codigo1,
                         const QString& codigo2, QString& carpeta, bool api) override;

    QString fichero = QStringLiteral("/tmp/plantilla.txt");
    std::vector<std::map<QString, QVariant>> filas;
    long resultado = 0;
    // Run by the parcels' reader before it appends.
    std::function<void()> alLeer;
    QStringList llamadas;

  private:
    bool anadir(DatosRejilla& datos);
};

}  // namespace pi::test
