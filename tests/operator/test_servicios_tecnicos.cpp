// The technical services' courses in memory and the services toolbar.
#include "Secciones.h"

#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/Detalle.h"

namespace {

using Curso = std::pair<QVariant, const char*>;  // service key, course name

// Replaces the whole course grid with one row per course, in the given order: 900 in the first
// column, the service key in the second and the name in the fourth, where nombres reads it. The
// row and column counts are set from what was added, since the grid keeps them apart from its
// matrix.
void ponCursos(CursosServicios& c, const std::vector<Curso>& cursos) {
    c.datosCursos = DatosRejilla();
    for (const auto& [clave, nombre] : cursos)
        c.datosCursos.matriz.anadirFila({900, clave, 1, QString::fromUtf8(nombre), {}, 0, {}, {}});
    c.datosCursos.lNumFilas = c.datosCursos.matriz.filas();
    c.datosCursos.lNumColumnas = CursosServicios::kColumnas;
}

// Takes the name column of the first `filas` rows only, because a matrix may hold more rows than
// its count says: with no courses the extracted matrix still has one empty row and a count of 0.
QStringList nombres(const MatrizRejilla& m, int filas) {
    QStringList n;
    for (int f = 0; f < filas; ++f) n << m(3, f).toString();
    return n;
}

TEST(CursosServicios, ExtractRemoveAndMergeOneServicesCourses) {
    CursosServicios c;
    // No courses at all: one empty row and no course.
    c.ExtraerCursosServicio(1);
    EXPECT_EQ(c.lFilasCursosServicio, 0);
    EXPECT_EQ(c.matrizCursosServicio.filas(), 1);

    // The keys are 1, Null, 40000, -1 and 1 again. Each extraction copies out only the rows of the
    // key asked for, so 40000 gives "b" and the provisional key -1 gives "p" like any other key.
    ponCursos(c, {{1, "a"}, {QVariant(), "sin"}, {40000, "b"}, {-1, "p"}, {1, "c"}});
    c.ExtraerCursosServicio(40000);
    EXPECT_EQ(nombres(c.matrizCursosServicio, c.lFilasCursosServicio), QStringList{"b"});
    c.ExtraerCursosServicio(-1);
    EXPECT_EQ(nombres(c.matrizCursosServicio, c.lFilasCursosServicio), QStringList{"p"});

    // Merging service 1's courses back puts them last; the course without a key is dropped.
    c.ExtraerCursosServicio(1);
    // After service 1 is extracted the matrix holds "a" and "c". A third course of service 1 is
    // appended, and the count, kept apart from the matrix, is raised to 3 to take it in.
    c.matrizCursosServicio.anadirFila({900, 1, 2, "d"});
    c.lFilasCursosServicio = 3;
    // The merge drops the grid's own rows of service 1 and appends the matrix's three after the
    // rest, so "a" and "c" move from first to last.
    c.IncorporarCursosServicio(1);
    EXPECT_EQ(nombres(c.datosCursos.matriz, c.datosCursos.lNumFilas),
              (QStringList{"b", "p", "a", "c", "d"}));

    // Rows handed back under another key are not merged.
    c.ExtraerCursosServicio(-1);
    // Merging under 40000 drops that service's "b" from the grid but appends nothing, since the
    // handed-back "p" carries -1.
    c.IncorporarCursosServicio(40000);
    EXPECT_EQ(nombres(c.datosCursos.matriz, c.datosCursos.lNumFilas),
              (QStringList{"p", "a", "c", "d"}));
    // Removing service 1 leaves only "p", and the column count stays 8 through every change.
    c.QuitarCursosServicio(1);
    EXPECT_EQ(nombres(c.datosCursos.matriz, c.datosCursos.lNumFilas), QStringList{"p"});
    EXPECT_EQ(c.datosCursos.lNumColumnas, 8);
}

// The technical-service editor as a script: in mode 1 it writes a new row under the next
// provisional key, hands back courses under that key, and then "stores" the row, whose key
// becomes `claveGuardada`.
class EditorServiciosGuion : public EditorServiciosTecnicos {
  public:
    // The Let and Get pairs hold what the section hands in, so Mostrar and the section can read it
    // back; the other setters drop their value.
    void LetProvisional(qint64 p) override { provisional = p; }
    qint64 GetProvisional() const override { return provisional; }
    void LetFilas(int f) override { filas = f; }
    int GetFilas() const override { return filas; }
    void LetMatrizCursos(const MatrizRejilla& m) override { cursos = m; }
    MatrizRejilla GetMatrizCursos() const override { return cursos; }
    void LetTTipoActividad(const QString&) override {}
    void LetCIF(const QString&) override {}
    void LetNombre(const QString&) override {}
    void LetApe1(const QString&) override {}
    void LetApe2(const QString&) override {}
    void LetGuardado(GuardadoServicios) override {}
    void LetCodSolicitud(const QVariant&) override {}
    void LetAPI(const QVariant&) override {}
    // Every call is counted. Outside new mode, or when cancelled, nothing is written, so the grid
    // and the courses stay as the section left them.
    void Mostrar() override {
        ++mostrado;
        if (modo() != ModoDetalle::Nuevo || cancelar) return;
        Rejilla& r = *rejilla();
        // Traced from provisional 0: the new line gets key -1, the type and the Modificada mark,
        // and the courses become one course "nuevo" under -1. The last row is then rekeyed to
        // 40000, as if stored.
        r.ponFilaActual(kLineaNueva);
        --provisional;
        MeteValorR(r, QStringLiteral("CI_SERTEC"), provisional);
        MeteValorR(r, QStringLiteral("T_TIPO"), QStringLiteral("SERVICIO TÉCNICO EXTERNO"));
        MeteValorR(r, QStringLiteral("Modificada"), 1);
        r.actualizar();
        cursos = MatrizRejilla();
        cursos.anadirFila({900, provisional, 7, "nuevo"});
        filas = 1;
        r.ponFilaActual(r.numFilas());
        MeteValorR(r, QStringLiteral("CI_SERTEC"), claveGuardada);
        r.actualizar();
        anotarCambio(true);
    }
    // Starts at 0, so the first new service takes -1.
    qint64 provisional = 0;
    int filas = 0;
    MatrizRejilla cursos;
    qint64 claveGuardada = 40000;
    int mostrado = 0;
    bool cancelar = false;
};

// Records each form name it is asked for and hands out a scripted editor carrying the cancel flag;
// ultimo does not own the editor, the returned pointer does.
class AbridorServicios : public AbridorDetalle {
  public:
    std::unique_ptr<EditorDetalle> crear(const QString& formulario) override {
        abiertos << formulario;
        auto e = std::make_unique<EditorServiciosGuion>();
        e->cancelar = cancelar;
        ultimo = e.get();
        return e;
    }
    QStringList abiertos;
    EditorServiciosGuion* ultimo = nullptr;
    bool cancelar = false;
};

class Servicios : public Secciones {
  protected:
    // The editor sections are rebuilt over the test's opener, so every detail form they open is a
    // scripted editor; events are connected for every grid but the documents grid.
    void abrirServicios(const char* tipo = "O") {
        abrir(tipo);
        sec.reset();
        sec = std::make_unique<SeccionesEditor>(e, v, guardado, servicios);
        for (int n : kNumeros)
            if (n != RejillaDocumentos) sec->conectarEventos(n);
    }
    AbridorServicios servicios;
};

TEST_F(Servicios, ANewServiceMergesItsCoursesUnderItsStoredKey) {
    abrirServicios();
    r(RejillaServTecnicos).ponPermitirAnadir(true);
    filas(RejillaServTecnicos, {});
    // Another service's course, under key 5, must come through untouched.
    ponCursos(e.cursos, {{5, "otro"}});
    sec->Herramienta(RejillaServTecnicos, QStringLiteral("ID_Insertarnuevo"));
    EXPECT_EQ(servicios.abiertos, QStringList{"frmMostrarServiciosT"});
    // The editor took one step below 0, and the section reads that back as its provisional key.
    EXPECT_EQ(e.iProvisional, -1);
    EXPECT_EQ(e.datos(RejillaServTecnicos).datos.lNumFilas, 1);
    // The courses handed back under -1 were stored by the editor: not merged.
    EXPECT_EQ(nombres(e.cursos.datosCursos.matriz, e.cursos.datosCursos.lNumFilas),
              QStringList{"otro"});
    // The change mark comes from the editor's anotarCambio.
    EXPECT_TRUE(e.datos(RejillaServTecnicos).bCambio);
}

// A cancelled new service reads no row: with an empty grid there is none, and with rows the
// current one is another service, whose courses stay as they are.
TEST_F(Servicios, ACancelledNewServiceReadsNoRowAndMergesNothing) {
    abrirServicios();
    servicios.cancelar = true;
    filas(RejillaServTecnicos, {});
    ponCursos(e.cursos, {{5, "otro"}});
    // With an empty grid there is no row to read, so the call must not throw.
    EXPECT_NO_THROW(sec->Herramienta(RejillaServTecnicos, QStringLiteral("ID_Insertarnuevo")));
    EXPECT_EQ(servicios.abiertos.size(), 1);
    EXPECT_EQ(nombres(e.cursos.datosCursos.matriz, e.cursos.datosCursos.lNumFilas),
              QStringList{"otro"});

    filas(RejillaServTecnicos, {{{"CI_SERTEC", 5}}});
    r(RejillaServTecnicos).ponFilaActual(1);
    e.cursos.ExtraerCursosServicio(7);  // the matrix holds no course of service 5
    // The current row now names service 5, whose course would go if a merge under 5 took in the
    // empty matrix; "otro" staying shows that a cancelled editor leads to no merge.
    sec->Herramienta(RejillaServTecnicos, QStringLiteral("ID_Insertarnuevo"));
    EXPECT_EQ(nombres(e.cursos.datosCursos.matriz, e.cursos.datosCursos.lNumFilas),
              QStringList{"otro"});
}

TEST_F(Servicios, DeletionsWaitForASavedRequestAndForNoParcel) {
    abrirServicios();
    // Earlier rows of requests 900 and 901 are cleared, so each count below sees only the rows
    // inserted here.
    sql(QStringLiteral("DELETE FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD IN (900, 901)"));
    sql(QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD IN (900, 901)"));
    sql(QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 900"));
    sql(
        QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SERTEC, CI_SOLICITUD, T_TIPO) "
                       "VALUES (40000, 900, 'E'), (40001, 900, 'C'), (40002, 901, 'E')"));
    // Request 900 has a course of 40000 and one with a Null service key; request 901 has one of
    // its own, which every delete must leave.
    sql(
        QStringLiteral("INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO) VALUES "
                       "(900, 40000, 1), (900, NULL, 2), (901, 40002, 3)"));
    filas(RejillaServTecnicos, {{{"CI_SERTEC", 40000}}, {{"CI_SERTEC", 40001}}});
    const QString guardar = QStringLiteral("Debe guardar los cambios");
    // While the request has unsaved changes, both deleting one service and deleting all only ask
    // for a save; the loop arms that message before each tool.
    e.bCambioSolicitud() = true;
    for (const char* tool : {"ID_Borrar", "ID_borrarTodo"}) {
        guion->esperaMensaje(guardar);
        sec->Herramienta(RejillaServTecnicos, QString::fromLatin1(tool));
    }
    e.bCambioSolicitud() = false;

    // Any parcel of the request refuses deleting them all, whichever service it names.
    sql(
        QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_EXPLOTACION, "
                       "C_REGLAMENTO, C_PRODUCTO) VALUES (900, 1, 10, '300')"));
    // The parcel names no service yet still blocks deleting all, so the three services stay.
    guion->esperaMensaje(QStringLiteral("Los servicios técnicos están asignados a Parcelas"));
    sec->Herramienta(RejillaServTecnicos, QStringLiteral("ID_borrarTodo"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE "
                                    "CI_SOLICITUD IN (900, 901)")),
              3);
    // A service a parcel names is not deleted.
    sql(
        QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 40000 WHERE "
                       "CI_SOLICITUD = 900"));
    // Row 1 holds 40000, which the parcel now names, so the delete is refused and the grid keeps
    // both rows.
    r(RejillaServTecnicos).ponFilaActual(1);
    guion->esperaMensaje(QStringLiteral("El servicio técnico está asignado a Parcelas"));
    sec->Herramienta(RejillaServTecnicos, QStringLiteral("ID_Borrar"));
    EXPECT_EQ(r(RejillaServTecnicos).numFilas(), 2);
    sql(QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 900"));

    // Answering "S" to the confirmation deletes both services of request 900.
    guion->esperaMensaje(QStringLiteral("¿Desea eliminar todos los servicios técnicos?"),
                         QStringLiteral("S"));
    sec->Herramienta(RejillaServTecnicos, QStringLiteral("ID_borrarTodo"));
    EXPECT_EQ(cuenta(QStringLiteral(
                  "SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 900")),
              0);
    // The courses of the request go (a Null service key too); another request's stay.
    for (const char* tabla : {"SOL_TITULOS_SSTT", "SOL_SERVICIOS_TECNICOS"})
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD IN (900, 901)")
                             .arg(QString::fromLatin1(tabla))),
                  1);
    // The deletion is written through the partial save of the technical services.
    EXPECT_TRUE(guardado.llamadas.contains(QStringLiteral("guardarServTEC_parcial")));
}

}  // namespace
