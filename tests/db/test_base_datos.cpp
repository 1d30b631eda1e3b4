// The default database file: its tables and rows, its encryption and its installation.
#include "app/BaseDatosPorDefecto.h"
#include "app/cClaseDatosDAO.h"
#include "platform/core/Contexto.h"
#include "platform/core/MotivosFichero.h"
#include "platform/shell/InstanciaUnica.h"
#include "support/DiscoPequeno.h"
#include "support/Guardia.h"
#include "support/Sello.h"
#include "support/Soporte.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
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

// Links another account put in a folder it may write, where the database and the flag go, to
// names of the user's that do not exist yet: the database replaces its link, the flag's is
// refused in words, and neither link makes a file where it points.
TEST_F(Instalacion, NoFileIsMadeThroughALinkAtTheDatabaseOrTheFlag) {
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString bandera = QDir(carpeta).filePath(QStringLiteral("VPIFLAG.TXT"));
    const QString nadaBase = dir.filePath(QStringLiteral("nada.mdb"));
    const QString nadaBandera = dir.filePath(QStringLiteral("nada.txt"));
    ASSERT_TRUE(QFile::link(nadaBase, piMdb));
    ASSERT_TRUE(QFile::link(nadaBandera, bandera));
    try {
        instalar();
        ADD_FAILURE() << "the flag's link was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.descripcion(),
                  QStringLiteral("No se puede crear %1: es un enlace a otro fichero, y el "
                                 "programa no lo sigue.")
                      .arg(bandera));
    }
    EXPECT_FALSE(QFileInfo(piMdb).isSymLink());
    EXPECT_EQ(huella(piMdb), huella(QStringLiteral(PI_DEFAULT_DB)));
    EXPECT_FALSE(QFileInfo::exists(nadaBase));
    EXPECT_FALSE(QFileInfo::exists(nadaBandera));
    EXPECT_TRUE(QFileInfo(bandera).isSymLink());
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

// A system call a filter acts on; when `argumento` is given, only with one of `bits` set in it.
struct Llamada {
    long numero;  // none when negative (a call this machine does not have)
    int argumento = -1;
    unsigned bits = 0;
};

// What a filtered run did.
struct Ejecucion {
    int codigo = -1;  // the exit code; -1 when it did not end by itself
    bool muerto = false;
    QString salida;
};

// Runs `programa` where each of `llamadas` gets `accion` (a seccomp return value), after
// `antes` in the child (system calls only). False when the system cannot filter system calls.
bool conFiltro(const QString& programa, const QStringList& argumentos,
               const std::vector<Llamada>& llamadas, quint32 accion, Ejecucion& e,
               void (*antes)() = nullptr) {
    std::vector<sock_filter> filtro = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArquitectura, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    for (const Llamada& l : llamadas) {
        if (l.numero < 0) continue;
        const bool conArgumento = l.argumento >= 0;
        filtro.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
        filtro.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, quint32(l.numero), 0,
                                  quint8(conArgumento ? 3 : 1)));
        if (conArgumento) {
            // The argument's low half, where a little-endian machine keeps it.
            filtro.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                                      quint32(offsetof(seccomp_data, args) + 8 * l.argumento)));
            filtro.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, l.bits, 0, 1));
        }
        filtro.push_back(BPF_STMT(BPF_RET | BPF_K, accion));
    }
    filtro.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog programaFiltro{static_cast<unsigned short>(filtro.size()), filtro.data()};

    QProcess p;
    // Runs in the child, between fork and exec: system calls only.
    p.setChildProcessModifier([&programaFiltro, antes] {
        if (antes) antes();
        if (kArquitectura == 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programaFiltro) != 0)
            ::_exit(kSinFiltro);
    });
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    const bool terminado = p.waitForFinished(60000);
    e.salida = QString::fromLocal8Bit(p.readAll());
    e.muerto = terminado && p.exitStatus() == QProcess::CrashExit;
    e.codigo = terminado && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return e.codigo != kSinFiltro;
}

