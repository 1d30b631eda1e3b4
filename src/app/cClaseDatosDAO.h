#pragma once

#include "app/ContadorDiario.h"
#include "app/Instantanea.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pi {

// The errors the data-access object raises itself, as opposed to the engine's own (numbers
// FilaBorrada to TipoNoControlado in NumerosError.h).
class ErrorAccesoDatos : public db::Error {
  public:
    using db::Error::Error;
};

// The data-access object: one buffered row per table (filled by LeerFila, read and written
// through campo, stored by Actualizar or Nuevo), lists and saved queries as in-memory
// snapshots, and action statements. Conditions and statements carry "?" (or ":name")
// placeholders; their values always travel separately and are bound, never spliced. Table
// names must be the program's own identifiers.
//
// Every member that touches the database waits out lock conflicts: it sleeps a second and
// tries again, and after eleven waits in a row asks whether to go on retrying.
// Failures are raised as db::Error (ErrorAccesoDatos for the object's own) with the member's
// source.
//
// The object does not own the connection. It keeps prepared statements on it, so it must be
// released (or given another connection) before the connection is closed.
class cClaseDatosDAO {
  public:
    using Espera = std::function<void(std::chrono::milliseconds)>;
    // True: retry once more. The default asks through the interaction service (Yes, No,
    // Cancel; only Yes retries).
    using PreguntaReintentar = std::function<bool(const db::Error&)>;
    using Reloj = std::function<QDateTime()>;

    cClaseDatosDAO();
    ~cClaseDatosDAO();
    cClaseDatosDAO(const cClaseDatosDAO&) = delete;
    cClaseDatosDAO& operator=(const cClaseDatosDAO&) = delete;

    // Writes the table's buffered row over the stored row with the same Id: only the columns
    // that differ or are Null. 9000 when that row is gone.
    bool Actualizar(const QString& Tabla, bool Transaccion,
                    std::optional<bool> Bloquear = std::nullopt);
    // Deletes the stored row with the buffered Id. 9000 when that row is gone.
    bool Borrar(const QString& Tabla, bool Transaccion);
    // Inserts the buffered row with a new Id (rowId when given), which is also put into the
    // buffer. Texts are stored without leading and trailing blanks; columns the buffer lacks
    // take the table's defaults. Campo_Contador is accepted and not used.
    // Actualizar and Nuevo store an empty (or blank) text given to a number or date column as
    // Null, so that it meets the tests for Null and 0 like any missing value.
    bool Nuevo(const QString& Tabla, bool Transaccion, const QString& Campo_Contador = {},
               std::optional<bool> Bloquear = std::nullopt,
               std::optional<qint64> rowId = std::nullopt);
    // Loads the first row of the table meeting the condition ("CI_SOLICITUD = ?") with the
    // given values into the table's buffer; false (and no buffer) when there is none. Each
    // condition is prepared once per table and reused.
    bool LeerFila(const QString& Tabla, const QString& Clausula_Where, const QVariantList& valores);
    // The result of a query, at its first row, with an exact row count.
    Instantanea LeerLista(const QString& Sentencia_SQL, const QVariantList& valores = {});
    // The result of a saved query; each parameter takes ParamQuery of its name. A parameter
    // written since the previous query that this query does not have is refused (3265): a
    // misspelt name would otherwise run the query with its own parameter Null.
    Instantanea EjecutaQuery(const QString& Nombre_Consulta);
    // Saved-query parameter values by name; names match without regard to letter case,
    // square brackets or a ":", "@" or "$" prefix ("[CODIGO_SOL]" is :CODIGO_SOL). Null when
    // unset.
    void ParamQuery(const QString& Nom_Parametro, const QVariant& valor);
    QVariant ParamQuery(const QString& Nom_Parametro) const;
    // One column of a table's buffered row. The write creates the buffer when there is none;
    // the read raises 9005 for a column (or table) that is not buffered.
    void campo(const QString& Tabla, const QString& ID_Campo, const QVariant& valor);
    QVariant campo(const QString& Tabla, const QString& ID_Campo) const;
    // Drops the table's buffered row, so that the next row is built from nothing.
    void VaciarFila(const QString& Tabla) { buffers_.remove(Tabla.toUpper()); }
    // The name under which this copy locks rows.
    void Usuario(const QString& sUser) { usuario_ = sUser; }
    const QString& Usuario() const { return usuario_; }
    // The open database (not owned); null releases it. Starts a new daily counter.
    void Conexion(db::Connection* oBDLocal);
    // The engine's last error: description and number; "" and 0 before any.
    QString TextoError() const { return textoError_; }
    long NumeroError() const { return numeroError_; }
    // Runs an action statement with its values bound; true, or the failure raised.
    bool Ejecutar(const QString& Sentencia_SQL, bool Transaccion, const QVariantList& valores = {});
    // Runs `trabajo` (statements on the open connection) as one transaction, with the lock
    // conflicts waited out as for Ejecutar: a conflict undoes the attempt and runs it again
    // from its start. Failures are raised with Ejecutar's source.
    void EnTransaccion(const std::function<void()>& trabajo);
    // Whether the named user's copy holds its presence file in Directorio.
    bool UsuarioConectado(const QString& sUsuario);
    void Directorio(const QString& DirectorioBD) { directorio_ = DirectorioBD; }
    const QString& Directorio() const { return directorio_; }
    // Whether the column holds text (its values are quoted in a statement): the catalogue
    // is read from the table's declared column types. 9005 for an unknown column or table.
    bool NecesitaComillas(const QString& Tabla, const QString& NombreCampo);

