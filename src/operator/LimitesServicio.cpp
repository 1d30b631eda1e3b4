/*
 * Checks a request's stored technical services against the limits of each regulation their parcels
 * belong to. The query reads one row for each service and regulation, with the database's own
 * counts and surface sums. Each row is judged by the constitution criterion: first the director's
 * minimum when there is more than one person, then the surface, UHC or parcel limits. The first
 * row that fails gives its messages, and an empty list means every row passed. The greenhouse band
 * and the check for parcels with no UHC are each read at most once per check and kept for the rows
 * after it.
 */
#include "operator/LimitesServicio.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comun.h"
#include "platform/text/FormatoEs.h"

#include <cmath>
#include <optional>

namespace pi {

namespace {

constexpr qint64 kReglamentoInvernadero = 23;

// The parcels' surfaces, added exactly by the database so that a service with exactly its
// limit is never refused by a rounding of decimals: two columns for Superficie::deSumas.
QString sumasSuperficie() {
    return sqlSumasSuperficie(QStringLiteral("ex.N_SUPERFICIE"), QStringLiteral("ex.C_UNIDAD"));
}
// Distinct parcel codes; a missing code counts as one more.
const char* const kCodigos =
    "COUNT(DISTINCT NULLIF(ex.C_PARCELAAG, '')) + MAX(NULLIF(ex.C_PARCELAAG, '') IS NULL)";

// A null limit reads as 0, which the checks treat as a criterion the crop does not allow; any
// other limit is rounded to the nearest whole number.
qint64 limiteEntero(const QVariant& v) {
    return v.isNull() ? 0 : qint64(std::nearbyint(v.toDouble()));
}

// A decimal value as the messages show it: "22,5", "300".
QString decimal(qint64 valor, qint64 escala) {
    return text::formatoPorDefecto(QVariant(double(valor) / double(escala))).toString();
}

struct Fila {
    QString persona;
    qint64 reglamento = 0;
    QString cultivo;
    qint64 supMax = 0, uhcsMax = 0, parcelasMax = 0;
    bool director = false;
    Superficie superficie;
    qint64 uhcs = 0, parcelas = 0;
};

class Limites {
  public:
    Limites(const QString& verbo, qint64 codigo, int personas, const CriterioConstitucion& c)
        : verbo_(verbo), codigo_(codigo), personas_(personas), criterio_(c) {}

    // The selected columns are: holder, regulation, crop name, the three limits, director flag,
    // distinct UHCs, the parcel code count, and the two surface sums (%2 is the code count, %1 the
    // two sums).
    QStringList comprobar() {
        const Instantanea filas = accesoDatosAbierto().LeerLista(
            QStringLiteral(
                "SELECT st.T_DNINIF_ST, ex.C_REGLAMENTO, R.D_REGLAMENTO, R.N_SUP_MAX, "
                "R.N_UHCS_MAX, R.N_PARCELAS_MAX, st.DIRECTOR, COUNT(DISTINCT ex.CI_UHC), "
                "%2, %1 "
                "FROM SOL_SERVICIOS_TECNICOS st INNER JOIN SOL_EXPLOTACIONES_AGRARIAS ex "
                "ON st.CI_SOLICITUD = ex.CI_SOLICITUD AND st.CI_SERTEC = ex.CI_SERTEC "
                "INNER JOIN REGLAMENTOS R ON R.C_REGLAMENTO = ex.C_REGLAMENTO "
                "WHERE st.CI_SOLICITUD = ? GROUP BY st.CI_SERTEC, ex.C_REGLAMENTO")
                .arg(sumasSuperficie(), QLatin1String(kCodigos)),
            {codigo_});
        for (const QVariantList& v : filas.filas()) {
            Fila f;
            f.persona = v.value(0).toString();
            f.reglamento = v.value(1).toLongLong();
            f.cultivo = v.value(2).toString();
            f.supMax = limiteEntero(v.value(3));
            f.uhcsMax = limiteEntero(v.value(4));
            f.parcelasMax = limiteEntero(v.value(5));
            f.director = v.value(6).toLongLong() != 0;
            f.uhcs = v.value(7).toLongLong();
            f.parcelas = v.value(8).toLongLong();
            f.superficie = Superficie::deSumas(v.value(9), v.value(10));
            QStringList rechazo = fila(f);
            // Only the first failing row is reported; the rows after it are not checked.
            if (!rechazo.isEmpty()) return rechazo;
        }
        return {};
    }

