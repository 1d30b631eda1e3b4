#include "support/Limpieza.h"

#include "app/BaseDatos.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "common/ui/frmLookUp.h"
#include "platform/core/Contexto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace pi::test {

namespace {

QString nombreVentana(const QWidget* w) {
    const QString nombre = w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) +
           (nombre.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(nombre));
}

}  // namespace

void Limpieza::OnTestEnd(const ::testing::TestInfo&) {
    // Windows that close themselves go on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (gBaseDatos || gAccesoDatos) {
        ADD_FAILURE() << "the test left the database open";
        CerrarBaseDatos();
    }
    if (!gErrorObjeto.isEmpty() || !gErrorProcedimiento.isEmpty() || !gErrorTexto.isEmpty()) {
        ADD_FAILURE() << "the test left the error report filled: \"" << gErrorObjeto.toStdString()
                      << "\" \"" << gErrorProcedimiento.toStdString() << "\" \""
                      << gErrorTexto.toStdString() << "\"";
        gErrorObjeto.clear();
        gErrorProcedimiento.clear();
        gErrorTexto.clear();
    }
    if (QDir(carpetaPrograma()) != QDir(QCoreApplication::applicationDirPath())) {
        ADD_FAILURE() << "the test left the program folder at " << carpetaPrograma().toStdString();
        fijarCarpetaPrograma(QString());
    }
    // A report made with no program folder of the test's own lands beside the test program.
    const QString log =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kFicheroErrores));
    if (QFile::exists(log)) {
        ADD_FAILURE() << "the test wrote " << log.toStdString();
        QFile::remove(log);
    }
    if (BuscadorCargado()) {
        ADD_FAILURE() << "the test left a picker loaded";
        frmLookUp::Descargar();
        frmLookupRejilla::Descargar();
        frmLookupRejillaWidth::Descargar();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        ADD_FAILURE() << "the test left a window: " << nombreVentana(w).toStdString();
        delete w;
    }
}

void instalarLimpieza() {
    // The end of a test reaches the listeners last to first: appended after the printer, this
    // one runs before the printer reports the test.
    ::testing::UnitTest::GetInstance()->listeners().Append(new Limpieza);
}

}  // namespace pi::test
