/*
 * Computes each stored enclosure's agricultural parcel code and checks a grouping's codes for
 * producers that share one. bCalcularCodParcela reads the request's rows of
 * SOL_EXPLOTACIONES_AGRARIAS into recintos_. It groups them by order number, and also by producer
 * in a grouping, and gives every member of a group the code of its leading enclosure. Only changed
 * codes are written, through the statement that actualizar_ holds while the transaction runs. For
 * a grouping, sErroresCodParcela then scans the codes in memory, and any conflict is offered as an
 * error file. Each phase runs under a Fase, which disables the editor and shows progress until it
 * ends.
 */
#include "operator/CodigoParcela.h"

#include "app/Mensajes.h"
#include "app/Shell.h"
#include "app/Trabajando.h"
#include "app/cClaseDatosDAO.h"
#include "common/Validadores.h"
#include "platform/db/Database.h"
#include "platform/text/Plegado.h"
#include "templates/ErroresCodParcela.h"
#include "templates/ResultadoDescarga.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace pi {

namespace {

// Each part of the code: its value's width.
constexpr int kAnchoProvincia = 2;
constexpr int kAnchoMunicipio = 3;
constexpr int kAnchoPoligono = 3;
constexpr int kAnchoParcela = 5;
constexpr int kAnchoRecinto = 5;
constexpr int kAnchoSubrecinto = 2;
// The order number is padded to 10 only in the error-file row; it is no part of the code.
constexpr int kAnchoOrden = 10;

// Null reads as an empty string, so Null and "" look alike through it; guardar checks nullness
// apart.
QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// A number as the regional settings write it: "," before the decimals, no grouping.
QString numeroComoTexto(const QVariant& v) {
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::QString) return v.toString();
    const double d = v.toDouble();
    // Fifteen significant digits. When that gives an exponent, the value is rewritten in fixed
    // notation and trailing zeros and a bare point are chopped: 0.00001 gives "1e-05", then
    // "0.000010000000000", then "0.00001", then "0,00001".
    QString s = QString::number(d, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(d, 'f', 15);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0'))) s.chop(1);
            if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        }
    }
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

bool sinValor(const QVariant& v) {
    return v.isNull() || texto(v).trimmed().isEmpty();
}

// A value toLongLong cannot read counts as absent, the same as Null.
std::optional<qint64> entero(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Ranks first: the larger surface, then the lower CI_EXPLOTACION. No surface ranks last.
bool precede(const RecintoParcela& a, const RecintoParcela& b) {
    const auto sa = superficieHectareas(a);
    const auto sb = superficieHectareas(b);
    // Example: of 2 ha and 1.5 ha, the 2 ha enclosure precedes. Equal surfaces fall back to
    // CI_EXPLOTACION, 10 before 12, with a missing one last.
    if (sa.has_value() != sb.has_value()) return sa.has_value();
    if (sa && *sa != *sb) return *sa > *sb;
    if (a.explotacion.has_value() != b.explotacion.has_value()) return a.explotacion.has_value();
    return a.explotacion < b.explotacion;
}

QString claveGrupo(const std::optional<qint64>& productor, const QString& orden) {
    // The 0x1F separator keeps producer 12 with order "3" apart from producer 1 with order "23".
    // Orders that are equal after text::plegar share a key.
    return (productor ? QString::number(*productor) : QString()) + QChar(0x1F) +
           text::plegar(orden);
}

// One phase of the pass: the editor disabled and the progress window up, both put back when
// the phase ends, also by an error.
class Fase {
  public:
    Fase(EditorCodParcela& editor, const FabricaTrabajando& fabrica, const QString& estado)
        : editor_(editor), progreso_(CargarTrabajando(fabrica)) {
        progreso_->fijarLimites(0, 100);
        progreso_->fijarTexto(estado);
        editor_.habilitar(false);
        progreso_->mostrar();
    }
    ~Fase() {
        editor_.habilitar(true);
        progreso_.reset();
    }
    Fase(const Fase&) = delete;
    Fase& operator=(const Fase&) = delete;

    Trabajando& progreso() { return *progreso_; }
    // Step k of n done: the bar moves (rounded half to even), and the window system gets its
    // turn when it did.
    void avance(qsizetype k, qsizetype n) {
        // Example: step 1 of 3 gives 33.3, shown as 33; n 0 gives 100. The bar and the window
        // system are touched only when the whole percentage changes.
        const int valor =
            n > 0 ? std::min(100, int(std::nearbyint(100.0 * double(k) / double(n)))) : 100;
        if (valor == progreso_->valor()) return;
        progreso_->fijarValor(valor);
        progreso_->barTrabajando_Click();
    }

  private:
    EditorCodParcela& editor_;
    std::unique_ptr<Trabajando> progreso_;
};

}  // namespace

