/*
 * Validates the request shown before an export or a print, then starts the export or the print.
 * One Comprobacion per call holds the editor state, view, window and output, the verb, the request
 * code and the production flag o_. ejecutar first lets FilasAusentes settle the rows deleted on
 * trial, then runs each step in a fixed order, where the first false return ends the run. Each
 * step reads the stored request through the open data access and names its refusal with the verb.
 * salida then hands FilasAusentes' pending steps to the output and reloads the grids it reports.
 */
#include "operator/ComprobarSolicitud.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/Mensajes.h"
#include "app/cClaseDatosDAO.h"
#include "common/Comprobaciones.h"
#include "common/LimpiarSolicitud.h"
#include "export/CodigosRetirados.h"
#include "export/FilasAusentes.h"
#include "export/ParcelasSinFila.h"
#include "operator/CantidadesActividad.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/LimitesServicio.h"
#include "operator/VistaEditor.h"
#include "common/Comun.h"
#include "platform/core/NumerosError.h"
#include "platform/rejilla/Rejilla.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace pi {

using namespace numero_rejilla;

namespace {

// Crop code that the production activity check refuses outright.
constexpr qint64 kTrigoDuro = 36;
// Distinct producers with parcels that each crop of an API request needs; the refusal text repeats
// the 5 literally.
constexpr int kMinProductoresCultivo = 5;

// One pass of the request validation. Its references outlive it only because ComprobarSolicitud
// builds and runs it in a single expression.
class Comprobacion {
  public:
    // verbo_ feeds every refusal text ("exportar" or "imprimir"). The request code is read once
    // from the view. o_ is true for any activity type other than "M".
    Comprobacion(bool exportar, EstadoEditor& estado, VistaEditor& vista,
                 VentanaComprobacion& ventana, SalidaSolicitud& salida)
        : exportar_(exportar),
          estado_(estado),
          vista_(vista),
          ventana_(ventana),
          salida_(salida),
          verbo_(exportar ? QStringLiteral("exportar") : QStringLiteral("imprimir")),
          codigo_(codigoSolicitud(vista)),
          o_(estado.sTipoActividad != QLatin1String("M")) {}

    // Each step returns false after it has told the user why, so ejecutar only chains the steps
    // and never shows a message itself.
    bool ejecutar() {
        // The rows the file cannot carry are asked about last, right before the output, and
        // every check sees the request without them.
        FilasAusentes ausentes(
            codigo_, {1, estado_.sTipoActividad, vista_.marcado(QStringLiteral("chkSRAPI"))},
            verbo_, estado_.bCambioSolicitud(),
            [this](const std::vector<int>& rejillas) { recargar(rejillas); });
        // When probar fails nothing else runs, and ausentes_ stays null.
        if (!ausentes.probar()) return false;
        // Points at a local, so every step that dereferences ausentes_ must run inside this call;
        // the calls below all do.
        ausentes_ = &ausentes;
        if (!serviciosYCursos() || !actividades() || !codigosEnTablas() || !productoresApi() ||
            !parcelasActividad() || !cantidades() || !parcelasConServicio())
            return false;
        // The parcel, rotation, UHC and service-limit rules run only when o_ is set.
        if (o_ && !reglasProduccion()) return false;
        if (!documentos() || !parcelasConFilas()) return false;
        // Reached only when every rule above passed.
        return salida();
    }

  private:
    // The grids that listed rows whose deletion stayed, read again from the database; the
    // services' courses are the services' editor's.
    void recargar(const std::vector<int>& rejillas) {
        // Called by FilasAusentes with the grid numbers whose shown rows no longer match the
        // database.
        for (int numero : rejillas) {
            // The courses grid has no section of its own, so the view reloads it.
            if (numero == RejillaCursos) {
                vista_.CargarCursos();
                continue;
            }
            // A section without a grid control is skipped, because there is nothing on screen to
            // refresh.
            Seccion* s = estado_.seccion(numero);
            if (s && s->jgr)
                CargajgrRejilla(estado_, vista_, *s->jgr, s->estado->datos, numero,
                                s->estado->bCambio);
        }
    }

