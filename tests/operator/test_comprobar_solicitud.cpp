// The request-wide rules before an export or a print, over the editor's sections and a real
// database: order, messages, tabs, the one question and the hand-over.
#include "Secciones.h"

#include "app/Instantanea.h"
#include "operator/ComprobarSolicitud.h"

namespace {

// Records what the check does to the window: the tabs it selects, how many times it computes
// parcel codes and which producers it lists as unassigned; codigosValidos sets the answer the
// computation gives.
class VentanaPrueba : public VentanaComprobacion {
  public:
    // A negative sub-tab leaves sub as it was, so "0/-1" means only the main tab was ever set.
    void ponPestanas(int p, int s) override {
        principal = p;
        if (s >= 0) sub = s;
    }
    bool bCalcularCodParcela() override {
        ++codigos;
        return codigosValidos;
    }
    void MostrarProductoresSinAsignar(const Instantanea& p) override {
        // Collects the third column of each listed row; for producers inserted by productor it
        // comes out as the name, P6 in the test below.
        for (const QVariantList& f : p.filas()) sinAsignar << f.value(2).toString();
    }
    void MostrarDocumentosParaCorregir() override {}
    QString pestanas() const { return QStringLiteral("%1/%2").arg(principal).arg(sub); }

    // -1 marks a tab that was never selected.
    int principal = -1, sub = -1, codigos = 0;
    bool codigosValidos = true;
    QStringList sinAsignar;
};

// Both outputs record their call as one line of arguments, then run the caller's steps through
// salir; Imprimir only records.
class SalidaPrueba : public SalidaSolicitud {
  public:
    bool GeneraFichero(qint64 c, const QString& carpeta, bool silencioso, bool paveza,
                       const QString& tipo, const AntesDeLaSalida& pasos) override {
        // Booleans print as 1 or 0, so a silent print with paveza false reads "GeneraFichero 900
        // Inválido 1 0 O".
        llamadas << QStringLiteral("GeneraFichero %1 %2 %3 %4 %5")
                        .arg(c)
                        .arg(carpeta)
                        .arg(silencioso)
                        .arg(paveza)
                        .arg(tipo);
        return salir(pasos);
    }
    bool ProcesoExportacion(qint64 c, const QString& cif, int tipoSol, bool paveza,
                            const QString& tipo, const AntesDeLaSalida& pasos) override {
        llamadas << QStringLiteral("ProcesoExportacion %1 %2 %3 %4 %5")
                        .arg(c)
                        .arg(cif)
                        .arg(tipoSol)
                        .arg(paveza)
                        .arg(tipo);
        return salir(pasos);
    }
    // As the export runs them: the content first (`genera`), then the question and the commit.
    bool salir(const AntesDeLaSalida& pasos) const {
        // With genera false nothing is asked or committed; a question answered no stops before the
        // commit.
        if (!genera || (pasos.preguntar && !pasos.preguntar())) return false;
        // A missing step counts as done.
        return !pasos.confirmar || pasos.confirmar();
    }
    void Imprimir() override { llamadas << QStringLiteral("Imprimir"); }
    QStringList llamadas;
    bool genera = true;
};

// A handling activity row for the M grid, used by the handling-request test.
const Fila manipulacion{{"C_TIPOACT", 1},  {"C_PRODUCTO", "300"}, {"C_REGLAMENTO", 10},
                        {"C_GARANTIA", 2}, {"CI_SERTEC", 7},      {"N_CANTIDAD", 100.0},
                        {"Modificada", 0}};

// A production request 900 that passes every rule: one technical director with a course,
// one olive activity with one parcel in UHC 1, surface criterion, registration.
class Comprobar : public Secciones {
  public:
    // The cases of a table reach the fixture through a reference.
    using Secciones::filas;
    using Secciones::sql;
    using Secciones::v;
    // Every test starts from an operator editor of kind "O" that holds the valid request 900.
    void SetUp() override {
        abrir("O");
        valida();
    }
    // Fills both the database rows and the editor grids: service 7 as director, the olive
    // activity, UHC 1 and parcel 1 of 10 ha owned by producer 1.
    void valida() {
        v.textos[QStringLiteral("fpCifNif")] = QStringLiteral("B12345678");
        v.marcas[QStringLiteral("Option1")] = true;
        v.marcas[QStringLiteral("OptSuperficie")] = true;
        servicio(7, "11111111H", true);
        filas(RejillaServTecnicos, {{{"CI_SERTEC", 7}}});
        sql(
            QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO) "
                           "VALUES (900, 10, '300')"));
        filas(RejillaActividades, {olivar});
        // The parcels' UHC, which the check before the output asks the request to have.
        sql(
            QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
                           "(900, 1, 'Norte')"));
        parcela(1, 7, 10, 1, 10.0);
    }
    // curso false leaves the service without a course row, which the course rule refuses.
    void servicio(qint64 serTec, const char* dni, bool director, bool curso = true) {
        sql(QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, "
                           "T_DNINIF_ST, T_NOMBRE_ST, DIRECTOR) VALUES (900, %1, '%2', 'Ana', %3)")
                .arg(serTec)
                .arg(QLatin1String(dni))
                .arg(director ? 1 : 0));
        if (curso)
            sql(QStringLiteral("INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO) "
                               "VALUES (900, %1, '01')")
                    .arg(serTec));
    }
    // Each parcel is for request 900, product '300', measured in hectares; a Null serTec or
    // productor is stored as Null.
    void parcela(qint64 id, const QVariant& serTec, qint64 reglamento, const QVariant& productor,
                 double ha, const QVariant& uhc = 1) {
        base.bd().execute(
            QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_EXPLOTACION, "
                           "C_REGLAMENTO, C_PRODUCTO, CI_SERTEC, CI_PRODUCTOR, N_SUPERFICIE, "
                           "C_UNIDAD, CI_UHC) VALUES (900, ?, ?, '300', ?, ?, ?, 'HAS.', ?)"),
            {id, reglamento, serTec, productor, ha, uhc});
    }
    // Names come out as P<ci> and A<ci>, so producer 6 is listed as P6.
    void productor(qint64 ci, const char* cif, bool rotacion) {
        sql(QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, "
                           "T_CIFNIF, T_NOMBRE, T_APE1, L_ROTACION) VALUES (900, %1, '%2', "
                           "'P%1', 'A%1', %3)")
                .arg(ci)
                .arg(QLatin1String(cif))
                .arg(rotacion ? 1 : 0));
    }
    // An API of `n` producers, each owning one parcel of the olive crop.
    void api(int n, qint32 minimo) {
        v.marcas[QStringLiteral("chkSRAPI")] = true;
        e.lMinProductores = minimo;
        std::vector<Fila> grid;
        for (int i = 1; i <= n; ++i) {
            productor(i, qPrintable(QStringLiteral("X%1").arg(i)), false);
            // Producer 1 already owns parcel 1 from valida, so only the later producers get a
            // parcel, numbered 100 + i: api(4, 1) gives producers 1 to 4 with parcels 1, 102, 103
            // and 104.
            if (i > 1) parcela(100 + i, 7, 10, i, 1.0);
            grid.push_back({{"CI_PRODUCTOR", i}});
        }
        // The grid lists exactly the n producers; api(0, 1) leaves it empty.
        filas(RejillaProductores, grid);
    }
    bool comprobar(bool exportar = false) {
        // Passes the fixture's editor data and the recorders; the flag chooses export over print.
        return ComprobarSolicitud(exportar, e, v, ventana, salida);
    }

    VentanaPrueba ventana;
    SalidaPrueba salida;
};

