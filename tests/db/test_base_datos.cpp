// The default database file: its tables and rows, its encryption and its installation.
#include "app/BaseDatosPorDefecto.h"
#include "app/cClaseDatosDAO.h"
#include "platform/core/Contexto.h"
#include "support/Soporte.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

using namespace pi;

namespace {

QByteArray huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(BaseDatosPorDefecto, IsEncryptedAndOpensOnlyWithTheKeyOfPiIni) {
    test::CarpetaTemporal carpeta;
    QFile f(carpeta.rutaBaseDatos());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();

    EXPECT_NO_THROW(
        db::Connection::open(rutaEnPrograma(QStringLiteral("PI.MDB")), claveBaseDatos()));
    EXPECT_EQ(test::numeroDeError(
                  [&] { db::Connection::open(carpeta.rutaBaseDatos(), QStringLiteral("otra")); }),
              errores::FormatoNoReconocido);
}

TEST(BaseDatosPorDefecto, HoldsTheTablesVersionAndRequestTypesButNoRequest) {
    test::CarpetaTemporal carpeta;
    auto conn = carpeta.abrir();
    const char* tablas[] = {"SOLICITUDES",
                            "SOL_NOTIFICACIONES_API",
                            "SOL_PARAMETROS_DOC_MODIFICACION",
                            "SOL_DOCUMENTOS",
                            "SOL_SERVICIOS_TECNICOS",
                            "SOL_TITULOS_SSTT",
                            "SOL_UHCS",
                            "SOL_UNIDADES_AGROLOGICAS",
                            "SOL_PRODUCTORES_API",
                            "SOL_ACTIVIDADES",
                            "SOL_ACTIVIDADES_M",
                            "SOL_GARANTIA_ACTIVIDADES",
                            "SOL_MARCAS_COMERCIALES_M",
                            "SOL_MARCAS_COMERCIALES",
                            "SOL_OPER_MANIPULADORES",
                            "SOL_OPER_MANIPULADORES_M",
                            "SOL_OPER_PROVEEDORES",
                            "SOL_EXPLOTACIONES_AGRARIAS",
                            "SOL_PARCELAS_API",
                            "SOL_APIS_UNION",
                            "PROVINCIAS",
                            "MUNICIPIOS",
                            "PRODUCTOS",
                            "REGLAMENTOS",
                            "VARIEDADES",
                            "ENTIDADES_CERT",
                            "TITULACIONES",
                            "UNIDADES_MEDIDA",
                            "TIPOS_SOLICITUDES",
                            "TIPOS_ACTIVIDADES",
                            "TIPO_ACTIVIDADES_M",
                            "IDENTIFICACION_GARANTIAS",
                            "GARANTIAS_PRODUCTOS",
                            "DOCUMENTOS",
                            "ESQUELETOS_DOCS",
                            "PARAMETROS",
                            "VERSIONES",
                            "CURSOS",
                            "KEVOS"};
    for (const char* t : tablas) EXPECT_TRUE(conn->tableExists(QString::fromLatin1(t))) << t;
    // Every request table has its row id; the parcel tables already carry RECINTO.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(conn->columnExists(QString::fromLatin1(tablas[i]), "Id")) << tablas[i];
    EXPECT_TRUE(conn->columnExists(QStringLiteral("sol_explotaciones_agrarias"),
                                   QStringLiteral("recinto")));
    EXPECT_TRUE(conn->columnExists(QStringLiteral("SOL_PARCELAS_API"), QStringLiteral("RECINTO")));
    // The technical-service editor inserts course rows by position.
    EXPECT_EQ(conn->columns(QStringLiteral("SOL_TITULOS_SSTT")),
              QString::fromLatin1("Id,CI_SOLICITUD,CI_SERTEC,C_CURSO,F_CURSO,CI_KEVO")
                  .split(QLatin1Char(',')));

    EXPECT_EQ(
        conn->scalar(QStringLiteral("SELECT group_concat(VERSION_EXE) FROM VERSIONES")).toString(),
        versionPrograma());
    QStringList tipos;
    auto st =
        conn->prepare(QStringLiteral("SELECT * FROM TIPOS_SOLICITUDES ORDER BY C_TIPO_SOLICITUD"));
    while (st.step()) tipos << st.text(0) + QLatin1Char(' ') + st.text(1);
    EXPECT_EQ(tipos,
              QStringList({QStringLiteral("1 Solicitud de Inscripción de Operador"),
                           QStringLiteral("2 Solicitud de Reconocimiento de API"),
                           QStringLiteral("3 Solicitud de Reconocimiento de Uniones de APIs")}));
    EXPECT_FALSE(tieneSolicitudes(*conn));
}

TEST(BaseDatosPorDefecto, ColumnsKeepValuesByTheirUse) {
    test::CarpetaTemporal carpeta;
    auto conn = carpeta.abrir();
    // Row ids of 14 digits and the backup request number exactly.
    conn->execute(
        QStringLiteral(
            "INSERT INTO SOL_TITULOS_SSTT VALUES (?, 9999999999, 1, '01', '2024-02-29', 3)"),
        {qint64(99999999999999)});
    EXPECT_EQ(conn->scalar(QStringLiteral(
                               "SELECT Id FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 9999999999"))
                  .toLongLong(),
              99999999999999);
    // Operator numbers are compared in quotes but their maximum is numeric.
    for (int n : {9, 10})
        conn->execute(
            QStringLiteral(
                "INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, CI_OPERPROV) VALUES (1, ?)"),
            {QString::number(n)});
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT MAX(CI_OPERPROV) FROM SOL_OPER_PROVEEDORES"))
                  .toLongLong(),
              10);
    EXPECT_EQ(conn->scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM SOL_OPER_PROVEEDORES WHERE CI_OPERPROV = '10'")),
              QVariant(qlonglong(1)));
    // Quantities are numbers, whatever form they come in; dates sort as dates.
    conn->execute(QStringLiteral(
        "INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) "
        "VALUES (1, 10, 'abc', '1500.25')"));
    EXPECT_EQ(
        conn->scalar(QStringLiteral("SELECT typeof(N_CANTIDAD) FROM SOL_ACTIVIDADES")).toString(),
        "real");
    EXPECT_EQ(
        conn->scalar(QStringLiteral("SELECT COUNT(*) FROM SOL_TITULOS_SSTT WHERE F_CURSO > ?"),
                     {QDate(2024, 2, 28)}),
        QVariant(qlonglong(1)));
    // Codes compare without regard to case; a repeated business key is refused.
    EXPECT_EQ(conn->scalar(
                  QStringLiteral("SELECT COUNT(*) FROM SOL_ACTIVIDADES WHERE C_PRODUCTO = 'ABC'")),
              QVariant(qlonglong(1)));
    EXPECT_EQ(test::numeroDeError([&] {
                  conn->execute(QStringLiteral(
                      "INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO) "
                      "VALUES (1, 10, 'ABC')"));
              }),
              errores::ClaveDuplicada);
}

