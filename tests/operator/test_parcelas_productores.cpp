// The parcels and producers sections: their toolbars (imports that store or wait, deleting
// all rows, templates, downloads), the producers' row state and unique CIF/NIF, the parcels'
// surface format and the list of all parcels.
#include "Secciones.h"

#include "common/Busqueda.h"
#include "common/Comun.h"
#include "operator/PlantillasEditor.h"
#include "operator/ReglasSecciones.h"

namespace {

// Message the tests expect when a toolbar tool is refused because the request has unsaved changes;
// the delete-all and data-download tools of both grids show it.
const QString kGuardarAntes = QStringLiteral("Debe guardar los cambios antes de ejecutar");

// Each test starts from request 900 shown as saved, with the olive activity selected and no stored
// technical service, so every check of stored rows begins at zero services.
class ParcelasProductores : public Secciones {
  protected:
    // abrir must run before sec is used, and the activities must be filled before
    // SeleccionarActividad so that the activity's parcels and context are loaded from it.
    void SetUp() override {
        abrir();
        sec->ponPlantillas(&plantillas);
        // The lambda captures this and reads api at each call, so a test switches the API mark
        // just by assigning api before running a tool.
        e.apiMarcada = [this] { return api; };
        // Saved request: the main toolbar's save tool off.
        e.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
        filas(RejillaActividades, {olivar});
        sec->SeleccionarActividad();
        // Clears stored services left by earlier runs; the section's checks count stored rows, not
        // rows that are only in the grid.
        sql(QStringLiteral("DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 900"));
    }
    // Stores one technical service of request 900 directly in the database, which is what the
    // "stored service" checks of the parcels toolbar count.
    void servicioGuardado() {
        sql(
            QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO) "
                           "VALUES (900, 70, 'E')"));
    }
    // Stores a producer of request 900 with the given key and CIF/NIF, bound as query parameters;
    // tests that store several pass distinct keys.
    void productorGuardado(int clave = 1, const char* cif = "11111111H") {
        base.bd().execute(
            QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, "
                           "CI_PRODUCTOR, T_CIFNIF, T_NOMBRE) VALUES (900, ?, ?, 'P')"),
            {clave, QString::fromLatin1(cif)});
    }
    // An unsaved row in the services' matrix: gone once the section is reloaded.
    void servicioSinGuardar() {
        filas(RejillaServTecnicos, {{{"T_TIPO", "C"}}});
        // Marking the grid changed makes serviciosRecargados false until the section reloads the
        // services, which clears the flag.
        e.datos(RejillaServTecnicos).bCambio = true;
    }
    // True only when the change flag is cleared and the grid holds exactly the stored services.
    // For example, with no stored service the unsaved row leaves 1 grid row against a count of 0,
    // so this stays false until a reload reads 0 rows.
    bool serviciosRecargados() {
        return !e.datos(RejillaServTecnicos).bCambio &&
               d(RejillaServTecnicos).lNumFilas ==
                   cuenta(QStringLiteral(
                       "SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 900"));
    }
    // Appends raw VALUES tuples; each must give request, regulation, product, parcel and producer
    // in that order, with NULL for a parcel without producer.
    void parcelas(const QString& valores) {
        sql(QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, "
                           "C_PRODUCTO, CI_EXPLOTACION, CI_PRODUCTOR) VALUES ") +
            valores);
    }
    qint64 parcelasDe(int solicitud, int reglamento) {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_EXPLOTACIONES_AGRARIAS WHERE "
                                     "CI_SOLICITUD = %1 AND C_REGLAMENTO = %2")
                          .arg(solicitud)
                          .arg(reglamento));
    }
    // Runs the tool with that key on grid n's toolbar, as a click would.
    void herramienta(int n, const char* clave) { sec->Herramienta(n, QString::fromLatin1(clave)); }

    bool api = false;
    pi::test::PlantillasGuion plantillas;
};