// Runs `programa` where nothing is masked from a new file's mode and every later change of a
// mode is a silent no-op, so each file it makes keeps the mode it was created with. The exit
// code, or kSinFiltro when the system cannot filter system calls.
int conModoDeCreacion(const QString& programa, const QStringList& argumentos, QString& salida) {
    Ejecucion e;
    conFiltro(programa, argumentos,
              {
#ifdef __NR_chmod
                  {__NR_chmod},
#endif
#ifdef __NR_fchmodat2
                  {__NR_fchmodat2},
#endif
                  {__NR_fchmod},
                  {__NR_fchmodat}},
              SECCOMP_RET_ERRNO | 0, e, [] { ::umask(0); });
    salida = e.salida;
    return e.codigo;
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
        // The installation took the folder first, with the lock file a copy takes it with.
        EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot),
                  c.instalar
                      ? QStringList({QStringLiteral("pi.enmarcha"), QStringLiteral("pi.ini")})
                      : QStringList{QStringLiteral("pi.ini")});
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

QStringList entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot);
}

using test::Sello;
using test::sello;

// The installation as the build runs it, in a folder a copy of the program may hold: the
// copy's guard with a connection open on pi.mdb (in this process; pi_mkdb runs in its own),
// or what a copy no longer running leaves. A folder held is left alone, pi.mdb the same file
// through which the copy goes on writing; one no copy holds gets the default database.
TEST_F(Instalacion, AFolderACopyOfTheProgramHoldsIsLeftAloneAndItsConnectionStillWrites) {
    enum Titular { Copia, CopiaTerminada, BloqueoOfd };
    const struct {
        const char* nombre;
        Titular titular;
    } casos[] = {{"a running copy", Copia},
                 {"the lock file of a copy that has ended", CopiaTerminada},
                 {"an OFD lock, which no copy takes", BloqueoOfd}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(carpeta).removeRecursively();
        ASSERT_EQ(instalar(), ResultadoInstalacion::Instalada);
        fijarCarpetaPrograma(carpeta);
        auto guardia = std::make_unique<InstanciaUnica>();
        ASSERT_EQ(guardia->ocupar(), InstanciaUnica::Estado::Primera);
        // Nothing typed yet makes a request: the database is one a build would replace.
        auto conn = db::Connection::open(piMdb, clave);
        conn->execute(QStringLiteral("INSERT INTO PROVINCIAS VALUES (1, 'Tecleada', 'N')"));
        if (c.titular != Copia) {
            conn.reset();
            guardia.reset();
        }
        std::optional<test::BloqueoEnHijo> ofd;
        if (c.titular == BloqueoOfd)
            ofd.emplace(InstanciaUnica::rutaBloqueo(carpeta),
                        test::BloqueoEnHijo::Forma{.orden = F_OFD_SETLK});
        const QString ini = QDir(carpeta).filePath(QStringLiteral("pi.ini"));
        const Sello antes = sello(piMdb), iniAntes = sello(ini);
        const QByteArray bytes = huella(piMdb);

        QString dicho;
        ASSERT_EQ(
            piMkdb({QStringLiteral("instalar"), QStringLiteral(PI_DEFAULT_DB), carpeta}, dicho), 0)
            << dicho.toStdString();
        if (c.titular == Copia) {
            EXPECT_EQ(dicho, QStringLiteral("pi_mkdb: el programa está abierto en %1; la carpeta "
                                            "se deja como está hasta una compilación con el "
                                            "programa cerrado\n")
                                 .arg(carpeta));
            EXPECT_EQ(sello(piMdb), antes);
            EXPECT_EQ(huella(piMdb), bytes);
            EXPECT_EQ(sello(ini), iniAntes);
            EXPECT_NO_THROW(conn->execute(QStringLiteral(
                "UPDATE PROVINCIAS SET D_PROVINCIA = 'Guardada' WHERE C_PROVINCIA = 1")));
            conn.reset();
            EXPECT_EQ(db::Connection::open(piMdb, clave)
                          ->scalar(QStringLiteral(
                              "SELECT D_PROVINCIA FROM PROVINCIAS WHERE C_PROVINCIA = 1")),
                      QVariant(QStringLiteral("Guardada")));
        } else {
            EXPECT_EQ(dicho, QString());
            EXPECT_EQ(huella(piMdb), huella(QStringLiteral(PI_DEFAULT_DB)));
        }
        guardia.reset();
        fijarCarpetaPrograma(QString());
    }
}

