/*
 * Row-level data access over a db::Connection, with one buffer of named values per table. LeerFila
 * fills a table's buffer and campo reads or sets its values; Nuevo, Actualizar and Borrar then
 * write the buffer back by its Id, while Escritura prepares one insert and one update for bulk
 * writes. A per-table catalogue of columns, types and prepared statements is dropped whenever the
 * schema version changes. Every operation runs through conReintento, which waits out lock
 * conflicts and tags errors with a source. Conexion must come first, since it sets up both the
 * connection and the Id counter.
 */
#include "app/cClaseDatosDAO.h"

#include "platform/core/Interaccion.h"
#include "platform/db/ConsultasGuardadas.h"
#include "platform/db/Identificador.h"
#include "platform/db/TiposColumna.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace pi {

// ---------------------------------------------------------------- row buffer and catalogue

struct cClaseDatosDAO::Fila {
    // Each column's first spelling, in the order it was first written or read; valores runs
    // parallel to it.
    QStringList nombres;
    QVariantList valores;
    QHash<QString, int> indice;  // upper-case name -> position

    // The key must already be upper-case. The pointer is into valores and holds only until the row
    // gains a column.
    const QVariant* buscarMayusculas(const QString& mayusculas) const {
        const auto it = indice.constFind(mayusculas);
        return it == indice.cend() ? nullptr : &valores[*it];
    }
    const QVariant* buscar(const QString& nombre) const {
        return buscarMayusculas(nombre.toUpper());
    }
    void poner(const QString& nombre, const QVariant& valor) {
        // Savers name columns in capitals: most writes find their slot without a conversion.
        if (const auto it = indice.constFind(nombre); it != indice.cend()) {
            valores[*it] = valor;
            return;
        }
        // Second try in upper case. A new name is appended with its first spelling, e.g.
        // poner("Nombre", x) and then poner("NOMBRE", y) share one slot.
        const QString clave = nombre.toUpper();
        const auto it = indice.constFind(clave);
        if (it != indice.cend()) {
            valores[*it] = valor;
        } else {
            // The position is recorded before the append, so it equals the new slot's index.
            indice.insert(clave, static_cast<int>(nombres.size()));
            nombres << nombre;
            valores << valor;
        }
    }
};

struct cClaseDatosDAO::Metadatos {
    QString identificador;       // quoted table name
    QStringList columnas;        // in the table's order
    QStringList mayusculas;      // the same, upper-case
    std::vector<int> tipos;      // engine data type numbers
    QHash<QString, int> indice;  // upper-case name -> position
    // Position of the Bloqueo column, or -1 when the table has none; comprobarBloqueo reads the
    // stored row at this position.
    int posicionBloqueo = -1;
    // Prepared on first use by filaPorId and then reused.
    std::unique_ptr<db::Statement> porId;
    // Inserts keyed by which columns the buffer holds ('1'/'0' per table column).
    QHash<QByteArray, std::shared_ptr<db::Statement>> inserciones;
    // Updates keyed by which columns they assign: a save of many rows prepares each once.
    QHash<QByteArray, std::shared_ptr<db::Statement>> actualizaciones;
    // Row reads keyed by their condition.
    QHash<QString, std::shared_ptr<db::Statement>> lecturas;
    // The names of each read's row, filled once: every row it loads copies them.
    QHash<QString, std::shared_ptr<const Fila>> filasLeidas;
};

