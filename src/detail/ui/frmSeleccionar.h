#pragma once

#include "common/DatosRejilla.h"

#include <QDialog>
#include <QVariantList>

class QLineEdit;
class QPushButton;

namespace pi {

class RejillaTabla;

// "Documentos activos": picks several of the active documents that the caller does not have
// yet. The caller sets the codes to leave out, the column that identifies a row and how many
// documents it already counts, shows the window modally and then reads the results:
//     frmSeleccionar f(padre);
//     f.ListaId("1,4,7");  f.CampoId("");  f.Filas(3);
//     f.exec();
//     if (f.GetAceptado() && f.GetCambio()) { f.gFilasSeleccionadas() ... }
//     PunteroNormal();  // an accept leaves the hourglass on
// Accepting hides the window and keeps it loaded; cancelling unloads it (the next show lists
// again).
class frmSeleccionar : public QDialog {
    Q_OBJECT
  public:
    explicit frmSeleccionar(QWidget* padre = nullptr);
    ~frmSeleccionar() override;

    // No view is defined: a non-empty one lists nothing.
    void Vista(const QString& Texto) { vista_ = Texto; }
    // Comma-separated document codes to leave out; each is bound as one value.
    void ListaId(const QString& sLis) { listaId_ = sLis; }
    // The column whose values are returned; empty: the list's first column.
    void CampoId(const QString& sCamId) { campoId_ = sCamId; }
    void Filas(qint32 lFilas) {
        filas_ = lFilas;
        filasSeleccion_ = lFilas;
    }

    qint32 FilasSeleccion() const { return filasSeleccion_; }
    bool GetAceptado() const { return aceptado_; }
    bool GetCambio() const { return cambio_; }
    // The CampoId values of the rows picked, in the order they were selected.
    const QVariantList& gFilasSeleccionadas() const { return seleccionadas_; }

    RejillaTabla* rejilla() const { return jgrRejilla; }

    // Esc and the close box cancel.
    void reject() override;

  protected:
    // The first show after creating or unloading loads the window.
    void showEvent(QShowEvent* evento) override;

  private:
    void Load();
    void CargaJgrRejilla();
    void RefrescarForm();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    QString vista_;
    QString listaId_;
    QString campoId_;
    qint32 filas_ = 0;
    qint32 filasSeleccion_ = 0;
    bool aceptado_ = false;
    bool cambio_ = false;
    QVariantList seleccionadas_;
    bool cargado_ = false;
    DatosRejilla datos_;

    RejillaTabla* jgrRejilla;
    QLineEdit* txtEstado;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;
};

}  // namespace pi
