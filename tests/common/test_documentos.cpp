#include "common/FunSentencias.h"

#include "app/Instantanea.h"
#include "common/DatosRejilla.h"
#include "support/Soporte.h"

#include <gtest/gtest.h>

namespace pi {
namespace {

const QStringList kClaves = {"C_DOCUMENTO", "Documento",    "Obligatorio", "Presentado",
                             "Fecha",       "Existe",       "Modificado",  "DeEsqueleto",
                             "N_ORDEN",     "Inf_Adicional"};

// A request of kind "O", registration, with a skeleton that has one document of each
// obligation and a few that must never load.
class Documentos : public ::testing::Test {
  protected:
    void SetUp() override {
        bd = carpeta.abrir();
        // Documents of its own in place of the sample the build loads.
        bd->exec(QStringLiteral(
            "DELETE FROM DOCUMENTOS; DELETE FROM ESQUELETOS_DOCS;"
            "INSERT INTO DOCUMENTOS VALUES (1, 'Estatutos', 'S'), (2, 'Acta', 'S'), "
            "(3, 'Fuera del esqueleto', 'S'), (4, 'Solo API', 'S'), (5, 'Sin obligación', 'S'), "
            "(6, 'Retirado', 'N'), (7, 'Otro valor', 'S'), (8, 'Poder', 'S'), (9, 'DNI rep.', 'S');"
            "INSERT INTO ESQUELETOS_DOCS (C_TIPO_SOLICITUD, C_TIPOOPER, C_DOCUMENTO, N_ORDEN, "
            "L_OBLIGATORIO, T_API) VALUES "
            "('O', 'A', 1, 1, 'S', 'N'), ('O', 'A', 2, 2, 'N', 'N'), ('O', 'A', 9, 3, 'G', 'N'),"
            "('O', 'A', 8, 3, 'G', 'N'), ('O', 'A', 4, 4, 'S', 'S'), ('O', 'A', 5, 5, NULL, 'N'),"
            "('O', 'A', 6, 6, 'S', 'N'), ('O', 'A', 7, 7, 'X', 'N'), ('O', 'M', 3, 1, 'S', 'N');"
            // Request 40000: 1 and 8 presented, 9 stored without a date, 3 stored although
            // the registration skeleton does not list it; another request presented 2.
            "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION) VALUES "
            "(40000, 1, '2024-03-01'), (40000, 8, '2024-03-02'), (40000, 9, NULL),"
            "(40000, 3, '2024-03-03'), (7, 2, '2024-01-01');"));
    }

    // Each row as its cells joined by "|", null written "NULL".
    QStringList filas(const SentenciaSql& s) {
        db::Statement st = bd->prepare(s.texto);
        st.bindAll(s.valores);
        QStringList r;
        while (st.step()) {
            QStringList f;
            for (int i = 0; i < st.columnCount(); ++i)
                f << (st.isNull(i) ? QStringLiteral("NULL") : st.value(i).toString());
            r << f.join(QLatin1Char('|'));
        }
        return r;
    }

    Instantanea lista(const SentenciaSql& s) {
        db::Statement st = bd->prepare(s.texto);
        st.bindAll(s.valores);
        QStringList columnas;
        for (int i = 0; i < st.columnCount(); ++i) columnas << st.columnName(i);
        std::vector<QVariantList> f;
        while (st.step()) {
            QVariantList v;
            for (int i = 0; i < st.columnCount(); ++i) v << st.value(i);
            f.push_back(v);
        }
        return Instantanea(columnas, std::move(f));
    }

