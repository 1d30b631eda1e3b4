#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace pi {

// Which selected activity makes a section's row stored: none needed, a production one, a
// handling one (its regulation) or a handling one (its activity type).
enum class ActividadGuardada { Ninguna, RegO, RegM, TipoM };

// Everything the editor knows of one section, one row per section and activity kind (the
// handlers have one per kind): how the state names and holds it, how the loader fills it and
// how the section tools edit and delete its current row.
struct FilaSeccion {
    // The parameters of the saved query that fills the section, in the query's order.
    enum class Parametros {
        Ninguno,        // documents: built by their own loader
        TipoActividad,  // sTipoActividad
        // The code shown, also a new request's: that code comes clean (lNuevoCodigoSolicitud),
        // so its sections show what was stored under it at once and nothing else.
        Codigo,
        CodigoActividadO,  // code, lblCodReg, lblCodProd
        CodigoActividadM,  // code, lblCodReg_M, lblCodProd_M, lblCodTipoActiv_M,
                           // lblCodGarantia_M, lblCodSerTec_M
        CodigoProveedores  // code, lblCodTipoActiv_M, lblCodProd_M, lblCodReg_M,
                           // lblCodGarantia_M, lblCodSerTec_M
    };

    int numero = 0;
    QString tipoActividad{};  // "" any kind
    QString rejilla{};
    QString barra{};
    // The section whose data and flags it shares; -1 its own.
    int datosDe = -1;
    // The grid's column keys, in the order of the query that fills it.
    QStringList claves{};

    // Loading: the saved query (with its brackets), its parameters, whether the program
    // writes that query itself, and the toolbars refreshed after it.
    QString consulta{};
    Parametros parametros = Parametros::Ninguno;
    bool recreada = false;
    std::vector<int> refrescar{};

    // Editing: the detail editor's form (null: none by name) and how the current row is
    // deleted (table, request and key columns, question, the activity columns of the deleting
    // condition and the label that says an activity is selected). Sections without a deletion
    // of their own have no table.
    const char* detalle = nullptr;
    const char* tabla = nullptr;
    const char* campoSolicitud = nullptr;
    const char* campoClave = nullptr;
    const char* pregunta = nullptr;
    std::vector<const char*> actividad{};
    ActividadGuardada etiqueta = ActividadGuardada::Ninguna;
};

// The editor's sections, the request list first.
const std::vector<FilaSeccion>& tablaSecciones();

// The row of a section for the request's kind that has a detail editor or a deletion; null
// when it has none.
const FilaSeccion* protocoloDe(int numero, const QString& tipoActividad);

}  // namespace pi
