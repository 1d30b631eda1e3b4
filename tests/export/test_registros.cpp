// The records of the request's sections and activities: refusals that stop the run, the
// parcels the central application would reject, its mode, and the statements a run takes.
#include "PruebaExportacion.h"

#include "app/Globales.h"
#include "app/LongitudesRegistro.h"
#include "common/DigitoControl.h"
#include "export/LecturaExportacion.h"
#include "export/Registros.h"
#include "platform/text/Ansi.h"

#include <sqlcipher/sqlite3.h>

namespace pi::test {
namespace {

using Registros = ExportacionPrueba;

// A refused value or an empty key of an activity stops the run before anything is replaced,
// naming the row as its grid shows it and the field; later activities are not reached.
TEST_F(Registros, UnValorVacioDetieneLaExportacionYConservaElFichero) {
    // Each case gives the request code and type, the file name a run of that type would write, one
    // statement that empties or blanks a single stored field, and the exact message the run must
    // show. Requests 10 (type "O") and 11 (type "M") are both covered.
    const struct {
        qint64 codigo;
        const char* tipo;
        const char* nombre;
        const char* sentencia;
        const char* mensaje;
    } casos[] = {
        {10, "O", "OPE-OBT-B10101010.TXT",
         "UPDATE SOL_ACTIVIDADES SET C_REGLAMENTO = NULL WHERE C_PRODUCTO = '007'",
         "En «Actividades de Obtentor en las que se inscribe», la actividad del producto 007: el "
         "campo «reglamento» está vacío."},
        {10, "O", "OPE-OBT-B10101010.TXT",
         "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET N_SUPERFICIE = NULL WHERE CI_EXPLOTACION = 3",
         "En «Parcelas agrícolas» de la actividad del producto 007 (Hortícolas protegidos), la "
         "parcela del municipio 12 (polígono 4, parcela 7, recinto 1, subrecinto B): el campo "
         "«superficie» está vacío."},
        {10, "O", "OPE-OBT-B10101010.TXT",
         "UPDATE SOL_OPER_MANIPULADORES SET N_CANTIDAD = NULL WHERE CI_OPERMAN = 2",
         "el operador con número de registro 12/34-56789 (Almazara Dos): el campo «cantidad» está "
         "vacío."},
        {10, "O", "OPE-OBT-B10101010.TXT",
         "UPDATE SOL_ACTIVIDADES SET N_CANTIDAD = NULL WHERE C_PRODUCTO = '300'",
         "la actividad del producto 300 (Olivar): el campo «cantidad» está vacío."},
        {11, "M", "OPEAPI-MAN-B20202020.TXT",
         "UPDATE SOL_ACTIVIDADES_M SET C_GARANTIA = NULL WHERE CI_SOLICITUD = 11 AND "
         "C_TIPOACT = 3",
         "En «Actividades de Manipulador en las que se inscribe», la actividad «Transformación de "
         "cultivos extensivos» del producto 300 (Olivar): el campo «identificación de garantía» "
         "está vacío."},
        {11, "M", "OPEAPI-MAN-B20202020.TXT",
         "UPDATE SOL_ACTIVIDADES_M SET CI_SERTEC = '' WHERE CI_SOLICITUD = 11 AND C_TIPOACT = 2",
         "la actividad «Elaboración de vino» del producto 300 (Olivar): el campo «servicio "
         "técnico» "
         "está vacío."},
        {11, "M", "OPEAPI-MAN-B20202020.TXT",
         "UPDATE SOL_MARCAS_COMERCIALES_M SET N_CANTIDAD = NULL",
         "la marca «Oro Líquido de la Sierra Sur 1»: el campo «cantidad envasada» está vacío."},
    };
    // A third activity after the one that fails.
    base_.bd().exec(QStringLiteral(
        "INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) "
        "VALUES (10, 11, '400', 1)"));
    // Every case runs on the same database. The third activity inserted above stays for all of
    // them, while each case's own statement is undone by the savepoint at its end, so a case sees
    // only its single broken field.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The savepoint wraps just this case's UPDATE. ROLLBACK TO restores the row and RELEASE
        // then drops the savepoint, so the next SAVEPOINT with the same name starts clean instead
        // of nesting.
        base_.bd().exec(QStringLiteral("SAVEPOINT caso"));
        base_.bd().exec(QString::fromUtf8(c.sentencia));
        // A file already sits where the run would write, holding one line "anterior". If the
        // refused run leaves it as exactly "anterior\r\n", the run stopped before replacing
        // anything.
        const QString destino = enDestino(QLatin1String(c.nombre));
        ASSERT_TRUE(text::escribirLineasAnsi(destino, {QStringLiteral("anterior")}));
        // The request's stored control digit is set to "12345" before the run. The check after the
        // run requires it unchanged, so a refusal must not store a new digit.
        ponDigitoControl(QStringLiteral("12345"), QString::number(c.codigo));
        {
            // The script exists only inside this block, so its expectation of the one message
            // covers this run alone. The file checks that follow run after it is gone.
            GuionInstalado guion;
            guion->esperaMensaje(QString::fromUtf8(c.mensaje));
            // The third argument is the silent flag that the next test sets both ways. Here it is
            // false, so the message is shown.
            EXPECT_FALSE(GeneraFichero(c.codigo, destino_.path(), false, false,
                                       QLatin1String(c.tipo), ventana_));
        }
        EXPECT_EQ(leer(destino), QByteArray("anterior\r\n"));
        // The destination must hold only the earlier file under its own name, with no partial or
        // temporary output beside it.
        EXPECT_EQ(ficheros(), QStringList{QLatin1String(c.nombre)});
        EXPECT_EQ(digitoControlDe(QString::number(c.codigo)), QStringLiteral("12345"));
        // The earlier file is removed before rollback, so the next case's ficheros() starts from
        // an empty destination.
        QFile::remove(destino);
        base_.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// Every record's refusal of a value of one stored row names the section by its grid's title
// and the row by what the grid shows of it (names from the code tables), never a line of the
// file; the field keeps its caption. Written or silent (the print's code), nothing is left.
TEST_F(Registros, CadaRechazoNombraLaFilaComoLaMuestraSuRejilla) {
    // Products, a municipality and a guarantee the code tables name.
    base_.bd().exec(QStringLiteral(
        "UPDATE SOL_ACTIVIDADES SET C_PRODUCTO = '1001' WHERE C_PRODUCTO = '300'; "
        "UPDATE SOL_ACTIVIDADES_M SET C_PRODUCTO = '1001' WHERE C_PRODUCTO = '300'; "
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_PRODUCTO = '1001', C_MUNICIPIO = 5 "
        "WHERE C_PRODUCTO = '300'; "
        "UPDATE SOL_OPER_MANIPULADORES SET C_PRODUCTO = '1001' WHERE C_PRODUCTO = '300'; "
        "UPDATE SOL_OPER_MANIPULADORES_M SET C_PRODUCTO = '1001', C_REGISTRO = '290000777' "
        "WHERE C_PRODUCTO = '300'; "
        "UPDATE SOL_OPER_PROVEEDORES SET C_PRODUCTO = '1001' WHERE C_PRODUCTO = '300'; "
        "UPDATE SOL_MARCAS_COMERCIALES_M SET C_PRODUCTO = '1001' WHERE C_PRODUCTO = '300'; "
        "UPDATE SOL_GARANTIA_ACTIVIDADES SET C_PRODUCTO = '1001', C_GARANTIA = 1; "
        "UPDATE SOL_PARCELAS_API SET C_MUNICIPIO = 5 WHERE CI_PARCELA = 1"));
    // Each case gives a request code, its type (empty for requests 12 and 13), one statement that
    // breaks a stored value, and the full message naming section, row and field. Width refusals
    // derive the maximum from the positions. For example, «100» needs 3 positions in a 2-position
    // field, whose maximum is 99, that is 10²−1; «123456» in 5 positions allows at most 99999.
    const struct {
        qint64 codigo;
        const char* tipo;
        const char* sentencia;
        const char* mensaje;
    } casos[] = {
        {10, "O",
         "UPDATE SOLICITUDES SET T_NOMBRE_TIT = 'Dos' || char(10) || 'líneas' WHERE "
         "CI_SOLICITUD = 10",
         "En los datos de la solicitud: el campo «nombre o razón social del titular» contiene "
         "un salto de línea, que partiría el registro."},
        {10, "O", "UPDATE SOLICITUDES SET F_AUDITORIA = 'abc' WHERE CI_SOLICITUD = 10",
         "En los datos de la solicitud: el campo «fecha de auditoría» contiene «abc», que no "
         "es una fecha."},
        {13, "", "UPDATE SOL_NOTIFICACIONES_API SET T_FAX_NOT = '✓' WHERE CI_SOLICITUD = 13",
         "En el domicilio a efectos de notificación: el campo «fax de notificación» contiene "
         "el carácter «✓», que el fichero no puede guardar."},
        {10, "O",
         "UPDATE SOL_SERVICIOS_TECNICOS SET T_TITULACION = char(9) || 'Técnico' WHERE "
         "CI_SERTEC = 2",
         "En «Servicios técnicos», el servicio técnico con CIF B99999999 (Asesores del Sur "
         "SL): el campo «titulación» contiene un tabulador, que el fichero no admite."},
        {10, "O", "UPDATE SOL_TITULOS_SSTT SET CI_KEVO = 100 WHERE C_CURSO = 'CUR01'",
         "En «Servicios técnicos», el curso CUR01 del servicio técnico con CIF/NIF 28000000A "
         "(Luis García López): el campo «centro de formación» contiene «100», que ocupa 3 "
         "posiciones y el campo sólo tiene 2 (admite como máximo 99)."},
        {12, "",
         "UPDATE SOL_UHCS SET T_OBSERVACIONES = 'Sin' || char(13) || 'riego' WHERE CI_UHC = 1",
         "En «Unidades homogéneas de cultivo», la UHC «Olivar de sierra»: el campo "
         "«observaciones» contiene un salto de línea, que partiría el registro."},
        {12, "", "UPDATE SOL_PRODUCTORES_API SET T_DOMICILIO = 'C/ Real' || char(0) || '1'",
         "En «Productores», el productor con CIF/NIF 11111111H (Ana Díaz): el campo "
         "«domicilio» contiene un carácter de control (código 0), que el fichero no admite."},
        // A parcel's SIGPAC parcel above what the file holds.
        {12, "", "UPDATE SOL_PARCELAS_API SET C_PARCELA = 123456 WHERE CI_PARCELA = 1",
         "En «Parcelas», la parcela de Almenar del Río (polígono 3, parcela 123456, recinto 2): "
         "el campo «parcela» contiene «123456», que ocupa 6 posiciones y el campo sólo tiene 5 "
         "(admite como máximo 99999)."},
        {10, "O", "UPDATE SOL_ACTIVIDADES SET N_CANTIDAD = 'mucho' WHERE C_PRODUCTO = '1001'",
         "En «Actividades de Obtentor en las que se inscribe», la actividad «Aceituna de almazara» "
         "(Olivar)"
         ": el campo «cantidad» no es un número."},
        {11, "M",
         "UPDATE SOL_ACTIVIDADES_M SET T_REGISTRO_IND = 'RI' || char(10) WHERE C_TIPOACT = 2",
         "En «Actividades de Manipulador en las que se inscribe», la actividad «Elaboración de "
         "vino» de «Aceituna de almazara» (Olivar)"
         ": el campo «registro de industria» contiene un salto de línea, que partiría el "
         "registro."},
        {10, "O",
         "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_POLIGONO = 1234 WHERE CI_EXPLOTACION = 1",
         "En «Parcelas agrícolas» de la actividad «Aceituna de almazara» (Olivar)"
         ", la parcela de Almenar del Río (polígono 1234, parcela 45, recinto 2, subrecinto A): "
         "el campo «polígono» contiene «1234», que ocupa 4 posiciones y el campo sólo tiene 3 "
         "(admite como máximo 999)."},
        {10, "O",
         "UPDATE SOL_OPER_MANIPULADORES SET T_REGISTRO_IND = char(9) || 'RI' WHERE CI_OPERMAN = 2",
         "En «Operadores manipuladores» de la actividad «Aceituna de almazara» (Olivar)"
         ", el operador con número de registro 12/34-56789 (Almazara Dos): el campo «registro de "
         "industria» contiene un tabulador, que el fichero no admite."},
        {11, "M", "UPDATE SOL_OPER_MANIPULADORES_M SET N_CANTIDAD = NULL",
         "En «Operadores manipuladores» de la actividad «Elaboración de vino» de «Aceituna de "
         "almazara» (Olivar)"
         ", el operador con número de registro 29/00-00777 (Envasadora): el campo «cantidad» está "
         "vacío."},
        {11, "M", "UPDATE SOL_OPER_PROVEEDORES SET CI_OPERPROV = 10000 WHERE CI_OPERPROV = 2",
         "En «Operadores obtentores» de la actividad «Elaboración de vino» de «Aceituna de "
         "almazara» (Olivar)"
         ", el operador con número de registro 98/76-54321 (Proveedor Dos): el campo «número "
         "del operador obtentor» contiene «10000», que ocupa 5 posiciones y el campo sólo "
         "tiene 4 (admite como máximo 9999)."},
        {11, "M", "UPDATE SOL_MARCAS_COMERCIALES_M SET N_CANTIDAD = NULL",
         "En «Marcas comerciales» de la actividad «Elaboración de vino» de «Aceituna de almazara» "
         "(Olivar)"
         ", la marca «Oro Líquido de la Sierra Sur 1»: el campo «cantidad envasada» está "
         "vacío."},
        {10, "O", "UPDATE SOL_GARANTIA_ACTIVIDADES SET N_CANTIDAD = NULL",
         "En «Garantías de calidad» de la actividad «Aceituna de almazara» (Olivar)"
         ", la garantía «Producción Integrada»: el campo «cantidad» está vacío."},
        {13, "", "UPDATE SOL_APIS_UNION SET C_REGISTRO_API = '1234567890' WHERE D_API = 'API Dos'",
         "En «Agrupaciones de Dudozazera Varovodaz que integran la Unión de APIs», la "
         "agrupación con número de registro 12/34-56789 (API Dos): el campo «número de registro "
         "de la agrupación» contiene «1234567890», que ocupa 10 posiciones y el campo sólo "
         "tiene 9 (admite como máximo 999999999)."},
    };
    // The trace shows the statement rather than the message, because the statement is what tells
    // the cases apart in a failure report.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        // This is the same savepoint pattern as the first test. The shared setup above, which
        // makes products, municipality and guarantee resolvable in the code tables, stays in place
        // for all cases.
        base_.bd().exec(QStringLiteral("SAVEPOINT caso"));
        base_.bd().exec(QString::fromUtf8(c.sentencia));
        // Each case runs twice, first shown and then silent. Both runs must refuse with the same
        // single message, so the silent flag never hides a refusal.
        for (const bool silencioso : {false, true}) {
            GuionInstalado guion;
            guion->esperaMensaje(QString::fromUtf8(c.mensaje));
            EXPECT_FALSE(GeneraFichero(c.codigo, destino_.path(), silencioso, false,
                                       QLatin1String(c.tipo), ventana_));
            // The script's expectations are confirmed before the recorded calls are counted.
            // Exactly one call with the message text means the refusal is reported once and
            // nothing else is shown.
            guion->verificar();
            EXPECT_EQ(guion->llamadas().size(), 1u);
            EXPECT_EQ(guion->llamadas()[0].texto, QString::fromUtf8(c.mensaje));
        }
        // With no earlier file here, both refused runs must leave the destination empty.
        EXPECT_TRUE(ficheros().isEmpty());
        base_.bd().exec(QStringLiteral("ROLLBACK TO caso; RELEASE caso"));
    }
}

// A query the database refuses is reported under its writer and stops the run.
TEST_F(Registros, UnaTablaQueFallaSeNombraYNoDejaFichero) {
    // The guarantees table is replaced by one holding only Id and CI_SOLICITUD, so its writer's
    // query fails inside the database rather than on a value.
    base_.bd().exec(QStringLiteral(
        "DROP TABLE SOL_GARANTIA_ACTIVIDADES; "
        "CREATE TABLE SOL_GARANTIA_ACTIVIDADES (Id INTEGER PRIMARY KEY, CI_SOLICITUD INTEGER)"));
    GuionInstalado guion;
    // The reported error must name "Funciones ExportaGarantias". This ties the failure to the
    // writer that issued the query.
    guion->esperaError(QStringLiteral("Funciones ExportaGarantias"));
    EXPECT_FALSE(GeneraFichero(10, destino_.path(), false, false, QStringLiteral("O"), ventana_));
    EXPECT_TRUE(ficheros().isEmpty());
}

// The parcels' writer run on its own over request 10's first activity (parcels 1 and 2).
class ErroresParcelas : public ExportacionPrueba {
  protected:
    // Record lengths for type "O" are loaded into gLongitudesRegistro before any test body runs.
    // exportar hands them to the control-digit calculation.
    ErroresParcelas() { CargarLongitudesRegistro(QStringLiteral("O")); }
    // This builds by hand the context a full run would give the parcels' writer and calls it only
    // for the activity {10, "300"}. The writer must return true even when parcels are incomplete:
    // their faults collect in the returned state instead of failing the call.
    EstadoExportacion exportar() {
        CalculoDigitoControl calculo(gLongitudesRegistro);
        SalidaRegistros salida(calculo, false);
        LecturaExportacion lectura(base_.bd());
        EstadoExportacion estado;
        ContextoExportacion c{accesoDatosAbierto(), 10,      QStringLiteral("B10101010"),
                              QStringLiteral("O"),  salida,  estado,
                              lectura};
        EXPECT_TRUE(ExportaExpAgrarias(c, {10, QStringLiteral("300")}));
        return estado;
    }
    // The order number and identifier of the parcel with the given CI_EXPLOTACION are bound as
    // parameters, so each case's QVariant, null or string, reaches the row as given.
    void parcela(int ci, const QVariant& orden, const QVariant& id) {
        base_.bd().execute(QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_NORDENCE = ?, "
                                          "C_IDPARCELA = ? WHERE CI_EXPLOTACION = ?"),
                           {orden, id, ci});
    }
};

TEST_F(ErroresParcelas, CadaIdentificadorVacioDaSuLinea) {
    const QString ambos = QStringLiteral(
        "ERROR CAMPOS OBLIGATORIOS Nº ORDEN P.A. E IDENTIFICACIÓN DE P.A., AMBOS VACIOS");
    const QString sinOrden = QStringLiteral("ERROR CAMPO OBLIGATORIO Nº ORDEN P.A. VACIO");
    const QString sinId = QStringLiteral("ERROR CAMPO OBLIGATORIO IDENTIFICACIÓN DE P.A. VACIO");
    // Blank but non-empty strings count as present: "  " and " " give no error. The empty string
    // counts as missing, just like NULL.
    const struct {
        QVariant orden, id;
        QString error;  // "" when the parcel is complete
    } casos[] = {
        {QVariant(), QVariant(), ambos},
        {QString(""), QString(""), ambos},
        {QVariant(), QStringLiteral("X1"), sinOrden},
        {QStringLiteral("13"), QVariant(), sinId},
        {QStringLiteral("  "), QStringLiteral(" "), QString()},
        {QStringLiteral("13"), QStringLiteral("x2"), QString()},
    };
    // Only parcel 2 changes between cases. The cases that expect no error also expect
    // exportacionCorrecta true, so parcel 1 of the fixture must be complete.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.error.toStdString());
        parcela(2, c.orden, c.id);
        const EstadoExportacion e = exportar();
        EXPECT_EQ(e.exportacionCorrecta, c.error.isEmpty());
        // section() keeps the text before the first tab, which is the error-type column. The rest
        // of the line is checked in the next test.
        EXPECT_EQ(e.erroresExportacion.section(QLatin1Char('\t'), 0, 0), c.error);
    }
}

