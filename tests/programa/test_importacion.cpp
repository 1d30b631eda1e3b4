// The window after a template import, in the request editors as the user opens them, with the
// program's own readers and a file chosen in the scripted dialog.
#include "Programa.h"

#include "operator/ui/frmRegistroOperador.h"
#include "templates/Plantillas.h"

#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// Where each grid the window shows lies in it.
std::map<QString, QRect> rejillas(QWidget& ventana) {
    std::map<QString, QRect> r;
    for (RejillaTabla* g : ventana.findChildren<RejillaTabla*>())
        if (g->isVisible()) r[g->objectName()] = QRect(g->mapTo(&ventana, QPoint(0, 0)), g->size());
    return r;
}

// The progress bars the window shows.
QStringList barrasVisibles(QWidget& ventana) {
    QStringList b;
    for (QProgressBar* p : ventana.findChildren<QProgressBar*>())
        if (p->isVisible()) b << p->objectName();
    return b;
}

// An import's way out: the rows of its file and what the user is told at the end.
struct Salida {
    const char* nombre;
    QStringList filas;
    std::function<void(test::InteraccionGuion&, const QString& ruta)> final;
};

class Importacion : public Programa {
  protected:
    Importacion() : Programa(true) { guion->ponVentanaEnMensajes(true); }

    // A filled template of the kind in the program's folder, in Windows-1252.
    QString plantilla(int tipo, const QString& nombre, const QStringList& filas) {
        const QString ruta = carpeta.fichero(nombre);
        EXPECT_TRUE(test::escribirFichero(
            ruta, ((cabeceraPlantilla(*tipoPlantilla(tipo)) + filas).join(u("\r\n")) + u("\r\n"))
                      .toLatin1()));
        return ruta;
    }

    // A new operator request of production activities, as the start form opens it.
    frmRegistroOperador* abrirOperador() {
        pi::gTipoSolicitud = 1;
        AbrirEditorOperadorConDetalle(u("O"), u("Solicitud de Inscripción de Operador"), inicio_,
                                      CrearEditorDetalle);
        return qobject_cast<frmRegistroOperador*>(visible());
    }

    // Each way out of the import of `marco`'s toolbar, its tool clicked as the user clicks it
    // and its question answered yes: from the first word on how it ended (a message, a report,
    // the list's opening) no progress bar shows and every grid stands where it stood.
    void cadaSalida(QMainWindow& editor, MarcoRejilla& marco, int tipo, const char* pregunta,
                    std::initializer_list<Salida> salidas) {
        editor.show();
        QApplication::processEvents();
        ASSERT_TRUE(marco.rejilla()->isVisible());
        const std::map<QString, QRect> antes = rejillas(editor);
        EXPECT_TRUE(barrasVisibles(editor).isEmpty());
        auto* boton = qobject_cast<QToolButton*>(
            marco.barra()->widgetForAction(marco.barra()->herramienta(u("ID_Importar"))));
        ASSERT_TRUE(boton);
        for (const Salida& s : salidas) {
            SCOPED_TRACE(s.nombre);
            const QString ruta = plantilla(tipo, u(s.nombre) + u(".txt"), s.filas);
            guion->esperaMensaje(u(pregunta), u("S")).esperaFicheroAbrir(ruta);
            s.final(*guion, ruta);
            bool elegido = false;
            int vistas = 0;
            guion->ponAlLlamar([&](const test::Llamada& l) {
                if (elegido) {
                    ++vistas;
                    EXPECT_EQ(barrasVisibles(editor), QStringList()) << l.texto.toStdString();
                    EXPECT_EQ(rejillas(editor), antes) << l.texto.toStdString();
                }
                elegido |= l.tipo == test::Llamada::Tipo::FicheroAbrir;
            });
            QTest::mouseClick(boton, Qt::LeftButton);
            guion->verificar();
            guion->ponAlLlamar({});
            EXPECT_GT(vistas, 0);
            QApplication::processEvents();
            EXPECT_EQ(barrasVisibles(editor), QStringList());
            EXPECT_EQ(rejillas(editor), antes);
        }
    }
};

