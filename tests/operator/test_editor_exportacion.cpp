// The operator editor hands the request it shows to the export: the file with the editor's
// date and campaign in the question, and the silent run that gives a print its code; from
// its toolbar, after the whole check of the request.
#include "app/Globales.h"
#include "app/Instantanea.h"
#include "common/DigitoControl.h"
#include "detail/ProductoresSinAsignar.h"
#include "detail/ui/frmProductoresSinAsignar.h"
#include "operator/ui/frmRegistroOperador.h"
#include "export/Exportacion.h"
#include "platform/db/Database.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/RejillaTabla.h"
#include "operator/ui/SeccionRejilla.h"
#include "support/BaseAbierta.h"
#include "support/CeldaMostrada.h"
#include "support/ServiciosFichero.h"
#include "support/Soporte.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pi;

namespace {

class EditorExportacion : public ::testing::Test {
  protected:
    EditorExportacion() { gTipoSolicitud = 1; }
    ~EditorExportacion() override { gTipoSolicitud = 0; }

    std::unique_ptr<frmRegistroOperador> abrir() {
        auto f = std::make_unique<frmRegistroOperador>();
        f->tipoActividad(QStringLiteral("O"));
        f->Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f->Form_Load();
        return f;
    }

    test::BaseAbierta base;
    QTemporaryDir destino;
};

TEST_F(EditorExportacion, ExportarEscribeElFicheroDeLaSolicitudMostrada) {
    auto f = abrir();
    const qint64 codigo = f->texto(QStringLiteral("fpCodigo")).toLongLong();
    ASSERT_GT(codigo, 0);
    const QString cif = f->texto(QStringLiteral("fpCifNif"));
    {
        test::GuionInstalado guion;
        guion
            ->esperaMensaje(QStringLiteral("con fecha ") + f->texto(QStringLiteral("fpFecha")) +
                                QStringLiteral(" para la campaña ") +
                                f->texto(QStringLiteral("fpCampanya")) + QStringLiteral(" . "),
                            QStringLiteral("S"))
            .esperaCarpeta(destino.path())
            .esperaMensaje(QStringLiteral(" se ha generado correctamente."));
        f->ProcesoExportacion(codigo, cif, 1, false, QStringLiteral("O"));
    }
    const QStringList escritos = QDir(destino.path()).entryList(QDir::Files);
    ASSERT_EQ(escritos.size(), 1);
    EXPECT_TRUE(escritos[0].startsWith(QStringLiteral("OPE"))) << escritos[0].toStdString();
    EXPECT_TRUE(f->isEnabled());
    // The print's run: the code of this request, no file.
    ponDigitoControl(QString(), QString());
    {
        test::GuionInstalado guion;
        EXPECT_TRUE(f->GeneraFichero(codigo, QStringLiteral("Inválido"), true, false,
                                     QStringLiteral("O")));
    }
    EXPECT_EQ(digitoControlDe(QString::number(codigo)).size(), 5);
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), 1);
}

// The list of producers without parcels, now a record-detail form, opens from the editor
// that is handed it and still saves its file.
TEST_F(EditorExportacion, LaListaDeProductoresSinParcelaSeAbreDesdeElEditorYSeGuarda) {
    auto f = abrir();
    f->ponProductoresSinAsignar(MostrarProductoresSinAsignar);
    const Instantanea lista({QStringLiteral("T_APE1"), QStringLiteral("T_APE2"),
                             QStringLiteral("T_NOMBRE"), QStringLiteral("T_CIFNIF")},
                            {{QStringLiteral("Abad"), QVariant(), QStringLiteral("Zoe"),
                              QStringLiteral("33333333P")}});
    test::GuionInstalado guion;
    guion->esperaMensaje(QStringLiteral("Guardado con éxito en ") + rutaProductoresSinAsignar());
    int filas = -1;
    test::conModal([&] { f->MostrarProductoresSinAsignar(lista); },
                   [&](QWidget* w) {
                       auto* ventana = dynamic_cast<frmProductoresSinAsignar*>(w);
                       ASSERT_NE(ventana, nullptr);
                       ventana->Timer1_Timer();
                       filas = ventana->gridProductoresSinAsignar->rowCount();
                       ventana->btnGuardar->click();
                       ventana->close();
                   });
    EXPECT_EQ(filas, 1);
    EXPECT_TRUE(QFile::exists(rutaProductoresSinAsignar()));
}

