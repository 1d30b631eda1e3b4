#pragma once

namespace pi {

// The mouse pointer over every window of the program: the hourglass while work runs, and
// back to the normal arrow. Does nothing where there is no screen (core tests, tools).
void PunteroEspera();
void PunteroNormal();

}  // namespace pi
