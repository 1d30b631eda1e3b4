#pragma once

#include "common/Cantidad.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <span>

namespace pi {

class EstadoEditor;
class VistaEditor;

// A column that names an activity, with the label that holds the selected activity's value.
struct ClaveActividad {
    const char* columna;
    QString EstadoEditor::*etiqueta;
};
// The key of a production activity (C_REGLAMENTO, C_PRODUCTO) or of a handling one
// (C_TIPOACT, C_PRODUCTO, C_REGLAMENTO, C_GARANTIA, CI_SERTEC).
std::span<const ClaveActividad> clavesActividad(bool manipulacion);

// A key as the table's column holds it: text for a text column, a whole number for any other
// (an empty value is Null). A key that is no whole number fails with TiposNoCoinciden.
QVariant claveSegunColumna(const QString& tabla, const QString& columna, const QVariant& valor);

// A condition "CI_SOLICITUD = ? AND C_REGLAMENTO = ? AND ..." with its bound values.
struct Donde {
    QString texto;
    QVariantList valores;
    // Adds "AND columna = ?" with the value as the table's column holds it.
    void y(const QString& tabla, const QString& columna, const QVariant& valor);
};
// A request's rows of an activity in a table: the request column, then the activity's keys
// (`valores` in the order of clavesActividad).
Donde condicionActividad(const QString& tabla, const QString& columnaSolicitud, qint64 codigo,
                         bool manipulacion, const QVariantList& valores);
// The same for the selected activity, whose keys are in the labels.
Donde condicionSeleccionada(const EstadoEditor& estado, const QString& tabla,
                            const QString& columnaSolicitud, qint64 codigo, bool manipulacion);

// Compares the stored quantities of one declaration table with each activity of the request,
// first to last, and stops at the first that falls short. The table is named as
// "SOL_OPER_MANIPULADORES" (the handler table of the request's kind is read),
// "SOL_OPER_PROVEEDORES" or "SOL_GARANTIA_ACTIVIDADES". Answers 2 when the suppliers of a
// handling activity (none counts 0) sum less than its quantity; 1 when the declared sum of an
// activity that has declarations is below its quantity, unless `bSoloObligatorio`; 0
// otherwise. Nothing when it failed (a statement, a quantity that cannot be read): the failure
// is reported, and the validation that asked must stop.
std::optional<int> iCompruebaCantidades(EstadoEditor& estado, const VistaEditor& vista,
                                        const QString& sTablaCantidades, bool bSoloObligatorio);

}  // namespace pi