    // "Para exportar" + the step's text.
    void rechazo(const QString& texto) { entero(QStringLiteral("Para ") + verbo_ + texto); }
    // A count refused while the grid still lists rows deleted on trial says why they do not
    // count and what the user can do in their window.
    QString noCuentan(const char* tabla, const QString& filas) const {
        // Empty unless FilasAusentes reports rows of that table removed for naming a dropped
        // service, so callers can append it unconditionally.
        if (!ausentes_->sinServicioQuitadas(tabla)) return {};
        return QStringLiteral(" No cuentan ") + filas +
               QStringLiteral(
                   " que nombran un servicio técnico que la solicitud ya no tiene: "
                   "elija en ellas uno de sus servicios técnicos o bórrelas.");
    }
    // Shows the text as a plain message of type "M", with no question.
    void entero(const QString& texto) { sMostrarMensaje(texto, QStringLiteral("M")); }
    // 0 when the section or its grid is missing, so a missing grid counts as empty.
    int filas(int numero) {
        const Seccion* s = estado_.seccion(numero);
        return s && s->jgr ? s->jgr->numFilas() : 0;
    }
    // Every query goes through the open data access; its failures are left to the caller.
    Instantanea leer(const QString& sql, const QVariantList& valores) {
        return accesoDatosAbierto().LeerLista(sql, valores);
    }
    // True when the query, bound to the request code as its only parameter, returns any row.
    bool hay(const QString& sql) { return leer(sql, {codigo_}).numFilas() > 0; }
    // "[a, b, c]" of the first column.
    static QString lista(const Instantanea& t) {
        // Rows "A" and "B" give "[A, B]"; no rows give "[]".
        QStringList v;
        for (const QVariantList& f : t.filas()) v << f.value(0).toString();
        return QStringLiteral("[") + v.join(QStringLiteral(", ")) + QStringLiteral("]");
    }

    // Steps 1 to 3.
    bool serviciosYCursos() {
        // The services check counts grid rows, not stored rows.
        if (filas(RejillaServTecnicos) == 0) {
            // Each refusal first brings the holder tab forward so the user lands on the data
            // named.
            ventana_.ponPestanas(0);
            rechazo(
                QStringLiteral(" los datos de la solicitud debe especificar al menos un "
                               "servicio técnico."));
            return false;
        }
        ventana_.ponPestanas(0);
        // An empty director text counts as no director.
        if (sDatosDirectorTecnico(codigo_).isEmpty()) {
            rechazo(
                QStringLiteral(" los datos de la solicitud debe especificar al menos un "
                               "director técnico en  el servicio técnico."));
            return false;
        }
        ventana_.ponPestanas(0);
        cClaseDatosDAO& dao = accesoDatosAbierto();
        // The named query takes the request code through the [CODIGO_SOL] parameter, which must be
        // bound before EjecutaQuery.
        dao.ParamQuery(QStringLiteral("[CODIGO_SOL]"), codigo_);
        // Any row returned means at least one service lacks a course.
        if (dao.EjecutaQuery(QStringLiteral("CUANTOS SERVICIOS SIN CURSOS")).numFilas() > 0) {
            rechazo(
                QStringLiteral(" los datos de la solicitud debe especificar al menos un curso "
                               "para cada uno de los técnicos auxiliares en el servicio "
                               "técnico, incluido el director."));
            return false;
        }
        return true;
    }

