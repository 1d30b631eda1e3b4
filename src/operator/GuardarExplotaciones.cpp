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

// The parcels' table; its rows are keyed by request, parcel number, regulation and product.
const QString kTabla = QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS");

// The columns a saved parcel is written with, new or changed.
const char* const kColumnas[] = {
    "C_POLIGONO",  "C_PARCELA",    "RECINTO",     "TIPO_SUPERFICIE", "C_VARIEDAD", "CI_PRODUCTOR",
    "C_UNIDAD",    "N_SUPERFICIE", "C_PROVINCIA", "C_MUNICIPIO",     "CI_SERTEC",  "C_NORDENCE",
    "C_IDPARCELA", "C_DIGOPC",     "C_CICLO1",    "C_VARCICLO1",     "C_CICLO2",   "C_VARCICLO2",
    "C_CICLO3",    "C_VARCICLO3",  "C_PARCELAAG", "CI_UHC"};
// A new parcel's, after those.
const char* const kColumnasNueva[] = {"C_REGLAMENTO", "C_PRODUCTO", "CI_SOLICITUD",
                                      "CI_EXPLOTACION"};

// "Secano" gives "S", "Regadío" gives "R"; any other text, empty included, gives "*".
QString tipoSuperficie(const QVariant& celda) {
    const QString t = celda.toString();
    if (t == QLatin1String("Secano")) return QStringLiteral("S");
    if (t == QString::fromUtf8("Regadío")) return QStringLiteral("R");
    return QStringLiteral("*");
}

}  // namespace