// Each case breaks one rule of the valid request and expects exactly its message or none, the tab
// it selects and no print. The surface case adds 95 ha to parcel 1's 10 ha, which gives the 105 in
// its message.
TEST_F(Comprobar, EachRuleRefusesWithItsMessageAndTabAndStopsTheRest) {
    struct Caso {
        const char* nombre;
        std::function<void(Comprobar&)> preparar;
        const char* mensaje;  // "" only when nothing is said
        const char* pestanas;
    };
    const Caso casos[] = {
        {"no technical service", [](Comprobar& t) { t.filas(RejillaServTecnicos, {}); },
         "Para imprimir los datos de la solicitud debe especificar al menos un servicio técnico.",
         "0/-1"},
        {"no director",
         [](Comprobar& t) {
             t.sql(QStringLiteral("UPDATE SOL_SERVICIOS_TECNICOS SET DIRECTOR = 0"));
         },
         "Para imprimir los datos de la solicitud debe especificar al menos un director técnico "
         "en  el servicio técnico.",
         "0/-1"},
        {"a person without course", [](Comprobar& t) { t.servicio(8, "22222222J", false, false); },
         "Para imprimir los datos de la solicitud debe especificar al menos un curso para cada "
         "uno de los técnicos auxiliares en el servicio técnico, incluido el director.",
         "0/-1"},
        {"no activity", [](Comprobar& t) { t.filas(RejillaActividades, {}); },
         "Para imprimir los datos de la solicitud debe especificar al menos una actividad.",
         "1/-1"},
        {"two crops",
         [](Comprobar& t) {
             t.sql(
                 QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
                                "C_PRODUCTO) VALUES (900, 14, '400')"));
         },
         "Solo es posible dar de alta Actividades para un solo cultivo.", "0/-1"},
        {"durum wheat",
         [](Comprobar& t) {
             t.sql(QStringLiteral("UPDATE SOL_ACTIVIDADES SET C_REGLAMENTO = 36"));
         },
         "No es posible registrar nuevas declaraciones de Trigo Duro. Se debe seleccionar como "
         "cultivo Cereales de Invierno y producto Trigo Duro",
         "0/-1"},
        {"API below its minimum (plural)", [](Comprobar& t) { t.api(2, 3); },
         "Para imprimir los datos de la solicitud deben especificarse al menos 3 productores que "
         "integren la API.",
         "1/0"},
        {"API below its minimum (singular)", [](Comprobar& t) { t.api(0, 1); },
         "Para imprimir los datos de la solicitud debe especificar al menos 1 productor que "
         "integre la API.",
         "1/0"},
        {"a crop with 4 producers", [](Comprobar& t) { t.api(4, 1); },
         "Para imprimir los datos de la solicitud,  el cultivo Olivar debe tener al menos 5 "
         "productores (con alguna parcela asociada).",
         "0/-1"},
        {"an activity without parcel",
         [](Comprobar& t) {
             // Product 301 has no parcel, while product 300 keeps parcel 1.
             t.filas(RejillaActividades, {olivar, con(olivar, "C_PRODUCTO", "301")});
         },
         "Para imprimir los datos de la solicitud debe especificar al menos una Parcela Agrícola "
         "para las actividades de productor agrícola.",
         "1/1"},
        {"a parcel without service", [](Comprobar& t) { t.parcela(2, QVariant(), 10, 1, 1.0); },
         "Para imprimir los datos de la solicitud debe especificar al menos un servicio tecnico a "
         "cada Parcela Agrícola.",
         "0/-1"},
        {"services without parcels",
         [](Comprobar& t) {
             // Inserted as service 9 before service 8, yet they are listed as [22222222J,
             // 33333333P].
             t.servicio(9, "33333333P", false);
             t.servicio(8, "22222222J", false);
         },
         "Para imprimir los datos de la solicitud es necesario que los Servicios Técnicos "
         "[22222222J, 33333333P] se encuentren vinculados a al menos un recinto.",
         "0/-1"},
        // A grouping's, whose producers its tab shows (without the mark no window shows them,
        // and they are offered for deletion instead).
        {"producers in rotation with parcels",
         [](Comprobar& t) {
             // Five producers with parcels meet the crop's count, so the check reaches the
             // rotation rule; three rotation producers each get a parcel, and they are listed as
             // [W3, Y2, Z1].
             t.api(5, 1);
             t.productor(6, "Z1", true);
             t.productor(7, "Y2", true);
             t.productor(8, "W3", true);
             for (int p : {6, 7, 8}) t.parcela(p, 7, 10, p, 1.0);
         },
         "Para imprimir los datos de la solicitud es necesario que los Productores en rotación "
         "[W3, Y2, Z1] NO se encuentren vinculados a ningún recinto.",
         "0/-1"},
        {"a UHC with two services",
         [](Comprobar& t) {
             t.servicio(8, "22222222J", false);
             // Parcel 2 goes into UHC 1 under service 8, while parcel 1 there has service 7; UHC 2
             // has no parcel, and only Norte is named.
             t.parcela(2, 8, 10, 1, 1.0, 1);
             t.sql(
                 QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
                                "(900, 2, 'Sur')"));
             t.filas(RejillaUHC, {{{"CI_UHC", 1}}, {{"CI_UHC", 2}}});
         },
         "No es posible imprimir los datos de la solicitud. Las UHC's  [Norte] solo pueden "
         "tener asociadas un Servicio Técnico cada una.",
         "0/-1"},
        {"over the crop's surface", [](Comprobar& t) { t.parcela(2, 7, 10, 1, 95.0); },
         "Para imprimir los datos de la solicitud, la superficie asociada al Servicio Ténico "
         "11111111H para el cultivo Olivar no debe superar 100 HAS. Actualmente tiene asignadas "
         "105 HAS.",
         "0/-1"},
        {"neither registration nor modification",
         [](Comprobar& t) { t.v.marcas[QStringLiteral("Option1")] = false; }, "", "0/-1"},
        {"no control code", [](Comprobar& t) { t.salida.genera = false; },
         "No es posible imprimir los datos de la solicitud: no se ha podido calcular el código "
         "de control.",
         "0/-1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Lets the lambdas receive the fixture as a Comprobar&.
        Comprobar& t = *this;
        c.preparar(t);
        if (*c.mensaje) guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        // Counting the calls before and after proves the check stopped after one message: a later
        // rule would have added another.
        const size_t antes = guion->llamadas().size();
        EXPECT_FALSE(comprobar());
        ASSERT_EQ(guion->llamadas().size(), antes + (*c.mensaje ? 1 : 0));
        if (*c.mensaje) {
            EXPECT_EQ(guion->llamadas().back().texto, QString::fromUtf8(c.mensaje));
        }
        EXPECT_EQ(ventana.pestanas(), QString::fromLatin1(c.pestanas));
        // No case may reach the print.
        EXPECT_EQ(salida.llamadas.filter(QStringLiteral("Imprimir")), QStringList());
        guion->verificar();
        // Back to the valid request for the next case.
        for (const char* tabla : {"SOL_SERVICIOS_TECNICOS", "SOL_TITULOS_SSTT", "SOL_ACTIVIDADES",
                                  "SOL_EXPLOTACIONES_AGRARIAS", "SOL_PRODUCTORES_API", "SOL_UHCS"})
            sql(QStringLiteral("DELETE FROM %1 WHERE CI_SOLICITUD = 900")
                    .arg(QLatin1String(tabla)));
        // The grids that valida does not refill are emptied here, together with the marks, the
        // minimum and both recorders; valida then refills the deleted rows.
        for (int n : {RejillaProductores, RejillaUHC}) filas(n, {});
        v.marcas.clear();
        e.lMinProductores.reset();
        ventana = VentanaPrueba();
        salida = SalidaPrueba();
        valida();
    }
}

