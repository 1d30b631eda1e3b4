/*
 * Reads and writes the visible text of a form's controls, choosing the access by the control's
 * concrete widget class. It also implements the ControlesFormulario interface over a QWidget held
 * by pointer. ControlesDeFormulario::control is the lookup that the name-taking members go
 * through, so an empty or unknown name raises ControlInexistente. EtiquetasDomicilios uses that
 * lookup to give a request header's address fields their lookup labels.
 */
#include "common/ui/ControlesPorNombre.h"

#include "common/Busqueda.h"
#include "common/Comun.h"
#include "common/ui/Foco.h"
#include "platform/text/FormatoEs.h"
#include "platform/widgets/CampoEntero.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pi {

namespace {

// Marked noreturn so that the text functions can end on it without returning a value.
[[noreturn]] void sinTexto(const QWidget* control) {
    fallar(errores::MiembroNoAdmitido,
           QStringLiteral("El control %1 no admite la propiedad Text.").arg(control->objectName()));
}

}  // namespace

QString textoControl(const QWidget* control) {
    // The first match wins, so CampoFecha, a QLineEdit, is tested first to get its own texto()
    // rather than the plain line-edit text.
    if (auto* c = qobject_cast<const CampoFecha*>(control)) return c->texto();
    if (auto* c = qobject_cast<const QLineEdit*>(control)) return c->text();
    if (auto* c = qobject_cast<const SelectorFecha*>(control))
        return c->vacio() ? QString() : text::formatoFecha(c->date());
    if (auto* c = qobject_cast<const QPlainTextEdit*>(control)) return c->toPlainText();
    if (auto* c = qobject_cast<const QTextEdit*>(control)) return c->toPlainText();
    if (auto* c = qobject_cast<const QLabel*>(control)) return c->text();
    if (auto* c = qobject_cast<const QComboBox*>(control)) return c->currentText();
    sinTexto(control);
}

void ponTextoControl(QWidget* control, const QString& texto) {
    // No CampoFecha branch here: a date field is written like any QLineEdit.
    if (auto* c = qobject_cast<QLineEdit*>(control)) return c->setText(texto);
    if (auto* c = qobject_cast<SelectorFecha*>(control)) {
        // Empty text clears the picker through an invalid QVariant. Any other text must parse as a
        // date, or TiposNoCoinciden is raised and the picker keeps its value.
        if (texto.isEmpty()) return c->ponValor(QVariant());
        const QDate fecha = text::leerFecha(texto);
        if (!fecha.isValid())
            fallar(errores::TiposNoCoinciden, QStringLiteral("«%1» no es una fecha.").arg(texto));
        return c->ponValor(fecha);
    }
    if (auto* c = qobject_cast<QPlainTextEdit*>(control)) return c->setPlainText(texto);
    if (auto* c = qobject_cast<QTextEdit*>(control)) return c->setPlainText(texto);
    if (auto* c = qobject_cast<QLabel*>(control)) return c->setText(texto);
    // setCurrentText selects the item with that text; on a non-editable combo, text matching no
    // item leaves the selection as it was.
    if (auto* c = qobject_cast<QComboBox*>(control)) return c->setCurrentText(texto);
    sinTexto(control);
}

QWidget* ControlesDeFormulario::control(const QString& nombre) const {
    // An empty name never searches, so it raises just like an unknown one rather than matching
    // some unnamed child.
    QWidget* c = nombre.isEmpty() ? nullptr : formulario_->findChild<QWidget*>(nombre);
    if (!c)
        fallar(errores::ControlInexistente,
               QStringLiteral("El formulario %1 no tiene el control «%2».")
                   .arg(formulario_->objectName(), nombre));
    return c;
}

QString ControlesDeFormulario::nombre() const {
    return formulario_->objectName();
}

QString ControlesDeFormulario::nombreControlActivo() const {
    const QWidget* foco = formulario_->focusWidget();
    // Empty when no widget of the form has the focus.
    return foco ? foco->objectName() : QString();
}

QString ControlesDeFormulario::texto(const QString& nombre) const {
    return textoControl(control(nombre));
}

void ControlesDeFormulario::ponTexto(const QString& nombre, const QString& texto) {
    ponTextoControl(control(nombre), texto);
}

QString ControlesDeFormulario::etiqueta(const QString& nombre) const {
    auto* campo = qobject_cast<const CampoTexto*>(control(nombre));
    // Only a CampoTexto carries a label; any other control gives an empty string, but an unknown
    // name still raises.
    return campo ? campo->etiqueta() : QString();
}

bool ControlesDeFormulario::esEntero(const QString& nombre) const {
    return qobject_cast<const CampoEntero*>(control(nombre)) != nullptr;
}

void ControlesDeFormulario::darFoco(const QString& nombre) {
    DarFoco(control(nombre));
}

bool ControlesDeFormulario::tecleado(const QString& nombre) const {
    auto* campo = qobject_cast<const QLineEdit*>(control(nombre));
    // isModified is set by user edits and cleared by setText, so text written through ponTexto
    // does not count as typed.
    return campo && campo->isModified();
}

void EtiquetasDomicilios(QWidget* formulario) {
    const auto etiqueta = [&](const char* campo, const char* texto) {
        // Each call builds a temporary ControlesDeFormulario. A missing field raises, while a
        // field that is not a CampoTexto is silently skipped.
        auto* c = qobject_cast<CampoTexto*>(
            ControlesDeFormulario(formulario).control(QString::fromLatin1(campo)));
        if (c) c->ponEtiqueta(QString::fromUtf8(texto));
    };
    // The three province fields get the same lookup, differing only in the last segment, the field
    // that receives the province's name.
    etiqueta("fpCodPrv_Pre", "Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia_Pre");
    etiqueta("fpCodPrv", "Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia");
    etiqueta("fpCodPrv_Not", "Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia_Not");
    ControlesDeFormulario controles(formulario);
    // Reuses one ControlesDeFormulario for both calls, with the same raising and skipping rules as
    // the province lambda.
    const auto municipio = [&](const char* campo, const char* provincia, const char* nombre) {
        if (auto* c = qobject_cast<CampoTexto*>(controles.control(QString::fromLatin1(campo))))
            c->ponEtiqueta(EtiquetaMunicipioCabecera(QString::fromLatin1(provincia),
                                                     QString::fromLatin1(nombre)));
    };
    // Only the holder's and notification municipalities are labelled; the delivery province
    // fpCodPrv_Pre gets no municipality.
    municipio("fpCodMun", "fpCodPrv", "fpMunicipio");
    municipio("fpCodMun_Not", "fpCodPrv_Not", "fpMunicipio_Not");
}

}  // namespace pi
