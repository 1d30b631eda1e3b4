/*
 * Checks each row of the agricultural-parcels template and turns it into a row of the parcels
 * grid. bImportarExplotacionesAgrarias builds a LectorPlantilla whose per-row callback is
 * LectorExplotaciones::fila. On its first data row, that reader loads its look-ups: the reference
 * tables, the enclosures already in use, and the producers and services by CIF/NIF. Every check
 * runs on every row and records its error on the FilaImportacion, and the row's cells are then
 * written through the ColumnasLector mapping whatever the errors. When the read fails, the entry
 * count of imported rows is put back and destino.devolver() is called. borrarFilasVacias supplies
 * the enclosures held by the request's other products.
 */
#include "templates/ImportarExplotaciones.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/Mensajes.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "export/Disposiciones.h"
#include "platform/text/Plegado.h"
#include "templates/MarcoImportacion.h"
#include "templates/NumeroPlantilla.h"
#include "templates/ReferenciasExplotaciones.h"

#include <array>

namespace pi {

namespace {

// The matrix columns, in the order of the parcels grid.
enum Columna {
    // Each enumerator's value is the index of its key in kClaves. kNumColumnas comes last and
    // gives the count, 37, which sizes that array, so a column added here needs its key at the
    // same place there.
    cSolicitud, cReglamento, cProducto, cExplotacion, cProvincia, cNomProvincia, cMunicipio,
    cNomMunicipio, cPoligono, cParcela, cRecinto, cTipo, cVariedad, cNomVariedad, cProductor,
    cCifNif, cNombre, cSuperficie, cUnidad, cNomUnidad, cServicio, cTitulacion, cUHC, cNomUHC,
    cUniagro, cNomUniagro, cModificada, cOrden, cIdParcela, cDigopc, cCiclo2, cVarCiclo2,
    cCiclo3, cVarCiclo3, cParcelaAg, cCiclo1, cVarCiclo1, kNumColumnas
};

// The grid keys, in the same order as Columna; ColumnasLector turns them into the destination
// columns that poner writes to.
const std::array<const char*, kNumColumnas> kClaves = {
    "CI_SOLICITUD", "C_REGLAMENTO", "C_PRODUCTO",  "CI_EXPLOTACION", "C_PROVINCIA",
    "D_PROVINCIA",  "C_MUNICIPIO",  "D_MUNICIPIO", "C_POLIGONO",     "C_PARCELA",
    "RECINTO",      "TIPO_SUPERFICIE", "C_VARIEDAD", "D_VARIEDAD",   "CI_PRODUCTOR",
    "T_CIFNIF",     "T_NOMBRE",     "N_SUPERFICIE", "C_UNIDAD",      "D_UNIDAD",
    "CI_SERTEC",    "T_TITULACION", "CI_UHC",      "D_UHC",          "CI_UNIAGRO",
    "D_UNIAGRO",    "Modificada",   "C_NORDENCE",  "C_IDPARCELA",    "C_DIGOPC",
    "C_CICLO2",     "C_VARCICLO2",  "C_CICLO3",    "C_VARCICLO3",    "C_PARCELAAG",
    "C_CICLO1",     "C_VARCICLO1"};

// The template's fields, in file order.
enum Campo {
    // Indexes into the row's values. Each cycle is followed by its variety, so fila() reaches them
    // as fCiclo1 + 2 * n and fVarCiclo1 + 2 * n: 15 and 16, 17 and 18, 19 and 20.
    fCifNif, fOrden, fIdParcela, fProvincia, fMunicipio, fPoligono, fParcela, fRecinto,
    fSubrecinto, fSuperficie, fUnidad, fTipo, fServicio, fProducto, fVariedad, fCiclo1,
    fVarCiclo1, fCiclo2, fVarCiclo2, fCiclo3, fVarCiclo3, fUHC
};

// The greenhouse regulation: the only one whose parcels carry crop cycles.
constexpr qint64 kReglamentoInvernadero = 23;
// Fewer fields than this: the row ends before its type of surface.
constexpr int kCampoTipo = fTipo + 1;

// The texts each row is compared with or given, made once per import rather than per row.
struct Textos {
    // The type texts fill the grid's type cell. The two unit texts are the only units accepted.
    // cero is the text rejected as zero for polygon, parcel, enclosure, product and surface.
    QString secano = QStringLiteral("Secano");
    QString regadio = QStringLiteral("Regadío");
    QString noDefinido = QStringLiteral("No definido");
    QString m2 = QStringLiteral("M2.");
    QString has = QStringLiteral("HAS.");
    QString cero = QStringLiteral("0");
};

// For example, with maximo 3, "123" passes if esCifrasPlantilla accepts it, while "1234" fails on
// its length alone.
bool digitosHasta(const QString& v, int maximo) {
    return v.size() <= maximo && esCifrasPlantilla(v);
}

// The row of the first of each text in a column, over the first `filas` rows (an empty text
// matches nothing).
QHash<QString, int> primeraFilaPor(const DatosRejilla& datos, int columna, int filas) {
    // Duplicates keep their first row: with texts A, B, A the map holds A→0 and B→1. An
    // out-of-range column gives an empty map, so every look-up then misses.
    QHash<QString, int> r;
    if (columna < 0 || columna >= datos.matriz.columnas()) return r;
    // The count is clamped both to the stated row count and to the matrix's real rows, so a larger
    // `filas` never reads past the data.
    filas = qMin(filas, qMin(datos.lNumFilas, datos.matriz.filas()));
    r.reserve(filas);
    for (int f = 0; f < filas; ++f) {
        const QString t = datos.matriz(columna, f).toString();
        if (!t.isEmpty() && !r.contains(t)) r.insert(t, f);
    }
    return r;
}

// A column of a grid's data by key, or at its place when the data has no keys.
int columnaDe(const DatosRejilla& datos, const char* clave, int posicion) {
    // Data without keys is read at the fixed column of its own layout, for example T_CIFNIF at 4
    // for the producers.
    if (datos.claves.isEmpty()) return posicion;
    return datos.columna(QLatin1String(clave));
}

QString texto(const DatosRejilla& datos, int columna, int fila) {
    // An out-of-range column gives an empty text instead of reading outside the matrix; the row is
    // not checked here.
    if (columna < 0 || columna >= datos.matriz.columnas()) return {};
    return datos.matriz(columna, fila).toString();
}


// What one import holds between its rows: the look-ups, read at the first data row, so that
// a file of blank lines reads nothing and a failed read is the frame's report.
class LectorExplotaciones {
  public:
    // Only references are held, so the import's context and the column mapping must outlive the
    // reader, as they do in bImportarExplotacionesAgrarias.
    LectorExplotaciones(ImportacionExplotaciones& c, const ColumnasLector& destino)
        : c_(c), destino_(destino) {}

