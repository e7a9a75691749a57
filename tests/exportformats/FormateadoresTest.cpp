/*
 * Pins down the fixed-width formatters. Decimal amounts are zero-padded to a total width with a
 * comma and rounded half away from zero, and amounts that do not fit raise an error. Integer and
 * percentage fields keep their rightmost digits, and there are text, digit-cleaning and date
 * helpers. Table rows use the expected text as SCOPED_TRACE so a failing row can be told apart.
 */
#include "Formateadores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One row: value, total width counting sign and comma, number of decimals, and expected text.
struct CasoDecimal {
    double valor;
    int longitud;
    int decimales;
    const char* esperado;
};

TEST(Formateadores, AmountsArePaddedRoundedHalfAwayFromZeroWithAComma)
{
    // A sign takes one position of the width: -1234.5 in 16/2 is '-' plus 12 digits, comma and 2
    // decimals. A negative that rounds to zero is written unsigned, and 9.9999 in 5/2 rounds up to
    // fill all five positions.
    const CasoDecimal casos[] = {
        {1234.5, 16, 2, "0000000001234,50"},
        {-1234.5, 16, 2, "-000000001234,50"},
        {0.0, 16, 2, "0000000000000,00"},
        {-50.0, 16, 2, "-000000000050,00"},
        {0.004, 8, 2, "00000,00"},
        {0.005, 8, 2, "00000,01"},
        {-0.004, 8, 2, "00000,00"},   // rounds to zero: no sign
        {1.005, 6, 2, "001,01"},      // read at 15 significant digits, not as 1.00499…
        {2.675, 6, 2, "002,68"},
        {1234.5, 16, 3, "000000001234,500"},
        {9.9999, 5, 2, "10,00"},
        {12.345, 13, 2, "0000000012,35"},
        {21.0, 5, 2, "21,00"},
        {-999999999999.0, 16, 2, "-999999999999,00"},
    };
    for (const CasoDecimal& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(PasarNumeroDecimalACadena(c.valor, c.longitud, c.decimales), c.esperado);
    }
    // Both results are 16 characters with three decimals, the third being 0 in these cases.
    EXPECT_EQ(PasarImporteQuinceMasCero(1234.5), "000000001234,500");
    EXPECT_EQ(PasarImporteQuinceMasCero(-12.0), "-00000000012,000");
}

TEST(Formateadores, AnAmountThatDoesNotFitThrowsInsteadOfLosingDigits)
{
    // Thirteen integer digits fill 16/2: the sign has no place left.
    EXPECT_THROW(PasarNumeroDecimalACadena(-1234567890123.0, 16, 2), ErrorFormato);
    // Without the sign the same magnitude fills 13 + 1 + 2 = 16 positions exactly, so the sign
    // alone causes the overflow above.
    EXPECT_EQ(PasarNumeroDecimalACadena(1234567890123.0, 16, 2), "1234567890123,00");
    // Fourteen integer digits in 15/2.
    EXPECT_THROW(PasarNumeroDecimalACadena(12345678901234.0, 15, 2), ErrorFormato);
    // NaN and infinity raise ErrorFormato instead of being formatted.
    EXPECT_THROW(PasarNumeroDecimalACadena(std::nan(""), 16, 2), ErrorFormato);
    EXPECT_THROW(PasarNumeroDecimalACadena(std::numeric_limits<double>::infinity(), 16, 2),
                 ErrorFormato);
    try {
        PasarNumeroDecimalACadena(123456.0, 5, 2);
        FAIL();
    } catch (const ErrorFormato& e) {
        // The notice groups thousands with dots, uses a comma for decimals and repeats the width
        // that was asked for.
        EXPECT_EQ(e.Mensaje(), "El importe 123.456,00 no cabe en 5 posiciones");
    }
    // The notice shows the amount as the windows do, never in scientific form.
    const struct {
        double importe;
        int ancho;
        int decimales;
        const char* aviso;
    } avisos[] = {
        {1e15, 16, 2, "El importe 1.000.000.000.000.000,00 no cabe en 16 posiciones"},
        {-1234567890123.0, 16, 2, "El importe -1.234.567.890.123,00 no cabe en 16 posiciones"},
        {1234567.5, 6, 0, "El importe 1.234.568 no cabe en 6 posiciones"},
    };
    // With zero decimals the notice has no comma and shows the rounded value, so 1234567.5 appears
    // as 1.234.568. ADD_FAILURE lets the loop go on to the other rows.
    for (const auto& a : avisos) {
        try {
            PasarNumeroDecimalACadena(a.importe, a.ancho, a.decimales);
            ADD_FAILURE() << a.aviso;
        } catch (const ErrorFormato& e) {
            EXPECT_EQ(e.Mensaje(), a.aviso);
        }
    }
}

