#pragma once

#include <QString>

#include <vector>

namespace pi {

// The code a new request gets: the largest stored CI_SOLICITUD plus one, or 1 when there is
// none (or it is 0). Read through the data-access object; failures raise.
qint64 lSiguienteCodigoSolicitud();
// That code, given to a new request: it starts with nothing of an earlier holder of the code,
// neither rows a never-saved request left under it (reported when they cannot go, as of
// `formulario`) nor the control code of a deleted one. Failures to read raise.
qint64 lNuevoCodigoSolicitud(const QString& formulario);

// One step of clearing a request editor's header: what is done to the control of that name.
struct PasoLimpieza {
    enum class Accion {
        Vaciar,     // text emptied (a date field: no date)
        Hoy,        // today's date
        SinFecha,   // no date
        Texto,      // the text given
        Desmarcar,  // check box or option button off
        Marcar,     // option button on
        Validar,    // the field's own Validate handler runs, its cancel flag false
    };
    QString control;
    Accion accion;
    QString texto = {};
};

// The steps of LimpiaForm for a request type, in order: the new code into fpCodigo, the
// header's fields, then those of the type (1 the operator request editor; 2 and 3 the
// recognition editor, which lacks six of the operator's fields; any other type nothing more).
std::vector<PasoLimpieza> pasosLimpiaForm(int tipoSolicitud, qint64 codigo);

// The sentence naming the technical director of a request (its technical-service row marked
// DIRECTOR): "El director técnico es el operador titulado." when the row names nobody, or
// "El director/a técnico es: Sr/Sra. " with name, surnames and DNI/NIF; "" without a director.
// Failures reach the caller.
QString sDatosDirectorTecnico(qint64 codigo);
// One column of that row as text: "0" without a director, "" for a null. Failures (a column
// the table lacks) reach the caller.
QString sCampoDirectorTecnico(qint64 codigo, const QString& columna);

}  // namespace pi