namespace {

const QString kFuenteActualizar = QStringLiteral("CDatos: Actualizar");
const QString kFuenteBorrar = QStringLiteral("CDatos: Borrar");
const QString kFuenteNuevo = QStringLiteral("CDatos: Nuevo");
const QString kFuenteLeerFila = QStringLiteral("CDatos: LeerFila");
const QString kFuenteEjecutar = QStringLiteral("CDatos: Ejecutar");
const QString kFuenteUsuario = QStringLiteral("CDatos: UsuarioConectado");
const QString kFuenteCampo = QStringLiteral("CDatos: GetCampo");
const QString kFuenteComillas = QStringLiteral("CDAccess: NecesitaComillas");
const QString kFuenteTipo = QStringLiteral("CDAccess: Comillas");
const QString kFuenteLista = QStringLiteral("LeerLista");
const QString kFuenteConsulta = QStringLiteral("EjecutaQuery");

constexpr int kEsperasAntesDePregunta = 10;  // the question comes after the eleventh wait
// How many times a duplicate Id is raised by one before the duplicate error reaches the caller.
constexpr int kMaxIncrementosId = 100;
// One day of seconds in Id units, since each second spans 100000 Ids; dNuevoId uses it to tell a
// repeat from an older day's Id.
constexpr qint64 kUnDiaEnIds = 86400LL * 100000;

QString sinCampo(const QString& columna, const QString& tabla) {
    return QStringLiteral("El campo ") + columna + QStringLiteral(" no existe en la tabla ") +
           tabla;
}

// Blanks only, as a stored text is trimmed; tabs and line ends are kept.
QString sinBlancos(const QString& s) {
    // Trims spaces only, e.g. "  ab " becomes "ab" while "\tab" keeps its tab. The same string
    // comes back when there is nothing to trim.
    qsizetype i = 0, j = s.size();
    while (i < j && s[i] == QLatin1Char(' ')) ++i;
    while (j > i && s[j - 1] == QLatin1Char(' ')) --j;
    return (i == 0 && j == s.size()) ? s : s.mid(i, j - i);
}

using db::esEntero;

bool esNumero(const QVariant& v) {
    return db::esNumerico(v);
}

// Stored and buffered values (both non-null, the buffered one as it would be stored).
bool iguales(const QVariant& almacenado, const QVariant& buffer) {
    // Integers are compared as 64-bit values before the double comparison, so large values that
    // doubles cannot tell apart still differ. Mixed kinds, such as a text against a number, count
    // as different.
    if (esEntero(almacenado) && esEntero(buffer))
        return almacenado.toLongLong() == buffer.toLongLong();
    if (esNumero(almacenado) && esNumero(buffer)) return almacenado.toDouble() == buffer.toDouble();
    if (almacenado.typeId() == QMetaType::QString && buffer.typeId() == QMetaType::QString)
        return almacenado.toString() == buffer.toString();
    return false;
}

// Engine data type numbers of number, date and yes/no columns.
bool esNumeroOFecha(int tipo) {
    return (tipo >= 1 && tipo <= 9) || tipo == 15 || tipo == 16 || tipo == 17 ||
           (tipo >= 19 && tipo <= 21) || tipo == 23;
}

// The value as a column of that type stores it: an empty or blank text is no number or date,
// and would escape every test for Null or 0.
QVariant paraColumna(const QVariant& v, int tipo) {
    // E.g. "   " bound to a number or date column becomes null, while the same text for a text
    // column passes unchanged.
    if (v.typeId() == QMetaType::QString && esNumeroOFecha(tipo) &&
        sinBlancos(v.toString()).isEmpty())
        return QVariant();
    return v;
}

// A parameter's name as both sides are matched: without brackets, prefix or letter case.
QString nombreParametro(const QString& nombre) {
    // E.g. "[@Fecha]" and ":fecha" both become "FECHA"; only one leading prefix character is
    // removed.
    QString n = nombre.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2).trimmed();
    if (!n.isEmpty() && QStringLiteral(":@$").contains(n[0])) n.remove(0, 1);
    return n.toUpper();
}

bool estaVacio(const QVariant& v) {
    // Besides null and invalid values, any value whose text form is empty counts as empty.
    return v.isNull() || !v.isValid() || v.toString().isEmpty();
}

// Copies every row out, so the Instantanea outlives the statement; the statement is left stepped
// to its end.
Instantanea leerTodo(db::Statement& st) {
    QStringList columnas;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) columnas << st.columnName(i);
    std::vector<QVariantList> filas;
    while (st.step()) {
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) fila << st.value(i);
        filas.push_back(std::move(fila));
    }
    return Instantanea(std::move(columnas), std::move(filas));
}

// The local time, asked of the system once a second: each reading of the local zone checks
// the zone file, which costs more than an insert. Ids need no finer time.
class RelojLocal {
  public:
    // Whole seconds since the epoch are compared. currentDateTime is asked again only when the
    // second changes, so every call within one second gets the same time.
    QDateTime operator()() {
        const qint64 segundo = QDateTime::currentMSecsSinceEpoch() / 1000;
        if (segundo != segundo_) {
            segundo_ = segundo;
            hora_ = QDateTime::currentDateTime();
        }
        return hora_;
    }

  private:
    qint64 segundo_ = -1;
    QDateTime hora_;
};

// Leaves a cached statement ready for its next use, however the use ends.
struct Rearme {
    // Holds a reference, so the statement must outlive the guard; reset also runs when binding or
    // stepping throws.
    db::Statement& st;
    ~Rearme() { st.reset(); }
};

}  // namespace

// ---------------------------------------------------------------- object

cClaseDatosDAO::cClaseDatosDAO()
    : espera_([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }),
      pregunta_([](const db::Error& e) {
          // Asked only after repeated lock waits. Only "Yes" retries; "No" and "Cancel" both let
          // the error through.
          return interaccion().mensajeSistema(
                     QStringLiteral("Sucesos"), e.descripcion() + QStringLiteral(" ¿Reintentar?"),
                     Botones::SiNoCancelar, Icono::Pregunta) == Respuesta::Si;
      }),
      reloj_(RelojLocal()) {}

cClaseDatosDAO::~cClaseDatosDAO() = default;

void cClaseDatosDAO::Conexion(db::Connection* oBDLocal) {
    // The cached tables and the schema statement belong to the previous connection. An
    // esquemaLeido_ of -1 makes the first check record the version.
    tablas_.clear();
    versionEsquema_.reset();
    esquemaLeido_ = -1;
    bd_ = oBDLocal;
    // A fresh counter for each connection; dNuevoId throws until this has run.
    contador_ = std::make_unique<ContadorDiario>();
    // The counter's day starts as today, and dNuevoId restarts the counter when the date moves on.
    fechaContador_ = reloj_().date();
}

db::Connection& cClaseDatosDAO::bd() const {
    // All database access goes through here, so any use before Conexion fails with this error.
    if (!bd_)
        throw db::Error(errores::Generico, QStringLiteral("No hay ninguna base de datos abierta"));
    return *bd_;
}

