// A request never saved shows in its sections what is stored under its code: what a section
// stores at once (a technical service with its course; a UHC with the parcels that name it) stays
// in its grid after the section's refresh or undo, and the save, the database and the export
// carry what the grids show. Every step through the real window and its detail editors.
#include "EditorSolicitud.h"
#include "ServicioPropio.h"

#include "detail/ui/frmMostrarActividades.h"
#include "detail/ui/frmMostrarExplotaciones.h"
#include "export/Exportacion.h"
#include "platform/widgets/CampoTexto.h"
#include "support/CabeceraNueva.h"
#include "support/Soporte.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

class SeccionesNuevaSolicitud : public EditorSolicitud {
  protected:
    // A new request of kind "O", as its tool starts it.
    void nueva() {
        abrir("O");
        guion->esperaMensaje(u("es una API"), u("N"))
            .esperaMensaje(u("La Solicitud es de"), u("I"));
        principal("ID_Insertarnuevo");
        guion->verificar();
        codigo = f->texto(u("fpCodigo")).toLongLong();
        ASSERT_GT(codigo, 0);
    }
    // The detail editor the section's "Insertar nuevo" opens, filled and accepted; an editor
    // that refuses its row stays open and is left with "Cancelar".
    template <class F>
    void alta(int numero, const std::function<void(F&)>& rellenar) {
        test::conModal([&] { herramienta(numero, "ID_Insertarnuevo")->trigger(); },
                       [&](QWidget* w) {
                           auto* e = qobject_cast<F*>(w);
                           ASSERT_TRUE(e);
                           QApplication::setActiveWindow(e);
                           rellenar(*e);
                           e->cmdAceptar->click();
                           if (e->isVisible()) e->cmdSalir->click();
                       });
        guion->verificar();
    }
    // A technical service with one course, stored as its editor is accepted.
    void servicio() {
        alta<frmMostrarServiciosT>(RejillaServTecnicos, [](frmMostrarServiciosT& e) {
            servicio_propio::rellenar(e, {"01"});
        });
    }
    void actividad(const char* reglamento) {
        alta<frmMostrarActividades>(RejillaActividades, [&](frmMostrarActividades& e) {
            servicio_propio::elegir(e.cboReglamento, reglamento);
            e.fpCantidad->setText(u("5000"));
        });
    }
    // An olive parcel naming a UHC the request has not: the parcels' save creates it.
    void parcela() {
        alta<frmMostrarExplotaciones>(RejillaExplotaciones, [](frmMostrarExplotaciones& e) {
            e.fpNOrdenCE->setText(u("1"));
            e.fpCodPrv->setText(u("41"));
            e.fpCodMun->setText(u("912"));
            e.fpMunicipio->setText(u("Alcolar"));
            e.fpPoligono->setText(u("4"));
            e.fpParcela->setText(u("8"));
            e.fpRecinto->setText(u("2"));
            e.fpCodVar->setText(u("4"));
            e.fpSuperficie->setText(u("1,000000"));
            servicio_propio::elegir(e.cboTipoSuperficie, "Secano");
            e.cboUnidad->setCurrentIndex(0);
            e.cboServicioT->setCurrentIndex(1);
            e.cboUHC->setEditText(u("Vega Alta"));
        });
    }
    // An olive activity with its parcel, then a greenhouse one: leaving the first, its parcel
    // is stored at once as the user asks, and with it the UHC the parcel names.
    void parcelaGuardadaAlMomento() {
        // The greenhouse regulation lists the products not marked horticultural.
        base.bd().exec(u("UPDATE PRODUCTOS SET L_PERTENECE_HORTICOLA = 0"));
        actividad("Olivar");
        parcela();
        guion->esperaMensaje(u("¿Desea guardar los datos inferiores"), u("S"));
        actividad("Cultivos de invernadero");
    }
    // A legal person's header, with the campaign and criterion a production request needs.
    void cabecera() {
        test::teclearCabeceraJuridica(*f);
        const QString anyo = QString::number(QDate::currentDate().year());
        f->ponTexto(u("fpCampanya"), anyo);
        f->ponTexto(u("fpAnyoSIGPAC"), anyo);
        f->ponMarcado(u("OptUHC"), true);
    }

