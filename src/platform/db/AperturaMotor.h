#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace pi::db {

// The engine's Unix file layer opens every file of its own (a database, its journal, the work
// copies made of it) through the program's `open`, given to it once before its first
// connection: never through a symbolic link, never a file that has another name too (a hard
// link), and a database's name is never taken for the file a link there names. What a link
// names is neither written, nor created, nor given the database's mode.
//
// The engine owns the names beside a database (`-journal`, `-wal`, `-shm`) and deletes them
// itself at every commit: a link found there is removed, never followed, so a link another
// account put there keeps no save out; so is another name of a file at the journal's, whose
// other name keeps the file. Only a journal of two names that holds a transaction to play
// back (an interrupted one) is refused, so that nothing it holds is lost unseen.
void abrirMotorSinEnlaces();

// Why the engine's file layer last refused a file on this thread, in the user's words
// ("No se puede abrir «ruta»: es un enlace ..."), once; nothing when it refused none since.
std::optional<QString> tomarRechazoMotor();

// The refusal of a database named `ruta` at which stands a link (`enlace`) or a file of
// another name too, in those words.
QString textoRechazoMotor(const QString& ruta, bool enlace);

// While one lives on a thread, every file the engine opens on that thread is the running
// account's own as well: the engine's `open` above looks at the owner of the descriptor it got,
// and a file of another account (cuentaAjena) is closed again and refused as a permission denied.
// So a file put at the name between an earlier look and the opening is refused too.
class SoloFicherosPropios {
  public:
    SoloFicherosPropios();
    ~SoloFicherosPropios();
    SoloFicherosPropios(const SoloFicherosPropios&) = delete;
    SoloFicherosPropios& operator=(const SoloFicherosPropios&) = delete;

    // False where the engine lets no one take its `open` call's place: nothing is looked at.
    static bool vigila();
    // The owner of a file refused meanwhile.
    std::optional<uid_t> rechazada() const { return rechazada_; }
    void anotarRechazo(uid_t dueno) { rechazada_ = dueno; }

  private:
    std::optional<uid_t> rechazada_;
    SoloFicherosPropios* anterior_;
};

}  // namespace pi::db
