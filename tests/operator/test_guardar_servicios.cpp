// The savers of the technical services (with their courses) and of a grouping's producers,
// against a real database.
#include "operator/Guardadores.h"

#include "Guardar.h"

namespace {

// Fixture whose helpers read the stored services of request 1 and build rows of the course matrix
// that the service saver writes out with the services.
class GuardadoServicios : public Guardar {
  protected:
    QVariant servicio(const char* columna, qint64 clave) {
        // The column name is spliced into the SQL text because only values, not column names, can
        // be bound with ?.
        return valor(QStringLiteral("SELECT %1 FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 1 "
                                    "AND CI_SERTEC = ?")
                         .arg(QString::fromLatin1(columna)),
                     {clave});
    }
    // A course row of the course matrix: request, service, code, date, state, centre.
    void curso(const QVariant& solicitud, const QVariant& servicio, const char* codigo, int marca,
               const QVariant& centro = {}) {
        // A row has 8 cells: request, service, code, name, date, state, an empty cell and the
        // centre. The date is column 4, the state column 5 and the centre column 7.
        DatosRejilla& c = e.cursos.datosCursos;
        c.matriz.anadirFila({solicitud, servicio, QString::fromLatin1(codigo),
                             QStringLiteral("Curso"), QStringLiteral("2024-02-01"), marca,
                             QVariant(), centro});
        // The row and column counts are kept in step with the matrix after each append.
        c.lNumFilas = c.matriz.filas();
        c.lNumColumnas = CursosServicios::kColumnas;
    }
    // The matrix is indexed as (column, row), the reverse of this helper's arguments.
    QVariant cursoEn(int fila, int columna) { return e.cursos.datosCursos.matriz(columna, fila); }
};

// Stored service 7 of request 1 is the director (DIRECTOR 1), an operator with its holder's name
// and identity number.
const Fila director{{"CI_SERTEC", 7},
                    {"CI_SOLICITUD", "1"},
                    {"T_TIPO", "OPERADOR TITULADO"},
                    {"C_TITULACION", "T1"},
                    {"T_TITULACION", "Ingeniero Agrónomo"},
                    {"T_POSTGRADO", 1},
                    {"T_DNINIF_ST", "12345678Z"},
                    {"T_NOMBRE_ST", "Ana"},
                    {"T_APELLIDO1_ST", "Ruiz"},
                    {"T_APELLIDO2_ST", "Gómez"},
                    {"Modificada", 0},
                    {"DIRECTOR", 1}};
// Stored service 8 of request 1 is an external service, which has a company name and tax code
// instead of a person.
const Fila externo{{"CI_SERTEC", 8},
                   {"CI_SOLICITUD", "1"},
                   {"T_TIPO", "SERVICIO TÉCNICO EXTERNO"},
                   {"C_TITULACION", "T2"},
                   {"T_TITULACION", "Ingeniero Técnico"},
                   {"T_POSTGRADO", 0},
                   {"T_CIFNIF", "B99999999"},
                   {"T_RAZONSOCIAL", "Asesores SL"},
                   {"Modificada", 0},
                   {"DIRECTOR", 0},
                   {"T_PLANESTUDIOS", 1}};

TEST_F(GuardadoServicios, ANewServiceAndTheCoursesUnderItsProvisionalKeyTakeItsStoredKey) {
    abrir("O", 1);
    // Request 1's largest service number is 8; another request's 17 does not count.
    sql(QStringLiteral(
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC) VALUES (5, 17)"));
    // The third row is new (Modificada 1). Its negative key -2 is provisional, and the courses
    // refer to the service by that key until it is stored.
    filas(RejillaServTecnicos,
          {director, externo,
           con(con(con(externo, "CI_SERTEC", -2), "T_TIPO", "SERVICIO TÉCNICO PROPIO"),
               "Modificada", 1)});
    // Course rows: 0 belongs to service 7 and is unchanged (state 0); 1 and 3 belong to the new
    // service, state 1, and row 1 has centre 3; 2 belongs to service 8 with state 2.
    curso("1", 7, "01", 0);
    curso(QVariant(), -2, "01", 1, 3);
    curso("1", 8, "02", 2);
    curso(QVariant(), -2, "02", 1);
    e.datos(RejillaServTecnicos).bCambio = true;

    ASSERT_TRUE(guarda(bGuardarServTec));
    // 8 + 1 = 9 is written back into the grid, and "SERVICIO TÉCNICO PROPIO" is stored as the code
    // "C".
    EXPECT_EQ(celda(RejillaServTecnicos, 2, "CI_SERTEC").toLongLong(), 9);
    EXPECT_EQ(celda(RejillaServTecnicos, 2, "Modificada").toInt(), 0);
    EXPECT_EQ(servicio("CI_SOLICITUD", 9).toLongLong(), 1);
    EXPECT_EQ(servicio("T_TIPO", 9).toString(), QStringLiteral("C"));
    EXPECT_EQ(
        cuenta(QStringLiteral(
            "SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 1 AND CI_SERTEC = 9")),
        2);
    // cuenta returns the single value selected, which here is the course's centre (7th matrix
    // cell) stored as CI_KEVO.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT CI_KEVO FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 1 "
                                    "AND CI_SERTEC = 9 AND C_CURSO = '01'")),
              3);
    // Both courses of the new service take key 9, state 0 and request "1" in the matrix.
    for (int fila : {1, 3}) {
        EXPECT_EQ(cursoEn(fila, 1).toLongLong(), 9);
        EXPECT_EQ(cursoEn(fila, 5).toInt(), 0);
        EXPECT_EQ(cursoEn(fila, 0).toString(), QStringLiteral("1"));
    }
    // Another service's changed course is left for its own service.
    EXPECT_EQ(cursoEn(2, 5).toInt(), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SERTEC = 8")),
              0);
    EXPECT_FALSE(e.datos(RejillaServTecnicos).bCambio);
    // The director line is built from service 7 as "Sr/Sra. " followed by its name, the two
    // surnames, " - ", the identity number and " - ".
    EXPECT_EQ(v.director, QStringLiteral("El director/a técnico es: Sr/Sra. Ana Ruiz Gómez - "
                                         "12345678Z - "));
}