// A schema change (a column added at start-up) makes the cached catalogue stale.
void cClaseDatosDAO::comprobarEsquema() {
    if (!versionEsquema_)
        versionEsquema_ =
            std::make_unique<db::Statement>(bd().prepare(QStringLiteral("PRAGMA schema_version")));
    qint64 version = 0;
    {
        Rearme r{*versionEsquema_};
        if (versionEsquema_->step()) version = versionEsquema_->int64(0);
    }
    // Any change of version, up or down, drops the whole catalogue, prepared statements included.
    if (version != esquemaLeido_) {
        tablas_.clear();
        esquemaLeido_ = version;
    }
}

cClaseDatosDAO::Metadatos* cClaseDatosDAO::buscarTabla(const QString& nombre) {
    comprobarEsquema();
    // Catalogue keys are upper-case, so "Solicitudes" and "SOLICITUDES" share one entry.
    const QString clave = nombre.toUpper();
    if (auto it = tablas_.constFind(clave); it != tablas_.cend()) return it->get();
    auto t = std::make_shared<Metadatos>();
    t->identificador = db::identificadorSql(nombre);
    db::Statement info =
        bd().prepare(QStringLiteral("PRAGMA table_info(") + t->identificador + QLatin1Char(')'));
    // table_info gives one row per column, with the name in field 1 and the declared type in field
    // 2.
    while (info.step()) {
        const QString columna = info.text(1);
        t->indice.insert(columna.toUpper(), static_cast<int>(t->columnas.size()));
        t->columnas << columna;
        t->mayusculas << columna.toUpper();
        t->tipos.push_back(db::tipoMotor(info.text(2)));
    }
    // A name with no columns is not cached, so each lookup of it asks the engine again.
    if (t->columnas.isEmpty()) return nullptr;
    // Found through the upper-case index, so a Bloqueo column in any letter case counts.
    t->posicionBloqueo = t->indice.value(QStringLiteral("BLOQUEO"), -1);
    tablas_.insert(clave, t);
    return t.get();
}

cClaseDatosDAO::Metadatos& cClaseDatosDAO::tabla(const QString& nombre) {
    if (Metadatos* t = buscarTabla(nombre)) return *t;
    // Not a table: let the engine say so in its own words.
    bd().prepare(QStringLiteral("SELECT * FROM ") + db::identificadorSql(nombre));
    throw db::Error(errores::Generico, QStringLiteral("No existe la tabla '%1'").arg(nombre));
}

cClaseDatosDAO::Fila& cClaseDatosDAO::buffer(const QString& tabla) {
    // The name as given is tried first. Buffers are stored under upper-case keys, so a mixed-case
    // name misses here and falls through to the upper-case key, which is created when absent.
    if (auto it = buffers_.find(tabla); it != buffers_.end() && *it) return **it;
    auto& f = buffers_[tabla.toUpper()];
    if (!f) f = std::make_shared<Fila>();
    return *f;
}

// A null or invalid Id counts as no Id, so Actualizar and Borrar then report the Id column as
// missing.
const QVariant* cClaseDatosDAO::idBuffer(const QString& tabla) const {
    const auto it = buffers_.constFind(tabla.toUpper());
    if (it == buffers_.cend()) return nullptr;
    const QVariant* id = (*it)->buscarMayusculas(QStringLiteral("ID"));
    return (id && !id->isNull() && id->isValid()) ? id : nullptr;
}

// The stored row with that Id, in the table's column order; empty when there is none.
QVariantList cClaseDatosDAO::filaPorId(Metadatos& t, const QVariant& id) {
    if (!t.porId)
        t.porId = std::make_unique<db::Statement>(bd().prepare(
            QStringLiteral("SELECT * FROM ") + t.identificador + QStringLiteral(" WHERE Id = ?")));
    Rearme r{*t.porId};
    t.porId->bind(1, id);
    QVariantList fila;
    if (t.porId->step())
        for (int i = 0; i < t.porId->columnCount(); ++i) fila << t.porId->value(i);
    return fila;
}

// Returns the buffer's Id and the stored row. A missing Id raises CampoInexistente, and a row gone
// from the table raises FilaBorrada with the caller's text.
std::pair<QVariant, QVariantList> cClaseDatosDAO::filaAlmacenada(const QString& tabla, Metadatos& t,
                                                                 const QString& siBorrada) {
    const QVariant* id = idBuffer(tabla);
    if (!id)
        throw ErrorAccesoDatos(errores::CampoInexistente, sinCampo(QStringLiteral("Id"), tabla));
    QVariantList almacenada = filaPorId(t, *id);
    if (almacenada.isEmpty()) throw ErrorAccesoDatos(errores::FilaBorrada, siBorrada);
    return {*id, std::move(almacenada)};
}

// A row locked by a user whose copy is running may not be changed.
void cClaseDatosDAO::comprobarBloqueo(const Metadatos& t, const QVariantList& almacenada,
                                      long numero, const QString& texto) {
    // Requires posicionBloqueo >= 0; both callers check this first.
    const QVariant& bloqueo = almacenada[t.posicionBloqueo];
    // An empty lock, or the current user's own lock, never blocks.
    if (estaVacio(bloqueo) || bloqueo.toString() == usuario_) return;
    // A lock held by a user with no running copy is ignored, so locks left behind by ended copies
    // do not hold rows.
    if (UsuarioConectado(bloqueo.toString()))
        throw ErrorAccesoDatos(numero, texto.arg(bloqueo.toString()));
}

