/*
 * Holds a fixed table of the request editor's six sections, built once on first use and then
 * searched by section number or grid name. construir gives each section its grid, toolbar, column
 * keys, saved query and load kind. Sections it does not set keep the header's defaults: load by
 * shown code and shown for both request types.
 */
#include "api/TablaSolicitudes.h"

#include "operator/CargaSecciones.h"

namespace pi {

using namespace numero_rejilla;
using C = FilaSolicitudes::Carga;

namespace {

// Splits on commas only, with no trimming, so each key must be written exactly as the query's
// column, spaces and accents included.
QStringList lista(const char* claves) {
    return QString::fromUtf8(claves).split(QLatin1Char(','));
}

// The request list, producers, UHCs and documents come from the same queries and statements as
// the operator editor's, so they take that editor's keys.
std::vector<FilaSolicitudes> construir() {
    std::vector<FilaSolicitudes> t;
    // Takes the column keys the operator editor registered for a grid of that name.
    const auto de = [](const char* rejilla) { return clavesRejilla(QString::fromLatin1(rejilla)); };
    t.push_back({.numero = RejillaSolicitud,
                 .rejilla = QStringLiteral("jgrSolicitudes"),
                 .barra = QStringLiteral("tlbSolicitantes"),
                 .claves = de("jgrSolicitudes"),
                 .consulta = QStringLiteral("[Mantenimiento de Solicitudes]"),
                 .carga = C::Lista});
    // tipo3 false: producers, UHCs and parcels show only on type 2 requests.
    t.push_back({.numero = RejillaProductores,
                 .rejilla = QStringLiteral("jgrProductores"),
                 .barra = QStringLiteral("tlbProductores"),
                 .claves = de("jgrProductores"),
                 .consulta = QStringLiteral("[lookProductores]"),
                 .tipo3 = false});
    t.push_back({.numero = RejillaUHC,
                 .rejilla = QStringLiteral("jgrUHC"),
                 .barra = QStringLiteral("tlbUHC"),
                 .claves = de("jgrUHC"),
                 .consulta = QStringLiteral("[UHC por solicitud]"),
                 .tipo3 = false});
    t.push_back({.numero = RejillaParcelas,
                 .rejilla = QStringLiteral("jgrParcelas"),
                 .barra = QStringLiteral("tlbParcelas"),
                 .claves = lista("codsol,codparc,codprov,Provincia,codmuni,Municipio,Polígono,"
                                 "Parcela,recinto,codproductor,T_CIFNIF,Productor,Superficie,"
                                 "codunidad,Unidad medida,coduniagro,Unidad_agrologica,coduhc,UHC,"
                                 "Modificada"),
                 .consulta = QStringLiteral("[Parcelas por solicitud]"),
                 .carga = C::Parcelas,
                 .tipo3 = false});
    // tipo2 false: the APIs show only on type 3 requests.
    t.push_back({.numero = RejillaAPIs,
                 .rejilla = QStringLiteral("jgrAPIs"),
                 .barra = QStringLiteral("tlbAPIs"),
                 .claves = lista("C_REG_API_BD,C_REGISTRO_API,D_API,Existe,Modificado"),
                 .consulta = QStringLiteral("[APIs de una Union]"),
                 .tipo2 = false});
    // No query is set: the documents come from their own statement, chosen by the Documentos load.
    t.push_back({.numero = RejillaDocumentos,
                 .rejilla = QStringLiteral("jgrDocumentos"),
                 .barra = QStringLiteral("tlbDocumentos"),
                 .claves = de("jgrDocumentos"),
                 .carga = C::Documentos});
    return t;
}

}  // namespace

const std::vector<FilaSolicitudes>& tablaSolicitudes() {
    // A function-local static, built on the first call and kept; C++11 makes that first build
    // thread-safe.
    static const std::vector<FilaSolicitudes> t = construir();
    return t;
}

const FilaSolicitudes* filaSolicitudes(int numero) {
    // A linear search returning the first match; a number or name absent from the table gives
    // null.
    for (const FilaSolicitudes& f : tablaSolicitudes())
        if (f.numero == numero) return &f;
    return nullptr;
}

const FilaSolicitudes* filaSolicitudes(const QString& rejilla) {
    for (const FilaSolicitudes& f : tablaSolicitudes())
        if (f.rejilla == rejilla) return &f;
    return nullptr;
}

}  // namespace pi