// What a save through the data-access object and a load give back, column by column: codes
// typed with leading zeros or letters as typed, province and municipality codes as the numbers
// the forms show with their zeros, and yes/no columns never Null.
TEST(BaseDatosPorDefecto, ASaveAndALoadGiveBackCodesAsTypedAndYesNoNeverNull) {
    test::CarpetaTemporal carpeta;
    auto conn = carpeta.abrir();
    cClaseDatosDAO dao;
    dao.Conexion(conn.get());
    const QVariant nulo;
    const struct {
        const char* tabla;
        const char* columna;
        QVariant escrito;
        QVariant leido;
    } casos[] = {
        {"SOL_EXPLOTACIONES_AGRARIAS", "C_DIGOPC", "01", "01"},
        {"SOL_EXPLOTACIONES_AGRARIAS", "C_DIGOPC", "A", "A"},
        {"SOL_EXPLOTACIONES_AGRARIAS", "C_DIGOPC", 0, "0"},
        {"SOL_EXPLOTACIONES_AGRARIAS", "C_PARCELAAG", "04013001000010000101",
         "04013001000010000101"},
        {"SOL_EXPLOTACIONES_AGRARIAS", "C_NORDENCE", "0000000007", "0000000007"},
        {"SOL_EXPLOTACIONES_AGRARIAS", "C_IDPARCELA", "007B", "007B"},
        {"SOL_EXPLOTACIONES_AGRARIAS", "RECINTO", "05", "05"},
        {"SOL_EXPLOTACIONES_AGRARIAS", "C_PROVINCIA", "04", 4LL},
        {"SOL_EXPLOTACIONES_AGRARIAS", "C_MUNICIPIO", "013", 13LL},
        {"SOL_PARCELAS_API", "RECINTO", "05", "05"},
        {"SOL_SERVICIOS_TECNICOS", "C_TITULACION", "01", "01"},
        {"SOL_TITULOS_SSTT", "C_CURSO", "0101", "0101"},
        {"SOL_APIS_UNION", "C_REGISTRO_API", "01/02-00003", "01/02-00003"},
        {"SOL_SERVICIOS_TECNICOS", "DIRECTOR", true, 1LL},
        {"SOL_SERVICIOS_TECNICOS", "DIRECTOR", nulo, 0LL},
        {"SOL_SERVICIOS_TECNICOS", "T_PLANESTUDIOS", nulo, 0LL},
        {"SOL_PRODUCTORES_API", "L_ROTACION", nulo, 0LL},
        {"SOL_PRODUCTORES_API", "L_ROTACION", "", 0LL},
        {"PRODUCTOS", "L_PERTENECE_HORTICOLA", nulo, 0LL},
        {"PRODUCTOS", "especifica_rs", nulo, 0LL},
    };
    for (const auto& c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        const QString columna = QString::fromLatin1(c.columna);
        SCOPED_TRACE(columna.toStdString() + " " + c.escrito.toString().toStdString());
        dao.LeerFila(tabla, QStringLiteral("0 = 1"), {});  // no buffered row
        dao.campo(tabla, columna, c.escrito);
        ASSERT_TRUE(dao.Nuevo(tabla, false));
        const QVariant id = dao.campo(tabla, QStringLiteral("Id"));
        ASSERT_TRUE(dao.LeerFila(tabla, QStringLiteral("Id = ?"), {id}));
        // By type as well: QVariant would take the number 1 for the text "01".
        const auto comoTexto = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("Null")
                              : QString::fromLatin1(v.typeName()) + QLatin1Char(' ') + v.toString();
        };
        EXPECT_EQ(comoTexto(dao.campo(tabla, columna)), comoTexto(c.leido));
        // A Null written later by a statement of its own reads as No as well.
        if (c.leido.typeId() == QMetaType::LongLong && c.escrito.isNull()) {
            conn->execute(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(tabla, columna));
            EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL")
                                       .arg(tabla, columna))
                          .toInt(),
                      0);
        }
    }
}