bool bGuardarExplot(Guardado& g) {
    return g.ejecutar("bGuardarExplot", [&] {
        DatosRejilla& datos = g.seccion(RejillaExplotaciones).datos;
        // GuardarPorEstado walks the rows by state and calls guardarFila for each changed one and
        // then despues.
        SeccionPorEstado s;
        s.numero = RejillaExplotaciones;
        s.tabla = kTabla;
        s.claveRejilla = QStringLiteral("CI_EXPLOTACION");
        s.claveTabla = QStringLiteral("CI_EXPLOTACION");
        // An empty grid skips the column lookups and the prepared statements and is stored with no
        // row callbacks.
        if (datos.lNumFilas == 0) return GuardarPorEstado(g, s);

        const auto col = [&](const char* clave) {
            return columnaSeccion(datos, QString::fromLatin1(clave));
        };
        const int cClave = col("CI_EXPLOTACION"), cReg = col("C_REGLAMENTO"),
                  cProd = col("C_PRODUCTO"), cTipo = col("TIPO_SUPERFICIE"),
                  cSup = col("N_SUPERFICIE"), cServ = col("CI_SERTEC"),
                  cTitulo = col("T_TITULACION"), cNombreUHC = col("D_UHC"), cUHC = col("CI_UHC");
        // `nombres` and `posiciones` run in parallel: the name of each written column and its
        // matrix column, which gives the order of `valores`.
        QStringList nombres;
        std::vector<int> posiciones;
        for (const char* n : kColumnas) {
            nombres << QString::fromLatin1(n);
            posiciones.push_back(columnaSeccion(datos, nombres.last()));
        }
        const auto en = [&](const char* n) { return nombres.indexOf(QLatin1String(n)); };
        const int vTipo = en("TIPO_SUPERFICIE"), vSup = en("N_SUPERFICIE"), vServ = en("CI_SERTEC"),
                  vParcelaAg = en("C_PARCELAAG"), vUHC = en("CI_UHC");
        // The insert's columns are the update's followed by the four of kColumnasNueva, matching
        // the four values appended to an insert.
        QStringList nombresNueva = nombres;
        for (const char* n : kColumnasNueva) nombresNueva << QString::fromLatin1(n);
        // Many parcels are saved at a time: each is bound straight from its cells.
        const QString donde = QStringLiteral(
            "CI_SOLICITUD = ? AND CI_EXPLOTACION = ? AND C_REGLAMENTO = ? AND C_PRODUCTO = ?");
        // Both statements are prepared once, before any row, and reused for every parcel.
        const auto actualizacion = g.dao.PrepararEscritura(kTabla, nombres, donde);
        const auto insercion = g.dao.PrepararEscritura(kTabla, nombresNueva, donde);

        // The selected activity's codes stand in for a row's empty ones.
        const std::optional<qint64> codReg = entero(g.estado.lblCodReg);
        const QVariant regActividad = codReg ? QVariant(*codReg) : QVariant();
        const QString prodActividad = g.estado.lblCodProd;
        // Kept outside the row function so that despues can write back the codes the last stored
        // row used.
        QVariant reglamento;
        QString producto;

        // UHC names already linked in this save: each name is looked up (or created) once.
        QHash<QString, QVariant> uhcs;
        QVariantList valores;
        // Room for the longest list, the insert's, so appending its four keys does not grow it.
        valores.reserve(nombresNueva.size());

        s.guardarFila = [&](int fila, bool nueva) {
            const QVariant r = datos.matriz(cReg, fila);
            // An empty cell takes the selected activity's code: an empty C_REGLAMENTO with
            // lblCodReg "12" stores 12.
            reglamento = celdaVacia(r) ? regActividad : enteroGuardado(r, "C_REGLAMENTO", fila);
            const QVariant p = datos.matriz(cProd, fila);
            producto = celdaVacia(p) ? prodActividad : p.toString();

            valores.clear();
            for (int c : posiciones) valores << datos.matriz(c, fila);
            // These positions replace the raw cell copied above with its stored form.
            valores[vTipo] = tipoSuperficie(datos.matriz(cTipo, fila));
            valores[vSup] = numeroGuardado(datos.matriz(cSup, fila), "N_SUPERFICIE", fila);
            // The technical service is stored only when the row has a T_TITULACION; otherwise
            // CI_SERTEC is Null.
            valores[vServ] = celdaVacia(datos.matriz(cTitulo, fila))
                                 ? QVariant()
                                 : enteroGuardado(datos.matriz(cServ, fila), "CI_SERTEC", fila);
            // Every saved parcel loses its code: it is computed again before an export.
            valores[vParcelaAg] = QVariant();
            const QString nombre = datos.matriz(cNombreUHC, fila).toString();
            // No name gives a Null UHC; a name seen earlier in this save reuses its code and
            // writes it into the row; a new name goes to CompruebaGrabaUHC, which sets the row's
            // CI_UHC cell, then read and cached here. Two rows named the same reach
            // CompruebaGrabaUHC only once.
            if (nombre.isEmpty()) {
                valores[vUHC] = QVariant();
            } else if (auto it = uhcs.constFind(nombre); it != uhcs.cend()) {
                datos.matriz(cUHC, fila) = *it;
                valores[vUHC] = *it;
            } else {
                // CompruebaGrabaUHC has already reported the failure, so false is passed straight
                // on.
                if (!CompruebaGrabaUHC(g, fila)) return false;
                valores[vUHC] = datos.matriz(cUHC, fila);
                uhcs.insert(nombre, valores[vUHC]);
            }
            // The update is bound by the four values of `donde`: request code, parcel number,
            // regulation and product.
            if (!nueva)
                return actualizacion->Actualizar(
                    valores, {g.solicitud.codigo,
                              enteroGuardado(datos.matriz(cClave, fila), "CI_EXPLOTACION", fila),
                              reglamento, producto});
            // Appended in the order of kColumnasNueva: regulation, product, request code text,
            // parcel number.
            valores << reglamento << producto << g.solicitud.textoCodigo
                    << datos.matriz(cClave, fila);
            insercion->Nuevo(valores);
            return true;
        };
        // Runs right after the same row's guardarFila, since reglamento and producto hold only the
        // last row's codes; an empty cell then shows the activity's code.
        s.despues = [&](int fila, bool) {
            datos.matriz(cReg, fila) = reglamento;
            datos.matriz(cProd, fila) = producto;
        };
        return GuardarPorEstado(g, s);
    });
}

}  // namespace pi
