/*
 * Builds the default database from SQL scripts and tab-separated data files, finds or creates the
 * key held in a program folder's pi.ini, and installs a built database as pi.mdb in that folder.
 * crearBaseDatosPorDefecto builds into "<salida>.tmp", and only a finished build takes the place
 * of `salida`. Each script runs in its own transaction, and each data file loads in one
 * transaction through a single prepared INSERT reused for every row. instalarBaseDatosPorDefecto
 * takes the folder with CarpetaTomada before anything else and holds it to the end. It writes the
 * key before pi.mdb and creates VPIFLAG.TXT last. Failures are raised as db::Error, with a full
 * disk kept apart as errores::DiscoLleno.
 */
#include "app/BaseDatosPorDefecto.h"

#include "app/ConsultasRecreadas.h"
#include "platform/core/Contexto.h"
#include "platform/core/CopiaEnMarcha.h"
#include "platform/core/AperturaSinEnlace.h"
#include "platform/core/EscrituraEntera.h"
#include "platform/core/MotivosFichero.h"
#include "platform/core/CuentaAjena.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace pi {

namespace {

// Raises a permission error whose text gets the path, in native separators, in place of %1.
[[noreturn]] void falloFichero(const QString& texto, const QString& ruta) {
    throw db::Error(errores::SinPermiso, texto.arg(QDir::toNativeSeparators(ruta)),
                    QStringLiteral("BaseDatosPorDefecto"));
}

// Runs the whole script as one exec inside one transaction, committed only when exec returns; an
// engine error gets the script's file name, without its folder, as its source before it is raised
// again.
void ejecutarGuion(db::Connection& conn, const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) falloFichero(QStringLiteral("No se puede leer %1."), ruta);
    try {
        db::Transaction t(conn);
        conn.exec(QString::fromUtf8(f.readAll()));
        t.commit();
    } catch (db::Error& e) {
        e.setFuente(QFileInfo(ruta).fileName());
        throw;
    }
}

// The code tables' data files: datos/<TABLE>.tsv, UTF-8, tab-separated, the first line the
// table's own column names, one row per line, an empty field NULL.
constexpr auto kCarpetaDatos = QLatin1String("datos");

// Raises a generic error whose source is the data file as "datos/<name>".
[[noreturn]] void falloDatos(const QString& fuente, const QString& texto) {
    throw db::Error(errores::Generico, texto, fuente);
}

// A column as table_info reports it; valorCampo uses tipo to convert each field.
struct Columna {
    QString nombre;  // as the schema spells it
    QString tipo;    // declared type, upper case
};

// The table as the schema names it and its columns; no name when there is no such table.
QString tablaDelEsquema(db::Connection& conn, const QString& nombre, QList<Columna>& columnas) {
    // The case-insensitive match lets datos/codigos.tsv fill table CODIGOS; the schema's own
    // spelling is returned and used, quoted, in the later SQL.
    const QString tabla =
        conn.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                   "AND lower(name) = lower(?1)"),
                    {nombre})
            .toString();
    // An empty name leaves `columnas` untouched; the caller takes it as "no such table".
    if (tabla.isEmpty()) return {};
    // table_info takes no parameter; the name comes from the schema itself.
    auto st = conn.prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla));
    while (st.step()) columnas.append({st.text(1), st.text(2).toUpper()});
    return tabla;
}

// A field as its column stores it; nothing when a numeric column gets something that is not
// a number (a decimal comma, a stray letter), which the engine would otherwise keep as text.
std::optional<QVariant> valorCampo(const QString& campo, const Columna& columna) {
    // An empty field becomes a null QVariant, stored as NULL, whatever the column's type.
    if (campo.isEmpty()) return QVariant();
    bool valido = true;
    QVariant v = campo;
    if (columna.tipo.contains(QLatin1String("INT")))
        v = campo.toLongLong(&valido);
    else if (columna.tipo.contains(QLatin1String("REAL")))
        v = campo.toDouble(&valido);
    if (!valido) return std::nullopt;
    return v;
}