QString sCodParcelaAgricola(const RecintoParcela& r) {
    // Example: province 7, municipality 15, polygon 3, parcel 120, enclosure 4 and sub-enclosure 1
    // give "07"+"015"+"003"+"00120"+"00004"+"01" = "07015003001200000401".
    return sCerosIzquierda(r.provincia, kAnchoProvincia) +
           sCerosIzquierda(r.municipio, kAnchoMunicipio) +
           sCerosIzquierda(r.poligono, kAnchoPoligono) + sCerosIzquierda(r.parcela, kAnchoParcela) +
           sCerosIzquierda(r.recinto, kAnchoRecinto) +
           sCerosIzquierda(r.subrecinto, kAnchoSubrecinto);
}

std::optional<Superficie> superficieHectareas(const RecintoParcela& r) {
    return Superficie::de(r.superficie, r.unidad);
}

QString sLineaErrorCodParcela(const RecintoParcela& r) {
    // The code is wrapped in single quotes, the order number is padded to 10 and the surface uses
    // the decimal comma; every other value is its text, or empty for Null.
    const QStringList valores = {QLatin1Char('\'') + texto(r.codigo) + QLatin1Char('\''),
                                 sCerosIzquierda(r.orden, kAnchoOrden),
                                 texto(r.idParcela),
                                 texto(r.provincia),
                                 texto(r.municipio),
                                 texto(r.poligono),
                                 texto(r.parcela),
                                 texto(r.recinto),
                                 texto(r.subrecinto),
                                 numeroComoTexto(r.superficie),
                                 texto(r.unidad),
                                 texto(r.variedad)};
    return QStringLiteral("\r\n") + valores.join(QLatin1Char('\t'));
}

QString sErroresCodParcela(const std::vector<RecintoParcela>& recintos,
                           const std::function<void(qsizetype, qsizetype)>& avance) {
    // Each code with its enclosures, in the order given, and the producers that use it.
    struct Uso {
        std::vector<size_t> recintos;
        std::vector<qint64> productores;  // almost always one or two
    };
    QHash<QString, Uso> usos;
    usos.reserve(qsizetype(recintos.size()));
    // The distinct pairs of producer and code, grouped by producer in the order the producers
    // first appear, each producer's codes in the order they first appear. Built without a
    // sort, so the check stays linear on large groupings.
    QHash<qint64, size_t> posicionProductor;
    std::vector<std::pair<qint64, std::vector<QString>>> codigosPorProductor;
    for (size_t i = 0; i < recintos.size(); ++i) {
        const RecintoParcela& r = recintos[i];
        // Enclosures without a producer or with an empty code take no part in the check.
        if (!r.productor || sinValor(r.codigo)) continue;
        const QString codigo = texto(r.codigo);
        Uso& uso = usos[codigo];
        uso.recintos.push_back(i);
        // A producer already recorded for this code adds only the enclosure, so each
        // producer-and-code pair enters codigosPorProductor once.
        if (std::find(uso.productores.begin(), uso.productores.end(), *r.productor) !=
            uso.productores.end())
            continue;
        uso.productores.push_back(*r.productor);
        auto it = posicionProductor.constFind(*r.productor);
        if (it == posicionProductor.cend()) {
            it = posicionProductor.insert(*r.productor, codigosPorProductor.size());
            codigosPorProductor.push_back({*r.productor, {}});
        }
        codigosPorProductor[*it].second.push_back(codigo);
    }

    QString errores;
    qsizetype m = 0;
    // m, the number of distinct pairs, is the progress total.
    for (const auto& p : codigosPorProductor) m += qsizetype(p.second.size());
    qsizetype k = 0;
    for (const auto& [productor, codigos] : codigosPorProductor) {
        for (const QString& codigo : codigos) {
            const Uso& uso = usos[codigo];
            // Example: code X used by producer 1 (enclosures a, b) and producer 2 (c). Pair (1, X)
            // lists c, and pair (2, X) lists a and b.
            if (uso.productores.size() > 1)
                for (size_t i : uso.recintos)
                    if (*recintos[i].productor != productor)
                        errores += sLineaErrorCodParcela(recintos[i]);
            if (avance) avance(++k, m);
        }
    }
    return errores;
}

