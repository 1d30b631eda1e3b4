#pragma once

#include <QtGlobal>

#include <functional>

namespace pi {

class EstadoSolicitudes;
class VistaSolicitudes;
class cClaseDatosDAO;

// One save of a recognition request (the whole request, or one section) as a section saver
// sees it. It runs inside the save's one transaction: a saver writes through `dao` (or the
// open connection) and never commits.
struct GuardadoApi {
    EstadoSolicitudes& estado;
    // Only for what a saver shows; data comes from the sections' matrices.
    VistaSolicitudes& vista;
    cClaseDatosDAO& dao;
    qint64 codigo = 0;  // the request shown (fpCodigo), stored by the header step before
    int numero = 0;     // the section being saved
    // Set by a saver that reported its failure (or said why it stopped) before giving false;
    // without it the save says that some data was not saved.
    bool informado = false;
};

// The one shape of a section saver of the recognition request editor: stores its section's
// changed rows within `g`; true when every one was stored. False ends the save, which then
// undoes everything and puts the editor's data and flags back.
using GuardadorApi = std::function<bool(GuardadoApi& g)>;

// The saver of a section (1 producers, 2 documents, 6 UHCs, 10 member groupings, 13
// parcels); empty for any other number. Every saver lives in its own file and joins here.
GuardadorApi guardadorApiDe(int numero);

}  // namespace pi