// Dates are stored as their column holds them ("2001-05-10"), whatever form the cell has:
// the editor's text, the stored text, a date; an empty cell stores Null.
TEST_F(GuardadoServicios, DatesAreStoredInTheColumnsOwnForm) {
    abrir("O", 1);
    struct Caso {
        QVariant titulacion;
        QVariant postgrado;
        QVariant curso;
        const char* guardadaTitulacion;  // "" for Null
        const char* guardadaPostgrado;
        const char* guardadaCurso;
    };
    const Caso casos[] = {
        {QStringLiteral("10/05/2001"), QStringLiteral("2003-01-20"), QStringLiteral("01022024"),
         "2001-05-10", "2003-01-20", "2024-02-01"},
        {QDate(2001, 5, 10), QString(), QStringLiteral(" 01/02/2024 "), "2001-05-10", "",
         "2024-02-01"},
        // The zero date of a course without a date of its own.
        {QVariant(), QStringLiteral("20/01/2003"), QStringLiteral("1899-12-30"), "",
         "2003-01-20", "1899-12-30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardadaCurso);
        // Each case starts with no stored course for service 8, so the single F_CURSO selected
        // below is this case's course.
        sql(QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SERTEC = 8"));
        filas(RejillaServTecnicos, {director, con(con(con(externo, "F_TITULACION", c.titulacion),
                                                       "F_POSTGRADO", c.postgrado),
                                                   "Modificada", 2)});
        // A fresh course matrix holds one course of service 8, state 1, whose date cell (column 4)
        // takes the case's value.
        e.cursos.datosCursos = DatosRejilla();
        curso("1", 8, "02", 1);
        e.cursos.datosCursos.matriz(4, 0) = c.curso;
        ASSERT_TRUE(guarda(bGuardarServTec));
        // Null is mapped to an empty string so that it can be compared with the "" used for Null
        // in the cases.
        const auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
        EXPECT_EQ(texto(servicio("F_TITULACION", 8)), QString::fromLatin1(c.guardadaTitulacion));
        EXPECT_EQ(texto(servicio("F_POSTGRADO", 8)), QString::fromLatin1(c.guardadaPostgrado));
        EXPECT_EQ(valor(QStringLiteral("SELECT F_CURSO FROM SOL_TITULOS_SSTT WHERE CI_SERTEC = 8"))
                      .toString(),
                  QString::fromLatin1(c.guardadaCurso));
    }
}

// A date that is no date stops the save before anything is stored, naming the section, the
// column and the row the user sees (a course's date, its service's row).
TEST_F(GuardadoServicios, AnUnreadableDateStopsTheSaveNamingSectionAndRow) {
    abrir("O", 1);
    // The stored dates are taken before any case runs, to show afterwards that neither failing
    // save changed them.
    const QStringList antes = {servicio("F_TITULACION", 8).toString(),
                               servicio("F_POSTGRADO", 7).toString()};
    struct Caso {
        const char* nombre;
        Fila fila;  // the second service row
        QVariant curso;
        const char* informe;
    };
    const Caso casos[] = {
        {"qualification date", con(con(externo, "F_TITULACION", "31/02/2001"), "Modificada", 2),
         QStringLiteral("2024-02-01"),
         "Servicios técnicos: El valor «31/02/2001» de la columna F_TITULACION en la fila 2 no es "
         "una fecha válida."},
        {"course date", con(externo, "Modificada", 2), QStringLiteral("mañana"),
         "Servicios técnicos: El valor «mañana» de la columna F_CURSO en la fila 2 no es una "
         "fecha válida."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The first row would be stored, were the save not undone.
        filas(RejillaServTecnicos,
              {con(con(director, "F_POSTGRADO", "01/01/2010"), "Modificada", 2), c.fila});
        e.datos(RejillaServTecnicos).bCambio = true;
        e.cursos.datosCursos = DatosRejilla();
        curso("1", 8, "02", 1);
        e.cursos.datosCursos.matriz(4, 0) = c.curso;
        // The report counts rows from 1, so the second service row is "fila 2". A course's bad
        // date is reported against its service's row.
        guion->esperaError(QString::fromUtf8(c.informe));
        // The save goes through the driver, and the test expects the error dialog to appear
        // exactly as scripted.
        EXPECT_FALSE(driver().bGuardar(RejillaServTecnicos));
        guion->verificar();
        EXPECT_EQ(servicio("F_TITULACION", 8).toString(), antes[0]);
        EXPECT_EQ(servicio("F_POSTGRADO", 7).toString(), antes[1]);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE "
                                        "CI_SERTEC = 8")),
                  0);
        // A stopped save leaves the changed flag, the row's Modificada 2 and the course's state 1,
        // so nothing is marked as saved.
        EXPECT_TRUE(e.datos(RejillaServTecnicos).bCambio);
        EXPECT_EQ(celda(RejillaServTecnicos, 1, "Modificada").toInt(), 2);
        EXPECT_EQ(cursoEn(0, 5).toInt(), 1);
    }
}