CodigosParcela::CodigosParcela(db::Connection& bd, cClaseDatosDAO& dao, qint64 codSolicitud,
                               bool api, EditorCodParcela& editor, FabricaTrabajando fabrica)
    : bd_(bd),
      dao_(dao),
      codSolicitud_(codSolicitud),
      api_(api),
      editor_(editor),
      fabrica_(std::move(fabrica)) {}

bool CodigosParcela::bCalcularCodParcela() {
    {
        // The inner block ends this phase, with the editor enabled and the window closed, before
        // the check opens its own.
        Fase fase(editor_, fabrica_, QStringLiteral("Calculando Código de Parcela ..."));
        // A lock conflict undoes the attempt and runs it again from the read.
        dao_.EnTransaccion([&] {
            leerRecintos();
            agrupar();
            fase.progreso().fijarPanel(int(lCalcularPasoProgreso(qint64(grupos_.size()))));
            // actualizar_ points at this local statement only while the loop runs and is cleared
            // on both the normal and the failing path. guardar therefore works only inside this
            // lambda.
            db::Statement actualizar = bd_.prepare(QStringLiteral(
                "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_PARCELAAG = ? WHERE Id = ?"));
            actualizar_ = &actualizar;
            try {
                const qsizetype n = qsizetype(grupos_.size());
                for (qsizetype k = 0; k < n; ++k) {
                    const Grupo& g = grupos_[size_t(k)];
                    // Both calls look the group up again by its key and reach g itself; the
                    // producer is present, since agrupar left none out in a grouping.
                    if (api_)
                        CalcularCodParcelaProductor(*g.productor, g.orden);
                    else
                        CalcularCodParcelaOrden(g.orden);
                    fase.avance(k + 1, n);
                }
                // An enclosure of no agricultural parcel keeps no code.
                for (size_t i : sinParcela_) guardar(recintos_[i], QString());
            } catch (...) {
                actualizar_ = nullptr;
                throw;
            }
            actualizar_ = nullptr;
        });
    }
    // Only a grouping is checked, and the check uses the codes just written into recintos_.
    return api_ ? bValidarCodParcela() : true;
}

namespace {
// The values read after Id, CI_EXPLOTACION and CI_PRODUCTOR, in the order selected.
constexpr QVariant RecintoParcela::*kColumnasLeidas[] = {
    &RecintoParcela::orden,      &RecintoParcela::provincia,  &RecintoParcela::municipio,
    &RecintoParcela::poligono,   &RecintoParcela::parcela,    &RecintoParcela::recinto,
    &RecintoParcela::subrecinto, &RecintoParcela::superficie, &RecintoParcela::unidad,
    &RecintoParcela::idParcela,  &RecintoParcela::variedad,   &RecintoParcela::codigo};
}  // namespace

void CodigosParcela::leerRecintos() {
    recintos_.clear();
    // The ORDER BY fixes the order of grupos_, of each group's members and of the error pairs.
    db::Statement st = bd_.prepare(QStringLiteral(
        "SELECT Id, CI_EXPLOTACION, CI_PRODUCTOR, C_NORDENCE, C_PROVINCIA, C_MUNICIPIO, "
        "C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, N_SUPERFICIE, C_UNIDAD, C_IDPARCELA, "
        "C_VARIEDAD, C_PARCELAAG FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? "
        "ORDER BY CI_PRODUCTOR, C_NORDENCE, CI_EXPLOTACION"));
    st.bind(1, codSolicitud_);
    while (st.step()) {
        RecintoParcela r;
        r.id = st.int64(0);
        r.explotacion = entero(st.value(1));
        r.productor = entero(st.value(2));
        // Columns 3 onward map in order to kColumnasLeidas, so the SELECT list and that table must
        // change together.
        for (size_t c = 0; c < std::size(kColumnasLeidas); ++c)
            r.*kColumnasLeidas[c] = st.value(int(c) + 3);
        recintos_.push_back(std::move(r));
    }
}

