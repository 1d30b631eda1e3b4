#pragma once

// The operator editor's state and section rules over grids without a window, on a copy of the
// default database holding the tests' sample requests and the rows a benchmark adds; request 1
// of kind "O" is shown and its activities are loaded (which selects the first one).
#include "app/Globales.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/SeccionesEditor.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/EditorGuion.h"
#include "support/Soporte.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>

namespace pi::bench {

class VistaSolicitudUno : public VistaEditor {
  public:
    QString nombre() const override { return QStringLiteral("frmRegistroOperador"); }
    QString nombreControlActivo() const override { return {}; }
    QString texto(const QString& c) const override {
        return c == QLatin1String("fpCodigo") ? QStringLiteral("1") : QString();
    }
    void ponTexto(const QString&, const QString&) override {}
    QString etiqueta(const QString&) const override { return {}; }
    bool esEntero(const QString&) const override { return false; }
    void darFoco(const QString&) override {}
    bool marcado(const QString&) const override { return false; }
    void ponMarcado(const QString&, bool) override {}
    void LimpiaForm(int) override {}
    void ConfigurarPestanasActividad() override {}
    void TratarCheck() override {}
    void ponColorPestanaActividades(unsigned) override {}
    void ponDirector(const QString&) override {}
    void ponDocumentosVisibles(bool) override {}
};

struct EditorEnMemoria {
    QTemporaryDir dir;
    EstadoEditor estado;
    std::array<RejillaMatriz, 12> rejillas;
    VistaSolicitudUno vista;
    test::GuardadoGrabado guardado;
    test::AbridorGuion abridor;
    std::unique_ptr<SeccionesEditor> secciones;

    explicit EditorEnMemoria(const std::function<void(db::Connection&)>& llenar) {
        const QString ruta = dir.filePath(QStringLiteral("pi.mdb"));
        QFile::copy(QStringLiteral(PI_DEFAULT_DB), ruta);
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        gBaseDatos = db::Connection::open(ruta, test::CarpetaTemporal::clave());
        gAccesoDatos = std::make_unique<cClaseDatosDAO>();
        gAccesoDatos->Conexion(gBaseDatos.get());
        QFile guion(QStringLiteral(PI_TEST_DATA "/db/solicitudes.sql"));
        guion.open(QIODevice::ReadOnly);
        gBaseDatos->exec(QString::fromUtf8(guion.readAll()));
        llenar(*gBaseDatos);
        int i = 0;
        for (const Seccion& s : estado.secciones()) {
            for (const QString& k : clavesRejilla(s.rejilla)) rejillas[i].anadirColumna(k);
            rejillas[i].ponDatos(&s.estado->datos);
            estado.ponControles(s.numero, &rejillas[i], nullptr);
            ++i;
        }
        estado.sTipoActividad = QStringLiteral("O");
        secciones = std::make_unique<SeccionesEditor>(estado, vista, guardado, abridor);
        secciones->conectarEventos(numero_rejilla::RejillaExplotaciones);
        Seccion* a = estado.seccion(numero_rejilla::RejillaActividades);
        CargajgrRejilla(estado, vista, *a->jgr, a->estado->datos,
                        numero_rejilla::RejillaActividades, a->estado->bCambio);
    }
    ~EditorEnMemoria() {
        secciones.reset();
        gAccesoDatos.reset();
        gBaseDatos.reset();
    }
    EditorEnMemoria(const EditorEnMemoria&) = delete;
    EditorEnMemoria& operator=(const EditorEnMemoria&) = delete;
};

// MB of a line of /proc/self/status ("VmHWM:", "VmRSS:").
inline double memoriaMb(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(int(qstrlen(campo))).trimmed().split(' ')[0].toDouble() / 1024.0;
    return 0;
}

}  // namespace pi::bench
