#pragma once

#include "app/Trabajando.h"
#include "export/Exportacion.h"

#include "support/BaseAbierta.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace pi::test {

// What the export did with its progress window and the editor.
struct Anotaciones {
    QStringList textos;        // the labels, in order
    std::vector<int> valores;  // the bar's values as they changed
    int ventanasVivas = 0;
    bool mostrada = false;
    std::vector<bool> editorHabilitado;
};

class TrabajandoAnotado : public Trabajando {
  public:
    explicit TrabajandoAnotado(Anotaciones& a) : a_(a) { ++a_.ventanasVivas; }
    ~TrabajandoAnotado() override { --a_.ventanasVivas; }

  protected:
    void actualizar() override {
        if (!texto().isEmpty() && (a_.textos.isEmpty() || a_.textos.back() != texto()))
            a_.textos << texto();
        if (a_.valores.empty() || a_.valores.back() != valor()) a_.valores.push_back(valor());
    }
    void mostrarVentana() override { a_.mostrada = true; }

  private:
    Anotaciones& a_;
};

// The export's requests (tests/data/export/solicitudes.sql) in a program folder of their own,
// a folder to export into, and the window the export is handed.
class ExportacionPrueba : public ::testing::Test {
  protected:
    ExportacionPrueba() {
        ventana_.fabrica = [this] { return std::make_unique<TrabajandoAnotado>(anotado_); };
        ventana_.habilitarEditor = [this](bool h) { anotado_.editorHabilitado.push_back(h); };
    }

    static QByteArray leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray esperado(const QString& nombre) {
        return leer(QStringLiteral(PI_TEST_DATA "/export/") + nombre);
    }
    QString enDestino(const QString& nombre) const { return destino_.filePath(nombre); }
    // What the export folder holds.
    QStringList ficheros() const {
        return QDir(destino_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    BaseAbierta base_{"export/solicitudes.sql"};
    QTemporaryDir destino_;
    Anotaciones anotado_;
    VentanaExportacion ventana_;
};

// The first difference between a written export file and the expected one, named by line,
// record type and field (from its layout); "" when they are equal byte for byte.
QString diferenciaExportacion(const QByteArray& obtenido, const QByteArray& esperado,
                              const QString& tipoActividad);

}  // namespace pi::test
