#include "app/Globales.h"
#include "app/Trabajando.h"
#include "app/cMigracion.h"
#include "platform/shell/InteraccionQt.h"
#include "support/DiscoPequeno.h"
#include "support/Soporte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pi;

namespace {

const QString kPregunta = QStringLiteral("¿Desea mantener los datos de la versión anterior?");

// The requests of a previous database: one of each type, with rows in every request table,
// producers and parcels that exercise the municipality rules and a declaration of a
// modification.
const char* const kSolicitudesAnteriores = R"(
DELETE FROM MUNICIPIOS;
INSERT INTO MUNICIPIOS VALUES (41, 5, 905, 'Villaverde'), (41, 12, 912, 'Alcolar'),
    (23, 901, 951, 'Renumerado'), (29, 12, 812, 'Doce'), (29, 3, 12, 'Tres');
INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, F_SOLICITUD,
    T_CIFNIF_TIT, C_PROVINCIA, C_MUNICIPIO) VALUES
    (7001, 1, '1', 'O', '2019-04-02', 'B11111111', 41, 5),
    (7002, 2, '2', NULL, '2019-05-03', 'G22222222', 29, 3),
    (7003, 3, '3', NULL, NULL, 'G33333333', NULL, NULL);
INSERT INTO SOL_SERVICIOS_TECNICOS (Id, CI_SOLICITUD, CI_SERTEC, T_TIPO, T_NOMBRE_ST, DIRECTOR)
    VALUES (7101, 1, 4, 'P', 'Ana', 1);
INSERT INTO SOL_TITULOS_SSTT VALUES (3, 1, 4, '01', '2010-02-03', 2);
INSERT INTO SOL_ACTIVIDADES (Id, CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD)
    VALUES (7201, 1, 23, '120', 1500.25);
INSERT INTO SOL_ACTIVIDADES_M (Id, CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA,
    CI_SERTEC, N_CANTIDAD, T_REGISTRO_IND) VALUES (7202, 1, 1, 10, '300', 5, 4, 10, 'IND9');
INSERT INTO SOL_PRODUCTORES_API (Id, CI_SOLICITUD, CI_PRODUCTOR, T_NOMBRE, C_PROVINCIA,
    C_MUNICIPIO, L_ROTACION) VALUES
    (7301, 2, 1, 'Estadístico', 41, 5, 0),
    (7302, 2, 2, 'Desconocido', 41, 77, 0),
    (7303, 2, 3, 'Sin provincia', NULL, 5, 0),
    (7304, 2, 4, 'Sin municipio', 41, NULL, 1),
    (7305, 2, 5, 'Renumerado', 23, 901, 0),
    (7306, 2, 6, 'Catastral', 41, 912, 0),
    (7307, 2, 7, 'Ambiguo', 29, 12, 0),
    (7308, 2, 8, 'Provincia en blanco', '', 5, 0);
INSERT INTO SOL_UHCS (Id, CI_SOLICITUD, CI_UHC, D_UHC) VALUES (7401, 2, 57, 'Norte');
INSERT INTO SOL_UNIDADES_AGROLOGICAS (Id, CI_SOLICITUD, CI_UNIAGRO, D_UNIAGRO)
    VALUES (7402, 2, 1, 'Vega');
INSERT INTO SOL_APIS_UNION (Id, CI_SOLICITUD, C_REGISTRO_API, D_API)
    VALUES (7403, 3, '01/02-00003', 'Miembro');
INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (Id, CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, CI_EXPLOTACION,
    C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD) VALUES
    (7501, 1, 23, '120', 1, 23, 901, 1, 2, '3', 0.5, 'HAS.'),
    (7502, 1, 23, '120', 2, 29, 901, 1, 3, '1', 1.25, 'HAS.'),
    (7503, 1, 23, '120', 3, 41, 5, 4, 5, NULL, 100, 'M2');
INSERT INTO SOL_GARANTIA_ACTIVIDADES (Id, CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA,
    N_CANTIDAD) VALUES (7601, 1, 23, '120', 5, 1000);
INSERT INTO SOL_MARCAS_COMERCIALES (Id, CI_SOLICITUD, T_MARCA_COMERCIAL) VALUES (7602, 1, 'Sol');
INSERT INTO SOL_MARCAS_COMERCIALES_M (Id, CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO,
    C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL, N_CANTIDAD) VALUES (7603, 1, 1, 10, '300', 5, 4, 'Luna', 3);
INSERT INTO SOL_NOTIFICACIONES_API (Id, CI_SOLICITUD, T_DOMICILIO_NOT, C_PROVINCIA, C_MUNICIPIO)
    VALUES (7701, 1, 'C/ Real 1', 41, 5), (7702, 2, 'C/ Baja 2', 29, 3);
INSERT INTO SOL_OPER_MANIPULADORES (Id, CI_SOLICITUD_PARA, C_REGLAMENTO, C_PRODUCTO, CI_OPERMAN,
    C_REGISTRO) VALUES (7801, 1, 23, '120', 9, '010400123');
INSERT INTO SOL_OPER_MANIPULADORES_M (Id, CI_SOLICITUD_PARA, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO,
    C_GARANTIA, CI_SERTEC, CI_OPERMAN) VALUES (7802, 1, 1, 10, '300', 5, 4, 10);
INSERT INTO SOL_OPER_PROVEEDORES (Id, CI_SOLICITUD_DE, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO,
    C_GARANTIA, CI_SERTEC, CI_OPERPROV, T_NOMBRE) VALUES (7803, 1, 1, 10, '300', 5, 4, 11, 'Prov');
INSERT INTO SOL_PARCELAS_API (Id, CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, RECINTO,
    N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR, CI_UHC) VALUES (7901, 2, 1, 23, 901, '2', 2.5, 'HAS.', 1, 57);
INSERT INTO SOL_DOCUMENTOS (Id, CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO)
    VALUES (7902, 1, 8, '2019-04-01', 'S'), (7903, 2, 3, NULL, 'N');
INSERT INTO SOL_PARAMETROS_DOC_MODIFICACION (Id, CI_SOLICITUD, T_CHECKESTATUTOS, T_CHECKOTRAS,
    T_OTRAS, T_MODIFICACIONES, T_DOCOTRAS, T_DOCENTIDADCERT, T_OTRAS2)
    VALUES (7904, 1, 'S', 'S', 'Cambio de sede', 'Nueva sede', 'S', NULL, 'Acta');
)";

