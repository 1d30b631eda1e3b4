#pragma once
// The grids of the grouping and union request editor, as its editors see them: the grouping's
// parcels loaded from their saved query and the union's member groupings, each with the
// display forms and checks of that editor, and a refusal a test can switch on.
#include "app/ConsultasRecreadas.h"
#include "app/Mensajes.h"
#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "platform/text/FormatoEs.h"
#include "support/BaseAbierta.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// A named namespace: the fixture is one class in every test file of the folder.
namespace prueba_api {

inline QString u(const char* texto) {
    return QString::fromUtf8(texto);
}

class RejillasApi : public ::testing::Test {
  public:
    // The parcels of grouping `solicitud`, current row 1 (none when there are no rows).
    void cargarParcelas(qint64 solicitud = 3) {
        for (const char* k :
             {"codsol",     "codparc",           "codprov",    "Provincia", "codmuni",
              "Municipio",  "Polígono",          "Parcela",    "recinto",   "codproductor",
              "T_CIFNIF",   "Productor",         "Superficie", "codunidad", "Unidad medida",
              "coduniagro", "Unidad_agrologica", "coduhc",     "UHC",       "Modificada"})
            rejilla.anadirColumna(u(k));
        pi::db::Statement st =
            base.bd().prepare(pi::textoConsultaRecreada(pi::kParcelasPorSolicitud));
        st.bind(u("CodigoSOL"), solicitud);
        pi::LlenarDatosRejilla(st, datos, rejilla.claves());
        const int superficie = rejilla.posicionColumna(u("Superficie"));
        rejilla.eventos().lectura = [superficie](int, int columna, const QVariant& v) {
            if (columna != superficie || !pi::db::esNumerico(v)) return v;
            return QVariant(pi::text::formatoNumero(v.toDouble(), 4, true));
        };
        conRechazo();
        mostrar();
    }

    // The member groupings of a union: the number kept compact, shown 01/04-A1234, and a
    // number another row holds refused.
    void cargarApis(const std::vector<std::pair<const char*, const char*>>& filas) {
        for (const char* k : {"C_REG_API_BD", "C_REGISTRO_API", "D_API", "Existe", "Modificado"})
            rejilla.anadirColumna(u(k));
        datos.claves = rejilla.claves();
        datos.lNumColumnas = rejilla.numColumnas();
        for (const auto& [numero, descripcion] : filas)
            pi::AgregarFilaMatriz({u(numero), u(numero), u(descripcion), 1, 0}, datos);
        const int registro = rejilla.posicionColumna(u("C_REGISTRO_API"));
        rejilla.eventos().lectura = [registro](int, int columna, const QVariant& v) {
            const QString t = v.toString();
            if (columna != registro || t.size() != 9) return v;
            return QVariant(t.left(2) + u("/") + t.mid(2, 2) + u("-") + t.mid(4));
        };
        rejilla.eventos().escritura = [registro](int, int columna, const QVariant& v) {
            if (columna != registro) return v;
            return QVariant(v.toString().remove(u("/")).remove(u("-")));
        };
        rejilla.eventos().antesActualizarColumna = [this, registro](int columna, const QVariant&,
                                                                    bool& cancelar) {
            if (columna != registro) return;
            const QString nuevo = compacto(rejilla.valor(registro));
            for (int f = 1; f <= datos.lNumFilas; ++f) {
                if (f == rejilla.filaActual()) continue;
                if (compacto(datos.matriz(registro - 1, f - 1)) != nuevo) continue;
                pi::sMostrarMensaje(u("No pueden existir APIs con el mismo número de registro."),
                                    u("M"));
                pi::gValidacionCorrecta = false;
                cancelar = true;
                return;
            }
        };
        mostrar();
    }

    // From now on the grid refuses a write for which `rechaza` (column key, value) is true.
    void conRechazo(std::function<bool(const QString&, const QVariant&)> rechaza = {}) {
        rechaza_ = std::move(rechaza);
        rejilla.eventos().antesActualizarColumna = [this](int columna, const QVariant&,
                                                          bool& cancelar) {
            if (!rechaza_ || !rechaza_(rejilla.claveColumna(columna), rejilla.valor(columna)))
                return;
            pi::gValidacionCorrecta = false;
            cancelar = true;
        };
    }

    QVariant celda(int fila, const char* clave) {
        return datos.matriz(datos.columna(u(clave)), fila - 1);
    }
    // The row whose `clave` holds `valor`, from 1; 0 when none does.
    int fila(const char* clave, const QVariant& valor) {
        for (int f = 1; f <= datos.lNumFilas; ++f)
            if (celda(f, clave) == valor) return f;
        return 0;
    }

    template <class F>
    static void cargar(F& f) {
        f.Form_Load();
        f.show();
        QApplication::setActiveWindow(&f);
    }
    static void salir(QWidget* campo) {
        campo->setFocus();
        QApplication::processEvents();
        campo->clearFocus();
        QApplication::processEvents();
    }

    pi::test::BaseAbierta base;
    pi::test::GuionInstalado guion;
    pi::DatosRejilla datos;
    pi::RejillaMatriz rejilla;

  private:
    static QString compacto(const QVariant& v) {
        return v.toString().remove(u("/")).remove(u("-"));
    }
    void mostrar() {
        rejilla.ponDatos(&datos);
        rejilla.ponNumFilas(datos.lNumFilas);
        rejilla.refrescar();
        if (datos.lNumFilas > 0) rejilla.ponFilaActual(1);
    }
    std::function<bool(const QString&, const QVariant&)> rechaza_;
};

}  // namespace prueba_api

using prueba_api::RejillasApi;
using prueba_api::u;