TEST_F(GuardadoServicios, TheServiceEditorsSaveGivesTheNewServicesStoredKey) {
    abrir("O", 1);
    filas(RejillaServTecnicos, {director, con(con(externo, "CI_SERTEC", -3), "Modificada", 1)});
    curso(QVariant(), -3, "02", 1);
    e.datos(RejillaServTecnicos).bCambio = true;
    // Request 1's largest stored service is 8 (request 2's 9 does not count).
    EXPECT_EQ(driver().guardarServTEC_parcial(-3), std::optional<qint64>(9));
    // Its course is stored under 9 and rewritten to 9 in the matrix.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 1 "
                                    "AND CI_SERTEC = 9")),
              1);
    EXPECT_EQ(cursoEn(0, 1).toLongLong(), 9);
}

TEST_F(GuardadoServicios, TheTitledOperatorIsStoredWithTheHolderAsTheHeaderShowsIt) {
    abrir("O", 1);
    // The holder's identity comes from the header's text fields, not from the row, which still
    // says Ana Ruiz.
    v.textos[QStringLiteral("fpCifNif")] = QStringLiteral("B11111111");
    v.textos[QStringLiteral("fpNombre")] = QStringLiteral("Marta");
    v.textos[QStringLiteral("fpApell1")] = QStringLiteral("Vidal");
    v.textos[QStringLiteral("fpApell2")] = QStringLiteral("Soto");
    filas(RejillaServTecnicos, {con(director, "Modificada", 2), externo});
    ASSERT_TRUE(guarda(bGuardarServTec));
    EXPECT_EQ(servicio("T_DNINIF_ST", 7).toString(), QStringLiteral("B11111111"));
    EXPECT_EQ(servicio("T_NOMBRE_ST", 7).toString(), QStringLiteral("Marta"));
    EXPECT_EQ(servicio("T_APELLIDO1_ST", 7).toString(), QStringLiteral("Vidal"));
    EXPECT_EQ(servicio("T_APELLIDO2_ST", 7).toString(), QStringLiteral("Soto"));
    // The titled operator's type is stored as "P".
    EXPECT_EQ(servicio("T_TIPO", 7).toString(), QStringLiteral("P"));
}