    // Rows of one table written with one fixed set of columns, for a saver that stores many
    // rows straight from its cells: one prepared insert and one prepared update, reused for
    // every row, with each value converted as Nuevo and Actualizar convert a buffered one.
    // No row buffer is involved. It keeps statements on the connection: release it first.
    class Escritura {
      public:
        ~Escritura();
        Escritura(const Escritura&) = delete;
        Escritura& operator=(const Escritura&) = delete;
        // Inserts `valores` (in the order of the columns) with a new Id, given and retried as
        // Nuevo gives it; returns the Id.
        qint64 Nuevo(const QVariantList& valores);
        // Writes `valores` over the stored row meeting the condition (bound with `condicion`),
        // which names one row by a unique key; false when there is none.
        bool Actualizar(const QVariantList& valores, const QVariantList& condicion);

      private:
        friend class cClaseDatosDAO;
        struct Datos;
        explicit Escritura(std::unique_ptr<Datos> d);
        std::unique_ptr<Datos> d_;
    };
    // The writer of `columnas` of the table; the update's condition is `Clausula_Where`.
    std::unique_ptr<Escritura> PrepararEscritura(const QString& Tabla, const QStringList& columnas,
                                                 const QString& Clausula_Where);

    // The quoting rule by engine data type number (10 text, 12 memo, 18 char, 22 time are
    // quoted); 9011 for a type it does not handle.
    static bool bComillasPorTipo(int tipo, const QString& tabla, const QString& columna);
    // 0 for Null, an empty value or a non-number; the value itself otherwise.
    static QVariant vNuloACero(const QVariant& valor);

    // Seams for tests: the one-second wait, the retry question and the clock of new Ids.
    void fijarEspera(Espera espera) { espera_ = std::move(espera); }
    void fijarPreguntaReintentar(PreguntaReintentar pregunta) { pregunta_ = std::move(pregunta); }
    void fijarReloj(Reloj reloj) { reloj_ = std::move(reloj); }

  private:
    struct Fila;
    struct Metadatos;

    db::Connection& bd() const;
    Metadatos* buscarTabla(const QString& tabla);
    Metadatos& tabla(const QString& tabla);
    void comprobarEsquema();
    Fila& buffer(const QString& tabla);
    const QVariant* idBuffer(const QString& tabla) const;
    QVariantList filaPorId(Metadatos& t, const QVariant& id);
    // The buffered row's Id and its stored row; 9005 without an Id, 9000 when it is gone.
    std::pair<QVariant, QVariantList> filaAlmacenada(const QString& tabla, Metadatos& t,
                                                     const QString& siBorrada);
    void comprobarBloqueo(const Metadatos& t, const QVariantList& almacenada, long numero,
                          const QString& texto);
    qint64 dNuevoId();
    template <typename F>
    auto conReintento(const QString& fuente, F&& intento);

    db::Connection* bd_ = nullptr;
    QString directorio_;
    QString usuario_;
    QHash<QString, std::shared_ptr<Fila>> buffers_;      // BufferFila, by upper-case table
    QHash<QString, std::shared_ptr<Metadatos>> tablas_;  // catalogue and statements per table
    QHash<QString, QVariant> parametros_;                // by plain upper-case name
    QSet<QString> parametrosNuevos_;                     // written since the last query
    std::unique_ptr<ContadorDiario> contador_;
    QDate fechaContador_;
    std::optional<qint64> ultimoId_;
    std::unique_ptr<db::Statement> versionEsquema_;
    qint64 esquemaLeido_ = -1;
    long numeroError_ = 0;
    QString textoError_;
    Espera espera_;
    PreguntaReintentar pregunta_;
    Reloj reloj_;
};

}  // namespace pi
