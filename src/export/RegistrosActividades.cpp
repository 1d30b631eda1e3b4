// The activities of the request, each followed by what hangs from it: parcels, handlers and
// guarantees of a production activity; suppliers, handlers and brands of a handling one.
#include "common/EstadoSecciones.h"
#include "common/TablasRejillas.h"
#include "common/Validadores.h"
#include "export/LecturaExportacion.h"
#include "export/ParcelasSinFila.h"
#include "export/Registros.h"

namespace pi {

using namespace numero_rejilla;

namespace {

const char* const kClaveO[] = {"C_REGLAMENTO", "C_PRODUCTO"};
const char* const kClaveM[] = {"C_TIPOACT", "C_PRODUCTO", "C_REGLAMENTO", "C_GARANTIA",
                               "CI_SERTEC"};

}  // namespace

std::span<const char* const> nombresClave(bool produccion) {
    if (produccion) return kClaveO;
    return kClaveM;
}

namespace {

// Where the layout takes each of the activity's key values that the writer gives (-1: the
// row's own column, or no such field).
std::vector<int> huecosClave(const DisposicionRegistro& d, bool produccion) {
    std::vector<int> huecos;
    for (const char* nombre : nombresClave(produccion)) {
        const int i = d.indice(nombre);
        huecos.push_back(i >= 0 && !d.campos[size_t(i)].deColumna ? i : -1);
    }
    return huecos;
}

// "SELECT * FROM" the table grid `numero` lists for the kind, "WHERE" its request column.
QString seleccion(int numero, const char* tipoActividad) {
    const TablaRejilla& t = tablaDeRejilla(numero, QLatin1String(tipoActividad));
    return QStringLiteral("SELECT * FROM %1 WHERE %2")
        .arg(QLatin1String(t.tabla), QLatin1String(t.columnaSolicitud));
}

// One writer of the rows that hang from an activity: the query bound with the request and
// the key, each line with the activity's key and the register number where it has one.
bool exportaDeActividad(ContextoExportacion& c, const char* tipo, const QString& sql,
                        const ClaveActividadExportada& clave,
                        const std::function<void(ConsultaExportacion&, ValoresCampos&)>& mas = {}) {
    const bool produccion = clave.size() == 2;
    const DisposicionRegistro& d = disposicion(tipo, c);
    const std::vector<int> huecos = huecosClave(d, produccion);
    const int registro = d.indice("C_REGISTRO");
    ConsultaExportacion& q = c.lectura.consulta(sql);
    q.abrir(QVariantList{c.codigo} + clave);
    ValoresCampos dados(d.campos.size());
    for (size_t i = 0; i < huecos.size(); ++i)
        if (huecos[i] >= 0) dados[size_t(huecos[i])] = clave[qsizetype(i)];
    return escribirFilas(c, q, d, std::move(dados), [&](ValoresCampos& v) {
        if (registro >= 0) v[size_t(registro)] = numeroRegistro(q);
        if (mas) mas(q, v);
    });
}

// The condition of a production or a handling activity's rows after the request column.
const char* const kCondicionO = " = ? AND C_REGLAMENTO = ? AND C_PRODUCTO = ? ORDER BY Id";
const char* const kCondicionM =
    " = ? AND C_TIPOACT = ? AND C_PRODUCTO = ? AND C_REGLAMENTO = ? AND C_GARANTIA = ? AND "
    "CI_SERTEC = ? ORDER BY Id";

QString mayusculas(const QVariant& v) {
    return sTextoValor(v).toUpper();
}

// The error line of a parcel the central application would reject: thirteen values joined
// by tabs, in the order of the error list's columns.
QString lineaError(ContextoExportacion& c, const ConsultaExportacion& q, const QString& error) {
    const QString tipo = mayusculas(q.campo("TIPO_SUPERFICIE"));
    const QVariant provincia = q.campo("C_PROVINCIA");
    const QStringList valores = {
        QStringLiteral("ERROR ") + error,
        mayusculas(q.campo("C_NORDENCE")),
        mayusculas(q.campo("C_IDPARCELA")),
        c.lectura.nombreProvincia(provincia).toUpper(),
        c.lectura.nombreMunicipio(provincia, q.campo("C_MUNICIPIO")).toUpper(),
        mayusculas(q.campo("C_POLIGONO")),
        mayusculas(q.campo("C_PARCELA")),
        mayusculas(q.campo("RECINTO")),
        mayusculas(q.campo("C_DIGOPC")),
        sTextoValor(q.campo("N_SUPERFICIE")),
        mayusculas(q.campo("C_UNIDAD")),
        mayusculas(q.campo("C_VARIEDAD")),
        tipo == QLatin1String("S")   ? QStringLiteral("Secano")
        : tipo == QLatin1String("R") ? QStringLiteral("Regadío")
                                     : QStringLiteral("No definido"),
    };
    return valores.join(QLatin1Char('\t'));
}

// A parcel without its order number or identification: the run is no longer correct for
// the central application and the parcel joins the error list. Blanks count as present.
void comprobarIdentificadores(ContextoExportacion& c, const ConsultaExportacion& q) {
    const bool sinOrden = q.vacio("C_NORDENCE");
    const bool sinId = q.vacio("C_IDPARCELA");
    if (!sinOrden && !sinId) return;
    c.estado.exportacionCorrecta = false;
    const QString error =
        sinOrden && sinId ? QStringLiteral(
                                "CAMPOS OBLIGATORIOS Nº ORDEN P.A. E IDENTIFICACIÓN DE P.A., "
                                "AMBOS VACIOS")
        : sinOrden ? QStringLiteral("CAMPO OBLIGATORIO Nº ORDEN P.A. VACIO")
                   : QStringLiteral("CAMPO OBLIGATORIO IDENTIFICACIÓN DE P.A. VACIO");
    QString& errores = c.estado.erroresExportacion;
    if (!errores.isEmpty()) errores += QStringLiteral("\r\n");
    errores += lineaError(c, q, error);
}

}  // namespace

bool ExportaActividades(ContextoExportacion& c) {
    const bool produccion = c.tipoActividad == QLatin1String("O");
    // A recognition request has no activity kind and no activities.
    if (!produccion && c.tipoActividad != QLatin1String("M")) return true;
    return EjecutarEscritor("ExportaActividades", [&] {
        const DisposicionRegistro& d = disposicion("ACT", c);
        ConsultaExportacion& q =
            c.lectura.consulta(seleccion(produccion ? RejillaActividades : RejillaActividadesM,
                                         produccion ? "O" : "M") +
                               QStringLiteral(" = ? ORDER BY Id"));
        q.abrir({c.codigo});
        while (q.siguiente()) {
            ClaveActividadExportada clave;
            for (const char* nombre : nombresClave(produccion)) {
                const QVariant v = q.campo(nombre);
                if (qstrcmp(nombre, "C_PRODUCTO") == 0) {
                    // Text, so that "007" finds its rows.
                    clave << sTextoValor(v);
                    continue;
                }
                // An empty key would find nothing and leave the activity's records out.
                if (sTextoValor(v).trimmed().isEmpty())
                    return c.salida.rechazar(textoRechazo(lugarDeFila(c, d, q),
                                                          d.campos[size_t(d.indice(nombre))],
                                                          QStringLiteral("está vacío")));
                clave << v;
            }
            if (!c.salida.escribir(d, q.campos(d))) return rechazarEnFila(c, d, q);
            if (c.lineaActividad) c.lineaActividad();
            const bool dependientes =
                produccion ? ExportaExpAgrarias(c, clave) && ExportaOpeManipuladores(c, clave) &&
                                 ExportaGarantias(c, clave)
                           : ExportaOpeObtentores(c, clave) && ExportaOpeManipuladoresM(c, clave) &&
                                 ExportaMarcas(c, clave);
            if (!dependientes) return false;
        }
        return true;
    });
}

bool ExportaExpAgrarias(ContextoExportacion& c, const ClaveActividadExportada& clave) {
    return EjecutarEscritor("ExportaExpAgrarias", [&] {
        return exportaDeActividad(
            c, "EXP", seleccion(RejillaExplotaciones, "O") + QLatin1String(kCondicionO), clave,
            [&, unidad = disposicion("EXP", c).indice("C_UNIDAD"),
             ocultos = NumerosOcultos(c, disposicion("EXP", c), true)](ConsultaExportacion& q,
                                                                       ValoresCampos& v) {
                v[size_t(unidad)] = unidadExportada(q);
                ocultos.poner(q, v);
                comprobarIdentificadores(c, q);
                if (c.filasNombradas && c.filasNombradas->faltaAlguna(q, true))
                    c.estado.parcelaSinFila = true;
            });
    });
}

bool ExportaOpeManipuladores(ContextoExportacion& c, const ClaveActividadExportada& clave) {
    return EjecutarEscritor("ExportaOpeManipuladores", [&] {
        return exportaDeActividad(
            c, "OMA", seleccion(RejillaManipuladores, "O") + QLatin1String(kCondicionO), clave);
    });
}

bool ExportaGarantias(ContextoExportacion& c, const ClaveActividadExportada& clave) {
    return EjecutarEscritor("ExportaGarantias", [&] {
        return exportaDeActividad(
            c, "GAR", seleccion(RejillaGarantias, "O") + QLatin1String(kCondicionO), clave);
    });
}

bool ExportaOpeObtentores(ContextoExportacion& c, const ClaveActividadExportada& clave) {
    return EjecutarEscritor("ExportaOpeObtentores", [&] {
        return exportaDeActividad(
            c, "OPR", seleccion(RejillaObtentores, "M") + QLatin1String(kCondicionM), clave);
    });
}

bool ExportaOpeManipuladoresM(ContextoExportacion& c, const ClaveActividadExportada& clave) {
    return EjecutarEscritor("ExportaOpeManipuladoresM", [&] {
        return exportaDeActividad(
            c, "OMA", seleccion(RejillaManipuladores, "M") + QLatin1String(kCondicionM), clave);
    });
}

bool ExportaMarcas(ContextoExportacion& c, const ClaveActividadExportada& clave) {
    return EjecutarEscritor("ExportaMarcas", [&] {
        return exportaDeActividad(
            c, "MAR", seleccion(RejillaMarcas, "M") + QLatin1String(kCondicionM), clave);
    });
}

}  // namespace pi
