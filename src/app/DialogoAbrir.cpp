/*
 * Shows the open-file dialog with the struct's settings and stores the chosen path.
 */
#include "app/DialogoAbrir.h"

#include "platform/core/Interaccion.h"

#include <QFileInfo>

namespace pi {

void DialogoAbrirFichero::ShowOpen() {
    DialogoFichero dialogo;
    dialogo.titulo = DialogTitle;
    dialogo.filtro = Filter;
    dialogo.carpetaInicial = InitDir;
    dialogo.extensionDefecto = DefaultExt;
    FileName = interaccion().elegirFicheroAbrir(dialogo);
    // Flags gains the bit only when a file was chosen and its extension differs from DefaultExt,
    // ignoring case.
    if (!FileName.isEmpty() && !DefaultExt.isEmpty() &&
        QFileInfo(FileName).suffix().compare(DefaultExt, Qt::CaseInsensitive) != 0)
        Flags |= kFlagExtensionDistinta;
}

}  // namespace pi
