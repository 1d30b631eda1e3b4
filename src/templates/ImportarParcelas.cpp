#include "templates/ImportarParcelas.h"

#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "export/Disposiciones.h"
#include "templates/MarcoImportacion.h"
#include "templates/NumeroPlantilla.h"
#include "templates/ReferenciasImportacion.h"
#include "templates/TablaTextos.h"

namespace pi {

namespace {

// The matrix columns, in the order of "Parcelas por solicitud" (the grid's keys differ).
enum Columna {
    cSolicitud,
    cClave,
    cProvincia,
    cNomProvincia,
    cMunicipio,
    cNomMunicipio,
    cPoligono,
    cParcela,
    cRecinto,
    cProductor,
    cCifNif,
    cNomProductor,
    cSuperficie,
    cUnidad,
    cNomUnidad,
    cCodigo1,
    cNombre1,
    cCodigo3,
    cNombre3,
    cModificada
};

// The template's fields, in file order.
enum Campo { fProvincia, fMunicipio, fPoligono, fParcela, fSuperficie, fUnidad, fCifNif, fRecinto };

const QString kSinProductores = QStringLiteral(
    "La importación de los datos de parcelas no se puede realizar si no han sido introducidos "
    "los productores asociados a las mismas.");

// The producers' columns read for the match: by key where the data has keys, else in the
// order of lookProductores.
struct ColumnasProductor {
    int clave, nombre, ape1, ape2, cifNif;