// Whatever stands at the lock file's name that is no plain file of the user's alone may hide a
// copy of the program: the build leaves the folder as it is and says why, opens nothing through
// a link and makes nothing where one points.
TEST_F(Instalacion, ALockFileThatIsNoPlainFileOfTheUsersLeavesTheFolderAlone) {
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta);
    const QString fuera = dir.filePath(QStringLiteral("fuera"));
    const struct Caso {
        const char* nombre;
        std::function<bool()> poner;
        const char* motivo;
        bool otraCuenta = false;
    } casos[] = {
        {"a link to no file", [&] { return QFile::link(fuera, bloqueo); },
         "es un enlace, no un fichero"},
        {"a link to a file of the user's",
         [&] { return test::escribirFichero(fuera, "suyo") && QFile::link(fuera, bloqueo); },
         "es un enlace, no un fichero"},
        {"a folder", [&] { return QDir().mkdir(bloqueo); }, "no es un fichero"},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(bloqueo).constData(), 0600) == 0; },
         "no es un fichero"},
        {"a second name of a file of the user's",
         [&] {
             return test::escribirFichero(fuera, {}) &&
                    ::link(QFile::encodeName(fuera).constData(),
                           QFile::encodeName(bloqueo).constData()) == 0;
         },
         "tiene otro nombre además de este"},
        {"another account's file",
         [&] {
             return test::escribirFichero(bloqueo, {}) &&
                    ::chown(QFile::encodeName(bloqueo).constData(), 65534, 65534) == 0;
         },
         "es de otra cuenta", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.otraCuenta && ::geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: another account needs the superuser\n", c.nombre);
            continue;
        }
        QDir(carpeta).removeRecursively();
        QFile::remove(fuera);
        ASSERT_EQ(instalar(), ResultadoInstalacion::Instalada);
        // Nothing typed makes a request: a build with the folder free would replace it.
        db::Connection::open(piMdb, clave)
            ->execute(QStringLiteral("INSERT INTO PROVINCIAS VALUES (1, 'Tecleada', 'N')"));
        QFile::remove(bloqueo);
        ASSERT_TRUE(c.poner());
        const QString ini = QDir(carpeta).filePath(QStringLiteral("pi.ini"));
        const Sello antes = sello(piMdb), iniAntes = sello(ini), bloqueoAntes = sello(bloqueo);
        const QByteArray bytes = huella(piMdb);
        const bool fueraExiste = QFileInfo::exists(fuera);
        const QByteArray fueraBytes = test::leerFichero(fuera);

        QString dicho;
        ASSERT_EQ(
            piMkdb({QStringLiteral("instalar"), QStringLiteral(PI_DEFAULT_DB), carpeta}, dicho), 0)
            << dicho.toStdString();
        EXPECT_EQ(dicho, QStringLiteral("pi_mkdb: no se puede saber si el programa está abierto "
                                        "en %1 (%2: %3); la carpeta se deja como está\n")
                             .arg(carpeta, bloqueo, QString::fromUtf8(c.motivo)));
        EXPECT_EQ(sello(piMdb), antes);
        EXPECT_EQ(huella(piMdb), bytes);
        EXPECT_EQ(sello(ini), iniAntes);
        EXPECT_EQ(sello(bloqueo), bloqueoAntes);
        EXPECT_EQ(QFileInfo::exists(fuera), fueraExiste);
        EXPECT_EQ(test::leerFichero(fuera), fueraBytes);
    }
}

// The build runs "pi_mkdb clave" and "pi_mkdb instalar" every time: with nothing changed, the
// second round writes no file of the folder, not even its date.
TEST_F(Instalacion, ABuildWithNothingChangedWritesNothingInTheFolder) {
    const QString ficheroClave = dir.filePath(QStringLiteral("clave"));
    ASSERT_TRUE(test::escribirFichero(ficheroClave, clave.toUtf8() + '\n'));
    const QList<QStringList> ronda = {
        {QStringLiteral("clave"), carpeta, ficheroClave},
        {QStringLiteral("instalar"), QStringLiteral(PI_DEFAULT_DB), carpeta}};
    const auto compilar = [&] {
        for (const QStringList& orden : ronda) {
            QString dicho;
            ASSERT_EQ(piMkdb(orden, dicho), 0) << dicho.toStdString();
        }
    };
    compilar();
    const QStringList nombres = entradas(carpeta);
    // The lock file the installation held stays, as a copy of the program leaves it.
    ASSERT_EQ(nombres, (QStringList{"pi.enmarcha", "pi.ini", "pi.mdb", "VPIFLAG.TXT"}));
    QList<Sello> antes;
    for (const QString& n : nombres) antes << sello(QDir(carpeta).filePath(n));
    const Sello carpetaAntes = sello(carpeta);

    compilar();
    EXPECT_EQ(entradas(carpeta), nombres);
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        EXPECT_EQ(sello(QDir(carpeta).filePath(nombres[i])), antes[i]) << nombres[i].toStdString();
    }
    EXPECT_EQ(sello(carpeta), carpetaAntes);
    EXPECT_EQ(huella(piMdb), huella(QStringLiteral(PI_DEFAULT_DB)));
    EXPECT_EQ(claveBaseDatosEn(carpeta), clave);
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
        // Nothing else in the folder holds the key. Read here as the settings reader reads it:
        // the program gives no key from another account's pi.ini.
        const QByteArray clave = QSettings(ini, QSettings::IniFormat)
                                     .value(QStringLiteral("BaseDatos/Clave"))
                                     .toByteArray();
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