// Every case also puts an unsaved producer and one parcel in the grids, so only the stored
// producers and services decide between the message and the editor.
TEST_F(ParcelasProductores, ANewParcelNeedsAStoredProducerForAnApiAndAStoredService) {
    struct Caso {
        bool api;
        bool productor;
        bool servicio;
        const char* mensaje;  // null: the editor opens
    } casos[] = {
        {true, false, true, "Debe tener algún productor dado de alta."},
        {true, true, false, "Debe tener algún servicio técnico dado de alta."},
        {false, false, false, "Debe tener algún servicio técnico dado de alta."},
        {false, false, true, nullptr},
        {true, true, true, nullptr},
    };
    // Stored producers and services are deleted at the start of each case so that a row stored by
    // an earlier case cannot satisfy a later one.
    for (const Caso& c : casos) {
        sql(
            QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 900;"
                           "DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 900"));
        api = c.api;
        if (c.productor) productorGuardado();
        if (c.servicio) servicioGuardado();
        // The producers in the grid only do not count.
        filas(RejillaProductores, {{{"T_CIFNIF", "22222222J"}}});
        filas(RejillaExplotaciones, {{{"CI_EXPLOTACION", 1}}});
        // The services are reloaded only on the path that opens the editor, which the check on
        // serviciosRecargados below relies on.
        servicioSinGuardar();
        // Cleared so the emptiness check sees only this case's editor.
        abridor.abiertos.clear();
        if (c.mensaje) guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        herramienta(RejillaExplotaciones, "ID_Insertarnuevo");
        EXPECT_EQ(abridor.abiertos.isEmpty(), c.mensaje != nullptr) << c.api << c.productor;
        EXPECT_EQ(serviciosRecargados(), c.mensaje == nullptr) << c.api << c.productor;
        EXPECT_EQ(e.datos(RejillaExplotaciones).bAlta, c.mensaje == nullptr);
        // Reset so the next case starts with the parcels grid not in insert state.
        e.datos(RejillaExplotaciones).bAlta = false;
    }
    // The editor got the parcels to check against and the selected activity.
    const auto& m = abridor.usados.back()->miembros;
    // The last editor used is the one from the final case, which passed every check.
    EXPECT_EQ(abridor.usados.back()->modoMostrado, ModoDetalle::Nuevo);
    EXPECT_EQ(m.at(QStringLiteral("explo")).toInt(), 1);
    EXPECT_EQ(m.at(QStringLiteral("LetCodSolicitud")).toString(), QStringLiteral("900"));
    // Product 300 and regulation 10 come from the selected olive activity; the other tests store
    // its parcels with the same pair.
    EXPECT_EQ(m.at(QStringLiteral("LetCodProducto")).toString(), QStringLiteral("300"));
    EXPECT_EQ(m.at(QStringLiteral("LetCodReglamento")).toString(), QStringLiteral("10"));
    EXPECT_EQ(m.at(QStringLiteral("LetDReglamento")).toString(), QStringLiteral("Olivar"));
    // A double click shows the current parcel with the same values.
    sec->DobleClic(RejillaExplotaciones);
    EXPECT_EQ(abridor.usados.back()->modoMostrado, ModoDetalle::Ver);
    EXPECT_EQ(abridor.usados.back()->miembros.at(QStringLiteral("explo")).toInt(), 1);
}