TEST_F(Comprobar, AValidRequestIsPrintedWithAFreshCodeOrExportedAndLeavesTheHolderTab) {
    // A print generates the control code silently, computes no parcel codes, then prints.
    EXPECT_TRUE(comprobar(false));
    // Print: folder "Inválido", silent 1, paveza 0, kind O, then the print itself.
    EXPECT_EQ(salida.llamadas, (QStringList{QStringLiteral("GeneraFichero 900 Inválido 1 0 O"),
                                            QStringLiteral("Imprimir")}));
    EXPECT_EQ(ventana.codigos, 0);
    EXPECT_EQ(ventana.principal, 0);

    // An export computes the parcel codes and hands over the request, holder and kind.
    salida.llamadas.clear();
    EXPECT_TRUE(comprobar(true));
    EXPECT_EQ(ventana.codigos, 1);
    // The holder comes from fpCifNif, and the request code and kind follow it.
    EXPECT_EQ(salida.llamadas,
              QStringList{QStringLiteral("ProcesoExportacion 900 B12345678 1 0 O")});
    EXPECT_EQ(ventana.principal, 0);

    // Codes shared between producers stop the export without a message of its own.
    salida.llamadas.clear();
    // With the parcel codes refused, no output is called.
    ventana.codigosValidos = false;
    EXPECT_FALSE(comprobar(true));
    EXPECT_TRUE(salida.llamadas.isEmpty());
}