// ------------------------------------------------------------------ building and installing

class Instalacion : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString carpeta = dir.filePath(QStringLiteral("programa"));
    QString piMdb = QDir(carpeta).filePath(QStringLiteral("pi.mdb"));
    const QString clave = test::CarpetaTemporal::clave();

    ResultadoInstalacion instalar() {
        return instalarBaseDatosPorDefecto(QStringLiteral(PI_DEFAULT_DB), carpeta, clave);
    }
};

TEST_F(Instalacion, AFirstInstallWritesTheDatabaseItsKeyAndTheMigrationFlag) {
    EXPECT_EQ(instalar(), ResultadoInstalacion::Instalada);
    EXPECT_EQ(huella(piMdb), huella(QStringLiteral(PI_DEFAULT_DB)));
    fijarCarpetaPrograma(carpeta);
    EXPECT_EQ(claveBaseDatos(), clave);
    fijarCarpetaPrograma(QString());
    const QFileInfo bandera(QDir(carpeta).filePath(QStringLiteral("VPIFLAG.TXT")));
    EXPECT_TRUE(bandera.exists());
    EXPECT_EQ(bandera.size(), 0);
}

TEST_F(Instalacion, ADatabaseWithRequestsIsLeftUntouched) {
    // A request header alone, or a row of any child table, counts as requests.
    for (const char* sql : {"INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (1)",
                            "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC) VALUES (1, 1)"}) {
        SCOPED_TRACE(sql);
        ASSERT_EQ(instalar(), ResultadoInstalacion::Instalada);
        db::Connection::open(piMdb, clave)->execute(QString::fromLatin1(sql));
        const QByteArray antes = huella(piMdb);
        EXPECT_EQ(instalar(), ResultadoInstalacion::ConservadaConSolicitudes);
        EXPECT_EQ(huella(piMdb), antes);
        QFile::remove(piMdb);
    }
}