// A pi.ini another account put in the folder, readable by the user and holding that account's
// key, beside a database made with it: "pi_mkdb clave" neither takes its key nor replaces it
// with a new one, the installation neither keys a database with it nor makes it the user's;
// each says whose file it is, and nothing in the folder changes.
TEST_F(Instalacion, AnotherAccountsKeyIsNeitherTakenNorReplacedByTheBuild) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs the superuser to make";
    constexpr uid_t kOtra = 65534;
    const QString claveAjena = QStringLiteral("clave-de-la-otra-cuenta");
    const QString ini = QDir(carpeta).filePath(QStringLiteral("pi.ini"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    escribir(ini, "[BaseDatos]\nClave=" + claveAjena.toUtf8() + '\n');
    db::Connection::create(piMdb, claveAjena).reset();
    for (const QString& ruta : {ini, piMdb}) {
        ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), kOtra, kOtra), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0644), 0);
    }
    const QStringList nombres = entradas(carpeta);
    const Sello iniAntes = sello(ini), mdbAntes = sello(piMdb);
    const QString dichoEsperado =
        QStringLiteral("%1 es de otra cuenta del equipo, «%2»: su clave no se usa ni se sustituye")
            .arg(ini, QString::fromLocal8Bit(::getpwuid(kOtra)->pw_name));
    const QList<QStringList> ordenes = {
        {QStringLiteral("clave"), carpeta},
        {QStringLiteral("instalar"), QStringLiteral(PI_DEFAULT_DB), carpeta}};
    for (const QStringList& orden : ordenes) {
        SCOPED_TRACE(orden.first().toStdString());
        QString dicho;
        EXPECT_EQ(piMkdb(orden, dicho), 1) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains(dichoEsperado)) << dicho.toStdString();
        EXPECT_EQ(entradas(carpeta), nombres);
        EXPECT_EQ(sello(ini), iniAntes);
        EXPECT_EQ(sello(piMdb), mdbAntes);
    }
}

// ------------------------------------------------------------------ pi.ini on a full disk

// pi.ini as an installation may have it before its key: a comment and sections of its own,
// bigger together than a page of the disk.
QByteArray iniSinClave() {
    QByteArray ini =
        "; Ajustes de esta instalación\n[Portal]\nDireccion=https://portal.example\n"
        "[Notas]\n";
    for (int i = 0; i < 100; ++i)
        ini += "Nota" + QByteArray::number(i) + '=' + QByteArray(48, 'n') + '\n';
    return ini;
}

// The key of the folder's pi.ini, once it is seen to hold the sections of iniSinClave() too.
QString claveJuntoASecciones(const QString& carpeta) {
    const QSettings ini(QDir(carpeta).filePath(QStringLiteral("pi.ini")), QSettings::IniFormat);
    EXPECT_EQ(ini.allKeys().size(), 102);
    EXPECT_EQ(ini.value(QStringLiteral("Portal/Direccion")).toString(),
              QStringLiteral("https://portal.example"));
    EXPECT_EQ(ini.value(QStringLiteral("Notas/Nota99")).toString(), QString(48, QLatin1Char('n')));
    return ini.value(QStringLiteral("BaseDatos/Clave")).toString();
}

struct ClaveDiscoLleno {
    const char* caso;
    bool instalar;   // "pi_mkdb instalar" over a pi.ini with its key; else "pi_mkdb clave"
    qint64 libre;    // the room left on the disk; -1: all of it
    qint64 nombres;  // the files and folders the disk holds at most; 0: the system's number
    enum { Falla, Cabe, SegunPagina } resultado;  // SegunPagina: by the disk's page size
};

