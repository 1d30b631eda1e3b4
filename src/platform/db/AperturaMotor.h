#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include <sys/types.h>

namespace pi::db {

// The endings of the names the engine gives the files beside a database: its rollback journal,
// its write-ahead log and that log's index. They belong to that one database.
inline constexpr const char* kAnexosMotor[] = {"-journal", "-wal", "-shm"};
QStringList anexosMotor();

// Gives the engine's Unix file layer, once and before its first connection, the program's own
// `open`, `stat`, `access` and `unlink`. What stands at a name the engine uses, for any
// connection and at any moment of its life (the database when it connects, the journal at each
// transaction and at each look for one to play back, the log and its index, the work copies
// the program attaches), is decided once, before anything there is opened: it is looked at on
// a descriptor that opens nothing, so a named pipe is never waited on, a file the user may not
// read is seen, and the owner of whatever is there is known.
// - a regular file of the running account's with one name is opened without waiting and
//   checked to be the file looked at; the engine gets it as it expects it;
// - a folder is opened only where the engine asks for the folder it syncs; a link is never
//   followed, save there to that folder: what it names is neither read, written, created nor
//   given the database's mode, and a database's name is never taken for the file a link there
//   names (the engine's `readlink` is refused);
// - at a name beside a database (kAnexosMotor), which the engine itself removes at every
//   commit, anything else (another account's file of any kind, a link, a folder, a named pipe,
//   a socket, another name of a journal's file) is removed and the engine goes on as if the
//   name were free; another account's is noted (tomarAnexosQuitados). Refused instead: what
//   cannot be removed (a sticky folder the user does not own, a folder with something in it),
//   a journal of two names of the user's own that holds a transaction to play back, so that
//   nothing it holds is lost unseen, and a log or its index of two names of the user's own;
// - a database of another account, of two names, behind a link or that is no file is refused.
// The engine's existence checks (`stat`, `access`) and deletes (`unlink`) of the names beside a
// database follow the same decision: what goes is gone before the engine decides whether a
// journal is to be played back or a write-ahead log used, and what stays is refused by the open
// that follows. A refusal fails the engine's call as the system would (the engine reports a file
// it cannot open) and leaves its reason for tomarRechazoMotor.
void abrirMotorSinEnlaces();
// False where the engine lets no one take its system calls' place: nothing is looked at.
bool motorVigilado();

// Why the engine's file layer last refused a file on this thread, once; nothing when it refused
// none since.
struct RechazoMotor {
    QString ruta;
    QString texto;               // in the user's words ("No se puede abrir «ruta»: ...")
    std::optional<uid_t> ajena;  // the owner, when another account's
};
std::optional<RechazoMotor> tomarRechazoMotor();

// The refusal of a database named `ruta` at which stands a link (`enlace`) or a file of
// another name too, in those words.
QString textoRechazoMotor(const QString& ruta, bool enlace);

// The notes, in the user's words, of what of other accounts the engine's file layer removed on
// this thread since the last call (kept until then, also after a failed open); whether there is
// any, cheaply.
std::vector<QString> tomarAnexosQuitados();
bool hayAnexosQuitados();

}  // namespace pi::db
