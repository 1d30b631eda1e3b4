// Rows of a stored request that name a technical service the request no longer holds: found,
// named as their grids would show them, asked about and deleted, so that the file only names
// services it carries.
#include "PruebaExportacion.h"

#include "export/ServiciosAusentes.h"
#include "support/ServiciosFichero.h"

namespace pi::test {
namespace {

using ServiciosAusentes = ExportacionPrueba;

const char* const kActividad = "la actividad «Elaboración de vino» del producto 300 (Olivar)";

struct Esperada {
    const char* tabla;
    qint64 servicio;
    QString descripcion;
};

QString u(const char* t) {
    return QString::fromUtf8(t);
}

TEST_F(ServiciosAusentes, SeEncuentranPorTablaYSeNombranComoEnSusRejillas) {
    const struct {
        const char* caso;
        const char* sentencia;
        qint64 codigo;
        const char* tipo;
        std::vector<Esperada> filas;
    } casos[] = {
        {"the samples name only services they have", "", 10, "O", {}},
        {"nor does the handling sample", "", 11, "M", {}},
        // Its handling activity names service 1, which it has not: never exported.
        {"a recognition request has none", "", 12, "", {}},
        {"an empty service names none (the export refuses it as empty)",
         "UPDATE SOL_ACTIVIDADES_M SET CI_SERTEC = '' WHERE CI_SOLICITUD = 11 AND C_TIPOACT = 3",
         11,
         "M",
         {}},
        {"a service 0 names none either, as the parcels' refusal holds",
         "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 0 WHERE CI_SOLICITUD = 10",
         10,
         "O",
         {}},
        {"handling rows and a course",
         kFilasServicioAusente,
         11,
         "M",
         {{"SOL_TITULOS_SSTT", 3,
           u("En «Servicios técnicos», el curso CUR09 del servicio técnico 3")},
          {"SOL_ACTIVIDADES_M", 3,
           u("En «Actividades de Manipulador en las que se inscribe», ") + u(kActividad)},
          {"SOL_MARCAS_COMERCIALES_M", 3,
           u("En «Marcas comerciales» de ") + u(kActividad) + u(", la marca «Vega Alta»")}}},
        {"every row of a service that is gone, whatever its kind's table",
         "DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 11",
         11,
         "M",
         {{"SOL_TITULOS_SSTT", 1,
           u("En «Servicios técnicos», el curso CUR03 del servicio técnico 1")},
          {"SOL_ACTIVIDADES_M", 1,
           u("En «Actividades de Manipulador en las que se inscribe», ") + u(kActividad)},
          {"SOL_ACTIVIDADES_M", 1,
           u("En «Actividades de Manipulador en las que se inscribe», la actividad «Transformación "
             "de cultivos extensivos» del producto 300 (Olivar)")},
          {"SOL_OPER_PROVEEDORES", 1,
           u("En «Operadores obtentores» de ") + u(kActividad) +
               u(", el operador con número de registro 0/-54321 (Proveedor Uno)")},
          {"SOL_OPER_PROVEEDORES", 1,
           u("En «Operadores obtentores» de ") + u(kActividad) +
               u(", el operador con número de registro 98/76-54321 (Proveedor Dos)")},
          {"SOL_OPER_MANIPULADORES_M", 1,
           u("En «Operadores manipuladores» de ") + u(kActividad) +
               u(", el operador con número de registro 0/-777 (Envasadora)")},
          {"SOL_MARCAS_COMERCIALES_M", 1,
           u("En «Marcas comerciales» de ") + u(kActividad) +
               u(", la marca «Oro Líquido de la Sierra Sur 1»")}}},
        {"an agricultural parcel",
         "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 3 WHERE CI_EXPLOTACION = 3",
         10,
         "O",
         {{"SOL_EXPLOTACIONES_AGRARIAS", 3,
           u("En «Parcelas agrícolas» de la actividad del producto 007 (Hortícolas protegidos), "
             "la parcela del municipio 12 (polígono 4, parcela 7, recinto 1, subrecinto B)")}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        base_.bd().exec(QStringLiteral("SAVEPOINT caso"));
        if (*c.sentencia) base_.bd().exec(QString::fromUtf8(c.sentencia));
        const std::vector<FilaServicioAusente> filas =
            filasConServicioAusente(base_.bd(), c.codigo, QLatin1String(c.tipo));
        ASSERT_EQ(filas.size(), c.filas.size());
        for (size_t i = 0; i < filas.size(); ++i) {
            EXPECT_EQ(filas[i].tabla, QLatin1String(c.filas[i].tabla));
            EXPECT_EQ(filas[i].servicio, c.filas[i].servicio);
            EXPECT_EQ(filas[i].descripcion, c.filas[i].descripcion);
        }
        base_.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// A yes deletes exactly the rows listed, and the request then gives its file as it was
// before they were added: every service number it names has its SER line.
TEST_F(ServiciosAusentes, QuitarlasBorraSoloEsasYElFicheroQuedaEntero) {
    const auto filasDe = [&](const char* tabla) {
        return base_.bd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)))
            .toLongLong();
    };
    const char* const tablas[] = {"SOL_TITULOS_SSTT", "SOL_ACTIVIDADES_M", "SOL_OPER_PROVEEDORES",
                                  "SOL_OPER_MANIPULADORES_M", "SOL_MARCAS_COMERCIALES_M"};
    std::vector<qint64> antes;
    for (const char* t : tablas) antes.push_back(filasDe(t));
    base_.bd().exec(QString::fromUtf8(kFilasServicioAusente));
    {
        GuionInstalado guion;
        ASSERT_TRUE(
            GeneraFichero(11, destino_.path(), false, false, QStringLiteral("M"), ventana_));
    }
    EXPECT_EQ(serviciosSinRegistro(leer(enDestino(QStringLiteral("OPEAPI-MAN-B20202020.TXT"))),
                                   QStringLiteral("M")),
              QStringList({QStringLiteral("ACT 0003"), QStringLiteral("MAR 0003")}));

    quitarFilasConServicioAusente(base_.bd(),
                                  filasConServicioAusente(base_.bd(), 11, QStringLiteral("M")));
    for (size_t i = 0; i < std::size(tablas); ++i)
        EXPECT_EQ(filasDe(tablas[i]), antes[i]) << tablas[i];
    EXPECT_TRUE(filasConServicioAusente(base_.bd(), 11, QStringLiteral("M")).empty());
    {
        GuionInstalado guion;
        ASSERT_TRUE(
            GeneraFichero(11, destino_.path(), false, false, QStringLiteral("M"), ventana_));
    }
    const QByteArray escrito = leer(enDestino(QStringLiteral("OPEAPI-MAN-B20202020.TXT")));
    EXPECT_TRUE(serviciosSinRegistro(escrito, QStringLiteral("M")).isEmpty());
    EXPECT_EQ(diferenciaExportacion(escrito, esperado(QStringLiteral("OPEAPI-MAN-B20202020.TXT")),
                                    QStringLiteral("M")),
              QString());
}

// The question names each row, at most ten of them, and says what a no does.
TEST(PreguntaServicioAusente, ListaLasFilasHastaDiezYDiceQueHaceCadaRespuesta) {
    std::vector<FilaServicioAusente> filas;
    for (int i = 1; i <= 12; ++i)
        filas.push_back({QStringLiteral("SOL_TITULOS_SSTT"), i, 3,
                         QStringLiteral("En «Servicios técnicos», el curso C%1 del servicio "
                                        "técnico 3")
                             .arg(i)});
    const QString cabeza = QStringLiteral(
        "Estas filas de la solicitud nombran un servicio técnico que la solicitud ya no tiene, y "
        "el fichero de exportación no puede llevarlas:\n"
        "- En «Servicios técnicos», el curso C1 del servicio técnico 3.\n");
    const QString dos = cabeza + QStringLiteral(
                                     "- En «Servicios técnicos», el curso C2 del servicio "
                                     "técnico 3.\n");
    EXPECT_EQ(preguntaServicioAusente({filas[0], filas[1]}, QStringLiteral("exportar")),
              dos + QStringLiteral("¿Desea eliminarlas definitivamente para exportar la "
                                   "solicitud? Si responde que no, no se eliminará nada ni se "
                                   "exportará la solicitud."));
    const QString doce = preguntaServicioAusente(filas, QStringLiteral("imprimir"));
    EXPECT_TRUE(doce.startsWith(dos)) << doce.toStdString();
    EXPECT_FALSE(doce.contains(QStringLiteral("el curso C11 ")));
    EXPECT_TRUE(doce.endsWith(QStringLiteral(
        "el curso C10 del servicio técnico 3.\ny 2 más.\n¿Desea eliminarlas definitivamente para "
        "imprimir la "
        "solicitud? Si responde que no, no se eliminará nada ni se imprimirá la solicitud.")))
        << doce.toStdString();
}

}  // namespace
}  // namespace pi::test
