/*
 * Stores and reads the course rows of one request's technical service in SOL_TITULOS_SSTT. The
 * editor reads them into a grid with LeerCursos. On saving, GuardarCursosNuevos inserts the grid
 * rows still without CI_SOLICITUD and GuardarCentrosCursos writes the centre of stored rows marked
 * changed; after the commit, MarcarCursosGuardados stamps the added rows so a later save skips
 * them. RespaldarCursos and RestaurarCursos copy the service's rows to and from the backup request
 * code, each in its own transaction. New row ids come from one IdsCursos per operation, so rows
 * inserted together take consecutive ids.
 */
#include "detail/CursosServicio.h"

#include "common/DatosRejilla.h"
#include "platform/db/ConsultasGuardadas.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/text/FormatoEs.h"

#include <QDate>

namespace pi {

namespace {

const QString kTabla = QStringLiteral("SOL_TITULOS_SSTT");
// The bound values must follow this column order: row id, request, service, course, date, centre.
const QString kInsertar = QStringLiteral(
    "INSERT INTO SOL_TITULOS_SSTT (Id, CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO, CI_KEVO) "
    "VALUES (?, ?, ?, ?, ?, ?)");

// The date a course without one is stored with (read back and exported as 30/12/1899).
QDate fechaCero() {
    return QDate(1899, 12, 30);
}

// A key the grid lacks (column -1) or a column beyond the matrix reads as a null value instead of
// indexing out of range. A grid without "Modificada", for instance, yields "", so its rows are
// never taken as changed.
QVariant celda(const DatosRejilla& d, int fila, const char* clave) {
    const int c = d.columna(QString::fromLatin1(clave));
    return c >= 0 && c < d.matriz.columnas() ? d.matriz(c, fila) : QVariant();
}


// The service's rows under a request code (its own or the backup's), in the order stored.
db::Statement filasServicio(db::Connection& bd, qint64 solicitud, qint64 servicio) {
    // Ordered by row id, so a copy inserts the rows in their stored order and, with consecutive
    // new ids, keeps that order.
    db::Statement leer = bd.prepare(QStringLiteral(
        "SELECT CI_SERTEC, C_CURSO, F_CURSO, CI_KEVO FROM SOL_TITULOS_SSTT "
        "WHERE CI_SOLICITUD = ? AND CI_SERTEC = ? ORDER BY Id"));
    leer.bindAll({solicitud, servicio});
    return leer;
}

}  // namespace

// Callers test the result with isNull, which is true both for an empty cell and for a text that is
// no date.
QVariant fechaCurso(const QVariant& v) {
    const QDate f = text::fechaDeValor(v);
    return f.isValid() ? QVariant(f) : QVariant();
}

// Three outcomes: a blank text gives an empty string (the cell is cleared), an unreadable one
// gives nothing, and a readable one gives the date rewritten in the fixed format.
std::optional<QString> fechaTecleadaCurso(const QString& texto) {
    if (texto.trimmed().isEmpty()) return QString();
    const QDate fecha = text::leerFecha(texto);
    if (!fecha.isValid()) return std::nullopt;
    return text::formatoFecha(fecha);
}

// The comparison is exact and untrimmed, so a kind of " M" carries no date.
bool cursoConFecha(const QString& tipoActividad, const QString& curso) {
    return tipoActividad == QLatin1String("M") && curso != QLatin1String("9");
}

// Built once on first use; the reference stays valid for the rest of the program.
const QStringList& clavesCursos() {
    static const QStringList claves{
        QStringLiteral("CI_SOLICITUD"), QStringLiteral("CI_SERTEC"),   QStringLiteral("C_CURSO"),
        QStringLiteral("D_CURSO"),      QStringLiteral("F_CURSO"),     QStringLiteral("Modificada"),
        QStringLiteral("KEVO"),         QStringLiteral("CI_KEVO"),     QStringLiteral("D_OBS"),
        QStringLiteral("D_CENTRO"),     QStringLiteral("D_PROVINCIA"), QStringLiteral("D_MUNICIPIO")};
    return claves;
}

// The first id handed out is the value read itself, not one above it: a read of 41 gives 41, then
// 42 on the next call. Each IdsCursos reads anew, so every object starts from the value read at
// its first call.
qint64 IdsCursos::siguiente() {
    if (!siguiente_) {
        const QVariant v = bd_.scalar(db::textoConsulta(bd_, QStringLiteral("maximoIDCursos")));
        siguiente_ = v.isNull() || !v.isValid() ? 1 : v.toLongLong();
    }
    return (*siguiente_)++;
}

// A null cell, "", "0" or a non-numeric text all mean an added row.
bool esCursoGuardado(const QVariant& codigoSolicitud) {
    bool ok = false;
    const qint64 v = codigoSolicitud.toString().trimmed().toLongLong(&ok);
    return ok && v > 0;
}

void LeerCursos(db::Connection& bd, const QString& tipoActividad, qint64 codigo, qint64 servicio,
                DatosRejilla& cursos) {
    QString consulta;
    // Any kind other than "O" or "M" returns before anything is prepared, leaving the grid as it
    // was.
    if (tipoActividad == QLatin1String("O"))
        consulta = QStringLiteral("Cursos obtentores por solicitud");
    else if (tipoActividad == QLatin1String("M"))
        consulta = QStringLiteral("Cursos manipuladores por solicitud");
    else
        return;
    db::Statement s = bd.prepare(db::textoConsulta(bd, consulta));
    // The saved query takes the request code as parameter 1 and the service as parameter 2.
    s.bind(1, codigo);
    s.bind(2, servicio);
    LlenarDatosRejilla(s, cursos, clavesCursos());
}

void GuardarCursosNuevos(db::Connection& bd, qint64 codigo, qint64 servicio,
                         const QString& tipoActividad, const DatosRejilla& cursos) {
    IdsCursos ids(bd);
    db::Statement insertar = bd.prepare(kInsertar);
    // Rows with a CI_SOLICITUD are already stored and are skipped. A dated course with an empty
    // CI_KEVO stores centre 0, since that text converts to 0. If a row raises, the rows inserted
    // before it stay until the caller's transaction is rolled back.
    for (int fila = 0; fila < cursos.lNumFilas; ++fila) {
        if (!celda(cursos, fila, "CI_SOLICITUD").toString().trimmed().isEmpty()) continue;
        const QString curso = celda(cursos, fila, "C_CURSO").toString();
        QVariant fecha = fechaCero();
        qint64 centro = 0;
        if (cursoConFecha(tipoActividad, curso)) {
            fecha = fechaCurso(celda(cursos, fila, "F_CURSO"));
            // The editor's checks keep such a row out; it is never stored without its date.
            if (fecha.isNull())
                throw Fallo(errores::UsoNoValidoDeNulo,
                            QStringLiteral("El curso %1 no tiene una fecha válida.").arg(curso));
            centro = celda(cursos, fila, "CI_KEVO").toLongLong();
        }
        // The prepared insert is reset so it can be bound and run again for each row.
        insertar.reset();
        insertar.bindAll({ids.siguiente(), codigo, servicio, curso, fecha, centro});
        insertar.step();
    }
}

void GuardarCentrosCursos(db::Connection& bd, qint64 codigo, qint64 servicio,
                          const DatosRejilla& cursos) {
    for (int fila = 0; fila < cursos.lNumFilas; ++fila) {
        // Only stored rows whose Modificada is "2" and whose centre is not empty are written.
        if (!esCursoGuardado(celda(cursos, fila, "CI_SOLICITUD")) ||
            celda(cursos, fila, "Modificada").toString().trimmed() != QLatin1String("2"))
            continue;
        const QString centro = celda(cursos, fila, "CI_KEVO").toString().trimmed();
        if (centro.isEmpty()) continue;
        const QVariant fecha = celda(cursos, fila, "F_CURSO");
        const QVariant dia = fechaCurso(fecha);
        const QString curso = celda(cursos, fila, "C_CURSO").toString();
        // Without a readable date the row is matched as BorrarCursoGuardado matches it: a null or
        // blank F_CURSO, or exactly the text the cell holds.
        if (dia.isNull())
            bd.execute(QStringLiteral("UPDATE SOL_TITULOS_SSTT SET CI_KEVO = ? WHERE "
                                      "CI_SOLICITUD = ? AND CI_SERTEC = ? AND C_CURSO = ? AND "
                                      "(F_CURSO IS NULL OR TRIM(F_CURSO) = '' OR F_CURSO = ?)"),
                       {centro.toLongLong(), codigo, servicio, curso, fecha.toString()});
        else
            bd.execute(QStringLiteral("UPDATE SOL_TITULOS_SSTT SET CI_KEVO = ? WHERE "
                                      "CI_SOLICITUD = ? AND CI_SERTEC = ? AND C_CURSO = ? AND "
                                      "F_CURSO = ?"),
                       {centro.toLongLong(), codigo, servicio, curso, dia});
    }
}

void MarcarCursosGuardados(DatosRejilla& cursos, qint64 codigo, qint64 servicio) {
    const int cSol = cursos.columna(QStringLiteral("CI_SOLICITUD"));
    const int cSer = cursos.columna(QStringLiteral("CI_SERTEC"));
    const int cEst = cursos.columna(QStringLiteral("Modificada"));
    for (int fila = 0; fila < cursos.lNumFilas; ++fila) {
        // The service column is written on every row, stored ones included. CI_SOLICITUD and
        // Modificada 0 are written only where CI_SOLICITUD was empty, so a grid without that
        // column gets nothing but the service.
        if (cSer >= 0) cursos.matriz(cSer, fila) = servicio;
        if (cSol < 0 || !cursos.matriz(cSol, fila).toString().trimmed().isEmpty()) continue;
        cursos.matriz(cSol, fila) = codigo;
        if (cEst >= 0) cursos.matriz(cEst, fila) = 0;
    }
}

void RespaldarCursos(db::Connection& bd, qint64 codigo, qint64 servicio) {
    db::Transaction t(bd);
    IdsCursos ids(bd);
    db::Statement leer = filasServicio(bd, codigo, servicio);
    db::Statement insertar = bd.prepare(kInsertar);
    // Copies carry the backup code rather than codigo, so they fall outside the read's WHERE.
    // Earlier copies of the service are not removed here and stay beside the new ones until
    // BorrarRespaldoCursos runs.
    while (leer.step()) {
        insertar.reset();
        insertar.bindAll({ids.siguiente(), CodigoSolicitudRespaldo, leer.value(0), leer.value(1),
                          leer.value(2), leer.value(3)});
        insertar.step();
    }
    t.commit();
}

void RestaurarCursos(db::Connection& bd, qint64 codigo, qint64 servicio) {
    db::Transaction t(bd);
    IdsCursos ids(bd);
    db::Statement leer = filasServicio(bd, CodigoSolicitudRespaldo, servicio);
    db::Statement insertar = bd.prepare(kInsertar);
    while (leer.step()) {
        // A copy is skipped when the service already has any row of that course code, whatever its
        // date, so one stored row of a code keeps every copy of that code out.
        const QVariant existe = bd.scalar(
            QStringLiteral("SELECT 1 FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ? AND "
                           "CI_SERTEC = ? AND C_CURSO = ? LIMIT 1"),
            {codigo, leer.value(0), leer.value(1)});
        if (existe.isValid() && !existe.isNull()) continue;
        insertar.reset();
        insertar.bindAll({ids.siguiente(), codigo, leer.value(0), leer.value(1), leer.value(2),
                          leer.value(3)});
        insertar.step();
    }
    // This removes the copies of every service, not only this one, and the deletion is committed
    // together with the restored rows.
    BorrarRespaldoCursos(bd);
    t.commit();
}

void BorrarRespaldoCursos(db::Connection& bd) {
    bd.execute(QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ?"),
               {CodigoSolicitudRespaldo});
}

void BorrarCursoGuardado(db::Connection& bd, qint64 codigo, const QVariant& servicio,
                         const QString& curso, const QVariant& fecha) {
    // Course "9" is deleted by code alone: every row of it for the service, whatever its date.
    if (curso == QLatin1String("9")) {
        bd.execute(QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ? AND "
                                  "CI_SERTEC = ? AND C_CURSO = '9'"),
                   {codigo, servicio});
        return;
    }
    const QVariant dia = fechaCurso(fecha);
    if (dia.isNull()) {
        // No date to tell it by: the service's rows of that course whose date is missing or
        // is the text the grid shows (one that is no date).
        bd.execute(QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ? AND "
                                  "CI_SERTEC = ? AND C_CURSO = ? AND (F_CURSO IS NULL OR "
                                  "TRIM(F_CURSO) = '' OR F_CURSO = ?)"),
                   {codigo, servicio, curso, fecha.toString()});
        return;
    }
    // With a readable date, only the rows of that course on that day are deleted.
    bd.execute(QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = ? AND "
                              "CI_SERTEC = ? AND C_CURSO = ? AND F_CURSO = ?"),
               {codigo, servicio, curso, dia});
}

}  // namespace pi