void CodigosParcela::agrupar() {
    grupos_.clear();
    grupoPorClave_.clear();
    sinParcela_.clear();
    for (size_t i = 0; i < recintos_.size(); ++i) {
        const RecintoParcela& r = recintos_[i];
        // Without an order number (or, in a grouping, a producer) it belongs to no parcel.
        if (sinValor(r.orden) || (api_ && !r.productor)) {
            sinParcela_.push_back(i);
            continue;
        }
        // Outside a grouping the producer is left out of the key, so one order number forms one
        // group across producers.
        const auto productor = api_ ? r.productor : std::nullopt;
        const QString clave = claveGrupo(productor, texto(r.orden));
        auto it = grupoPorClave_.constFind(clave);
        if (it == grupoPorClave_.cend()) {
            // A new key gets the next index in grupos_, and later rows with the same key join it
            // in read order.
            it = grupoPorClave_.insert(clave, grupos_.size());
            grupos_.push_back({productor, texto(r.orden), {}});
        }
        grupos_[*it].miembros.push_back(i);
    }
}

void CodigosParcela::CalcularCodParcelaProductor(qint64 productor, const QString& orden) {
    // Relies on agrupar having built grupoPorClave_ for this key in the same pass.
    calcularGrupo(grupos_[grupoPorClave_.value(claveGrupo(productor, orden))]);
}

void CodigosParcela::CalcularCodParcelaOrden(const QString& orden) {
    calcularGrupo(grupos_[grupoPorClave_.value(claveGrupo(std::nullopt, orden))]);
}

void CodigosParcela::calcularGrupo(const Grupo& grupo) {
    if (grupo.miembros.empty()) return;
    size_t mayor = grupo.miembros.front();
    // A member replaces the current leader only when precede holds strictly, so among equal
    // enclosures the earliest read one wins.
    for (size_t i : grupo.miembros)
        if (precede(recintos_[i], recintos_[mayor])) mayor = i;
    const QString codigo = sCodParcelaAgricola(recintos_[mayor]);
    for (size_t i : grupo.miembros) guardar(recintos_[i], codigo);
}

void CodigosParcela::guardar(RecintoParcela& r, const QString& codigo) {
    const QVariant nuevo = codigo.isEmpty() ? QVariant() : QVariant(codigo);
    // The UPDATE is skipped when nullness and text both match, so an unchanged code costs no
    // write; an empty code is stored as Null.
    if (r.codigo.isNull() == nuevo.isNull() && texto(r.codigo) == codigo) return;
    actualizar_->bind(1, nuevo);
    actualizar_->bind(2, r.id);
    actualizar_->run();
    // reset lets the same prepared statement be bound again for the next row.
    actualizar_->reset();
    // recintos_ is kept in step with the table, so the later check sees the new codes.
    r.codigo = nuevo;
}

bool CodigosParcela::bValidarCodParcela() {
    QString errores;
    {
        Fase fase(editor_, fabrica_, QStringLiteral("Validando datos ..."));
        // The scan runs in its own phase, which ends before any message or folder dialog appears.
        errores =
            sErroresCodParcela(recintos_, [&](qsizetype k, qsizetype m) { fase.avance(k, m); });
    }
    if (errores.isEmpty()) return true;

    sMostrarMensaje(QStringLiteral("Se han detectado errores en las Parcelas Agrícolas. Existen "
                                   "Códigos de Parcerla Agrícola duplicados para diferentes "
                                   "Productores. ") +
                        QLatin1Char('\n') +
                        QStringLiteral("Se va a generar un archivo Excel con los datos erróneos. "),
                    QStringLiteral("M"));
    const QString carpeta = sSeleccionarCarpeta(QStringLiteral(
        "Seleccione la carpeta en la cual se creará el fichero de error de Parcelas Agrícolas"));
    // With no folder chosen no file is written; the export is stopped either way.
    if (!carpeta.isEmpty())
        MostrarResultadoDescarga(
            lGenerarErroresCodParcela(carpeta, cifNifTitular(), errores),
            QStringLiteral(
                "Los datos erróneos de Parcelas Agrícolas se han descargado correctamente. "));
    return false;
}

QString CodigosParcela::cifNifTitular() {
    const Instantanea fila = dao_.LeerLista(
        QStringLiteral("SELECT T_CIFNIF_TIT FROM SOLICITUDES WHERE CI_SOLICITUD = ?"),
        {codSolicitud_});
    // A request with no stored row gives an empty CIF/NIF.
    return fila.alFinal() ? QString() : texto(fila.campo(0));
}

}  // namespace pi