const char* const kTablasSolicitud[] = {
    "SOLICITUDES",
    "SOL_SERVICIOS_TECNICOS",
    "SOL_TITULOS_SSTT",
    "SOL_ACTIVIDADES",
    "SOL_ACTIVIDADES_M",
    "SOL_PRODUCTORES_API",
    "SOL_UHCS",
    "SOL_UNIDADES_AGROLOGICAS",
    "SOL_APIS_UNION",
    "SOL_EXPLOTACIONES_AGRARIAS",
    "SOL_GARANTIA_ACTIVIDADES",
    "SOL_MARCAS_COMERCIALES",
    "SOL_MARCAS_COMERCIALES_M",
    "SOL_NOTIFICACIONES_API",
    "SOL_OPER_MANIPULADORES",
    "SOL_OPER_MANIPULADORES_M",
    "SOL_OPER_PROVEEDORES",
    "SOL_PARCELAS_API",
    "SOL_DOCUMENTOS",
    "SOL_PARAMETROS_DOC_MODIFICACION",
};

using Filas = QList<QVariantList>;

Filas filas(db::Connection& c, const QString& tabla) {
    Filas r;
    db::Statement st = c.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY Id").arg(tabla));
    while (st.step()) {
        QVariantList fila;
        for (int i = 0; i < st.columnCount(); ++i) fila << st.value(i);
        r << fila;
    }
    return r;
}

// Every request table's rows, by table.
QMap<QString, Filas> contenido(db::Connection& c) {
    QMap<QString, Filas> r;
    for (const char* t : kTablasSolicitud) r.insert(QString::fromLatin1(t), filas(c, t));
    return r;
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se puede leer>");
}

// Leaves the database at `ruta` as a crash in the middle of a write would: pages of an
// uncommitted change spilled into the file, and beside it the journal that undoes them.
void dejarAMedioEscribir(const QString& ruta, const QString& clave, const QString& cambio) {
    QByteArray diario, base;
    {
        auto c = db::Connection::open(ruta, clave);
        c->exec(QStringLiteral("PRAGMA cache_size = 2"));
        c->exec(QStringLiteral("BEGIN"));
        c->exec(cambio);
        diario = leer(ruta + QStringLiteral("-journal"));
        base = leer(ruta);
        c->exec(QStringLiteral("ROLLBACK"));
    }
    ASSERT_FALSE(diario.isEmpty());
    for (const auto& [destino, bytes] :
         {std::pair{ruta, base}, {ruta + QStringLiteral("-journal"), diario}}) {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
}

QString integridad(const QString& ruta, const QString& clave) {
    return db::Connection::open(ruta, clave)
        ->scalar(QStringLiteral("PRAGMA integrity_check"))
        .toString();
}

// Records what the progress window is told.
struct Progreso {
    QStringList textos;
    int valor = -1;
    int maximo = -1;
};

class TrabajandoRegistrado : public Trabajando {
  public:
    explicit TrabajandoRegistrado(Progreso& p) : p_(p) {}

  protected:
    void actualizar() override {
        if (!texto().isEmpty() && (p_.textos.isEmpty() || p_.textos.last() != texto()))
            p_.textos << texto();
        p_.valor = valor();
        p_.maximo = maximo();
    }

  private:
    Progreso& p_;
};

// File operations that fail once on the named operation and file.
class FicherosConFallo : public OperacionesFichero {
  public:
    FicherosConFallo(QString operacion, QString fichero)
        : operacion_(std::move(operacion)), fichero_(std::move(fichero)) {}

    bool copiar(const QString& o, const QString& d, QString* m) override {
        return falla(QStringLiteral("copiar"), d, m) ? false : OperacionesFichero::copiar(o, d, m);
    }
    bool reemplazar(const QString& o, const QString& d, QString* m) override {
        return falla(QStringLiteral("reemplazar"), d, m) ? false
                                                         : OperacionesFichero::reemplazar(o, d, m);
    }
    bool borrar(const QString& r, QString* m) override {
        return falla(QStringLiteral("borrar"), r, m) ? false : OperacionesFichero::borrar(r, m);
    }
    bool vaciar(const QString& r, QString* m) override {
        return falla(QStringLiteral("vaciar"), r, m) ? false : OperacionesFichero::vaciar(r, m);
    }
    bool fallado = false;

  private:
    bool falla(const QString& operacion, const QString& ruta, QString* motivo) {
        if (fallado || operacion != operacion_ ||
            QFileInfo(ruta).fileName().compare(fichero_, Qt::CaseInsensitive) != 0)
            return false;
        fallado = true;
        if (motivo) *motivo = QStringLiteral("disco lleno");
        return true;
    }
    QString operacion_;
    QString fichero_;
};

class Migracion : public ::testing::Test {
  protected:
    // The program folder in a new folder of `dentroDe` (by default the system's temporary one).
    explicit Migracion(const QString& dentroDe = {}) : carpeta(true, dentroDe) {}

    test::CarpetaTemporal carpeta;
    test::GuionInstalado guion;
    Progreso progreso;
    FabricaTrabajando fabrica{[this] { return std::make_unique<TrabajandoRegistrado>(progreso); }};

    void TearDown() override {
        EXPECT_EQ(gBaseDatos, nullptr) << "the migration left the database open";
    }

    QString fichero(const QString& nombre) const { return carpeta.fichero(nombre); }

    // A new installation over a previous database of that version holding the requests above.
    void instalar(const QString& versionAnterior = QStringLiteral("2.0.2")) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), fichero("PI_NEW.MDB")));
        // The rules are shown on the fixture's municipalities alone, not the sample set.
        db::Connection::open(fichero("PI_NEW.MDB"), carpeta.clave())
            ->exec(QStringLiteral("DELETE FROM MUNICIPIOS"));
        escribirIndicador("instalado\r\n");
        auto c = carpeta.abrir();
        c->exec(QString::fromUtf8(kSolicitudesAnteriores));
        c->execute(QStringLiteral("UPDATE VERSIONES SET VERSION_EXE = ?"), {versionAnterior});
        anteriores = contenido(*c);
    }

    void escribirIndicador(const QByteArray& texto) {
        QFile f(fichero("VPIFLAG.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }

    bool migrar(std::unique_ptr<OperacionesFichero> ops = nullptr) {
        return cMigracion(std::move(ops), {}, fabrica).EjecutarMigracion();
    }

    qint64 tamanoIndicador() const { return QFileInfo(fichero("VPIFLAG.TXT")).size(); }

    // The database at `ruta` opens and holds exactly the previous requests.
    void conservaLasSolicitudes(const QString& ruta) {
        auto c = db::Connection::open(ruta, carpeta.clave());
        EXPECT_EQ(contenido(*c), anteriores) << qPrintable(ruta);
    }

    QString version(const QString& ruta) {
        return db::Connection::open(ruta, carpeta.clave())
            ->scalar(QStringLiteral("SELECT VERSION_EXE FROM VERSIONES"))
            .toString();
    }

    // Every file of the program folder with its bytes.
    QMap<QString, QByteArray> bytes() const {
        QMap<QString, QByteArray> r;
        for (const QString& f : QDir(carpeta.ruta()).entryList(QDir::Files))
            r.insert(f, leer(fichero(f)));
        return r;
    }

    // The program folder as the fixture gives it: the default database and its key only.
    void empezarDeNuevo() {
        for (const QString& f : QDir(carpeta.ruta()).entryList(QDir::Files))
            if (f != QLatin1String("pi.ini")) {
                ASSERT_TRUE(QFile::remove(fichero(f)));
            }
        ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), carpeta.rutaBaseDatos()));
        QFile::setPermissions(carpeta.rutaBaseDatos(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QStringList ficheros() const {
        QStringList r = QDir(carpeta.ruta()).entryList(QDir::Files, QDir::Name);
        r.removeAll(QStringLiteral("pi.ini"));
        return r;
    }

    QMap<QString, Filas> anteriores;
};

// ---------------------------------------------------------------- versions

TEST(NumeroVersion, PointsRemovedAndDigitsReadAsOneNumber) {
    const struct {
        const char* texto;
        int numero;  // 0: not a version
    } casos[] = {
        {"2.0.2", 202},   {"3.0.0", 300},     {"4.0.0", 400}, {"2.0.12", 2012}, {"2.10.0", 2100},
        {" 2.0.3 ", 203}, {"1.0", 0},         {"0.9.9", 0},   {"", 0},          {"2.0.x", 0},
        {"-2.0.2", 0},    {"3.27.67", 32767}, {"3.27.68", 0}, {"99.9.9.9", 0},
    };
    for (const auto& c : casos) {
        const auto n = numeroVersion(QString::fromLatin1(c.texto));
        EXPECT_EQ(n.value_or(0), c.numero) << c.texto;
    }
}

// ---------------------------------------------------------------- the protocol

TEST_F(Migracion, WithoutTheFlagFileTheProgramEnds) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), fichero("PI_NEW.MDB")));
    const QStringList antes = ficheros();
    guion->esperaMensaje("[EI002] Se ha detectado un posible error en la instalación");
    EXPECT_FALSE(migrar());
    EXPECT_EQ(ficheros(), antes);
}

