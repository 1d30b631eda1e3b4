#pragma once

namespace pi {

// A SIGTERM (the system shutting down, a service manager) ends the program as a normal end
// does: the main event loop returns and main's own clean-up runs, instead of the process
// dying on the spot. The handler only notes it and writes a byte; the event loop reads it and
// ends every loop running, without a question that no one would answer. Every SIGTERM does so
// again. Call once, after the application object exists.
void TerminarConSigterm();

// Whether a SIGTERM has come: the start-up, which runs before the main loop, ends at its next
// step instead of opening the program.
bool finPedido();

}  // namespace pi