    test::CarpetaTemporal carpeta;
    std::unique_ptr<db::Connection> bd;
};

TEST_F(Documentos, ElEsqueletoTrataCadaObligacionComoSeCarga) {
    // Code|name|Obligatorio|Presentado|Fecha|Existe|Modificado|DeEsqueleto|N_ORDEN|Inf_Adicional
    EXPECT_EQ(filas(sSqlDocumentosEsqueleto("O", "A", "N")),
              QStringList({"1|Estatutos|1|0||0|0|1|1|0", "2|Acta|0|0||0|0|1|2|0",
                           "8|Poder|0|0||0|0|1|3|1", "9|DNI rep.|0|0||0|0|1|3|1"}))
        << "'G' loads as not mandatory with its additional information; Null, another value "
           "and an inactive document do not load";
    const QStringList conExtra = filas(sSqlDocumentosEsqueleto("O", "A", "N", {"X"}));
    EXPECT_TRUE(conExtra.contains("7|Otro valor|1|0||0|0|1|7|0"))
        << conExtra.join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(conExtra.size(), 5);
}

TEST_F(Documentos, SoloLaMarcaApiSAdmiteLosDocumentosDeUnaApi) {
    for (const char* marca : {"s", "N", ""})
        EXPECT_EQ(filas(sSqlDocumentosEsqueleto("O", "A", marca)).size(), 4) << marca;
    const QStringList api = filas(sSqlDocumentosEsqueleto("O", "A", "S"));
    EXPECT_EQ(api.size(), 5);
    EXPECT_TRUE(api.contains("4|Solo API|1|0||0|0|1|4|0"));
}

TEST_F(Documentos, LosAlmacenadosSonSoloLosQueListaElEsqueleto) {
    // 3 is stored but belongs to the modification skeleton; request 7's document is not ours.
    EXPECT_EQ(filas(sSqlDocumentosSolicitud(40000, "O", "A", "N")),
              QStringList({"1|Estatutos|1|1|2024-03-01|1|0|1|1|0",
                           "8|Poder|0|1|2024-03-02|1|0|1|3|1", "9|DNI rep.|0|0|NULL|1|0|1|3|1"}));
    EXPECT_EQ(filas(sSqlDocumentosSolicitud(40000, "O", "M", "N")),
              QStringList({"3|Fuera del esqueleto|1|1|2024-03-03|1|0|1|1|0"}));
    EXPECT_TRUE(filas(sSqlDocumentosSolicitud(0, "O", "A", "N")).isEmpty());
}

TEST_F(Documentos, LaUnionTraeDosFilasJuntasYLaRejillaUnaPorDocumento) {
    const SentenciaSql u = sSqlDocumentosUnion(40000, "O", "A", "N");
    // 8 and 9 share N_ORDEN: each document's two rows still stand together, the stored first.
    // 3, stored although the registration skeleton does not list it, comes last.
    EXPECT_EQ(filas(u), QStringList({"1|Estatutos|1|1|2024-03-01|1|0|1|1|0",
                                     "1|Estatutos|1|0||0|0|1|1|0", "2|Acta|0|0||0|0|1|2|0",
                                     "8|Poder|0|1|2024-03-02|1|0|1|3|1", "8|Poder|0|0||0|0|1|3|1",
                                     "9|DNI rep.|0|0|NULL|1|0|1|3|1", "9|DNI rep.|0|0||0|0|1|3|1",
                                     "3|Fuera del esqueleto|0|1|2024-03-03|1|0|0|NULL|0"}));

    DatosRejilla datos;
    LlenarDocumentosSolicitud(lista(u), datos, kClaves);
    ASSERT_EQ(datos.lNumFilas, 5);
    ASSERT_EQ(datos.lNumColumnas, 10);
    QStringList codigos, existe;
    for (int r = 0; r < datos.lNumFilas; ++r) {
        codigos << datos.matriz(0, r).toString();
        existe << datos.matriz(5, r).toString();
    }
    EXPECT_EQ(codigos, QStringList({"1", "2", "8", "9", "3"}));
    EXPECT_EQ(existe, QStringList({"1", "0", "1", "1", "1"}));
    EXPECT_EQ(datos.matriz(3, 0).toInt(), 1);  // presented, with its date
    EXPECT_EQ(datos.matriz(4, 0).toString(), "2024-03-01");
    EXPECT_FALSE(datos.matriz(4, 3).isValid());  // stored without a date: Null Fecha
}

// Every stored document is listed, those the skeleton does not list (no longer in force, of
// another list, without a name) with the obligation the file writes for them while they are
// presented; one not presented is never obligatory, so that it asks for nothing.
TEST_F(Documentos, LaUnionListaCadaDocumentoGuardadoConLaMarcaQueExporta) {
    bd->exec(QStringLiteral(
        "UPDATE SOL_DOCUMENTOS SET L_OBLIGATORIO = 'S' WHERE C_DOCUMENTO = 3;"
        "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) "
        "VALUES (40000, 6, '2024-03-04', 'S'), (40000, 7, '2024-03-05', 'G'), "
        "(40000, 99, '2024-03-06', 'N'), (40000, 4, NULL, 'S');"));
    QStringList fuera;
    for (const QString& f : filas(sSqlDocumentosUnion(40000, "O", "A", "N")))
        if (f.split(QLatin1Char('|')).value(8) == QLatin1String("NULL")) fuera << f;
    // Code|name|Obligatorio|Presentado|Fecha|Existe|Modificado|DeEsqueleto|N_ORDEN|Inf_Adicional
    EXPECT_EQ(fuera, QStringList({"3|Fuera del esqueleto|1|1|2024-03-03|1|0|0|NULL|0",
                                  "4|Solo API|0|0|NULL|1|0|1|NULL|0",
                                  "6|Retirado|1|1|2024-03-04|1|0|1|NULL|0",
                                  "7|Otro valor|0|1|2024-03-05|1|0|1|NULL|1",
                                  "99|NULL|0|1|2024-03-06|1|0|0|NULL|0"}))
        << fuera.join(QLatin1Char(10)).toStdString();
}

TEST_F(Documentos, LaRejillaSeQuedaConLaFilaAlmacenadaEnCualquierOrden) {
    // A list where the skeleton row comes first, then another document, then the stored row.
    const QStringList cols = {"C_DOCUMENTO", "D_DOCUMENTO",  "Obligatorio", "Presentado",
                              "Fecha",       "Existe",       "Modificado",  "DeEsqueleto",
                              "N_ORDEN",     "Inf_Adicional"};
    Instantanea l(cols, {{1, "A", 1, 0, "", 0, 0, 1, 1, 0},
                         {2, "B", 0, 0, "", 0, 0, 1, 1, 0},
                         {1, "A", 1, 1, "2024-01-01", 1, 0, 1, 1, 0},
                         {2, "B", 0, 0, "", 0, 0, 1, 1, 0}});
    DatosRejilla datos;
    LlenarDocumentosSolicitud(l, datos, kClaves);
    ASSERT_EQ(datos.lNumFilas, 2);
    EXPECT_EQ(datos.matriz(5, 0).toInt(), 1);
    EXPECT_EQ(datos.matriz(0, 1).toInt(), 2);
    // Cells are found by the grid's keys, whatever the statement calls its fields.
    EXPECT_EQ(datos.columna(QStringLiteral("Documento")), 1);
    EXPECT_EQ(datos.columna(QStringLiteral("D_DOCUMENTO")), -1);

    LlenarDocumentosSolicitud(Instantanea(cols, {}), datos, kClaves);
    EXPECT_TRUE(datos.matriz.vacia());
    EXPECT_EQ(datos.lNumFilas, 0);
    EXPECT_EQ(datos.lNumColumnas, 10);
}

TEST_F(Documentos, LosDisponiblesDejanFueraLaLista) {
    EXPECT_EQ(filas(sSqlDocumentosDisponibles({})).size(), 8);  // all active ones
    const QStringList sin = filas(sSqlDocumentosDisponibles({1, 2, QVariant(), 9}));
    EXPECT_EQ(sin.size(), 5);
    EXPECT_FALSE(sin.contains("1|Estatutos"));
    EXPECT_TRUE(sin.contains("3|Fuera del esqueleto"));
}

TEST_F(Documentos, UnaComillaEnLosCodigosEsSoloTexto) {
    // No skeleton row matches: only the request's stored documents, none of them listed by it.
    const QStringList u = filas(sSqlDocumentosUnion(40000, "O'", "A' OR 'x'='x", "N", {"S') --"}));
    EXPECT_EQ(u.size(), 4);
    for (const QString& f : u)
        EXPECT_EQ(f.split(QLatin1Char('|')).value(8), "NULL") << f.toStdString();
}

}  // namespace
}  // namespace pi