// The editor on request 10 of the export's sample requests, exported or printed from its
// toolbar.
class BarraExportacion : public ::testing::Test {
  protected:
    void exportar() { usar("ID_Exportardatos"); }
    // The tool of the main toolbar, once the editor has loaded the request and `cargado` has
    // run; no window opens.
    void usar(const char* clave, const std::function<void(frmRegistroOperador&)>& cargado = {}) {
        frmRegistroOperador f;
        f.tipoActividad(QStringLiteral("O"));
        f.Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f.Form_Load();
        f.reloj1->stop();
        ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), QStringLiteral("10"));
        if (cargado) cargado(f);
        QAction* a = f.tlbSolicitantes->herramienta(QString::fromLatin1(clave));
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled());
        EXPECT_FALSE(test::abreVentana([&] { a->trigger(); }));
        guion->verificar();
    }
    QStringList escritos() const { return QDir(destino.path()).entryList(QDir::Files); }

    test::SolicitudesExportacionEditor base;
    test::GuionInstalado guion;
    QTemporaryDir destino;
};

TEST_F(BarraExportacion, ARefusedCheckWritesNothing) {
    // A technical service without its course.
    base.bd().exec(QStringLiteral("DELETE FROM SOL_TITULOS_SSTT WHERE CI_SOLICITUD = 10"));
    guion->esperaMensaje(QStringLiteral(
        "Para exportar los datos de la solicitud debe especificar al menos un curso"));
    exportar();
    EXPECT_TRUE(escritos().isEmpty());
}

TEST_F(BarraExportacion, APassedCheckWritesTheFileTheExportGives) {
    base.dejarComprobable();
    guion->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
    exportar();
    ASSERT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
    QTemporaryDir nucleo;
    ASSERT_TRUE(GeneraFichero(10, nucleo.path(), false, false, QStringLiteral("O")));
    QFile editor(QDir(destino.path()).filePath(escritos()[0]));
    QFile propio(QDir(nucleo.path()).filePath(escritos()[0]));
    ASSERT_TRUE(editor.open(QIODevice::ReadOnly));
    ASSERT_TRUE(propio.open(QIODevice::ReadOnly));
    const QByteArray bytes = editor.readAll();
    EXPECT_GT(bytes.count("\r\nEXP"), 0);
    EXPECT_EQ(bytes, propio.readAll());
}

}  // namespace

namespace {

const QString kAvisoImprimir = QStringLiteral(
    "IMPORTANTE: Si ha registrado algún cambio es necesario que realice la EXPORTACIÓN de datos "
    "antes de imprimir la solicitud.");

// An agricultural parcel whose agrological unit is above what the file numbers (so stored
// once the editor has loaded the request): "Exportar datos" and the print are refused naming
// the parcel under its activity as their grids show them, not a line of the file, and no file
// is left.
TEST_F(BarraExportacion, AParcelTheFileRefusesIsNamedAsItsGridShowsIt) {
    base.dejarComprobable();
    // A product and a municipality the code tables name.
    for (const char* tabla : {"SOL_ACTIVIDADES", "SOL_EXPLOTACIONES_AGRARIAS",
                              "SOL_OPER_MANIPULADORES", "SOL_GARANTIA_ACTIVIDADES"})
        base.bd().exec(QStringLiteral("UPDATE %1 SET C_PRODUCTO = '1001' WHERE C_PRODUCTO = '300'")
                           .arg(QLatin1String(tabla)));
    base.bd().exec(
        QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_MUNICIPIO = 5; "
                       "INSERT INTO GARANTIAS_PRODUCTOS VALUES (3, '1001')"));
    QString mensaje;
    const auto unidadAncha = [&](frmRegistroOperador& f) {
        RejillaTabla& actividades = *f.seccion(numero_rejilla::RejillaActividades)->rejilla();
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        const auto actividad = [&](const char* columna) {
            return test::celdaMostrada(actividades, "C_PRODUCTO", QStringLiteral("1001"), columna);
        };
        const auto parcela = [&](const char* columna) {
            return test::celdaMostrada(parcelas, "CI_EXPLOTACION", QStringLiteral("1"), columna);
        };
        mensaje = QStringLiteral(
                      "En «Parcelas agrícolas» de la actividad «%1» (%2), la parcela de %3 "
                      "(polígono %4, parcela %5, recinto %6, subrecinto %7): el campo «unidad "
                      "agrológica» contiene «10031», que ocupa 5 posiciones y el campo sólo tiene "
                      "4 (admite como máximo 9999).")
                      .arg(actividad("D_PRODUCTO"), actividad("D_REGLAMENTO"),
                           parcela("D_MUNICIPIO"), parcela("C_POLIGONO"), parcela("C_PARCELA"),
                           parcela("RECINTO"), parcela("C_DIGOPC"));
        EXPECT_FALSE(parcela("D_MUNICIPIO").isEmpty());
        EXPECT_FALSE(actividad("D_PRODUCTO").isEmpty());
        base.bd().exec(
            QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_UNIAGRO = 10031 "
                           "WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1"));
    };
    usar("ID_Exportardatos", [&](frmRegistroOperador& f) {
        unidadAncha(f);
        guion
            ->esperaMensaje(QStringLiteral("Se procederá a generar el fichero"),
                            QStringLiteral("S"))
            .esperaCarpeta(destino.path())
            .esperaMensaje(mensaje)
            .esperaMensaje(QStringLiteral("No se generó correctamente el fichero correspondiente "
                                          "a \nla solicitud con CIF/NIF B10101010."));
    });
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    usar("ID_Anexo", [&](frmRegistroOperador& f) {
        unidadAncha(f);
        guion->esperaMensaje(kAvisoImprimir)
            .esperaMensaje(mensaje)
            .esperaMensaje(QStringLiteral("No es posible imprimir los datos de la solicitud: no "
                                          "se ha podido calcular el código de control."));
    });
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(guion->errores().empty());
}