TEST(Formateadores, IntegersAndPercentagesKeepTheirLastDigits)
{
    // Integers are zero-padded on the left and cut from the left when too long, so 1234567 in 6
    // keeps 234567.
    EXPECT_EQ(PasarNumeroEnteroCadena(27, 6), "000027");
    EXPECT_EQ(PasarNumeroEnteroCadena(1234567, 6), "234567");
    // The minus is padded as text, so it lands after the zeros.
    EXPECT_EQ(PasarNumeroEnteroCadena(-5, 6), "0000-5");
    EXPECT_EQ(PasarNumeroEnteroCadena(0, 2), "00");

    // Percentages drop the decimal point and keep the last two digits: 5.2 gives 52, 10.5 gives
    // 105 and then 05, 1.75 gives 75, and 4 is padded to 04.
    const std::pair<double, const char*> porcentajes[] = {
        {21, "21"}, {5.2, "52"}, {0.5, "05"}, {4, "04"}, {1.75, "75"}, {10.5, "05"}, {0, "00"}};
    for (const auto& [valor, esperado] : porcentajes) {
        SCOPED_TRACE(esperado);
        EXPECT_EQ(PasarPorcentajeACadena(valor, 2), esperado);
    }

    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    const std::pair<double, qint64> enteros[] = {
        {10.5, 11}, {2.5, 3}, {-2.5, -3}, {21.0, 21}, {0.49, 0}, {5.2, 5}};
    for (const auto& [valor, esperado] : enteros)
        EXPECT_EQ(EnteroRedondeado(valor), esperado) << valor;
}

TEST(Formateadores, TextsDigitsAndDates)
{
    // The comma and the sign are dropped, and empty or non-numeric text gives 0.
    EXPECT_EQ(LimpiarFormatoNumeroSinComa("10,5"), "105");
    EXPECT_EQ(LimpiarFormatoNumeroSinComa("-3"), "3");
    EXPECT_EQ(LimpiarFormatoNumeroSinComa(""), "0");
    EXPECT_EQ(LimpiarFormatoNumeroSinComa("abc"), "0");
    // Break characters are removed outright here, unlike the text file writer, which turns them
    // into blanks.
    EXPECT_EQ(QuitarIntro("CALLE\r\nMAYOR\n1\r"), "CALLEMAYOR1");
    // Texts are padded and cut on the right, and a null string gives blanks.
    EXPECT_EQ(Texto("ABC", 5), "ABC  ");
    EXPECT_EQ(Texto("ABCDEF", 4), "ABCD");
    EXPECT_EQ(Texto(QString(), 3), "   ");
    // Zero padding and cutting are both on the left, as for integers.
    EXPECT_EQ(RellernarCerosIzda("FV", 4), "00FV");
    EXPECT_EQ(RellernarCerosIzda("SERIE", 4), "ERIE");
    // The year is written as its last two digits, so 2000 gives 00.
    EXPECT_EQ(FechaDDMMAA(QDate(2020, 3, 5)), "050320");
    EXPECT_EQ(FechaDDMMAA(QDate(2021, 12, 31)), "311221");
    EXPECT_EQ(FechaDDMMAA(QDate(1999, 1, 9)), "090199");
    EXPECT_EQ(FechaDDMMAA(QDate(2000, 10, 10)), "101000");
    EXPECT_EQ(FechaDDMMAAAA(QDate(2020, 3, 5)), "05032020");
    // An invalid date gives all zeros rather than an empty field.
    EXPECT_EQ(FechaDDMMAA(QDate()), "000000");
}

} // namespace