// The whole line: names from the code tables, or "Desconocida" and "Desconocido", all in
// upper case but the surface and the surface type; two lines joined by CR LF.
TEST_F(ErroresParcelas, LineasConNombresYSeparadas) {
    // Parcel 2 gets province 98 and a municipality the code tables name. Parcel 1 gets province 97
    // and municipality 999, which are unnamed and so show as DESCONOCIDA and DESCONOCIDO. Traced
    // through the expected text: 'ab' becomes "AB", subrecinto 'b' becomes "B", and 2.75 is
    // written "2,75" with a comma. Surface type 'r' reads "Regadío", while a parcel without one
    // reads "No definido".
    base_.bd().exec(QStringLiteral(
        "INSERT OR REPLACE INTO PROVINCIAS (C_PROVINCIA, D_PROVINCIA) VALUES (98, 'Norvia'); "
        "INSERT OR REPLACE INTO MUNICIPIOS (C_PROVINCIA, C_MUNICIPIO, C_CATASTRAL, D_MUNICIPIO) "
        "VALUES (98, 1, 12, 'Villa Ñora'); "
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_PROVINCIA = 98, N_SUPERFICIE = 2.75, "
        "C_VARIEDAD = 5, C_DIGOPC = 'b' WHERE CI_EXPLOTACION = 2; "
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_PROVINCIA = 97, C_MUNICIPIO = 999, "
        "C_IDPARCELA = NULL, TIPO_SUPERFICIE = 'r', C_NORDENCE = 'ab' WHERE CI_EXPLOTACION = 1"));
    // Both parcels now lack an identifier, so the state holds two lines. The line for parcel 1
    // comes first, the two are joined by CR LF, and nothing follows the last line.
    const EstadoExportacion e = exportar();
    EXPECT_FALSE(e.exportacionCorrecta);
    EXPECT_EQ(e.erroresExportacion,
              QStringLiteral("ERROR CAMPO OBLIGATORIO IDENTIFICACIÓN DE P.A. VACIO\tAB\t\t"
                             "DESCONOCIDA\tDESCONOCIDO\t3\t45\t2\tA\t1,5\tHAS.\t5\tRegadío\r\n"
                             "ERROR CAMPO OBLIGATORIO IDENTIFICACIÓN DE P.A. VACIO\t13\t\t"
                             "NORVIA\tVILLA ÑORA\t3\t46\t\tB\t2,75\tHAS.\t5\tNo definido"));
}

