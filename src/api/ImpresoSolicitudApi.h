#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace pi {

// The recognition request form as the API request editor asks for it.
struct ImpresoSolicitudApi {
    // "Solicitud de Reconocimiento de API" or "... de Uniones de APIs"; the preview's caption.
    QString titulo;
    QString sCodSolicitud_Asignar;  // CI_SOLICITUD as text
    int eTipoSoli = 2;              // 2 a grouping, 3 a union
    int eDestinoSolic = 2;          // 1 the directorate-general, else the delivery province's delegation
    QString sLugarConsej;           // the delivery province's name
    float ajustes[4] = {700, 600, 0, 0};
    // The control code the barcode shows, generated for this very request.
    QString digitoControl;
};

// What the program gives the API request editor to print the form over `padre`.
using ImpresionApi = std::function<void(QWidget* padre, const ImpresoSolicitudApi& impreso)>;
// What it gives it to show the listing of a grouping's parcels by producer over `padre`.
using ListadoProductoresApi = std::function<void(QWidget* padre, qint64 codigoSolicitud)>;

}  // namespace pi
