/*
 * Checks the posting rules that take plain values, one table of cases per rule. The rules covered
 * are fiscal-year database paths, the connection failure notice, rounding, party-code prefixes,
 * invoice-number padding and splitting, the VAT filing period, the keys of a VAT base, exemption
 * causes and the party data written to a VAT record. Each table-driven test loops over a local
 * array of structs. It names the failing case through SCOPED_TRACE or a value streamed after the
 * expectation.
 */
#include "Conexion.h"
#include "Cuentas.h"
#include "ModuloDatos.h"
#include "TerceroLibroIva.h"
#include "ValoresLibroIva.h"

#include <gtest/gtest.h>

namespace {

using namespace Asentra;

// The previous year's path, and back from it the following year's.
TEST(Reglas, PreviousAndFollowingYearPaths)
{
    // The year changes wherever "_2022." appears, in the directory name as well as the file name
    // ("conta_2022.d" becomes "conta_2021.d"). A two-digit year such as "_22." gives no previous
    // path. value_or(QString()) turns an empty optional into the empty expected text.
    const struct {
        const char* ruta;
        const char* anterior;   // "" : none
    } casos[] = {
        {"servidor:C:\\CONTA\\EMPRESA_2022.GDB", "servidor:C:\\CONTA\\EMPRESA_2021.GDB"},
        {"/conta/empresa_2022.gdb", "/conta/empresa_2021.gdb"},
        {"/conta_2022.d/EMP_2022.GDB", "/conta_2021.d/EMP_2021.GDB"},
        {"/conta/EMP_22.GDB", ""},
        // The year is there but not as "_2022.": the path would not change.
        {"/conta/EMP2022.GDB", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta);
        const auto anterior = RutaEjercicioAnterior(QString::fromUtf8(c.ruta));
        EXPECT_EQ(anterior.value_or(QString()), QString::fromUtf8(c.anterior));
        // Only a path that has a previous year is checked backwards: the following year of the
        // previous path must give back exactly the original text.
        if (anterior) {
            EXPECT_EQ(RutaEjercicioSiguiente(*anterior).value_or(QString()), QString::fromUtf8(c.ruta));
        }
    }
}

TEST(Reglas, ConnectionNoticeNamesServerPathAndUser)
{
    // "servidor:/datos/G.FDB" is split at its colon into server and path. The lines are joined
    // with CRLF, with a blank line before the driver message.
    EXPECT_EQ(TextoErrorConexion("de gestión", "servidor:/datos/G.FDB", "SYSDBA", "I/O error"),
              "No se ha podido abrir la base de datos de gestión.\r\n\r\nServidor: servidor\r\n"
              "Ruta: /datos/G.FDB\r\nUsuario: SYSDBA\r\n\r\nI/O error");
    // A drive letter's colon does not make "C" a server; the notice shows "(local)" and the whole
    // path.
    EXPECT_TRUE(TextoErrorConexion("de gestión", "C:\\G.FDB", "U", "").contains("Servidor: (local)\r\nRuta: C:\\G.FDB"));
    // A colon further into a path without a server prefix also leaves the server as "(local)" and
    // the path intact.
    EXPECT_TRUE(TextoErrorConexion("de gestión", "/datos/Cierre: 2024/G.FDB", "U", "")
                    .contains("Servidor: (local)\r\nRuta: /datos/Cierre: 2024/G.FDB"));
}

TEST(Reglas, Rounding)
{
    const struct {
        double valor;
        int decimales;
        double esperado;
    } casos[] = {{2.5, 0, 3.0}, {-2.5, 0, -3.0}, {0.0, 2, 0.0}, {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {121.0049, 2, 121.0}};
    // Ties round away from zero in both signs: 2.5 gives 3 and -2.5 gives -3. 0.125 is exact in
    // binary, so it is a true tie and gives 0.13. 121.0049 gives 121.0, because its third decimal
    // is below 5.
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TDatos::Redondear(c.valor, c.decimales), c.esperado) << c.valor;
}

TEST(Reglas, PartyCodeLosesOnlyALeadingPrefix)
{
    // The prefix goes only from the start and only once: "43004300" loses its first "430" and
    // keeps "04300".
    EXPECT_EQ(CodigoSinPrefijo("4300012", "430"), "0012");
    EXPECT_EQ(CodigoSinPrefijo("43004300", "430"), "04300");
    // The prefix matches regardless of case: "cl" strips "CL".
    EXPECT_EQ(CodigoSinPrefijo("CL0043", "cl"), "0043");
    // A code that does not start with the prefix, or an empty prefix, comes back unchanged.
    EXPECT_EQ(CodigoSinPrefijo("4400012", "430"), "4400012");
    EXPECT_EQ(CodigoSinPrefijo("4300012", ""), "4300012");
}

TEST(Reglas, SixDigitInvoiceNumbers)
{
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {{"7", "000007"}, {"12345", "012345"}, {"123456", "123456"}, {"1234567", "1234567"},
                 {"A12", "A12"}, {"", ""}};
    // Only all-digit text shorter than six is zero-padded ("7" gives "000007"). Seven digits, text
    // with a letter and empty text come back unchanged.
    for (const auto& c : casos)
        EXPECT_EQ(RellenarCerosSeisDigitos(c.texto), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(Reglas, SupplierInvoiceNumberSplit)
{
    const struct {
        const char* texto;
        const char* serie;
        const char* numero;
    } casos[] = {{"A-12/345", "A-12", "345"},
                 {"2023/0001/B", "2023", "0001/B"},
                 {"12345", "", "12345"},
                 {"ABCDEF/1", "CDEF", "1"},
                 {"X/12345678901234567890", "X", "123456789012345"},
                 {"SERIE/", "", "SERIE/"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The text splits at its first slash, so "2023/0001/B" keeps "/B" in the number. The
        // series keeps its last four characters ("ABCDEF" gives "CDEF"). The number keeps its
        // first fifteen. Text without a slash, or with nothing after it ("SERIE/"), is all number.
        const NumeroFacturaProveedor n = DividirNumeroFacturaProveedor(c.texto);
        EXPECT_EQ(n.serie, QString::fromUtf8(c.serie));
        EXPECT_EQ(n.numero, QString::fromUtf8(c.numero));
    }
}

TEST(Reglas, FilingPeriod)
{
    const struct {
        const char* sr;
        QDate asiento;
        QDate hoy;
        bool mensual;
        int periodo;
    } casos[] = {
        {"R", QDate(2022, 5, 31), QDate(2022, 9, 20), false, 2},   // sales: the entry's quarter
        {"R", QDate(2022, 5, 31), QDate(2022, 9, 20), true, 5},    // sales: the entry's month
        {"S", QDate(2022, 5, 31), QDate(2022, 9, 20), true, 10},   // after the 15th: next month
        {"S", QDate(2022, 5, 31), QDate(2022, 9, 15), true, 9},    // on the 15th: this month
        {"S", QDate(2022, 5, 31), QDate(2022, 9, 20), false, 3},   // quarterly: today's quarter
        {"S", QDate(2022, 12, 31), QDate(2022, 12, 20), true, 12}, // December stays 12
    };
    // Sales ("R") take the entry's own period: 31 May gives quarter 2 or month 5. Purchases ("S")
    // take today's. In monthly mode a day after the 15th moves to the next month: 20 Sept gives
    // 10, while 15 Sept stays 9. December never goes past 12. The quarterly case stays in today's
    // quarter even after the 15th.
    for (const auto& c : casos)
        EXPECT_EQ(PeriodoLiquidacion(c.sr, c.asiento, c.hoy, c.mensual), c.periodo)
            << c.sr << " " << c.hoy.toString().toStdString();
}

TEST(Reglas, KeysOfABase)
{
    const struct {
        const char* nombre;
        const char* sr;
        int clase;
        int bases;
        bool abono;
        bool rebu;
        bool arrendamiento;
        const char* operacion;
        const char* regimen;
        const char* tipo;
    } casos[] = {
        {"sales ordinary", "R", 1, 1, false, false, false, "M", "01", "F1"},
        {"sales three bases", "R", 1, 3, false, false, false, "C", "01", "F1"},
        {"sales intra-community", "R", 6, 1, false, false, false, "I", "01", "F1"},
        {"credit note keeps D", "R", 1, 2, true, false, false, "D", "01", "F1"},
        {"purchase reverse charge", "S", 5, 1, false, false, false, "P", "09", "F1"},
        {"purchase second-hand goods", "S", 1, 1, false, true, false, "M", "03", "F1"},
        {"purchase farming", "S", 2, 1, false, false, false, "M", "13", "F5"},
        {"not subject", "R", 8, 1, false, false, false, "M", "08", "F1"},
        {"leased property", "R", 1, 1, false, false, true, "R", "11", "F1"},
    };
    // From the table: one base gives operation "M" and three give "C". A credit note keeps "D"
    // whatever its count. Class 6 sales give "I". Class 5 purchases give "P" with regime "09". The
    // second-hand flag gives regime "03". Class 2 purchases give "13" and "F5". Class 8 gives
    // "08". A leased property gives "R" and "11".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The two flags after the second-hand one stay off in the table; they are tried on their
        // own below.
        const ClavesBase k = ClavesDeBase(c.sr, c.clase, c.bases, c.abono, c.rebu, false, false,
                                          c.arrendamiento, "01");
        EXPECT_EQ(k.claseOperacion, QString::fromUtf8(c.operacion));
        EXPECT_EQ(k.regimenEspecial, QString::fromUtf8(c.regimen));
        EXPECT_EQ(k.tipoFactura, QString::fromUtf8(c.tipo));
    }
    // With both of those flags on, the invoice type becomes "R1"; with only the second of them on,
    // it becomes "F2".
    EXPECT_EQ(ClavesDeBase("R", 1, 1, false, false, true, true, false, "01").tipoFactura, "R1");
    EXPECT_EQ(ClavesDeBase("R", 1, 1, false, false, false, true, false, "01").tipoFactura, "F2");
}

TEST(Reglas, ExemptionCause)
{
    // A cause comes out only for a zero rate: class 7 gives "E2" at rate 0 but nothing at 21.
    // Class 6 sales give none.
    EXPECT_EQ(CausaExencion("R", 5, 0, 0), "E5");
    EXPECT_EQ(CausaExencion("R", 6, 0, 0), "");
    EXPECT_EQ(CausaExencion("R", 7, 0, 0), "E2");
    EXPECT_EQ(CausaExencion("S", 1, 0, 0), "E1");
    EXPECT_EQ(CausaExencion("R", 7, 21, 0), "");
}

} // namespace

namespace {

using namespace Asentra;

// Searches the record's parameters by name in order and returns the first match as text. An absent
// name gives "?", so a missing parameter never passes for an expected empty value.
QString valor(const TerceroLibroIva& t, const char* nombre)
{
    for (const auto& [n, v] : t.parametros) {
        if (n == QLatin1String(nombre))
            return v.toString();
    }
    return QStringLiteral("?");
}

TEST(Reglas, PartyOfAVatRecord)
{
    // Both parties share one tax id but have different names and streets, so each case shows which
    // source the record took.
    Tercero cuenta;
    cuenta.nif = "A12345678";
    cuenta.nombre = "CUENTA";
    cuenta.razonSocial = "DATOS S.A.";
    // The street sits second in the address list; it comes back as "VIAPUBLICA".
    cuenta.direccion = {"", "CALLE CUENTA", "", "", "", "", "", "28001", "MADRID", "MADRID"};
    Tercero factura;
    factura.nif = "A12345678";
    factura.nombre = "FACTURA";
    factura.razonSocial = "FACTURA S.A.";
    factura.direccion = {"", "CALLE FACTURA", "", "", "", "", "", "08001", "BARCELONA", "BARCELONA"};

    const struct {
        const char* nombre;
        const char* nifFactura;
        const char* numPaisFactura;
        bool extranjero;
        bool ventasCompras;
        int opcion;
        const char* nif;
        const char* numPais;
        const char* nombreLiva;
        const char* via;
        bool sinIdentificacion;
    } casos[] = {
        {"same tax id: the account's data", "A12345678", "", false, true, 0, "A12345678", "", "DATOS S.A.",
         "CALLE CUENTA", false},
        {"same tax id, option on: the account name", "A12345678", "", false, true, 1, "A12345678", "",
         "CUENTA", "CALLE CUENTA", false},
        {"other tax id: the invoice's data", "B00000000", "", false, true, 0, "B00000000", "", "FACTURA S.A.",
         "CALLE FACTURA", false},
        {"foreign identity on the invoice", "", "FR123", true, true, 0, "", "FR123", "FACTURA S.A.",
         "CALLE FACTURA", false},
        {"invoice without tax id: the account's foreign identity (none)", "", "", false, true, 0, "", "",
         "DATOS S.A.", "CALLE CUENTA", true},
        {"expense invoice: the account's NIF", "", "", false, false, 0, "A12345678", "", "DATOS S.A.",
         "CALLE CUENTA", false},
    };
    // The same invoice party serves every case, so its tax id and foreign number are reset each
    // time before the call.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        factura.nif = c.nifFactura;
        factura.numPais = c.numPaisFactura;
        // A sales invoice with no identity of its own falls back to the account's data and marks
        // the record as having no identification. An expense invoice falls back to the account's
        // tax id without that mark. Option 1 swaps the company name for the account's name.
        const TerceroLibroIva t = DatosTerceroLibroIva(factura, c.extranjero, cuenta, c.ventasCompras, c.opcion);
        EXPECT_EQ(valor(t, "NIF"), QString::fromUtf8(c.nif));
        EXPECT_EQ(valor(t, "NUMPAIS"), QString::fromUtf8(c.numPais));
        EXPECT_EQ(valor(t, "NOMBRE"), QString::fromUtf8(c.nombreLiva));
        EXPECT_EQ(valor(t, "VIAPUBLICA"), QString::fromUtf8(c.via));
        EXPECT_EQ(t.sinIdentificacion, c.sinIdentificacion);
    }
}

} // namespace
