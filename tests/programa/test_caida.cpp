// The program killed while a new request it never saved has a technical service stored (the
// service editor stores at once): started again, "Nuevo" gives the same code, and the new
// request holds nothing of that service. A child process (this test program again) is the
// killed program, on the parent's program folder.
#include "Programa.h"

#include "app/BorrarSolicitud.h"
#include "common/DatosRejilla.h"
#include "detail/ui/frmMostrarServiciosT.h"
#include "export/Exportacion.h"
#include "platform/core/Contexto.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "support/CabeceraNueva.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace pi::numero_rejilla;

QString u(const char* t) {
    return QString::fromUtf8(t);
}

const char* const kVariableCarpeta = "PI_CAIDA_CARPETA";
const QString kOperador = u("Solicitud de Inscripción de Operador");

QString carpetaDelPadre() {
    return QString::fromLocal8Bit(qgetenv(kVariableCarpeta));
}

// "Nuevo" on the editor's main toolbar, with the two questions of a new request answered.
QString nuevaSolicitud(pi::frmRegistroOperador& editor, pi::test::InteraccionGuion& guion) {
    // The opening's own timer has had its turn, as it has once the user gets to click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.reloj1->isActive(); }));
    guion.esperaMensaje(u("¿es una API?"), u("N")).esperaMensaje(u("La Solicitud es de"), u("I"));
    editor.tlbSolicitantes->herramienta(u("ID_Insertarnuevo"))->trigger();
    return editor.texto(u("fpCodigo"));
}

// The killed program: it runs on the parent's folder.
class CaidaHijo : public Programa {
  protected:
    CaidaHijo()
        : Programa(false, [](const QString&) {
              if (!carpetaDelPadre().isEmpty()) pi::fijarCarpetaPrograma(carpetaDelPadre());
          }) {}
};

TEST_F(CaidaHijo, StoresAServiceUnderANewRequestAndIsKilled) {
    if (carpetaDelPadre().isEmpty()) GTEST_SKIP() << "run by the crash test as its child";
    auto* editor = qobject_cast<pi::frmRegistroOperador*>(aceptar(kOperador));
    ASSERT_TRUE(editor);
    const QString codigo = nuevaSolicitud(*editor, *guion);
    pi::test::conModal(
        [&] {
            editor->seccion(RejillaServTecnicos)
                ->barra()
                ->herramienta(u("ID_Insertarnuevo"))
                ->trigger();
        },
        [&](QWidget* w) {
            auto* e = qobject_cast<pi::frmMostrarServiciosT*>(w);
            ASSERT_TRUE(e);
            QApplication::setActiveWindow(e);
            for (const auto& [combo, texto] :
                 {std::pair{e->cboTipo, "SERVICIO TÉCNICO EXTERNO"},
                  std::pair{e->cboTitulacion, "INGENIERO AGRÓNOMO"}}) {
                const int i = combo->findText(u(texto));
                ASSERT_GE(i, 0) << texto;
                combo->setCurrentIndex(i);
            }
            e->fpFecha->setText(u("01/02/2020"));
            e->fpCifNif->setText(u("01234567L"));
            e->fpNombre->setText(u("LUIS"));
            e->fpApell1->setText(u("PEREZ"));
            e->fpApell2->setText(u("GIL"));
            e->fpCifEmp->setText(u("B12345674"));
            e->fpNombreEmp->setText(u("EMPRESA"));
            e->chkDirector->setChecked(true);
            pi::RejillaTabla& cursos = *e->jgrCursos;
            cursos.ponPermitirAnadir(true);
            cursos.ponFilaActual(pi::kLineaNueva);
            pi::MeteValorR(cursos, u("C_CURSO"), u("102"));
            pi::MeteValorR(cursos, u("D_CURSO"), u("Citricos"));
            // A handling course has its date and training centre.
            pi::MeteValorR(cursos, u("F_CURSO"), QDate(2020, 2, 1));
            pi::MeteValorR(cursos, u("KEVO"), u("Escuela Agraria"));
            pi::MeteValorR(cursos, u("CI_KEVO"), 3);
            cursos.ponFilaActual(1);
            e->cmdAceptar->click();
        });
    ASSERT_TRUE(guion->errores().empty());
    ASSERT_GT(pi::gBaseDatos
                  ->scalar(u("SELECT COUNT(*) FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ?"),
                           {codigo.toLongLong()})
                  .toInt(),
              0);
    std::printf("CODIGO %s\n", qPrintable(codigo));
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
}

