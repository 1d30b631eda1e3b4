// The handler and supplier operators of the selected activity, stored by row state.
#include "app/cClaseDatosDAO.h"
#include "common/Cantidad.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "operator/ClavesActividad.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoSeccion.h"
#include "platform/rejilla/Rejilla.h"

namespace pi {

using namespace numero_rejilla;

namespace {

// What tells the two savers apart.
struct Operadores {
    int numero;
    // An empty table makes the saver store nothing and still return true.
    QString tabla;      // empty: a request kind without operators of this section
    QString solicitud;  // the request column
    QString clave;      // the operator number, numbered within the request
    bool manipulacion;  // the handling activity's five keys (else the production one's two)
    // Whether T_REGISTRO_IND is written too.
    bool registroIndustrial;
};

// The register number as stored: nine digits without separators, Null when there is none.
QVariant registroAlmacenado(const QVariant& celda) {
    // A Null or empty cell stores Null; any other text goes through sFormateoRegistro.
    QString texto = celda.isNull() ? QString() : celda.toString();
    if (texto.isEmpty()) return QVariant();
    return sFormateoRegistro(texto, 0);
}

// The section saver pattern with the operator tables' own request column and activity keys.
bool guardarOperadores(Guardado& g, const Operadores& o) {
    DatosRejilla& datos = g.seccion(o.numero).datos;
    refrescarSeccion(g, o.numero);
    // A kind without this section's table, or an empty grid, goes straight to terminarSeccion.
    if (!o.tabla.isEmpty() && datos.lNumFilas > 0) {
        const auto col = [&](const char* clave) {
            return columnaSeccion(datos, QString::fromLatin1(clave));
        };
        const int cMod = col("Modificada"), cCant = col("N_CANTIDAD"), cReg = col("C_REGISTRO"),
                  cNombre = col("T_NOMBRE");
        const int cClave = columnaSeccion(datos, o.clave);
        const int cSol = columnaSeccion(datos, o.solicitud);
        // -1 marks that this section writes no industrial register.
        const int cInd = o.registroIndustrial ? col("T_REGISTRO_IND") : -1;
        const auto claves = clavesActividad(o.manipulacion);
        const qint64 codigo = g.solicitud.codigo;
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            const QVariant marca = datos.matriz(cMod, fila);
            if (marca.isNull() || marca.toInt() == estado_fila::FilaSinCambios) continue;
            g.enFila(o.numero, fila);
            // The stored row is found by the selected activity's keys under this request plus the
            // row's operator number.
            Condicion donde =
                condicionSeleccionada(g.estado, o.tabla, o.solicitud, codigo, o.manipulacion);
            anadirClave(donde, o.tabla, o.clave, datos.matriz(cClave, fila));
            bool nueva = false;
            // bGuardarParcial sets `nueva` and prepares the buffer; its false is returned as is.
            if (!bGuardarParcial(g, datos, fila, o.tabla, o.clave, donde, o.clave, nueva))
                return false;
            const auto campo = [&](const QString& columna, const QVariant& valor) {
                g.dao.campo(o.tabla, columna, valor);
            };
            campo(QStringLiteral("N_CANTIDAD"), cantidadAlmacenada(datos.matriz(cCant, fila)));
            campo(QStringLiteral("C_REGISTRO"), registroAlmacenado(datos.matriz(cReg, fila)));
            campo(QStringLiteral("T_NOMBRE"), datos.matriz(cNombre, fila));
            if (cInd >= 0) campo(QStringLiteral("T_REGISTRO_IND"), datos.matriz(cInd, fila));
            // Only a new row gets the request code, the activity keys from the labels and its
            // operator number; an update keeps the stored ones.
            if (nueva) {
                campo(o.solicitud, g.solicitud.textoCodigo);
                for (const ClaveActividad& k : claves) {
                    const QString columna = QString::fromLatin1(k.columna);
                    campo(columna, claveSegunColumna(o.tabla, columna, g.estado.*k.etiqueta));
                }
                campo(o.clave, datos.matriz(cClave, fila));
                g.dao.Nuevo(o.tabla, false);
            } else {
                g.dao.Actualizar(o.tabla, false);
            }
            // The row is marked unchanged so the next save skips it.
            datos.matriz(cMod, fila) = QVariant::fromValue<qint16>(0);
            datos.matriz(cSol, fila) = g.solicitud.textoCodigo;
            // The activity's keys as the labels show them; a production activity has no
            // handling keys.
            const EstadoEditor& e = g.estado;
            // Each call looks the column up again by name.
            const auto celda = [&](const char* clave) -> QVariant& {
                return datos.matriz(col(clave), fila);
            };
            const bool m = o.manipulacion;
            const QVariant cero = QVariant::fromValue<qint16>(0);
            // A handling section takes the _M labels; a production one takes its own regulation
            // and product and 0 for the three handling-only keys.
            celda("C_REGLAMENTO") = m ? e.lblCodReg_M : e.lblCodReg;
            celda("C_PRODUCTO") = m ? e.lblCodProd_M : e.lblCodProd;
            celda("C_GARANTIA") = m ? QVariant(e.lblCodGarantia_M) : cero;
            celda("CI_SERTEC") = m ? QVariant(e.lblCodSerTec_M) : cero;
            celda("C_TIPOACT") = m ? QVariant(e.lblCodTipoActiv_M) : cero;
        }
    }
    terminarSeccion(g, o.numero);
    return true;
}

}  // namespace

// Kind "M" uses the handling table and keys, "O" the production table with production keys; any
// other kind leaves the table empty, so nothing is stored.
bool bGuardarMani(Guardado& g) {
    return g.ejecutar("bGuardarMani", [&] {
        const QString& tipo = g.estado.sTipoActividad;
        const bool m = tipo == QLatin1String("M");
        QString tabla;
        if (m) tabla = QStringLiteral("SOL_OPER_MANIPULADORES_M");
        if (tipo == QLatin1String("O")) tabla = QStringLiteral("SOL_OPER_MANIPULADORES");
        return guardarOperadores(g,
                                 {RejillaManipuladores, tabla, QStringLiteral("CI_SOLICITUD_PARA"),
                                  QStringLiteral("CI_OPERMAN"), m, true});
    });
}

// Suppliers always use the handling activity's keys and have no industrial register.
bool bGuardarObten(Guardado& g) {
    return g.ejecutar("bGuardarObten", [&] {
        return guardarOperadores(
            g, {RejillaObtentores, QStringLiteral("SOL_OPER_PROVEEDORES"),
                QStringLiteral("CI_SOLICITUD_DE"), QStringLiteral("CI_OPERPROV"), true, false});
    });
}

}  // namespace pi
