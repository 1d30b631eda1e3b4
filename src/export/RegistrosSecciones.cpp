// The records of the request's sections: technical services with their courses, crop units,
// producers, grouping parcels, member groupings and presented documents.
#include "app/Globales.h"
#include "export/DocumentosMostrados.h"
#include "export/LecturaExportacion.h"
#include "export/ParcelasSinFila.h"
#include "export/Registros.h"

namespace pi {

namespace {

// A plain writer: every row of the table for the request, one line each.
bool exportaTabla(ContextoExportacion& c, const char* tipo, const QString& sql,
                  const std::function<void(ConsultaExportacion&, ValoresCampos&)>& completar = {}) {
    // The statement is bound with the request code alone, so `sql` must hold a single placeholder,
    // the request column.
    ConsultaExportacion& q = c.lectura.consulta(sql);
    q.abrir({c.codigo});
    // With a `completar`, a lambda hands it the query, because escribirFilas's callback receives
    // only the values.
    if (!completar) return escribirFilas(c, q, disposicion(tipo, c));
    return escribirFilas(c, q, disposicion(tipo, c), [&](ValoresCampos& v) { completar(q, v); });
}

}  // namespace

// Writes each SER line with DIRECTOR and T_PLANESTUDIOS as "S" or "N", then that service's CUR
// lines right after it, so every service's courses follow their own line in the file.
bool ExportaServiciosTecnicos(ContextoExportacion& c) {
    return EjecutarEscritor("ExportaServiciosTecnicos", [&] {
        const DisposicionRegistro& d = disposicion("SER", c);
        const int director = d.indice("DIRECTOR");
        const int plan = d.indice("T_PLANESTUDIOS");
        ConsultaExportacion& q = c.lectura.consulta(QStringLiteral(
            "SELECT * FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ? ORDER BY Id"));
        q.abrir({c.codigo});
        while (q.siguiente()) {
            // A new list for each row, holding only the two marks; q.campos fills the other fields
            // from the row.
            ValoresCampos v(d.campos.size());
            v[size_t(director)] = marcaSiNo(q.campo("DIRECTOR"));
            v[size_t(plan)] = marcaSiNo(q.campo("T_PLANESTUDIOS"));
            if (!c.salida.escribir(d, q.campos(d, v))) return rechazarEnFila(c, d, q);
            // If a course line fails, the remaining services are not written; the course writer
            // has already reported the failure.
            if (!ExportaCursos(c, q.campo("CI_SERTEC"))) return false;
        }
        return true;
    });
}

bool ExportaCursos(ContextoExportacion& c, const QVariant& servicio) {
    return EjecutarEscritor("ExportaCursos", [&] {
        // Backup courses live under another request code and never match.
        ConsultaExportacion& q = c.lectura.consulta(
            QStringLiteral("SELECT * FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ? AND "
                           "CI_SERTEC = ? ORDER BY Id"));
        // Bound with the request code and the service's CI_SERTEC, so only that service's courses
        // are read.
        q.abrir({c.codigo, servicio});
        return escribirFilas(c, q, disposicion("CUR", c));
    });
}

bool ExportaUHCs(ContextoExportacion& c) {
    return EjecutarEscritor("ExportaUHCs", [&] {
        return exportaTabla(
            c, "UHC", QStringLiteral("SELECT * FROM SOL_UHCS WHERE CI_SOLICITUD = ? ORDER BY Id"));
    });
}

bool ExportaProductores(ContextoExportacion& c) {
    return EjecutarEscritor("ExportaProductores", [&] {
        // The field's place is looked up once, before any row is read.
        const int rotacion = disposicion("PRO", c).indice("L_ROTACION");
        return exportaTabla(
            c, "PRO",
            QStringLiteral("SELECT * FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ? ORDER BY Id"),
            [&](ConsultaExportacion& q, ValoresCampos& v) {
                // The rotation mark goes out as "S" or "N", whatever form it was stored in.
                v[size_t(rotacion)] = marcaSiNo(q.campo("L_ROTACION"));
            });
    });
}

bool ExportaParcelas(ContextoExportacion& c) {
    return EjecutarEscritor("ExportaParcelas", [&] {
        const DisposicionRegistro& d = disposicion("PAR", c);
        const int unidad = d.indice("C_UNIDAD");
        // Built once for all rows; with `agricola` false, only the agrological unit is handed
        // over, not the producer.
        const NumerosOcultos ocultos(c, d, false);
        return exportaTabla(
            c, "PAR",
            QStringLiteral("SELECT * FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = ? ORDER BY Id"),
            [&](ConsultaExportacion& q, ValoresCampos& v) {
                // A unit read as hectares goes out as "HAS."; any other unit as stored.
                v[size_t(unidad)] = unidadExportada(q);
                ocultos.poner(q, v);
                // Only the producer and UHC are checked here. The row is still written, but the
                // flag makes the run keep no file. With no FilasNombradas in the context, nothing
                // is checked.
                if (c.filasNombradas && c.filasNombradas->faltaAlguna(q, false))
                    c.estado.parcelaSinFila = true;
            });
    });
}

bool ExportaAPIsUnion(ContextoExportacion& c) {
    return EjecutarEscritor("ExportaAPIsUnion", [&] {
        return exportaTabla(
            c, "UNI",
            QStringLiteral("SELECT * FROM SOL_APIS_UNION WHERE CI_SOLICITUD = ? ORDER BY Id"));
    });
}

bool ExportaDocumentos(ContextoExportacion& c) {
    return EjecutarEscritor("ExportaDocumentos", [&] {
        // Each presented document with the mark its grid shows, whatever was stored with it.
        const QHash<QString, DocumentoMostrado> mostrados = documentosMostrados(
            baseDatosAbierta(), c.codigo, c.tipoActividad, QDateTime::currentDateTime());
        const int obligatorio = disposicion("DOC", c).indice("L_OBLIGATORIO");
        return exportaTabla(
            c, "DOC",
            QStringLiteral("SELECT * FROM SOL_DOCUMENTOS WHERE CI_SOLICITUD = ? AND "
                           "F_PRESENTACION IS NOT NULL AND F_PRESENTACION <> '' ORDER BY Id"),
            [&](ConsultaExportacion& q, ValoresCampos& v) {
                const auto m = mostrados.constFind(q.campo("C_DOCUMENTO").toString());
                // A document the grid lists takes the grid's mark; any other keeps its stored
                // L_OBLIGATORIO.
                v[size_t(obligatorio)] =
                    m != mostrados.cend() ? QVariant(m->marca) : q.campo("L_OBLIGATORIO");
            });
    });
}

}  // namespace pi
