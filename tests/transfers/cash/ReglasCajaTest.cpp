/*
 * Table-driven unit tests of the cash rules in ReglasCaja, plus GrabacionCaja::NumeroCabecera and
 * ImportacionCobol::Preparar. Each case is labelled with SCOPED_TRACE so that a failure names its
 * input. The functions are called directly on values, with no database.
 */
#include "cash/ApunteCaja.h"
#include "cash/GrabacionCaja.h"
#include "run/ImportacionCobol.h"
#include "cash/ReglasCaja.h"

#include <gtest/gtest.h>

namespace {

using namespace ReglasCaja;

// A leading "++" or "**" is dropped. The reference is then cut before the '/', or before the '-'
// when there is no slash, which is why "F-1/2" keeps "F-1".
TEST(ReglasCaja, NumeroFacturaVtoKeepsTheInvoicePartOfTheReference)
{
    const struct {
        const char* referencia;
        const char* numero;
    } casos[] = {
        {"FV/12-1", "FV"}, {"++FV/12-1", "FV"}, {"**A-7", "A"}, {"1234-2", "1234"},
        {"1234", "1234"},  {"++99", "99"},      {"", ""},       {"F-1/2", "F-1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia);
        EXPECT_EQ(NumeroFacturaVto(QString::fromLatin1(c.referencia)), QLatin1String(c.numero));
    }
}

// Order of choice: the document's bank when it has an account, otherwise the movement's bank. A
// bank account outside the treasury groups becomes a bare "572". With no bank, the portfolio
// account is used, padded with zeros to the digits, or else "5700" padded.
TEST(ReglasCaja, BankSideOfACollection)
{
    const LadoBanco sinBanco;
    const LadoBanco bancoBueno{"01", "BANCO", "5720001"};
    const LadoBanco bancoCliente{"02", "OTRO", "4300001"};
    const struct {
        const char* caso;
        LadoBanco documento;
        LadoBanco movimiento;
        const char* cartera;
        int digitos;
        LadoBanco esperado;
    } casos[] = {
        {"document bank", bancoBueno, sinBanco, "", 7, bancoBueno},
        {"movement bank when the document's has no account", {"03", "SIN", ""}, bancoBueno, "", 7,
         bancoBueno},
        // A bank account outside the treasury groups: "572", unpadded (the row has a bank).
        {"bank on a customer account", bancoCliente, sinBanco, "", 7, {"02", "OTRO", "572"}},
        // No bank: the portfolio account; a customer account becomes "572" padded to the digits.
        {"portfolio on a customer account", sinBanco, sinBanco, "4300", 7, {"", "", "5720000"}},
        {"short portfolio treasury account", sinBanco, sinBanco, "5701", 7, {"", "", "5701000"}},
        {"longer than the digits", sinBanco, sinBanco, "57010000", 7, {"", "", "57010000"}},
        {"no portfolio: the cash-sales account", sinBanco, sinBanco, "", 8, {"", "", "57000000"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // "5700" is the cash-sales account; with 8 digits it pads to "57000000". Accounts already
        // longer than the digits are kept as given.
        const LadoBanco lado = LadoBancoCobro(c.documento, c.movimiento,
                                              QString::fromLatin1(c.cartera),
                                              QStringLiteral("5700"), c.digitos);
        EXPECT_EQ(lado.Codigo, c.esperado.Codigo);
        EXPECT_EQ(lado.Nombre, c.esperado.Nombre);
        EXPECT_EQ(lado.Cuenta, c.esperado.Cuenta);
    }
    // Advances: prefix and code without an account, no treasury rule.
    EXPECT_EQ(LadoBancoAnticipo({"07", "B", ""}, QStringLiteral("572"), 7).Cuenta, "57207");
    EXPECT_EQ(LadoBancoAnticipo({"07", "B", "4300001"}, QStringLiteral("572"), 7).Cuenta, "4300001");
}

// The concept and the extension fill a 20-character name, and the rest of the extension, up to 10
// characters, goes to Ampliacion. A concept longer than 20 is cut, and then the whole extension
// moves to Ampliacion.
TEST(ReglasCaja, ConceptAndExtensionShareTheirColumns)
{
    const struct {
        const char* concepto;
        const char* extension;
        const char* nombre;
        const char* ampliacion;
    } casos[] = {
        {"Pago", "FC/12 PROV", "PagoFC/12 PROV", ""},
        {"Pago", "P-1 PROVEEDOR DEMO S.A.", "PagoP-1 PROVEEDOR DE", "MO S.A."},
        {"PAGO A PROVEEDORES VARIOS", "P-1 PROVEEDOR", "PAGO A PROVEEDORES V", "P-1 PROVEEDOR"},
        {"", "123456789012345678901234567890", "12345678901234567890", "1234567890"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.concepto);
        const auto r = RepartirAmpliacion(QString::fromLatin1(c.concepto), QString::fromLatin1(c.extension));
        EXPECT_EQ(r.NombreConcepto, QLatin1String(c.nombre));
        EXPECT_EQ(r.Ampliacion, QLatin1String(c.ampliacion));
    }
}

TEST(ReglasCaja, SmallValueRules)
{
    // For Tevla5 and Golden the series keeps its last two characters; "Tevla5 SQL" keeps all of
    // it.
    EXPECT_EQ(SerieApunte("2022", "Tevla5"), "22");
    EXPECT_EQ(SerieApunte("AB1", "Golden"), "B1");
    EXPECT_EQ(SerieApunte("2022", "Tevla5 SQL"), "2022");
    EXPECT_EQ(SerieApunte("FV", "Tevla5"), "FV");
    // Only the digits of the invoice number are kept.
    EXPECT_EQ(LimpiarNumeroFactura("FV-0012/3"), "00123");
    // Rounds halves away from zero, even for values such as -2.675 that a double stores slightly
    // off.
    EXPECT_DOUBLE_EQ(RedondearImporte(0.125), 0.13);
    EXPECT_DOUBLE_EQ(RedondearImporte(-2.675), -2.68);
    EXPECT_DOUBLE_EQ(RedondearImporte(849.82), 849.82);
    // The header's 32-bit numbers: an open end stays "no upper bound".
    EXPECT_EQ(GrabacionCaja::NumeroCabecera("9999999999"), 2147483647);
    EXPECT_EQ(GrabacionCaja::NumeroCabecera("999999999"), 999999999);
    EXPECT_EQ(GrabacionCaja::NumeroCabecera("0"), 0);
    EXPECT_EQ(GrabacionCaja::NumeroCabecera("x"), 0);
}

// Builds one line: DebeHaber 0 is the debit side and 1 the credit side. The name "CUENTA" is the
// one the missing-account message quotes.
ApunteCaja Linea(int debeHaber, const char* cuenta, double importe)
{
    ApunteCaja a;
    a.DebeHaber = debeHaber;
    a.CuentaContable = QString::fromLatin1(cuenta);
    a.NombreCuentaContable = QStringLiteral("CUENTA");
    a.ImporteApunte = importe;
    return a;
}

// A cent of difference is absorbed by the last line, so 40.00 becomes 40.01. A larger difference
// is reported only when the second argument is true. A missing account or one longer than 10
// characters is reported either way.
TEST(ReglasCaja, AnEntryIsCheckedBeforeItIsStored)
{
    std::vector<ApunteCaja> cuadrado = {Linea(0, "5720001", 100.0), Linea(1, "4000001", 100.0)};
    EXPECT_EQ(ComprobarApuntes(cuadrado, true), std::nullopt);

    // A cent per line is rounding: the last line takes it.
    std::vector<ApunteCaja> redondeo = {Linea(1, "5720001", 100.01), Linea(0, "4000001", 60.0),
                                        Linea(0, "4000001", 40.0)};
    EXPECT_EQ(ComprobarApuntes(redondeo, true), std::nullopt);
    EXPECT_DOUBLE_EQ(redondeo.back().ImporteApunte, 40.01);

    std::vector<ApunteCaja> descuadre = {Linea(0, "5720001", 100.0), Linea(1, "4000001", 90.0)};
    EXPECT_EQ(ComprobarApuntes(descuadre, true),
              QStringLiteral("el debe (100,00) y el haber (90,00) no cuadran"));
    EXPECT_EQ(ComprobarApuntes(descuadre, false), std::nullopt);

    std::vector<ApunteCaja> sinCuenta = {Linea(0, "", 10.0)};
    EXPECT_EQ(ComprobarApuntes(sinCuenta, false),
              QStringLiteral("el apunte de \"CUENTA\" no tiene cuenta contable"));
    std::vector<ApunteCaja> ancha = {Linea(0, "43800000001", 10.0)};
    EXPECT_EQ(ComprobarApuntes(ancha, false),
              QStringLiteral("la cuenta \"43800000001\" no cabe en 10 caracteres"));
}

} // namespace

namespace {

// When the link folder's path contains "TEVLA5", the program is runcobol.exe in that folder's
// parent. A lowercase "tevla5" matches only when the flag is set; otherwise the program falls back
// to C:\Tevla5. The arguments start with "VOLCATEV.COB" and "A=" and end with the link folder
// joined to the file name.
TEST(ImportacionCobol, TheProgramFolderComesFromTheLinkFolder)
{
    const struct {
        const char* enlace;
        bool mayusculas;
        const char* programa;
    } casos[] = {
        {"E:\\Apps\\TEVLA5\\Enlace", false, "E:\\Apps\\TEVLA5\\runcobol.exe"},
        {"E:\\Apps\\tevla5\\Enlace", false, "C:\\Tevla5\\runcobol.exe"},
        {"E:\\Apps\\tevla5\\Enlace", true, "E:\\Apps\\tevla5\\runcobol.exe"},
        {"/srv/TEVLA5/enlace", false, "/srv/TEVLA5/runcobol.exe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.enlace);
        const auto a = ImportacionCobol::Preparar(QString::fromLatin1(c.enlace), "PAGOS.3", c.mayusculas);
        EXPECT_EQ(a.Programa, QLatin1String(c.programa));
        EXPECT_EQ(a.Argumentos.mid(0, 2), (QStringList{"VOLCATEV.COB", "A="}));
    }
    EXPECT_EQ(ImportacionCobol::Preparar("D:\\TEVLA5\\ENLACE", "PAGOS.3", false).Argumentos.last(),
              "D:\\TEVLA5\\ENLACE\\PAGOS.3");
}

} // namespace