void cargarFicheroDatos(db::Connection& conn, const QString& ruta) {
    const QString fuente = QString(kCarpetaDatos) + QLatin1Char('/') + QFileInfo(ruta).fileName();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) falloFichero(QStringLiteral("No se puede leer %1."), ruta);
    QString texto = QString::fromUtf8(f.readAll());
    // A leading byte order mark is dropped so it does not become part of the first column name.
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    // Lines end at '\n' and any trailing '\r' is chopped, so files with CRLF line endings load the
    // same way.
    QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    // An empty file also gives one empty first line, so it is refused here.
    if (lineas.first().isEmpty())
        falloDatos(fuente,
                   QStringLiteral("La primera línea debe tener los nombres de las columnas."));

    // completeBaseName keeps everything before the last dot, so "CODIGOS.tsv" names table CODIGOS.
    const QString nombre = QFileInfo(ruta).completeBaseName();
    QList<Columna> delEsquema;
    const QString tabla = tablaDelEsquema(conn, nombre, delEsquema);
    if (tabla.isEmpty())
        falloDatos(fuente,
                   QStringLiteral("La tabla %1 no existe en la base de datos.").arg(nombre));
    QList<Columna> columnas;
    QStringList nombres;
    // Each header is matched to a schema column regardless of case and replaced by the schema's
    // spelling. An unknown name, or one repeated in any case, stops the load before any row is
    // inserted. `columnas` follows the header's order, so field i goes to columnas[i].
    for (const QString& cabecera : lineas.first().split(QLatin1Char('\t'))) {
        const auto c = std::find_if(delEsquema.cbegin(), delEsquema.cend(), [&](const Columna& c) {
            return c.nombre.compare(cabecera, Qt::CaseInsensitive) == 0;
        });
        if (c == delEsquema.cend())
            falloDatos(
                fuente,
                QStringLiteral("La columna %1 no existe en la tabla %2.").arg(cabecera, tabla));
        if (nombres.contains(c->nombre))
            falloDatos(fuente, QStringLiteral("La columna %1 está repetida.").arg(c->nombre));
        columnas.append(*c);
        nombres.append(c->nombre);
    }

    // Identifiers come from the schema; the values are bound.
    QStringList marcas;
    // One numbered placeholder per column in header order: three columns give "?1, ?2, ?3".
    for (int i = 1; i <= columnas.size(); ++i) marcas << QLatin1Char('?') + QString::number(i);
    // The whole file goes in one transaction, committed only after its last row; the INSERT is
    // prepared once.
    db::Transaction t(conn);
    auto st = conn.prepare(
        QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
            .arg(tabla, nombres.join(QStringLiteral("\", \"")), marcas.join(QStringLiteral(", "))));
    // n starts at 1 to skip the header. Empty lines are skipped, including the one a final newline
    // leaves. Messages use n + 1, so lineas[1] is reported as "Línea 2", as an editor counts
    // lines.
    for (int n = 1; n < lineas.size(); ++n) {
        if (lineas[n].isEmpty()) continue;
        const QString linea = QStringLiteral("Línea %1: ").arg(n + 1);
        const QStringList campos = lineas[n].split(QLatin1Char('\t'));
        // A trailing tab counts as one more empty field, so it too makes the count differ from the
        // header's.
        if (campos.size() != columnas.size())
            falloDatos(fuente, linea + QStringLiteral("tiene %1 campos y la primera línea %2.")
                                           .arg(campos.size())
                                           .arg(columnas.size()));
        for (int i = 0; i < campos.size(); ++i) {
            const auto valor = valorCampo(campos[i], columnas[i]);
            if (!valor)
                falloDatos(fuente, linea + QStringLiteral("el valor «%1» de la columna %2 no es "
                                                          "un número.")
                                               .arg(campos[i], columnas[i].nombre));
            // Index i + 1 matches placeholder ?(i+1); a field that failed conversion has already
            // stopped the load, naming its line and column.
            st.bind(i + 1, *valor);
        }
        try {
            st.run();
        } catch (const db::Error& e) {
            // Raised again with the line prefixed and the data file as source, keeping the
            // engine's number and SQLite code.
            throw db::Error(e.numero(), linea + e.descripcion(), fuente, e.codigoSqlite());
        }
        // Reset lets the same prepared INSERT run for the next row with new bindings.
        st.reset();
    }
    t.commit();
}