  private:
    QString para() const {
        return QStringLiteral("Para ") + verbo_ + QStringLiteral(" los datos de la solicitud, ");
    }
    QString sinCriterio(const Fila& f, const char* opcion) const {
        return QStringLiteral("No es posible ") + verbo_ +
               QStringLiteral(" los datos de la solicitud. El cultivo ") + f.cultivo +
               QStringLiteral(" no permite la opción '") + QString::fromUtf8(opcion) +
               QStringLiteral("' como Criterio.");
    }
    QString excesoSuperficie(const Fila& f, qint64 limite) const {
        return para() + QStringLiteral("la superficie asociada al Servicio Ténico ") + f.persona +
               QStringLiteral(" para el cultivo ") + f.cultivo +
               QStringLiteral(" no debe superar ") + QString::number(limite) +
               QStringLiteral(" HAS. Actualmente tiene asignadas ") + f.superficie.texto() +
               QStringLiteral(" HAS.");
    }

    QString excesoRecintos(const Fila& f, qint64 limite, const char* diferentes, qint64 actual,
                           const char* cuantos) const {
        return para() + QStringLiteral("los recintos asociados al Servicio Ténico ") + f.persona +
               QStringLiteral(" para el cultivo ") + f.cultivo +
               QStringLiteral(" deben pertenecer como máximo a ") + QString::number(limite) +
               QLatin1Char(' ') + QString::fromUtf8(diferentes) +
               QStringLiteral(" diferentes. Actualmente existen ") + QString::number(actual) +
               QLatin1Char(' ') + QString::fromUtf8(cuantos) + QLatin1Char('.');
    }

    // For regulations 20 and 27 the surface and the UHCs are both checked. For any other
    // regulation at most one criterion applies, and surface comes before UHCs, which come before
    // parcels.
    QStringList fila(const Fila& f) {
        // Criterion flags: regulations 20 and 27 always by surface and UHCs.
        const bool fija = f.reglamento == 20 || f.reglamento == 27;
        const bool bSup = fija || criterio_.superficie;
        const bool bUhc = fija || (!criterio_.superficie && criterio_.uhc);
        const bool bPar = !fija && !criterio_.superficie && !criterio_.uhc && criterio_.parcela;

        // The director's minimum applies only when there is more than one person. A director whose
        // surface is below nine tenths of the crop's maximum is short: a maximum of 25 asks for at
        // least "22,5" HAS.
        if (f.director && personas_ > 1) {
            const bool supCorta =
                f.supMax >= 1 && Superficie::deHectareas(9 * f.supMax, 1) > f.superficie;
            const bool uhcCorta = f.uhcsMax >= 1 && f.uhcs < f.uhcsMax;
            const QString msgSup =
                para() +
                QStringLiteral("la superficie asignada al Director Técnico debe ser al menos ") +
                decimal(9 * f.supMax, 10) + QStringLiteral(" HAS. [Superficie máxima (") +
                QString::number(f.supMax) + QStringLiteral(" HAS.) correspondiente al cultivo ") +
                f.cultivo + QStringLiteral(" con una tolerancia del 10%]");
            const QString msgUhc =
                para() +
                QStringLiteral("las UHC's asignadas al Director Técnico deben ser al menos ") +
                QString::number(f.uhcsMax) + QStringLiteral(", correspondientes al cultivo ") +
                f.cultivo + QStringLiteral(".");
            // For regulations 20 and 27 the director is refused only when both the surface and the
            // UHCs are short, and then both messages are returned.
            if (fija) {
                if (supCorta && uhcCorta) return {msgSup, msgUhc};
            } else if (bSup) {
                if (supCorta) return {msgSup};
            } else if (bUhc) {
                if (uhcCorta) return {msgUhc};
            }
        }

        if (bSup) {
            if (f.supMax != 0) {
                if (f.superficie > Superficie::deHectareas(f.supMax))
                    return {excesoSuperficie(f, f.supMax)};
            } else if (f.reglamento != kReglamentoInvernadero) {
                return {sinCriterio(f, "Superficie")};
            } else {
                const QString rechazo = invernadero(f);
                if (!rechazo.isEmpty()) return {rechazo};
            }
        }
        if (bUhc) {
            if (f.uhcsMax == 0) return {sinCriterio(f, "UHCs")};
            if (f.uhcs > f.uhcsMax) return {excesoRecintos(f, f.uhcsMax, "UHC's", f.uhcs, "UHCs")};
            // With UHCs as the criterion, any parcel of the request with no UHC refuses the save,
            // even a parcel of another service.
            if (parcelaSinUhc())
                return {para() + QStringLiteral("debe especificar la UHC a la que pertenece cada "
                                                "Parcela Agrícola.")};
        }
        if (bPar) {
            if (f.parcelasMax == 0) return {sinCriterio(f, "Parcelas")};
            if (f.parcelas > f.parcelasMax)
                return {excesoRecintos(f, f.parcelasMax, "Parcelass", f.parcelas, "Parcelas")};
        }
        return {};
    }

