#pragma once

#include <optional>

#include <sys/types.h>

namespace pi::db {

// While one lives on a thread, every file the engine opens on that thread is the running
// account's own: the engine's own `open` call looks at the owner of the descriptor it got, and
// a file of another account (cuentaAjena) is closed again and refused as a permission denied.
// So a file put at the name between an earlier look and the opening is refused as well.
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
