#pragma once

#include "app/Trabajando.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pi {

namespace db {
class Connection;
}

// The file operations of the migration. Tests replace them to make any step fail.
class OperacionesFichero {
  public:
    virtual ~OperacionesFichero() = default;
    virtual bool existe(const QString& ruta);
    // Copies origen to a destino that does not exist yet; on failure no part of destino is
    // left, and for want of space `motivo` is textoSinEspacio(destino). The copy has its folder's
    // mode (darModoDeSuCarpeta): writable by its owner even when origen is read-only.
    virtual bool copiar(const QString& origen, const QString& destino, QString* motivo);
    // Moves origen to destino; an existing destino is replaced in one step, so it is never
    // missing nor half written.
    virtual bool reemplazar(const QString& origen, const QString& destino, QString* motivo);
    virtual bool borrar(const QString& ruta, QString* motivo);
    // Leaves the file empty (0 bytes), creating it when missing.
    virtual bool vaciar(const QString& ruta, QString* motivo);
};

// File names of the installation protocol, in the program folder (matched without regard to
// letter case).
inline constexpr const char* kFicheroBaseNueva = "PI_NEW.MDB";
inline constexpr const char* kFicheroIndicador = "VPIFLAG.TXT";
inline constexpr const char* kFicheroBaseTrabajo = "PI_TMP.MDB";
inline constexpr const char* kFicheroBaseActual = "pi.mdb";
inline constexpr const char* kPrefijoBaseAnterior = "PI_OLD";

// Lowest previous version whose data can be carried over ("2.0.2").
inline constexpr int kVersionMinimaMigrable = 202;

// The number of a VERSION_EXE text: its digits without the points, read as one decimal number
// ("2.0.2" 202, "2.0.12" 2012). None when the text does not convert, or the number is below
// 100 or does not fit in 16 bits.
std::optional<qint16> numeroVersion(const QString& versionExe);

// The points a migration passes, in this order (TablaCopiada once after each request table).
enum class PuntoMigracion { CopiaTrabajo, TablaCopiada, AnteriorConservada, BaseEnUso };
// Told each point as it is passed; a crash test ends the process there.
using AvisoMigracion = std::function<void(PuntoMigracion)>;

// Carries the requests of the previous database into the one a new installation brings
// (PI_NEW.MDB), when the flag VPIFLAG.TXT says an installation has just taken place. The
// previous database is never lost: every file step that fails stops the migration with
// pi.mdb as it was, and the previous database is kept under "PI_OLD" + number + ".MDB"
// (with "_1", "_2"... after the number when that name is taken) without replacing an older
// one kept before; a run stopped before the replacement leaves its copy, which the next run
// uses again. A migration that fails removes its work copy PI_TMP.MDB; a copy the disk has no
// room for is told as such, naming the file. A database takes the place of pi.mdb only after it
// passes the engine's quick check, so no path reports success on a damaged file. A pending flag
// beside a pi.mdb already of the running program's version is a run stopped before emptying it: the
// flag is emptied and nothing else changes. A SIGTERM during the copy of the request tables stops
// it before the next table or row, as a kill there would (the table being copied rolled back, the
// work copy left, pi.mdb and the flag untouched), without a message, and it returns false; the
// next start runs it again from a fresh work copy. Every database it opens must be the user's
// own (Connection): one of another account stops it with the message that says so.
class cMigracion {
  public:
    // Without `ficheros`, the real file system; without `fabrica`, progress without a window.
    explicit cMigracion(std::unique_ptr<OperacionesFichero> ficheros = nullptr,
                        AvisoMigracion aviso = {}, FabricaTrabajando fabrica = nullptr);
    ~cMigracion();
    cMigracion(const cMigracion&) = delete;
    cMigracion& operator=(const cMigracion&) = delete;

    // True: the start-up goes on to open pi.mdb. False: the program ends. Shows its own
    // messages and never throws.
    bool EjecutarMigracion();

  private:
    bool migrar();
    bool prepararTrabajo();
    bool ponerEnUso(std::optional<int> numeroAnterior);
    bool borrarConFicherosDelMotor(const QString& ruta, QString* motivo);
    QString rutaConservada(int numero, const QString& actual);
    void avisar(PuntoMigracion punto);
    bool vaciarIndicador();
    QString seConserva();
    static QString ruta(const char* fichero);
    bool fallo(const QString& texto);

    std::unique_ptr<OperacionesFichero> ficheros_;
    AvisoMigracion aviso_;
    FabricaTrabajando fabrica_;
    std::unique_ptr<Trabajando> trabajando_;
    std::unique_ptr<db::Connection> conexionTrabajo_;
    std::unique_ptr<db::Connection> conexionAnterior_;
    qint16 versionNueva_ = 0;
    qint16 versionAnterior_ = 0;
};

}  // namespace pi