// Every refusal must come before any template or file call and must leave the services unreloaded.
TEST_F(ParcelasProductores, ParcelImportRefusals) {
    struct Caso {
        const char* que;
        std::function<void()> preparar;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"no activity", [&] { filas(RejillaActividades, {}); },
         "Para importar los datos de Parcelas Agrícolas, debe tener dada de alta alguna "
         "actividad."},
        {"API without stored producers",
         [&] {
             api = true;
             servicioGuardado();
         },
         "Para importar los datos de Parcelas Agrícolas, debe tener algún productor dado de "
         "alta."},
        {"no stored service", [] {},
         "Para importar los datos de Parcelas Agrícolas, debe tener algún servicio técnico dado "
         "de alta."},
        // An unsaved change of another section switched the main toolbar to editing.
        {"unsaved UHC",
         [&] {
             servicioGuardado();
             // The UHC row starts unmodified; rewriting its D_UHC through MeteValorR is what
             // records the unsaved change.
             filas(RejillaUHC, {{{"D_UHC", "U"}, {"Modificada", 0}}});
             MeteValorR(r(RejillaUHC), QStringLiteral("D_UHC"), QStringLiteral("V"));
         },
         "Para importar los datos de parcelas, debe guardar antes los datos de la solicitud."},
    };
    // Services, API mark and activities are reset before preparar, so each case differs from the
    // others only in what preparar sets.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        sql(QStringLiteral("DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 900"));
        api = false;
        filas(RejillaActividades, {olivar});
        c.preparar();
        servicioSinGuardar();
        guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        herramienta(RejillaExplotaciones, "ID_Importar");
        // No template call at all means the refusal comes before the file choice.
        EXPECT_TRUE(plantillas.llamadas.isEmpty());
        EXPECT_FALSE(serviciosRecargados());
    }
}

TEST_F(ParcelasProductores, ParcelImportStoresWhatItReadOrKeepsItUnsaved) {
    servicioGuardado();
    // The stored parcel appears in the grid only after the activity is selected again.
    parcelas(QStringLiteral("(900, 10, '300', 1, NULL)"));
    sec->SeleccionarActividad();
    ASSERT_EQ(r(RejillaExplotaciones).numFilas(), 1);

    // A cancelled file choice changes no parcel and still reloads the services.
    plantillas.fichero.clear();
    servicioSinGuardar();
    herramienta(RejillaExplotaciones, "ID_Importar");
    // Only the file choice was asked; with an empty file name nothing is read.
    EXPECT_EQ(plantillas.llamadas, QStringList{"fichero 3"});
    EXPECT_EQ(d(RejillaExplotaciones).lNumFilas, 1);
    EXPECT_TRUE(serviciosRecargados());

    // The store fails: the rows stay in the grid unsaved, the editor is usable again.
    plantillas.fichero = QStringLiteral("/tmp/parcelas.txt");
    // Two parcels read from the file, with the activity's product and regulation, on top of the
    // one stored parcel.
    plantillas.filas = {{{"CI_EXPLOTACION", 2}, {"C_REGLAMENTO", 10}, {"C_PRODUCTO", "300"}},
                        {{"CI_EXPLOTACION", 3}, {"C_REGLAMENTO", 10}, {"C_PRODUCTO", "300"}}};
    bool deshabilitadoAlLeer = false;
    // Records whether the view was disabled while the file was being read.
    plantillas.alLeer = [&] { deshabilitadoAlLeer = !v.habilitado; };
    // Makes the store of the parcels grid fail, which is what the error message below reports.
    guardado.fallar = {RejillaExplotaciones};
    servicioSinGuardar();
    guion->esperaMensaje(
        QStringLiteral("Ha ocurrido un error y no es posible importar el fichero de Parcelas "
                       "Agrícolas"));
    herramienta(RejillaExplotaciones, "ID_Importar");
    EXPECT_TRUE(deshabilitadoAlLeer);
    EXPECT_TRUE(v.habilitado);
    // The read was given the activity's product and regulation and the request.
    EXPECT_EQ(plantillas.llamadas.last(), QStringLiteral("parcelas 300 10 900"));
    EXPECT_EQ(guardado.llamadas, QStringList{"bGuardar 7"});
    // One stored row plus the two read rows: 1 + 2 = 3.
    EXPECT_EQ(r(RejillaExplotaciones).numFilas(), 3);
    EXPECT_TRUE(e.datos(RejillaExplotaciones).bCambio);
    EXPECT_TRUE(e.datos(RejillaExplotaciones).bAlta);
    // Change, insert and request-changed flags stay set, so the read rows can still be saved
    // later.
    EXPECT_TRUE(e.bCambioSolicitud());
    EXPECT_FALSE(serviciosRecargados());

    // The store succeeds (it writes the new rows): the message names them, nothing is left
    // unsaved and the grid shows the stored parcels.
    guion->esperaMensaje(QStringLiteral("La información en este formulario ha cambiado"),
                         QStringLiteral("S"));
    // Undo, confirmed with "S", drops the two unsaved rows, and the main toolbar is put back to
    // the saved state the import waits for.
    sec->Deshacer(RejillaExplotaciones);
    e.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    ASSERT_EQ(r(RejillaExplotaciones).numFilas(), 1);
    guardado.fallar.clear();
    // Imitates a store that writes the new rows: row 0 is the stored parcel 1, so starting at 1
    // inserts parcels 2 and 3.
    guardado.alGuardar = [&](int) {
        for (int f = 1; f < d(RejillaExplotaciones).lNumFilas; ++f)
            parcelas(QStringLiteral("(900, 10, '300', %1, NULL)")
                         .arg(celda(RejillaExplotaciones, f, "CI_EXPLOTACION").toInt()));
    };
    guion->esperaMensaje(
        QStringLiteral("La importación de los datos se ha realizado correctamente. Se ha importado "
                       "un total de 2 Parcelas Agrícolas."));
    herramienta(RejillaExplotaciones, "ID_Importar");
    // 1 stored + 2 imported = 3 stored parcels, and the grid is reloaded from them.
    EXPECT_EQ(parcelasDe(900, 10), 3);
    EXPECT_EQ(r(RejillaExplotaciones).numFilas(), 3);
    EXPECT_FALSE(e.bCambioSolicitud());
    EXPECT_FALSE(e.datos(RejillaExplotaciones).bCambio);
    EXPECT_TRUE(v.habilitado);
    EXPECT_TRUE(serviciosRecargados());

    // A failure inside the import is reported under the toolbar; the editor is usable again.
    plantillas.alLeer = [] { fallar(errores::EntradaSalida, QStringLiteral("inyectado")); };
    servicioSinGuardar();
    guion->esperaError(QStringLiteral("tlbExplotaciones_ToolClick"));
    herramienta(RejillaExplotaciones, "ID_Importar");
    EXPECT_TRUE(v.habilitado);
    EXPECT_FALSE(serviciosRecargados());
}

