#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pi {

// The program's message box. Set Titulo, Tipo ("M", "P", "IM", "OM") and Mensaje, show it
// modally and read Respuesta once it has closed. Reached through sMostrarMensaje.
class frmMsg : public QDialog {
    Q_OBJECT
  public:
    explicit frmMsg(QWidget* parent = nullptr);

    QString Titulo;
    QString Tipo;
    QString Mensaje;
    QString Respuesta;  // empty until a button (or, for "OM", the closing) sets it

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Form_Load();
    void cmdIzqda_Click();
    void cmdDcha_Click();

    bool cargado_ = false;
    QLabel* Image1;
    QLabel* lblMsg;
    QFrame* frInsMod;
    QRadioButton* oInscripcion;
    QRadioButton* oModificacion;
    QFrame* frObtMan;
    QRadioButton* oObtentor;
    QRadioButton* oManipulador;
    QPushButton* cmdIzqda;
    QPushButton* cmdDcha;
};

// Shows frmMsg with the messages' caption and returns its answer: what the real
// interaction service does for sMostrarMensaje.
QString MostrarFrmMsg(const QString& texto, const QString& tipo);

}  // namespace pi