TEST_F(Migracion, AFlagEmptyOrBeginningWithALineBreakIsNotPending) {
    instalar();
    for (const QByteArray& texto : {QByteArray(), QByteArray("\r\nx"), QByteArray("\nx")}) {
        escribirIndicador(texto);
        const QStringList antes = ficheros();
        EXPECT_TRUE(migrar());
        EXPECT_EQ(ficheros(), antes);
        EXPECT_EQ(leer(fichero("VPIFLAG.TXT")), texto);
    }
    conservaLasSolicitudes(carpeta.rutaBaseDatos());
}

TEST_F(Migracion, APendingFlagWithoutTheNewDatabaseEndsBeforeLookingAtTheOldOne) {
    escribirIndicador("instalado");
    QFile::remove(carpeta.rutaBaseDatos());
    guion->esperaMensaje("[EI001] Se ha detectado un posible error en la instalación");
    EXPECT_FALSE(migrar());
    EXPECT_EQ(ficheros(), QStringList{"VPIFLAG.TXT"});
    EXPECT_GT(tamanoIndicador(), 0);
}

// Another account that may write the program folder puts a link to a file of the user's, or a
// pipe, where the flag goes. The start-up neither reads, empties nor waits on it: it stops with
// a message that says what stands there, and the file it points to and the databases stay as
// they were.
TEST_F(Migracion, AFlagThatIsALinkOrAPipeIsNeitherReadNorEmptied) {
    ASSERT_NO_FATAL_FAILURE(instalar());
    QTemporaryDir fuera;
    const QString privado = fuera.filePath(QStringLiteral("privado"));
    ASSERT_TRUE(test::escribirFichero(privado, "instalado\r\n"));
    const QString indicador = fichero("VPIFLAG.TXT");
    const QByteArray nombre = QFile::encodeName(indicador);
    const QMap<QString, QByteArray> antes = bytes();
    int escritor = -1;
    const QString enlace = QStringLiteral("es un enlace a otro fichero, y el programa no lo sigue");
    const struct {
        const char* nombre;
        std::function<bool()> poner;
        QString motivo;
    } casos[] = {
        {"a link to a file of the user's", [&] { return QFile::link(privado, indicador); }, enlace},
        // Written to, so that a reader would take it for pending.
        {"a pipe",
         [&] {
             escritor = ::mkfifo(nombre.constData(), 0666) == 0
                            ? ::open(nombre.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)
                            : -1;
             return escritor >= 0 && ::write(escritor, "instalado\r\n", 11) == 11;
         },
         QStringLiteral("no es un fichero, y el programa no lo abre")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(QFile::remove(indicador));
        ASSERT_TRUE(c.poner());
        guion->esperaMensaje(QStringLiteral("No se ha podido leer el fichero VPIFLAG.TXT: ") +
                             c.motivo + QLatin1Char('.'));
        EXPECT_FALSE(migrar());
        guion->verificar();
        EXPECT_EQ(leer(privado), QByteArray("instalado\r\n"));
        QMap<QString, QByteArray> despues = bytes();
        despues.remove(QStringLiteral("VPIFLAG.TXT"));
        QMap<QString, QByteArray> esperado = antes;
        esperado.remove(QStringLiteral("VPIFLAG.TXT"));
        EXPECT_TRUE(despues == esperado) << "a database or another file changed";
        // Emptying it on its own goes through neither.
        QString motivo;
        EXPECT_FALSE(OperacionesFichero().vaciar(indicador, &motivo));
        EXPECT_EQ(motivo, c.motivo);
        EXPECT_EQ(leer(privado), QByteArray("instalado\r\n"));
        if (escritor >= 0) {
            char resto[16];
            EXPECT_EQ(::read(escritor, resto, sizeof resto), 11) << "the pipe was read";
            ::close(escritor);
            escritor = -1;
        }
    }
}

// The flag is another name of a file of the user's, or another account's file open to all: the
// migration puts the new database in place, but empties neither, and says why.
TEST_F(Migracion, AFlagWithAnotherNameOrOfAnotherAccountIsNotEmptied) {
    QTemporaryDir fuera;
    const QString privado = fuera.filePath(QStringLiteral("privado"));
    const QString indicador = fichero("VPIFLAG.TXT");
    const QByteArray nombre = QFile::encodeName(indicador);
    struct Caso {
        const char* nombre;
        std::function<bool()> poner;
        const char* motivo;
    };
    std::vector<Caso> casos = {
        {"another name of a file of the user's",
         [&] { return ::link(QFile::encodeName(privado).constData(), nombre.constData()) == 0; },
         "es un enlace duro a otro fichero, y el programa no lo escribe"},
    };
    if (::geteuid() == 0)
        casos.push_back({"another account's file open to all",
                         [&] {
                             return test::escribirFichero(indicador, "instalado\r\n") &&
                                    ::chown(nombre.constData(), 65534, 65534) == 0 &&
                                    ::chmod(nombre.constData(), 0666) == 0;
                         },
                         "es de otra cuenta del equipo, y el programa no lo escribe"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(carpeta.rutaBaseDatos());
        QFile::remove(indicador);
        QFile::remove(fichero("PI_NEW.MDB"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), fichero("PI_NEW.MDB")));
        ASSERT_TRUE(test::escribirFichero(privado, "instalado\r\n"));
        ASSERT_TRUE(c.poner());
        guion->esperaMensaje(QStringLiteral("La base de datos nueva ya está en uso, pero no se ha "
                                            "podido vaciar el fichero VPIFLAG.TXT: ") +
                             QString::fromUtf8(c.motivo) + QLatin1Char('.'));
        EXPECT_FALSE(migrar());
        guion->verificar();
        EXPECT_TRUE(QFileInfo::exists(carpeta.rutaBaseDatos()));
        EXPECT_EQ(leer(privado), QByteArray("instalado\r\n"));
        EXPECT_EQ(leer(indicador), QByteArray("instalado\r\n"));
    }
}

TEST_F(Migracion, AFirstInstallationPutsAWritableCopyOfTheNewDatabaseInPlaceWithoutAsking) {
    QFile::remove(carpeta.rutaBaseDatos());
    // The names as the installation may spell them, and the new database read-only.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), fichero("pi_new.mdb")));
    QFile::setPermissions(fichero("pi_new.mdb"), QFile::ReadOwner);
    QFile f(fichero("VpiFlag.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1");
    f.close();

    EXPECT_TRUE(migrar());
    EXPECT_EQ(ficheros(), (QStringList{"VpiFlag.txt", "pi.mdb", "pi_new.mdb"}));
    EXPECT_EQ(QFileInfo(fichero("VpiFlag.txt")).size(), 0);
    EXPECT_EQ(leer(carpeta.rutaBaseDatos()), leer(fichero("pi_new.mdb")));
    auto c = carpeta.abrir();  // opens read-write
    c->execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC) VALUES (1, 1)"));
}

TEST_F(Migracion, AnsweringNoKeepsThePreviousDatabaseAndStartsEmpty) {
    instalar(QStringLiteral("3.0.0"));
    guion->esperaSistema(kPregunta, Respuesta::No);
    EXPECT_TRUE(migrar());
    conservaLasSolicitudes(fichero("PI_OLD0.MDB"));
    EXPECT_EQ(version(carpeta.rutaBaseDatos()), QStringLiteral("4.0.0"));
    EXPECT_EQ(carpeta.abrir()->scalar(QStringLiteral("SELECT count(*) FROM SOLICITUDES")), 0);
    EXPECT_EQ(tamanoIndicador(), 0);
    EXPECT_EQ(ficheros(), (QStringList{"PI_NEW.MDB", "PI_OLD0.MDB", "VPIFLAG.TXT", "pi.mdb"}));

    // A later No keeps that database under the same number with a suffix, PI_OLD0 untouched.
    // By then pi.mdb holds the version of the program that used it, older than the one installed.
    const QByteArray primera = leer(fichero("PI_OLD0.MDB"));
    carpeta.abrir()->exec(QStringLiteral("UPDATE VERSIONES SET VERSION_EXE = '3.0.0'"));
    escribirIndicador("otra instalación");
    guion->esperaSistema(kPregunta, Respuesta::No);
    EXPECT_TRUE(migrar());
    EXPECT_EQ(leer(fichero("PI_OLD0.MDB")), primera);
    EXPECT_TRUE(QFileInfo::exists(fichero("PI_OLD0_1.MDB")));
    EXPECT_FALSE(QFileInfo::exists(fichero("PI_OLD1.MDB")));
}

TEST_F(Migracion, AnsweringYesCarriesEveryRequestOverAndKeepsThePreviousDatabase) {
    instalar();
    // Leftovers of earlier runs: a work copy, and a previous database kept under the same number.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), fichero("PI_TMP.MDB")));
    {
        QFile f(fichero("PI_OLD202.MDB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("guardada antes");
    }
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaSistema("Finalizada migración de datos con éxito.", Respuesta::Aceptar);

    EXPECT_TRUE(migrar());
    EXPECT_EQ(guion->llamadas().front().extra, QStringLiteral("ZERVA"));
    // The kept name always shows the version: a suffix, never the next number.
    EXPECT_EQ(ficheros(), (QStringList{"PI_NEW.MDB", "PI_OLD202.MDB", "PI_OLD202_1.MDB",
                                       "VPIFLAG.TXT", "pi.mdb"}));
    EXPECT_EQ(leer(fichero("PI_OLD202.MDB")), QByteArray("guardada antes"));
    conservaLasSolicitudes(fichero("PI_OLD202_1.MDB"));
    EXPECT_EQ(version(fichero("PI_OLD202_1.MDB")), QStringLiteral("2.0.2"));
    EXPECT_EQ(version(carpeta.rutaBaseDatos()), QStringLiteral("4.0.0"));
    EXPECT_EQ(tamanoIndicador(), 0);

    // Every request with its keys and row ids; the tables the migration brings up to date
    // are checked on their own below.
    auto nueva = carpeta.abrir();
    const auto migrado = contenido(*nueva);
    for (const auto& tabla : migrado.keys()) {
        if (tabla == "SOL_PRODUCTORES_API" || tabla == "SOL_EXPLOTACIONES_AGRARIAS" ||
            tabla == "SOL_PARAMETROS_DOC_MODIFICACION")
            EXPECT_EQ(migrado[tabla].size(), anteriores[tabla].size()) << qPrintable(tabla);
        else
            EXPECT_EQ(migrado[tabla], anteriores[tabla]) << qPrintable(tabla);
    }

    EXPECT_EQ(progreso.maximo, 200);
    EXPECT_EQ(progreso.valor, 200);
    ASSERT_GE(progreso.textos.size(), 22);
    EXPECT_EQ(progreso.textos.first(), QStringLiteral("Iniciando migración..."));
    EXPECT_EQ(progreso.textos[1], QStringLiteral("Migrando datos de Solicitudes..."));
    EXPECT_TRUE(
        progreso.textos.contains(QStringLiteral("Migrando datos de Parametros Documentos...")));
    EXPECT_EQ(progreso.textos.last(), QStringLiteral("Finalizada migración"));
}

TEST_F(Migracion, APreviousVersionBelow202IsRefusedAndLeftAsItWas) {
    instalar(QStringLiteral("2.0.1"));
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaMensaje(
        "[EI003] La migración de datos solo está disponible para la versión 2.0.2");
    EXPECT_FALSE(migrar());
    conservaLasSolicitudes(carpeta.rutaBaseDatos());
    EXPECT_GT(tamanoIndicador(), 0);
    EXPECT_FALSE(QFileInfo::exists(fichero("PI_OLD201.MDB")));
}

TEST(MigracionVersion, AVersionThatCannotBeReadFailsWithItsOwnMessage) {
    for (const char* texto : {"1.0", "dos", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(texto ? texto : "no row");
        test::CarpetaTemporal carpeta;
        test::GuionInstalado guion;
        ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), carpeta.fichero("PI_NEW.MDB")));
        QFile f(carpeta.fichero("VPIFLAG.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        auto c = carpeta.abrir();
        if (texto)
            c->execute(QStringLiteral("UPDATE VERSIONES SET VERSION_EXE = ?"), {QString(texto)});
        else
            c->exec(QStringLiteral("DELETE FROM VERSIONES"));
        c.reset();
        guion->esperaSistema(kPregunta, Respuesta::Si);
        guion->esperaMensaje(
            "Error al obtener la versión. Compruebe que la instalación se ha realizado "
            "correctamente.");
        EXPECT_FALSE(cMigracion().EjecutarMigracion());
        EXPECT_GT(QFileInfo(carpeta.fichero("VPIFLAG.TXT")).size(), 0);
        EXPECT_EQ(QDir(carpeta.ruta()).entryList({"PI_OLD*"}, QDir::Files), QStringList());
    }
}

TEST_F(Migracion, AColumnTheNewDatabaseLacksFailsItsStepAndLeavesThePreviousDatabase) {
    instalar();
    carpeta.abrir()->exec(QStringLiteral("ALTER TABLE SOL_UHCS ADD COLUMN T_COLOR TEXT"));
    anteriores = contenido(*carpeta.abrir());
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaMensaje("Error en la copia de datos de UHC.");
    EXPECT_FALSE(migrar());
    conservaLasSolicitudes(carpeta.rutaBaseDatos());
    EXPECT_GT(tamanoIndicador(), 0);
    EXPECT_FALSE(QFileInfo::exists(fichero("PI_OLD202.MDB")));

    // The next start asks again and, once the new database has the column, succeeds.
    auto nueva = db::Connection::open(fichero("PI_NEW.MDB"), carpeta.clave());
    nueva->exec(QStringLiteral("ALTER TABLE SOL_UHCS ADD COLUMN T_COLOR TEXT"));
    nueva.reset();
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaSistema("Finalizada migración", Respuesta::Aceptar);
    EXPECT_TRUE(migrar());
    EXPECT_EQ(filas(*carpeta.abrir(), "SOL_UHCS"), anteriores["SOL_UHCS"]);
}

TEST_F(Migracion, APreviousDatabaseThatDoesNotOpenIsNeverRemoved) {
    instalar();
    const QByteArray ilegible("esto no es una base de datos");
    {
        QFile f(carpeta.rutaBaseDatos());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ilegible);
    }
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaMensaje("No se reconoce el formato de la base de datos");
    EXPECT_FALSE(migrar());
    EXPECT_EQ(leer(carpeta.rutaBaseDatos()), ilegible);
    EXPECT_GT(tamanoIndicador(), 0);

    // Starting without its data keeps it, as it is, beside the new database; the engine's file
    // beside it never reaches the new database.
    {
        QFile f(carpeta.rutaBaseDatos() + QStringLiteral("-journal"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("diario ajeno");
    }
    guion->esperaSistema(kPregunta, Respuesta::No);
    EXPECT_TRUE(migrar());
    EXPECT_EQ(leer(fichero("PI_OLD0.MDB")), ilegible);
    EXPECT_FALSE(QFileInfo::exists(carpeta.rutaBaseDatos() + QStringLiteral("-journal")));
    EXPECT_EQ(integridad(carpeta.rutaBaseDatos(), carpeta.clave()), QStringLiteral("ok"));
    EXPECT_EQ(version(carpeta.rutaBaseDatos()), QStringLiteral("4.0.0"));
}

// A crash in the middle of a write leaves pi.mdb half written beside the journal that undoes
// it. Keeping the previous database must keep it as it was committed, and the journal must not
// be played into the new database that takes its name.
TEST_F(Migracion, APreviousDatabaseLeftMidWriteIsKeptAsCommitted) {
    instalar(QStringLiteral("3.0.0"));
    {
        auto c = carpeta.abrir();
        db::Transaction tr(*c);
        for (int i = 0; i < 400; ++i)
            c->execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) "
                                      "VALUES (2, ?, ?)"),
                       {i + 100, QString(900, QLatin1Char('a'))});
        tr.commit();
        anteriores = contenido(*c);
    }
    dejarAMedioEscribir(carpeta.rutaBaseDatos(), carpeta.clave(),
                        QStringLiteral("UPDATE SOL_UHCS SET D_UHC = replace(D_UHC, 'a', 'b')"));
    guion->esperaSistema(kPregunta, Respuesta::No);
    EXPECT_TRUE(migrar());

    conservaLasSolicitudes(fichero("PI_OLD0.MDB"));
    EXPECT_EQ(integridad(carpeta.rutaBaseDatos(), carpeta.clave()), QStringLiteral("ok"));
    EXPECT_EQ(carpeta.abrir()->scalar(QStringLiteral("SELECT count(*) FROM SOL_UHCS")).toInt(), 0);
    EXPECT_EQ(version(carpeta.rutaBaseDatos()), QStringLiteral("4.0.0"));
}

// A killed migration leaves its work copy half filled with the journal beside it. The next run
// makes a fresh copy: the journal must go with the old one, not be played into the new.
TEST_F(Migracion, AWorkCopyJournalLeftByAKilledRunIsNotPlayedIntoTheFreshCopy) {
    instalar();
    const QString trabajo = fichero("PI_TMP.MDB");
    ASSERT_TRUE(QFile::copy(fichero("PI_NEW.MDB"), trabajo));
    {
        auto c = db::Connection::open(trabajo, carpeta.clave());
        db::Transaction tr(*c);
        for (int i = 0; i < 300; ++i)
            c->execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) "
                                      "VALUES (9, ?, ?)"),
                       {i, QString(900, QLatin1Char('u'))});
        tr.commit();
    }
    dejarAMedioEscribir(trabajo, carpeta.clave(), QStringLiteral("DELETE FROM SOL_UHCS"));

    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaSistema("Finalizada migración de datos con éxito.", Respuesta::Aceptar);
    EXPECT_TRUE(migrar());
    EXPECT_EQ(integridad(carpeta.rutaBaseDatos(), carpeta.clave()), QStringLiteral("ok"));
    EXPECT_EQ(filas(*carpeta.abrir(), "SOL_UHCS"), anteriores["SOL_UHCS"]);
    EXPECT_EQ(ficheros(), (QStringList{"PI_NEW.MDB", "PI_OLD202.MDB", "VPIFLAG.TXT", "pi.mdb"}));
}

