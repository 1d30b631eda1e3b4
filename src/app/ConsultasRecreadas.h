#pragma once

#include "platform/db/Database.h"

#include <QStringList>

namespace pi {

// The three saved queries that the request editors write again before loading the grids that
// use them, so that their text is always the program's own. The default database is built with
// the same texts.
inline constexpr const char* kActividadesPorSolicitudM = "Actividades por solicitud M";
inline constexpr const char* kExplotacionesPorActividadO = "Explotaciones por actividad O";
inline constexpr const char* kParcelasPorSolicitud = "Parcelas por solicitud";

QStringList nombresConsultasRecreadas();

// The statement of one of the three; Error 3265 for any other name.
QString textoConsultaRecreada(const QString& nombre);

// Writes the saved query again with its statement (recreating it is rewriting its row; a
// missing one is simply written).
void recrearConsulta(db::Connection& conn, const QString& nombre);

// Writes one of the three (with or without brackets) only when its stored text is not the
// program's (an older database, or none stored): a load otherwise writes nothing.
void asegurarConsultaRecreada(db::Connection& conn, const QString& consulta);

}  // namespace pi