    qint64 guardadas(const char* tabla, const QString& donde = {}) {
        return base.bd()
            .scalar(u("SELECT COUNT(*) FROM %1 WHERE CI_SOLICITUD = ?").arg(u(tabla)) + donde,
                    {codigo})
            .toLongLong();
    }
    // Each section stored at once shows what is stored under the request's code (the parcels,
    // what is stored under the selected activity); the courses in memory are the stored ones.
    void comprobar(const char* paso) {
        SCOPED_TRACE(paso);
        EstadoEditor& e = f->estado();
        EXPECT_EQ(rejilla(RejillaServTecnicos).numFilas(), guardadas("SOL_SERVICIOS_TECNICOS"));
        EXPECT_EQ(e.cursos.datosCursos.lNumFilas, guardadas("SOL_TITULOS_SSTT"));
        EXPECT_EQ(rejilla(RejillaUHC).numFilas(), guardadas("SOL_UHCS"));
        EXPECT_EQ(rejilla(RejillaExplotaciones).numFilas(),
                  guardadas("SOL_EXPLOTACIONES_AGRARIAS",
                            u(" AND C_REGLAMENTO = %1 AND C_PRODUCTO = '%2'")
                                .arg(e.lblCodReg.toLongLong())
                                .arg(e.lblCodProd)));
        EXPECT_TRUE(guion->errores().empty());
    }
    // The lines of the request's export file that start with `registro`.
    int lineas(const QByteArray& fichero, const char* registro) {
        int n = 0;
        for (const QByteArray& linea : fichero.split('\n'))
            if (linea.startsWith(registro)) ++n;
        return n;
    }

    qint64 codigo = 0;
};

// The section's tool over what it stored at once, then the save; with "again", the same service
// is accepted once more after the tool.
TEST_F(SeccionesNuevaSolicitud, WhatASectionStoredAtOnceStaysShownSavedAndExportedOnce) {
    struct Caso {
        int seccion;
        const char* herramienta;
        const char* respuesta;  // to the refresh's question
        bool otraVez = false;
    };
    const Caso casos[] = {
        {RejillaServTecnicos, "ID_Actualizar", "S"},
        {RejillaServTecnicos, "ID_Actualizar", "N"},
        {RejillaServTecnicos, "ID_Deshacer", nullptr},
        {RejillaServTecnicos, "ID_Actualizar", "S", true},
        {RejillaUHC, "ID_Actualizar", "S"},
        {RejillaUHC, "ID_Actualizar", "N"},
        {RejillaUHC, "ID_Deshacer", nullptr},
        {RejillaExplotaciones, "ID_Actualizar", "S"},
        {RejillaExplotaciones, "ID_Deshacer", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.seccion) + " " + c.herramienta + " " +
                     (c.respuesta ? c.respuesta : "") + (c.otraVez ? " again" : ""));
        ASSERT_NO_FATAL_FAILURE(nueva());
        servicio();
        comprobar("service accepted");
        if (c.seccion != RejillaServTecnicos) {
            parcelaGuardadaAlMomento();
            ASSERT_EQ(guardadas("SOL_UHCS"), 1);
            comprobar("parcel stored at once");
            // Back to the olive activity: its stored parcel.
            rejilla(RejillaActividades).ponFilaActual(1);
            comprobar("olive activity selected");
        }
        if (c.respuesta)
            guion->esperaMensaje(u("¿Desea actualizar?"), u(c.respuesta));
        else if (f->estado().datos(c.seccion).bCambio)
            guion->esperaMensaje(u("descartar estos cambios"), u("S"));
        herramienta(c.seccion, c.herramienta)->trigger();
        guion->verificar();
        comprobar(c.herramienta);
        if (c.otraVez) {
            // The grid shows it: the same person is refused, not stored twice.
            guion->esperaMensaje(u("Ya existe un técnico con ese CIF/NIF."));
            servicio();
            comprobar("the same service again");
        }
        cabecera();
        guion->esperaMensaje(u("Los datos se han guardado correctamente."));
        principal("ID_Guardar");
        guion->verificar();
        comprobar("saved");
        ASSERT_EQ(guardadas("SOLICITUDES"), 1);

        QTemporaryDir destino;
        ASSERT_TRUE(GeneraFichero(codigo, destino.path(), false, false, u("O")));
        const QStringList escritos = QDir(destino.path()).entryList(QDir::Files);
        ASSERT_EQ(escritos.size(), 1);
        const QByteArray fichero = test::leerFichero(destino.filePath(escritos[0]));
        EXPECT_EQ(lineas(fichero, "SER"), rejilla(RejillaServTecnicos).numFilas());
        EXPECT_EQ(lineas(fichero, "CUR"), f->estado().cursos.datosCursos.lNumFilas);
        EXPECT_EQ(lineas(fichero, "UHC"), rejilla(RejillaUHC).numFilas());
        EXPECT_EQ(lineas(fichero, "EXP"), guardadas("SOL_EXPLOTACIONES_AGRARIAS"));
        EXPECT_TRUE(guion->errores().empty());
        f.reset();
    }
}

}  // namespace