// Only two parcels belong to request 900 and the activity's regulation 10; the other two differ in
// regulation or in request and must survive.
TEST_F(ParcelasProductores, DeletingAllTheActivitysParcels) {
    parcelas(
        QStringLiteral("(900, 10, '300', 1, 1), (900, 10, '300', 2, NULL), "
                       "(900, 23, '120', 3, 1), (901, 10, '300', 4, 1)"));
    // An empty grid asks nothing.
    filas(RejillaExplotaciones, {});
    // No message is expected, so with an empty grid the tool returns without asking.
    herramienta(RejillaExplotaciones, "ID_BORRARTODO");
    sec->SeleccionarActividad();
    ASSERT_EQ(r(RejillaExplotaciones).numFilas(), 2);
    // An unsaved request change refuses the tool before the question, and the services are not
    // reloaded.
    e.bCambioSolicitud() = true;
    servicioSinGuardar();
    guion->esperaMensaje(kGuardarAntes);
    herramienta(RejillaExplotaciones, "ID_BORRARTODO");
    EXPECT_FALSE(serviciosRecargados());
    e.bCambioSolicitud() = false;
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar todas las Parcelas Agrícolas de la "
                                        "actividad seleccionada?"),
                         QStringLiteral("N"));
    // Answering "N" deletes nothing but still reloads the services.
    herramienta(RejillaExplotaciones, "ID_BORRARTODO");
    EXPECT_EQ(parcelasDe(900, 10), 2);
    EXPECT_TRUE(serviciosRecargados());
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar todas las Parcelas"), QStringLiteral("S"));
    herramienta(RejillaExplotaciones, "ID_BORRARTODO");
    // Only rows of request 900 and regulation 10 are deleted; 900/23 and 901/10 keep one row each.
    EXPECT_EQ(parcelasDe(900, 10), 0);
    EXPECT_EQ(parcelasDe(900, 23), 1);
    EXPECT_EQ(parcelasDe(901, 10), 1);
    EXPECT_EQ(r(RejillaExplotaciones).numFilas(), 0);
}

