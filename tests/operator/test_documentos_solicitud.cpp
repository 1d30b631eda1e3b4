// The documents section of the operator request editor without a window: its list, the
// obligation rules, ticking, the texts and layout, the saver and the declared modifications.
#include "Secciones.h"
#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/Documentos.h"
#include "operator/EstadoEditor.h"
#include "operator/Modificaciones.h"
#include "operator/VistaEditor.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/BaseAbierta.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <map>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// Tests the documents section of the operator request editor with no window: the fixture builds a
// RejillaMatriz with the jgrDocumentos columns, binds it to the section's matrix inside an
// EstadoEditor, and feeds field values through a VistaPrueba map instead of widgets. Loading,
// ticking, the obligation rules and saving are then called as free functions on that state, grid
// and view, and results are read back from the matrix or from SOL_DOCUMENTOS. Text and layout
// functions are checked on their own, and a second fixture covers the declared modifications of
// request 77. kExterno is the service type text that makes document 15 owed.
const QString kExterno = QStringLiteral("SERVICIO TÉCNICO EXTERNO");

// Request 40000 of kind "O", registration, with a skeleton of its own: documents 2 and 3
// share their place in the list and are both stored (3 presented, 2 not).
class DocumentosSolicitud : public ::testing::Test {
  protected:
    DocumentosSolicitud() : base(nullptr) {
        // Every table the loader reads is emptied and refilled, so results depend only on these
        // rows: kind 'M' has only documents 1 and 15 in its skeleton, and only request 40000 has
        // stored documents.
        base.bd().exec(QStringLiteral(
            "DELETE FROM DOCUMENTOS; DELETE FROM ESQUELETOS_DOCS; DELETE FROM SOL_DOCUMENTOS;"
            "INSERT INTO DOCUMENTOS VALUES (1, 'Resolución API', 'S'), (2, 'Estatutos', 'S'),"
            "(3, 'Acta', 'S'), (8, 'Poder', 'S'), (15, 'Contrato SS.TT.', 'S'),"
            "(29, 'Curso', 'S');"
            "INSERT INTO ESQUELETOS_DOCS (C_TIPO_SOLICITUD, C_TIPOOPER, C_DOCUMENTO, N_ORDEN, "
            "L_OBLIGATORIO, T_API) VALUES "
            "('O', 'A', 1, 1, 'N', 'N'), ('O', 'A', 2, 2, 'S', 'N'), ('O', 'A', 3, 2, 'N', 'N'),"
            "('O', 'A', 8, 3, 'G', 'N'), ('O', 'A', 15, 4, 'N', 'N'), ('O', 'A', 29, 5, 'G', 'N'),"
            "('M', 'A', 1, 1, 'N', 'N'), ('M', 'A', 15, 2, 'N', 'N');"
            "INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, "
            "L_OBLIGATORIO) VALUES (40000, 3, '2024-03-03', 'N'), (40000, 2, NULL, 'S');"));
        // The grid gets exactly the columns jgrDocumentos declares, and ponDatos makes it edit the
        // section's own matrix, so what the grid writes is what datos() reads.
        for (const QString& k : clavesRejilla(QStringLiteral("jgrDocumentos")))
            jgr.anadirColumna(k);
        jgr.ponDatos(&datos());
        e.ponControles(RejillaDocumentos, &jgr, &tlb);
        e.sTipoActividad = QStringLiteral("O");
        // Code 40000 with Option1 checked: the stored request, in registration mode.
        vista.textos[QStringLiteral("fpCodigo")] = QStringLiteral("40000");
        vista.marcas[QStringLiteral("Option1")] = true;
    }