// An empty reason means pi.ini was written. A full disk raises DiscoLleno with the reason
// unchanged; any other reason raises a permission error naming pi.ini.
void escribirClave(const QString& carpeta, const QString& clave) {
    const QString motivo = escribirClaveBaseDatos(carpeta, clave);
    if (motivo.isEmpty()) return;
    // A full disk is told in its one way, which names pi.ini already.
    if (esTextoSinEspacio(motivo))
        throw db::Error(errores::DiscoLleno, motivo, QStringLiteral("BaseDatosPorDefecto"));
    falloFichero(
        QStringLiteral("No se puede escribir la clave en %1: ") + motivo + QLatin1Char('.'),
        rutaSinMayusculas(carpeta, QStringLiteral("pi.ini")));
}

// Another account's key is neither used nor replaced: that account could read whatever it
// keys, and a new key would leave the databases keyed with the old one unreadable.
[[noreturn]] void rechazarIniAjeno(const LecturaClave& ini) {
    throw db::Error(
        errores::SinPermiso,
        QStringLiteral("%1 es de otra cuenta del equipo, «%2»: su clave no se usa ni se "
                       "sustituye. Si es la clave de sus datos, haga suyo el fichero (cópielo y "
                       "ponga la copia en su lugar); si no, apártelo y se creará una clave nueva.")
            .arg(QDir::toNativeSeparators(ini.ruta), nombreCuenta(ini.dueno)),
        QStringLiteral("BaseDatosPorDefecto"));
}

// Puts the complete file `nuevo` in place of `destino` in one step.
void sustituir(const QString& nuevo, const QString& destino) {
    // On failure the work file is removed before the error is raised, so no .tmp file is left
    // behind.
    if (!reemplazarFichero(nuevo, destino, nullptr)) {
        QFile::remove(nuevo);
        falloFichero(QStringLiteral("No se puede escribir %1."), destino);
    }
}

// The bytes of the file at `ruta`; none when it is missing, unreadable, a link or no file.
std::optional<QByteArray> contenidoSinEnlace(const QString& ruta) {
    // Opened without following a link at `ruta`. Once QFile's open succeeds, QFile owns the
    // descriptor (AutoCloseHandle); only when that open fails is it closed here.
    QString motivo;
    const int fd = abrirSinEnlace(ruta, O_RDONLY, &motivo);
    if (fd < 0) return std::nullopt;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray datos = f.readAll();
    // A read error gives nothing rather than the partial bytes.
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return datos;
}

}  // namespace

