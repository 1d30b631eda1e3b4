// The agricultural parcels' saver: the parcels of the selected production activity.
#include "app/cClaseDatosDAO.h"
#include "operator/CeldasGuardado.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"
#include "operator/ReglasSecciones.h"

#include <QHash>

#include <optional>
#include <vector>

namespace pi {

using namespace numero_rejilla;

namespace {

const QString kTabla = QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS");

// Columns stored as the cell holds them, in the order they are set.
const char* const kTalCual[] = {"C_POLIGONO", "C_PARCELA", "RECINTO"};
const char* const kTrasTipo[] = {"C_VARIEDAD", "CI_PRODUCTOR", "C_UNIDAD"};
const char* const kTrasSuperficie[] = {"C_PROVINCIA", "C_MUNICIPIO"};
const char* const kTrasServicio[] = {"C_NORDENCE",  "C_IDPARCELA", "C_DIGOPC",
                                     "C_CICLO1",    "C_VARCICLO1", "C_CICLO2",
                                     "C_VARCICLO2", "C_CICLO3",    "C_VARCICLO3"};

QString tipoSuperficie(const QVariant& celda) {
    const QString t = celda.toString();
    if (t == QLatin1String("Secano")) return QStringLiteral("S");
    if (t == QString::fromUtf8("Regadío")) return QStringLiteral("R");
    return QStringLiteral("*");
}

struct Columna {
    QString nombre;
    int posicion;
};

template <size_t N>
std::vector<Columna> columnas(const DatosRejilla& datos, const char* const (&a)[N]) {
    std::vector<Columna> r;
    for (const char* n : a) {
        const QString nombre = QString::fromLatin1(n);
        r.push_back({nombre, columnaSeccion(datos, nombre)});
    }
    return r;
}

}  // namespace

bool bGuardarExplot(Guardado& g) {
    return g.ejecutar("bGuardarExplot", [&] {
        DatosRejilla& datos = g.seccion(RejillaExplotaciones).datos;
        SeccionPorEstado s;
        s.numero = RejillaExplotaciones;
        s.tabla = kTabla;
        s.claveRejilla = QStringLiteral("CI_EXPLOTACION");
        s.claveTabla = QStringLiteral("CI_EXPLOTACION");
        if (datos.lNumFilas == 0) return GuardarPorEstado(g, s);

        const auto col = [&](const char* clave) {
            return columnaSeccion(datos, QString::fromLatin1(clave));
        };
        const int cClave = col("CI_EXPLOTACION"), cReg = col("C_REGLAMENTO"),
                  cProd = col("C_PRODUCTO"), cTipo = col("TIPO_SUPERFICIE"),
                  cSup = col("N_SUPERFICIE"), cServ = col("CI_SERTEC"),
                  cTitulo = col("T_TITULACION"), cNombreUHC = col("D_UHC"), cUHC = col("CI_UHC");
        const std::vector<Columna> talCual = columnas(datos, kTalCual);
        const std::vector<Columna> trasTipo = columnas(datos, kTrasTipo);
        const std::vector<Columna> trasSuperficie = columnas(datos, kTrasSuperficie);
        const std::vector<Columna> trasServicio = columnas(datos, kTrasServicio);

        // The selected activity's codes stand in for a row's empty ones.
        const std::optional<qint64> codReg = entero(g.estado.lblCodReg);
        const QVariant regActividad = codReg ? QVariant(*codReg) : QVariant();
        const QString prodActividad = g.estado.lblCodProd;
        QVariant reglamento;
        QString producto;
        const auto actividad = [&](int fila) {
            const QVariant r = datos.matriz(cReg, fila);
            reglamento = celdaVacia(r) ? regActividad : enteroGuardado(r, "C_REGLAMENTO", fila);
            const QVariant p = datos.matriz(cProd, fila);
            producto = celdaVacia(p) ? prodActividad : p.toString();
        };

        // UHC names already linked in this save: each name is looked up (or created) once.
        QHash<QString, QVariant> uhcs;
        const QString ciUHC = QStringLiteral("CI_UHC");
        const auto pon = [&](const QString& columna, const QVariant& valor) {
            g.dao.campo(kTabla, columna, valor);
        };
        const auto copia = [&](const std::vector<Columna>& cs, int fila) {
            for (const Columna& c : cs) pon(c.nombre, datos.matriz(c.posicion, fila));
        };

        s.donde = [&](int fila) {
            actividad(fila);
            const QVariant clave = datos.matriz(cClave, fila);
            return Condicion{QStringLiteral("CI_SOLICITUD = ? AND CI_EXPLOTACION = ? AND "
                                            "C_REGLAMENTO = ? AND C_PRODUCTO = ?"),
                             {g.solicitud.codigo, enteroGuardado(clave, "CI_EXPLOTACION", fila),
                              reglamento, producto}};
        };
        s.columnas = [&](int fila, bool nueva) {
            actividad(fila);
            copia(talCual, fila);
            pon(QStringLiteral("TIPO_SUPERFICIE"), tipoSuperficie(datos.matriz(cTipo, fila)));
            copia(trasTipo, fila);
            pon(QStringLiteral("N_SUPERFICIE"),
                numeroGuardado(datos.matriz(cSup, fila), "N_SUPERFICIE", fila));
            copia(trasSuperficie, fila);
            pon(QStringLiteral("CI_SERTEC"),
                celdaVacia(datos.matriz(cTitulo, fila))
                    ? QVariant()
                    : enteroGuardado(datos.matriz(cServ, fila), "CI_SERTEC", fila));
            copia(trasServicio, fila);
            // Every saved parcel loses its code: it is computed again before an export.
            pon(QStringLiteral("C_PARCELAAG"), QVariant());
            const QString nombre = datos.matriz(cNombreUHC, fila).toString();
            if (auto it = uhcs.constFind(nombre); !nombre.isEmpty() && it != uhcs.cend()) {
                datos.matriz(cUHC, fila) = *it;
                pon(ciUHC, *it);
            } else {
                if (!CompruebaGrabaUHC(g, fila)) return false;
                if (!nombre.isEmpty()) uhcs.insert(nombre, g.dao.campo(kTabla, ciUHC));
            }
            if (nueva) {
                pon(QStringLiteral("C_REGLAMENTO"), reglamento);
                pon(QStringLiteral("C_PRODUCTO"), producto);
            }
            return true;
        };
        s.despues = [&](int fila, bool) {
            datos.matriz(cReg, fila) = reglamento;
            datos.matriz(cProd, fila) = producto;
        };
        return GuardarPorEstado(g, s);
    });
}

}  // namespace pi
