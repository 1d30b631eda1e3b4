/*
 * Tests the checks and formatters applied to typed input: Spanish tax codes, the keys a decimal
 * field takes, decimal and register-number text, postal codes against a province, lookups in the
 * PROVINCIAS and TIPOS_ACTIVIDADES tables, dates and padding helpers. Cases sit in tables looped
 * over, with the input streamed on failure. Where a check may show a message, a
 * test::GuionInstalado is installed first. The expected message is declared on it, and its
 * recorded calls are inspected afterwards.
 */
#include "common/Validadores.h"

#include "support/Soporte.h"

#include <gtest/gtest.h>

#include <climits>

namespace pi {
namespace {

// ---------------------------------------------------------------- CIF / NIF / NIE

struct CasoCodigo {
    const char* codigo;
    bool valido;
    // The value bValidarCIFNIF must leave in its flag. It is true for a code with a CIF head, even
    // when that code is refused.
    bool esCIF;
};

// A NIF is 8 digits and the letter for the number mod 23. Heads X, Y, Z and K take 7 digits and a
// letter. A CIF head takes 7 digits and a control digit, or its letter form. Case is ignored.
// Trailing blanks are dropped, but a leading or inner blank or dot refuses the code.
const CasoCodigo kCodigos[] = {
    {"12345678Z", true, false},   // 12345678 mod 23 = 14 -> Z
    {"01234567L", true, false},   // the leading zero counts as a digit
    {"1234567L", false, false},   // without a head letter 8 digits are needed
    {"12345678", false, false},   // no control letter
    {"12345678A", false, false},  // wrong control letter
    {"X1234567L", true, false},
    {"Y1234567X", true, false},
    {"Z1234567R", true, false},
    {"K1234567L", true, false},
    {"x1234567l", true, false},
    {"X1234567A", false, false},
    {"X123456L", false, false},
    {"K12345678L", false, false},
    {"X1234567", false, false},  // a head other than a CIF's needs a control letter
    {"B12345674", true, true},   // control digit 4
    {"P1234567D", true, true},   // its letter form
    {"b12345674", true, true},
    {"A1234567J", false, true},  // J stands for 0, the control is 4
    {"B12345670", false, true},
    {"B1234567", false, true},  // a digit at the end needs 8 digits
    {"B123456D", false, true},
    {"N", false, true},
    {"I1234567L", false, false},  // I, O and T open no code
    {"O1234567L", false, false},
    {"T1234567L", false, false},
    {"12345678Z ", true, false},  // trailing blanks are dropped
    {" 12345678Z", false, false},
    {"1234 5678Z", false, false},
    {"12.345.678Z", false, false},
    {"123456789012345678901234567890Z", false, false},  // far beyond any integer
};

TEST(bValidarCIFNIF, CadaCodigoEnSilencioNoMuestraNada) {
    test::GuionInstalado guion;
    for (const auto& c : kCodigos) {
        // Starts at the opposite of the expected value, so the check below proves the function
        // wrote the flag.
        bool esCIF = !c.esCIF;
        // The third argument true asks for silence, so not even a refused code may leave a
        // recorded call.
        EXPECT_EQ(bValidarCIFNIF(QString::fromUtf8(c.codigo), esCIF, true, false), c.valido)
            << c.codigo;
        EXPECT_EQ(esCIF, c.esCIF) << c.codigo;
    }
    EXPECT_TRUE(guion->llamadas().empty());
}

// A fresh GuionInstalado for each code, so the recorded calls are this code's alone. Each refused
// code shows exactly one message, with the same text whatever the fault.
TEST(bValidarCIFNIF, UnCodigoIncorrectoLoDiceSinDecirPorQue) {
    for (const auto& c : kCodigos) {
        test::GuionInstalado guion;
        if (!c.valido) guion->esperaMensaje(QStringLiteral("CIF/NIF incorrecto"));
        bool esCIF = false;
        EXPECT_EQ(bValidarCIFNIF(QString::fromUtf8(c.codigo), esCIF, false, true), c.valido)
            << c.codigo;
        if (!c.valido) {
            ASSERT_EQ(guion->llamadas().size(), 1u) << c.codigo;
            EXPECT_EQ(guion->llamadas()[0].texto, QStringLiteral("CIF/NIF incorrecto"));
            EXPECT_EQ(guion->llamadas()[0].extra, QStringLiteral("M"));
        }
    }
}

// With no text, the fourth argument is returned as the result and esCIF keeps its value. Blanks
// alone are not taken as empty text.
TEST(bValidarCIFNIF, TextoVacioDevuelveElResultadoPedidoSinTocarElIndicador) {
    test::GuionInstalado guion;
    for (bool vacio : {true, false}) {
        bool esCIF = true;
        EXPECT_EQ(bValidarCIFNIF(QString(), esCIF, false, vacio), vacio);
        EXPECT_TRUE(esCIF);
    }
    bool esCIF = true;
    EXPECT_FALSE(bValidarCIFNIF(QStringLiteral("   "), esCIF, true, true));  // blanks are no code
}

// ---------------------------------------------------------------- decimal keys

TEST(iValidarDecimal, FiltraLasTeclas) {
    struct Caso {
        int posicion;
        int tecla;
        bool negativos;
        int resultado;
        int teclaDespues;
    };
    // The result is the key to accept, or 0 to refuse it, and the key may be rewritten in place: a
    // dot becomes a comma. A minus passes only at position 0 and only when negatives are allowed.
    // A refused key is left in the variable, as the last column shows. Letters, a blank and code
    // 13 are refused, and code 8 passes.
    const Caso casos[] = {
        {2, '.', false, ',', ','}, {2, ',', false, ',', ','}, {0, '7', false, '7', '7'},
        {0, '-', false, 0, '-'},   {0, '-', true, '-', '-'},  {3, '-', true, 0, '-'},
        {1, 'a', false, 0, 'a'},   {1, ' ', false, 0, ' '},   {1, 13, false, 0, 13},
        {1, 8, false, 8, 8},
    };
    for (const auto& c : casos) {
        int tecla = c.tecla;
        EXPECT_EQ(iValidarDecimal(c.posicion, tecla, c.negativos), c.resultado) << c.tecla;
        EXPECT_EQ(tecla, c.teclaDespues) << c.tecla;
    }
}

// ---------------------------------------------------------------- decimal formatting

TEST(sFormatearDecimal, NormalizaYAgrupa) {
    struct Caso {
        const char* texto;
        int enteros;
        int decimales;
        const char* esperado;
    };
    // With miles set, the text gets dot separators for thousands and exactly decimales decimals,
    // cut and not rounded. Typed dots are dropped and only the last comma counts. Integer digits
    // beyond enteros move behind the comma: 1234567,89 with 5 integers gives 12345, then 6789 cut
    // to 67.
    const Caso casos[] = {
        {"1234,5", 16, 2, "1.234,50"},
        {"1.234,567", 16, 2, "1.234,56"},  // cut, not rounded
        {",5", 16, 2, "0,50"},
        {"12,", 16, 2, "12,00"},
        {"1,2,3", 16, 2, "12,30"},          // the last comma stays
        {"1234567,89", 5, 2, "12.345,67"},  // surplus integer digits become decimals
        {"123456", 5, 4, "12.345,6000"},
        {"0", 16, 2, "0,00"},
        {"007", 8, 2, "7,00"},
        {"1,5", 12, 6, "1,500000"},
        {"", 16, 2, ""},
        // 16 integer digits survive exactly: no double on the way.
        {"9999999999999999,99", 16, 2, "9.999.999.999.999.999,99"},
        {"1234567890123457,01", 16, 2, "1.234.567.890.123.457,01"},
        {"12345678901234567", 16, 2, "1.234.567.890.123.456,70"},
        {"abc", 16, 2, "abc"},  // no number: shown as typed
    };
    // The trailing true is the miles flag. The next test covers false.
    for (const auto& c : casos) {
        EXPECT_EQ(sFormatearDecimal(QString::fromUtf8(c.texto), c.enteros, c.decimales, true),
                  QString::fromUtf8(c.esperado))
            << c.texto << " (" << c.enteros << ", " << c.decimales << ")";
    }
}

TEST(sFormatearDecimal, AnchosImposiblesSeRechazan) {
    // Near INT_MAX the padding width overflowed; such widths leave the text as it is.
    for (const auto& [enteros, decimales] :
         {std::pair{16, INT_MAX}, {INT_MAX, 2}, {16, INT_MAX - 1}, {-1, 2}, {16, -3}, {29, 2}}) {
        for (bool miles : {true, false}) {
            EXPECT_EQ(sFormatearDecimal(QStringLiteral("12,"), enteros, decimales, miles),
                      QStringLiteral("12,"))
                << enteros << ", " << decimales;
        }
    }
    // Widths of 28 and 28 together are refused as well, and 1,5 stays as it was.
    EXPECT_EQ(sFormatearDecimal(QStringLiteral("1,5"), 28, 28, false), QStringLiteral("1,5"));
}

TEST(sFormatearDecimal, SinMilesSoloNormaliza) {
    // Only a comma at the end gets its zeros; no grouping, no padding otherwise.
    EXPECT_EQ(sFormatearDecimal(QStringLiteral("1.234,5"), 16, 2, false), QStringLiteral("1234,5"));
    EXPECT_EQ(sFormatearDecimal(QStringLiteral("12,"), 16, 2, false), QStringLiteral("12,00"));
    // Without miles, the surplus integer digit still moves behind the comma but no zeros are
    // added: 123456 with 5 integers gives 12345,6.
    EXPECT_EQ(sFormatearDecimal(QStringLiteral("123456"), 5, 4, false), QStringLiteral("12345,6"));
}

// ---------------------------------------------------------------- register numbers

TEST(sFormateoRegistro, EnLosDosSentidos) {
    struct Caso {
        const char* texto;
        int direccion;
        const char* resultado;
        const char* textoDespues;  // directions 0 and 2 leave the cleaned text in the argument
    };
    // Direction 0 turns a number typed with / and - into nine digits, padding the first part to
    // two (4/14-00001 gives 041400001). Direction 2 writes it back with separators, padded the
    // same way. Direction 1 cuts nine digits into 2, 2 and 5 with no padding. Direction 3 gives
    // empty text and leaves the argument as it was.
    const Caso casos[] = {
        {"4/14-00001", 0, "041400001", "41400001"},   {"04/14-00001", 0, "041400001", "041400001"},
        {"041400001", 2, "04/14-00001", "041400001"}, {"4/14-00001", 2, "04/14-00001", "41400001"},
        {"414000001", 1, "41/40-00001", "414000001"}, {"414000001", 3, "", "414000001"},
    };
    for (const auto& c : casos) {
        QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(sFormateoRegistro(texto, c.direccion), QString::fromUtf8(c.resultado))
            << c.texto << " " << c.direccion;
        EXPECT_EQ(texto, QString::fromUtf8(c.textoDespues)) << c.texto << " " << c.direccion;
    }
}

// ---------------------------------------------------------------- postal codes

TEST(bCodigoPostalIncorrecto, ContraLaProvincia) {
    struct Caso {
        const char* cp;
        const char* provincia;
        const char* mensaje;  // nullptr: accepted
    };
    const char* cinco = "El código postal debe tener 5 dígitos.";
    const char* otra = "El código postal no pertenece a la provincia seleccionada.";
    // Four digits are refused whatever the province. 29001 is refused for province 41, while 41001
    // and 410010 pass. An empty province skips the province check but not the four-digit one.
    const Caso casos[] = {
        {"4101", "41", cinco},    {"29001", "41", otra},  {"410010", "41", nullptr},
        {"41001", "41", nullptr}, {"29001", "", nullptr}, {"4101", "", cinco},
    };
    for (const auto& c : casos) {
        test::GuionInstalado guion;
        if (c.mensaje) guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        bool enfocado = false;
        const bool incorrecto =
            bCodigoPostalIncorrecto(QString::fromUtf8(c.cp), QString::fromUtf8(c.provincia), [&] {
                enfocado = true;
                EXPECT_TRUE(guion->llamadas().empty()) << "focus must come before the message";
            });
        EXPECT_EQ(incorrecto, c.mensaje != nullptr) << c.cp << " / " << c.provincia;
        EXPECT_EQ(enfocado, c.mensaje != nullptr) << c.cp;
    }
}

// ---------------------------------------------------------------- code tables

class TablasCodigos : public ::testing::Test {
  protected:
    // Each test gets a new database file, created with the test key in a temporary folder, holding
    // just the two code tables. Provinces 4 and 41 are marked S and 28 is marked N. Activities: 1
    // is S and M, 2 is S and O, 3 is N and M.
    void SetUp() override {
        bd_ = db::Connection::create(carpeta_.fichero(QStringLiteral("tablas.mdb")),
                                     test::CarpetaTemporal::clave());
        bd_->exec(QStringLiteral(
            "CREATE TABLE PROVINCIAS (C_PROVINCIA INTEGER PRIMARY KEY, D_PROVINCIA TEXT,"
            " L_PERT_BRENOVIA TEXT);"
            "CREATE TABLE TIPOS_ACTIVIDADES (C_TIPOACT TEXT PRIMARY KEY, T_TIPOPRODUCTO TEXT,"
            " T_TIPOPRODUCTOR TEXT);"));
        for (const auto& p : {QVariantList{4, "Almería", "S"}, QVariantList{41, "Sevilla", "S"},
                              QVariantList{28, "Madrid", "N"}}) {
            bd_->execute(QStringLiteral("INSERT INTO PROVINCIAS VALUES (?, ?, ?)"), p);
        }
        for (const auto& t : {QVariantList{"1", "S", "M"}, QVariantList{"2", "S", "O"},
                              QVariantList{"3", "N", "M"}}) {
            bd_->execute(QStringLiteral("INSERT INTO TIPOS_ACTIVIDADES VALUES (?, ?, ?)"), t);
        }
    }

