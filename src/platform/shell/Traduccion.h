#pragma once

namespace pi {

// The toolkit's own dialogs (file and folder choosers, the print dialog, standard buttons) in
// Spanish, whatever the machine's language: the program speaks only Spanish. Called once the
// application exists; a second call adds nothing. False when the translation cannot be
// loaded: those dialogs then stay in English and the program goes on.
bool InstalarTraduccionToolkit();

}  // namespace pi