TEST_F(GuardadoServicios, PostgraduateTrainingIsStoredAsYesOrNo) {
    abrir("O", 1);
    const std::pair<QVariant, const char*> casos[] = {
        {1, "S"}, {0, "N"}, {QStringLiteral("N"), "N"}, {QStringLiteral("S"), "S"}};
    std::vector<Fila> f;
    for (const auto& [celdaPostgrado, esperado] : casos)
        f.push_back(con(con(con(externo, "CI_SERTEC", QVariant()), "T_POSTGRADO", celdaPostgrado),
                        "Modificada", 1));
    filas(RejillaServTecnicos, f);
    ASSERT_TRUE(guarda(bGuardarServTec));
    // Request 1's largest stored service is 8.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(servicio("T_POSTGRADO", 9 + i).toString(), QString::fromLatin1(casos[i].second))
            << casos[i].first.toString().toStdString();
}

TEST_F(GuardadoServicios, WithNothingChangedTheDirectorLineIsStillRefreshed) {
    abrir("O", 1);
    // The cases run in order on the same database. The first sets no director; the second makes
    // service 7 the director but with no name.
    const std::pair<const char*, const char*> casos[] = {
        {"UPDATE SOL_SERVICIOS_TECNICOS SET DIRECTOR = 0",
         "EL DIRECTOR/A TÉCNICO NO ESTÁ ESTABLECIDO AÚN"},
        {"UPDATE SOL_SERVICIOS_TECNICOS SET T_NOMBRE_ST = NULL, DIRECTOR = 1 WHERE CI_SERTEC = 7",
         "El director técnico es el operador titulado."}};
    for (const auto& [cambio, texto] : casos) {
        SCOPED_TRACE(texto);
        base.bd().exec(QString::fromUtf8(cambio));
        filas(RejillaServTecnicos, {director, externo});
        e.datos(RejillaServTecnicos).bCambio = true;
        // The concatenated type and postgraduate codes of all services are compared after the
        // save, to show that unchanged rows are not rewritten.
        const QString antes = valor(QStringLiteral("SELECT group_concat(T_TIPO || T_POSTGRADO) "
                                                   "FROM SOL_SERVICIOS_TECNICOS"))
                                  .toString();
        ASSERT_TRUE(guarda(bGuardarServTec));
        // Even with every row unchanged, the director line is rebuilt from what is stored.
        EXPECT_EQ(v.director, QString::fromUtf8(texto));
        EXPECT_FALSE(e.datos(RejillaServTecnicos).bCambio);
        EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(T_TIPO || T_POSTGRADO) FROM "
                                       "SOL_SERVICIOS_TECNICOS"))
                      .toString(),
                  antes);
    }
}

// ---- Producers of a grouping