TEST_F(Comprobar, AnApiWithExactlyItsMinimumGoesOnToItsProducersWithoutParcels) {
    // Exactly the minimum of producers and five producers for the crop pass, up to the
    // producer without parcel, listed after its message.
    api(5, 5);
    productor(6, "X6", false);
    // Six producers in the grid meet the minimum of 5; producers 1 to 5 own parcels, so only
    // producer 6 is unassigned.
    filas(RejillaProductores, {{{"CI_PRODUCTOR", 1}},
                               {{"CI_PRODUCTOR", 2}},
                               {{"CI_PRODUCTOR", 3}},
                               {{"CI_PRODUCTOR", 4}},
                               {{"CI_PRODUCTOR", 5}},
                               {{"CI_PRODUCTOR", 6}}});
    guion->esperaMensaje(QStringLiteral(
        "Para exportar los datos de la solicitud, cada productor (que no se encuentre en "
        "rotación) debe estar, al menos, asignado a una Parcela Agrícola"));
    EXPECT_FALSE(comprobar(true));
    // The window receives the unassigned producers after the message.
    EXPECT_EQ(ventana.sinAsignar, QStringList{QStringLiteral("P6")});
    EXPECT_TRUE(salida.llamadas.isEmpty());
}

TEST_F(Comprobar, TheQuantitiesQuestionNamesTheShortListsAndOnlyNoStops) {
    // Stores a handling operator's quantity for the olive activity, to be summed against the
    // activity's own quantity.
    const auto manipulador = [&](double cantidad) {
        sql(QStringLiteral("INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, C_REGLAMENTO, "
                           "C_PRODUCTO, CI_OPERMAN, N_CANTIDAD) VALUES (900, 10, '300', 1, %1)")
                .arg(cantidad));
    };
    const QString uno = QStringLiteral(
        "La suma de las cantidades definidas en los operadores manipuladores para una actividad "
        "concreta, es menor que la cantidad definida en esa actividad. ¿Desea continuar?");
    const QString dos = QStringLiteral(
        "La suma de las cantidades definidas en los operadores manipuladores y la de las "
        "garantías de calidad para una actividad concreta, son menores que la cantidad definida "
        "en esa actividad. ¿Desea continuar?");
    manipulador(40);
    struct Caso {
        const QString& pregunta;
        const char* respuesta;
        bool sigue;
    };
    // Only "N" stops; "S" and an empty answer both go on to the print.
    for (const Caso& c : {Caso{uno, "N", false}, Caso{uno, "S", true}, Caso{uno, "", true}}) {
        SCOPED_TRACE(c.respuesta);
        guion->esperaMensaje(c.pregunta, QString::fromLatin1(c.respuesta));
        salida.llamadas.clear();
        EXPECT_EQ(comprobar(), c.sigue);
        EXPECT_EQ(salida.llamadas.contains(QStringLiteral("Imprimir")), c.sigue);
        if (!c.sigue) {
            EXPECT_EQ(ventana.principal, 1);
        }
    }
    // A guarantee its product admits.
    sql(
        QStringLiteral("INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
                       "C_PRODUCTO, C_GARANTIA, N_CANTIDAD) VALUES (900, 10, '300', 5, 50)"));
    // With a guarantee also short, the combined question is asked in place of the single one.
    guion->esperaMensaje(dos, QStringLiteral("N"));
    EXPECT_FALSE(comprobar());
}

