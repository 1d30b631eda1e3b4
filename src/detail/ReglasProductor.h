#pragma once

#include <QString>

namespace pi {

class ControlesFormulario;

// The rules of a producer's fields, on the editor's controls by name (fpCodPrv, fpProvincia,
// fpCodMun, fpMunicipio). The producer's municipality is its cadastral code within the
// province. Codes reach the database only as bound values; a failed read raises.

// The lookup descriptions the two code fields carry in their Tag.
QString EtiquetaProvinciaProductor();
QString EtiquetaMunicipioProductor();

// Province: a change empties the municipality (and an empty code the province's name),
// unless the editor itself is writing the province of a chosen municipality.
void CambioProvinciaProductor(ControlesFormulario& f, bool bAsignandoProvincia);
// The leaving check: a code without a province refuses (the municipality is emptied).
bool bValidarProvinciaProductor(ControlesFormulario& f);
// Leaving: the name of the code, which is zero-filled.
void PerderFocoProvinciaProductor(ControlesFormulario& f);

// Municipality. Before its picker: false when the typed province is refused (the province
// then has the focus). `tabla` and `where` name the list; without a province it lists every
// municipality of the region and also gives the province.
struct BusquedaMunicipioProductor {
    bool seguir = false;
    bool conProvincia = false;
    QString tabla;
    QString where;
};
BusquedaMunicipioProductor AntesBuscarMunicipioProductor(ControlesFormulario& f);
// After the picker: the province checked again, both codes zero-filled.
void TrasBuscarMunicipioProductor(ControlesFormulario& f);
// The leaving check: the pair (province, cadastral code) must exist ("Catastral").
bool bValidarMunicipioProductor(ControlesFormulario& f);
// Leaving: the municipality's name, or, without a province, the province of the municipality
// of that code and shown name. `bAsignandoProvincia` is set while it writes the province.
void PerderFocoMunicipioProductor(ControlesFormulario& f, bool& bAsignandoProvincia);

// The CIF/NIF as left: zeros before it up to 9 characters. Unless `comprobar` (nothing has
// been changed in the editor), it is accepted as it is; otherwise a wrong code shows its
// message and comes back empty with `valido` false. An empty text passes unchecked.
struct CifNifProductor {
    QString texto;
    bool valido = true;
};
CifNifProductor ComprobarCifNifProductor(const QString& texto, bool comprobar);

}  // namespace pi
