/*
 * Turns a comma-separated code list into bound values, reads the active documents not in it into a
 * DatosRejilla, and maps the picker's selected rows back to one column's values. Rows are given
 * from 1 and read from the grid's 0-based matrix.
 */
#include "detail/SeleccionDocumentos.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "common/FunSentencias.h"

namespace pi {

QVariantList CodigosListaId(const QString& listaId) {
    QVariantList codigos;
    // Example: "3, x,,7" gives 3, "x" and 7; the empty entry between the commas is dropped.
    for (const QString& parte : listaId.split(QLatin1Char(','))) {
        const QString entrada = parte.trimmed();
        if (entrada.isEmpty()) continue;
        bool entero = false;
        const qint64 codigo = entrada.toLongLong(&entero);
        codigos << (entero ? QVariant(codigo) : QVariant(entrada));
    }
    return codigos;
}

void CargarDocumentosDisponibles(const QString& vista, const QString& listaId,
                                 DatosRejilla& datos) {
    if (!vista.isEmpty()) {
        // No view is defined for the picker: it lists nothing rather than guess one.
        datos = DatosRejilla{};
        return;
    }
    // The codes reach the statement only as bound values, never spliced into its text.
    const SentenciaSql s = sSqlDocumentosDisponibles(CodigosListaId(listaId));
    const Instantanea lista = accesoDatosAbierto().LeerLista(s.texto, s.valores);
    MatrizRejilla matriz;
    for (const QVariantList& fila : lista.filas()) matriz.anadirFila(fila);
    // The list's own fields are its columns, also when no document is left.
    PonerMatrizLeida(datos, std::move(matriz), lista.columnas(), lista.columnas());
}

QString TextoEstadoSeleccion(int seleccionadas) {
    // Any count but 1 takes the plural, so 0 gives "0 documentos seleccionados ", with the
    // trailing space kept.
    const QString plural = seleccionadas == 1 ? QString() : QStringLiteral("s");
    return QStringLiteral("%1 documento%2 seleccionado%2 ").arg(seleccionadas).arg(plural);
}

QVariantList ValoresSeleccionados(const DatosRejilla& datos, const QString& campoId,
                                  const std::vector<int>& filas) {
    // A negative column means the grid has no field of that name.
    const int columna = datos.columna(campoId);
    if (columna < 0)
        throw ErrorRejilla(errores::FueraDeIntervalo,
                           QStringLiteral("La lista no tiene la columna %1.").arg(campoId));
    QVariantList valores;
    // Rows are 1-based: rows {2, 5} read matrix rows 1 and 4, in the order given, duplicates
    // included.
    for (int fila : filas) valores << datos.matriz(columna, fila - 1);
    return valores;
}

}  // namespace pi