// A work copy that fails the engine's check never takes the place of pi.mdb.
TEST_F(Migracion, AWorkCopyThatFailsTheCheckLeavesThePreviousDatabaseInPlace) {
    instalar();
    // The damage: a few bytes of the new database's last page overwritten.
    {
        QFile f(fichero("PI_NEW.MDB"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(f.size() - 100));
        f.write(QByteArray(16, '\x5a'));
    }
    guion->esperaSistema(kPregunta, Respuesta::No);
    guion->esperaMensaje("(PI_TMP.MDB) está dañada");
    EXPECT_FALSE(migrar());
    EXPECT_TRUE(guion->llamadas().back().texto.contains("se conserva sin cambios"));
    conservaLasSolicitudes(carpeta.rutaBaseDatos());
    EXPECT_GT(tamanoIndicador(), 0);
    EXPECT_FALSE(QFileInfo::exists(fichero("PI_OLD0.MDB")));
}

// The question has no escape answer: Esc and the close box leave it open, and only "Sí" or
// "No" end it. An answer that is neither (none at all) changes nothing.
TEST_F(Migracion, TheQuestionEndsOnlyWithYesOrNo) {
    instalar();
    guion->esperaSistema(kPregunta, Respuesta::Ninguna);
    EXPECT_FALSE(migrar());
    EXPECT_EQ(guion->llamadas().back().botones, static_cast<int>(Botones::SiNoSinEscape));
    conservaLasSolicitudes(carpeta.rutaBaseDatos());
    EXPECT_GT(tamanoIndicador(), 0);
    EXPECT_EQ(ficheros(), (QStringList{"PI_NEW.MDB", "VPIFLAG.TXT", "pi.mdb"}));

    auto anterior = fijarInteraccion(std::make_unique<InteraccionQt>());
    bool migrada = false;
    test::conModal([&] { migrada = migrar(); },
                   [](QWidget* w) {
                       QTest::keyClick(w, Qt::Key_Escape);
                       w->close();
                       QApplication::processEvents();
                       EXPECT_TRUE(w->isVisible()) << "Esc or the close box ended the question";
                       for (auto* b : w->findChildren<QAbstractButton*>())
                           if (b->text() == QStringLiteral("No")) b->click();
                   });
    fijarInteraccion(std::move(anterior));
    EXPECT_TRUE(migrada);
    conservaLasSolicitudes(fichero("PI_OLD0.MDB"));
}

// Every file step that can fail, for both answers: the migration stops with False, says so,
// and the previous database is still pi.mdb with all its requests, the flag still pending.
TEST_F(Migracion, AFailedFileStepStopsWithThePreviousDatabaseInPlace) {
    const struct {
        Respuesta respuesta;
        const char* operacion;
        const char* fichero;
        const char* mensaje;
    } casos[] = {
        {Respuesta::Si, "borrar", "PI_TMP.MDB", "No se ha podido copiar PI_NEW.MDB en PI_TMP.MDB"},
        {Respuesta::Si, "copiar", "PI_TMP.MDB", "No se ha podido copiar PI_NEW.MDB en PI_TMP.MDB"},
        {Respuesta::Si, "copiar", "PI_OLD202.MDB", "No se ha podido guardar una copia"},
        {Respuesta::Si, "reemplazar", "pi.mdb", "No se ha podido poner la base de datos nueva"},
        {Respuesta::No, "borrar", "PI_TMP.MDB", "No se ha podido copiar PI_NEW.MDB en PI_TMP.MDB"},
        {Respuesta::No, "copiar", "PI_TMP.MDB", "No se ha podido copiar PI_NEW.MDB en PI_TMP.MDB"},
        {Respuesta::No, "copiar", "PI_OLD0.MDB", "No se ha podido guardar una copia"},
        {Respuesta::No, "reemplazar", "pi.mdb", "No se ha podido poner la base de datos nueva"},
    };
    instalar();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.respuesta == Respuesta::Si ? "Yes, " : "No, ") + c.operacion +
                     " " + c.fichero);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), fichero("PI_TMP.MDB")));
        guion->esperaSistema(kPregunta, c.respuesta);
        guion->esperaMensaje(c.mensaje);
        auto ops = std::make_unique<FicherosConFallo>(c.operacion, c.fichero);
        auto* visto = ops.get();
        cMigracion migracion(std::move(ops), {}, fabrica);
        EXPECT_FALSE(migracion.EjecutarMigracion());
        EXPECT_TRUE(visto->fallado);
        guion->verificar();
        EXPECT_TRUE(guion->llamadas().back().texto.contains("se conserva sin cambios"));
        conservaLasSolicitudes(carpeta.rutaBaseDatos());
        EXPECT_EQ(version(carpeta.rutaBaseDatos()), QStringLiteral("2.0.2"));
        EXPECT_GT(tamanoIndicador(), 0);
        EXPECT_FALSE(QFileInfo::exists(fichero("PI_OLD202.MDB")));
        EXPECT_FALSE(QFileInfo::exists(fichero("PI_OLD0.MDB")));
        QFile::remove(fichero("PI_TMP.MDB"));
    }
}