// Runs one attempt of a member until it succeeds, waiting out lock conflicts. Every failure
// that reaches the caller carries the member's source.
template <typename F>
auto cClaseDatosDAO::conReintento(const QString& fuente, F&& intento) {
    // Counts one-second waits since the last question to the user.
    int esperas = 0;
    for (;;) {
        try {
            // The whole attempt runs again after a wait, so each attempt must start its work
            // afresh. ErrorAccesoDatos is a rule failure of the member and is never retried.
            return intento();
        } catch (ErrorAccesoDatos& e) {
            e.setFuente(fuente);
            throw;
        } catch (db::Error& e) {
            // The last engine error is kept whether or not it is retried.
            numeroError_ = e.numero();
            textoError_ = e.descripcion();
            if (!db::esErrorBloqueo(e.numero())) {
                e.setFuente(fuente);
                throw;
            }
            espera_(std::chrono::seconds(1));
            // With the limit at 10, the user is asked after the 11th wait, about 11 seconds in; a
            // "Yes" starts another 11 waits.
            if (++esperas > kEsperasAntesDePregunta) {
                if (!pregunta_(e)) {
                    e.setFuente(fuente);
                    throw;
                }
                esperas = 0;
            }
        }
    }
}

// ---------------------------------------------------------------- row operations

bool cClaseDatosDAO::LeerFila(const QString& Tabla, const QString& Clausula_Where,
                              const QVariantList& valores) {
    // The old buffer is dropped first, so a read that finds nothing or fails leaves no row, and
    // campo then fails for this table.
    buffers_.remove(Tabla.toUpper());
    return conReintento(kFuenteLeerFila, [&] {
        // A saver reads row after row with one condition: it is prepared once per table.
        std::shared_ptr<db::Statement> lectura;
        // A name without a catalogue entry still reads, but its statement is prepared on every
        // call.
        Metadatos* t = buscarTabla(Tabla);
        // Cached by the exact condition text, so the same condition with other values reuses the
        // statement.
        if (t) lectura = t->lecturas.value(Clausula_Where);
        if (!lectura) {
            lectura = std::make_shared<db::Statement>(
                bd().prepare(QStringLiteral("SELECT * FROM ") + db::identificadorSql(Tabla) +
                             QStringLiteral(" WHERE ") + Clausula_Where));
            if (t) t->lecturas.insert(Clausula_Where, lectura);
        }
        db::Statement& st = *lectura;
        Rearme r{st};
        st.bindAll(valores);
        if (!st.step()) return false;
        std::shared_ptr<const Fila> modelo = t ? t->filasLeidas.value(Clausula_Where) : nullptr;
        std::shared_ptr<Fila> fila;
        // The cached names and index are copied and only the values replaced, as long as the
        // column count still matches.
        if (modelo && modelo->valores.size() == st.columnCount()) {
            fila = std::make_shared<Fila>(*modelo);
            for (int i = 0; i < st.columnCount(); ++i) fila->valores[i] = st.value(i);
        } else {
            fila = std::make_shared<Fila>();
            // First read with this condition: names come from the statement through poner, and a
            // copy is cached for later reads.
            for (int i = 0; i < st.columnCount(); ++i) fila->poner(st.columnName(i), st.value(i));
            if (t) t->filasLeidas.insert(Clausula_Where, std::make_shared<const Fila>(*fila));
        }
        buffers_.insert(Tabla.toUpper(), fila);
        return true;
    });
}

// Changes only the buffer; nothing reaches the table until Nuevo or Actualizar. A table with no
// buffer gets one.
void cClaseDatosDAO::campo(const QString& Tabla, const QString& ID_Campo, const QVariant& valor) {
    buffer(Tabla).poner(ID_Campo, valor);
}

// Both a table with no buffer and an unknown column raise CampoInexistente.
QVariant cClaseDatosDAO::campo(const QString& Tabla, const QString& ID_Campo) const {
    const auto it = buffers_.constFind(Tabla.toUpper());
    const QVariant* v = it == buffers_.cend() ? nullptr : (*it)->buscar(ID_Campo);
    if (!v)
        throw ErrorAccesoDatos(errores::CampoInexistente, sinCampo(ID_Campo, Tabla), kFuenteCampo);
    return *v;
}

