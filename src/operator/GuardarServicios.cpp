// The technical services' saver, with the courses that new or changed services carry.
#include "app/Errores.h"
#include "app/cClaseDatosDAO.h"
#include "common/LimpiarSolicitud.h"
#include "operator/CeldasGuardado.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"
#include "operator/ReglasSecciones.h"
#include "operator/VistaEditor.h"

#include <optional>
#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kServicios = QStringLiteral("SOL_SERVICIOS_TECNICOS");
const QString kCursos = QStringLiteral("SOL_TITULOS_SSTT");

// Course matrix positions.
constexpr int kCursoSolicitud = 0;
constexpr int kCursoServicio = 1;
constexpr int kCursoCodigo = 2;
constexpr int kCursoFecha = 4;
constexpr int kCursoEstado = 5;
constexpr int kCursoCentro = 7;

// Stores the courses marked changed under the service's key from before the save (`antes`),
// under its key now, and re-keys them in the course matrix. A course date that is no date
// names the service's row (`servicio`), the row the user sees.
void guardarCursos(Guardado& g, const std::optional<qint64>& antes, const QVariant& ahora,
                   int servicio) {
    if (!antes) return;
    DatosRejilla& cursos = g.estado.cursos.datosCursos;
    for (int fila = 0; fila < cursos.lNumFilas; ++fila) {
        MatrizRejilla& m = cursos.matriz;
        const QVariant marca = m(kCursoEstado, fila);
        if (marca.isNull() || marca.toInt() == 0 || entero(m(kCursoServicio, fila)) != antes)
            continue;
        const auto pon = [&](const char* columna, const QVariant& valor) {
            g.dao.campo(kCursos, QString::fromLatin1(columna), valor);
        };
        g.dao.VaciarFila(kCursos);
        pon("C_CURSO", m(kCursoCodigo, fila));
        pon("F_CURSO", fechaGuardada(m(kCursoFecha, fila), "F_CURSO", servicio));
        pon("CI_SOLICITUD", g.solicitud.codigo);
        pon("CI_SERTEC", ahora);
        // The training centre too, so that no course loses it.
        pon("CI_KEVO", enteroGuardado(m(kCursoCentro, fila), "CI_KEVO", fila));
        g.dao.Nuevo(kCursos, false);
        m(kCursoEstado, fila) = QVariant::fromValue<qint16>(0);
        m(kCursoSolicitud, fila) = g.solicitud.textoCodigo;
        m(kCursoServicio, fila) = ahora;
    }
}

void mostrarDirector(Guardado& g) {
    try {
        const QString director = sDatosDirectorTecnico(g.solicitud.codigo);
        g.vista.ponDirector(director.isEmpty()
                                ? QString::fromUtf8("EL DIRECTOR/A TÉCNICO NO ESTÁ ESTABLECIDO AÚN")
                                : director);
    } catch (const std::exception& e) {
        // The services are saved: the line keeps its text and the save goes on.
        MostrarError(e, g.vista.nombre(), QStringLiteral("bGuardarServTec"),
                     QString::fromUtf8(e.what()));
    }
}

}  // namespace

bool bGuardarServTec(Guardado& g) {
    const bool guardado = g.ejecutar("bGuardarServTec", [&] {
        DatosRejilla& datos = g.seccion(RejillaServTecnicos).datos;
        SeccionPorEstado s;
        s.numero = RejillaServTecnicos;
        s.tabla = kServicios;
        s.claveRejilla = QStringLiteral("CI_SERTEC");
        s.claveTabla = QStringLiteral("CI_SERTEC");
        if (datos.lNumFilas == 0) return GuardarPorEstado(g, s);

        const auto col = [&](const char* clave) {
            return columnaSeccion(datos, QString::fromLatin1(clave));
        };
        const int cClave = col("CI_SERTEC"), cTipo = col("T_TIPO"), cPostgrado = col("T_POSTGRADO");
        const auto celda = [&](int fila, const char* clave) {
            return datos.matriz(col(clave), fila);
        };
        const auto pon = [&](const char* columna, const QVariant& valor) {
            g.dao.campo(kServicios, QString::fromLatin1(columna), valor);
        };
        const auto copia = [&](int fila, std::initializer_list<const char*> claves) {
            for (const char* c : claves) pon(c, celda(fila, c));
        };

        // Each row's key before the save (a new service's provisional one): its courses carry
        // it.
        std::vector<std::optional<qint64>> antes;
        for (int fila = 0; fila < datos.lNumFilas; ++fila)
            antes.push_back(entero(datos.matriz(cClave, fila)));
        s.donde = [&](int fila) {
            const QVariant clave = datos.matriz(cClave, fila);
            return Condicion{QStringLiteral("CI_SOLICITUD = ? AND CI_SERTEC = ?"),
                             {g.solicitud.codigo, enteroGuardado(clave, "CI_SERTEC", fila)}};
        };
        s.columnas = [&](int fila, bool nueva) {
            guardarCursos(g, antes[static_cast<size_t>(fila)],
                          enteroGuardado(datos.matriz(cClave, fila), "CI_SERTEC", fila), fila);
            std::optional<QString> tipo = letraTipoServicio(datos.matriz(cTipo, fila));
            if (tipo)
                pon("T_TIPO", *tipo);
            else if (!nueva)
                tipo = g.dao.campo(kServicios, QStringLiteral("T_TIPO")).toString();
            copia(fila, {"C_TITULACION", "T_TITULACION"});
            pon("T_POSTGRADO", postgradoValido(datos.matriz(cPostgrado, fila))
                                   ? QStringLiteral("S")
                                   : QStringLiteral("N"));
            for (const char* c : {"F_POSTGRADO", "F_TITULACION"})
                pon(c, fechaGuardada(celda(fila, c), c, fila));
            if (tipo == QLatin1String("P")) {
                // The operator holds the qualification: the holder as the header shows it now.
                pon("T_DNINIF_ST", g.solicitud.cifNif);
                pon("T_APELLIDO1_ST", g.solicitud.apellido1);
                pon("T_APELLIDO2_ST", g.solicitud.apellido2);
                pon("T_NOMBRE_ST", g.solicitud.nombre);
            } else {
                copia(fila, {"T_DNINIF_ST", "T_APELLIDO1_ST", "T_APELLIDO2_ST", "T_NOMBRE_ST"});
            }
            copia(fila, {"T_RAZONSOCIAL", "T_CIFNIF"});
            pon("DIRECTOR", celda(fila, "Director"));
            copia(fila, {"T_PLANESTUDIOS"});
            return true;
        };
        return GuardarPorEstado(g, s);
    });
    if (guardado) mostrarDirector(g);
    return guardado;
}

}  // namespace pi