// An agricultural parcel an earlier version left naming a producer and a UHC the request has not
// shows them empty: "Exportar datos" refuses it before asking anything, and the print refuses
// it too, naming the parcel under its activity as their grids show them; no file is written.
// (A missing technical service is asked about first, with the other rows naming one.)
TEST_F(BarraExportacion, AParcelNamingRowsTheRequestHasNotIsRefused) {
    base.dejarComprobable();
    base.bd().exec(
        QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_PRODUCTOR = 5, CI_UHC = 4 "
                       "WHERE CI_SOLICITUD = 10 AND CI_EXPLOTACION = 1"));
    const QString mensaje = QStringLiteral(
        "No se puede generar el fichero de exportación: esta parcela nombra un productor o una "
        "UHC que la solicitud no tiene y que su rejilla muestra vacío. Elija en la parcela uno "
        "que la solicitud tenga y guarde los cambios.\nEn «Parcelas agrícolas» de la actividad "
        "del producto 300 (Olivar), la parcela del municipio 12 (polígono 3, parcela 45, recinto "
        "2, subrecinto A): su productor y su UHC no están en la "
        "solicitud.");
    // The grid shows the parcel without its UHC.
    const auto sinFilas = [&](frmRegistroOperador& f) {
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        const auto parcela = [&](const char* columna) {
            return test::celdaMostrada(parcelas, "CI_EXPLOTACION", QStringLiteral("1"), columna);
        };
        EXPECT_EQ(parcela("C_POLIGONO"), QStringLiteral("3"));
        EXPECT_TRUE(parcela("D_UHC").isEmpty());
    };
    usar("ID_Exportardatos", [&](frmRegistroOperador& f) {
        sinFilas(f);
        guion->esperaMensaje(mensaje);
    });
    usar("ID_Anexo", [&](frmRegistroOperador& f) {
        sinFilas(f);
        guion->esperaMensaje(kAvisoImprimir)
            .esperaMensaje(mensaje)
            .esperaMensaje(QStringLiteral("No es posible imprimir los datos de la solicitud: no "
                                          "se ha podido calcular el código de control."));
    });
    EXPECT_TRUE(escritos().isEmpty());
    EXPECT_TRUE(guion->errores().empty());
}