// The flag is emptied last: when that fails the new database is in place, the previous one is
// kept, and the next start, finding the new database in place, only empties the flag.
TEST_F(Migracion, AFlagThatCannotBeEmptiedIsEmptiedAtTheNextStart) {
    instalar();
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaSistema("Finalizada migración", Respuesta::Aceptar);
    guion->esperaMensaje("no se ha podido vaciar el fichero VPIFLAG.TXT");
    EXPECT_FALSE(migrar(std::make_unique<FicherosConFallo>("vaciar", "VPIFLAG.TXT")));
    conservaLasSolicitudes(fichero("PI_OLD202.MDB"));
    EXPECT_GT(tamanoIndicador(), 0);
    guion->verificar();

    const QByteArray migrada = leer(carpeta.rutaBaseDatos());
    EXPECT_TRUE(migrar());
    EXPECT_EQ(tamanoIndicador(), 0);
    EXPECT_EQ(leer(carpeta.rutaBaseDatos()), migrada);
    EXPECT_EQ(ficheros(), (QStringList{"PI_NEW.MDB", "PI_OLD202.MDB", "VPIFLAG.TXT", "pi.mdb"}));
    conservaLasSolicitudes(fichero("PI_OLD202.MDB"));
}

// Stopped after pi.mdb is in place but before the flag is emptied (a kill, a power cut), a
// run leaves the flag pending beside its own result. The next start takes the migration as
// finished: no question, no further copy, and pi.mdb with every row and every producer's
// municipality as that run left it.
TEST_F(Migracion, AMigrationMeetingItsOwnResultOnlyEmptiesTheFlag) {
    const struct {
        const char* caso;
        Respuesta respuesta;  // Ninguna: a first installation, which asks nothing
    } casos[] = {
        {"yes", Respuesta::Si},
        {"no", Respuesta::No},
        {"first installation", Respuesta::Ninguna},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_NO_FATAL_FAILURE(empezarDeNuevo());
        ASSERT_NO_FATAL_FAILURE(instalar());
        if (c.respuesta == Respuesta::Ninguna) {
            ASSERT_TRUE(QFile::remove(carpeta.rutaBaseDatos()));
        } else {
            guion->esperaSistema(kPregunta, c.respuesta);
            if (c.respuesta == Respuesta::Si)
                guion->esperaSistema("Finalizada migración", Respuesta::Aceptar);
        }
        ASSERT_TRUE(migrar());
        guion->verificar();
        const auto migrado = contenido(*carpeta.abrir());
        QMap<QString, QByteArray> esperado = bytes();
        escribirIndicador("instalado\r\n");

        EXPECT_TRUE(migrar());
        EXPECT_EQ(contenido(*carpeta.abrir()), migrado);
        // Nothing else written, kept or removed.
        esperado[QStringLiteral("VPIFLAG.TXT")].clear();
        const QMap<QString, QByteArray> hallado = bytes();
        EXPECT_EQ(hallado.keys(), esperado.keys());
        EXPECT_TRUE(hallado == esperado);
    }
}

