#pragma once

#include <gtest/gtest.h>

namespace pi::test {

// Fails the test that leaves the process-wide state behind it (the open database, a filled
// error report variable, the program folder pointed elsewhere, a loaded picker, a top-level
// window, an error log beside the test program), naming what it left, and puts it back so
// that the next test starts clean.
class Limpieza : public ::testing::EmptyTestEventListener {
  public:
    void OnTestEnd(const ::testing::TestInfo& prueba) override;
};

// Puts the listener in place, so that a failure it adds shows with its test.
void instalarLimpieza();

}  // namespace pi::test