// A guarantee its product no longer admits: its grid lists it, "Exportar datos" and the print
// refuse it naming it as the grid shows it, and an earlier file is kept as it was; once the
// user deletes it in its grid, the file is written without it.
TEST_F(BarraExportacion, AGuaranteeItsProductNoLongerAdmitsIsRefusedUntilDeleted) {
    base.dejarComprobable();
    base.bd().exec(QStringLiteral(
        "DELETE FROM GARANTIAS_PRODUCTOS WHERE C_GARANTIA = 3 AND C_PRODUCTO = '300'"));
    const QString anterior = QDir(destino.path()).filePath(QStringLiteral("OPE-OBT-B10101010.TXT"));
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    const QString mensaje = QStringLiteral(
        "cambie estos datos, cuyos códigos ya no están en las tablas de códigos del programa y que "
        "su "
        "ventana muestra sin nombre:\n- En «Garantías de calidad» de la actividad del producto "
        "300 (Olivar), la garantía «Producción Integrada e Indicación Geográfica Protegida «Vega "
        "de Jaralva»»: su producto ya no admite la garantía 3; bórrela y añada una "
        "que el producto admita.");
    const auto listada = [](frmRegistroOperador& f) {
        RejillaTabla& garantias = *f.seccion(numero_rejilla::RejillaGarantias)->rejilla();
        ASSERT_EQ(garantias.numFilas(), 1);
        EXPECT_EQ(test::celdaMostrada(garantias, "C_GARANTIA", QStringLiteral("3"), "C_GARANTIA"),
                  QStringLiteral("3"));
    };
    guion->esperaMensaje(QStringLiteral("Para exportar los datos de la solicitud, ") + mensaje);
    usar("ID_Exportardatos", listada);
    guion->esperaMensaje(kAvisoImprimir)
        .esperaMensaje(QStringLiteral("Para imprimir los datos de la solicitud, ") + mensaje);
    usar("ID_Anexo", listada);
    EXPECT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
    EXPECT_EQ(test::leerFichero(anterior), QByteArray("anterior"));

    guion
        ->esperaMensaje(QStringLiteral("¿Desea eliminar definitivamente los datos de la garantía"),
                        QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
    usar("ID_Exportardatos", [](frmRegistroOperador& f) {
        f.seccion(numero_rejilla::RejillaGarantias)
            ->barra()
            ->herramienta(QStringLiteral("ID_Borrar"))
            ->trigger();
        EXPECT_EQ(f.seccion(numero_rejilla::RejillaGarantias)->rejilla()->numFilas(), 0);
    });
    const QByteArray bytes = test::leerFichero(anterior);
    EXPECT_EQ(bytes.count("\r\nGAR"), 0);
    EXPECT_GT(bytes.count("\r\nEXP"), 0);
    EXPECT_TRUE(guion->errores().empty());
}

// A request of 10,000 UHCs, one more than the file numbers: "Exportar datos" says at once the
// sentence the save and the import say, before any question or folder; the print (after its
// reminder) says in its own that nothing was printed.
TEST_F(BarraExportacion, MoreRowsOfAKindThanTheFileNumbersAreRefusedBeforeAnyQuestion) {
    base.dejarComprobable();
    {
        db::Transaction t(base.bd());
        db::Statement uhc = base.bd().prepare(
            QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (10, ?, ?)"));
        for (int i = 1; i <= 10000; ++i) {
            uhc.bindAll({i, QStringLiteral("UHC %1").arg(i)});
            uhc.run();
            uhc.reset();
        }
        t.commit();
    }
    const QString frase = QStringLiteral(
        "La solicitud tiene más de 9999 UHC y el fichero de exportación sólo puede numerar 9999. "
        "La solicitud se puede guardar, pero no exportar, mientras tenga más de 9999 UHC.");
    guion->esperaMensaje(frase);
    exportar();
    ASSERT_EQ(guion->llamadas().size(), 1u);
    EXPECT_EQ(guion->llamadas()[0].texto, frase);
    const QString fraseImpresion = QStringLiteral(
        "La solicitud tiene más de 9999 UHC y el fichero de exportación sólo puede numerar 9999. "
        "No se ha impreso la solicitud: el impreso lleva el código de control de ese fichero, que "
        "no se puede calcular mientras tenga más de 9999 UHC.");
    guion->esperaMensaje(kAvisoImprimir).esperaMensaje(fraseImpresion);
    usar("ID_Anexo");
    ASSERT_EQ(guion->llamadas().size(), 3u);
    EXPECT_EQ(guion->llamadas()[2].texto, fraseImpresion);
    EXPECT_TRUE(escritos().isEmpty());
}

}  // namespace

namespace {

// Rows naming a technical service the request no longer holds, in the editor of their kind:
// "Exportar datos" and the print list them before anything else is asked.
class ServiciosAusentesEditor : public ::testing::Test {
  protected:
    // The tool of the main toolbar on the request the editor of kind `clase` shows first;
    // no window opens.
    void usar(const char* clase, const char* clave, const QString& codigo) {
        frmRegistroOperador f;
        f.tipoActividad(QLatin1String(clase));
        f.Nombre_Tipo_Solicitud(QStringLiteral("Solicitud de Inscripción de Operador"));
        f.Form_Load();
        f.reloj1->stop();
        ASSERT_EQ(f.texto(QStringLiteral("fpCodigo")), codigo);
        QAction* a = f.tlbSolicitantes->herramienta(QString::fromLatin1(clave));
        ASSERT_TRUE(a && a->isEnabled());
        if (antes) antes(f);
        EXPECT_FALSE(test::abreVentana([&] { a->trigger(); }));
        guion->verificar();
        EXPECT_TRUE(guion->errores().empty());
        if (comprobar) comprobar(f);
    }
    // Every row of the tables whose rows name a service, in stored order.
    QStringList filas() {
        QStringList v;
        for (const char* t : {"SOL_SERVICIOS_TECNICOS", "SOL_TITULOS_SSTT", "SOL_ACTIVIDADES_M",
                              "SOL_OPER_PROVEEDORES", "SOL_OPER_MANIPULADORES_M",
                              "SOL_MARCAS_COMERCIALES_M", "SOL_EXPLOTACIONES_AGRARIAS"}) {
            db::Statement s = base.bd().prepare(
                QStringLiteral("SELECT Id, CI_SERTEC FROM %1 ORDER BY Id").arg(QLatin1String(t)));
            while (s.step())
                v << QStringLiteral("%1 %2 %3").arg(QLatin1String(t), s.text(0), s.text(1));
        }
        return v;
    }
    // Request 11 made checkable, with a course, an activity and its brand naming service 3.
    void ponSolicitud11() {
        // The holder's telephone and e-mail and the notification address, which the check of
        // the request's data asks for.
        base.bd().exec(QStringLiteral(
            "UPDATE SOLICITUDES SET T_TELEFONO_TIT = '952000000', T_EMAIL_TIT = "
            "'almazara@ejemplo.es' WHERE CI_SOLICITUD = 11; "
            "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, C_PROVINCIA, C_MUNICIPIO, "
            "T_DOMICILIO_NOT, T_CODPOS_NOT, T_TELEFONO_NOT, T_EMAIL_NOT) VALUES (11, 29, 3, "
            "'Polígono Industrial, nave 4', '29003', '952111111', 'almazara@ejemplo.es')"));
        base.bd().exec(QString::fromUtf8(test::kFilasServicioAusente));
    }
    const QString kLista11 = QStringLiteral(
        "nombran un servicio técnico que la solicitud ya no tiene, y el fichero de exportación "
        "no puede llevarlas:\n"
        "- En «Servicios técnicos», el curso CUR09 del servicio técnico 3.\n"
        "- En «Actividades de Manipulador en las que se inscribe», la actividad «Elaboración de "
        "vino» del producto 300 (Olivar).\n"
        "- En «Marcas comerciales» de la actividad «Elaboración de vino» del producto 300 "
        "(Olivar), la marca «Vega Alta».");
    QStringList escritos() const {
        return QDir(destino.path()).entryList(QDir::Files | QDir::Hidden);
    }

    test::SolicitudesExportacionEditor base;
    test::GuionInstalado guion;
    QTemporaryDir destino;
    std::function<void(frmRegistroOperador&)> antes;
    std::function<void(frmRegistroOperador&)> comprobar;
};

// A handling request whose activity, brand and course name service 3, which it has not:
// both tools list them; a no writes no file, computes no code and deletes nothing.
TEST_F(ServiciosAusentesEditor, ANoWritesNothingAndDeletesNothing) {
    // The holder's telephone and e-mail and the notification address, which the check of the
    // request's data asks for.
    ponSolicitud11();
    const QStringList antes = filas();
    const QString pregunta = kLista11 + QStringLiteral("\n¿Desea eliminarlas definitivamente para ");
    const struct {
        const char* herramienta;
        const char* verbo;
    } casos[] = {{"ID_Exportardatos", "exportar"}, {"ID_Anexo", "imprimir"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.herramienta);
        ponDigitoControl(QString(), QString());
        if (qstrcmp(c.verbo, "imprimir") == 0) guion->esperaMensaje(kAvisoImprimir);
        guion->esperaMensaje(pregunta + QLatin1String(c.verbo), QStringLiteral("N"));
        const size_t llamadas = guion->llamadas().size();
        usar("M", c.herramienta, QStringLiteral("11"));
        EXPECT_EQ(guion->llamadas().size(), llamadas + (qstrcmp(c.verbo, "imprimir") == 0 ? 2 : 1));
        EXPECT_EQ(filas(), antes);
        EXPECT_TRUE(escritos().isEmpty());
        EXPECT_TRUE(digitoControlDe(QStringLiteral("11")).isEmpty());
    }
}

// The print runs with unsaved changes, and deleting would read the grids again over them: it
// lists the rows, asks for a save first, prints nothing and deletes nothing; the edit stays.
TEST_F(ServiciosAusentesEditor, APrintWithUnsavedChangesDeletesNothingAndKeepsTheEdit) {
    ponSolicitud11();
    // With changes the header is checked as for a save: a CIF/NIF whose control digit is right.
    base.bd().exec(QStringLiteral(
        "UPDATE SOLICITUDES SET T_CIFNIF_TIT = 'B20202024' WHERE CI_SOLICITUD = 11"));
    const QStringList antesDeImprimir = filas();
    guion->esperaMensaje(kAvisoImprimir)
        .esperaMensaje(kLista11 +
                       QStringLiteral("\nGuarde antes los cambios de la solicitud: después "
                                      "podrá eliminarlas e imprimirla. No se ha impreso la "
                                      "solicitud."));
    ponDigitoControl(QString(), QString());
    antes = [](frmRegistroOperador& f) {
        // An edit of the services section that is not saved yet.
        f.estado().datos(numero_rejilla::RejillaServTecnicos).bCambio = true;
        f.estado().MarcarCambio();
        ASSERT_TRUE(f.estado().bCambioSolicitud());
    };
    comprobar = [](frmRegistroOperador& f) {
        EXPECT_TRUE(f.estado().datos(numero_rejilla::RejillaServTecnicos).bCambio);
        EXPECT_TRUE(f.estado().bCambioSolicitud());
    };
    usar("M", "ID_Anexo", QStringLiteral("11"));
    EXPECT_EQ(filas(), antesDeImprimir);
    EXPECT_TRUE(digitoControlDe(QStringLiteral("11")).isEmpty());
}

// A production request whose parcel and course name service 3, which it has not: a yes deletes
// exactly those two rows, the parcels grid no longer shows the parcel, and the export goes on
// to a file whose every service number has its SER line.
TEST_F(ServiciosAusentesEditor, AYesDeletesExactlyThoseRowsAndTheFileIsWhole) {
    base.dejarComprobable();
    base.bd().exec(QStringLiteral(
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET CI_SERTEC = 3 WHERE CI_SOLICITUD = 10 AND "
        "CI_EXPLOTACION = 2; "
        "INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO, CI_KEVO) VALUES "
        "(10, 3, 'CUR09', '2019-01-01', 1)"));
    QStringList despues = filas();
    despues.removeIf([](const QString& f) {
        return f.endsWith(QStringLiteral(" 3")) &&
               (f.startsWith(QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS ")) ||
                f.startsWith(QStringLiteral("SOL_TITULOS_SSTT ")));
    });
    ASSERT_EQ(filas().size(), despues.size() + 2);
    guion
        ->esperaMensaje(
            QStringLiteral("- En «Servicios técnicos», el curso CUR09 del servicio técnico 3.\n"
                           "- En «Parcelas agrícolas» de la actividad del producto 300 (Olivar), "
                           "la parcela del municipio 12 (polígono 3, parcela 46).\n¿Desea "
                           "eliminarlas definitivamente para exportar la solicitud?"),
            QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("Se procederá a generar el fichero"), QStringLiteral("S"))
        .esperaCarpeta(destino.path())
        .esperaMensaje(QStringLiteral("OPE-OBT-B10101010.TXT se ha generado correctamente."));
    comprobar = [&](frmRegistroOperador& f) {
        RejillaTabla& parcelas = *f.seccion(numero_rejilla::RejillaExplotaciones)->rejilla();
        EXPECT_EQ(parcelas.model()->rowCount(), 1);
    };
    usar("O", "ID_Exportardatos", QStringLiteral("10"));
    EXPECT_EQ(filas(), despues);
    ASSERT_EQ(escritos(), QStringList{QStringLiteral("OPE-OBT-B10101010.TXT")});
    QFile fichero(QDir(destino.path()).filePath(escritos()[0]));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray bytes = fichero.readAll();
    EXPECT_GT(bytes.count("\r\nEXP"), 0);
    EXPECT_TRUE(test::serviciosSinRegistro(bytes, QStringLiteral("O")).isEmpty());
}

}  // namespace