TEST_F(Comprobar, AHandlingRequestSkipsTheProductionRules) {
    // Kind M with what would break rotation, UHC, surface and parcel-code rules: a grouping,
    // whose producer its tab shows, and no production activity nor crop unit (no window of
    // the kind shows them).
    e.sTipoActividad = QStringLiteral("M");
    v.marcas[QStringLiteral("chkSRAPI")] = true;
    e.lMinProductores = 1;
    filas(RejillaProductores, {{{"CI_PRODUCTOR", 2}}});
    sql(
        QStringLiteral("DELETE FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 900; "
                       "DELETE FROM SOL_UHCS WHERE CI_SOLICITUD = 900"));
    filas(RejillaActividadesM, {manipulacion});
    productor(2, "Y2", true);
    // 900 ha on a rotation producer would break the surface and rotation rules of kind O.
    parcela(2, 7, 10, 2, 900.0);
    // A parcel-code check that would fail is never consulted, so codigos stays 0.
    ventana.codigosValidos = false;
    // The supplier hangs from the activity the grid lists, stored as a saved request has it.
    sql(QStringLiteral(
        "INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, "
        "C_GARANTIA, CI_SERTEC, N_CANTIDAD) VALUES (900, 1, 10, '300', 2, 7, 100); "
        "INSERT INTO GARANTIAS_PRODUCTOS (C_GARANTIA, C_PRODUCTO) VALUES (2, '300'); "
        "INSERT INTO IDENTIFICACION_GARANTIAS VALUES (2, 'Denominación de origen')"));
    sql(QStringLiteral(
        "INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, C_TIPOACT, C_REGLAMENTO, "
        "C_PRODUCTO, C_GARANTIA, CI_SERTEC, CI_OPERPROV, N_CANTIDAD) VALUES "
        "(900, 1, 10, '300', 2, 7, 1, 100)"));
    EXPECT_TRUE(comprobar(true));
    EXPECT_EQ(ventana.codigos, 0);
    EXPECT_EQ(salida.llamadas,
              QStringList{QStringLiteral("ProcesoExportacion 900 B12345678 1 0 M")});

    // Suppliers short of the activity refuse, then the declarations tab shows.
    sql(QStringLiteral("UPDATE SOL_OPER_PROVEEDORES SET N_CANTIDAD = 99"));
    guion->esperaMensaje(QStringLiteral(
        "La suma de las cantidades definidas en los operadores obtentores para una actividad "
        "manipulador concreta, es menor que la cantidad definida en esa actividad."));
    EXPECT_FALSE(comprobar(true));
    EXPECT_EQ(ventana.pestanas(), QStringLiteral("1/2"));
}

