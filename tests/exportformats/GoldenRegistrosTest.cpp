/*
 * Checks the pure record builders of the fixed-width files: ImporteGolden's amount text, and the
 * invoice, entry, account and due-date records built from one sample LineaGolden, compared
 * character by character.
 */
#include "Formateadores.h"
#include "GoldenRegistros.h"

#include <gtest/gtest.h>

namespace {

LineaGolden linea()
{
    // Entry 100 shows as "000100", the date 5 March 2020 as "050320" or "05032020", and document
    // 45 as "000045".
    LineaGolden l;
    l.Asiento = 100;
    l.Fecha = QDate(2020, 3, 5);
    l.Cuenta = QStringLiteral("4300001");
    l.NombreCuenta = QStringLiteral("CLIENTE DEMO");
    l.Concepto = QStringLiteral("Venta");
    l.Ampliacion = QStringLiteral("FV/45");
    l.Contrapartida = QStringLiteral("7000000");
    l.Importe = 121;
    l.Documento = 45;
    return l;
}

TEST(GoldenRegistros, ImporteAlineadoALaIzquierda)
{
    // Amounts use a decimal comma and two decimals, left-aligned and padded with blanks. 0.005
    // rounds up to "0,01".
    EXPECT_EQ(ImporteGolden(-1234.5, 14), QStringLiteral("-1234,50      "));
    EXPECT_EQ(ImporteGolden(0.005, 12), QStringLiteral("0,01        "));
    // "99999999999,99" is exactly 14 characters and fits.
    EXPECT_EQ(ImporteGolden(99999999999.99, 14), QStringLiteral("99999999999,99"));
    // An amount that does not fit is refused, never cut.
    EXPECT_THROW(ImporteGolden(999999999999.0, 14), ErrorFormato);
    EXPECT_THROW(ImporteGolden(-1e10, 12), ErrorFormato);
}

TEST(GoldenRegistros, FacturaConTresDosUnaONingunaBase)
{
    const BaseGolden base{100, 21, 21, 5.2, 5.2};
    const BaseGolden reducido{50, 10.5, 5.25, 0, 0};
    struct Caso {
        std::vector<BaseGolden> bases;
        int longitud;
    };
    // The expected width of the record for three, two, one and zero bases.
    const Caso casos[] = {{{base, reducido, base}, 324}, {{base, reducido}, 326}, {{base}, 328},
                          {{}, 330}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.longitud);
        const QString r = RegistroFacturaGolden(linea(), false, QStringLiteral("A12345678"), c.bases);
        EXPECT_EQ(r.size(), c.longitud);
        // Each unused base slot of the three is 66 blanks at the end of the record.
        EXPECT_TRUE(r.endsWith(QString(66 * (3 - static_cast<int>(c.bases.size())), QLatin1Char(' '))));
    }
    const QString r = RegistroFacturaGolden(linea(), true, QStringLiteral("A12345678"),
                                            {base, reducido});
    // With the flag set, the second character becomes 'S'. The first 132 positions hold the fixed
    // invoice fields before the base slots.
    EXPECT_EQ(r.left(132),
              QStringLiteral("ES0001000503050320FV/45        4300001     CLIENTE DEMO"
                             "                            A12345678       121,00        "
                             "0000000000000000000"));
    // A rate is written as its digits without a comma: 21 as "21  " and 5.2 as "52  ".
    EXPECT_EQ(r.mid(132, 64), QStringLiteral("100,00        21  21,00         52  5,20          "
                                             "S17000000     "));
    // The second slot starts at 196: 10.5% shows as "105 ".
    EXPECT_EQ(r.mid(196, 18), QStringLiteral("50,00         105 "));
}

TEST(GoldenRegistros, AsientoCuentaYVencimiento)
{
    LineaGolden l = linea();
    // Entry record, 102 wide: account at 6, concept at 22 in 20 and the extension at 42 in 20. The
    // debit is at 62, then the credit, then the counterpart.
    const QString debe = RegistroAsientoGolden(l, false);
    EXPECT_EQ(debe.size(), 102);
    EXPECT_EQ(debe, QStringLiteral("00010005034300001     Venta               FV/45               "
                                   "121,00                      7000000     "));
    l.Haber = true;
    l.Importe = -1234.5;
    const QString caja = RegistroAsientoGolden(l, true);
    EXPECT_EQ(caja.size(), 102);
    // On the credit side the amount moves to position 76, leaving the debit blank. With the second
    // argument true, the extension field holds the document number instead.
    EXPECT_EQ(caja.mid(42, 48), QStringLiteral("000045              ") + QString(14, QLatin1Char(' ')) +
                                    QStringLiteral("-1234,50      "));

    const QString cuenta = RegistroCuentaGolden(l, QStringLiteral("A12345678"));
    EXPECT_EQ(cuenta, QStringLiteral("4300001     CLIENTE DEMO                            S"
                                     "A12345678     "));
    // The account record keeps its 67 positions when the tax id is empty.
    EXPECT_EQ(RegistroCuentaGolden(l, {}).size(), 67);

    const QString vto = RegistroVencimientoGolden(l, QDate(2020, 3, 5), 60.5);
    EXPECT_EQ(vto.size(), 109);
    EXPECT_EQ(vto.left(41), QStringLiteral("000100C4300001     050320200160,50       "));
    // The due-date text is built from the line's document number.
    EXPECT_EQ(vto.mid(59).trimmed(), QStringLiteral("Factura Nº.000045"));
}

} // namespace
