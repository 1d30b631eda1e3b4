#pragma once

#include <QString>

namespace pi {

class ConjuntoSecciones;
class ControlesFormulario;

// The rules of the request header's identity, address and code fields, shared by both request
// editors: on the form's fields by name and on its sections' state (the request's changed flag
// and the address lookup guards). The form calls them from the fields' events; the Validate
// rules take the field's Cancel flag and set it to refuse leaving the field, and otherwise
// leave it as they found it. Codes reach the database only as bound values. A failed read
// raises; the form's event reports it under the field and event.

// An address: the holder's or the notification one, with its lookup guard (set while a
// municipality lookup writes the province, so that the province's change keeps the
// municipality).
struct Domicilio {
    const char* provincia;
    const char* nombreProvincia;
    const char* municipio;
    const char* nombreMunicipio;
    const char* codigoPostal;
    bool ConjuntoSecciones::*buscandoMunicipio;
};
extern const Domicilio kDomicilioTitular;
extern const Domicilio kDomicilioNotificacion;

// Province: a change empties the municipality (and an empty code its name).
void CambioProvincia(ConjuntoSecciones& estado, ControlesFormulario& vista, const Domicilio& d);
void ValidarProvincia(ControlesFormulario& vista, const Domicilio& d, bool& cancelar);
void PerderFocoProvincia(ControlesFormulario& vista, const Domicilio& d);
// After the province picker, chosen or not: the code zero-filled, then the municipality
// checked again when there is one (the focus goes to it when refused).
void TrasBuscarProvincia(ControlesFormulario& vista, const Domicilio& d);

// Municipality. Before its picker: false when the typed province is refused (the focus goes
// to it). `tabla` and `where` tell the picker what to list; with no province it lists every
// municipality and also writes the province. Between the two the guard is set.
struct BusquedaMunicipio {
    bool seguir = false;
    bool conProvincia = false;
    QString tabla;
    QString where;
};
BusquedaMunicipio AntesBuscarMunicipio(ConjuntoSecciones& estado, ControlesFormulario& vista,
                                       const Domicilio& d);
void TrasBuscarMunicipio(ConjuntoSecciones& estado, ControlesFormulario& vista, const Domicilio& d);
void ValidarMunicipio(ControlesFormulario& vista, const Domicilio& d, bool& cancelar);
void PerderFocoMunicipio(ConjuntoSecciones& estado, ControlesFormulario& vista, const Domicilio& d);

// Postal code: only while the request has unsaved changes, against its address's province.
void ValidarCodigoPostal(ConjuntoSecciones& estado, ControlesFormulario& vista, const Domicilio& d,
                         bool& cancelar);

// Delivery province: one of the region's.
void CambioProvinciaPre(ControlesFormulario& vista);
void ValidarProvinciaPre(ControlesFormulario& vista, bool& cancelar);
void PerderFocoProvinciaPre(ControlesFormulario& vista);

// Certification body: a change empties its name.
void CambioEntidad(ControlesFormulario& vista);
void ValidarEntidad(ControlesFormulario& vista, bool& cancelar);
void PerderFocoEntidad(ControlesFormulario& vista);

// The holder's CIF/NIF, zero-filled to 9 before the test; the representative's, as typed.
// Both are put in capitals.
void ValidarCifNif(ConjuntoSecciones& estado, ControlesFormulario& vista, bool& cancelar);
void ValidarCifRep(ConjuntoSecciones& estado, ControlesFormulario& vista, bool& cancelar);

// The hidden parts of the API register number.
void ValidarCodProv(ControlesFormulario& vista, bool& cancelar);
void ValidarResto(ControlesFormulario& vista);

// Copies the holder's address into the notification address after asking; the names are
// looked up again.
void CopiarDomicilio(ControlesFormulario& vista);

}  // namespace pi