    void fila(FilaImportacion& fila, std::span<QVariant> celdas);

  private:
    void preparar();
    void comprobarProducto(FilaImportacion& fila, const QStringList& v,
                           std::optional<qint64>& reglamento, QVariant& nomVariedad);
    void comprobarCiclos(FilaImportacion& fila, const QStringList& v, qint64 reglamento);
    bool cifNifValido(const QString& texto);
    // The UHC's key, -1 when no request has that name.
    qint64 uhc(const QString& nombre);
    // A matched producer's and service's names, as the grid shows them, made once each.
    const QString& nombreProductor(int fila);
    const QString& nombreServicio(int fila);

    ImportacionExplotaciones& c_;
    const ColumnasLector& destino_;
    const Textos t_;
    // Looked up when the reader is built and dereferenced unchecked, so the EXP record must have
    // an N_SUPERFICIE field.
    const CampoRegistro& campoSuperficie_ = *campoRegistro("EXP", "N_SUPERFICIE");
    // Stays false until the first row calls preparar(), so the look-ups are loaded once per
    // import.
    bool preparado_ = false;
    ReferenciasExplotaciones ref_;
    RecintosVistos vistos_;
    // Maps a CIF/NIF text to the first producer row that holds it; servicios_ does the same for a
    // service's NIF.
    QHash<QString, int> productores_;
    QHash<QString, int> servicios_;
    // Answers already given for a typed CIF/NIF and a typed UHC name: a file repeats them.
    QHash<QString, bool> cifNifValido_;
    QHash<QString, qint64> uhcPorNombre_;
    QHash<int, QString> nombresProductores_, nombresServicios_;
    // Whether the services grid has any row at all; this decides how the service cells of an
    // unmatched row are filled.
    bool hayServicios_ = false;
    // Producers' and services' columns.
    int pClave_ = -1, pNombre_ = -1, pApe1_ = -1, pApe2_ = -1, pRotacion_ = -1;
    int sClave_ = -1, sTitulacion_ = -1, sApe1_ = -1, sApe2_ = -1, sNombre_ = -1;
};

void LectorExplotaciones::preparar() {
    ref_.leer(c_.codigoSolicitud, c_.codProducto, c_.codReglamento);
    vistos_.anadir(*c_.explotaciones);
    DatosRejilla otras;
    // Reads into `otras` the enclosures of this request's rows under other products, so that a
    // file row which collides with them is caught as a duplicate.
    borrarFilasVacias(c_.codigoSolicitud, otras, c_.codProducto);
    vistos_.anadir(otras);

    // A missing producers or services grid reads as this empty one: its map stays empty, every
    // look-up misses, and its columns fall back to their fixed positions.
    static const DatosRejilla kVacia;
    const DatosRejilla& p = c_.productores ? *c_.productores : kVacia;
    productores_ = primeraFilaPor(p, columnaDe(p, "T_CIFNIF", 4), p.lNumFilas);
    pClave_ = columnaDe(p, "CI_PRODUCTOR", 0);
    pNombre_ = columnaDe(p, "T_NOMBRE", 1);
    pApe1_ = columnaDe(p, "T_APE1", 2);
    pApe2_ = columnaDe(p, "T_APE2", 3);
    pRotacion_ = columnaDe(p, "L_ROTACION", 16);

    const DatosRejilla& s = c_.servicios ? *c_.servicios : kVacia;
    // Services are searched only over the first c_.filasServicios rows, not over the grid's
    // lNumFilas.
    servicios_ = primeraFilaPor(s, columnaDe(s, "T_DNINIF_ST", 8), c_.filasServicios);
    hayServicios_ = s.lNumFilas > 0;
    sClave_ = columnaDe(s, "CI_SERTEC", 0);
    sTitulacion_ = columnaDe(s, "T_TITULACION", 4);
    sApe1_ = columnaDe(s, "T_APELLIDO1_ST", 9);
    sApe2_ = columnaDe(s, "T_APELLIDO2_ST", 10);
    sNombre_ = columnaDe(s, "T_NOMBRE_ST", 11);
    preparado_ = true;
}

// The product must be one of the request's activities and known; the row takes that
// activity's regulation, and then its variety and cycles are checked.
void LectorExplotaciones::comprobarProducto(FilaImportacion& fila, const QStringList& v,
                                            std::optional<qint64>& reglamento,
                                            QVariant& nomVariedad) {
    // The tests run in order and give one message per product. "0" is caught before the digit
    // test, and length is checked after it: a 12-digit product gives ERROR PRODUCTO.
    const QString& producto = v[fProducto];
    if (producto == t_.cero) {
        fila.error(QStringLiteral("ERROR PRODUCTO NO VÁLIDO"));
    } else if (!esCifrasPlantilla(producto)) {
        fila.error(QStringLiteral("ERROR PRODUCTO NO NUMÉRICO"));
    } else if (producto.size() > 11) {
        fila.error(QStringLiteral("ERROR PRODUCTO"));
    } else if (!ref_.actividades.contains(producto)) {
        fila.error(QStringLiteral("ERROR PRODUCTO NO VÁLIDO"));
    } else if (!ref_.productos.contains(producto)) {
        fila.error(QStringLiteral("ERROR PRODUCTO SIN REGLAMENTO"));
    } else {
        // `reglamento` is set only here, so any product error leaves it empty and the return below
        // skips the variety and cycle checks.
        reglamento = ref_.actividades.value(producto);
    }
    if (!reglamento) return;

    const QString& variedad = v[fVariedad];
    if (variedad.isEmpty()) {
        fila.error(QStringLiteral("ERROR VARIEDAD"));
    } else if (!esCifrasPlantilla(variedad)) {
        fila.error(QStringLiteral("ERROR VARIEDAD NO NUMÉRICA"));
    } else {
        // A digit text that enteroPlantilla cannot convert is treated as a variety that was not
        // found.
        const std::optional<qint64> n = enteroPlantilla(variedad);
        const auto it = n ? ref_.variedades.constFind({producto, *reglamento, *n})
                          : ref_.variedades.cend();
        // The wording depends on whether the row already has errors; both texts are kept exactly
        // as they stand.
        if (it == ref_.variedades.cend())
            fila.error(fila.sinErroresPrevios() ? QStringLiteral("ERROR VARIEDAD NO VÁLIDA")
                                                : QStringLiteral("ERROR VARIEDAD  NO VÁLIDA"));
        else
            nomVariedad = *it;
    }
    // The cycles are checked against the regulation of the product that was just accepted.
    comprobarCiclos(fila, v, *reglamento);
}

// Cycles belong to the greenhouse regulation, in order, each a product with
// a variety of that regulation (an empty variety is "0").
void LectorExplotaciones::comprobarCiclos(FilaImportacion& fila, const QStringList& v,
                                          qint64 reglamento) {
    // Pointers into `v`, so the three cycles and their varieties can be walked by index.
    const std::array<const QString*, 3> ciclo = {&v[fCiclo1], &v[fCiclo2], &v[fCiclo3]};
    const std::array<const QString*, 3> var = {&v[fVarCiclo1], &v[fVarCiclo2], &v[fVarCiclo3]};
    // A greenhouse row needs cycle 1. Rows of any other regulation only get the error for having
    // cycles, then return with no further checks.
    if (reglamento == kReglamentoInvernadero && ciclo[0]->isEmpty())
        fila.error(QStringLiteral("ERROR CICLO 1 OBLIGATORIO PARA HORTÍCOLAS PROTEGIDOS "));
    if (reglamento != kReglamentoInvernadero) {
        if (!ciclo[0]->isEmpty() || !ciclo[1]->isEmpty() || !ciclo[2]->isEmpty())
            fila.error(QStringLiteral("ERROR REGLAMENTO INCORRECTO CON CICLOS "));
        return;
    }
    // Only the first gap is reported: cycle 1 empty with cycle 2 set takes precedence over cycle 2
    // empty with cycle 3 set.
    if (ciclo[0]->isEmpty() && !ciclo[1]->isEmpty())
        fila.error(QStringLiteral("ERROR CICLO 2 SIN CICLO 1"));
    else if (ciclo[1]->isEmpty() && !ciclo[2]->isEmpty())
        fila.error(QStringLiteral("ERROR CICLO 3 SIN CICLO 2"));
    for (int n = 0; n < 3; ++n)
        if (ciclo[n]->isEmpty() && !var[n]->isEmpty())
            fila.error(QStringLiteral("ERROR VARIEDAD DE CICLO %1, SIN CICLO %1").arg(n + 1));
    for (int n = 0; n < 3; ++n) {
        if (ciclo[n]->isEmpty()) continue;
        if (!esCifrasPlantilla(*ciclo[n])) {
            fila.error(QStringLiteral("ERROR CICLO %1 NO NUMÉRICO").arg(n + 1));
            continue;
        }
        // An empty variety is looked up as 0. For example, cycle "101" with no variety under
        // regulation 23 looks for {"101", 23, 0}.
        const std::optional<qint64> variedad =
            var[n]->isEmpty() ? std::optional<qint64>(0) : enteroPlantilla(*var[n]);
        if (variedad && ref_.variedades.contains({*ciclo[n], reglamento, *variedad})) continue;
        // Cycle 3, or a row still free of errors, gets the short message; otherwise cycles 1 and 2
        // get the combined cycle/variety message.
        if (n == 2 || fila.sinErroresPrevios())
            fila.error(QStringLiteral("ERROR CICLO %1 NO VÁLIDO").arg(n + 1));
        else
            fila.error(QStringLiteral("ERROR CICLO %1/VARIEDAD %1 NO VÁLIDO").arg(n + 1));
    }
}

// Each text is validated once and its answer cached; bValidarCIFNIF's esCIF output is discarded.
bool LectorExplotaciones::cifNifValido(const QString& texto) {
    auto it = cifNifValido_.constFind(texto);
    if (it == cifNifValido_.cend()) {
        bool esCIF = false;
        it = cifNifValido_.insert(texto, bValidarCIFNIF(texto, esCIF, true, false));
    }
    return *it;
}

qint64 LectorExplotaciones::uhc(const QString& nombre) {
    auto it = uhcPorNombre_.constFind(nombre);
    // The cache is keyed by the name as typed, while the reference look-up uses its text::plegar
    // form. A miss is stored as -1 and not searched again.
    if (it == uhcPorNombre_.cend())
        it = uhcPorNombre_.insert(nombre, ref_.uhcs.value(text::plegar(nombre), -1));
    return *it;
}

// Joins the name and the two surnames with single spaces. An empty part still leaves its space, so
// "ANA", "RUIZ" and "" give "ANA RUIZ ".
const QString& LectorExplotaciones::nombreProductor(int fila) {
    auto it = nombresProductores_.constFind(fila);
    if (it == nombresProductores_.cend()) {
        const DatosRejilla& d = *c_.productores;
        it = nombresProductores_.insert(fila, texto(d, pNombre_, fila) + QLatin1Char(' ') +
                                                  texto(d, pApe1_, fila) + QLatin1Char(' ') +
                                                  texto(d, pApe2_, fila));
    }
    return *it;
}

// Built as the titulación, " - ", the name and the two surnames. It is reached only with a row
// matched in servicios_, so c_.servicios is set.
const QString& LectorExplotaciones::nombreServicio(int fila) {
    auto it = nombresServicios_.constFind(fila);
    if (it == nombresServicios_.cend()) {
        const DatosRejilla& s = *c_.servicios;
        it = nombresServicios_.insert(
            fila, texto(s, sTitulacion_, fila) + QStringLiteral(" - ") + texto(s, sNombre_, fila) +
                      QLatin1Char(' ') + texto(s, sApe1_, fila) + QLatin1Char(' ') +
                      texto(s, sApe2_, fila));
    }
    return *it;
}

// Each check adds its own error, so one line can carry several messages, and the cells are filled
// at the end regardless.
void LectorExplotaciones::fila(FilaImportacion& fila, std::span<QVariant> celdas) {
    if (!preparado_) preparar();
    const QStringList& v = fila.valores();

    // The province of the region, then its municipality by cadastral code.
    QVariant nomProvincia, nomMunicipio;
    // The municipality is checked only once the province is known, so a bad province gives one
    // error, not two.
    if (const auto provincia = ref_.tablas.provincia(v[fProvincia], true); !provincia) {
        fila.error(QStringLiteral("ERROR PROVINCIA"));
    } else {
        nomProvincia = *provincia;
        if (const auto municipio = ref_.tablas.municipio(v[fProvincia], v[fMunicipio]))
            nomMunicipio = *municipio;
        else
            fila.error(QStringLiteral("ERROR MUNICIPIO"));
    }

    // SIGPAC polygon, technical service, parcel.
    if (!digitosHasta(v[fPoligono], 3))
        fila.error(QStringLiteral("ERROR POLIGONO"));
    else if (v[fPoligono] == t_.cero)
        fila.error(QStringLiteral("ERROR POLÍGONO A CERO"));

    const QString& nifServicio = v[fServicio];
    int servicio = -1;
    if (!nifServicio.isEmpty()) {
        // An invalid NIF is still looked up, so a row can carry both service errors.
        if (!cifNifValido(nifServicio))
            fila.error(QStringLiteral("ERROR CIF/NIF S. TÉCNICO"));
        servicio = servicios_.value(nifServicio, -1);
        if (servicio < 0) fila.error(QStringLiteral("ERROR SERVICIO TECNICO ASOCIADO"));
    }

    if (!digitosHasta(v[fParcela], 5))
        fila.error(QStringLiteral("ERROR PARCELA"));
    else if (v[fParcela] == t_.cero)
        fila.error(QStringLiteral("ERROR PARCELA A CERO"));

    // The enclosure against the grid's rows, the other products' parcels and earlier rows.
    if (vistos_.repetido(v[fProvincia], v[fMunicipio], v[fPoligono], v[fParcela], v[fRecinto],
                         v[fSubrecinto]))
        fila.error(QStringLiteral("ERROR PARCELA AGRÍCOLA DUPLICADA"));

    // The digit test comes first, then length over 5, then zero: "0" passes the first two tests
    // and stops at the third.
    if (!esCifrasPlantilla(v[fRecinto]))
        fila.error(QStringLiteral("ERROR RECINTO NO NUMÉRICO"));
    else if (v[fRecinto].size() > 5)
        fila.error(QStringLiteral("ERROR RECINTO"));
    else if (v[fRecinto] == t_.cero)
        fila.error(QStringLiteral("ERROR RECINTO A CERO"));

    // The surface, a number as the savers read it, and its unit.
    const QString& textoSuperficie = v[fSuperficie];
    std::optional<double> superficie;
    // Texts longer than 22 characters are not parsed and count as a bad surface.
    if (textoSuperficie.size() <= 22) superficie = leerSuperficiePlantilla(textoSuperficie);
    if (!superficie) fila.error(QStringLiteral("ERROR SUPERFICIE"));
    // Tested apart from the parse: the text "0" gets ERROR SUPERFICIE A CERO whether or not it
    // parsed.
    if (textoSuperficie == t_.cero) fila.error(QStringLiteral("ERROR SUPERFICIE A CERO"));

    const QString& unidad = v[fUnidad];
    QVariant nomUnidad;
    // Only the exact texts "M2." and "HAS." pass, and the unit must also be in the reference
    // tables to get its name.
    if (unidad != t_.m2 && unidad != t_.has) {
        fila.error(QStringLiteral("ERROR U. DE MEDIDA"));
    } else if (const auto nombre = ref_.tablas.unidad(unidad); !nombre) {
        fila.error(fila.sinErroresPrevios() ? QStringLiteral("ERROR U. MEDIDA")
                                            : QStringLiteral("ERROR U.MEDIDA"));
    } else {
        nomUnidad = *nombre;
        // What the export file's EXP line could not hold is told here, not at the export.
        if (superficie) comprobarSuperficieCabe(fila, *superficie, unidad, campoSuperficie_);
    }

    std::optional<qint64> reglamento;
    QVariant nomVariedad;
    comprobarProducto(fila, v, reglamento, nomVariedad);

    const QString& tipo = v[fTipo];
    // A row cut short before its type field gets this error. The type cell below still takes "No
    // definido" for anything other than "S" or "R".
    if (fila.campos() < kCampoTipo) fila.error(QStringLiteral("ERROR TIPO SUPERFICIE"));

    // The producer by exact CIF/NIF; named on every row of a grouping.
    const QString& cifNif = v[fCifNif];
    // Without c_.api the CIF/NIF is neither validated nor required to match a producer, though a
    // match found is still used.
    if (c_.api && !cifNifValido(cifNif))
        fila.error(QStringLiteral("ERROR CIF/NIF"));
    const int productor = productores_.value(cifNif, -1);
    if (c_.api && productor < 0) fila.error(QStringLiteral("ERROR PRODUCTOR ASOCIADO"));
    const DatosRejilla* p = c_.productores;
    // The rotation flag is read only when its column lies within the producers' matrix.
    if (productor >= 0 && pRotacion_ >= 0 && pRotacion_ < p->matriz.columnas() &&
        p->matriz(pRotacion_, productor).toBool())
        fila.error(QStringLiteral("ERROR PRODUCTOR EN ROTACION"));

    if (v[fIdParcela].size() > 20)
        fila.error(fila.sinErroresPrevios()
                       ? QStringLiteral("ERROR LONGITUD IDENTIFICACIÓN P.A.")
                       : QStringLiteral("ERROR LONGITUD IDENTIFICADOR P.A."));
    // The order number may have at most 10 digits and the subenclosure at most 2.
    if (!digitosHasta(v[fOrden], 10)) fila.error(QStringLiteral("ERROR Nº ORDEN P.A."));
    if (!digitosHasta(v[fSubrecinto], 2)) fila.error(QStringLiteral("ERROR SUBRECINTO"));

    // A UHC name of any request; the save links it to this request's UHC of that name.
    const QString& nombreUHC = v[fUHC];
    // 0 means no UHC. An empty name, or an unknown one after its error, leaves the row unlinked
    // with a null name cell.
    qint64 claveUHC = 0;
    if (!nombreUHC.isEmpty()) {
        claveUHC = uhc(nombreUHC);
        if (claveUHC < 0) {
            fila.error(QStringLiteral("ERROR UHC NO EXISTE"));
            claveUHC = 0;
        }
    }

    // The row, whatever its errors: only the end of the file decides.
    const auto poner = [&](Columna col, const QVariant& valor) {
        // A destination that does not fall within the row's cells is skipped, so that cell
        // receives nothing.
        if (size_t(destino_[col]) < celdas.size()) celdas[size_t(destino_[col])] = valor;
    };
    // An unmatched producer writes "0" to both the explotación and the productor cells.
    const QVariant claveProductor =
        productor >= 0 ? p->matriz(pClave_, productor) : QVariant(t_.cero);
    poner(cReglamento, reglamento ? QVariant(*reglamento) : QVariant());
    poner(cProducto, v[fProducto]);
    poner(cExplotacion, claveProductor);
    poner(cProvincia, v[fProvincia]);
    poner(cNomProvincia, nomProvincia);
    poner(cMunicipio, v[fMunicipio]);
    poner(cNomMunicipio, nomMunicipio);
    poner(cPoligono, v[fPoligono]);
    poner(cParcela, v[fParcela]);
    poner(cRecinto, v[fRecinto]);
    // "S" gives Secano, "R" gives Regadío, and anything else, empty included, gives No definido.
    poner(cTipo, tipo == QLatin1String("S")   ? t_.secano
                 : tipo == QLatin1String("R") ? t_.regadio
                                              : t_.noDefinido);
    poner(cVariedad, v[fVariedad].isEmpty() ? QVariant() : QVariant(v[fVariedad]));
    poner(cNomVariedad, nomVariedad);
    poner(cProductor, claveProductor);
    poner(cCifNif, cifNif);
    poner(cNombre, productor >= 0 ? nombreProductor(productor) : QString());
    poner(cSuperficie, superficie ? QVariant(*superficie) : QVariant(textoSuperficie));
    poner(cUnidad, unidad);
    poner(cNomUnidad, nomUnidad);
    // There are three cases. With no service rows, both cells are empty texts. With services but
    // no match, the key is 0. A match writes its key and its built name.
    if (!hayServicios_) {
        poner(cServicio, QString());
        poner(cTitulacion, QString());
    } else if (servicio < 0) {
        poner(cServicio, qint64(0));
        poner(cTitulacion, QString());
    } else {
        poner(cServicio, c_.servicios->matriz(sClave_, servicio).toLongLong());
        poner(cTitulacion, nombreServicio(servicio));
    }
    poner(cUHC, claveUHC);
    poner(cNomUHC, claveUHC == 0 ? QVariant() : QVariant(nombreUHC));
    // Every imported row is marked as modified, with the value 1 as a qint16.
    poner(cModificada, QVariant::fromValue<qint16>(1));
    poner(cOrden, v[fOrden]);
    poner(cIdParcela, v[fIdParcela]);
    poner(cDigopc, v[fSubrecinto]);
    const std::array<Columna, 3> ciclos = {cCiclo1, cCiclo2, cCiclo3};
    const std::array<Columna, 3> variedades = {cVarCiclo1, cVarCiclo2, cVarCiclo3};
    for (int n = 0; n < 3; ++n) {
        const QString& ciclo = v[fCiclo1 + 2 * n];
        const QString& var = v[fVarCiclo1 + 2 * n];
        poner(ciclos[n], ciclo);
        // Cycle "101" with no variety gives variety "0". With no cycle, the variety cell is empty
        // even when the file had a variety.
        poner(variedades[n], ciclo.isEmpty() ? QString() : var.isEmpty() ? t_.cero : var);
    }
    // Counted for every row reached, errors included; bImportarExplotacionesAgrarias restores the
    // entry count if the read fails.
    ++c_.importadas;
}

}  // namespace

void borrarFilasVacias(qint64 codigoSolicitud, DatosRejilla& resultado,
                       const QString& codProducto) {
    // The six fields of an enclosure: province, municipality, polygon, parcel, enclosure and
    // subenclosure (C_DIGOPC).
    static const QStringList kSeis = {
        QStringLiteral("C_PROVINCIA"), QStringLiteral("C_MUNICIPIO"), QStringLiteral("C_POLIGONO"),
        QStringLiteral("C_PARCELA"),   QStringLiteral("RECINTO"),     QStringLiteral("C_DIGOPC")};
    // Only rows whose product is null or differs from codProducto, so the product being imported
    // is left out.
    const Instantanea filas = accesoDatosAbierto().LeerLista(
        QStringLiteral("SELECT ") + kSeis.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? AND "
                           "(C_PRODUCTO IS NULL OR C_PRODUCTO <> ?)"),
        {codigoSolicitud, codProducto});
    // The result is replaced entirely and given keys, so its columns are found by name rather than
    // by position.
    resultado = DatosRejilla();
    resultado.claves = kSeis;
    resultado.lNumColumnas = int(kSeis.size());
    for (const QVariantList& f : filas.filas()) resultado.matriz.anadirFila(f);
    resultado.lNumFilas = resultado.matriz.filas();
}