    // Steps 4 and 5.
    bool actividades() {
        // Which activity grid is counted and which table is queried both follow o_.
        qint64 n = filas(o_ ? RejillaActividades : RejillaActividadesM);
        // The grid may still list activities deleted on trial: only the stored ones left count.
        if (n > 0 && ausentes_->enPrueba())
            n = std::min(n, leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = ?")
                                     .arg(o_ ? QStringLiteral("SOL_ACTIVIDADES")
                                             : QStringLiteral("SOL_ACTIVIDADES_M")),
                                 {codigo_})
                                .valor(0, 0)
                                .toLongLong());
        // With trial deletions, 3 grid rows but 0 stored rows give n = 0 and a refusal that also
        // explains why the shown rows do not count.
        if (n == 0) {
            ventana_.ponPestanas(1);
            rechazo(QStringLiteral(" los datos de la solicitud debe especificar al menos una "
                                   "actividad.") +
                    noCuentan(o_ ? "SOL_ACTIVIDADES" : "SOL_ACTIVIDADES_M",
                              QStringLiteral("las actividades")));
            return false;
        }
        // The one-crop and crop-code rules apply only when o_ is set.
        if (!o_) return true;
        const Instantanea cultivos =
            leer(QStringLiteral("SELECT DISTINCT C_REGLAMENTO FROM SOL_ACTIVIDADES "
                                "WHERE CI_SOLICITUD = ?"),
                 {codigo_});
        // Two distinct C_REGLAMENTO values among stored activities refuse the request.
        if (cultivos.numFilas() > 1) {
            entero(QStringLiteral("Solo es posible dar de alta Actividades para un solo cultivo."));
            return false;
        }
        // No stored activity: the one-crop rule has nothing to refuse.
        if (cultivos.numFilas() == 1 && cultivos.valor(0, 0).toLongLong() == kTrigoDuro) {
            entero(
                QStringLiteral("No es posible registrar nuevas declaraciones de Trigo Duro. Se "
                               "debe seleccionar como cultivo Cereales de Invierno y producto "
                               "Trigo Duro"));
            return false;
        }
        return true;
    }

    // A code the tables dropped shows blank in its window while the file would carry it.
    bool codigosEnTablas() {
        // The returned text, when present, is the whole refusal.
        const std::optional<QString> r =
            rechazoCodigosRetirados(baseDatosAbierta(), codigo_, estado_.sTipoActividad, verbo_);
        if (r) entero(*r);
        return !r;
    }

    // Step 6.
    bool productoresApi() {
        // Without the chkSRAPI box there is no producer minimum to meet.
        if (!vista_.marcado(QStringLiteral("chkSRAPI"))) return true;
        // A minimum that could not be read refuses rather than passes.
        if (!estado_.lMinProductores) return false;
        // Nothing is shown when the minimum is absent; the run simply stops.
        const qint32 minimo = *estado_.lMinProductores;
        // With a minimum of 3 and 2 producer rows, the plural wording is used; a minimum of 1
        // switches to the singular.
        if (filas(RejillaProductores) < minimo) {
            ventana_.ponPestanas(1, 0);
            const bool uno = minimo == 1;
            entero(
                QStringLiteral("Para ") + verbo_ + QStringLiteral(" los datos de la solicitud ") +
                (uno ? QStringLiteral("debe especificar") : QStringLiteral("deben especificarse")) +
                QStringLiteral(" al menos ") + QString::number(minimo) +
                (uno ? QStringLiteral(" productor que integre la API.")
                     : QStringLiteral(" productores que integren la API.")));
            return false;
        }
        // One row per stored activity, in Id order, with the number of distinct producers whose
        // parcels carry that crop; COALESCE turns a crop with no parcel into 0.
        const Instantanea cultivos =
            leer(QStringLiteral("SELECT R.D_REGLAMENTO, COALESCE(p.N, 0) FROM SOL_ACTIVIDADES a "
                                "INNER JOIN REGLAMENTOS R ON R.C_REGLAMENTO = a.C_REGLAMENTO "
                                "LEFT JOIN (SELECT C_REGLAMENTO, COUNT(DISTINCT CI_PRODUCTOR) AS N "
                                "FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? "
                                "GROUP BY C_REGLAMENTO) p ON p.C_REGLAMENTO = a.C_REGLAMENTO "
                                "WHERE a.CI_SOLICITUD = ? ORDER BY a.Id"),
                 {codigo_, codigo_});
        for (const QVariantList& f : cultivos.filas()) {
            // The first activity under the minimum is named, and later ones are not checked.
            if (f.value(1).toLongLong() < kMinProductoresCultivo) {
                rechazo(QStringLiteral(" los datos de la solicitud,  el cultivo ") +
                        f.value(0).toString() +
                        QStringLiteral(" debe tener al menos 5 productores (con alguna parcela "
                                       "asociada)."));
                return false;
            }
        }
        return true;
    }