    explicit ColumnasProductor(const DatosRejilla& d) {
        const auto de = [&](const char* k, int enSuSitio) {
            const int c = d.claves.isEmpty() ? -1 : d.columna(QLatin1String(k));
            return c >= 0 ? c : enSuSitio;
        };
        clave = de("CI_PRODUCTOR", 0);
        nombre = de("T_NOMBRE", 1);
        ape1 = de("T_APE1", 2);
        ape2 = de("T_APE2", 3);
        cifNif = de("T_CIFNIF", 4);
    }
};

QString texto(const DatosRejilla& d, int columna, int fila) {
    const QVariant& v = d.matriz(columna, fila);
    // As vQuitarNulo, without a copy of the cell: 5,000 producers are read before any row.
    return v.isValid() && !v.isNull() ? v.toString() : QString(QLatin1String(""));
}

bool cifrasEntre(const QString& v, int minimo, int maximo) {
    return v.size() >= minimo && v.size() <= maximo && esCifrasPlantilla(v);
}

// A surface as the data download writes it: "150000.0000", up to ten digits and four
// decimals, which is longer than a typed surface may be.
bool formaDescarga(const QString& v) {
    const qsizetype punto = v.indexOf(QLatin1Char('.'));
    return punto >= 1 && punto <= 10 && v.size() == punto + 5 && esCifrasPlantilla(v.left(punto)) &&
           esCifrasPlantilla(v.mid(punto + 1)) && !v.contains(QLatin1Char(' '));
}

QVariant opcional(const std::optional<QString>& v) {
    return v ? QVariant(*v) : QVariant();
}

}  // namespace

bool bImportarParcelas(DatosRejilla& parcelas, const QString& ruta, const DatosRejilla& productores,
                       IndicadorProgreso* progreso) {
    ReferenciasImportacion ref;
    // The first producer of each trimmed, upper-cased CIF/NIF: its key and name.
    struct Productor {
        QString clave, nombre;
        // Whether its CIF/NIF, as the rows type it, is valid: worked out at its first row.
        std::optional<bool> cifNifValido;
    };
    TablaTextos<QString, Productor> porCifNif;
    // The only units a row may name, looked up once.
    std::optional<QString> nomM2, nomHas;
    const std::optional<QString> otraUnidad;
    // The field of the export file's PAR line that the surface goes to.
    const CampoRegistro& campo = *campoRegistro("PAR", "N_SUPERFICIE");

    LectorPlantilla lector;
    lector.tipo = 2;
    lector.nombre = QStringLiteral("bImportarParcelas");
    lector.progreso = progreso;
    lector.comprobacionPrevia = [&] {
        if (productores.lNumFilas == 0) {
            PunteroNormal();
            sMostrarMensaje(kSinProductores, QStringLiteral("M"));
            return false;
        }
        // Inside the frame, so that a failed read is its report and the data goes back.
        ref.leer();
        nomM2 = ref.unidad(QStringLiteral("M2."));
        nomHas = ref.unidad(QStringLiteral("HAS."));
        const ColumnasProductor cp(productores);
        porCifNif = TablaTextos<QString, Productor>(size_t(productores.lNumFilas));
        for (int f = 0; f < productores.lNumFilas; ++f) {
            const auto [p, nuevo] = porCifNif.buscarOAnadir(
                texto(productores, cp.cifNif, f).trimmed().toUpper(), [] { return Productor{}; });
            if (!nuevo) continue;
            p.clave = texto(productores, cp.clave, f);
            const QString nombre = texto(productores, cp.nombre, f);
            const QString ape1 = texto(productores, cp.ape1, f);
            const QString ape2 = texto(productores, cp.ape2, f);
            p.nombre.reserve(nombre.size() + ape1.size() + ape2.size() + 2);
            p.nombre.append(nombre).append(QLatin1Char(' ')).append(ape1).append(QLatin1Char(' '))
                .append(ape2);
        }
        return true;
    };
    lector.fila = [&](FilaImportacion& fila, std::span<QVariant> celdas) {
        const QStringList& v = fila.valores();
        const QString& provincia = v[fProvincia];
        const std::optional<QString> nomProvincia = ref.provincia(provincia, true);
        if (!nomProvincia) fila.error(QStringLiteral("ERROR PROVINCIA"));

        const std::optional<double> superficie = leerSuperficiePlantilla(v[fSuperficie]);
        if (superficie && *superficie == 0) fila.error(QStringLiteral("ERROR SUPERFICIE A CERO"));
        if (!esCifrasPlantilla(v[fRecinto])) fila.error(QStringLiteral("ERROR RECINTO"));

        const std::optional<QString> nomMunicipio = ref.municipio(provincia, v[fMunicipio]);
        if (!nomMunicipio) fila.error(QStringLiteral("ERROR MUNICIPIO"));
        if (!cifrasEntre(v[fPoligono], 1, 3)) fila.error(QStringLiteral("ERROR POLIGONO"));
        if (!cifrasEntre(v[fParcela], 1, 5)) fila.error(QStringLiteral("ERROR PARCELA"));
        const QString& sup = v[fSuperficie];
        const bool superficieLeida =
            superficie && !((sup.isEmpty() || sup.size() > 10) && !formaDescarga(sup));
        if (!superficieLeida) fila.error(QStringLiteral("ERROR SUPERFICIE"));

        const QString& unidad = v[fUnidad];
        const std::optional<QString>& nomUnidad = unidad == QLatin1String("M2.")    ? nomM2
                                                  : unidad == QLatin1String("HAS.") ? nomHas
                                                                                    : otraUnidad;
        if (!nomUnidad) fila.error(QStringLiteral("ERROR UNIDAD"));
        // What the export file could not hold is told here, not after the request is saved.
        if (superficieLeida && nomUnidad) comprobarSuperficieCabe(fila, *superficie, unidad, campo);

        const QString& cifNif = v[fCifNif];
        const QString recortado = cifNif.trimmed();
        auto* const productor = porCifNif.buscar(recortado);
        Productor* const p = productor ? &productor->second : nullptr;
        const bool asociado = p != nullptr;
        const auto valido = [&] {
            bool esCIF = false;
            return bValidarCIFNIF(cifNif, esCIF, true, false);
        };
        // Typed without blanks, it is the producer's own text: checked once.
        const bool comoProductor = asociado && recortado.size() == cifNif.size();
        if (comoProductor && !p->cifNifValido) p->cifNifValido = valido();
        if (!(comoProductor ? *p->cifNifValido : valido()))
            fila.error(QStringLiteral("ERROR CIF/NIF"));
        if (!asociado) fila.error(QStringLiteral("ERROR PRODUCTOR ASOCIADO"));

        const auto poner = [&](Columna c, QVariant valor) {
            if (size_t(c) < celdas.size()) celdas[size_t(c)] = std::move(valor);
        };
        poner(cProvincia, provincia);
        poner(cNomProvincia, opcional(nomProvincia));
        poner(cMunicipio, v[fMunicipio]);
        poner(cNomMunicipio, opcional(nomMunicipio));
        poner(cPoligono, v[fPoligono]);
        poner(cParcela, v[fParcela]);
        poner(cRecinto, v[fRecinto]);
        poner(cProductor, asociado ? p->clave : QString());
        // The producer's own text when the same: shared, not one more copy per row.
        poner(cCifNif, comoProductor ? productor->first : cifNif);
        poner(cNomProductor, asociado ? p->nombre : QString());
        // A number, as the savers would misread the download's "12.5000" typed as text.
        poner(cSuperficie, superficie ? QVariant(*superficie) : QVariant(sup));
        poner(cUnidad, unidad);
        poner(cNomUnidad, opcional(nomUnidad));
        poner(cModificada, QVariant::fromValue<qint16>(1));
    };
    return bLeerPlantilla(lector, parcelas, ruta);
}

}  // namespace pi