TEST_F(Migracion, ADatabaseOfAnOlderSchemaIsCarriedOverWithWhatItLacked) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(PI_DEFAULT_DB), fichero("PI_NEW.MDB")));
    escribirIndicador("instalado\r\n");
    ASSERT_TRUE(QFile::remove(carpeta.rutaBaseDatos()));
    {
        QFile guionAntiguo(QStringLiteral(PI_TEST_DATA "/db/esquema_2_0_2.sql"));
        ASSERT_TRUE(guionAntiguo.open(QIODevice::ReadOnly));
        db::Connection::create(carpeta.rutaBaseDatos(), carpeta.clave())
            ->exec(QString::fromUtf8(guionAntiguo.readAll()));
    }
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaSistema("Finalizada migración", Respuesta::Aceptar);
    ASSERT_TRUE(migrar());
    EXPECT_TRUE(QFileInfo::exists(fichero("PI_OLD202.MDB")));

    auto c = carpeta.abrir();
    const auto texto = [&](const char* sql) {
        return c->scalar(QString::fromUtf8(sql)).toString();
    };
    EXPECT_EQ(texto("SELECT group_concat(CI_SOLICITUD || T_CIFNIF_TIT || C_MUNICIPIO, ',') "
                    "FROM (SELECT * FROM SOLICITUDES ORDER BY Id)"),
              QStringLiteral("1B111111115,2G222222225"));
    // The declaration gets every check and document column it lacked.
    EXPECT_EQ(texto("SELECT Id || ':' || T_CHECKESTATUTOS || T_CHECKOTRAS || T_DOCESTATUTOS || "
                    "T_DOCENTIDADCERT || T_DOCOTRAS || '[' || T_OTRAS || T_MODIFICACIONES || "
                    "T_OTRAS2 || ']' FROM SOL_PARAMETROS_DOC_MODIFICACION"),
              QStringLiteral("6101:NNNNN[]"));
    // A yes/no that held Null holds No.
    EXPECT_EQ(texto("SELECT group_concat(T_NOMBRE_ST || DIRECTOR || T_PLANESTUDIOS, ',') "
                    "FROM (SELECT * FROM SOL_SERVICIOS_TECNICOS ORDER BY Id)"),
              QStringLiteral("Ana10,Luis00"));
    EXPECT_EQ(texto("SELECT group_concat(T_NOMBRE || C_MUNICIPIO || L_ROTACION, ',') "
                    "FROM (SELECT * FROM SOL_PRODUCTORES_API ORDER BY Id)"),
              QStringLiteral("Eva9051,Paco9050"));
    // The parcels without the enclosure they did not record; the sub-enclosure as a code.
    EXPECT_EQ(texto("SELECT ifnull(RECINTO, 'sin recinto') || ' ' || C_DIGOPC || ' ' || "
                    "typeof(C_DIGOPC) FROM SOL_EXPLOTACIONES_AGRARIAS"),
              QStringLiteral("sin recinto 1 text"));
    EXPECT_EQ(texto("SELECT count(*) FROM SOL_PARCELAS_API WHERE RECINTO IS NULL"),
              QStringLiteral("1"));
}