// The central-application mode, reached through its flag: the date in the name, no file
// while a parcel lacks its identifiers, the list written in Windows-1252 and opened.
class ModoCentral : public ExportacionPrueba {
  protected:
    // The window's date source reads hoy_. A test moves the date that goes into the file name by
    // assigning hoy_ between runs.
    ModoCentral() {
        ventana_.hoy = [this] { return hoy_; };
    }
    // The script fixes the order of the dialogs. First the confirmation beginning "Se procederá"
    // is answered "S", then the folder destino_ is chosen, then the final message is shown, and
    // finally the list document is opened when one is named. The true argument to
    // ProcesoExportacion is the flag that selects the central mode.
    void exportar(const QString& mensaje, const QString& documento = {}) {
        GuionInstalado guion;
        guion->esperaMensaje(QStringLiteral("Se procederá"), QStringLiteral("S"))
            .esperaCarpeta(destino_.path())
            .esperaMensaje(mensaje);
        if (!documento.isEmpty()) guion->esperaDocumento(documento);
        ProcesoExportacion(10, QStringLiteral("B10101010"), QStringLiteral("05/03/2024"),
                           QStringLiteral("2024"), 1, true, QStringLiteral("O"), ventana_);
    }
    QDate hoy_{2024, 3, 5};
};

