#pragma once

namespace pi {

// A SIGTERM (the system shutting down, a service manager) ends the program as a normal end
// does: the main event loop returns and main's own clean-up runs, instead of the process
// dying on the spot. The handler only writes a byte; the event loop reads it and quits,
// without a question that no one would answer. Call once, after the application object
// exists.
void TerminarConSigterm();

}  // namespace pi
