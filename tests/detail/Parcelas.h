#pragma once
// The parcels grid of request 1 over a real database, as the parcel editor's rules see it.
#include "app/ConsultasRecreadas.h"
#include "common/DatosRejilla.h"
#include "detail/Explotacion.h"
#include "operator/CargaSecciones.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/BaseAbierta.h"

#include <gtest/gtest.h>

using namespace pi;

// A named namespace: the fixture is one class in every test file of the folder.
namespace prueba_detalle {

inline QString u(const char* texto) {
    return QString::fromUtf8(texto);
}

class Parcelas : public ::testing::Test {
  public:
    Parcelas() {
        // The undefined variety of the greenhouse tomato, and a tomato variety of another
        // regulation.
        base.bd().exec(
            u("INSERT INTO VARIEDADES VALUES ('120', 23, 0, 'NO DEFINIDA'), ('120', 10, 9, "
              "'Cherry')"));
    }

    // The grid over the activity's parcels as the editor loads them (by municipality name:
    // parcel 22 of Alcolar first), current row parcel 21's.
    void cargar(int reglamento = 23, const char* producto = "120") {
        for (const QString& k : clavesRejilla(u("jgrExplotaciones"))) rejilla.anadirColumna(k);
        db::Statement st = base.bd().prepare(textoConsultaRecreada(kExplotacionesPorActividadO));
        st.bind(u("codigoSol"), 1)
            .bind(u("CodigoRegl"), reglamento)
            .bind(u("CodigoPROD"), u(producto));
        LlenarDatosRejilla(st, datos, rejilla.claves());
        rejilla.ponDatos(&datos);
        rejilla.ponNumFilas(datos.lNumFilas);
        rejilla.refrescar();
        if (datos.lNumFilas > 0) rejilla.ponFilaActual(f21);
    }
    QVariant celda(int fila, const char* clave) {
        return datos.matriz(datos.columna(QString::fromLatin1(clave)), fila - 1);
    }

    // What the editor is opened with on the greenhouse activity, no field filled.
    static ValoresExplotacion abierto(int modo) {
        ValoresExplotacion v;
        v.modo = modo;
        v.codSolicitud = u("1");
        v.codProducto = u("120");
        v.codReglamento = u("23");
        v.dReglamento = u("Cultivos de invernadero");
        return v;
    }
    // A greenhouse parcel that passes every check.
    static ValoresExplotacion valido() {
        ValoresExplotacion v = abierto(1);
        v.nOrden = u("5");
        v.idParcela = u("INV-5");
        v.codProvincia = u("41");
        v.provincia = u("Norvia");
        v.codMunicipio = u("905");
        v.municipio = u("Villaverde");
        v.poligono = u("3");
        v.parcela = u("9");
        v.recinto = u("1");
        v.subrecinto = u("0");
        v.codVariedad = u("07");
        v.variedad = u("Raf");
        v.superficie = u("1,500000");
        v.tipoSuperficie = u("Secano");
        v.uhc = u("UHC Norte");
        v.uhcElegida = {0, {u("UHC Norte"), 3}};
        v.unidad = {0, {u("Hectáreas"), 1}};
        v.servicio = {1, {u("Ingeniero Agrónomo"), 7}};
        v.ciclos[0].producto = {1, {u("Tomate"), 120}};
        v.ciclos[0].variedad = {2, {u("Raf"), 7}};
        return v;
    }
    // The olive activity's parcel: no cycles, a product that obliges a surface type.
    static ValoresExplotacion olivar() {
        ValoresExplotacion v = valido();
        v.codProducto = u("300");
        v.codReglamento = u("10");
        v.codVariedad = u("04");
        v.tipoSuperficie = u("Regadío");
        v.ciclos = {};
        return v;
    }

    // The rows of parcels 21 (cycle 1 Tomate/Raf, Villaverde) and 22 (Alcolar).
    static constexpr int f21 = 2;
    static constexpr int f22 = 1;

    pi::test::BaseAbierta base;
    DatosRejilla datos;
    RejillaMatriz rejilla;
};

}  // namespace prueba_detalle

using prueba_detalle::Parcelas;
using prueba_detalle::u;