TEST_F(Instalacion, ADatabaseWithoutRequestsIsReplaced) {
    ASSERT_EQ(instalar(), ResultadoInstalacion::Instalada);
    db::Connection::open(piMdb, clave)
        ->execute(QStringLiteral("INSERT INTO PROVINCIAS VALUES (1, 'Vieja', 'N')"));
    EXPECT_EQ(instalar(), ResultadoInstalacion::Instalada);
    EXPECT_EQ(huella(piMdb), huella(QStringLiteral(PI_DEFAULT_DB)));
}

TEST_F(Instalacion, ADatabaseThatDoesNotOpenWithTheKeyIsLeftUntouched) {
    QDir().mkpath(carpeta);
    db::Connection::create(piMdb, QStringLiteral("otra clave"))
        ->exec(QStringLiteral("CREATE TABLE T (A)"));
    const QByteArray antes = huella(piMdb);
    EXPECT_EQ(instalar(), ResultadoInstalacion::ConservadaIlegible);
    EXPECT_EQ(huella(piMdb), antes);
}

// ------------------------------------------------------------------ the program folder's key

// One minimal schema script, enough for a default database that can hold a request.
QString guionMinimo(const QTemporaryDir& dir) {
    const QString scripts = dir.filePath(QStringLiteral("db_minima"));
    QDir().mkpath(scripts);
    QFile f(QDir(scripts).filePath(QStringLiteral("000_tablas.sql")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "CREATE TABLE CONSULTAS_GUARDADAS (NOMBRE TEXT PRIMARY KEY, SQL TEXT);"
        "CREATE TABLE SOLICITUDES (CI_SOLICITUD INTEGER);");
    return scripts;
}

TEST_F(Instalacion, AFolderGetsARandomKeyOnceAndEveryLaterBuildKeepsIt) {
    const QString clave1 = claveCarpetaPrograma(carpeta);
    EXPECT_EQ(clave1.size(), 64);
    EXPECT_EQ(QByteArray::fromHex(clave1.toLatin1()).size(), 32);
    EXPECT_EQ(claveBaseDatosEn(carpeta), clave1);
    EXPECT_EQ(QFile::permissions(QDir(carpeta).filePath(QStringLiteral("pi.ini"))) & 0x0077, 0)
        << "pi.ini is readable by others";
    EXPECT_NE(claveCarpetaPrograma(dir.filePath(QStringLiteral("otra"))), clave1);

    // First build: its default database keyed with the folder's key, and a request stored.
    const QString scripts = guionMinimo(dir);
    const QString primera = dir.filePath(QStringLiteral("primera.mdb"));
    crearBaseDatosPorDefecto(scripts, primera, claveCarpetaPrograma(carpeta));
    ASSERT_EQ(instalarBaseDatosPorDefecto(primera, carpeta, claveCarpetaPrograma(carpeta)),
              ResultadoInstalacion::Instalada);
    db::Connection::open(piMdb, clave1)
        ->execute(QStringLiteral("INSERT INTO SOLICITUDES VALUES (7)"));

    // A later build, even one given another key, keeps the folder's: the user's database and
    // the new default database (from which a PI_NEW.MDB is made) open with it.
    const QString otraClave = dir.filePath(QStringLiteral("otra.clave"));
    {
        QFile f(otraClave);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("otra-clave\n");
    }
    const QString segunda = dir.filePath(QStringLiteral("segunda.mdb"));
    EXPECT_EQ(claveCarpetaPrograma(carpeta, otraClave), clave1);
    crearBaseDatosPorDefecto(scripts, segunda, claveCarpetaPrograma(carpeta, otraClave));
    EXPECT_EQ(instalarBaseDatosPorDefecto(segunda, carpeta, claveCarpetaPrograma(carpeta)),
              ResultadoInstalacion::ConservadaConSolicitudes);
    EXPECT_EQ(db::Connection::open(piMdb, claveBaseDatosEn(carpeta))
                  ->scalar(QStringLiteral("SELECT CI_SOLICITUD FROM SOLICITUDES")),
              QVariant(qlonglong(7)));
    EXPECT_NO_THROW(db::Connection::open(segunda, claveBaseDatosEn(carpeta)));

    // A new folder given a key file takes its first line.
    EXPECT_EQ(claveCarpetaPrograma(dir.filePath(QStringLiteral("nueva")), otraClave),
              QStringLiteral("otra-clave"));
}

#if defined(__x86_64__)
constexpr quint32 kArquitectura = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr quint32 kArquitectura = AUDIT_ARCH_AARCH64;
#else
constexpr quint32 kArquitectura = 0;
#endif
constexpr int kSinFiltro = 97;

// Runs `programa` where nothing is masked from a new file's mode and every later change of a
// mode is a silent no-op, so each file it makes keeps the mode it was created with. The exit
// code, or kSinFiltro when the system cannot filter system calls.
int conModoDeCreacion(const QString& programa, const QStringList& argumentos, QString& salida) {
    std::vector<sock_filter> filtro = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArquitectura, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const unsigned llamada : {
#ifdef __NR_chmod
             unsigned(__NR_chmod),
#endif
#ifdef __NR_fchmodat2
             unsigned(__NR_fchmodat2),
#endif
             unsigned(__NR_fchmod), unsigned(__NR_fchmodat)}) {
        filtro.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, llamada, 0, 1));
        filtro.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | 0));
    }
    filtro.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog programaFiltro{static_cast<unsigned short>(filtro.size()), filtro.data()};

    QProcess p;
    // Runs in the child, between fork and exec: system calls only.
    p.setChildProcessModifier([&programaFiltro] {
        ::umask(0);
        if (kArquitectura == 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programaFiltro) != 0)
            ::_exit(kSinFiltro);
    });
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    const bool terminado = p.waitForFinished(60000);
    salida = QString::fromLocal8Bit(p.readAll());
    if (!terminado || p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

// "pi_mkdb clave" where a mode cannot be narrowed once a file exists: pi.ini is owner-only
// all the same, because it was created so, and so is every file it leaves holding the key.
TEST_F(Instalacion, PiIniIsOwnerOnlyFromItsFirstByte) {
    QString salida;
    // The filter holds: a mode set by the system's own chmod stays as it was.
    const QString testigo = dir.filePath(QStringLiteral("testigo"));
    {
        QFile f(testigo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
    }
    const int r =
        conModoDeCreacion(QStringLiteral("chmod"), {QStringLiteral("0644"), testigo}, salida);
    if (r == kSinFiltro) GTEST_SKIP() << "this system cannot filter system calls";
    ASSERT_EQ(r, 0) << salida.toStdString();
    ASSERT_EQ(QFile::permissions(testigo) & 0x0077, 0) << "the mode of a file changed";

    ASSERT_EQ(
        conModoDeCreacion(QStringLiteral(PI_MKDB), {QStringLiteral("clave"), carpeta}, salida), 0)
        << salida.toStdString();
    const QString clave = claveBaseDatosEn(carpeta);
    ASSERT_FALSE(clave.isEmpty());
    const QDir programa(carpeta);
    for (const QString& nombre : programa.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(programa.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
        if (!f.readAll().contains(clave.toUtf8())) continue;
        EXPECT_EQ(f.permissions() & 0x0077, 0) << nombre.toStdString() << " is readable by others";
    }
    EXPECT_EQ(QFile::permissions(programa.filePath(QStringLiteral("pi.ini"))) & 0x0077, 0);
}

// Runs pi_mkdb, as the user `usuario` when given (the tests run as the superuser); its exit
// code and what it said.
int piMkdb(const QStringList& argumentos, QString& salida, uid_t usuario = ::geteuid()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (usuario != ::geteuid()) {
        // Runs in the child, between fork and exec: system calls only.
        p.setChildProcessModifier([usuario] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(usuario) != 0 || ::setuid(usuario) != 0)
                ::_exit(98);
        });
    }
    p.start(QStringLiteral(PI_MKDB), argumentos);
    const bool terminado = p.waitForFinished(60000);
    salida = QString::fromLocal8Bit(p.readAll());
    return terminado && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

// A pi.ini that is a link, to a file or to none, is refused by "pi_mkdb clave" and by the
// installation with a message naming it: nothing is written, neither where it points nor in
// the folder.
TEST_F(Instalacion, APiIniThatIsALinkIsRefusedAndNothingIsWritten) {
    const QString otro = dir.filePath(QStringLiteral("otro.ini"));
    const QByteArray suyo = "[Portal]\nUrl=https://portal.example\n";
    const QString ini = QDir(carpeta).filePath(QStringLiteral("pi.ini"));
    const struct {
        const char* nombre;
        bool destinoExiste;
        bool instalar;  // else "pi_mkdb clave"
    } casos[] = {{"a link to another file, pi_mkdb clave", true, false},
                 {"a link to another file, the installation", true, true},
                 {"a link to no file, pi_mkdb clave", false, false},
                 {"a link to no file, the installation", false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(carpeta).removeRecursively();
        QFile::remove(otro);
        ASSERT_TRUE(QDir().mkpath(carpeta));
        if (c.destinoExiste) {
            escribir(otro, suyo);
            ASSERT_EQ(::chmod(QFile::encodeName(otro).constData(), 0644), 0);
        }
        ASSERT_EQ(
            ::symlink(QFile::encodeName(otro).constData(), QFile::encodeName(ini).constData()), 0);
        QString dicho;
        if (c.instalar) {
            try {
                instalar();
                ADD_FAILURE() << "installed through a link";
            } catch (const db::Error& e) {
                dicho = e.descripcion();
            }
        } else {
            EXPECT_NE(piMkdb({QStringLiteral("clave"), carpeta}, dicho), 0);
        }
        EXPECT_TRUE(dicho.contains(QStringLiteral("No se puede escribir la clave en %1: es un "
                                                  "enlace a otro fichero")
                                       .arg(ini)))
            << dicho.toStdString();
        EXPECT_TRUE(QFileInfo(ini).isSymLink());
        EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("pi.ini")});
        if (c.destinoExiste) {
            EXPECT_EQ(test::leerFichero(otro), suyo);
            struct stat datos {};
            ASSERT_EQ(::stat(QFile::encodeName(otro).constData(), &datos), 0);
            EXPECT_EQ(datos.st_mode & 07777, 0644u);
        } else {
            EXPECT_FALSE(QFile::exists(otro));
        }
    }
}

// Whoever owned pi.ini and whatever its mode, the key ends in an owner-only file of the
// user's own, its other sections kept. "pi_mkdb clave" of a folder without a key is run by
// the owner of pi.ini, and by "nobody" in a folder all may write where pi.ini is another
// user's and writable by all; then the installation (by the superuser) over another user's.
TEST_F(Instalacion, TheKeyEndsInAnOwnerOnlyPiIniOfTheUsersOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs the superuser to make";
    const uid_t nadie = 65534;
    const QString ini = QDir(carpeta).filePath(QStringLiteral("pi.ini"));
    const QByteArray portal = "[Portal]\nUrl=https://portal.example\n";
    const auto preparar = [&](const QByteArray& contenido, uid_t dueno, mode_t modo) {
        escribir(ini, contenido);
        ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), dueno, dueno), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), modo), 0);
    };
    const auto comprobar = [&](uid_t usuario) {
        struct stat datos {};
        ASSERT_EQ(::lstat(QFile::encodeName(ini).constData(), &datos), 0);
        EXPECT_TRUE(S_ISREG(datos.st_mode));
        EXPECT_EQ(datos.st_uid, usuario);
        EXPECT_EQ(datos.st_mode & 07777, 0600u);
        const QByteArray dentro = test::leerFichero(ini);
        EXPECT_TRUE(dentro.contains("Url=https://portal.example")) << dentro.toStdString();
        // Nothing else in the folder holds the key.
        const QByteArray clave = claveBaseDatosEn(carpeta).toUtf8();
        EXPECT_FALSE(clave.isEmpty());
        for (const QString& nombre :
             QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (nombre == QLatin1String("pi.ini")) continue;
            EXPECT_FALSE(test::leerFichero(QDir(carpeta).filePath(nombre)).contains(clave))
                << nombre.toStdString();
        }
    };
    const struct {
        const char* nombre;
        uid_t usuario;  // who runs pi_mkdb
        uid_t dueno;    // of pi.ini
        mode_t modo;
    } casos[] = {{"the user's own, readable by all", 0, 0, 0644},
                 {"another user's, writable by all", nadie, 0, 0666},
                 {"another user's, owner-only", 0, nadie, 0600}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(carpeta).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(carpeta));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 0777), 0);
        preparar(portal, c.dueno, c.modo);
        QString dicho;
        ASSERT_EQ(piMkdb({QStringLiteral("clave"), carpeta}, dicho, c.usuario), 0)
            << dicho.toStdString();
        comprobar(c.usuario);
    }
    preparar(portal + "[BaseDatos]\nClave=" + clave.toUtf8() + "\n", nadie, 0666);
    ASSERT_EQ(instalar(), ResultadoInstalacion::Instalada);
    EXPECT_EQ(claveBaseDatosEn(carpeta), clave);
    comprobar(::geteuid());
}

