#pragma once

#include <QDate>
#include <QString>

namespace pi {

// The holder's name: "GARCIA LOPEZ, JUAN", "GARCIA JUAN" without the second surname, the
// given name alone (a company) without surnames.
QString NombreTitular(const QString& ape1, const QString& ape2, const QString& nombre);
// The representative's: as the holder's, but the second surname takes no ", " when there is
// no given name ("PEREZ RUIZ"); "" when all three are empty.
QString NombreRepresentante(const QString& ape1, const QString& ape2, const QString& nombre);
// Every blank-separated word with its first letter in capitals, the rest in lower case, each
// blank where it stands ("CIUDAD REAL" -> "Ciudad Real").
QString PalabrasCapitales(const QString& texto);
// The place part of the place-and-date line: the province in PalabrasCapitales
// ("En Ciudad Real, a").
QString LugarImpreso(const QString& provincia);
// The date part: the Spanish long date after its weekday, then "." (" 15 de febrero de
// 2016."); "" for no date.
QString FechaImpreso(const QDate& fecha);

}  // namespace pi
