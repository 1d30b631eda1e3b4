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
// `open`. Every file the engine opens, for any connection and at any moment of its life (the
// database when it connects, the journal at each transaction and at each look for one to play
// back, the log and its index, the work copies the program attaches), is then a regular file
// of the running account's, with one name, reached through no link; that one `open` decides it
// on the descriptor the engine will use:
// - a link is never followed: what it names is neither read, written, created nor given the
//   database's mode; a database's name is never taken for the file a link there names
//   (the engine's `readlink` is refused);
// - at a name beside a database (kAnexosMotor), which the engine itself removes at every commit,
//   a link, a file of another account or another name of a file at the journal's is removed and
//   the engine goes on as if there were none (another account cannot hold a rollback of a
//   database it cannot open, so its file there is no journal of the user's); a removed file of
//   another account is noted (tomarAnexosQuitados). Refused instead: one that cannot be removed
//   (a sticky folder the user does not own), and a journal of two names of the user's own that
//   holds a transaction to play back, so that nothing it holds is lost unseen;
// - a database of another account, of two names or behind a link is refused.
// A refusal fails the engine's call as the system would (the engine reports a file it cannot
// open) and leaves its reason for tomarRechazoMotor.
void abrirMotorSinEnlaces();
// False where the engine lets no one take its `open` call's place: nothing is looked at.
bool motorVigilado();

// Why the engine's file layer last refused a file on this thread, once; nothing when it refused
// none since.
struct RechazoMotor {
    QString ruta;
    QString texto;               // in the user's words ("No se puede abrir «ruta»: ...")
    std::optional<uid_t> ajena;  // the owner, for a file of another account
};
std::optional<RechazoMotor> tomarRechazoMotor();

// The refusal of a database named `ruta` at which stands a link (`enlace`) or a file of
// another name too, in those words.
QString textoRechazoMotor(const QString& ruta, bool enlace);

// The notes, in the user's words, of the files of other accounts the engine's `open` removed on
// this thread since the last call; whether there is any, cheaply.
std::vector<QString> tomarAnexosQuitados();
bool hayAnexosQuitados();

}  // namespace pi::db
