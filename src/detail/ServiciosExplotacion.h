#pragma once

#include "detail/Explotacion.h"

#include <QStringList>

namespace pi {

// What the agricultural parcel editor reads to fill its lists and show a row. Values are
// bound; a failed read raises, and the form reports it under its procedure.

// The editor's lists, each entry with its key (64-bit, the key itself).
struct ListasExplotacion {
    // The request's producers not in rotation, by name and surnames (only for a grouping):
    // "CIF/NIF - name surname surname".
    std::vector<EntradaLista> productores;
    // The request's technical services, after a blank entry (key 0); none at all when the
    // request has none.
    std::vector<EntradaLista> servicios;
    std::vector<EntradaLista> uhcs;      // the request's UHCs by name
    std::vector<EntradaLista> unidades;  // every unit by name, keyed by its row Id
    // Greenhouse only: a blank entry, then the regulation's horticultural products by name.
    std::vector<EntradaLista> productosCiclo;
};
ListasExplotacion CargarListas(db::Connection& bd, const ValoresExplotacion& v);

// A cycle's varieties: a blank entry, then the product's varieties under the regulation.
std::vector<EntradaLista> VariedadesCiclo(db::Connection& bd, qint64 producto,
                                          const QString& codReglamento);

// The editor's opening values: the product's name always; in mode 1 the subenclosure "0";
// in modes 2 and 3 every field from the caller's current row, with the lists' entries that
// match it selected (a value no entry matches selects nothing).
void CargaDatos(db::Connection& bd, Rejilla& rejilla, const ListasExplotacion& listas,
                ValoresExplotacion& v);

// A cycle's product chosen: its variety list again, nothing selected in it.
void ElegirProductoCiclo(db::Connection& bd, ValoresExplotacion& v, int ciclo,
                         const Seleccion& producto);

// A code shown with `ancho` digits ("5" as "05"); an empty text stays empty, a text that is
// no number stays as it is.
QString sFormatoCodigo(const QString& texto, int ancho);
// A surface as the field shows it, six decimals (or `decimales`) with grouping
// ("1.234,500000"). A number is taken as it is, a text read the Spanish way; a text that is
// no number stays as it is.
QString sFormatoSuperficie(const QVariant& superficie, int decimales = 6);

// The variety picker: its saved query and parameter values, and whether the chosen row also
// gives the product (no product given: every variety is listed).
struct SelectorVariedad {
    QString tabla;
    QString where;
    bool rellenaProducto = false;
};
SelectorVariedad DatosSelectorVariedad(const ValoresExplotacion& v);

// The variety's name under the product and the regulation; nothing when there is none.
std::optional<QString> NombreVariedad(db::Connection& bd, const ValoresExplotacion& v);

// The name of a province of the region; nothing when the code names none.
std::optional<QString> NombreProvinciaPropia(db::Connection& bd, const QString& codProvincia);

// The municipality with that cadastral code in the province; nothing when there is none.
std::optional<QString> NombreMunicipio(db::Connection& bd, const QString& codProvincia,
                                       const QString& codMunicipio);
// A municipality code given without a province: the province of the region whose
// municipality has that cadastral code and the name shown; nothing when none has.
std::optional<QString> ProvinciaDeMunicipio(db::Connection& bd, const QString& codMunicipio,
                                            const QString& municipio);

// ---- Field rules of the location and the variety. The flags are the editor's own:
// `asignandoProvincia` while it writes the province for a chosen municipality (the form writes
// the province code under that guard too), `buscandoMunicipio` while the municipality picker runs.

// The province code changed (by hand, its picker or the row load): an empty code loses its
// name, and the municipality goes, unless the editor itself wrote the code.
void CambioProvincia(ValoresExplotacion& v, bool asignandoProvincia);
// Leaving the province field: the region's province's name, the code with two digits.
void PerderFocoProvincia(db::Connection& bd, ValoresExplotacion& v);
// Leaving the municipality field. With both codes, the municipality's name (with three digits)
// or, unless its picker runs, the refusal of a code the province lacks (its name cleared).
// Without a province, the province of the region whose municipality has that cadastral code
// and name is filled in and checked. Without a municipality code, no name.
std::optional<Rechazo> PerderFocoMunicipio(db::Connection& bd, ValoresExplotacion& v,
                                           bool buscandoMunicipio);
// Leaving the variety field: its name under the product and regulation (kept when there is
// none), the code with two digits; an empty code has no name.
void PerderFocoVariedad(db::Connection& bd, ValoresExplotacion& v);

// The fields painted as required.
QStringList CamposObligatorios(bool conProductor, bool invernadero);

// The message of the code legend.
QString TextoLeyenda(bool invernadero);

}  // namespace pi