// Parcel 2 of the fixture has no identification. In this mode the run must write only the error
// list, with no record file, and must open that list.
TEST_F(ModoCentral, UnaParcelaSinIdentificacionDaLaListaYNingunFichero) {
    exportar(QStringLiteral("No se generó correctamente el fichero correspondiente a \nla "
                            "solicitud con CIF/NIF B10101010.\nA partir de la versión 1.6.3 es "
                            "posible exportar los datos a la aplicación PAVEZA. Si desea "
                            "exportar dichos datos, debe solventar los errores del siguiente "
                            "documento Excel y volver a ejecutar el proceso de exportación."),
             QStringLiteral("B10101010(ERRORES-PAVEZA).xls"));
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("B10101010(ERRORES-PAVEZA).xls")});
    const QByteArray lista = leer(enDestino(QStringLiteral("B10101010(ERRORES-PAVEZA).xls")));
    // The split is on '\n', so each line keeps its trailing '\r'. Three pieces are the header, one
    // parcel line, and the empty remainder after the final CR LF. The list file therefore ends its
    // last line, unlike the error text held in the state.
    const QList<QByteArray> lineas = lista.split('\n');
    ASSERT_EQ(lineas.size(), 3);
    // The header is compared with its aAnsi encoding, so the accented letters must be written in
    // Windows-1252 bytes, not UTF-8.
    EXPECT_EQ(lineas[0], text::aAnsi(QStringLiteral(
                             "TIPO DE ERROR\tNº ORDEN P.A.\tIDENTIFICACIÓN P.A.\tPROVINCIA\t"
                             "MUNICIPIO\tPOLIGONO\tPARCELA\tRECINTO\tSUBRECINTO\tSUPERFICIE PI\t"
                             "U. MEDIDA\tVARIEDAD\tTIPO SUPERFICIE\r")));
    EXPECT_TRUE(lineas[1].startsWith(
        text::aAnsi(QStringLiteral("ERROR CAMPO OBLIGATORIO IDENTIFICACIÓN DE P.A. VACIO\t13"))));
    EXPECT_TRUE(lineas[1].endsWith("\tNo definido\r"));
    EXPECT_TRUE(lineas[2].isEmpty());
    // No window may outlive the run.
    EXPECT_EQ(anotado_.ventanasVivas, 0);
}