[[maybe_unused]] void PrintTo(const ClaveDiscoLleno& c, std::ostream* os) {
    *os << c.caso;
}

class PiIniDiscoLleno : public ::testing::TestWithParam<ClaveDiscoLleno> {};

// pi_mkdb, as the build runs it, on a disk with little or no room left: either pi.ini holds
// the key beside its other sections, or it stays byte for byte and the one Spanish text for a
// full disk says why, with no other file left; once there is room, the next run writes it.
TEST_P(PiIniDiscoLleno, PiIniGetsTheKeyOrStaysByteForByte) {
    const ClaveDiscoLleno& caso = GetParam();
    test::DiscoPequeno disco(1 << 20, caso.nombres);
    if (!disco.montado()) GTEST_SKIP() << disco.motivo();
    const QString carpeta = disco.carpeta();
    const QString ini = disco.fichero(QStringLiteral("pi.ini"));
    const QString clave = test::CarpetaTemporal::clave();
    const QByteArray antes =
        iniSinClave() + (caso.instalar ? "[BaseDatos]\nClave=" + clave.toUtf8() + '\n' : "");
    ASSERT_TRUE(test::escribirFichero(ini, antes));
    if (caso.libre >= 0) {
        ASSERT_NO_FATAL_FAILURE(disco.llenar(caso.libre));
    }
    const QStringList argumentos =
        caso.instalar
            ? QStringList{QStringLiteral("instalar"), QStringLiteral(PI_DEFAULT_DB), carpeta}
            : QStringList{QStringLiteral("clave"), carpeta};

    QString dicho;
    const int r = piMkdb(argumentos, dicho);
    if (caso.resultado == ClaveDiscoLleno::Falla) {
        EXPECT_NE(r, 0);
    }
    if (caso.resultado == ClaveDiscoLleno::Cabe) {
        EXPECT_EQ(r, 0) << dicho.toStdString();
    }
    if (r != 0) {
        // The installation takes the folder first, with the lock file a copy takes it with: the
        // first name it needs.
        const bool sinBloqueo = caso.instalar && caso.nombres > 0;
        const QString sinSitio = sinBloqueo ? disco.fichero(QStringLiteral("pi.enmarcha")) : ini;
        EXPECT_EQ(dicho, QStringLiteral("pi_mkdb: BaseDatosPorDefecto: ") +
                             textoSinEspacio(sinSitio) + QLatin1Char('\n'));
        EXPECT_EQ(test::leerFichero(ini), antes);
        const QStringList quedan = caso.instalar && !sinBloqueo
                                       ? QStringList{"pi.enmarcha", "pi.ini"}
                                       : QStringList{"pi.ini"};
        EXPECT_EQ(entradas(carpeta), quedan);
        // A name taken is not given back.
        if (caso.nombres > 0) return;
        disco.vaciar();
        ASSERT_EQ(piMkdb(argumentos, dicho), 0) << dicho.toStdString();
    }
    EXPECT_EQ(dicho, QString());
    EXPECT_EQ(entradas(carpeta),
              (caso.instalar ? QStringList{"pi.enmarcha", "pi.ini", "pi.mdb", "VPIFLAG.TXT"}
                             : QStringList{"pi.ini"}));
    const QString escrita = claveJuntoASecciones(carpeta);
    if (caso.instalar) {
        EXPECT_EQ(escrita, clave);
    } else {
        EXPECT_EQ(QByteArray::fromHex(escrita.toLatin1()).size(), 32) << escrita.toStdString();
    }
    EXPECT_EQ(QFile::permissions(ini) & 0x0077, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Espacio, PiIniDiscoLleno,
    ::testing::Values(ClaveDiscoLleno{"no room", false, 0, 0, ClaveDiscoLleno::Falla},
                      ClaveDiscoLleno{"4 KB", false, 4 << 10, 0, ClaveDiscoLleno::Falla},
                      ClaveDiscoLleno{"8 KB", false, 8 << 10, 0, ClaveDiscoLleno::SegunPagina},
                      ClaveDiscoLleno{"room enough", false, 256 << 10, 0, ClaveDiscoLleno::Cabe},
                      // The disk's root, the program folder and pi.ini.
                      ClaveDiscoLleno{"no name left", false, -1, 3, ClaveDiscoLleno::Falla},
                      ClaveDiscoLleno{"installation, no room", true, 0, 0, ClaveDiscoLleno::Falla},
                      ClaveDiscoLleno{"installation, no name left", true, -1, 3,
                                      ClaveDiscoLleno::Falla}),
    [](const ::testing::TestParamInfo<ClaveDiscoLleno>& i) {
        return QString::fromLatin1(i.param.caso)
            .replace(QLatin1Char(' '), QLatin1Char('_'))
            .remove(QLatin1Char(','))
            .toStdString();
    });

// The older calls, which a machine has all together or none of.
#ifdef __NR_open
constexpr long kOpen = __NR_open, kCreat = __NR_creat, kRename = __NR_rename, kLink = __NR_link,
               kUnlink = __NR_unlink;
#else
constexpr long kOpen = -1, kCreat = -1, kRename = -1, kLink = -1, kUnlink = -1;
#endif

// "pi_mkdb clave" killed as it creates, syncs, locks, links, renames or removes a file: pi.ini
// is whole, as it was or with the key beside its other sections, what holds the key is its
// owner's alone, and a rerun ends with the same key and pi.ini alone in the folder.
TEST_F(Instalacion, PiMkdbClaveKilledAtAnyStepLeavesPiIniWholeAndItsRerunNoOtherFile) {
    const QString ini = QDir(carpeta).filePath(QStringLiteral("pi.ini"));
    const struct {
        const char* paso;
        std::vector<Llamada> llamadas;
        bool muere;  // whatever the way it writes, it takes this step
    } casos[] = {
        {"creating a file", {{__NR_openat, 2, O_CREAT}, {kOpen, 1, O_CREAT}, {kCreat}}, true},
        {"syncing a file", {{__NR_fsync}, {__NR_fdatasync}}, false},
        {"locking a file", {{__NR_flock}}, false},
        {"linking a file", {{__NR_linkat}, {kLink}}, false},
        {"renaming a file", {{__NR_renameat}, {__NR_renameat2}, {kRename}}, true},
        {"removing a file", {{__NR_unlinkat}, {kUnlink}}, false},
    };
    const QByteArray antes = iniSinClave();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.paso);
        QDir(carpeta).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(carpeta));
        ASSERT_TRUE(test::escribirFichero(ini, antes));
        Ejecucion e;
        if (!conFiltro(QStringLiteral(PI_MKDB), {QStringLiteral("clave"), carpeta}, c.llamadas,
                       SECCOMP_RET_KILL_PROCESS, e))
            GTEST_SKIP() << "this system cannot filter system calls";
        if (c.muere) {
            EXPECT_TRUE(e.muerto) << e.salida.toStdString();
        }
        if (!e.muerto) {
            EXPECT_EQ(e.codigo, 0) << e.salida.toStdString();
        }

        const QString clave =
            test::leerFichero(ini) == antes ? QString() : claveJuntoASecciones(carpeta);
        for (const QString& nombre : entradas(carpeta)) {
            const QString ruta = QDir(carpeta).filePath(nombre);
            if (test::leerFichero(ruta).contains("Clave=")) {
                EXPECT_EQ(QFile::permissions(ruta) & 0x0077, 0) << nombre.toStdString();
            }
        }

        QString dicho;
        ASSERT_EQ(piMkdb({QStringLiteral("clave"), carpeta}, dicho), 0) << dicho.toStdString();
        EXPECT_EQ(entradas(carpeta), QStringList{QStringLiteral("pi.ini")});
        const QString escrita = claveJuntoASecciones(carpeta);
        EXPECT_EQ(QByteArray::fromHex(escrita.toLatin1()).size(), 32);
        if (!clave.isEmpty()) {
            EXPECT_EQ(escrita, clave);
        }
    }
}