class GuardadoProductores : public Guardar {
  protected:
    // Request 1 with a new producer, then stored producer 12 changed and deleted meanwhile.
    void nuevoYBorradoEntretanto() {
        abrir("O", 1);
        // The second row still claims producer 12 exists and is changed, but the producer is
        // deleted first, so saving it finds no stored row.
        sql(QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_PRODUCTOR = 12"));
        filas(RejillaProductores,
              {productorNuevo("Nuevo"),
               con(con(con(productorNuevo("Luisa"), "CI_PRODUCTOR", 12), "Existe", 1), "Modificado",
                   1)});
        e.datos(RejillaProductores).bCambio = true;
    }
    // Request 900 is the default, the one used by the key test below.
    QVariant productor(const char* columna, qint64 clave, qint64 solicitud = 900) {
        return valor(QStringLiteral("SELECT %1 FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ? "
                                    "AND CI_PRODUCTOR = ?")
                         .arg(QString::fromLatin1(columna)),
                     {solicitud, clave});
    }
};

TEST_F(GuardadoProductores, NewProducersTakeTheRequestsNextKeys) {
    abrir("O", 900);
    struct Caso {
        const char* nombre;
        const char* almacenados;
        qint64 primera;
    };
    // Keys follow the request's largest stored producer: 7 gives 8 and 9, an empty table gives 1,
    // and a stored 0 gives 0 + 1 = 1. Another request's 41 is ignored.
    const Caso casos[] = {
        {"another request's 41 does not count",
         "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, "
         "CI_PRODUCTOR) VALUES (3, 41), (900, 7)",
         8},
        {"first ever", "", 1},
        {"only a stored 0",
         "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR) "
         "VALUES (900, 0)",
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM SOL_PRODUCTORES_API"));
        // An empty statement means that no producers are stored before this case.
        if (*c.almacenados) sql(QString::fromLatin1(c.almacenados));
        filas(RejillaProductores, {productorNuevo("Ana"), productorNuevo("Blas")});
        e.datos(RejillaProductores).bCambio = true;
        ASSERT_TRUE(guarda(bGuardarProductores));
        EXPECT_EQ(productor("T_NOMBRE", c.primera).toString(), QStringLiteral("Ana"));
        EXPECT_EQ(productor("T_NOMBRE", c.primera + 1).toString(), QStringLiteral("Blas"));
        EXPECT_EQ(productor("L_ROTACION", c.primera).toInt(), 1);
        // The new row's key, Existe 1 and Modificado 0 are written back, so it counts as stored
        // from now on.
        EXPECT_EQ(celda(RejillaProductores, 1, "CI_PRODUCTOR").toLongLong(), c.primera + 1);
        EXPECT_EQ(celda(RejillaProductores, 1, "Existe").toInt(), 1);
        EXPECT_EQ(celda(RejillaProductores, 1, "Modificado").toInt(), 0);
        EXPECT_FALSE(e.datos(RejillaProductores).bCambio);
    }
}

TEST_F(GuardadoProductores, OnlyStoredRowsMarkedChangedAreWritten) {
    abrir("O", 1);
    // Row 0 has an empty Modificado and row 2 has 0, so neither is written. Only row 1, marked 1,
    // updates producer 12, even though row 2 reuses its key.
    filas(
        RejillaProductores,
        {con(con(con(productorNuevo("Otro"), "CI_PRODUCTOR", 11), "Existe", 1), "Modificado", ""),
         con(con(con(productorNuevo("Luisa"), "CI_PRODUCTOR", 12), "Existe", 1), "Modificado", 1),
         con(con(con(productorNuevo("Rosa"), "CI_PRODUCTOR", 12), "Existe", 1), "Modificado", 0)});
    e.datos(RejillaProductores).bCambio = true;
    ASSERT_TRUE(guarda(bGuardarProductores));
    EXPECT_EQ(productor("T_NOMBRE", 11, 1).toString(), QStringLiteral("Juan"));
    EXPECT_EQ(productor("T_NOMBRE", 12, 1).toString(), QStringLiteral("Luisa"));
    EXPECT_EQ(productor("T_CIFNIF", 12, 1).toString(), QStringLiteral("00000000T"));
    // The empty mark is reset to 0.
    EXPECT_EQ(celda(RejillaProductores, 0, "Modificado").toInt(), 0);
    // The count stays 4 because rows with Existe 1 are updated, never inserted.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API")), 4);
}

TEST_F(GuardadoProductores, AStoredProducerDeletedMeanwhileStopsTheSaveNamingItsRow) {
    nuevoYBorradoEntretanto();
    // The message ends with the failing row's number, 2.
    guion->esperaMensaje(QStringLiteral("Problemas al intentar leer el registro.2"));
    EXPECT_FALSE(guarda(bGuardarProductores));
    guion->verificar();
    EXPECT_EQ(guion->llamadas().back().texto,
              QStringLiteral("Problemas al intentar leer el registro.2"));
    // The count of 3 shows the new producer in row 0 was not kept either, and the changed flag
    // stays set.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API")), 3);
    EXPECT_TRUE(e.datos(RejillaProductores).bCambio);
}

TEST_F(GuardadoProductores, AFailedSaveThroughTheDriverSaysSoOnceAndPutsTheRowsBack) {
    nuevoYBorradoEntretanto();
    e.datos(RejillaProductores).bAlta = true;
    guion->esperaMensaje(QStringLiteral("Problemas al intentar leer el registro.2"));
    EXPECT_FALSE(driver().bGuardar(RejillaProductores));
    guion->verificar();
    // The new producer is new again, so that the next save stores it.
    EXPECT_TRUE(celda(RejillaProductores, 0, "Existe").isNull());
    EXPECT_TRUE(celda(RejillaProductores, 0, "CI_PRODUCTOR").isNull());
    // The bAlta flag set before the save is still set after it fails.
    EXPECT_TRUE(e.datos(RejillaProductores).bAlta);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API")), 3);
}

}  // namespace
