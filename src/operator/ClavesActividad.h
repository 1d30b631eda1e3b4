#pragma once

#include "operator/GuardadoSeccion.h"

#include <QString>
#include <QVariantList>

#include <span>

namespace pi {

class EstadoEditor;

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

// Adds "AND columna = ?" to a condition, the value as the table's column holds it.
void anadirClave(Condicion& c, const QString& tabla, const QString& columna, const QVariant& valor);
// A request's rows of an activity in a table: the request column, then the activity's keys
// (`valores` in the order of clavesActividad).
Condicion condicionActividad(const QString& tabla, const QString& columnaSolicitud, qint64 codigo,
                             bool manipulacion, const QVariantList& valores);
// The same for the selected activity, whose keys are in the labels.
Condicion condicionSeleccionada(const EstadoEditor& estado, const QString& tabla,
                                const QString& columnaSolicitud, qint64 codigo, bool manipulacion);

}  // namespace pi
