#pragma once

// The operator editor's state and section rules over grids without a window, on a copy of the
// default database holding the tests' sample requests and the rows a benchmark adds; request 1
// of kind "O" is shown and its activities are loaded (which selects the first one).
#include "EditorMemoria.h"
#include "app/Globales.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/SeccionesEditor.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/EditorGuion.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"

#include <array>
#include <functional>
#include <memory>

namespace pi::bench {

struct EditorEnMemoria {
    test::BaseAbierta base;  // the requests' script
    EstadoEditor estado;
    std::array<RejillaMatriz, 12> rejillas;
    VistaMemoria vista;
    test::GuardadoGrabado guardado;
    test::AbridorGuion abridor;
    std::unique_ptr<SeccionesEditor> secciones;

    explicit EditorEnMemoria(const std::function<void(db::Connection&)>& llenar) {
        llenar(base.bd());
        vista.textos[QStringLiteral("fpCodigo")] = QStringLiteral("1");
        ponRejillas(estado, rejillas);
        estado.sTipoActividad = QStringLiteral("O");
        secciones = std::make_unique<SeccionesEditor>(estado, vista, guardado, abridor);
        secciones->conectarEventos(numero_rejilla::RejillaExplotaciones);
        Seccion* a = estado.seccion(numero_rejilla::RejillaActividades);
        CargajgrRejilla(estado, vista, *a->jgr, a->estado->datos,
                        numero_rejilla::RejillaActividades, a->estado->bCambio);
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
