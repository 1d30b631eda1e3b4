// The technical-service editor's rules without a window: the director box, the titulación and
// staff-type rules and the checks of "&Aceptar" in order.
#include "app/Globales.h"
#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "detail/CursosServicio.h"
#include "detail/ServicioTecnico.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::servicio_tecnico;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

int indiceTitulacion(const ServicioTecnico& s, const char* texto) {
    for (size_t i = 0; i < s.titulaciones.size(); ++i)
        if (s.titulaciones[i].texto == u(texto)) return int(i);
    return -1;
}

// For each mode and stored director, checks the director box's caption, tick and enabled state
// right after opening. With no stored director the caption is kPreguntaDirector, unticked. A
// stored sentence whose flag is false disables the box in modes 1 and 2. Mode 3 leaves the box
// disabled in every case, yet still shows the stored caption and tick.
TEST(ServicioTecnico, DirectorBoxAtTheOpeningByModeAndStoredDirector) {
    test::BaseAbierta base;
    const QString frase = u("El director/a técnico es: Sr/Sra. ANA");
    struct Caso {
        int modo;
        DirectorSolicitud director;
        QString titulo;
        bool marcado;
        bool habilitado;
    };
    const Caso casos[] = {
        {1, {}, kPreguntaDirector, false, true},   {1, {frase, false}, frase, false, false},
        {2, {}, kPreguntaDirector, false, true},   {2, {frase, true}, frase, true, true},
        {2, {frase, false}, frase, false, false},  {3, {}, kPreguntaDirector, false, false},
        {3, {frase, true}, frase, true, false},    {3, {frase, false}, frase, false, false},
    };
    for (const Caso& c : casos) {
        // The trace joins mode, sentence and flag, so a failure inside the loop names its case.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.modo).arg(c.director.frase).arg(c.director.este).toStdString());
        // A fresh editor for each case, kind "O" with no holder data. It is opened before the
        // director is applied, the order every test here keeps.
        ServicioTecnico s(base.bd(), c.modo, u("O"), {});
        s.Abrir();
        s.DirectorAlAbrir(c.director);
        EXPECT_EQ(s["chkDirector"].texto, c.titulo);
        EXPECT_EQ(s["chkDirector"].marcado, c.marcado);
        EXPECT_EQ(s["chkDirector"].habilitado, c.habilitado);
    }
}

TEST(ServicioTecnico, TitulacionAndStaffTypeRules) {
    test::BaseAbierta base;
    // The holder's NIF, name and surnames given here come back as the person's fields when type 0
    // is chosen (the "ANA" checked below).
    ServicioTecnico s(base.bd(), 2, u("O"), {u("B12345674"), u("ANA"), u("RUIZ"), u("GIL")});
    s.Abrir();
    // Kind "O" lists the titulaciones below Id 9 only.
    EXPECT_EQ(s.titulaciones.size(), 8u);
    s.DirectorAlAbrir({u("El director/a técnico es: Sr/Sra. ANA"), true});
    // Loading ends here. The first titulación chosen after it already sets bCambioDetalle.
    s.TerminarCarga();
    s.ElegirTitulacion(indiceTitulacion(s, "INGENIERO AGRÓNOMO"));
    EXPECT_TRUE(s["chkDirector"].marcado);
    EXPECT_TRUE(s.bCambioDetalle);
    // Choosing "OTRAS" unticks and locks the director box and paints chkFormacionOrden and
    // fpTitulacion in the required colour.
    s.ElegirTitulacion(indiceTitulacion(s, "OTRAS"));
    EXPECT_FALSE(s["chkDirector"].marcado);
    EXPECT_FALSE(s["chkDirector"].habilitado);
    EXPECT_EQ(s["chkFormacionOrden"].color, kColorObligatorio);
    EXPECT_EQ(s["fpTitulacion"].color, kColorObligatorio);
    // The director only after the postgraduate tick; unticking empties its date.
    s.MarcarFormacion(true);
    EXPECT_TRUE(s["chkDirector"].marcado);
    // A date is typed first, so unticking can be seen to empty it.
    s.Teclear("fpFechaPG", u("01/01/2021"));
    s.MarcarFormacion(false);
    EXPECT_TRUE(s["fpFechaPG"].texto.isEmpty());
    EXPECT_FALSE(s["chkDirector"].marcado);

    s.ElegirTipo(1);  // own staff: the person's fields emptied and required
    s.Teclear("fpNombre", u("LUIS"));
    // A name typed under own staff is emptied again when the type moves to 2, which also unlocks
    // the firm's CIF.
    s.ElegirTipo(2);
    EXPECT_TRUE(s["fpNombre"].texto.isEmpty());
    EXPECT_TRUE(s["fpCifEmp"].habilitado);
    s.ElegirTipo(0);  // the holder, locked; the firm emptied and locked
    EXPECT_EQ(s["fpNombre"].texto, u("ANA"));
    EXPECT_FALSE(s["fpNombre"].habilitado);
    EXPECT_FALSE(s["fpCifEmp"].habilitado);
    // Only the director box: not a change.
    s.bCambioDetalle = false;
    s.Marcar("chkDirector", true);
    EXPECT_FALSE(s.bCambioDetalle);
}

