#pragma once

#include "common/DatosRejilla.h"

#include <QDialog>

class QPushButton;

namespace pi {

class RejillaTabla;

// "Parcelas Agrícolas de la solicitud": every agricultural parcel enclosure of one operator
// request, across all its activities, read-only. The caller sets the request and whether the
// producer column shows, shows the window modally and then lets it go:
//     frmExplotaciones f(padre);
//     f.VerProductor(casillaApiMarcada);
//     f.CodigoSolicitud(codigo);
//     f.exec();
class frmExplotaciones : public QDialog {
    Q_OBJECT
  public:
    explicit frmExplotaciones(QWidget* padre = nullptr);
    ~frmExplotaciones() override;

    void CodigoSolicitud(qint64 iSolicitud) { codigoSolicitud_ = iSolicitud; }
    void VerProductor(bool bVerProd) { verProductor_ = bVerProd; }

    RejillaTabla* rejilla() const { return jgrExplotaciones; }
    const DatosRejilla& datos() const { return datos_; }

  protected:
    // The first show loads the window.
    void showEvent(QShowEvent* evento) override;

  private:
    void Form_Load();
    void CargajgrRejilla();

    qint64 codigoSolicitud_ = 0;
    bool verProductor_ = false;
    bool cargado_ = false;
    DatosRejilla datos_;
    RejillaTabla* jgrExplotaciones;
    QPushButton* cmdSalir;
};

// The same protocol in one call: the list of the request's parcels, modal over `padre`.
void MostrarExplotacionesSolicitud(QWidget* padre, qint64 codigoSolicitud, bool verProductor);

}  // namespace pi
