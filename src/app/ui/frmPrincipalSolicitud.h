#pragma once

#include "app/Arranque.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace pi {

class InstanciaUnica;

// Opens the operator request editor without blocking, given its activity kind
// (tipoActividad), the chosen request type's name for its caption (Nombre_Tipo_Solicitud) and
// the start-up form, which the editor shows again when it closes.
using AbridorEditorOperador = std::function<void(
    const QString& tipoActividad, const QString& Nombre_Tipo_Solicitud, QWidget& formularioInicio)>;

// Opens the recognition request editor without blocking for request type 2 or 3, with the
// type's name for its caption; it hides the start-up form and shows it again when it closes.
using AbridorEditorApi = std::function<void(int tipoSolicitud, const QString& Nombre_Tipo_Solicitud,
                                            QWidget& formularioInicio)>;

// The start-up form: the program's first window and its last. Form_Load runs the start-up;
// closing it (its close box or "&Salir") asks, compacts and closes the database.
class frmPrincipalSolicitud : public QWidget {
    Q_OBJECT
  public:
    explicit frmPrincipalSolicitud(QWidget* parent = nullptr);
    ~frmPrincipalSolicitud() override;

    // The start-up sequence: single-copy guard, migration, stale lock file, opening and
    // version check of the database, request types, control-code table, version stored,
    // RECINTO columns. A failure is reported and the form opens with what was done.
    void Form_Load();
    // Takes the program folder for this copy and returns; when another copy runs there, hands
    // over to it (it comes to the front) and ends this one, or, when it cannot, ends this one
    // after saying why. A copy of this user whose exit has begun is waited for, under a window
    // that says so, and this one goes on. A copy that later copies cannot reach says so in the
    // error log.
    void ActivatePrevInstance();

    // What the program gives the form before Form_Load (tests give their own): the migration
    // step (none: nothing to migrate) and the openers of the two request editors (none:
    // "&Aceptar" keeps the start-up form shown).
    void ponPasoMigracion(PasoMigracion paso) { pasoMigracion_ = std::move(paso); }
    void ponAbridorEditorOperador(AbridorEditorOperador abridor) {
        abridorEditor_ = std::move(abridor);
    }
    void ponAbridorEditorApi(AbridorEditorApi abridor) { abridorApi_ = std::move(abridor); }

    QGroupBox* SSFrame1 = nullptr;
    QComboBox* cboTipoSolicitud = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSalir = nullptr;
    QToolButton* cmdTutorial = nullptr;

  protected:
    void closeEvent(QCloseEvent* evento) override;
    // Enter that no control took (the list) presses the default button, "&Aceptar".
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    void cmdOK_Click();
    void cmdTutorial_Click();
    // A later copy handed over: the window the user works in comes to the front.
    void TraerAlFrente();

    InstanciaUnica* guardia_;
    PasoMigracion pasoMigracion_;
    AbridorEditorOperador abridorEditor_;
    AbridorEditorApi abridorApi_;
};

}  // namespace pi
