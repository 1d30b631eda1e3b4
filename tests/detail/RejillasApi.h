#pragma once
// The grids of the grouping and union request editor, as its editors see them: the grouping's
// parcels loaded from their saved query and the union's member groupings, each set up by that
// editor's own grid set-up (display forms, key check, add-new), and a refusal a test can
// switch on.
#include "api/RejillasSolicitudes.h"
#include "api/TablaSolicitudes.h"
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
        columnas(pi::numero_rejilla::RejillaParcelas);
        pi::db::Statement st =
            base.bd().prepare(pi::textoConsultaRecreada(pi::kParcelasPorSolicitud));
        st.bind(u("CodigoSOL"), solicitud);
        pi::LlenarDatosRejilla(st, datos, rejilla.claves());
        pi::PrepararRejillaApi(pi::numero_rejilla::RejillaParcelas, rejilla, seccion, guardas);
        conRechazo();
        mostrar();
    }

    // The member groupings of a union: the number kept compact, shown 01/04-A1234, and a
    // number another row holds refused.
    void cargarApis(const std::vector<std::pair<const char*, const char*>>& filas) {
        columnas(pi::numero_rejilla::RejillaAPIs);
        datos.claves = rejilla.claves();
        datos.lNumColumnas = rejilla.numColumnas();
        for (const auto& [numero, descripcion] : filas)
            pi::AgregarFilaMatriz({u(numero), u(numero), u(descripcion), 1, 0}, datos);
        pi::PrepararRejillaApi(pi::numero_rejilla::RejillaAPIs, rejilla, seccion, guardas);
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
    pi::DatosSeccion seccion;
    pi::DatosRejilla& datos = seccion.datos;
    pi::GuardasRejillas guardas;
    pi::RejillaMatriz rejilla;

  private:
    // The editor's own columns of that section.
    void columnas(int numero) {
        for (const QString& k : pi::filaSolicitudes(numero)->claves) rejilla.anadirColumna(k);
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