bool bImportarExplotacionesAgrarias(ImportacionExplotaciones& c) {
    DatosRejilla& datos = *c.explotaciones;
    ColumnasLector destino(datos, kClaves);
    // Saved so that the count can be restored when the read fails.
    const qint32 importadasEntrada = c.importadas;

    LectorExplotaciones lectorFilas(c, destino);
    LectorPlantilla lector;
    lector.tipo = 3;
    lector.nombre = QStringLiteral("bImportarExplotacionesAgrarias");
    lector.progreso = c.progreso;
    lector.comprobacionPrevia = [&] {
        // With api, rows need producers: a missing or empty producers grid stops the import before
        // any row is read, with a message.
        if (!c.api || (c.productores && c.productores->lNumFilas > 0)) return true;
        sMostrarMensaje(QStringLiteral("La importación de los datos de los Parcelas Agrícolas no "
                                       "se puede realizar si no han sido introducidos los "
                                       "productores asociados a las mismas."),
                        QStringLiteral("M"));
        return false;
    };
    lector.fila = [&](FilaImportacion& fila, std::span<QVariant> celdas) {
        lectorFilas.fila(fila, celdas);
    };
    const bool ok = bLeerPlantilla(lector, datos, c.ruta);
    // Nothing of a failed read is kept: the count goes back to its entry value and
    // destino.devolver() is called.
    if (!ok) {
        c.importadas = importadasEntrada;
        destino.devolver();
    }
    return ok;
}

}  // namespace pi
