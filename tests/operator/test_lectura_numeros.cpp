// Every reader of a number typed, pasted or imported as text reads it alike: the text reader,
// the section grids' cells, the savers and the quantities.
#include "common/Cantidad.h"
#include "operator/CeldasGuardado.h"
#include "operator/EstadoEditor.h"
#include "operator/SeccionesEditor.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/text/FormatoEs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace pi {
namespace {

struct Caso {
    const char* texto;             // UTF-8
    std::optional<double> numero;  // none: blank or no number (see blanco)
    bool blanco = false;
};

const Caso kCasos[] = {
    // Grouped and signed.
    {"1.234,5", 1234.5},
    {"5.000", 5000},
    {"-1.000", -1000},
    {"+3", 3},
    {"1.234.567,89", 1234567.89},
    {"329.015", 329015},
    {"007", 7},
    {",5", 0.5},
    {"5,", 5},
    // A "." that cannot group is the decimal point.
    {"0.500", 0.5},
    {"-0.500", -0.5},
    {"0.5", 0.5},
    {".500", 0.5},
    {"12.5", 12.5},
    {"12.5000", 12.5},
    {"1234.56", 1234.56},
    {"1.2345", 1.2345},
    // Blanks on either side: spaces, tabs, non-breaking spaces.
    {" 12 ", 12},
    {"\t7,25\t", 7.25},
    {"5\u00A0", 5},
    {"\u00A0-0,5\u00A0 ", -0.5},
    {"", std::nullopt, true},
    {" \t\u00A0", std::nullopt, true},
    // Malformed.
    {"1234.567", std::nullopt},
    {"1.234.5", std::nullopt},
    {"1.5,3", std::nullopt},
    {"0.500.000", std::nullopt},
    {"12.34,5", std::nullopt},
    {"1,2,3", std::nullopt},
    {"9e+05", std::nullopt},
    {"1 234", std::nullopt},
    {"1\u00A0234", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"1,5x", std::nullopt},
    {"abc", std::nullopt},
};

TEST(LecturaNumeros, EveryReaderReadsATextAlike) {
    using namespace numero_rejilla;
    for (const Caso& c : kCasos) {
        const QString texto = QString::fromUtf8(c.texto);
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(text::leerNumero(texto), c.numero);

        // A grid cell keeps a text that is no number, for the saver to refuse.
        const QVariant celda = SeccionesEditor::ConversionEscritura(
            RejillaExplotaciones, QStringLiteral("N_SUPERFICIE"), texto);
        if (c.numero)
            EXPECT_EQ(celda, QVariant(*c.numero));
        else if (c.blanco)
            EXPECT_TRUE(celda.isNull());
        else
            EXPECT_EQ(celda, QVariant(texto));

        try {
            const QVariant guardado = numeroGuardado(texto, "N_SUPERFICIE", 1);
            EXPECT_TRUE(c.numero || c.blanco);
            EXPECT_EQ(guardado, c.numero ? QVariant(*c.numero) : QVariant());
        } catch (const Fallo& f) {
            EXPECT_FALSE(c.numero || c.blanco);
            EXPECT_EQ(f.numero(), errores::TiposNoCoinciden);
        }

        try {
            const std::optional<Cantidad> cantidad = leerCantidad(texto);
            const QVariant almacenada = cantidadAlmacenada(texto);
            EXPECT_TRUE(c.numero || c.blanco);
            ASSERT_EQ(cantidad.has_value(), c.numero.has_value());
            if (c.numero) {
                EXPECT_EQ(cantidad->diezmilesimas(), std::llround(*c.numero * 10000));
                EXPECT_EQ(almacenada, QVariant(*c.numero));
            } else {
                EXPECT_TRUE(almacenada.isNull());
            }
        } catch (const Fallo& f) {
            EXPECT_FALSE(c.numero || c.blanco);
            EXPECT_EQ(f.numero(), errores::TiposNoCoinciden);
        }
    }
}

}  // namespace
}  // namespace pi