    // Step 7: the activities shown against the crops and products of the stored parcels.
    bool parcelasActividad() {
        // Only o_ requests match activities against parcels.
        if (!o_) return true;
        const Seccion* act = estado_.seccion(RejillaActividades);
        const DatosRejilla& datos = act->estado->datos;
        // posicionColumnaObligada counts grid columns from 1, while the matrix counts from 0.
        const int cReg = posicionColumnaObligada(*act->jgr, QStringLiteral("C_REGLAMENTO")) - 1;
        const int cProd = posicionColumnaObligada(*act->jgr, QStringLiteral("C_PRODUCTO")) - 1;
        const Instantanea conParcela =
            leer(QStringLiteral("SELECT DISTINCT C_REGLAMENTO, C_PRODUCTO FROM "
                                "SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ?"),
                 {codigo_});
        // Only the crop code is trimmed, so " 12" and "7" give "12|7" on both sides of the
        // comparison.
        const auto clave = [](const QVariant& reg, const QVariant& prod) {
            return reg.toString().trimmed() + QLatin1Char('|') + prod.toString();
        };
        QSet<QString> pares;
        for (const QVariantList& f : conParcela.filas())
            pares.insert(clave(f.value(0), f.value(1)));
        // Every activity row shown must find its crop and product pair among the stored parcels;
        // the first row that does not ends the step.
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            if (pares.contains(clave(datos.matriz(cReg, fila), datos.matriz(cProd, fila))))
                continue;
            ventana_.ponPestanas(1, 1);
            rechazo(
                QStringLiteral(" los datos de la solicitud debe especificar al menos una "
                               "Parcela Agrícola para las actividades de productor "
                               "agrícola.") +
                noCuentan("SOL_EXPLOTACIONES_AGRARIAS", QStringLiteral("las parcelas agrícolas")));
            return false;
        }
        return true;
    }

    // Step 8.
    bool cantidades() {
        // An empty result means iCompruebaCantidades already stopped the run; a number is the
        // outcome code tested below.
        const auto pregunta = [&](const char* tabla, bool obligatorio) {
            // The grid may still list activities deleted on trial, whose rows went with them.
            return iCompruebaCantidades(estado_, vista_, QString::fromLatin1(tabla), obligatorio,
                                        ausentes_->enPrueba());
        };
        // Only when o_ is false is the supplier sum checked, and there a 2 refuses without asking.
        if (!o_) {
            const auto proveedores = pregunta("SOL_OPER_PROVEEDORES", true);
            if (!proveedores) return false;
            if (*proveedores == 2) {
                entero(
                    QStringLiteral("La suma de las cantidades definidas en los operadores "
                                   "obtentores para una actividad manipulador concreta, es "
                                   "menor que la cantidad definida en esa actividad."));
                ventana_.ponPestanas(1, 2);
                return false;
            }
        }
        QStringList nombres;
        const auto manipuladores = pregunta("SOL_OPER_MANIPULADORES", false);
        if (!manipuladores) return false;
        if (*manipuladores == 1) nombres << QStringLiteral("los operadores manipuladores");
        // Guarantees are checked only when o_ is set.
        if (o_) {
            const auto garantias = pregunta("SOL_GARANTIA_ACTIVIDADES", false);
            if (!garantias) return false;
            if (*garantias == 1) nombres << QStringLiteral("las garantías de calidad");
        }
        if (nombres.isEmpty()) return true;
        // With both lists short, the text reads "en los operadores manipuladores y la de las
        // garantías de calidad … son menores", and with one list it uses "es menor".
        const bool dos = nombres.size() == 2;
        const QString texto = QStringLiteral("La suma de las cantidades definidas en ") +
                              nombres.front() +
                              (dos ? QStringLiteral(" y la de ") + nombres.back() : QString()) +
                              QStringLiteral(" para una actividad concreta, ") +
                              (dos ? QStringLiteral("son menores que la cantidad definida")
                                   : QStringLiteral("es menor que la cantidad definida")) +
                              QStringLiteral(" en esa actividad. ¿Desea continuar?");
        // Only an "N" answer stops; any other answer lets the export or print go on.
        if (sMostrarMensaje(texto, QStringLiteral("P")) == QLatin1String("N")) {
            ventana_.ponPestanas(1);
            return false;
        }
        return true;
    }

    // Step 9.
    bool parcelasConServicio() {
        // A single stored parcel with no service is enough to refuse.
        if (!hay(QStringLiteral("SELECT 1 FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? "
                                "AND CI_SERTEC IS NULL LIMIT 1")))
            return true;
        rechazo(
            QStringLiteral(" los datos de la solicitud debe especificar al menos un servicio "
                           "tecnico a cada Parcela Agrícola."));
        return false;
    }

    // Steps 11 to 16: a production request only.
    bool reglasProduccion() {
        // Services named by no stored parcel, listed in DNI order so the message is stable.
        const Instantanea sinParcela = leer(
            QStringLiteral("SELECT st.T_DNINIF_ST FROM SOL_SERVICIOS_TECNICOS st "
                           "WHERE st.CI_SOLICITUD = ? AND NOT EXISTS (SELECT 1 FROM "
                           "SOL_EXPLOTACIONES_AGRARIAS ex WHERE ex.CI_SOLICITUD = st.CI_SOLICITUD "
                           "AND ex.CI_SERTEC = st.CI_SERTEC) ORDER BY st.T_DNINIF_ST"),
            {codigo_});
        if (sinParcela.numFilas() > 0) {
            rechazo(QStringLiteral(" los datos de la solicitud es necesario que los Servicios "
                                   "Técnicos ") +
                    lista(sinParcela) +
                    QStringLiteral(" se encuentren vinculados a al menos un recinto."));
            return false;
        }
        // The producer check runs only for API requests; the query comes ready-made with its
        // parameters.
        if (vista_.marcado(QStringLiteral("chkSRAPI"))) {
            const SentenciaSql s = sSqlProductoresSinExplotacion(codigo_);
            const Instantanea sinExplotacion = leer(s.texto, s.valores);
            if (sinExplotacion.numFilas() > 0) {
                rechazo(
                    QStringLiteral(" los datos de la solicitud, cada productor (que no se "
                                   "encuentre en rotación) debe estar, al menos, asignado a "
                                   "una Parcela Agrícola"));
                // Lists the offending producers in a modal after the refusal text.
                ventana_.MostrarProductoresSinAsignar(sinExplotacion);
                return false;
            }
        }
        // A producer marked in rotation (L_ROTACION not 0) must have no parcel, the opposite of
        // the check above.
        const Instantanea rotacion = leer(
            QStringLiteral("SELECT p.T_CIFNIF FROM SOL_PRODUCTORES_API p WHERE p.CI_SOLICITUD = ? "
                           "AND p.L_ROTACION <> 0 AND EXISTS (SELECT 1 FROM "
                           "SOL_EXPLOTACIONES_AGRARIAS ex WHERE ex.CI_SOLICITUD = p.CI_SOLICITUD "
                           "AND ex.CI_PRODUCTOR = p.CI_PRODUCTOR) ORDER BY p.T_CIFNIF"),
            {codigo_});
        if (rotacion.numFilas() > 0) {
            rechazo(QStringLiteral(" los datos de la solicitud es necesario que los Productores en "
                                   "rotación ") +
                    lista(rotacion) +
                    QStringLiteral(" NO se encuentren vinculados a ningún recinto."));
            return false;
        }
        // With at most one UHC row, no UHC can be split between services, so the query is skipped.
        if (filas(RejillaUHC) > 1) {
            const Instantanea uhcs = leer(
                QStringLiteral("SELECT u.D_UHC FROM SOL_UHCS u INNER JOIN (SELECT CI_UHC FROM "
                               "SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? "
                               "GROUP BY CI_UHC HAVING COUNT(DISTINCT CI_SERTEC) > 1) g "
                               "ON g.CI_UHC = u.CI_UHC WHERE u.CI_SOLICITUD = ? ORDER BY u.Id"),
                {codigo_, codigo_});
            if (uhcs.numFilas() > 0) {
                entero(QStringLiteral("No es posible ") + verbo_ +
                       QStringLiteral(" los datos de la solicitud. Las UHC's  ") + lista(uhcs) +
                       QStringLiteral(" solo pueden tener asociadas un Servicio Técnico cada "
                                      "una."));
                return false;
            }
        }
        // Parcel codes are computed only on export. A false return has already informed the user.
        if (exportar_ && !ventana_.bCalcularCodParcela()) return false;
        // The constitution criterion is taken from the three option buttons as shown.
        CriterioConstitucion criterio;
        criterio.superficie = vista_.marcado(QStringLiteral("OptSuperficie"));
        criterio.uhc = vista_.marcado(QStringLiteral("OptUHC"));
        criterio.parcela = vista_.marcado(QStringLiteral("OptParcela"));
        const QStringList limites =
            limitesServicios(verbo_, codigo_, filas(RejillaServTecnicos), criterio);
        // Every limit message is shown, not only the first, and the step passes only when there is
        // none.
        for (const QString& m : limites) entero(m);
        return limites.isEmpty();
    }

    // Step 17.
    bool documentos() {
        // Option2 selects the modification document rules, and Option1 the registration rules.
        const bool modificacion = vista_.marcado(QStringLiteral("Option2"));
        // With neither option set the run stops without a message.
        if (!modificacion && !vista_.marcado(QStringLiteral("Option1"))) return false;
        Seccion* docs = estado_.seccion(RejillaDocumentos);
        // A section whose documents grid has no control is reported through fallar with
        // ControlInexistente.
        if (!docs->jgr)
            fallar(errores::ControlInexistente,
                   QStringLiteral("La rejilla de documentos no está establecida."));
        if (modificacion)
            return ComprobarDocumentosObligatoriosMOD(*docs->jgr, docs->estado->datos);
        // The callback lets the document check bring the grid forward when a mandatory document is
        // missing.
        return ComprobarDocumentosObligatorios(*docs->jgr, docs->estado->datos, exportar_,
                                               [&] { ventana_.MostrarDocumentosParaCorregir(); });
    }

    // A parcel naming a producer or UHC its window offers and the request has not: the
    // export would refuse it, so it is said before the question on the rows to delete.
    bool parcelasConFilas() {
        // The last argument is true for a print and false for an export.
        const std::optional<QString> rechazo = parcelasSinFilaNombrada(
            baseDatosAbierta(), codigo_, estado_.sTipoActividad, !exportar_);
        if (rechazo) entero(*rechazo);
        return !rechazo;
    }

    // Step 18: the export's content, then the question on the rows deleted on trial, which stay
    // deleted only once the file is written or the form's code computed.
    bool salida() {
        // The steps FilasAusentes still has to apply are passed into the output, which runs them
        // between building the content and finishing it.
        const AntesDeLaSalida pasos = ausentes_->pasos();
        if (exportar_) {
            // Request type 1, modoPaveza off. The step's result comes from whether the trial
            // deletions were discarded, not from this call's return.
            salida_.ProcesoExportacion(codigo_, vista_.texto(QStringLiteral("fpCifNif")), 1, false,
                                       estado_.sTipoActividad, pasos);
            // Reloads the grids once the output has applied or discarded the trial deletions.
            ausentes_->recargar();
            return !ausentes_->descartada();
        }
        // The printed form must show this request's control code, never an earlier one.
        const bool codigo = salida_.GeneraFichero(codigo_, QStringLiteral("Inválido"), true, false,
                                                  estado_.sTipoActividad, pasos);
        ausentes_->recargar();
        if (!codigo) {
            // When the trial deletions were discarded the user already answered, so no second
            // message is shown.
            if (!ausentes_->descartada())
                entero(
                    QStringLiteral("No es posible imprimir los datos de la solicitud: no se ha "
                                   "podido calcular el código de control."));
            return false;
        }
        // Printing happens only after the control code was computed.
        salida_.Imprimir();
        return true;
    }

    bool exportar_;
    EstadoEditor& estado_;
    VistaEditor& vista_;
    VentanaComprobacion& ventana_;
    SalidaSolicitud& salida_;
    QString verbo_;
    qint64 codigo_;
    bool o_;
    // Null until ejecutar has run FilasAusentes::probar successfully.
    FilasAusentes* ausentes_ = nullptr;
};

}  // namespace

// Builds a fresh Comprobacion for each call; no state survives between validations.
bool ComprobarSolicitud(bool bExportar, EstadoEditor& estado, VistaEditor& vista,
                        VentanaComprobacion& ventana, SalidaSolicitud& salida) {
    return Comprobacion(bExportar, estado, vista, ventana, salida).ejecutar();
}

}  // namespace pi