TEST_F(ParcelasProductores, ParcelTemplateDownloadAndUnknownKeys) {
    filas(RejillaExplotaciones, {});
    e.bCambioSolicitud() = true;
    // The empty template does not wait for a save.
    guion->esperaMensaje(
        QStringLiteral("La plantilla de Parcelas Agrícolas se ha descargado correctamente"));
    herramienta(RejillaExplotaciones, "ID_CREARPLANTILLA");
    // Unlike the empty template, the data download waits for the request to be saved.
    guion->esperaMensaje(kGuardarAntes);
    herramienta(RejillaExplotaciones, "ID_DescargarDatosExp");
    e.bCambioSolicitud() = false;
    // Saved, but with no parcel in the grid there is nothing to download.
    guion->esperaMensaje(QStringLiteral("No existen Parcelas Agrícolas dadas de alta."));
    herramienta(RejillaExplotaciones, "ID_DescargarDatosExp");
    filas(RejillaExplotaciones, {{{"CI_EXPLOTACION", 1}}});
    api = true;
    // The download reads the CIF/NIF from the view's fpCifNif text.
    v.textos[QStringLiteral("fpCifNif")] = QStringLiteral("B11111111");
    plantillas.resultado = 70;
    // With the template result set to 70 the tool shows the note on the six-decimal surface format
    // and then the write-protection message.
    guion->esperaMensaje(QStringLiteral("'Superficie P.I.' como numérica con 6 decimales"));
    guion->esperaMensaje(QStringLiteral("El disco está protegido contra escritura"));
    herramienta(RejillaExplotaciones, "ID_DescargarDatosExp");
    // The data call carries the view's CIF/NIF and the activity's product and regulation.
    EXPECT_EQ(plantillas.llamadas,
              (QStringList{"plantilla EXPLOTACIONES", "datos EXPLOTACIONES B11111111 300 10 1"}));
    // A key the toolbar does not know still reloads the services.
    servicioSinGuardar();
    herramienta(RejillaExplotaciones, "ID_Desconocida");
    EXPECT_TRUE(serviciosRecargados());
}

// Surfaces are shown with a dot for thousands, a comma for decimals and exactly six decimals; a
// null shows empty.
TEST_F(ParcelasProductores, SurfacesAreShownWithSixDecimalsAndStoredAsNumbers) {
    struct Caso {
        QVariant almacenado;
        const char* mostrado;
    } casos[] = {
        {1234.5, "1.234,500000"},
        {0.0000015, "0,000001"},
        {QVariant(), ""},
        {QStringLiteral("2,25"), "2,250000"},
    };
    for (const Caso& c : casos) {
        const QVariant mostrado = SeccionesEditor::FormatoLectura(
            RejillaExplotaciones, QStringLiteral("N_SUPERFICIE"), c.almacenado);
        EXPECT_EQ(mostrado.toString(), QString::fromUtf8(c.mostrado)) << c.mostrado;
    }
    // Writing parses the shown form back: the thousands dot is dropped and the comma read as the
    // decimal point, giving 1234.5.
    EXPECT_EQ(
        SeccionesEditor::ConversionEscritura(RejillaExplotaciones, QStringLiteral("N_SUPERFICIE"),
                                             QStringLiteral("1.234,500000")),
        QVariant(1234.5));
    // Other columns pass unchanged; a row past the data's rows shows nothing.
    filas(RejillaExplotaciones,
          {{{"N_SUPERFICIE", 1.5}, {"D_UHC", "U"}}, {{"N_SUPERFICIE", 2.5}, {"D_UHC", "V"}}});
    const int superficie = r(RejillaExplotaciones).posicionColumna(QStringLiteral("N_SUPERFICIE"));
    const int uhc = r(RejillaExplotaciones).posicionColumna(QStringLiteral("D_UHC"));
    // valorMostrado counts rows from 1, so row 1 is the first data row; D_UHC passes unchanged.
    EXPECT_EQ(r(RejillaExplotaciones).valorMostrado(1, uhc), QVariant(QStringLiteral("U")));
    EXPECT_EQ(r(RejillaExplotaciones).valorMostrado(2, superficie).toString(),
              QStringLiteral("2,500000"));
    // With lNumFilas at 1, row 2 is past the data and yields an invalid QVariant.
    d(RejillaExplotaciones).lNumFilas = 1;
    EXPECT_FALSE(r(RejillaExplotaciones).valorMostrado(2, superficie).isValid());
}

