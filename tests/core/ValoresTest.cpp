#include "Varios.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The two rounding rules differ on purpose: Redondear takes a half away from zero; RedondearValor
// scales to whole numbers with ties to even first, then takes a whole tie up and keeps negative
// values on the side of zero. Exact binary ties (.5, .125, .375) show the difference without
// depending on how a decimal literal lands in a double.
TEST(Redondeo, BothRulesOverTiesNegativesAndLargeAmounts)
{
    struct Caso {
        double valor;
        int decimales;
        double redondear;
        double factor;
        double redondearValor;
    };
    const Caso casos[] = {
        {0.0, 2, 0.0, 0.01, 0.0},
        {0.5, 0, 1.0, 1.0, 0.0},             // scaling: 0.5 -> 0 (even)
        {-0.5, 0, -1.0, 1.0, 0.0},
        {1.5, 0, 2.0, 1.0, 2.0},
        {2.5, 0, 3.0, 1.0, 2.0},
        {-2.5, 0, -3.0, 1.0, -2.0},
        {0.125, 2, 0.13, 0.01, 0.12},
        {-0.125, 2, -0.13, 0.01, -0.12},
        {0.375, 2, 0.38, 0.01, 0.38},
        {-0.375, 2, -0.38, 0.05, -0.35},    // negative: the multiple on the side of zero
        {0.125, 2, 0.13, 0.05, 0.1},
        {0.375, 2, 0.38, 0.05, 0.4},
        {2.345, 2, 2.35, 0.01, 2.35},
        {-2.345, 2, -2.35, 0.01, -2.35},
        // From 2^31 hundredths up: 64-bit whole numbers, so these are rounded too.
        {21474836.485, 2, 21474836.490000002, 0.01, 21474836.48},
        {21474836.475, 2, 21474836.48, 0.01, 21474836.48},
        {21474836.49, 2, 21474836.490000002, 0.05, 21474836.5},   // whole cents times 0.01
        {123456789.125, 2, 123456789.13, 0.01, 123456789.12},
        {-123456789.125, 2, -123456789.13, 0.01, -123456789.12},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.valor << " / " << c.decimales << " / " << c.factor);
        EXPECT_EQ(Varios::Redondear(c.valor, c.decimales), c.redondear);
        EXPECT_EQ(Varios::RedondearValor(c.valor, c.factor), c.redondearValor);
    }
}

TEST(Redondeo, RedondearValorToMultiplesOfAFactor)
{
    struct Caso {
        double valor;
        double factor;
        double esperado;
    };
    const Caso casos[] = {
        {7.5, 5, 10},      // a whole tie goes up
        {7.4, 5, 5},
        {12.5, 5, 10},     // 12.5 scales to 12 (even) first
        {17.5, 5, 20},
        {2.5, 5, 0},
        {-7, 5, -5},       // negative values never move away from zero
        {-8, 5, -5},
        {-2, 5, 0},
        {12.34, 0, 12.34},          // factor 0: unchanged
        {12.34, -0.05, 12.34},      // negative factor: unchanged
        {1e300, 0.01, 1e300},       // beyond whole numbers: unchanged
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.valor << " / " << c.factor);
        EXPECT_EQ(Varios::RedondearValor(c.valor, c.factor), c.esperado);
    }
}

TEST(Redondeo, RedondearLeavesWhatItCannotScaleUnchanged)
{
    EXPECT_EQ(Varios::Redondear(1e300, 2), 1e300);
    EXPECT_EQ(Varios::Redondear(-1e300, 2), -1e300);
}

TEST(Fechas, TextsOfTheStartAndEndOfADay)
{
    struct Caso {
        QDateTime fecha;
        QString f00h, f24h, sp;
    };
    const Caso casos[] = {
        {QDateTime(QDate(2022, 3, 2), QTime(15, 30)), "3/2/2022", "3/2/2022 23:59:59", "2/3/2022"},
        {QDateTime(QDate(2021, 12, 31), QTime(0, 0)), "12/31/2021", "12/31/2021 23:59:59",
         "31/12/2021"},
        {QDateTime(QDate(987, 1, 9), QTime(23, 59, 59, 999)), "1/9/987", "1/9/987 23:59:59",
         "9/1/987"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.f00h.toStdString());
        EXPECT_EQ(Varios::Fecha00h(c.fecha), c.f00h);
        EXPECT_EQ(Varios::Fecha24h(c.fecha), c.f24h);
        EXPECT_EQ(Varios::Fecha00hSP(c.fecha), c.sp);
        EXPECT_EQ(Varios::Fecha24h(c.fecha.date()), c.f24h);
    }
}

TEST(RellenarCadena, CutsOrPadsToTheWidth)
{
    struct Caso {
        int longitud;
        QString texto, esperado;
    };
    const Caso casos[] = {
        {0, "abc", ""},        {3, "", "   "},         {5, "abc", "abc  "},
        {3, "abcdef", "abc"},  {3, "abc", "abc"},      {4, "ñá", "ñá  "},
        {-1, "abc", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " " + std::to_string(c.longitud));
        QString texto = c.texto;
        Varios::RellenarCadena(c.longitud, texto);
        EXPECT_EQ(texto, c.esperado);
    }
}

} // namespace