void crearBaseDatosPorDefecto(const QString& carpetaScripts, const QString& salida,
                              const QString& clave) {
    // A leftover work file from an earlier run is removed before the build starts.
    const QString trabajo = salida + QStringLiteral(".tmp");
    QFile::remove(trabajo);
    try {
        auto conn = db::Connection::create(trabajo, clave);
        const QDir dir(carpetaScripts);
        // Scripts run in file-name order, so numbered names fix the order: 01_tablas.sql runs
        // before 02_indices.sql.
        for (const QString& nombre :
             dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            ejecutarGuion(*conn, dir.filePath(nombre));
        // Data files load after every script, so their tables already exist; they too load in name
        // order.
        const QDir datos(dir.filePath(kCarpetaDatos));
        for (const QString& nombre :
             datos.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
            cargarFicheroDatos(*conn, datos.filePath(nombre));
        // The saved queries are recreated after the data, all in one transaction.
        db::Transaction t(*conn);
        for (const QString& nombre : nombresConsultasRecreadas()) recrearConsulta(*conn, nombre);
        t.commit();
    } catch (...) {
        QFile::remove(trabajo);
        throw;
    }
    sustituir(trabajo, salida);
}

QString claveCarpetaPrograma(const QString& carpeta, const QString& ficheroClave) {
    // A key that reads is returned as it is. Otherwise a key is taken from `ficheroClave` or
    // generated, then written and checked.
    const LecturaClave actual = leerClaveBaseDatos(carpeta);
    if (actual.estado == LecturaClave::Estado::Leida) return actual.clave;
    // Only a key would be lost: the rest of another account's pi.ini goes into the user's own.
    if (actual.estado == LecturaClave::Estado::Ajena && actual.conClave) rechazarIniAjeno(actual);
    QString clave;
    if (!ficheroClave.isEmpty()) {
        QFile f(ficheroClave);
        if (!f.open(QIODevice::ReadOnly))
            falloFichero(QStringLiteral("No se puede leer %1."), ficheroClave);
        // Only the first line counts, trimmed of surrounding spaces and its line ending.
        clave = QString::fromUtf8(f.readLine()).trimmed();
        if (clave.isEmpty())
            falloFichero(QStringLiteral("%1 no tiene ninguna clave."), ficheroClave);
    } else {
        // 256 bits from the system's random source.
        QByteArray bytes(32, Qt::Uninitialized);
        // 32 bytes are filled as 8 quint32 words; toHex turns them into 64 hex characters, which
        // become the key.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                              bytes.size() / sizeof(quint32));
        clave = QString::fromLatin1(bytes.toHex());
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(carpeta))
        falloFichero(QStringLiteral("No se puede crear la carpeta %1."), carpeta);
    escribirClave(carpeta, clave);
    // The key is read back and must equal the one written; any difference is reported as a failure
    // to write pi.ini.
    if (claveBaseDatosEn(carpeta) != clave)
        falloFichero(QStringLiteral("No se puede escribir %1."),
                     rutaSinMayusculas(carpeta, QStringLiteral("pi.ini")));
    return clave;
}

QString claveInstalada(const QString& carpeta) {
    // Never creates a key. Another account's pi.ini is refused even when it holds no key, and any
    // state but Leida raises an error that points to "pi_mkdb clave".
    const LecturaClave l = leerClaveBaseDatos(carpeta);
    if (l.estado == LecturaClave::Estado::Ajena) rechazarIniAjeno(l);
    if (l.estado != LecturaClave::Estado::Leida)
        throw db::Error(errores::Generico,
                        QStringLiteral("%1 no tiene clave en pi.ini (pi_mkdb clave).")
                            .arg(QDir::toNativeSeparators(carpeta)));
    return l.clave;
}

bool tieneSolicitudes(db::Connection& conn) {
    QStringList tablas;
    {
        // Matches SOLICITUDES in any case and names beginning "SOL_". The underscore is escaped
        // because LIKE would otherwise take it as any one character, which would match "SOLTERO".
        // The block finishes this statement before the tables are queried.
        auto st = conn.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' "
            "AND (name = 'SOLICITUDES' COLLATE NOCASE OR name LIKE 'SOL\\_%' ESCAPE '\\')"));
        while (st.step()) tablas << st.text(0);
    }
    for (const QString& t : tablas) {
        // An empty table gives an invalid value; the first table found with a row ends the search.
        if (conn.scalar(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(t)).isValid())
            return true;
    }
    return false;
}