// The build's key is its program folder's alone: no build file holds it.
TEST(ClaveBaseDatos, IsInThePiIniOfTheProgramFolderAndInNoBuildFile) {
    const QString clave = claveBaseDatosEn(QStringLiteral(PI_PROGRAM_DIR));
    ASSERT_FALSE(clave.isEmpty());
    EXPECT_EQ(test::CarpetaTemporal::clave(), clave);
    for (const char* nombre : {"CMakeCache.txt", "build.ninja", "Makefile", "compile_commands.json",
                               "CTestTestfile.cmake", "tests/CTestTestfile.cmake"}) {
        QFile f(QDir(QStringLiteral(PI_BUILD_DIR)).filePath(QString::fromLatin1(nombre)));
        if (!f.open(QIODevice::ReadOnly)) continue;
        EXPECT_FALSE(f.readAll().contains(clave.toUtf8())) << nombre;
    }
}

TEST_F(Instalacion, AFailingScriptLeavesThePreviousBuildInPlace) {
    const QString scripts = dir.filePath(QStringLiteral("db"));
    QDir().mkpath(scripts);
    const auto escribir = [&](const char* nombre, const char* sql) {
        QFile f(QDir(scripts).filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sql);
    };
    escribir("000_inicio.sql",
             "CREATE TABLE CONSULTAS_GUARDADAS (NOMBRE TEXT PRIMARY KEY, SQL TEXT);");
    const QString salida = dir.filePath(QStringLiteral("pi.mdb"));
    crearBaseDatosPorDefecto(scripts, salida, clave);
    const QByteArray antes = huella(salida);

    escribir("010_roto.sql", "CREATE TABLE A (X); INSERT INTO NINGUNA VALUES (1);");
    try {
        crearBaseDatosPorDefecto(scripts, salida, clave);
        ADD_FAILURE() << "the broken script was accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.fuente(), QStringLiteral("010_roto.sql"));
    }
    EXPECT_EQ(huella(salida), antes);
    EXPECT_FALSE(QFile::exists(salida + QStringLiteral(".tmp")));
}

}  // namespace