bool cClaseDatosDAO::Actualizar(const QString& Tabla, bool Transaccion,
                                std::optional<bool> Bloquear) {
    return conReintento(kFuenteActualizar, [&] {
        // Opened inside the attempt, so a retried attempt opens its own transaction.
        std::optional<db::Transaction> tr;
        if (Transaccion) tr.emplace(bd());
        Metadatos& t = tabla(Tabla);
        const auto [clave, almacenada] = filaAlmacenada(
            Tabla, t, QStringLiteral("La fila que ha modificado ha sido borrada por otro usuario"));
        // With Bloquear set, the stored lock is checked and the buffer's Bloqueo becomes the user
        // (true) or empty (false). Unset, the lock column goes as the buffer has it.
        if (Bloquear) {
            if (t.posicionBloqueo < 0)
                throw db::Error(
                    errores::ElementoNoEncontrado,
                    QStringLiteral("No se encontró el elemento en esta colección: Bloqueo"));
            comprobarBloqueo(
                t, almacenada, errores::ActualizacionRechazada,
                QStringLiteral(
                    "Imposible actualizar la fila porque el usuario %1 la bloqueó previamente"));
            buffer(Tabla).poner(QStringLiteral("Bloqueo"), *Bloquear ? usuario_ : QString());
        }
        const Fila& fila = buffer(Tabla);
        // One '0'/'1' flag per table column marks what this update assigns, and keys the cache of
        // UPDATE statements.
        QByteArray asignadas(t.columnas.size(), '0');
        QVariantList valores;
        for (int i = 0; i < t.columnas.size(); ++i) {
            // Id is never assigned; it is bound last as the key.
            if (t.columnas[i] == QLatin1String("Id")) continue;
            const QVariant* v = fila.buscarMayusculas(t.mayusculas[i]);
            // Columns absent from the buffer keep their stored value.
            if (!v) continue;
            const QVariant nuevo =
                paraColumna(db::paraAlmacenar(*v), t.tipos[static_cast<size_t>(i)]);
            const QVariant& viejo = almacenada[i];
            // Only changed columns are written, and a null on either side always counts as a
            // change. E.g. "abc" over "abc" is skipped, while null over null is still assigned.
            if (nuevo.isNull() || viejo.isNull() || !iguales(viejo, nuevo)) {
                asignadas[i] = '1';
                valores << nuevo;
            }
        }
        // When nothing changed, no statement runs and the call still returns true.
        if (!valores.isEmpty()) {
            valores << clave;
            auto& st = t.actualizaciones[asignadas];
            if (!st) {
                QStringList asignaciones;
                for (int i = 0; i < t.columnas.size(); ++i)
                    if (asignadas[i] == '1')
                        asignaciones
                            << db::identificadorSql(t.columnas[i]) + QStringLiteral(" = ?");
                st = std::make_shared<db::Statement>(bd().prepare(
                    QStringLiteral("UPDATE ") + t.identificador + QStringLiteral(" SET ") +
                    asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Id = ?")));
            }
            Rearme r{*st};
            st->bindAll(valores);
            st->run();
        }
        if (tr) tr->commit();
        return true;
    });
}

bool cClaseDatosDAO::Nuevo(const QString& Tabla, bool Transaccion,
                           const QString& /*Campo_Contador*/, std::optional<bool> Bloquear,
                           std::optional<qint64> rowId) {
    qint64 id = 0;
    try {
        // The Id is drawn once, before any retry, so a retried attempt reuses it. A failure here,
        // such as no connection, gets this member's source.
        id = rowId ? *rowId : dNuevoId();
    } catch (db::Error& e) {
        e.setFuente(kFuenteNuevo);
        throw;
    }
    Fila& fila = buffer(Tabla);
    // The buffer holds the Id actually stored after the call, including any raise below.
    fila.poner(QStringLiteral("Id"), id);
    if (Bloquear) fila.poner(QStringLiteral("Bloqueo"), *Bloquear ? usuario_ : QString());
    // Counts Id raises across lock retries, so a retry does not reset the limit.
    int incrementos = 0;
    return conReintento(kFuenteNuevo, [&] {
        Metadatos& t = tabla(Tabla);
        const int n = static_cast<int>(t.columnas.size());
        // Buffer names that are not columns of the table are ignored; presentes keys the INSERT
        // cache.
        QByteArray presentes(n, '0');
        std::vector<const QVariant*> valores(static_cast<size_t>(n), nullptr);
        int posId = 0;
        int enviados = 0;
        for (int i = 0; i < n; ++i) {
            if (const QVariant* v = fila.buscarMayusculas(t.mayusculas[i])) {
                presentes[i] = '1';
                valores[static_cast<size_t>(i)] = v;
                ++enviados;
                // The 1-based parameter position of Id among the bound values. At 0, Id is not a
                // column and duplicates are not retried.
                if (t.mayusculas[i] == QLatin1String("ID")) posId = enviados;
            }
        }
        auto& st = t.inserciones[presentes];
        if (!st) {
            QStringList cols, marcas;
            for (int i = 0; i < n; ++i)
                if (valores[static_cast<size_t>(i)]) {
                    cols << db::identificadorSql(t.columnas[i]);
                    marcas << QStringLiteral("?");
                }
            // With no matching column, the row is inserted with the table's defaults only.
            const QString sql = cols.isEmpty()
                                    ? QStringLiteral("INSERT INTO ") + t.identificador +
                                          QStringLiteral(" DEFAULT VALUES")
                                    : QStringLiteral("INSERT INTO ") + t.identificador +
                                          QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                          QStringLiteral(") VALUES (") +
                                          marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
            st = std::make_shared<db::Statement>(bd().prepare(sql));
        }
        std::optional<db::Transaction> tr;
        if (Transaccion) tr.emplace(bd());
        Rearme r{*st};
        int pos = 1;
        for (int i = 0; i < n; ++i) {
            const QVariant* v = valores[static_cast<size_t>(i)];
            if (!v) continue;
            // Texts are trimmed of spaces, then a blank text for a number or date column becomes
            // null.
            st->bind(pos++, paraColumna(v->typeId() == QMetaType::QString
                                            ? QVariant(sinBlancos(v->toString()))
                                            : *v,
                                        t.tipos[static_cast<size_t>(i)]));
        }
        // On a duplicate key only the Id binding changes, e.g. an Id ending in 00 is tried again
        // ending in 01, up to kMaxIncrementosId times.
        for (;;) {
            try {
                st->run();
                break;
            } catch (db::Error& e) {
                // A taken Id: try the next one up, filling the two digits left free for this.
                if (e.numero() != errores::ClaveDuplicada || posId == 0 ||
                    incrementos >= kMaxIncrementosId)
                    throw;
                ++incrementos;
                ++id;
                fila.poner(QStringLiteral("Id"), id);
                st->bind(posId, id);
            }
        }
        if (tr) tr->commit();
        return true;
    });
}

bool cClaseDatosDAO::Borrar(const QString& Tabla, bool Transaccion) {
    return conReintento(kFuenteBorrar, [&] {
        Metadatos& t = tabla(Tabla);
        const auto [clave, almacenada] = filaAlmacenada(
            Tabla, t,
            QStringLiteral("La fila que intenta borrar ha sido eliminada por otro usuario"));
        // Tables without a Bloqueo column are deleted without a lock check.
        if (t.posicionBloqueo >= 0)
            comprobarBloqueo(
                t, almacenada, errores::BorradoRechazado,
                QStringLiteral("La fila que intenta borrar está bloqueada por el usuario %1"));
        // The delete runs inside this member's own retry, so a declined retry asks only once.
        std::optional<db::Transaction> tr;
        if (Transaccion) tr.emplace(bd());
        // Deletes by the stored Id only; the buffer is left as it was.
        bd().execute(
            QStringLiteral("DELETE FROM ") + t.identificador + QStringLiteral(" WHERE Id = ?"),
            {clave});
        if (tr) tr->commit();
        return true;
    });
}

// ---------------------------------------------------------------- direct writes

struct cClaseDatosDAO::Escritura::Datos {
    cClaseDatosDAO* dao;
    std::vector<int> tipos;  // engine data type of each column, in the caller's order
    std::unique_ptr<db::Statement> insercion;      // Id first, then the columns
    std::unique_ptr<db::Statement> actualizacion;  // the columns, then the condition
};

cClaseDatosDAO::Escritura::Escritura(std::unique_ptr<Datos> d) : d_(std::move(d)) {}
cClaseDatosDAO::Escritura::~Escritura() = default;

// Columns are checked against the catalogue in the caller's order, and both statements are
// prepared once here. The Escritura points back to this object, which must outlive it.
std::unique_ptr<cClaseDatosDAO::Escritura> cClaseDatosDAO::PrepararEscritura(
    const QString& Tabla, const QStringList& columnas, const QString& Clausula_Where) {
    auto d = std::make_unique<Escritura::Datos>();
    d->dao = this;
    // Failures get the Nuevo source, even those from preparing the update.
    conReintento(kFuenteNuevo, [&] {
        const Metadatos& t = tabla(Tabla);
        QStringList nombres, asignaciones;
        for (const QString& c : columnas) {
            const int i = t.indice.value(c.toUpper(), -1);
            if (i < 0) throw ErrorAccesoDatos(errores::CampoInexistente, sinCampo(c, Tabla));
            d->tipos.push_back(t.tipos[static_cast<size_t>(i)]);
            nombres << db::identificadorSql(t.columnas[i]);
            asignaciones << nombres.last() + QStringLiteral(" = ?");
        }
        // E.g. columns (A, B) give INSERT INTO t (Id, A, B) VALUES (?, ?, ?), with names quoted by
        // identificadorSql.
        d->insercion = std::make_unique<db::Statement>(bd().prepare(
            QStringLiteral("INSERT INTO ") + t.identificador + QStringLiteral(" (Id, ") +
            nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?") +
            QStringLiteral(", ?").repeated(nombres.size()) + QLatin1Char(')')));
        d->actualizacion = std::make_unique<db::Statement>(bd().prepare(
            QStringLiteral("UPDATE ") + t.identificador + QStringLiteral(" SET ") +
            asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + Clausula_Where));
        return true;
    });
    return std::unique_ptr<Escritura>(new Escritura(std::move(d)));
}

qint64 cClaseDatosDAO::Escritura::Nuevo(const QVariantList& valores) {
    Datos& d = *d_;
    // The count must match the prepared columns; it is checked before an Id is drawn.
    if (valores.size() != static_cast<qsizetype>(d.tipos.size()))
        throw ErrorAccesoDatos(errores::Generico,
                               QStringLiteral("El número de valores no es el de las columnas"),
                               kFuenteNuevo);
    qint64 id = 0;
    try {
        id = d.dao->dNuevoId();
    } catch (db::Error& e) {
        e.setFuente(kFuenteNuevo);
        throw;
    }
    int incrementos = 0;
    return d.dao->conReintento(kFuenteNuevo, [&] {
        db::Statement& st = *d.insercion;
        Rearme r{st};
        // Id is parameter 1 and the columns follow from 2. These values are only trimmed, without
        // the paraAlmacenar step that Escritura::Actualizar applies.
        st.bind(1, id);
        for (int i = 0; i < valores.size(); ++i) {
            const QVariant& v = valores[i];
            st.bind(i + 2,
                    paraColumna(
                        v.typeId() == QMetaType::QString ? QVariant(sinBlancos(v.toString())) : v,
                        d.tipos[static_cast<size_t>(i)]));
        }
        for (;;) {
            try {
                st.run();
                // The Id actually stored, after any raises.
                return id;
            } catch (db::Error& e) {
                // A taken Id: the next one up, as Nuevo does.
                if (e.numero() != errores::ClaveDuplicada || incrementos >= kMaxIncrementosId)
                    throw;
                ++incrementos;
                // Raised by one, with the limit counted across lock retries as in Nuevo.
                st.bind(1, ++id);
            }
        }
    });
}

bool cClaseDatosDAO::Escritura::Actualizar(const QVariantList& valores,
                                           const QVariantList& condicion) {
    Datos& d = *d_;
    if (valores.size() != static_cast<qsizetype>(d.tipos.size()))
        throw ErrorAccesoDatos(errores::Generico,
                               QStringLiteral("El número de valores no es el de las columnas"),
                               kFuenteActualizar);
    return d.dao->conReintento(kFuenteActualizar, [&] {
        db::Statement& st = *d.actualizacion;
        Rearme r{st};
        int pos = 1;
        // The column values bind first, then the condition's values in order, matching the SET ...
        // WHERE text.
        for (int i = 0; i < valores.size(); ++i)
            st.bind(pos++,
                    paraColumna(db::paraAlmacenar(valores[i]), d.tipos[static_cast<size_t>(i)]));
        for (const QVariant& v : condicion) st.bind(pos++, v);
        // True only when at least one row matched the condition.
        return st.run() > 0;
    });
}

// Ids are (seconds since 1999) · (counter mod 1000) · 00. All the seconds' digits: cut to
// nine they would fall back to small numbers on 2030-09-09 and new rows would sort before
// old ones. Within a second the counter's three digits would repeat after a thousand
// inserts, and the local clock goes back an hour once a year; an Id that would not lie above
// the last one given within the same day is instead the last one plus 100, which keeps the
// shape and never repeats.
qint64 cClaseDatosDAO::dNuevoId() {
    // contador_ exists only after Conexion.
    if (!contador_)
        throw db::Error(errores::Generico, QStringLiteral("No hay ninguna base de datos abierta"));
    static const QDate kOrigen(1999, 1, 1);
    const QDateTime ahora = reloj_();
    const QDate hoy = ahora.date();
    const qint64 segundos =
        kOrigen.daysTo(hoy) * 86400 + ahora.time().msecsSinceStartOfDay() / 1000;
    // A clock before 1999 gives 0 seconds rather than a negative Id.
    const qint64 s = std::max<qint64>(segundos, 0);
    const qint64 c = contador_->siguiente() % 1000;
    qint64 id = s * 100000 + c * 100;
    // E.g. last 8640500700 and a new 8640500000 after the counter wraps: the new one is not above
    // the last and lies within a day of it, so 8640500800 is given instead.
    if (ultimoId_ && id <= *ultimoId_ && *ultimoId_ - id < kUnDiaEnIds) id = *ultimoId_ + 100;
    ultimoId_ = id;
    // The counter restarts after the first Id of a new day has been drawn, so that Id still used
    // the old count.
    if (hoy != fechaContador_) {
        fechaContador_ = hoy;
        contador_->reiniciar();
    }
    return id;
}

// ---------------------------------------------------------------- lists, queries, statements

Instantanea cClaseDatosDAO::LeerLista(const QString& Sentencia_SQL, const QVariantList& valores) {
    // Prepared afresh on each call and each retry; every row is read before returning.
    return conReintento(kFuenteLista, [&] {
        db::Statement st = bd().prepare(Sentencia_SQL);
        st.bindAll(valores);
        return leerTodo(st);
    });
}

Instantanea cClaseDatosDAO::EjecutaQuery(const QString& Nombre_Consulta) {
    // Checked for this query only, whatever its outcome.
    const QSet<QString> nuevos = std::exchange(parametrosNuevos_, {});
    return conReintento(kFuenteConsulta, [&] {
        db::Statement st = db::prepararConsulta(bd(), Nombre_Consulta);
        QSet<QString> propios;
        for (int p = 1; p <= st.parameterCount(); ++p) {
            const QString nombre = nombreParametro(st.parameterName(p));
            propios.insert(nombre);
            // Every parameter of the query is bound by its normalised name; a name never set gets
            // a default QVariant.
            st.bind(p, parametros_.value(nombre));
        }
        // A name set since the last query that this query lacks is an error. It is raised after
        // binding and before any row is read.
        for (const QString& nombre : nuevos)
            if (!propios.contains(nombre))
                throw ErrorAccesoDatos(
                    3265, QStringLiteral("No se encontró el elemento en esta colección: la "
                                         "consulta '%1' no tiene el parámetro [%2].")
                              .arg(db::nombreConsulta(Nombre_Consulta), nombre));
        return leerTodo(st);
    });
}

void cClaseDatosDAO::ParamQuery(const QString& Nom_Parametro, const QVariant& valor) {
    // Normalised, so "[@Fecha]" and "fecha" set the same parameter.
    const QString nombre = nombreParametro(Nom_Parametro);
    parametros_.insert(nombre, valor);
    parametrosNuevos_.insert(nombre);
}

QVariant cClaseDatosDAO::ParamQuery(const QString& Nom_Parametro) const {
    // An unset parameter reads as a default QVariant.
    return parametros_.value(nombreParametro(Nom_Parametro));
}

bool cClaseDatosDAO::Ejecutar(const QString& Sentencia_SQL, bool Transaccion,
                              const QVariantList& valores) {
    return conReintento(kFuenteEjecutar, [&] {
        std::optional<db::Transaction> tr;
        if (Transaccion) tr.emplace(bd());
        bd().execute(Sentencia_SQL, valores);
        if (tr) tr->commit();
        return true;
    });
}

void cClaseDatosDAO::EnTransaccion(const std::function<void()>& trabajo) {
    // The whole trabajo runs again on a lock retry, so it must be repeatable; its failures get the
    // Ejecutar source.
    conReintento(kFuenteEjecutar, [&] {
        db::Transaction tr(bd());
        trabajo();
        tr.commit();
        return true;
    });
}

// ---------------------------------------------------------------- presence files

// The presence file is the user's name with ".red" in Directorio. A running copy holds a
// lock on it; a file nobody locks is left over from a copy that ended, and is removed. Only
// plain names are taken, so a name read from a row can never point outside that folder; with
// no folder set nothing is looked at (the working folder is not one the program gave).
bool cClaseDatosDAO::UsuarioConectado(const QString& sUsuario) {
    if (sUsuario.isEmpty() || directorio_.isEmpty()) return false;
    if (sUsuario.contains(QLatin1Char('/')) || sUsuario.contains(QLatin1Char('\\')) ||
        sUsuario.contains(QChar(0)) || sUsuario == QLatin1String("..") ||
        sUsuario == QLatin1String("."))
        return false;
    const QString ruta = QDir(directorio_).filePath(sUsuario + QStringLiteral(".red"));
    const QFileInfo fi(ruta);
    // Symbolic links and anything that is not a regular file count as no running copy.
    if (fi.isSymLink() || !fi.isFile()) return false;
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A file removed between the check and the open counts as not connected; any other open
        // failure is raised as SinPermiso.
        if (errno == ENOENT) return false;
        throw db::Error(errores::SinPermiso, QString::fromLocal8Bit(std::strerror(errno)),
                        kFuenteUsuario);
    }
    // A running copy holds its lock, so this non-blocking exclusive lock succeeds only on a
    // leftover file.
    const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Connected unless the lock was taken and the file removed, so a free file that cannot be
    // deleted still counts as connected.
    const bool borrado = libre && QFile::remove(ruta);
    ::close(fd);
    return !borrado;
}

// ---------------------------------------------------------------- quoting catalogue

bool cClaseDatosDAO::NecesitaComillas(const QString& Tabla, const QString& NombreCampo) {
    // The upper-case names are used only in the error text; buscarTabla upper-cases the name
    // itself.
    const QString tabla = Tabla.toUpper();
    const QString columna = NombreCampo.toUpper();
    Metadatos* t = nullptr;
    try {
        t = buscarTabla(Tabla);
    } catch (db::Error& e) {
        e.setFuente(kFuenteComillas);
        throw;
    }
    // An unknown table and an unknown column both raise CampoInexistente.
    const int i = t ? t->indice.value(columna, -1) : -1;
    if (i < 0)
        throw ErrorAccesoDatos(errores::CampoInexistente, sinCampo(columna, tabla),
                               kFuenteComillas);
    return bComillasPorTipo(t->tipos[static_cast<size_t>(i)], tabla, columna);
}

bool cClaseDatosDAO::bComillasPorTipo(int tipo, const QString& tabla, const QString& columna) {
    // Types that esTipoConocido rejects raise TipoNoControlado, with the column and table in the
    // message.
    if (!db::esTipoConocido(tipo))
        throw ErrorAccesoDatos(errores::TipoNoControlado,
                               QStringLiteral("El tipo de datos de la columna ") + columna +
                                   QStringLiteral(" de la tabla ") + tabla +
                                   QStringLiteral(" no está controlado"),
                               kFuenteTipo);
    return db::vaEntreComillas(tipo);
}

QVariant cClaseDatosDAO::vNuloACero(const QVariant& valor) {
    // Null or invalid becomes 0, and numbers pass through. A text that parses as a number after
    // trimming also passes unchanged, still as text, e.g. " 12 " stays " 12 " while "abc" gives 0.
    if (valor.isNull() || !valor.isValid()) return 0;
    if (esNumero(valor)) return valor;
    bool ok = false;
    valor.toString().trimmed().toDouble(&ok);
    return ok ? valor : QVariant(0);
}

}  // namespace pi
