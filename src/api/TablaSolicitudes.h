#pragma once

#include "common/EstadoSecciones.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pi {

// The recognition request editor's form name, under which its failures are reported.
inline const QString kFormularioSolicitudes = QStringLiteral("frmSolicitudes");

// Everything the recognition request editor knows of one of its sections: how the state
// names and holds it, for which request types it is shown and how it is loaded.
struct FilaSolicitudes {
    enum class Carga {
        Lista,       // the saved query with the request type
        Codigo,      // the saved query with the request code shown
        Parcelas,    // the same, from the query the program keeps
        Documentos,  // the documents statement: the type's skeleton, or the stored documents
    };
    int numero = 0;
    QString rejilla{};
    QString barra{};
    // The grid's column keys, in the order of the query that fills it.
    QStringList claves{};
    // The saved query that fills it (none for the documents).
    QString consulta{};
    Carga carga = Carga::Codigo;
    // The request types that show it.
    bool tipo2 = true;
    bool tipo3 = true;

    bool deTipo(int tipo) const { return tipo == 2 ? tipo2 : tipo == 3 ? tipo3 : false; }
};

// The editor's sections, the request list first and then in the order they are reloaded.
const std::vector<FilaSolicitudes>& tablaSolicitudes();
// The row of a section number or grid name; null when none.
const FilaSolicitudes* filaSolicitudes(int numero);
const FilaSolicitudes* filaSolicitudes(const QString& rejilla);

}  // namespace pi
