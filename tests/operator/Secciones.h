/*
 * Builds a fixture on a real database in which each editor section reads and writes an in-memory
 * matrix. Each of the twelve grid numbers in kNumeros owns the RejillaMatriz and BarraPrueba at
 * the same index of rejillas and barras. abrir must run before any helper: it sets the activity
 * kind and request code, gives each matrix its section's columns and data, then creates
 * SeccionesEditor. The helpers r, b, d, filas and celda all map a grid number to its slot through
 * indice.
 */
#pragma once
// The editor's sections over matrices on a real database: the fixture the section tests share.
#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/SeccionesEditor.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/BarraPrueba.h"
#include "support/BaseAbierta.h"
#include "support/EditorGuion.h"

#include <gtest/gtest.h>

#include <memory>

#include <array>
#include <map>

using namespace pi;
using namespace pi::numero_rejilla;
using pi::test::GuionInstalado;

namespace {

using pi::test::BarraPrueba;

// Replaces the editor's view with maps and counters. A text or mark that was never set reads back
// as empty or false, and a test reads back what each setter's last call left.
class VistaPrueba : public VistaEditor {
  public:
    QString nombre() const override { return QStringLiteral("frmRegistroOperador"); }
    QString nombreControlActivo() const override { return {}; }
    QString texto(const QString& c) const override { return textos.value(c); }
    void ponTexto(const QString& c, const QString& t) override { textos[c] = t; }
    QString etiqueta(const QString&) const override { return {}; }
    bool esEntero(const QString&) const override { return false; }
    void darFoco(const QString& c) override { foco = c; }
    bool marcado(const QString& c) const override { return marcas.value(c); }
    void ponMarcado(const QString& c, bool m) override { marcas[c] = m; }
    // Only counts calls; the argument is ignored.
    void LimpiaForm(int) override { ++limpiezas; }
    void ConfigurarPestanasActividad() override {}
    void TratarCheck() override {}
    void ponColorPestanaActividades(unsigned bgr) override { colores.push_back(bgr); }
    void ponDirector(const QString& t) override { director = t; }
    void ponDocumentosVisibles(bool) override {}
    void ponBarraHabilitada(int n, bool h) override { barras[n] = h; }
    void ponTituloColumna(int, const QString& clave, const QString& t) override {
        titulos[clave] = t;
    }
    void darFocoRejilla(int n) override { focos.push_back(n); }
    void ponEditorHabilitado(bool h) override { habilitado = h; }

    QMap<QString, QString> textos;
    QMap<QString, bool> marcas;
    int limpiezas = 0;
    bool habilitado = true;
    std::vector<unsigned> colores;
    std::map<int, bool> barras;
    std::map<QString, QString> titulos;
    std::vector<int> focos;
    QString director;
    QString foco;
};

// The order fixes the slots: indice returns a number's position here, and that position is also
// its index in rejillas and barras.
const int kNumeros[] = {RejillaSolicitud,  RejillaProductores,   RejillaDocumentos,
                        RejillaMarcas,     RejillaActividades,   RejillaServTecnicos,
                        RejillaUHC,        RejillaExplotaciones, RejillaManipuladores,
                        RejillaObtentores, RejillaGarantias,     RejillaActividadesM};

using Fila = std::map<QString, QVariant>;

// The editor's sections over matrices, request `codigo` of kind `tipo`, on a real database.
class Secciones : public ::testing::Test {
  protected:
    void abrir(const char* tipo = "O", qint64 codigo = 900) {
        e.sTipoActividad = QString::fromLatin1(tipo);
        v.textos[QStringLiteral("fpCodigo")] = QString::number(codigo);
        // The bound 12 is the size of kNumeros and of both arrays.
        for (int i = 0; i < 12; ++i) {
            const int n = kNumeros[i];
            // Columns come from the section's grid definition and are added before the matrix is
            // pointed at the section's data.
            for (const QString& k : clavesRejilla(e.seccion(n)->rejilla))
                rejillas[i].anadirColumna(k);
            rejillas[i].ponDatos(&e.datos(n).datos);
            // Passes the section the addresses of the slot's matrix and bar, which live in the
            // fixture.
            e.ponControles(n, &rejillas[i], &barras[i]);
        }
        sec = std::make_unique<SeccionesEditor>(e, v, guardado, abridor);
        // Every section except documents gets its events connected.
        for (int n : kNumeros)
            if (n != RejillaDocumentos) sec->conectarEventos(n);
    }
    // A linear search; returns -1 for a number that is not in kNumeros.
    int indice(int n) const {
        for (int i = 0; i < 12; ++i)
            if (kNumeros[i] == n) return i;
        return -1;
    }
    RejillaMatriz& r(int n) { return rejillas[indice(n)]; }
    BarraPrueba& b(int n) { return barras[indice(n)]; }
    DatosRejilla& d(int n) { return e.datos(n).datos; }
    // Puts rows into a section's matrix (named cells, the rest null), current row 1.
    void filas(int n, const std::vector<Fila>& filas) {
        // Keys and column count are copied from the matrix, so each row's values follow its column
        // order. Cells a row does not name stay null.
        DatosRejilla& datos = d(n);
        datos.claves = r(n).claves();
        datos.lNumColumnas = r(n).numColumnas();
        // Old rows are dropped, so each call replaces the data instead of appending. For example,
        // two rows leave lNumFilas at 2 and the current row at 1.
        datos.matriz = MatrizRejilla();
        datos.lNumFilas = 0;
        for (const Fila& f : filas) {
            QVariantList valores;
            for (const QString& k : datos.claves) valores << (f.count(k) ? f.at(k) : QVariant());
            AgregarFilaMatriz(valores, datos);
        }
        r(n).ponNumFilas(datos.lNumFilas);
        r(n).refrescar();
        // With an empty list the section keeps zero rows, and the current row is left as it was.
        if (!filas.empty()) r(n).ponFilaActual(1);
    }
    QVariant celda(int n, int fila, const char* clave) {
        // The column is found by key, and fila goes to the matrix unchanged.
        return d(n).matriz(d(n).columna(QString::fromLatin1(clave)), fila);
    }
    qint64 cuenta(const QString& sql) { return base.bd().scalar(sql).toLongLong(); }
    void sql(const QString& s) { base.bd().exec(s); }

    pi::test::BaseAbierta base;
    GuionInstalado guion;
    EstadoEditor e;
    VistaPrueba v;
    pi::test::AbridorGuion abridor;
    pi::test::GuardadoGrabado guardado;
    std::array<RejillaMatriz, 12> rejillas;
    std::array<BarraPrueba, 12> barras;
    std::unique_ptr<SeccionesEditor> sec;
};

// Two product rows, both with Modificada 0; tests change one cell through con.
const Fila olivar{{"C_REGLAMENTO", 10},       {"D_REGLAMENTO", "Olivar"}, {"C_PRODUCTO", "300"},
                  {"D_PRODUCTO", "Aceituna"}, {"N_CANTIDAD", 100.0},      {"Modificada", 0}};
const Fila invernadero{{"C_REGLAMENTO", 23},  {"D_REGLAMENTO", "Cultivos de invernadero"},
                       {"C_PRODUCTO", "120"}, {"D_PRODUCTO", "Tomate"},
                       {"N_CANTIDAD", 50.0},  {"Modificada", 0}};

// Takes the row by value, so the shared constants are never altered.
inline Fila con(Fila f, const char* clave, const QVariant& valor) {
    f[QString::fromLatin1(clave)] = valor;
    return f;
}

}  // namespace
