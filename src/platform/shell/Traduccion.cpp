/*
 * Installs Qt's Spanish translation of its own strings on the running application, once: the
 * translator is parented to the application under a fixed name, which later calls look up.
 */
#include "platform/shell/Traduccion.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace pi {

namespace {
const QString kNombreTraductor = QStringLiteral("traduccionToolkit");
}  // namespace

bool InstalarTraduccionToolkit() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    if (app->findChild<QTranslator*>(kNombreTraductor, Qt::FindDirectChildrenOnly)) return true;
    auto traductor = std::make_unique<QTranslator>();
    traductor->setObjectName(kNombreTraductor);
    // By its file name, not by the machine's locale.
    if (!traductor->load(QStringLiteral("qtbase_es"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traductor.get()))
        return false;
    // Ownership passes to the application only after installation succeeds; on failure the
    // unique_ptr deletes it, so the lookup above finds only an installed translator.
    traductor.release()->setParent(app);
    return true;
}

}  // namespace pi