// A run stopped after it kept the previous database but before the new one took its place
// leaves that copy beside an unchanged pi.mdb. The next run keeps it as its own copy.
TEST_F(Migracion, ACopyOfThePreviousDatabaseLeftByAStoppedRunIsUsedAgain) {
    const struct {
        Respuesta respuesta;
        const char* conservada;
    } casos[] = {{Respuesta::Si, "PI_OLD202.MDB"}, {Respuesta::No, "PI_OLD0.MDB"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conservada);
        ASSERT_NO_FATAL_FAILURE(empezarDeNuevo());
        ASSERT_NO_FATAL_FAILURE(instalar());
        ASSERT_TRUE(QFile::copy(carpeta.rutaBaseDatos(), fichero(c.conservada)));
        guion->esperaSistema(kPregunta, c.respuesta);
        if (c.respuesta == Respuesta::Si)
            guion->esperaSistema("Finalizada migración", Respuesta::Aceptar);
        EXPECT_TRUE(migrar());
        guion->verificar();
        EXPECT_EQ(ficheros(),
                  (QStringList{"PI_NEW.MDB", c.conservada, "VPIFLAG.TXT", "pi.mdb"}));
        conservaLasSolicitudes(fichero(c.conservada));
        EXPECT_EQ(version(carpeta.rutaBaseDatos()), QStringLiteral("4.0.0"));
    }
}

// ---------------------------------------------------------------- a full disk

struct DiscoLleno {
    const char* caso;
    const char* anterior;           // what the previous database holds besides the requests
    qint64 (*libre)(qint64 nueva);  // the room left, from the size of PI_NEW.MDB
    const char* mensaje;            // %1: the program folder
};

[[maybe_unused]] void PrintTo(const DiscoLleno& d, std::ostream* os) {
    *os << d.caso;
}

struct ConDisco {
    test::DiscoPequeno disco;
};

// The program folder on a small disk of its own.
class MigracionDiscoLleno : public ConDisco,
                            public Migracion,
                            public ::testing::WithParamInterface<DiscoLleno> {
  protected:
    MigracionDiscoLleno() : Migracion(disco.carpeta()) {}
};

