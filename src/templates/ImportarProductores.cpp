#include "templates/ImportarProductores.h"

#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "templates/MarcoImportacion.h"
#include "templates/NumeroPlantilla.h"
#include "templates/ReferenciasImportacion.h"
#include "templates/TextosRepetidos.h"

#include <array>
#include <optional>

namespace pi {

namespace {

// The matrix columns, in the order of lookProductores.
enum Columna {
    cClave, cNombre, cApe1, cApe2, cCifNif, cTipoPersona, cDomicilio, cProvincia,
    cNomProvincia, cMunicipio, cNomMunicipio, cCodPos, cTelefono, cFax, cExiste, cModificado,
    cRotacion, kNumColumnas
};

const std::array<const char*, kNumColumnas> kClaves = {
    "CI_PRODUCTOR", "T_NOMBRE",    "T_APE1",      "T_APE2",     "T_CIFNIF",   "C_TIPO_PERSONA",
    "T_DOMICILIO",  "C_PROVINCIA", "D_PROVINCIA", "C_MUNICIPIO", "D_MUNICIPIO", "T_CODPOS",
    "T_TELEFONO",   "T_FAX",       "Existe",      "Modificado", "L_ROTACION"};

// The template's fields, in file order.
enum Campo { fTipo, fCifNif, fNombre, fApe1, fApe2, fDomicilio, fCodPos, fProvincia,
             fMunicipio, fTelefono, fFax, fRotacion };

bool longitudEntre(const QString& v, int minimo, int maximo) {
    return v.size() >= minimo && v.size() <= maximo;
}

// A telephone or fax: empty or digits, at most nine.
bool telefonoValido(const QString& v) {
    return (v.isEmpty() || esCifrasPlantilla(v)) && v.size() <= 9;
}

// Whether the postal code starts with the province padded with zeros to two places (its
// blanks already trimmed), without building either.
bool empiezaPorProvincia(QStringView codPos, QStringView provincia) {
    if (provincia.size() >= 2) return codPos.left(2) == provincia;
    const QChar segunda = provincia.isEmpty() ? QLatin1Char('0') : provincia.front();
    return codPos.size() >= 2 && codPos[0] == QLatin1Char('0') && codPos[1] == segunda;
}

QString textoDuplicado(qint64 primeraLinea) {
    return QStringLiteral("ERROR CIF/NIF DUPLICADO") +
           (primeraLinea > 0 ? QStringLiteral(" (LINEA %1)").arg(primeraLinea)
                             : QStringLiteral(" (PRODUCTOR YA DADO DE ALTA)"));
}

}  // namespace

bool bImportarProductores(DatosRejilla& productores, const QString& ruta,
                          IndicadorProgreso* progreso) {
    ColumnasLector destino(productores, kClaves);
    const int filasEntrada = productores.lNumFilas;

    ReferenciasImportacion ref;
    bool referenciasLeidas = false;
    // Every CIF/NIF, the grid's first (line 0), then the file's with their lines. The walk
    // only gathers them; once it has seen them all, a repeated one is known and the file is
    // walked again to record each repetition in its row.
    TextosRepetidos cifNifs;
    bool reunidos = false;
    bool repaso = false;
    size_t siguiente = 0;
    LectorPlantilla lector;
    lector.tipo = 1;
    lector.nombre = QStringLiteral("bImportarProductores");
    lector.recortar = true;
    lector.progreso = progreso;
    lector.fila = [&](FilaImportacion& fila, std::span<QVariant> celdas) {
        // Inside the frame, so that a failed read is its report and the data goes back.
        if (!referenciasLeidas) {
            ref.leer();
            referenciasLeidas = true;
        }
        if (!reunidos) {
            reunidos = true;
            cifNifs.reservar(size_t(filasEntrada + fila.lineasFichero()));
            for (int f = 0; f < filasEntrada; ++f)
                cifNifs.anadir(
                    productores.matriz(destino[cCifNif], f).toString().trimmed().toUpper(), 0);
            siguiente = size_t(filasEntrada);
        }
        const QStringList& v = fila.valores();
        const QString& tipo = v[fTipo];
        const bool fisica = tipo == QLatin1String("F");
        const bool juridica = tipo == QLatin1String("J");
        if (!fisica && !juridica) fila.error(QStringLiteral("ERROR TIPO PERSONA"));

        bool esCIF = false;
        if (!bValidarCIFNIF(v[fCifNif], esCIF, true, false))
            fila.error(QStringLiteral("ERROR CIF/NIF"));
        // One record naming the first equal row, not one per equal row: a file of one
        // CIF/NIF repeated would give a list that grows with the square of its rows.
        if (!repaso)
            cifNifs.anadir(v[fCifNif], fila.linea());
        else if (const std::optional<qint64> primera = cifNifs.primera(siguiente++))
            fila.error(textoDuplicado(*primera));

        if (!longitudEntre(v[fNombre], 1, 40)) fila.error(QStringLiteral("ERROR NOMBRE PRODUCTOR"));
        if ((fisica && !longitudEntre(v[fApe1], 1, 40)) || (juridica && !v[fApe1].isEmpty()))
            fila.error(QStringLiteral("ERROR 1ER APELLIDO PRODUCTOR"));
        if ((fisica && !longitudEntre(v[fApe2], 1, 40)) || (juridica && !v[fApe2].isEmpty()) ||
            (!fisica && !juridica && v[fApe2].size() > 40))
            fila.error(QStringLiteral("ERROR 2º APELLIDO PRODUCTOR"));
        if (!longitudEntre(v[fDomicilio], 1, 70)) fila.error(QStringLiteral("ERROR DOMICILIO"));

        const QString codPos = sCampoNumerico(v[fCodPos], 5);
        if (!esCifrasPlantilla(codPos) || codPos.size() != 5)
            fila.error(QStringLiteral("ERROR COD. POSTAL"));

        const QString& provincia = v[fProvincia];
        const std::optional<QString> nomProvincia = ref.provincia(provincia);
        if (!nomProvincia) fila.error(QStringLiteral("ERROR PROVINCIA"));
        if (!empiezaPorProvincia(codPos, provincia)) fila.error(QStringLiteral("ERROR COD. POSTAL"));

        const QString& municipio = v[fMunicipio];
        const std::optional<QString> nomMunicipio = ref.municipio(provincia, municipio);
        if (!nomMunicipio) fila.error(QStringLiteral("ERROR MUNICIPIO"));

        if (!telefonoValido(v[fTelefono])) fila.error(QStringLiteral("ERROR TELÉFONO"));
        if (!telefonoValido(v[fFax])) fila.error(QStringLiteral("ERROR FAX"));
        const QString& rotacion = v[fRotacion];
        if (rotacion != QLatin1String("S") && rotacion != QLatin1String("N"))
            fila.error(fila.sinErroresPrevios() ? QStringLiteral("ERROR EN ROTACIÓN")
                                                : QStringLiteral("ERROR EN ROTACIÓN "));

        const auto poner = [&](Columna c, QVariant valor) {
            if (size_t(destino[c]) < celdas.size()) celdas[size_t(destino[c])] = std::move(valor);
        };
        poner(cNombre, v[fNombre]);
        poner(cApe1, v[fApe1]);
        poner(cApe2, v[fApe2]);
        poner(cCifNif, v[fCifNif]);
        poner(cTipoPersona, tipo);
        poner(cDomicilio, v[fDomicilio]);
        poner(cProvincia, provincia);
        poner(cNomProvincia, nomProvincia ? QVariant(*nomProvincia) : QVariant());
        poner(cMunicipio, municipio);
        poner(cNomMunicipio, nomMunicipio ? QVariant(*nomMunicipio) : QVariant());
        poner(cCodPos, codPos);
        poner(cTelefono, v[fTelefono]);
        poner(cFax, v[fFax]);
        poner(cExiste, QVariant::fromValue<qint16>(0));
        poner(cModificado, QVariant::fromValue<qint16>(0));
        poner(cRotacion, rotacion == QLatin1String("S"));
    };
    lector.repasar = [&] {
        if (repaso) return false;
        repaso = cifNifs.resolver(size_t(filasEntrada));
        return repaso;
    };
    const bool ok = bLeerPlantilla(lector, productores, ruta);
    if (!ok) destino.devolver();
    return ok;
}

}  // namespace pi