TEST_F(Comprobar, ARequestCodeAboveSixteenBitsIsValidated) {
    // 5000000000 exceeds the 32-bit range, so any narrowing of the request code would lose it.
    for (const char* tabla : {"SOL_SERVICIOS_TECNICOS", "SOL_TITULOS_SSTT", "SOL_ACTIVIDADES",
                              "SOL_EXPLOTACIONES_AGRARIAS", "SOL_UHCS"})
        sql(QStringLiteral("UPDATE %1 SET CI_SOLICITUD = 5000000000 WHERE CI_SOLICITUD = 900")
                .arg(QLatin1String(tabla)));
    // The check takes the request code from fpCodigo.
    v.textos[QStringLiteral("fpCodigo")] = QStringLiteral("5000000000");
    EXPECT_TRUE(comprobar());
    // The code reaches the output whole.
    EXPECT_EQ(salida.llamadas.front(), QStringLiteral("GeneraFichero 5000000000 Inválido 1 0 O"));
}

}  // namespace

namespace {

// A course naming a technical service the request has not is asked about only once every rule
// has passed and the output's content is made, and a yes deletes it only when the output
// follows: the print's code computed or the file written. A no keeps it; an output whose content
// fails asks nothing and keeps it.
TEST_F(Comprobar, RowsTheFileCannotCarryGoOnlyWithTheOutputThatFollowsTheYes) {
    // Service 9 has a course but no service row in the request.
    sql(
        QStringLiteral("INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO) VALUES "
                       "(900, 9, '02')"));
    const auto curso = [&] {
        return cuenta(QStringLiteral(
            "SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 900 AND CI_SERTEC = 9"));
    };
    // queda is the number of course rows left for service 9 afterwards.
    const struct {
        bool exportar;
        const char* respuesta;  // none: not asked
        bool genera;            // the output's content is made
        const char* salida;     // the output called first
        int llamadas;
        qint64 queda;
    } casos[] = {
        {false, "N", true, "GeneraFichero", 1, 1},
        {false, nullptr, false, "GeneraFichero", 1, 1},
        {true, nullptr, false, "ProcesoExportacion", 1, 1},
        {false, "S", true, "GeneraFichero", 2, 0},
    };
    // The cases run one after another on the same row, so the case that deletes it comes last.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.exportar ? "export " : "print ") +
                     (c.respuesta ? c.respuesta : "-"));
        salida.llamadas.clear();
        // With genera false, salir fails before asking, so those cases script no question.
        salida.genera = c.genera;
        if (c.respuesta)
            guion->esperaMensaje(
                QStringLiteral("¿Desea eliminarlas definitivamente para ") +
                    (c.exportar ? QStringLiteral("exportar") : QStringLiteral("imprimir")),
                QLatin1String(c.respuesta));
        // A print whose content fails says so; an export whose content fails says nothing here.
        if (!c.exportar && c.salida && !c.genera)
            guion->esperaMensaje(QStringLiteral("no se ha podido calcular el código de control"));
        comprobar(c.exportar);
        guion->verificar();
        // Two calls only when the yes goes on to Imprimir.
        EXPECT_EQ(salida.llamadas.size(), c.llamadas);
        if (!salida.llamadas.isEmpty()) {
            EXPECT_TRUE(salida.llamadas.front().startsWith(QLatin1String(c.salida)));
        }
        // The row goes only when the answer is yes and the output follows.
        EXPECT_EQ(curso(), c.queda);
    }
}

}  // namespace