// Parcel 2 gets an identifier so the run succeeds. Runs on 5 and 6 March then produce two files
// whose names differ only in the date, and the second does not overwrite the first.
TEST_F(ModoCentral, DosDiasDanDosNombres) {
    base_.bd().exec(QStringLiteral(
        "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_IDPARCELA = 'ID-2' WHERE CI_EXPLOTACION = 2"));
    const QString exito =
        QStringLiteral(" se ha generado correctamente.\nA partir de la versión 1.6.3 es posible "
                       "exportar los datos a la aplicación PAVEZA.");
    exportar(QStringLiteral("OPE-OBT-B10101010-05-03-2024.TXT") + exito);
    hoy_ = QDate(2024, 3, 6);
    exportar(QStringLiteral("OPE-OBT-B10101010-06-03-2024.TXT") + exito);
    EXPECT_EQ(ficheros(), (QStringList{QStringLiteral("OPE-OBT-B10101010-05-03-2024.TXT"),
                                       QStringLiteral("OPE-OBT-B10101010-06-03-2024.TXT")}));
    const QByteArray uno = leer(enDestino(QStringLiteral("OPE-OBT-B10101010-05-03-2024.TXT")));
    // Identical contents show that the date changes only the file name, never the records.
    EXPECT_EQ(uno, leer(enDestino(QStringLiteral("OPE-OBT-B10101010-06-03-2024.TXT"))));
    EXPECT_TRUE(uno.contains("ID-2"));
}