// Each falla call expects the first rule that still fails. Filling that field uncovers the next
// rule, so the order of the steps below follows the order in which bValidarDatos checks.
TEST(ServicioTecnico, TheChecksOfAcceptInTheirOrder) {
    test::BaseAbierta base;
    DatosRejilla cursos;
    cursos.claves = clavesCursos();
    cursos.lNumColumnas = int(cursos.claves.size());
    // Builds a course row in the order of clavesCursos. Code, date and centre go to C_CURSO,
    // F_CURSO and KEVO, and every other column stays null.
    const auto curso = [&](const char* codigo, const QVariant& fecha, const char* centro) {
        QVariantList fila;
        for (const QString& k : cursos.claves)
            fila << (k == u("C_CURSO")   ? QVariant(u(codigo))
                     : k == u("F_CURSO") ? fecha
                     : k == u("KEVO")    ? QVariant(u(centro))
                                         : QVariant());
        AgregarFilaMatriz(fila, cursos);
    };
    ServicioTecnico s(base.bd(), 1, u("M"), {});
    s.Abrir();
    s.TerminarCarga();
    const auto falla = [&](const char* mensaje, const char* campo) {
        // Reset before each check, because a refused date clears it (see the EXPECT_FALSE after
        // the bad date).
        gValidacionCorrecta = true;
        const std::optional<Rechazo> r = s.bValidarDatos(cursos);
        ASSERT_TRUE(r.has_value()) << mensaje;
        EXPECT_EQ(r->mensaje, u(mensaje));
        EXPECT_EQ(r->campo, u(campo));
    };
    falla("El campo Tipo es obligatorio.", "cboTipo");
    s.ElegirTipo(2);
    falla("El campo Titulación es obligatorio.", "cboTitulacion");
    s.ElegirTitulacion(indiceTitulacion(s, "OTRAS"));
    falla("El campo Fecha Titulación es obligatorio.", "fpFecha");
    // 31/02/2020 is no real date, so the field is filled but still refused.
    s.Teclear("fpFecha", u("31/02/2020"));
    falla("La fecha introducida es incorrecta.", "fpFecha");
    EXPECT_FALSE(gValidacionCorrecta);
    s.Teclear("fpFecha", u("01/02/2020"));
    falla("El campo Otra titulación es obligatorio.", "fpTitulacion");
    s.Teclear("fpTitulacion", u("PERITO"));
    // Kind "M" asks no plan-of-studies box; the postgraduate date only once ticked.
    s.MarcarFormacion(true);
    falla("El campo Fecha de convalidación del curso de postgrado, si está marcado el check de "
          "Formación específica, es obligatorio.",
          "fpFechaPG");
    s.MarcarFormacion(false);
    falla("El campo CIF/NIF es obligatorio.", "fpCifNif");
    s.Teclear("fpCifNif", u("1234567A"));
    // The eight-character NIF comes back padded to nine ("01234567A") even though it is refused;
    // the valid "1234567L" is padded the same way.
    falla("CIF/NIF incorrecto", "fpCifNif");
    EXPECT_EQ(s["fpCifNif"].texto, u("01234567A"));
    s.Teclear("fpCifNif", u("1234567L"));
    falla("El campo Primer Apellido es obligatorio.", "fpApell1");
    EXPECT_EQ(s["fpCifNif"].texto, u("01234567L"));
    s.Teclear("fpApell1", u("A"));
    s.Teclear("fpApell2", u("B"));
    falla("El campo Nombre es obligatorio.", "fpNombre");
    s.Teclear("fpNombre", u("C"));
    falla("El campo CIF Empresa es obligatorio.", "fpCifEmp");
    s.Teclear("fpCifEmp", u("B12345674"));
    falla("El campo Nombre Empresa es obligatorio.", "fpNombreEmp");
    s.Teclear("fpNombreEmp", u("D"));
    falla("Es obligatorio rellenar al menos un curso.", "jgrCursos");
    curso("", {}, "");
    falla("Debe rellenar los datos de los cursos.", "jgrCursos");
    // Empties the grid but keeps its column count and keys, dropping the blank course row added
    // above.
    cursos = DatosRejilla{MatrizRejilla(), 0, cursos.lNumColumnas, cursos.claves};
    curso("9", {}, "");  // code 9 needs neither date nor centre
    curso("201", {}, "");
    falla("Debe rellenar la fecha de los cursos.", "jgrCursos");
    // Row 1 is course 201, since row 0 holds code 9, which needs no date.
    cursos.matriz(cursos.columna(u("F_CURSO")), 1) = u("01/03/2020");
    falla("Debe rellenar el Centro de los cursos: el curso 201 del 01/03/2020 no lo tiene.",
          "jgrCursos");
    cursos.matriz(cursos.columna(u("KEVO")), 1) = u("CENTRO");
    curso("9", {}, "");
    falla("No pueden existir dos cursos iguales.", "jgrCursos");
    // The third row, a second code 9, stays in the matrix, but with lNumFilas at 2 the checks read
    // only the first two rows, and the service passes.
    cursos.lNumFilas = 2;
    gValidacionCorrecta = true;
    EXPECT_FALSE(s.bValidarDatos(cursos).has_value());
}

// With kind "O", holder type and "OTRAS", the plan-of-studies box is refused even with an empty
// course grid. It is therefore checked before the courses, whose own message never appears here.
TEST(ServicioTecnico, TheOtrasPlanOfStudiesBoxForKindO) {
    test::BaseAbierta base;
    ServicioTecnico s(base.bd(), 1, u("O"), {u("B12345674"), u("ANA"), u("RUIZ"), u("GIL")});
    s.Abrir();
    s.TerminarCarga();
    s.ElegirTipo(0);
    s.ElegirTitulacion(indiceTitulacion(s, "OTRAS"));
    s.Teclear("fpFecha", u("01/02/2020"));
    s.Teclear("fpTitulacion", u("PERITO"));
    const std::optional<Rechazo> r = s.bValidarDatos({});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->mensaje.startsWith(
        u("El campo Formación en Plan de Estudios apartado 4 articulo 29. Orden de")));
    EXPECT_TRUE(r->mensaje.endsWith(u("Varovodaz, debe estar marcado.")));
}

}  // namespace