// Whichever file the disk has no room for, the migration says so naming it, removes what it
// wrote and leaves the previous database byte for byte; once there is room the next start
// carries the requests over.
TEST_P(MigracionDiscoLleno, TheFileWithoutRoomIsNamedAndThePreviousDatabaseStays) {
    if (!disco.montado()) GTEST_SKIP() << disco.motivo();
    const DiscoLleno& caso = GetParam();
    ASSERT_NO_FATAL_FAILURE(instalar());
    carpeta.abrir()->exec(QString::fromLatin1(caso.anterior));
    anteriores = contenido(*carpeta.abrir());
    const QByteArray anterior = leer(carpeta.rutaBaseDatos());
    disco.llenar(caso.libre(QFileInfo(fichero("PI_NEW.MDB")).size()));

    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaMensaje(QString::fromUtf8(caso.mensaje).arg(carpeta.ruta()));
    EXPECT_FALSE(migrar());
    guion->verificar();
    EXPECT_EQ(leer(carpeta.rutaBaseDatos()), anterior);
    EXPECT_EQ(ficheros(), (QStringList{"PI_NEW.MDB", "VPIFLAG.TXT", "pi.mdb"}));
    EXPECT_GT(tamanoIndicador(), 0);

    disco.vaciar();
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaSistema("Finalizada migración", Respuesta::Aceptar);
    EXPECT_TRUE(migrar());
    conservaLasSolicitudes(fichero("PI_OLD202.MDB"));
    EXPECT_EQ(filas(*carpeta.abrir(), "SOL_APIS_UNION"), anteriores["SOL_APIS_UNION"]);
}

INSTANTIATE_TEST_SUITE_P(
    Ficheros, MigracionDiscoLleno,
    ::testing::Values(
        DiscoLleno{"work copy", "", [](qint64 nueva) { return nueva / 2; },
                   "No se ha podido copiar PI_NEW.MDB en PI_TMP.MDB. No queda espacio en el "
                   "disco para escribir el fichero «%1/PI_TMP.MDB». La base de datos anterior se "
                   "conserva sin cambios."},
        // A megabyte of member APIs does not fit into the work copy.
        DiscoLleno{"request table",
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                   "INSERT INTO SOL_APIS_UNION (CI_SOLICITUD, C_REGISTRO_API, D_API) "
                   "SELECT 3, 'R' || i, printf('%.2000c', 'x') FROM n",
                   [](qint64 nueva) { return nueva + (256 << 10); },
                   "Error en la copia de datos de Unión Apis.\nNo queda espacio en el disco para "
                   "escribir el fichero «%1/PI_TMP.MDB»."},
        // A megabyte the copy does not carry over makes the previous database too big to keep.
        DiscoLleno{
            "kept copy",
            "CREATE TABLE RELLENO (X BLOB); INSERT INTO RELLENO VALUES (randomblob(1048576))",
            [](qint64 nueva) { return nueva + (256 << 10); },
            "No se ha podido guardar una copia de la base de datos anterior como "
            "PI_OLD202.MDB. No queda espacio en el disco para escribir el fichero "
            "«%1/PI_OLD202.MDB». La base de datos anterior se conserva sin cambios."}),
    [](const ::testing::TestParamInfo<DiscoLleno>& i) {
        return QString::fromLatin1(i.param.caso).replace(' ', '_').toStdString();
    });

// ---------------------------------------------------------------- what the copy brings up to date

struct Municipios {
    const char* version;
    QVariantList productores;  // C_MUNICIPIO of producers 1 to 8
    bool declaracionRellena;
};

// Keeps pointers out of the test's name in listings.
[[maybe_unused]] void PrintTo(const Municipios& m, std::ostream* os) {
    *os << m.version;
}

class CopiaPorVersion : public Migracion, public ::testing::WithParamInterface<Municipios> {};

TEST_P(CopiaPorVersion, MunicipalitiesAndDeclarationFollowTheVersions) {
    const Municipios& caso = GetParam();
    instalar(QString::fromLatin1(caso.version));
    guion->esperaSistema(kPregunta, Respuesta::Si);
    guion->esperaSistema("Finalizada migración", Respuesta::Aceptar);
    ASSERT_TRUE(migrar());
    auto c = carpeta.abrir();

    QVariantList municipios;
    db::Statement p = c->prepare(
        QStringLiteral("SELECT C_MUNICIPIO FROM SOL_PRODUCTORES_API ORDER BY CI_PRODUCTOR"));
    while (p.step()) municipios << p.value(0);
    EXPECT_EQ(municipios, caso.productores);
    // Everything else of the producers is as it was.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(T_NOMBRE || C_PROVINCIA || L_ROTACION, "
                                       "'|') FROM SOL_PRODUCTORES_API WHERE Id = 7304")),
              QStringLiteral("Sin municipio411"));

    // Province 23, municipality 901 is now 900 in the parcels; 901 elsewhere stays.
    QVariantList parcelas;
    db::Statement e = c->prepare(
        QStringLiteral("SELECT C_MUNICIPIO FROM SOL_EXPLOTACIONES_AGRARIAS ORDER BY Id"));
    while (e.step()) parcelas << e.value(0);
    EXPECT_EQ(parcelas, (QVariantList{900LL, 901LL, 5LL}));
    EXPECT_EQ(filas(*c, "SOL_PARCELAS_API"), anteriores["SOL_PARCELAS_API"]);

    const Filas declaracion = filas(*c, "SOL_PARAMETROS_DOC_MODIFICACION");
    ASSERT_EQ(declaracion.size(), 1);
    if (!caso.declaracionRellena) {
        EXPECT_EQ(declaracion, anteriores["SOL_PARAMETROS_DOC_MODIFICACION"]);
    } else {
        const QStringList columnas = c->columns("SOL_PARAMETROS_DOC_MODIFICACION");
        for (int i = 0; i < columnas.size(); ++i) {
            const QString& col = columnas[i];
            QVariant esperado = QStringLiteral("N");
            if (col == "Id") esperado = 7904LL;
            if (col == "CI_SOLICITUD") esperado = 1LL;
            if (col == "T_OTRAS" || col == "T_MODIFICACIONES" || col == "T_OTRAS2")
                esperado = QString("");
            EXPECT_EQ(declaracion[0][i], esperado) << qPrintable(col);
        }
    }
}

const QVariant kNulo;

INSTANTIATE_TEST_SUITE_P(
    Versiones, CopiaPorVersion,
    ::testing::Values(
        // Statistical codes become cadastral; a code not found stays empty.
        Municipios{"2.0.2", {905LL, kNulo, kNulo, kNulo, 900LL, kNulo, 812LL, kNulo}, true},
        Municipios{"2.0.3", {905LL, kNulo, kNulo, kNulo, 900LL, kNulo, 812LL, kNulo}, true},
        // A code already cadastral is kept, also when it is another municipality's statistical one.
        Municipios{"3.0.0", {905LL, kNulo, kNulo, kNulo, 900LL, 912LL, 12LL, kNulo}, false},
        // 2.0.12 is 2012: above 300.
        Municipios{"2.0.12", {905LL, kNulo, kNulo, kNulo, 900LL, 912LL, 12LL, kNulo}, false},
        Municipios{"2.1.0", {905LL, kNulo, kNulo, kNulo, 900LL, 912LL, 12LL, kNulo}, true}),
    [](const ::testing::TestParamInfo<Municipios>& i) {
        return QString::fromLatin1(i.param.version).replace('.', '_').toStdString();
    });

}  // namespace