TEST_F(ParcelasProductores, TheListOfAllParcelsGetsTheRequestAndTheApiMark) {
    v.textos[QStringLiteral("fpCodigo")] = QStringLiteral("5000000000");
    api = true;
    sec->TodasExplotaciones();
    // The list form gets the request code from the view's fpCodigo and the API mark as 1.
    EXPECT_EQ(abridor.abiertos, QStringList{"frmExplotaciones 5000000000 1"});
}

// Both starting rows are stored and unmodified; each editor is given its answers in order.
TEST_F(ParcelasProductores, ProducersCifNifIsUniqueButARowMayKeepItsOwn) {
    filas(RejillaProductores, {{{"T_CIFNIF", "11111111H"}, {"Existe", 1}, {"Modificado", 0}},
                               {{"T_CIFNIF", "22222222J"}, {"Existe", 1}, {"Modificado", 0}}});
    using C = pi::test::EditorGuionado::Celdas;
    const auto cif = [](const char* v) { return C{{QStringLiteral("T_CIFNIF"), v}}; };
    // Its own value rewritten.
    abridor.prepara(QStringLiteral("frmMostrarProductores"), {cif("11111111H")});
    // Modifying the current row and keeping its own CIF/NIF is accepted, so the check skips the
    // row being edited.
    herramienta(RejillaProductores, "ID_Modificar");
    // An empty one, then a repeated one refused and another accepted.
    abridor.prepara(QStringLiteral("frmMostrarProductores"), {cif("")});
    herramienta(RejillaProductores, "ID_Insertarnuevo");
    // The first answer repeats the second row's CIF/NIF and is refused; the editor stays open and
    // takes the second answer.
    abridor.prepara(QStringLiteral("frmMostrarProductores"), {cif("22222222J"), cif("33333333P")});
    guion->esperaMensaje(QStringLiteral("No puede repetir el productor."));
    herramienta(RejillaProductores, "ID_Insertarnuevo");
    ASSERT_EQ(abridor.usados.size(), 3u);
    EXPECT_TRUE(abridor.usados[0]->aceptado);
    EXPECT_TRUE(abridor.usados[1]->aceptado);
    EXPECT_EQ(abridor.usados[2]->rechazados, 1);
    // Two rows plus the empty one plus 33333333P: 4 rows, the last at index 3.
    EXPECT_EQ(d(RejillaProductores).lNumFilas, 4);
    EXPECT_EQ(celda(RejillaProductores, 3, "T_CIFNIF"), QVariant(QStringLiteral("33333333P")));
    // The producers grid got the focus exactly once.
    EXPECT_EQ(v.focos, std::vector<int>{RejillaProductores});
}