// An agricultural parcel of the new request's greenhouse crop, with its surface in hectares.
QString parcelaDe(const QString& superficie) {
    return u("11111111H\t5\tP1\t41\t905\t3\t30\t2\t1\t") + superficie +
           u("\tHAS.\tR\t12345678Z\t120\t7\t120\t7\t\t\t\t\tÚnica");
}

const char kProductor[] = "F\t10000001S\tJUAN\tPEREZ\tGARCIA\tCALLE 1\t41001\t41\t905\t\t\tS";

// The ways out after the bar is shown: a list of the faulty rows, a column too many, the rows
// read.
void listaErrores(test::InteraccionGuion& g, const QString& ruta) {
    g.esperaMensaje(u(" Se ha generado un archivo con l"))
        .esperaDocumento(ruta + u("(ERRORES).xls"));
}
void columnaDeMas(test::InteraccionGuion& g, const QString&) {
    g.esperaMensaje(u("más columnas de las requeridas"));
}
void leidas(test::InteraccionGuion& g, const QString&) {
    g.esperaMensaje(u("La importación de los datos se ha realizado correctamente."));
}

}  // namespace

// Parcels and producers into the operator editor: however the import ends, its bar goes and
// the grids stand as before.
TEST_F(Importacion, NoProgressBarIsLeftAndTheGridsStandAsBefore) {
    frmRegistroOperador* operador = abrirOperador();
    ASSERT_TRUE(operador);
    operador->ponPestanas(1, 1);
    const QString parcela = parcelaDe(u("1,5"));
    cadaSalida(*operador, *operador->seccion(RejillaExplotaciones), 3,
               "Se procederá a importar los datos pertenecientes a Parcelas Agrícolas",
               {{"lista", {parcela, u("11111111H")}, listaErrores},
                {"columnas", {parcela + u("\t\t\tde más")}, columnaDeMas},
                {"parcelas", {parcela}, leidas}});
    operador->ponPestanas(1, 0);
    cadaSalida(*operador, *operador->seccion(RejillaProductores), 1,
               "Se procederá a importar los datos pertenecientes a Productores",
               {{"lista", {u(kProductor), u("F\t10000001S")}, listaErrores},
                {"columnas", {u(kProductor) + u("\t\t\tde más")}, columnaDeMas},
                {"productores", {u(kProductor)}, leidas}});
    cerrar(*operador);
}

// What the export file could not take stays out at the import, through the operator editor as
// the user imports: a surface too wide for the parcel's line, a control character in a
// producer's name. Each is its row's record in the list, naming what is wrong.
TEST_F(Importacion, WhatTheExportFileCouldNotTakeStaysOut) {
    frmRegistroOperador* operador = abrirOperador();
    ASSERT_TRUE(operador);
    // The list's first record, after its header: its text and line.
    const auto primerRegistro = [](const QString& ruta) {
        const QList<QByteArray> lineas =
            test::leerFichero(ruta + u("(ERRORES).xls")).split('\n');
        return lineas.size() > 1 ? QString::fromLatin1(lineas[1]).section(QLatin1Char('\t'), 0, 1)
                                 : QString();
    };
    operador->ponPestanas(1, 1);
    cadaSalida(*operador, *operador->seccion(RejillaExplotaciones), 3,
               "Se procederá a importar los datos pertenecientes a Parcelas Agrícolas",
               {{"superficie", {parcelaDe(u("1000000000000000000000"))}, listaErrores}});
    EXPECT_EQ(primerRegistro(carpeta.fichero(u("superficie.txt"))),
              u("ERROR SUPERFICIE: la superficie no cabe en el fichero de exportación: mide "
                "1000000000000000000000 HAS. y el fichero admite como máximo "
                "999999999999,999999 en su unidad.\t4"));
    operador->ponPestanas(1, 0);
    cadaSalida(*operador, *operador->seccion(RejillaProductores), 1,
               "Se procederá a importar los datos pertenecientes a Productores",
               {{"nombre", {u(kProductor).replace(u("JUAN"), QString::fromLatin1("JU\0AN", 5))},
                 listaErrores}});
    EXPECT_EQ(primerRegistro(carpeta.fichero(u("nombre.txt"))),
              u("ERROR CARÁCTER NO VÁLIDO EN NOMBRE\t4"));
    cerrar(*operador);
}