// The program started again after the child was killed.
class Caida : public Programa {
  protected:
    Caida() : Programa(true, [](const QString& carpeta) { codigoDelHijo() = matarHijo(carpeta); }) {}

    static QString& codigoDelHijo() {
        static QString codigo;
        return codigo;
    }
    // Runs the child on the folder until it is killed; the code of its new request.
    static QString matarHijo(const QString& carpeta) {
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kVariableCarpeta), carpeta);
        entorno.insert(u("QT_QPA_PLATFORM"), u("offscreen"));
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {u("--gtest_filter=CaidaHijo.*")});
        const bool terminado = hijo.waitForFinished(120000);
        if (!terminado) {
            hijo.kill();
            hijo.waitForFinished();
        }
        const QString salida = QString::fromUtf8(hijo.readAll());
        EXPECT_TRUE(terminado && hijo.exitStatus() == QProcess::CrashExit &&
                    hijo.exitCode() == SIGKILL)
            << "the child was not killed where it should; it printed:\n"
            << salida.toStdString();
        static const QRegularExpression re(u("CODIGO (\\d+)"));
        return re.match(salida).captured(1);
    }
};

TEST_F(Caida, ANewRequestAfterAKillHoldsNoServiceItWasNotGiven) {
    const QString codigo = codigoDelHijo();
    ASSERT_FALSE(codigo.isEmpty());
    const auto filasDeCodigo = [&] {
        auto bd = carpeta.abrir();
        int total = 0;
        for (const QString& t : pi::tablasSolicitud(1))
            total += bd->scalar(u("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(t, pi::columnaSolicitud(t)),
                                {codigo.toLongLong()})
                         .toInt();
        return total;
    };
    ASSERT_GT(filasDeCodigo(), 0) << "the killed program left its service";
    auto* editor = qobject_cast<pi::frmRegistroOperador*>(aceptar(kOperador));
    ASSERT_TRUE(editor);
    EXPECT_EQ(nuevaSolicitud(*editor, *guion), codigo);
    const QString sinDirector = u("EL DIRECTOR/A TÉCNICO NO ESTÁ AUN ESTABLECIDO");
    EXPECT_EQ(editor->lblNomDirector->text(), sinDirector);
    EXPECT_EQ(editor->seccion(RejillaServTecnicos)->rejilla()->numFilas(), 0);
    // The new holder's header, typed in, and saved.
    pi::test::teclearCabeceraJuridica(*editor);
    guion->esperaMensaje(u("Los datos se han guardado correctamente."));
    editor->tlbSolicitantes->herramienta(u("ID_Guardar"))->trigger();
    guion->verificar();
    auto bd = carpeta.abrir();
    ASSERT_EQ(bd->scalar(u("SELECT T_CIFNIF_TIT FROM SOLICITUDES WHERE CI_SOLICITUD = ?"),
                         {codigo.toLongLong()})
                  .toString(),
              u("B12345674"));
    EXPECT_EQ(editor->lblNomDirector->text(), sinDirector);
    EXPECT_EQ(editor->seccion(RejillaServTecnicos)->rejilla()->numFilas(), 0);
    for (const char* tabla : {"SOL_SERVICIOS_TECNICOS", "SOL_TITULOS_SSTT"})
        EXPECT_EQ(bd->scalar(u("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = ?").arg(u(tabla)),
                             {codigo.toLongLong()})
                      .toInt(),
                  0)
            << tabla;
    // Its export names the holder and nobody of the abandoned service.
    QTemporaryDir destino;
    ASSERT_TRUE(pi::GeneraFichero(codigo.toLongLong(), destino.path(), false, false, u("M")));
    const QStringList escritos = QDir(destino.path()).entryList(QDir::Files);
    ASSERT_EQ(escritos.size(), 1);
    const QByteArray exportado = pi::test::leerFichero(destino.filePath(escritos[0]));
    EXPECT_TRUE(exportado.contains("B12345674"));
    EXPECT_FALSE(exportado.contains("01234567L"));
    EXPECT_TRUE(guion->errores().empty());
}

}  // namespace
