// The recognition request editor's parcels saver: a grouping's parcels, tens of thousands at a
// time, each tied to its UHC by name.
#include "api/CargaSolicitudes.h"
#include "api/GuardarSeccionesApi.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "common/EstadoSecciones.h"
#include "common/DatosRejilla.h"
#include "operator/CeldasGuardado.h"
#include "platform/db/Nulos.h"

#include <QHash>

#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kTabla = QStringLiteral("SOL_PARCELAS_API");

// The table's columns a parcel is written with, new or changed, and the grid's keys that hold
// them.
struct Columna {
    const char* tabla;
    const char* rejilla;
};
const Columna kColumnas[] = {
    {"C_PROVINCIA", "codprov"}, {"C_MUNICIPIO", "codmuni"},       {"C_POLIGONO", "Polígono"},
    {"C_PARCELA", "Parcela"},   {"RECINTO", "recinto"},           {"N_SUPERFICIE", "Superficie"},
    {"C_UNIDAD", "codunidad"},  {"CI_PRODUCTOR", "codproductor"}, {"CI_UHC", "coduhc"}};

}  // namespace

bool CompruebaGrabaUHC(GuardadoSeccionesApi& g, int fila) {
    return g.ejecutar("CompruebaGrabaUHC", [&] {
        DatosRejilla& parcelas = g.seccion(RejillaParcelas).datos;
        const QString nombre =
            vQuitarNulo(parcelas.matriz(columnaSeccion(parcelas, QStringLiteral("UHC")), fila))
                .toString();
        QVariant& celda = parcelas.matriz(columnaSeccion(parcelas, QStringLiteral("coduhc")), fila);
        celda = nombre.isEmpty() ? QVariant() : claveUHCPorNombre(g, nombre);
        return true;
    });
}

bool bGuardarParcelas(GuardadoSeccionesApi& g) {
    const bool bien = g.ejecutar("bGuardarParcelas", [&] {
        DatosRejilla& datos = g.seccion(RejillaParcelas).datos;
        SeccionPorEstado s;
        s.numero = RejillaParcelas;
        s.tabla = kTabla;
        s.claveRejilla = QStringLiteral("codparc");
        s.claveTabla = QStringLiteral("CI_PARCELA");
        s.claveSolicitud = QStringLiteral("codsol");
        if (datos.lNumFilas == 0) return GuardarPorEstado(g, s);

        QStringList nombres;
        std::vector<int> posiciones;
        for (const Columna& c : kColumnas) {
            nombres << QString::fromLatin1(c.tabla);
            posiciones.push_back(columnaSeccion(datos, QString::fromUtf8(c.rejilla)));
        }
        const auto en = [&](const char* n) { return nombres.indexOf(QLatin1String(n)); };
        const int vSup = en("N_SUPERFICIE"), vUHC = en("CI_UHC");
        const int cClave = columnaSeccion(datos, s.claveRejilla);
        const int cNombreUHC = columnaSeccion(datos, QStringLiteral("UHC"));
        const int cUHC = posiciones[size_t(vUHC)];
        QStringList nombresNueva = nombres;
        nombresNueva << QStringLiteral("CI_SOLICITUD") << s.claveTabla;
        // Many parcels are saved at a time: each is bound straight from its cells.
        const QString donde = QStringLiteral("CI_SOLICITUD = ? AND CI_PARCELA = ?");
        const auto actualizacion = g.dao.PrepararEscritura(kTabla, nombres, donde);
        const auto insercion = g.dao.PrepararEscritura(kTabla, nombresNueva, donde);

        // UHC names already linked in this save: each name is looked up (or created) once.
        QHash<QString, QVariant> uhcs;
        QVariantList valores;
        valores.reserve(nombresNueva.size());
        s.guardarFila = [&](int fila, bool nueva) {
            const QString nombre = vQuitarNulo(datos.matriz(cNombreUHC, fila)).toString();
            if (auto it = uhcs.constFind(nombre); it != uhcs.cend()) {
                datos.matriz(cUHC, fila) = *it;
            } else {
                if (!CompruebaGrabaUHC(g, fila)) return false;
                uhcs.insert(nombre, datos.matriz(cUHC, fila));
            }
            valores.clear();
            for (int c : posiciones) valores << datos.matriz(c, fila);
            valores[vSup] =
                numeroGuardado(datos.matriz(posiciones[size_t(vSup)], fila), "N_SUPERFICIE", fila);
            if (!nueva)
                return actualizacion->Actualizar(
                    valores, {g.solicitud.codigo,
                              enteroGuardado(datos.matriz(cClave, fila), "CI_PARCELA", fila)});
            valores << g.solicitud.codigo << datos.matriz(cClave, fila);
            insercion->Nuevo(valores);
            return true;
        };
        return GuardarPorEstado(g, s);
    });
    // UHCs created for parcels show in their grid: the grid is read again once.
    if (bien && g.recargarUHC) {
        g.recargarUHC = false;
        CargarSeccion(g.estado, g.vista, RejillaUHC);
    }
    return bien;
}

}  // namespace pi
