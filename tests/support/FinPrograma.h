#pragma once

#include "app/BaseDatos.h"

namespace pi::test {

// Thrown where the program would end (TerminarAplicacion, a second copy handing over). Not a
// std::exception, so the program's handlers let it through to the test.
struct ProgramaTerminado {};

// Turns the end of the program into ProgramaTerminado for the scope.
class FinInterceptado {
  public:
    FinInterceptado() : anterior_(fijarFinPrograma([] { throw ProgramaTerminado{}; })) {}
    ~FinInterceptado() { fijarFinPrograma(std::move(anterior_)); }
    FinInterceptado(const FinInterceptado&) = delete;
    FinInterceptado& operator=(const FinInterceptado&) = delete;

  private:
    FinPrograma anterior_;
};

}  // namespace pi::test