    DatosRejilla& datos() { return e.datos(RejillaDocumentos).datos; }
    // Confirming after the load commits any row the grid still holds as pending, so matrix reads
    // match the grid.
    void cargar() {
        CargarDocumentos(e, vista, jgr);
        ConfirmarFilaPendiente(jgr);
    }
    // A column of every row, matrix order.
    QVariantList columna(const char* clave) {
        // Pending grid edits are committed first; otherwise a value just set through the grid
        // could be missing from the matrix.
        ConfirmarFilaPendiente(jgr);
        QVariantList r;
        const int c = datos().columna(QString::fromLatin1(clave));
        for (int f = 0; f < datos().lNumFilas; ++f) r << datos().matriz(c, f);
        return r;
    }
    // A cell of the row of a document.
    QVariant celda(int documento, const char* clave) {
        ConfirmarFilaPendiente(jgr);
        const int c = datos().columna(QStringLiteral("C_DOCUMENTO"));
        // Returns the first row whose C_DOCUMENTO matches; a missing document records a failure
        // and gives a null QVariant, so the test goes on and the comparison that follows fails
        // too.
        for (int f = 0; f < datos().lNumFilas; ++f)
            if (datos().matriz(c, f).toInt() == documento)
                return datos().matriz(datos().columna(QString::fromLatin1(clave)), f);
        ADD_FAILURE() << "document " << documento << " not listed";
        return {};
    }
    QStringList guardados(qint64 codigo = 40000) {
        // IFNULL turns a missing date into the text NULL, so a null date and an empty one read
        // differently; rows come sorted by document.
        db::Statement s = base.bd().prepare(
            QStringLiteral("SELECT C_DOCUMENTO, IFNULL(F_PRESENTACION, 'NULL'), L_OBLIGATORIO FROM "
                           "SOL_DOCUMENTOS WHERE CI_SOLICITUD = ? ORDER BY C_DOCUMENTO"));
        s.bind(1, codigo);
        QStringList r;
        while (s.step())
            r << s.value(0).toString() + QLatin1Char('|') + s.value(1).toString() +
                     QLatin1Char('|') + s.value(2).toString();
        return r;
    }
    // Clicks Presentado of a document's row after the user's tick or untick.
    void marcar(int documento, bool presentado, const QDate& hoy) {
        // The value is written as the user's tick would be, with Presentado as current column,
        // before TratarClicDocumento sees the click; the date passed stands for today.
        ASSERT_TRUE(bPonteEnFilaR(jgr, datos(), QStringLiteral("C_DOCUMENTO"), documento));
        jgr.ponColumnaActual(jgr.posicionColumna(QStringLiteral("Presentado")));
        jgr.ponValor(jgr.posicionColumna(QStringLiteral("Presentado")), presentado ? 1 : 0);
        TratarClicDocumento(e, jgr, hoy);
    }
    // Rows are appended, never cleared, so a second call keeps the first call's services; each row
    // has only T_TIPO set, and the keys come from jgrServTecnicos so columna finds T_TIPO.
    void servicios(const QStringList& tipos) {
        DatosRejilla& s = e.datos(RejillaServTecnicos).datos;
        s.claves = clavesRejilla(QStringLiteral("jgrServTecnicos"));
        s.lNumColumnas = int(s.claves.size());
        const int c = s.columna(QStringLiteral("T_TIPO"));
        for (const QString& t : tipos) {
            QVariantList v;
            for (int i = 0; i < s.lNumColumnas; ++i) v << (i == c ? QVariant(t) : QVariant());
            AgregarFilaMatriz(v, s);
        }
    }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    EstadoEditor e;
    RejillaMatriz jgr;
    BarraPrueba tlb;
    VistaPrueba vista;
};