// This trace callback for sqlite3_trace_v2 counts statements. SQLite calls it as statements begin
// running and passes the int counter as its context. SQLite ignores the return value for this
// event.
int contarSentencia(unsigned, void* n, void*, void*) {
    ++*static_cast<int*>(n);
    return 0;
}

// The statements of a run grow with activities, never with their parcels.
TEST_F(Registros, LasSentenciasNoCrecenConLasParcelas) {
    // Each call rebuilds request 10 with ten activities, reglamento 1 to 10 and product '300',
    // plus the given number of parcels. Parcel i goes to reglamento i%10+1 in municipality i%7;
    // for example, i=13 lands on reglamento 4, municipality 6.
    auto sentencias = [&](int parcelas) {
        base_.bd().exec(QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS; "
                                       "DELETE FROM SOL_ACTIVIDADES"));
        for (int a = 1; a <= 10; ++a)
            base_.bd().execute(QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, "
                                              "C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) VALUES "
                                              "(10, ?, '300', 1)"),
                               {a});
        // One prepared insert is rebound and reset for each parcel, which keeps filling 2000 rows
        // cheap. C_NORDENCE stays NULL.
        auto st = base_.bd().prepare(
            QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, "
                           "C_PRODUCTO, CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, N_SUPERFICIE, "
                           "C_UNIDAD, C_NORDENCE) VALUES (10, ?, '300', ?, 99, ?, 1, 'HAS.', "
                           "NULL)"));
        for (int i = 1; i <= parcelas; ++i) {
            st.bindAll({i % 10 + 1, i, i % 7});
            st.run();
            st.reset();
        }
        int n = 0;
        // Tracing covers only GeneraFichero, so the fixture's deletes and inserts are not counted.
        sqlite3_trace_v2(base_.bd().handle(), SQLITE_TRACE_STMT, &contarSentencia, &n);
        EXPECT_TRUE(GeneraFichero(10, QStringLiteral("x"), true, false, QStringLiteral("O")));
        sqlite3_trace_v2(base_.bd().handle(), 0, nullptr, nullptr);
        return n;
    };
    const int pocas = sentencias(100);
    // Equal counts for 100 and 2000 parcels mean parcels are read by a fixed number of statements
    // per activity, not one per parcel. The bound of 60 caps a ten-activity run.
    EXPECT_EQ(sentencias(2000), pocas);
    EXPECT_LT(pocas, 60);
}

// The parcels' query walks its index in stored order, without sorting.
TEST_F(Registros, LasParcelasSeLeenPorSuIndice) {
    // In EXPLAIN QUERY PLAN rows, column 3 holds the detail text. Each step's text is collected so
    // it can be searched and printed on failure.
    auto st = base_.bd().prepare(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM SOL_EXPLOTACIONES_AGRARIAS WHERE "
                       "CI_SOLICITUD = ? AND C_REGLAMENTO = ? AND C_PRODUCTO = ? ORDER BY Id"));
    QString plan;
    while (st.step()) plan += st.text(3) + QLatin1Char('\n');
    // The plan must use the index named SOL_EXPLOTACIONES_AGRARIAS_ACTIVIDAD, and no "TEMP B-TREE"
    // step may appear. Together these mean ORDER BY Id is served by walking that index rather than
    // by a separate sort.
    EXPECT_TRUE(plan.contains(QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS_ACTIVIDAD"))) << qPrintable(plan);
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << qPrintable(plan);
}

}  // namespace
}  // namespace pi::test
