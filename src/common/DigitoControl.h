#pragma once

#include <QString>

namespace pi {

// The control code of the export content generated last in this run, with the request it
// was generated for. A printed form asks for the code of its own request: another request's
// code on an official form would be a wrong code, so it gets none and draws no barcode.
struct DigitoControl {
    QString codigo;     // five characters; empty before the first generation
    QString solicitud;  // CI_SOLICITUD as text
};

inline DigitoControl gDigitoControl;

// The generation of an export content records its code here.
void ponDigitoControl(const QString& codigo, const QString& solicitud);
// The code for a form of `solicitud`: the last one when it was generated for that request.
QString digitoControlDe(const QString& solicitud);
// The request of that code is gone (deleted) or its code is given to a new request: a code
// made for it is no code of whatever request takes the code next.
void olvidarDigitoControl(const QString& solicitud);

}  // namespace pi