ResultadoInstalacion instalarBaseDatosPorDefecto(const QString& origen, const QString& carpeta,
                                                 const QString& clave, QString* motivo,
                                                 const std::function<void()>& conCarpetaTomada) {
    // The folder must exist before it can be taken.
    if (!QDir().mkpath(carpeta))
        falloFichero(QStringLiteral("No se puede crear la carpeta %1."), carpeta);
    // `tomada` holds the folder until the function returns, on every path.
    const CarpetaTomada tomada(carpeta);
    switch (tomada.estado()) {
        case CarpetaTomada::Estado::Tomada:
            break;
        // A folder a copy holds is left as it is; Dudosa also hands its reason back through
        // `motivo`.
        case CarpetaTomada::Estado::EnUso:
            return ResultadoInstalacion::ConservadaEnUso;
        case CarpetaTomada::Estado::Dudosa:
            if (motivo) *motivo = tomada.motivo();
            return ResultadoInstalacion::ConservadaDudosa;
        // A folder that cannot be checked raises DiscoLleno for a full disk, otherwise SinPermiso
        // naming the folder and the reason.
        case CarpetaTomada::Estado::Fallo:
            if (esTextoSinEspacio(tomada.motivo()))
                throw db::Error(errores::DiscoLleno, tomada.motivo(),
                                QStringLiteral("BaseDatosPorDefecto"));
            throw db::Error(errores::SinPermiso,
                            QStringLiteral("No se puede comprobar si el programa está abierto en "
                                           "%1 (%2).")
                                .arg(QDir::toNativeSeparators(carpeta), tomada.motivo()),
                            QStringLiteral("BaseDatosPorDefecto"));
    }
    const QString destino = rutaSinMayusculas(carpeta, QStringLiteral("pi.mdb"));
    if (QFileInfo::exists(destino)) {
        try {
            // The existing pi.mdb is opened with the new key only to look for requests; the
            // connection ends with the try block, before anything is written.
            auto conn = db::Connection::open(destino, clave);
            if (tieneSolicitudes(*conn)) return ResultadoInstalacion::ConservadaConSolicitudes;
        } catch (const db::Error& e) {
            // Whatever it holds, a file we cannot read is the user's to keep. Why, unless the
            // key does not open it.
            if (motivo && e.numero() != errores::FormatoNoReconocido) *motivo = e.descripcion();
            return ResultadoInstalacion::ConservadaIlegible;
        }
    }
    // The key first: a pi.ini refused leaves the folder as it was.
    escribirClave(carpeta, clave);
    // The source is read in full before the hook runs and before pi.mdb is touched, so a failed
    // read leaves pi.mdb as it was.
    QFile fuente(origen);
    const bool leida = fuente.open(QIODevice::ReadOnly);
    const QByteArray datos = leida ? fuente.readAll() : QByteArray();
    if (!leida || fuente.error() != QFileDevice::NoError)
        falloFichero(QStringLiteral("No se puede copiar la base de datos a %1."), carpeta);
    // The test hook runs with the folder held and every check done.
    if (conCarpetaTomada) conCarpetaTomada();
    // The same bytes are left as they are: a rewrite would only change the file's date.
    if (contenidoSinEnlace(destino) != datos) {
        // Written beside pi.mdb and renamed: nothing goes through a link at either name.
        FicheroEntero nuevo(destino, FicheroEntero::Modo::DeSuCarpeta);
        // The bytes go to a new file first, and only colocar puts it at pi.mdb; a failure before
        // colocar leaves the old pi.mdb in place.
        if (!nuevo.crear() || !escribirEntero(nuevo, datos))
            falloFichero(QStringLiteral("No se puede copiar la base de datos a %1."), carpeta);
        if (!nuevo.colocar()) falloFichero(QStringLiteral("No se puede escribir %1."), destino);
    }
    // VPIFLAG.TXT is created empty when missing, or kept with its content when present (no
    // O_TRUNC), without following a link.
    const QString bandera = rutaSinMayusculas(carpeta, QStringLiteral("VPIFLAG.TXT"));
    QString motivo;
    const int fd = abrirSinEnlace(bandera, O_WRONLY | O_CREAT, &motivo);
    if (fd < 0)
        falloFichero(QStringLiteral("No se puede crear %1: ") + motivo + QLatin1Char('.'), bandera);
    ::close(fd);
    return ResultadoInstalacion::Instalada;
}

}  // namespace pi