TEST_F(ParcelasProductores, ProducersRowStates) {
    productorGuardado(1, "11111111H");
    productorGuardado(2, "22222222J");
    Seccion* s = e.seccion(RejillaProductores);
    // Loads the grid from the two stored producers so that both start as existing and unmodified.
    CargajgrRejilla(e, v, *s->jgr, s->estado->datos, RejillaProductores, s->estado->bCambio);
    ASSERT_EQ(d(RejillaProductores).lNumFilas, 2);
    using C = pi::test::EditorGuionado::Celdas;
    // The second stored producer changed, one added in the editor, one imported.
    r(RejillaProductores).ponFilaActual(2);
    abridor.prepara(QStringLiteral("frmMostrarProductores"),
                    {C{{QStringLiteral("T_NOMBRE"), QStringLiteral("Otro")}}});
    herramienta(RejillaProductores, "ID_Modificar");
    abridor.prepara(QStringLiteral("frmMostrarProductores"),
                    {C{{QStringLiteral("T_CIFNIF"), QStringLiteral("33333333P")}}});
    herramienta(RejillaProductores, "ID_Insertarnuevo");
    plantillas.filas = {{{"T_CIFNIF", "44444444A"}, {"Existe", 0}, {"Modificado", 0}}};
    // The import waits for a saved request, so the main toolbar is set back to saved first.
    e.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    guion->esperaMensaje(
        QStringLiteral("La importación de los datos se ha realizado correctamente."));
    herramienta(RejillaProductores, "ID_Importar");
    // Expected, in grid order: stored and untouched, stored and changed, added in the editor,
    // imported with the flags the file gave.
    const int esperado[][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};  // Existe, Modificado
    ASSERT_EQ(d(RejillaProductores).lNumFilas, 4);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(celda(RejillaProductores, f, "Existe").toInt(), esperado[f][0]) << f;
        EXPECT_EQ(celda(RejillaProductores, f, "Modificado").toInt(), esperado[f][1]) << f;
    }
    // A row added in the editor has no producer key.
    EXPECT_EQ(celda(RejillaProductores, 2, "CI_PRODUCTOR").toString(), QString());
    EXPECT_TRUE(b(RejillaProductores).on("ID_Verdetalle"));
}

TEST_F(ParcelasProductores, ProducerToolsWaitForASavedRequestButTheEmptyTemplate) {
    filas(RejillaProductores, {{{"CI_PRODUCTOR", 1}, {"Existe", 1}}});
    // MarcarCambio leaves the request with unsaved changes, which every tool below checks except
    // the empty template.
    e.MarcarCambio();
    guion->esperaMensaje(
        QStringLiteral("Para importar los datos de productores, debe guardar "
                       "antes los datos de la solicitud."));
    herramienta(RejillaProductores, "ID_Importar");
    for (const char* tool : {"ID_BORRARTODO", "ID_DescargarDatosProd"}) {
        guion->esperaMensaje(kGuardarAntes);
        herramienta(RejillaProductores, tool);
    }
    guion->esperaMensaje(
        QStringLiteral("La plantilla de Productores se ha descargado correctamente"));
    herramienta(RejillaProductores, "ID_CREARPLANTILLA");
    EXPECT_EQ(plantillas.llamadas, QStringList{"plantilla PRODUCTORES"});
    // Saved: the download of the stored producers; an empty grid has nothing to download.
    e.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    v.textos[QStringLiteral("fpCifNif")] = QStringLiteral("G33333333");
    // A template result of -1 shows the cancellation message.
    plantillas.resultado = -1;
    guion->esperaMensaje(QStringLiteral("El usuario ha cancelado la operación."));
    herramienta(RejillaProductores, "ID_DescargarDatosProd");
    // The data call carries the view's CIF/NIF; an empty grid is refused before any call.
    EXPECT_EQ(plantillas.llamadas.last(), QStringLiteral("datos PRODUCTORES G33333333   0"));
    filas(RejillaProductores, {});
    guion->esperaMensaje(QStringLiteral("No existen Productores dados de alta."));
    herramienta(RejillaProductores, "ID_DescargarDatosProd");
}

