#pragma once

#include "common/DatosRejilla.h"

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pi {

namespace db {
class Connection;
}
class Rejilla;

// The agricultural parcel editor's rules, on the values its fields hold. The form gathers
// them into ValoresExplotacion, asks the checks, shows the refusal and writes back what the
// write-back computes; nothing here touches a widget.

// The greenhouse regulation: its own captions and three crop cycles.
inline constexpr int kReglamentoInvernadero = 23;

// One entry of a list: its text and the key it stands for (64-bit, the key itself).
struct EntradaLista {
    QString texto;
    qint64 clave = 0;
};

// The state of a list: the index of the selected entry (-1 none; in a list with a blank first
// entry, 0 is that blank entry) and the entry itself.
struct Seleccion {
    int indice = -1;
    EntradaLista entrada;

    // Something chosen: any entry, or one after the blank entry of a list that has one.
    bool elegida(bool conBlanco) const { return indice >= (conBlanco ? 1 : 0); }
    // The text the list shows; empty with nothing or the blank entry selected.
    QString texto() const { return indice >= 0 ? entrada.texto : QString(); }
};

// A crop cycle of a greenhouse parcel: its product (blank first entry) and the varieties of
// that product (blank first entry; "NO DEFINIDA" is an entry of its own with key 0).
struct CicloExplotacion {
    Seleccion producto;
    Seleccion variedad;
    std::vector<EntradaLista> variedades;
};

// What the editor was opened with and what its fields hold, as texts the user sees.
struct ValoresExplotacion {
    int modo = 0;  // ModoDetalle
    QString codSolicitud;
    QString codProducto;
    QString codReglamento;
    QString dReglamento;
    // The caller's grid shows the producer column (the applicant is a grouping).
    bool conProductor = false;

    QString nOrden;
    QString idParcela;
    QString codProvincia;
    QString provincia;
    QString codMunicipio;
    QString municipio;
    QString poligono;
    QString parcela;
    QString recinto;
    QString subrecinto;
    QString producto;  // the product's name
    QString codVariedad;
    QString variedad;
    QString superficie;
    QString tipoSuperficie;  // "Secano", "Regadío", "No definido" or ""
    QString codParcela;
    // The UHC list's text (typed or chosen) and its selection.
    QString uhc;
    Seleccion uhcElegida;
    Seleccion unidad;     // key: the unit's row Id
    Seleccion servicio;   // blank first entry; key CI_SERTEC
    Seleccion productor;  // key CI_PRODUCTOR
    std::array<CicloExplotacion, 3> ciclos;

    bool invernadero() const;
};

// A code field's text as its number; nothing when it holds none.
std::optional<qint64> iCodigo(const QString& texto);
// A code as it is bound: a number when it is one (the tables keep these codes as numbers).
QVariant vCodigo(const QString& texto);
// The code (UNIDADES_MEDIDA.C_UNIDAD) of the unit with that row Id; invalid when none.
QVariant vCodigoUnidad(db::Connection& bd, qint64 id);

// A refusal: the message (kind "M") and the control that takes the focus ("" keeps it).
struct Rechazo {
    QString mensaje;
    QString campo;
};

// The captions of the fields that depend on the layout.
QString sTituloOrden(bool invernadero);  // "Nº de Orden de ... en la Explotación"

// Whether the product under the regulation obliges the user to give a surface type
// (PRODUCTOS.especifica_rs). A product without a row under the regulation does not.
bool bEspecificaRS(db::Connection& bd, const QString& codProducto, const QString& codReglamento);

// The checks of "&Aceptar", in their order; the first refusal, or nothing when all pass (in
// mode 3 nothing is checked). Like the fields they check, they fill in what their lookups
// show: the province and variety names, and a municipality that does not fit the province
// cleared. `explo` is the caller's parcels of the activity; `filaActual` the caller's current
// row (from 1), which mode 2 does not compare with itself.
std::optional<Rechazo> bValidarDatos(db::Connection& bd, ValoresExplotacion& v,
                                     const DatosRejilla& explo, int filaActual);

// The same enclosure (province, municipality, polygon, parcel, enclosure, subenclosure) as a
// row of `explo`: the refusal, or nothing. The first four compare as numbers, as the table
// holds them; enclosure and subenclosure as texts.
std::optional<Rechazo> ComprobarDuplicado(const ValoresExplotacion& v, const DatosRejilla& explo,
                                          int filaActual);

// The province check of the code field: it exists and belongs to the region. Shows its name;
// a municipality code that the province lacks (with the name shown) is cleared.
std::optional<Rechazo> ComprobarProvinciaExplotacion(db::Connection& bd, ValoresExplotacion& v);

// The variety check: the code exists for the product, then under the activity's regulation.
// Shows its name.
std::optional<Rechazo> ComprobarVariedad(db::Connection& bd, ValoresExplotacion& v);

// A producer of the request by its key: its CIF/NIF and "name surname surname" as the grids
// show it; nothing when the request has no such producer.
struct ProductorSolicitud {
    QString cifNif;
    QString nombre;
};
std::optional<ProductorSolicitud> LeerProductor(db::Connection& bd, const QString& codSolicitud,
                                                qint64 productor);

// ---- Write-back into the caller's row

using CeldasFila = std::vector<std::pair<QString, QVariant>>;

// The cells of the row: the first group (the key columns, the grid may refuse them) and the
// second (written once the first was kept). The unit's C_UNIDAD is read by its Id.
struct GruposExplotacion {
    CeldasFila primero;
    CeldasFila segundo;
};
GruposExplotacion ColumnasExplotacion(db::Connection& bd, const ValoresExplotacion& v);

// The write-back in two stages both parcel editors share. Mode 1 writes on the new-row line
// (marked new), mode 2 over the current row (an unchanged row marked changed), mode 3 without
// touching its state. The first group goes first; when the grid refused one of its cells,
// `devolver` (given each column of the group with the value it held before its first write)
// names the cells to put back, a new row is given up and the row that was current is current
// again; otherwise `segundo` is written. Sets gValidacionCorrecta before the first cell; true
// when the grid kept the row.
using DevolverCeldas = std::function<CeldasFila(const CeldasFila& previos)>;
bool EscribirPorEtapas(Rejilla& rejilla, int modo, const CeldasFila& primero,
                       const CeldasFila& segundo, const DevolverCeldas& devolver);

// Writes the row into the caller's grid: mode 1 on the new-row line (marked new), mode 2 over
// the current row (an unchanged row marked changed), mode 3 without touching its state. When
// the grid refuses a cell of the first group, every cell of that group gets its previous value
// back and a new row is given up. Sets gValidacionCorrecta before the first cell; true when
// the grid kept the row (the flag is still set).
bool GuardarEnRejilla(Rejilla& rejilla, db::Connection& bd, const ValoresExplotacion& v);

}  // namespace pi