TEST_F(DocumentosSolicitud, CadaDocumentoUnaVezConSusValoresGuardadosYSinEscribir) {
    // sqlite3_total_changes counts every row changed on the connection; an unchanged count after
    // the load proves the load wrote nothing.
    const int cambios = sqlite3_total_changes(base.bd().handle());
    cargar();
    EXPECT_EQ(columna("C_DOCUMENTO"), QVariantList({1, 2, 3, 8, 15, 29}))
        << "documents 2 and 3 share N_ORDEN: each once, in order; request 40000 loads";
    // Existe is 1 only for the two documents stored for 40000, and Presentado only for document 3,
    // the one with a date.
    EXPECT_EQ(columna("Existe"), QVariantList({0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(columna("Presentado"), QVariantList({0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(celda(3, "Fecha").toString(), QStringLiteral("2024-03-03"));
    EXPECT_TRUE(celda(2, "Fecha").isNull());
    // Only document 2, marked 'S', is owed; the 'G' documents 8 and 29 are not owed but get
    // Inf_Adicional set, as the next line shows.
    EXPECT_EQ(columna("Obligatorio"), QVariantList({0, 1, 0, 0, 0, 0})) << "'S', 'N' and 'G'";
    EXPECT_EQ(columna("Inf_Adicional"), QVariantList({0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(columna("Modificado"), QVariantList({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(jgr.numFilas(), 6);
    // filaActual counts from 1, so the load leaves the cursor on the first row.
    EXPECT_EQ(jgr.filaActual(), 1);
    EXPECT_EQ(sqlite3_total_changes(base.bd().handle()), cambios) << "a load writes nothing";
}

TEST_F(DocumentosSolicitud, SinFilasLaRejillaQuedaVaciaConDiezColumnas) {
    // The first load fills six rows, so the second load must also empty what is already there.
    cargar();
    // A kind with no skeleton and a request with no stored document.
    e.sTipoActividad = QStringLiteral("X");
    vista.textos[QStringLiteral("fpCodigo")] = QStringLiteral("40001");
    cargar();
    EXPECT_EQ(datos().lNumFilas, 0);
    EXPECT_EQ(datos().lNumColumnas, 10);
    EXPECT_EQ(jgr.numFilas(), 0);
}

TEST_F(DocumentosSolicitud, MarcarPresentadoPoneHoyYDesmarcarVaciaLaFecha) {
    cargar();
    const QDate lunes(2026, 5, 4);
    // Document 2 is stored (Existe 1) and not presented, so the tick both dates it and flags it
    // modified.
    marcar(2, true, lunes);
    EXPECT_EQ(celda(2, "Presentado").toInt(), 1);
    EXPECT_EQ(celda(2, "Fecha").toDate(), lunes);
    EXPECT_EQ(celda(2, "Modificado").toInt(), 1) << "a stored row changed";
    marcar(2, false, lunes);
    EXPECT_EQ(celda(2, "Presentado").toInt(), 0);
    EXPECT_EQ(celda(2, "Fecha").toString(), QString());
    marcar(2, true, lunes.addDays(3));
    EXPECT_EQ(celda(2, "Fecha").toDate(), lunes.addDays(3)) << "today, not the earlier date";

    // Document 1 comes only from the skeleton, Existe 0, so its tick dates it but leaves
    // Modificado at 0.
    marcar(1, true, lunes);
    EXPECT_EQ(celda(1, "Fecha").toDate(), lunes);
    EXPECT_EQ(celda(1, "Modificado").toInt(), 0) << "a skeleton row is not a changed stored row";

    // A click on another column changes nothing.
    ASSERT_TRUE(bPonteEnFilaR(jgr, datos(), QStringLiteral("C_DOCUMENTO"), 8));
    jgr.ponColumnaActual(jgr.posicionColumna(QStringLiteral("Documento")));
    TratarClicDocumento(e, jgr, lunes);
    EXPECT_EQ(celda(8, "Presentado").toInt(), 0);
    EXPECT_EQ(celda(8, "Fecha").toString(), QString());
}

TEST_F(DocumentosSolicitud, ReglaDeLaResolucionConElRelojPuesto) {
    // 30 November plus three months is the last day of February.
    vista.marcas[QStringLiteral("chkSRAPI")] = true;
    vista.textos[QStringLiteral("fpFechaRes")] = QStringLiteral("30/11/2025");
    vista.textos[QStringLiteral("dtpFechaRes")] = QStringLiteral("30/11/2025");
    struct Caso {
        QDateTime ahora;
        int obligatorio;
        int modificado;
    };
    // With chkSRAPI set, document 1 turns owed and modified once the clock reaches the deadline
    // day: a minute before the day starts it keeps the skeleton's 0, one second into it it reads
    // 1, and months later it still reads 1.
    const Caso casos[] = {
        {QDateTime(QDate(2026, 2, 27), QTime(23, 59)), 0, 0},  // the day before: skeleton
        {QDateTime(QDate(2026, 2, 28), QTime(0, 0, 1)), 1, 1},
        {QDateTime(QDate(2026, 6, 1), QTime(9, 0)), 1, 1},
    };
    for (const Caso& c : casos) {
        e.reloj = [&] { return c.ahora; };
        // dtpFechaRes is set again before each pass, so every case starts from the same view.
        vista.textos[QStringLiteral("dtpFechaRes")] = QStringLiteral("30/11/2025");
        // Each case reloads, so the previous case's marks are gone before the rule runs.
        cargar();
        MarcarDocumentoResolucionAPI(e, vista, jgr);
        EXPECT_EQ(celda(1, "Obligatorio").toInt(), c.obligatorio)
            << c.ahora.toString().toStdString();
        EXPECT_EQ(celda(1, "Modificado").toInt(), c.modificado) << c.ahora.toString().toStdString();
    }
    // An empty fpFechaRes alone leaves document 1 not owed, though dtpFechaRes still holds a date.
    vista.textos[QStringLiteral("fpFechaRes")] = QString();
    cargar();
    MarcarDocumentoResolucionAPI(e, vista, jgr);
    EXPECT_EQ(celda(1, "Obligatorio").toInt(), 0) << "with the mark and no resolution date";

    // Without the mark the rule sets Modificado on a skeleton-only row, unlike a tick on such a
    // row.
    vista.marcas[QStringLiteral("chkSRAPI")] = false;
    cargar();
    MarcarDocumentoResolucionAPI(e, vista, jgr);
    EXPECT_EQ(celda(1, "Obligatorio").toInt(), 1) << "without the mark it is owed";
    EXPECT_EQ(celda(1, "Modificado").toInt(), 1);
}

TEST_F(DocumentosSolicitud, DocumentoDelServicioExternoYNadaParaManipuladores) {
    // Only an operator service: no type matches kExterno, so document 15 keeps the skeleton's 'N'.
    servicios({QStringLiteral("OPERADOR TITULADO")});
    cargar();
    MarcarDocumentoServicioExterno(e, jgr);
    EXPECT_EQ(celda(15, "Obligatorio").toInt(), 0) << "no external service: the skeleton's";
    EXPECT_EQ(celda(15, "Modificado").toInt(), 0);
    // Appended after the first row, so the matrix now holds both services and one external one is
    // enough.
    servicios({kExterno});
    MarcarDocumentoServicioExterno(e, jgr);
    EXPECT_EQ(celda(15, "Obligatorio").toInt(), 1);
    EXPECT_EQ(celda(15, "Modificado").toInt(), 1);

    // The stored documents 2 and 3 are listed after the kind's skeleton, and not owed: 2 is
    // not presented.
    e.sTipoActividad = QStringLiteral("M");
    cargar();
    MarcarDocumentoServicioExterno(e, jgr);
    MarcarDocumentoResolucionAPI(e, vista, jgr);
    EXPECT_EQ(columna("C_DOCUMENTO"), QVariantList({1, 15, 2, 3}));
    EXPECT_EQ(columna("Obligatorio"), QVariantList({0, 0, 0, 0}));
    EXPECT_EQ(columna("Modificado"), QVariantList({0, 0, 0, 0}));
}

// A stored request's services come from the loader with their stored letter ("E"), not the
// text the grid shows: the external service is found all the same.
TEST_F(DocumentosSolicitud, ElServicioExternoDeUnaSolicitudAbiertaSeReconocePorSuLetra) {
    base.bd().exec(QStringLiteral(
        "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, T_TITULACION) "
        "VALUES (40000, 70, 'P', 'Ingeniero'), (40000, 71, 'E', 'Ingeniero')"));
    // A separate grid and toolbar are bound to the services section so CargajgrRejilla fills e's
    // services matrix from the two stored rows.
    RejillaMatriz jgrServicios;
    BarraPrueba tlbServicios;
    for (const QString& k : clavesRejilla(QStringLiteral("jgrServTecnicos")))
        jgrServicios.anadirColumna(k);
    DatosSeccion& s = e.datos(RejillaServTecnicos);
    jgrServicios.ponDatos(&s.datos);
    e.ponControles(RejillaServTecnicos, &jgrServicios, &tlbServicios);
    CargajgrRejilla(e, vista, jgrServicios, s.datos, RejillaServTecnicos, s.bCambio);
    // Both stored services load; document 15 then turns owed through the 'E' row alone, as no row
    // carries the kExterno text.
    ASSERT_EQ(s.datos.lNumFilas, 2);
    cargar();
    MarcarDocumentoServicioExterno(e, jgr);
    EXPECT_EQ(celda(15, "Obligatorio").toInt(), 1);
    EXPECT_EQ(celda(15, "Modificado").toInt(), 1);
}

TEST(DocumentosTextos, InformacionAdicionalPorDocumento) {
    struct Caso {
        int documento;
        int inf;
        bool modificacion;
        const char* empieza;  // "" for no text
    };
    // inf is the row's Inf_Adicional flag: with 0 even document 9 gets no text, and document 5 has
    // none even with 1.
    const Caso casos[] = {
        {1, 1, false, "En el caso de modificaciones que incluyan variación de actividad."},
        {6, 1, false, "En el caso de modificaciones que incluyan variación de actividad."},
        {7, 1, false, "En el caso de modificaciones que incluyan variación de CIF."},
        {9, 1, false, "En el caso de existir representación."},
        {12, 1, false, "En el caso de modificaciones que no incluyan la variación de Entidad"},
        {16, 1, false, "En el caso de que las modificaciones que no incluyan"},
        {26, 1, false, "En el caso de existir variaciones de la asociciación"},
        {27, 1, false, "En el caso de modifiaciones sea con una Consultoría"},
        {28, 1, false, "En caso de disponer del curso de formación"},
        {30, 1, false, "En el caso de inscripciones o modificaciones que incluyan Industrias"},
        {9, 0, false, ""},
        {5, 1, false, ""},
    };
    // An empty expected prefix demands an empty text; otherwise only the beginning is compared.
    for (const Caso& c : casos) {
        const QString t = sTextoInfAdicional(c.documento, c.inf, c.modificacion);
        EXPECT_TRUE(QString::fromUtf8(c.empieza).isEmpty()
                        ? t.isEmpty()
                        : t.startsWith(QString::fromUtf8(c.empieza)))
            << c.documento << " " << c.inf << ": " << t.toStdString();
    }
    // For document 29 the third argument matters: the modification text is the registration text
    // plus a fixed suffix.
    const QString inscripcion = sTextoInfAdicional(29, 1, false);
    EXPECT_TRUE(inscripcion.endsWith(QStringLiteral("(o del Servicio Técnico competente)")));
    EXPECT_EQ(sTextoInfAdicional(29, 1, true),
              inscripcion + QStringLiteral(" o solicite modificación de Servicios Técnicos."));
    EXPECT_EQ(textoNotaInfAdicional(),
              QStringLiteral("* Los documentos que tienen marcada la casilla \"Según sol.\" podrán "
                             "ser requeridos por la Delegación correspondiente según condiciones "
                             "de la solicitud. Haciendo \"clic\" sobre cada uno de los documentos "
                             "podrá consultar las observaciones pertinentes."));
}

TEST(DocumentosTextos, DisposicionPorTipoYOpcion) {
    // Arguments are the kind and the two option marks; the result is a plain struct of visibility,
    // enablement and sizes, so no widget is needed.
    const DisposicionDocumentos ins = ConfigurarDocumentos(QStringLiteral("O"), true, false);
    EXPECT_EQ(ins.modificacionesVisibles, true);
    EXPECT_EQ(ins.modificacionesHabilitadas, false);
    EXPECT_EQ(ins.marcoArriba, 240);
    EXPECT_EQ(ins.rejillaAlto, 0);
    EXPECT_EQ(ins.anchoDocumento, 8900);
    EXPECT_EQ(ins.infAdicionalVisible, false);
    // Modification differs from registration in enablement, the frame's top, 240 against 2640, and
    // the document width, 8900 against 8700.
    const DisposicionDocumentos mod = ConfigurarDocumentos(QStringLiteral("O"), false, true);
    EXPECT_EQ(mod.modificacionesHabilitadas, true);
    EXPECT_EQ(mod.marcoArriba, 2640);
    EXPECT_EQ(mod.anchoDocumento, 8700);
    // With neither option checked, kind 'O' shows no modifications box and gets zero frame height
    // and document width.
    const DisposicionDocumentos ninguna = ConfigurarDocumentos(QStringLiteral("O"), false, false);
    EXPECT_FALSE(ninguna.modificacionesVisibles || ninguna.marcoAlto || ninguna.anchoDocumento);
    EXPECT_EQ(ninguna.infAdicionalVisible, false);
    // Kind 'M' hides the modifications box and instead sizes the grid and places the additional
    // information below it, label at 4520 above the text at 5000.
    const DisposicionDocumentos m = ConfigurarDocumentos(QStringLiteral("M"), true, false);
    EXPECT_EQ(m.modificacionesVisibles, false);
    EXPECT_EQ(m.modificacionesHabilitadas, false);
    EXPECT_EQ(m.marcoAlto, 6315);
    EXPECT_EQ(m.rejillaAlto, 4200);
    EXPECT_EQ(m.anchoDocumento, 8000);
    EXPECT_EQ(m.infAdicionalVisible, true);
    EXPECT_EQ(m.infAdicionalArriba, 5000);
    EXPECT_EQ(m.etiquetaArriba, 4520);
    // An empty kind gets neither box nor grid height.
    const DisposicionDocumentos otra = ConfigurarDocumentos(QStringLiteral(""), true, false);
    EXPECT_FALSE(otra.modificacionesVisibles || otra.infAdicionalVisible || otra.rejillaAlto);
}

TEST_F(DocumentosSolicitud, BorrarSigueADeEsqueleto) {
    cargar();
    // Matrix rows 1 and 2, documents 2 and 3, get DeEsqueleto 0 and an empty string; refrescar
    // makes the grid show the new values.
    const int c = datos().columna(QStringLiteral("DeEsqueleto"));
    datos().matriz(c, 1) = 0;
    datos().matriz(c, 2) = QString();
    jgr.refrescar();
    // ponFilaActual counts from 1: row 2 is matrix row 1 with DeEsqueleto 0, row 1 is document 1
    // still from the skeleton, row 3 is the emptied cell.
    jgr.ponFilaActual(2);
    EXPECT_EQ(borrarHabilitadoEnFila(jgr), true) << "outside the skeleton";
    jgr.ponFilaActual(1);
    EXPECT_EQ(borrarHabilitadoEnFila(jgr), false);
    jgr.ponFilaActual(3);
    EXPECT_EQ(borrarHabilitadoEnFila(jgr), std::nullopt) << "an empty DeEsqueleto leaves it";
}

TEST_F(DocumentosSolicitud, GuardarEscribeCadaFilaConNuloYObligacion) {
    cargar();
    // Ticking document 8 gives it a date; bCambio is then set by hand so the section counts as
    // changed.
    marcar(8, true, QDate(2026, 5, 4));
    e.datos(RejillaDocumentos).bCambio = true;
    const ResultadoGuardado r = bGuardarDocumentos(e, vista, jgr);
    EXPECT_TRUE(r.correcto) << r.mensaje.toStdString();
    // Every row is written, skeleton-only ones too, with NULL for no date; L_OBLIGATORIO is 'S'
    // only for document 2, so 'G' rows are saved as 'N'.
    EXPECT_EQ(guardados(), QStringList({"1|NULL|N", "2|NULL|S", "3|2024-03-03|N", "8|2026-05-04|N",
                                        "15|NULL|N", "29|NULL|N"}));
    // After the save every row counts as stored and the change flag is down.
    EXPECT_EQ(columna("Existe"), QVariantList({1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(e.datos(RejillaDocumentos).bCambio);
}

TEST_F(DocumentosSolicitud, UnaInsercionRechazadaNoPierdeLoGuardado) {
    cargar();
    const QStringList antes = guardados();
    const QVariantList existe = columna("Existe");
    int n = 0;
    // The injected function creates each row's record: the third call reports failure without
    // creating, the others call gAccesoDatos->Nuevo.
    const ResultadoGuardado r = bGuardarDocumentos(e, vista, jgr, [&] {
        return ++n == 3 ? false : gAccesoDatos->Nuevo(QStringLiteral("SOL_DOCUMENTOS"), false);
    });
    EXPECT_FALSE(r.correcto);
    EXPECT_EQ(r.mensaje, QStringLiteral("Problemas al intentar crear el registro.3"));
    EXPECT_EQ(guardados(), antes) << "the delete and the first inserts are undone";
    // Existe must also stay as loaded, so the matrix does not claim rows the rollback removed.
    EXPECT_EQ(columna("Existe"), existe);
}

// ---- Declared modifications

class ModificacionesDeclaradas : public ::testing::Test {
  protected:
    ModificacionesDeclaradas() { vista.textos[QStringLiteral("fpCodigo")] = QStringLiteral("77"); }
    // Values are listed in kModificaciones order, so the indices below are positions in that
    // table, not in the SQL row.
    QStringList fila() {
        db::Statement s = base.bd().prepare(QStringLiteral(
            "SELECT * FROM SOL_PARAMETROS_DOC_MODIFICACION WHERE CI_SOLICITUD = 77"));
        QStringList r;
        while (s.step())
            for (const CasillaModificacion& c : kModificaciones)
                r << s.value(QString::fromLatin1(c.columna)).toString();
        return r;
    }
    int filas() {
        return base.bd()
            .scalar(QStringLiteral(
                "SELECT COUNT(*) FROM SOL_PARAMETROS_DOC_MODIFICACION WHERE CI_SOLICITUD = 77"))
            .toInt();
    }

    test::BaseAbierta base{nullptr};
    test::GuionInstalado guion;
    VistaPrueba vista;
};

TEST_F(ModificacionesDeclaradas, DosGuardadosDejanUnaFila) {
    // A new request's boxes are all clear: every kind gets its row all the same.
    EXPECT_TRUE(bGuardarParametrosDocModificacion(vista));
    EXPECT_EQ(filas(), 1);
    // Eighteen cells read 'N' after a save with every box clear.
    EXPECT_EQ(fila().count(QStringLiteral("N")), 18);
    // Two boxes and two texts set; the same request code makes the save update the existing row.
    vista.marcas[QStringLiteral("SSCheckCONSEJO")] = true;
    vista.marcas[QStringLiteral("SSDOCOTRAS")] = true;
    vista.textos[QStringLiteral("txtOtras2")] = QStringLiteral("Escrituras");
    vista.textos[QStringLiteral("txtModificaciones")] = QStringLiteral("Nuevo consejo");
    EXPECT_TRUE(bGuardarParametrosDocModificacion(vista));
    EXPECT_EQ(filas(), 1) << "the second save updates";
    const QStringList f = fila();
    // Positions 1 and 19 are the checked boxes, 11 and 20 the two texts; no other cell reads 'S'.
    EXPECT_EQ(f.value(1), QStringLiteral("S"));
    EXPECT_EQ(f.value(11), QStringLiteral("Nuevo consejo"));
    EXPECT_EQ(f.value(19), QStringLiteral("S"));
    EXPECT_EQ(f.value(20), QStringLiteral("Escrituras"));
    EXPECT_EQ(f.count(QStringLiteral("S")), 2);
}

TEST_F(ModificacionesDeclaradas, UnaEscrituraFallidaDevuelveFalso) {
    // Dropping the table makes the write fail; guion is told an error is coming, and verificar
    // then checks that exactly one arrived, naming the saving function.
    base.bd().exec(QStringLiteral("DROP TABLE SOL_PARAMETROS_DOC_MODIFICACION"));
    guion->esperaError();
    EXPECT_FALSE(bGuardarParametrosDocModificacion(vista));
    guion->verificar();
    EXPECT_EQ(guion->errores().size(), 1u);
    EXPECT_EQ(guion->errores().front().procedimiento,
              QStringLiteral("bGuardarParametrosDocModificacion"));
}

}  // namespace