// Whatever text the key is, pi.ini gives it back as written, in place of the one it held; its
// other values and lines stay.
TEST(ClaveBaseDatos, AnyKeyIsReadBackAsWrittenInPlaceOfTheOldOne) {
    const QByteArray antes =
        "; pi.ini\n[BaseDatos]\nOtra=1\nClave = vieja\n[Portal]\nDireccion=https://portal.example";
    for (const QString& clave :
         {QStringLiteral("0123456789abcdef"), QStringLiteral("con blancos "),
          QStringLiteral("coma,punto y coma;igual="), QStringLiteral("comillas \" y barra \\"),
          QStringLiteral("@arroba"), QStringLiteral("@@dos"), QStringLiteral("tab\tdentro"),
          QStringLiteral("\u0001a1 antes"), QStringLiteral("ñandú €"), QStringLiteral("\\x41")}) {
        SCOPED_TRACE(clave.toStdString());
        // A folder for each: the settings reader takes a file whose size and time, to the
        // millisecond, are those of the one it read last for the same file unchanged.
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("pi.ini"));
        ASSERT_TRUE(test::escribirFichero(ini, antes));
        ASSERT_EQ(escribirClaveBaseDatos(dir.path(), clave), QString());
        EXPECT_EQ(claveBaseDatosEn(dir.path()), clave);
        const QSettings leido(ini, QSettings::IniFormat);
        EXPECT_EQ(leido.allKeys().size(), 3);
        EXPECT_EQ(leido.value(QStringLiteral("BaseDatos/Otra")).toString(), QStringLiteral("1"));
        EXPECT_EQ(leido.value(QStringLiteral("Portal/Direccion")).toString(),
                  QStringLiteral("https://portal.example"));
        const QByteArray texto = test::leerFichero(ini);
        EXPECT_TRUE(texto.startsWith("; pi.ini\n[BaseDatos]\n")) << texto.toStdString();
        EXPECT_FALSE(texto.contains("vieja")) << texto.toStdString();
    }
}