// Producer 1 has a parcel in request 900, producer 2 only in request 901, and producer 3 none.
TEST_F(ParcelasProductores, DeletingAllProducersKeepsThoseWithParcels) {
    productorGuardado(1, "11111111H");
    productorGuardado(2, "22222222J");
    productorGuardado(3, "33333333P");
    // A parcel without producer, one of producer 1, and another request's parcel of 2.
    parcelas(
        QStringLiteral("(900, 10, '300', 1, NULL), (900, 10, '300', 2, 1), "
                       "(901, 10, '300', 3, 2)"));
    filas(RejillaProductores, {});
    // An empty grid deletes without asking.
    herramienta(RejillaProductores, "ID_BORRARTODO");  // nothing asked
    Seccion* s = e.seccion(RejillaProductores);
    CargajgrRejilla(e, v, *s->jgr, s->estado->datos, RejillaProductores, s->estado->bCambio);
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar todos los productores?\r\nNota: Solo se "
                                        "eliminaran aquellos que no estén asociados a Parcelas "
                                        "Agrícolas"),
                         QStringLiteral("S"));
    herramienta(RejillaProductores, "ID_BORRARTODO");
    // Only producer 1 remains: a parcel of another request does not keep producer 2.
    EXPECT_EQ(base.bd()
                  .scalar(QStringLiteral("SELECT GROUP_CONCAT(CI_PRODUCTOR) FROM "
                                         "SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 900"))
                  .toString(),
              QStringLiteral("1"));
    // The grid is reloaded with the one producer left.
    EXPECT_EQ(d(RejillaProductores).lNumFilas, 1);
}

TEST_F(ParcelasProductores, ImportedProducersAreUndoneAndNewOnesLeaveTheGridOnly) {
    productorGuardado(1, "11111111H");
    Seccion* s = e.seccion(RejillaProductores);
    CargajgrRejilla(e, v, *s->jgr, s->estado->datos, RejillaProductores, s->estado->bCambio);
    // A refused template changes nothing.
    herramienta(RejillaProductores, "ID_Importar");
    EXPECT_EQ(r(RejillaProductores).numFilas(), 1);
    EXPECT_FALSE(e.datos(RejillaProductores).bCambio);
    plantillas.filas = {{{"T_CIFNIF", "44444444A"}}, {{"T_CIFNIF", "55555555K"}}};
    guion->esperaMensaje(QStringLiteral("La importación de los datos se ha realizado"));
    herramienta(RejillaProductores, "ID_Importar");
    // Each import asks for the file and then reads the producers: two imports, four calls.
    EXPECT_EQ(plantillas.llamadas,
              (QStringList{"fichero 1", "productores", "fichero 1", "productores"}));
    // One stored row plus the two imported: 3.
    EXPECT_EQ(r(RejillaProductores).numFilas(), 3);
    EXPECT_EQ(r(RejillaProductores).filaActual(), 1);
    EXPECT_TRUE(e.datos(RejillaProductores).bCambio);
    EXPECT_TRUE(e.datos(RejillaProductores).bAlta);
    guion->esperaMensaje(QStringLiteral("La información en este formulario ha cambiado"),
                         QStringLiteral("S"));
    // Undo, confirmed with "S", removes the unsaved imported rows.
    herramienta(RejillaProductores, "ID_Deshacer");
    EXPECT_EQ(r(RejillaProductores).numFilas(), 1);
    // Added in the editor: no key, so deleting it touches no stored producer.
    abridor.prepara(QStringLiteral("frmMostrarProductores"),
                    {pi::test::EditorGuionado::Celdas{
                        {QStringLiteral("T_CIFNIF"), QStringLiteral("66666666Q")}}});
    herramienta(RejillaProductores, "ID_Insertarnuevo");
    ASSERT_EQ(r(RejillaProductores).numFilas(), 2);
    // The new row is the second one; deleting it, confirmed with "S", removes it from the grid
    // only.
    r(RejillaProductores).ponFilaActual(2);
    guion->esperaMensaje(QStringLiteral("Productor seleccionado?"), QStringLiteral("S"));
    herramienta(RejillaProductores, "ID_Borrar");
    EXPECT_EQ(r(RejillaProductores).numFilas(), 1);
    // The stored producer count of request 900 is still 1.
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 900")),
        1);
}

// The count labels put the number after the caption, including zero.
TEST(ContadoresSecciones, CountLabelCaptions) {
    EXPECT_EQ(textoTotalRecintos(0), QStringLiteral("Nº de Recintos: 0"));
    EXPECT_EQ(textoTotalProductores(12), QStringLiteral("Nº de Productores: 12"));
}

}  // namespace