    // The greenhouse bands: the limit follows the mean surface of the request's greenhouses.
    QString invernadero(const Fila& f) {
        // The band is worked out from all of the request's regulation-23 parcels on the first
        // greenhouse row and reused for the rows after it.
        if (!banda_) {
            const Instantanea t = accesoDatosAbierto().LeerLista(
                QStringLiteral("SELECT %2, %1 FROM SOL_EXPLOTACIONES_AGRARIAS ex "
                               "WHERE ex.CI_SOLICITUD = ? AND ex.C_REGLAMENTO = ?")
                    .arg(sumasSuperficie(), QLatin1String(kCodigos)),
                {codigo_, kReglamentoInvernadero});
            cuantos_ = t.valor(0, 0).toLongLong();
            banda_ = bandaInvernadero(Superficie::deSumas(t.valor(0, 1), t.valor(0, 2)), cuantos_);
        }
        // The message adds the band's mean as total over greenhouse count, for example "[2 =
        // 10/5]".
        if (f.superficie <= Superficie::deHectareas(banda_->limite)) return {};
        return excesoSuperficie(f, banda_->limite) +
               QStringLiteral(" (Superficie Media = Superficie Total / NºInvernaderos [") +
               QString::number(banda_->media) + QStringLiteral(" = ") +
               QString::number(banda_->total) + QStringLiteral("/") + QString::number(cuantos_) +
               QStringLiteral("])");
    }

    bool parcelaSinUhc() {
        // The database is asked once per check; the answer is kept in sinUhc_.
        if (!sinUhc_)
            sinUhc_ = accesoDatosAbierto()
                          .LeerLista(QStringLiteral("SELECT 1 FROM SOL_EXPLOTACIONES_AGRARIAS "
                                                    "WHERE CI_SOLICITUD = ? AND CI_UHC IS NULL "
                                                    "LIMIT 1"),
                                     {codigo_})
                          .numFilas() > 0;
        return *sinUhc_;
    }

    QString verbo_;
    qint64 codigo_;
    int personas_;
    CriterioConstitucion criterio_;
    std::optional<BandaInvernadero> banda_;
    qint64 cuantos_ = 0;
    std::optional<bool> sinUhc_;
};

}  // namespace

// The mean is the whole hectares divided by the count, which is never taken below 1. A mean below
// 1 gives a limit of 50, a mean of exactly 1 gives 65, and any higher mean gives 80.
BandaInvernadero bandaInvernadero(const Superficie& superficie, qint64 invernaderos) {
    BandaInvernadero b;
    b.total = superficie.hectareasEnteras();
    // Parcels of the crop exist, so there is at least one code, perhaps a missing one.
    b.media = cocientePar(b.total, std::max<qint64>(1, invernaderos));
    b.limite = b.media < 1 ? 50 : b.media <= 1 ? 65 : 80;
    return b;
}

QStringList limitesServicios(const QString& verbo, qint64 codigo, int personas,
                             const CriterioConstitucion& criterio) {
    // A fresh Limites is built on each call, so the band and the no-UHC answer are never carried
    // from one check to the next.
    return Limites(verbo, codigo, personas, criterio).comprobar();
}

}  // namespace pi