// The values a pi.ini text holds, read from a file of its own.
QMap<QString, QVariant> valoresIni(const QByteArray& texto) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("valores.ini"));
    EXPECT_TRUE(test::escribirFichero(ruta, texto));
    const QSettings ini(ruta, QSettings::IniFormat);
    QMap<QString, QVariant> valores;
    for (const QString& k : ini.allKeys()) valores.insert(k, ini.value(k));
    return valores;
}

// Whatever pi.ini's lines are like, the key takes the place of those it held and every other
// value stays as the settings reader read it.
TEST(ClaveBaseDatos, TheKeyTakesTheOldOnesPlaceAndEveryOtherValueStays) {
    const char* textos[] = {
        "",
        "[Portal]\nDireccion=https://portal.example",
        "; pi.ini\r\n[BaseDatos]\r\nClave=vieja\r\nOtra=1\r\n",
        // A quoted value and a line broken after a backslash go on over lines like the key's.
        "[BaseDatos]\nNota=\"dos\nClave=lineas\"\nOtra=a\\\nClave=b\n",
        // Two sections of the same name, a comment after the key, blanks before it.
        "[BaseDatos]\n  Clave = vieja ;comentario\n[Portal]\nX=1\n[BaseDatos]\nClave=vieja2\nY=2\n",
        "\xef\xbb\xbf[BaseDatos]\nClave=vieja\n",
    };
    for (const char* texto : textos) {
        SCOPED_TRACE(texto);
        QTemporaryDir dir;
        ASSERT_TRUE(test::escribirFichero(dir.filePath(QStringLiteral("pi.ini")), texto));
        ASSERT_EQ(escribirClaveBaseDatos(dir.path(), QStringLiteral("nueva")), QString());
        const QByteArray escrito = test::leerFichero(dir.filePath(QStringLiteral("pi.ini")));
        QMap<QString, QVariant> esperados = valoresIni(texto);
        esperados.insert(QStringLiteral("BaseDatos/Clave"), QStringLiteral("nueva"));
        EXPECT_EQ(valoresIni(escrito), esperados) << escrito.toStdString();
        // The old keys are gone from the file, not just hidden by the new one.
        EXPECT_FALSE(escrito.contains("vieja")) << escrito.toStdString();
    }
}

// A pi.ini whose text would take the key's line into another value is left as it was.
TEST(ClaveBaseDatos, APiIniThatWouldSwallowTheKeyIsLeftAsItWas) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("pi.ini"));
    const QByteArray antes = "[Portal]\nNota=\"sin cerrar";
    ASSERT_TRUE(test::escribirFichero(ini, antes));
    EXPECT_EQ(escribirClaveBaseDatos(dir.path(), QStringLiteral("nueva")),
              QStringLiteral("su texto no deja poner la clave sin cambiar lo demás"));
    EXPECT_EQ(test::leerFichero(ini), antes);
    EXPECT_EQ(entradas(dir.path()), QStringList{QStringLiteral("pi.ini")});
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
