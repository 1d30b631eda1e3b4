#pragma once

#include <QString>

namespace pi {

// Added to Flags after the dialog when the chosen file's extension is not DefaultExt.
inline constexpr long kFlagExtensionDistinta = 1024;

// dlgApp, the program's open-file dialog (its host form frmSplash is never shown). Make a
// fresh one for each use, so that no earlier file name is left in it.
struct DialogoAbrirFichero {
    QString DefaultExt;  // "mdb"
    QString Filter;      // "Bases de datos (*.mdb)|*.mdb": caption and pattern pairs
    // Explorer style, file and path must exist, no read-only box: the dialog always behaves
    // so, whatever a caller puts here.
    long Flags = 530436;
    QString DialogTitle;
    QString InitDir;
    QString FileName;  // after ShowOpen: the chosen full path, "" when cancelled

    // Modal; cancelling is no error.
    void ShowOpen();
};

}  // namespace pi