    test::CarpetaTemporal carpeta_{false};
    std::unique_ptr<db::Connection> bd_;
};

TEST_F(TablasCodigos, bComprobarProvinciaSoloLasDeLaRegion) {
    const QString mensaje =
        QStringLiteral("El código de la provincia no es el de una provincia brenoviana.");
    // Codes are compared as numbers, so 04 and 4 both find province 4.
    for (const char* codigo : {"41", "04", "4"}) {
        test::GuionInstalado guion;
        EXPECT_TRUE(bComprobarProvincia(*bd_, QString::fromUtf8(codigo))) << codigo;
    }
    // Outside the region, unknown, empty or not a number: the message, never an error report.
    for (const char* codigo : {"28", "99", "", "4'1", "41 OR 1=1"}) {
        test::GuionInstalado guion;
        guion->esperaMensaje(mensaje);
        EXPECT_FALSE(bComprobarProvincia(*bd_, QString::fromUtf8(codigo))) << codigo;
        EXPECT_EQ(guion->llamadas().at(0).extra, QStringLiteral("M"));
    }
}

// Once the table is dropped, the read fails. The function returns false and reports an error whose
// text joins the form name passed and its own name.
TEST_F(TablasCodigos, bComprobarProvinciaNoPasaSiLaLecturaFalla) {
    bd_->exec(QStringLiteral("DROP TABLE PROVINCIAS"));
    test::GuionInstalado guion;
    guion->esperaError(QStringLiteral("frmRegistroOperador bComprobarProvincia"));
    EXPECT_FALSE(
        bComprobarProvincia(*bd_, QStringLiteral("41"), QStringLiteral("frmRegistroOperador")));
}

// True only when the type's row has the given column equal to the value and its T_TIPOPRODUCTO is
// S. The column name is matched without regard to case. Quotes in the type or the value find no
// row and report nothing.
TEST_F(TablasCodigos, EsTipo) {
    test::GuionInstalado guion;
    const QString col = QStringLiteral("T_TIPOPRODUCTOR");
    EXPECT_TRUE(EsTipo(*bd_, QStringLiteral("1"), QStringLiteral("M"), col));
    EXPECT_TRUE(
        EsTipo(*bd_, QStringLiteral("1"), QStringLiteral("M"), QStringLiteral("t_tipoproductor")));
    EXPECT_FALSE(EsTipo(*bd_, QStringLiteral("2"), QStringLiteral("M"), col));
    EXPECT_FALSE(EsTipo(*bd_, QStringLiteral("3"), QStringLiteral("M"), col));  // producto 'N'
    EXPECT_FALSE(EsTipo(*bd_, QStringLiteral("1'"), QStringLiteral("M'"), col));
    EXPECT_TRUE(guion->llamadas().empty());
}

// A column name that is not one of the table's is reported as an error and gives false.
TEST_F(TablasCodigos, EsTipoInformaDeUnaColumnaAjena) {
    test::GuionInstalado guion;
    guion->esperaError(QStringLiteral("Funciones EsTipo"));
    EXPECT_FALSE(EsTipo(*bd_, QStringLiteral("1"), QStringLiteral("M"),
                        QStringLiteral("T_TIPOPRODUCTOR = 'M' OR 1")));
    // Type "0" is never looked up, so a missing table reports nothing.
    bd_->exec(QStringLiteral("DROP TABLE TIPOS_ACTIVIDADES"));
    EXPECT_FALSE(
        EsTipo(*bd_, QStringLiteral("0"), QStringLiteral("M"), QStringLiteral("T_TIPOPRODUCTOR")));
}

// ---------------------------------------------------------------- dates and small helpers

TEST(ValidarFecha, RechazaLoQueNoEsFecha) {
    struct Caso {
        const char* texto;
        bool indicador;
        bool rechazada;
    };
    // Empty text is accepted. A date must be dd/MM/yyyy with two-digit day and month, and a real
    // day (29/02/2023 is refused). Each refusal shows one message and sets cancelar.
    const Caso casos[] = {
        {"", false, false},          {"29/02/2024", true, false}, {"1/3/2024", true, true},
        {"29/02/2023", true, true},  {"31/12", true, true},       {"abc", true, true},
        {"01/01/2024", false, true},  // the field itself says it is no date
    };
    for (const auto& c : casos) {
        test::GuionInstalado guion;
        if (c.rechazada) guion->esperaMensaje(QStringLiteral("Fecha incorrecta."));
        bool cancelar = false;
        ValidarFecha(QString::fromUtf8(c.texto), cancelar, c.indicador);
        EXPECT_EQ(cancelar, c.rechazada) << c.texto;
    }
}

// vRellenarCeros pads on the left and leaves a longer text whole. vQuitarNulo turns only a null
// into an empty string and keeps any other value with its type. sRellenarDerecha trims blanks
// first, then adds the fill text once for each missing character, so a longer fill goes past the
// width: a in width 3 with xy gives axyxy.
TEST(Rellenos, CerosNulosYDerecha) {
    EXPECT_EQ(vRellenarCeros(QStringLiteral("4"), 2), QStringLiteral("04"));
    EXPECT_EQ(vRellenarCeros(QStringLiteral("91"), 3), QStringLiteral("091"));
    EXPECT_EQ(vRellenarCeros(QStringLiteral("123"), 2), QStringLiteral("123"));

    EXPECT_EQ(vQuitarNulo(QVariant()), QVariant(QStringLiteral("")));
    EXPECT_EQ(vQuitarNulo(QVariant(5)), QVariant(5));
    EXPECT_EQ(vQuitarNulo(QVariant(5)).typeId(), QMetaType::Int);

    EXPECT_EQ(sRellenarDerecha(QStringLiteral("  ab "), 5, QStringLiteral("0")),
              QStringLiteral("ab000"));
    EXPECT_EQ(sRellenarDerecha(QStringLiteral("a"), 3, QStringLiteral("xy")),
              QStringLiteral("axyxy"));
    EXPECT_EQ(sRellenarDerecha(QStringLiteral("abcdef"), 3, QStringLiteral("x")),
              QStringLiteral("abcdef"));
}

}  // namespace
}  // namespace pi
