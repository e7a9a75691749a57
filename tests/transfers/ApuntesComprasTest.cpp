/*
 * Tests that purchase invoices made by the fixtures are read, turned into journal entries and
 * stored as the lines of one accounting transfer. SetUp creates a purchase-invoice transfer header
 * and loads the company's purchase settings, which each test may alter before transferring.
 * Traspasar reads an invoice, builds its entry, adds the side tables for the program that needs
 * them, and stores the entry through AlmacenApuntes. Lineas and Apuntes then read the stored lines
 * back in line order, so a test can compare them whole or column by column.
 */
#include "invoices/ApuntesCompras.h"
#include "invoices/AsientoFactura.h"
#include "invoices/FacturaCompraTraspaso.h"
#include "invoices/TDatosCompras.h"

#include "ConsultaTraspaso.h"
#include "run/AlmacenApuntes.h"
#include "DatosPrueba.h"
#include "Dialogos.h"

#include "db/IBQuery.h"
#include "ui/GuionDialogos.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using test::BaseCuentaData;
using test::BaseIvaData;
using test::Columnas;
using test::FacturaData;

// One stored journal line as a test compares it.
struct Apunte {
    // 0 for a debit and 1 for a credit, as D and H build it and PrintTo prints it.
    int debeHaber = 0;
    QString cuenta;
    double importe = 0;
    QString nombre;
    QString contrapartida;
    bool operator==(const Apunte& o) const
    {
        // Amounts are compared in whole cents, so a stored 20.580000001 equals an expected 20.58;
        // every other field must match exactly.
        return debeHaber == o.debeHaber && cuenta == o.cuenta && qRound64(importe * 100)
               == qRound64(o.importe * 100) && nombre == o.nombre && contrapartida == o.contrapartida;
    }
};

void PrintTo(const Apunte& a, std::ostream* os)
{
    *os << (a.debeHaber ? "H " : "D ") << a.cuenta.toStdString() << " " << a.importe << " "
        << a.nombre.toStdString() << " / " << a.contrapartida.toStdString();
}

const QString Proveedor = QStringLiteral("4000000001"); // prefix 400 + supplier code 0000001
const QString Nombre = QStringLiteral("PROVEEDOR DEMO"); // the fixtures' supplier

// A debit to `cuenta` whose counterpart is the supplier account; H below is the same on the credit
// side.
Apunte D(const QString& cuenta, double importe, const QString& nombre)
{
    return {0, cuenta, importe, nombre, Proveedor};
}
Apunte H(const QString& cuenta, double importe, const QString& nombre)
{
    return {1, cuenta, importe, nombre, Proveedor};
}
// The supplier's own line: the invoice total credited to the supplier account, with no
// counterpart.
Apunte ProveedorHaber(double importe)
{
    return {1, Proveedor, importe, Nombre, QString()};
}

class ApuntesCompras : public test::ConDatos {
public:
    // For the cases of the tables.
    test::GestionFixtures& fx() { return *m_fx; }
    // Gives the case lambdas of the tables, which only receive the test object, a way to run a
    // query for a single value.
    QVariant Consultar(const QString& sql) { return Valor(sql); }

protected:
    // The transfer header must exist before any line is stored, because every line and side row is
    // tied to m_traspaso; the settings loaded here are a copy that tests change before calling
    // Traspasar.
    void SetUp() override
    {
        ConDatos::SetUp();
        test::TraspasoData cabecera;
        cabecera.tipoTraspaso = QStringLiteral("Compras-Factura");
        m_traspaso = m_fx->traspaso(cabecera);
        m_ajustes = AjustesComprasDeEmpresa(m_datos->TEmpresas);
    }

    // Reads the invoice, builds its entry and stores it; false when refused or not stored.
    bool Traspasar(int factura, QString* rechazo = nullptr)
    {
        const auto f = LectorFacturasCompra().Leer(factura);
        EXPECT_TRUE(f.has_value());
        AsientoFactura asiento = ApuntesFacturaCompra(*f, m_ajustes, DestinoApuntes::Traspaso);
        // Filled before the refusal check, so it always starts with the document's name; the
        // refusal test looks in it for the reason and for the invoice's series and number.
        if (rechazo)
            *rechazo = asiento.Documento + QStringLiteral(": ") + asiento.Rechazo;
        if (asiento.Rechazado())
            return false;
        DocumentoTraspaso documento = DocumentoDeAsiento(asiento);
        // The side tables are built only for that one program and only when the first line belongs
        // to the third party; the prepared queries in m_consultas are reused by every invoice of
        // the test.
        if (m_ajustes.ProgramaContable == QLatin1String("A3 Conta") && !documento.Lineas.empty()
            && asiento.Apuntes.front().Clase == ClaseApunte::Tercero)
            m_compras.ProcesoGenerarTablasAdicionesCompras(m_consultas, documento, 0, factura);
        // Already balanced: the run's own check leaves the lines as they are.
        EXPECT_EQ(CuadrarDocumento(documento), std::nullopt);
        // Stored under this test's transfer, inside the fixture's transaction and as its user.
        AlmacenApuntes almacen(m_datos->IBDatabase, m_datos->Transaccion, m_traspaso,
                               m_datos->IdUsuario);
        // A store that throws counts as not stored; the rollback test depends on this and then
        // checks that nothing of the invoice remains.
        try {
            almacen.Guardar(documento);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }

    std::unique_ptr<db::IBQuery> Lineas()
    {
        // Restricted to this test's transfer and sorted by line number, so expected vectors can be
        // compared position by position.
        auto q = ConsultaGestion(QStringLiteral("qLineas"),
                                 QStringLiteral("select * from LINEASTRASPASOCONTABLE\n"
                                                "where TRASPASOCONTABLE = :T order by NUMEROLINEA"));
        q->ParamByName(QStringLiteral("T")).SetAsInteger(m_traspaso);
        q->Open();
        return q;
    }

    std::vector<Apunte> Apuntes()
    {
        std::vector<Apunte> r;
        // The query stays open for the length of the loop, and each row becomes one Apunte holding
        // the five compared columns.
        for (auto q = Lineas(); !q->Eof(); q->Next())
            r.push_back({q->FieldByName("DEBEHABER").AsInteger(),
                         q->FieldByName("CUENTACONTABLE").AsString(),
                         q->FieldByName("IMPORTEAPUNTE").AsFloat(),
                         q->FieldByName("NOMBRECUENTACONTABLE").AsString(),
                         q->FieldByName("CONTRAPARTIDA").AsString()});
        return r;
    }

public:
    // Creates a VAT regime of type `tipo`, coded as the type's number and with import VAT applied,
    // and returns the fixture's id for it, which an invoice then uses as its regimenIva.
    int Regimen(int tipo)
    {
        test::RegimenIvaData r;
        r.codigo = QString::number(tipo);
        r.tipoRegimenIva = tipo;
        r.aplicarIvaImportacion = true;
        return m_fx->regimenIva(r);
    }

protected:
    int m_traspaso = 0;
    AjustesTraspasoCompras m_ajustes;
    TDatosCompras m_compras;
    // Shared by every invoice of a test, as a run shares them.
    ConsultasPreparadas m_consultas;
};

// Only the base and the two percentages are set; every other field keeps the default of
// BaseIvaData.
BaseIvaData Iva(double base, double porcentaje = 21.0, double recargo = 0.0)
{
    BaseIvaData b;
    b.baseImponible = base;
    b.porcentajeIva = porcentaje;
    b.porcentajeRecargo = recargo;
    return b;
}

// A reverse-charge base: class 5, no VAT of its own on the invoice.
BaseIvaData IvaAutoliquidado(double base)
{
    // Starts as an ordinary base at 21 %, so the expected 21 of self-assessed VAT comes from the
    // rate while the invoice itself carries no VAT.
    BaseIvaData b = Iva(base);
    b.importeIva = 0.0;
    b.claseIva = 5;
    return b;
}

// A purchase base on account 6000000; a financing share, when given, is posted to its own account,
// as the financing case below expects.
BaseCuentaData Compra(double neto, double financiacion = 0.0)
{
    BaseCuentaData b;
    b.cuentaContable = QStringLiteral("6000000");
    b.nombreCuentaContable = QStringLiteral("COMPRAS DE MERCADERIAS");
    b.importeNeto = neto;
    b.importeFinanciacion = financiacion;
    return b;
}

const QString Mercaderias = QStringLiteral("COMPRAS DE MERCADERIAS");

// A table of purchase invoices and the lines each one stores, in order, field by field.
TEST_F(ApuntesCompras, CadaFacturaGrabaSusApuntesCuadrados)
{
    // A case is an invoice builder, the lines the transfer should store, and optional rows to add
    // once the invoice exists.
    struct Caso {
        const char* nombre;
        std::function<FacturaData(ApuntesCompras&)> factura;
        std::vector<Apunte> esperados;
        // Rows of the invoice no builder makes.
        std::function<void(ApuntesCompras&, int factura)> anexos = {};
    };
    const std::vector<Caso> casos = {
        {"ordinaria", [](ApuntesCompras&) { return FacturaData{}; },
         {ProveedorHaber(121), D("4720000", 21, "Iva Soportado"), D("6000000", 100, Mercaderias)}},
        {"recargo de equivalencia",
         [](ApuntesCompras&) {
             FacturaData f;
             // Expected supplier total 126.2 = 100 base + 21 VAT + 5.2 equivalence surcharge.
             f.bases = {Iva(100, 21, 5.2)};
             return f;
         },
         {ProveedorHaber(126.2), D("4720000", 21, "Iva Soportado"),
          D("4720001", 5.2, "Recargo Equivalencia"), D("6000000", 100, Mercaderias)}},
        {"intracomunitaria",
         [](ApuntesCompras& t) {
             FacturaData f;
             // Regime 3 with a base at 0 %, so the invoice total is just 100; the VAT of 21 comes
             // from the intra-community row that anexos inserts, and is posted both as input and
             // as output VAT.
             f.regimenIva = t.Regimen(3);
             f.bases = {Iva(100, 0)};
             f.totalFactura = 100.0;
             return f;
         },
         {ProveedorHaber(100), D("4720003", 21, "Iva Soportado"),
          H("4770003", 21, "Iva Repercutido"), D("6000000", 100, Mercaderias)},
         [](ApuntesCompras& t, int factura) {
             t.fx().insertar("BASESFACTURACOMPRAINTRACOM", "IDBASESFACTURACOMPRAINTRA",
                              "GENIDBASESFACTURACOMPRAINTRACOM",
                              {{"FACTURA", factura},
                               {"IVA", t.Consultar("select min(IDTABLAIVA) from TABLAIVA")},
                               {"CLASEIVA", 1}, {"BASEIMPONIBLE", 100.0},
                               {"PORCENTAJEIVA", 21.0}, {"IMPORTEIVA", 21.0}, {"REBU_SN", 0}});
         }},
        {"inversión del sujeto pasivo",
         [](ApuntesCompras& t) {
             FacturaData f;
             // Regime 5 with a reverse-charge base: the 21 is both debited and credited, so the
             // supplier line stays at 100.
             f.regimenIva = t.Regimen(5);
             f.bases = {IvaAutoliquidado(100)};
             f.totalFactura = 100.0;
             return f;
         },
         {ProveedorHaber(100), D("4720002", 21, "Iva Soportado"),
          H("4770002", 21, "Iva Repercutido"), D("6000000", 100, Mercaderias)}},
        {"inversión del sujeto pasivo con una base que ya lleva su IVA",
         [](ApuntesCompras& t) {
             FacturaData f;
             f.regimenIva = t.Regimen(5);
             test::TipoIvaData reducido;
             reducido.codigo = QStringLiteral("R");
             reducido.porcentajeIva = 10;
             BaseIvaData conIva = Iva(50, 10);
             conIva.tipoIva = t.fx().tipoIva(reducido);
             // Bases of 100 self-assessed and 50 at 10 %, whose 5 of VAT is carried on the
             // invoice, so the supplier line is 155.
             f.bases = {IvaAutoliquidado(100), conIva};
             return f;
         },
         // The self-assessed VAT is the base at the rate of its VAT type; a base that carries
         // its VAT is only input VAT, on the ordinary account.
         {ProveedorHaber(155), D("4720002", 21, "Iva Soportado"),
          H("4770002", 21, "Iva Repercutido"), D("4720000", 5, "Iva Soportado"),
          D("6000000", 150, Mercaderias)}},
        {"retención",
         [](ApuntesCompras&) {
             FacturaData f;
             // A total of 121 less 15 withheld leaves 106 for the supplier, and the withholding is
             // credited to its own account.
             f.porcentajeRetencion = 15;
             f.importeRetencion = 15;
             return f;
         },
         {ProveedorHaber(106), H("4751000", 15, QString()), D("4720000", 21, "Iva Soportado"),
          D("6000000", 100, Mercaderias)}},
        {"descuento pronto pago",
         [](ApuntesCompras&) {
             FacturaData f;
             // A 2 % prompt-payment discount on 100 leaves a VAT base of 98, with VAT 20.58, so
             // the supplier gets 100 + 20.58 − 2 = 118.58.
             f.bases = {Iva(98)};
             f.basesCuenta = {Compra(100)};
             f.extra = {{"IMPORTEDESCUENTOPRONTOPAG", 2.0}, {"DESCUENTOPRONTOPAGO", 2.0}};
             return f;
         },
         {ProveedorHaber(118.58), H("6060000", 2, QString()), D("4720000", 20.58, "Iva Soportado"),
          D("6000000", 100, Mercaderias)}},
        {"financiación",
         [](ApuntesCompras&) {
             FacturaData f;
             // Financing of 3 raises the VAT base to 103, giving VAT 21.63 and a supplier total of
             // 100 + 3 + 21.63 = 124.63.
             f.bases = {Iva(103)};
             f.basesCuenta = {Compra(100, 3)};
             return f;
         },
         {ProveedorHaber(124.63), D("6690000", 3, QString()), D("4720000", 21.63, "Iva Soportado"),
          D("6000000", 100, Mercaderias)}},
        {"portes y gastos",
         [](ApuntesCompras&) {
             FacturaData f;
             // 100 of goods plus 10 carriage plus 5 expenses make a VAT base of 115, giving VAT
             // 24.15 and a total of 139.15.
             f.bases = {Iva(115)};
             f.basesCuenta = {Compra(100)};
             f.extra = {{"TOTALPORTES", 10.0}, {"TOTALGASTOS", 5.0}};
             return f;
         },
         {ProveedorHaber(139.15), D("6240000", 5, "Gastos"), D("6240000", 10, "Portes"),
          D("4720000", 24.15, "Iva Soportado"), D("6000000", 100, Mercaderias)}},
        {"rectificativa",
         [](ApuntesCompras&) {
             FacturaData f;
             // A negative corrective invoice: every line keeps its side and takes the negative
             // amount.
             f.bases = {Iva(-100)};
             f.extra = {{"FACTURARECTIFICATIVASN", 1}};
             return f;
         },
         {ProveedorHaber(-121), D("4720000", -21, "Iva Soportado"), D("6000000", -100, Mercaderias)}},
        {"total cero", [](ApuntesCompras&) {
             FacturaData f;
             // A zero total stores no line at all, yet Traspasar still reports success.
             f.bases = {Iva(0)};
             return f;
         },
         {}},
        {"un céntimo de redondeo va a la última base",
         [](ApuntesCompras&) {
             FacturaData f;
             // 60 at 21 % (12.6) plus 40 at 10 % (4) add up to 116.6; the stated total of 116.61
             // leaves one cent, which goes to the last purchase base as 40.01.
             f.bases = {Iva(60), Iva(40, 10)};
             f.basesCuenta = {Compra(60), Compra(40)};
             f.totalFactura = 116.61;
             return f;
         },
         {ProveedorHaber(116.61), D("4720000", 12.6, "Iva Soportado"),
          D("4720000", 4, "Iva Soportado"), D("6000000", 60, Mercaderias),
          D("6000000", 40.01, Mercaderias)}},
        {"la base total de la factura ajusta la última base",
         [](ApuntesCompras&) {
             // TOTALBASE 100.01 against purchase bases of 100.00: the last one takes the cent.
             FacturaData f;
             f.bases = {Iva(100.01)};
             // VAT on 100.01 at 21 % rounds to 21.00, so the supplier line is 121.01.
             f.basesCuenta = {Compra(60), Compra(40)};
             return f;
         },
         {ProveedorHaber(121.01), D("4720000", 21, "Iva Soportado"),
          D("6000000", 60, Mercaderias), D("6000000", 40.01, Mercaderias)}},
    };
    // Each case starts from an empty lines table, so Apuntes returns only that case's lines.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_fx->ejecutar(QStringLiteral("delete from LINEASTRASPASOCONTABLE"));
        FacturaData datos = c.factura(*this);
        // The case's position plus one, so each case has its own invoice number, starting from 1.
        datos.numero = static_cast<int>(&c - casos.data()) + 1;
        const int factura = m_fx->facturaCompra(datos).factura;
        if (c.anexos)
            c.anexos(*this, factura);
        ui::GuionDialogos guion;
        EXPECT_TRUE(Traspasar(factura));
        EXPECT_EQ(Apuntes(), c.esperados);
    }
}

// The columns every line shares, and the supplier line's own, for a purchase to Tevla5 SQL.
TEST_F(ApuntesCompras, ParteFijaYLineaDelProveedor)
{
    FacturaData f;
    f.numero = 7;
    f.numeroFacturaProveedor = QStringLiteral("A-2022/0045");
    f.porcentajeRetencion = 15;
    f.importeRetencion = 15;
    f.extra = {{"IMPORTEDESCUENTOPRONTOPAG", 0.0}, {"DESCUENTOPRONTOPAGO", 0.0}};
    // The zero prompt-payment discount fields are set explicitly; the withholding of 15 gives this
    // invoice the second line read below.
    const int id = m_fx->facturaCompra(f).factura;
    // A delivery note dated 20 January with three lines, one of them empty; the expected SII
    // description lists the two named lines in alphabetical order and leaves the empty one out.
    const int albaran = m_fx->albaranCompra(id, QDateTime(QDate(2022, 1, 20), QTime(0, 0)),
                                            {QStringLiteral("TORNILLERIA"), QStringLiteral("PINTURAS"),
                                             QString()});
    (void)albaran;
    ASSERT_TRUE(Traspasar(id));

    auto q = Lineas();
    ASSERT_FALSE(q->Eof());
    // Reads a column of the current row as text, so every expected value below is a string,
    // numbers included.
    const auto V = [&q](const char* c) { return q->FieldByName(QLatin1String(c)).AsString(); };
    // "Compra" (6 characters) takes the first 14 of the extension behind it.
    const std::vector<std::pair<const char*, QString>> proveedor = {
        {"NUMEROLINEA", "1"},
        {"DEBEHABER", "1"},
        {"DOCUMENTO", "7"},
        {"NUMEROFACTURA", "7"},
        {"TIPOFACTURA", "0"},
        {"NUMERODIARIO", "1"},
        {"CODIGOCONCEPTO", "2"},
        {"NOMBRECONCEPTO", "CompraA-2022/0045 PR"},
        {"AMPLIACION", "OVEEDOR DEMO"},
        {"CUENTACONTABLEBANCO", "5720001"},
        {"FACTURACOMPRA", QString::number(id)},
        {"IDDOCUMENTO", QString::number(id)},
        {"ORIGENDATOS", "C"},
        {"COMUNITARIA", "0"},
        {"CLASEIVA", "1"},
        {"CODIGOSERIEFACTURA", "FC"},
        {"RETENCION", "1"},
        {"SOPORTADOREPERCUTIDO", "S"},
        {"NUMEROFACTURAIVA", "7"},
        {"NOMBREIVA", Nombre},
        {"COBROSPAGOS", "P"},
        {"TIPOCARTERA", "TR"},
        {"ANALITICASN", "0"},
        {"CODIGO_EMPRESA", "00001"},
        {"FACTURA_SERIENUMERO", "FC-7"},
        {"FACTURA_NIF", "B87654321"},
        {"FACTURA_NOMBRECUENTA", "PROVEEDOR DEMO S.L."},
        {"FACTURA_CPOSTAL", "28001"},
        {"FACTURA_TIPO_COMPRA_VENTA", "0"},
        {"FACTURA_TIPORECTIFICATIVA", "N"},
        {"FACTURA_TIPOABONO", "0"},
        {"RETENCION_PORCENTAJE", "15"},
        {"RETENCION_IMPORTE", "15"},
        {"FACTURASII_CLAVEREGIMEN", "01"},
        {"FACTURASII_CLAVETIPOFACTURA", "F1"},
        {"FACTURASII_DESCRIPCIONOPE", "Compra de: PINTURAS, TORNILLERIA"},
        {"STATUS", "0"},
    };
    for (const auto& [columna, valor] : proveedor) {
        SCOPED_TRACE(columna);
        EXPECT_EQ(V(columna), valor);
    }
    // The VAT date is the invoice's, 31 January, not the delivery note's; the fixed-date test
    // expects the same date.
    EXPECT_EQ(q->FieldByName("FECHAIVA").AsDate(), QDate(2022, 1, 31));
    q->Next(); // withholding: the shared part, none of the supplier's own columns
    EXPECT_EQ(V("NUMEROLINEA"), "2");
    EXPECT_EQ(V("NOMBRECONCEPTO"), "CompraA-2022/0045 PR");
    EXPECT_EQ(V("SOPORTADOREPERCUTIDO"), "");
    EXPECT_EQ(V("FACTURA_NIF"), "");
    // The withholding line has the supplier account as its counterpart, while the supplier line
    // itself has none.
    EXPECT_EQ(V("CONTRAPARTIDA"), Proveedor);
}

// "Aplicar Cta de Compras " sends every base to the purchases account, each under its own
// name; a fixed date goes to every line while the VAT date stays the invoice's.
TEST_F(ApuntesCompras, CuentaDeComprasParaTodasLasBasesYFechaFija)
{
    // Every line's invoice date is forced to 15 March, and every base is sent to 6010000 whatever
    // its own account.
    m_ajustes.MismaFecha = QDate(2022, 3, 15);
    m_ajustes.AplicarCuentaCompras = true;
    m_ajustes.CtaCompras = QStringLiteral("6010000");
    BaseCuentaData materias = Compra(40);
    materias.cuentaContable = QStringLiteral("6020000");
    materias.nombreCuentaContable = QStringLiteral("COMPRAS DE MATERIAS PRIMAS");
    FacturaData f;
    f.basesCuenta = {Compra(60), materias};
    ASSERT_TRUE(Traspasar(m_fx->facturaCompra(f).factura));
    // Both bases move to 6010000 but keep their own account names.
    EXPECT_EQ(Apuntes(), (std::vector<Apunte>{ProveedorHaber(121), D("4720000", 21, "Iva Soportado"),
                                              D("6010000", 60, Mercaderias),
                                              D("6010000", 40, "COMPRAS DE MATERIAS PRIMAS")}));
    QList<QDate> fechas;
    for (auto q = Lineas(); !q->Eof(); q->Next())
        fechas << q->FieldByName("FECHAFACTURA").AsDate();
    EXPECT_EQ(fechas, QList<QDate>(4, QDate(2022, 3, 15)));
    // The VAT date is checked on the supplier line only, and stays the invoice's.
    EXPECT_EQ(Valor("select FECHAIVA from LINEASTRASPASOCONTABLE where NUMEROLINEA = 1").toDate(),
              QDate(2022, 1, 31));
}

// The supplier line's invoice marks: credit note, corrective invoice and the SII keys, the
// regime key from the cash basis or else from the VAT class of the first VAT base.
TEST_F(ApuntesCompras, MarcasDeLaFacturaEnLaLineaDelProveedor)
{
    // A base of 100 at 21 % with the given VAT class.
    const auto deClase = [](int clase) {
        BaseIvaData b = Iva(100);
        b.claseIva = clase;
        return b;
    };
    struct Caso {
        const char* nombre;
        FacturaData factura;
        const char* marcas;  // abono, rectificativa, clave de régimen, tipo de factura
    };
    FacturaData abono;
    abono.bases = {Iva(-100)};
    FacturaData rectificativa = abono;
    rectificativa.extra = {{"FACTURARECTIFICATIVASN", 1}};
    FacturaData caja;
    caja.extra = {{"REGIMENCRITERIOCAJA_SN", 1}};
    FacturaData clase2, clase4, clase6;
    clase2.bases = {deClase(2), deClase(4)};
    clase4.bases = {deClase(4)};
    clase6.bases = {deClase(6)};
    // A negative invoice is a credit note (1) but is corrective only with FACTURARECTIFICATIVASN,
    // which turns the type into R1. The cash-basis flag gives key 07. Otherwise the first base's
    // class decides, so class 2 followed by class 4 gives 08, class 4 alone gives 02, and class 6
    // gives no key, which coalesce shows as '-'.
    const Caso casos[] = {
        {"abono", abono, "1 N 01 F1"},
        {"rectificativa", rectificativa, "0 S 01 R1"},
        {"criterio de caja", caja, "0 N 07 F1"},
        {"clase 2 en la primera base", clase2, "0 N 08 F1"},
        {"clase 4", clase4, "0 N 02 F1"},
        {"clase sin clave", clase6, "0 N - F1"},
    };
    // Numbered afresh for each case, so the invoices of this test don't share a number.
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_fx->ejecutar(QStringLiteral("delete from LINEASTRASPASOCONTABLE"));
        FacturaData f = c.factura;
        f.numero = ++numero;
        ASSERT_TRUE(Traspasar(m_fx->facturaCompra(f).factura));
        EXPECT_EQ(Valor("select FACTURA_TIPOABONO || ' ' || FACTURA_TIPORECTIFICATIVA || ' ' || "
                        "coalesce(FACTURASII_CLAVEREGIMEN, '-') || ' ' || "
                        "FACTURASII_CLAVETIPOFACTURA from LINEASTRASPASOCONTABLE "
                        "where NUMEROLINEA = 1")
                      .toString(),
                  c.marcas);
    }
}

// For Gextor the VAT and base lines take the supplier's name as their concept; the others
// keep the concept completed from the extension.
TEST_F(ApuntesCompras, ConceptoDeGextorEnLasLineasDeIvaYDeBase)
{
    m_ajustes.ProgramaContable = QStringLiteral("Gextor");
    FacturaData f;
    f.bases = {Iva(100, 21, 5.2)};
    f.porcentajeRetencion = 15;
    f.importeRetencion = 15;
    ASSERT_TRUE(Traspasar(m_fx->facturaCompra(f).factura));
    QStringList conceptos;
    for (auto q = Lineas(); !q->Eof(); q->Next())
        conceptos << q->FieldByName("NOMBRECUENTACONTABLE").AsString() + ": "
                         + q->FieldByName("NOMBRECONCEPTO").AsString();
    // The supplier and withholding lines keep the concept cut to 20 characters ("CompraP-1
    // PROVEEDOR "); the VAT, surcharge and base lines take the supplier's name, and the
    // withholding line has no account name.
    EXPECT_EQ(conceptos, (QStringList{"PROVEEDOR DEMO: CompraP-1 PROVEEDOR ",
                                      ": CompraP-1 PROVEEDOR ", "Iva Soportado: PROVEEDOR DEMO",
                                      "Recargo Equivalencia: PROVEEDOR DEMO",
                                      "COMPRAS DE MERCADERIAS: PROVEEDOR DEMO"}));
}

// The series code and the extension text follow the target program.
TEST_F(ApuntesCompras, SerieYAmpliacionSegunElPrograma)
{
    test::SerieData s;
    s.codigo = QStringLiteral("FCX");
    s.ventas = false;
    s.compras = true;
    FacturaData f;
    f.serie = m_fx->serie(s);
    f.numeroFacturaProveedor = QStringLiteral("A-45");
    // Read once; each program below builds its entry from the same invoice without storing
    // anything.
    const auto factura = LectorFacturasCompra().Leer(m_fx->facturaCompra(f).factura);
    ASSERT_TRUE(factura);
    // Two programs keep the three-letter series and two drop its first letter. The last one's
    // extension is the supplier's number padded to 11 characters, followed by the name.
    const struct {
        const char* programa;
        const char* serie;
        const char* ampliacion;
    } casos[] = {
        {"Tevla5 SQL", "FCX", " DEMO"},
        {"Conta Plus", "FCX", " DEMO"},
        {"Tevla5", "CX", " DEMO"},
        {"Golden", "CX", "A-45       PROVEEDOR "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        m_ajustes.ProgramaContable = QString::fromUtf8(c.programa);
        const AsientoFactura a = ApuntesFacturaCompra(*factura, m_ajustes, DestinoApuntes::Traspaso);
        ASSERT_FALSE(a.Apuntes.empty());
        QString serie, ampliacion, concepto;
        for (const auto& [columna, valor] : a.Apuntes.front().Columnas) {
            if (columna == "CODIGOSERIEFACTURA")
                serie = valor.toString();
            if (columna == "AMPLIACION")
                ampliacion = valor.toString();
            if (columna == "NOMBRECONCEPTO")
                concepto = valor.toString();
        }
        EXPECT_EQ(serie, c.serie);
        EXPECT_EQ(concepto, "CompraA-45 PROVEEDOR");
        // The expected extension is cut to 20 characters, so the 21-character value of the last
        // program ends at "PROVEEDOR".
        EXPECT_EQ(ampliacion, QString::fromUtf8(c.ampliacion).left(20));
    }
}

// An ordinary VAT of 0 stays as a line for the file targets but not for Tevla5 SQL.
TEST_F(ApuntesCompras, IvaCeroSoloParaLosProgramasDeFichero)
{
    FacturaData f;
    f.bases = {Iva(100, 0)};
    const auto factura = LectorFacturasCompra().Leer(m_fx->facturaCompra(f).factura);
    for (const char* programa : {"Tevla5 SQL", "Tevla5"}) {
        m_ajustes.ProgramaContable = QString::fromUtf8(programa);
        const auto a = ApuntesFacturaCompra(*factura, m_ajustes, DestinoApuntes::Traspaso);
        // With a 0 % base, the file program keeps the zero VAT line, one line more than the SQL
        // program; for the preview both give 2 lines.
        EXPECT_EQ(a.Apuntes.size(), programa == QStringLiteral("Tevla5") ? 3u : 2u) << programa;
        const auto p = ApuntesFacturaCompra(*factura, m_ajustes, DestinoApuntes::VistaPrevia);
        EXPECT_EQ(p.Apuntes.size(), 2u) << programa;
    }
}

// What refuses an invoice: nothing of it is stored and the reason names the setting.
TEST_F(ApuntesCompras, RechazosSinGrabarNada)
{
    test::TerceroData sinCuenta;
    sinCuenta.codigo = QStringLiteral("PROV-A");
    // A supplier given nothing but a code, which the third case uses and the end of the test posts
    // to the various-suppliers account.
    const int proveedorSinCuenta = m_fx->proveedor(sinCuenta);

    struct Caso {
        const char* nombre;
        std::function<void(AjustesTraspasoCompras&, FacturaData&)> preparar;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {"retención sin cuenta",
         [](AjustesTraspasoCompras& a, FacturaData& f) {
             a.RetencionIRPF.clear();
             f.porcentajeRetencion = 15;
             f.importeRetencion = 15;
         },
         "Retención IRPF"},
        {"portes sin cuenta",
         [](AjustesTraspasoCompras& a, FacturaData& f) {
             // Carriage of 10 with both the carriage account and the purchases account emptied.
             a.CtaPortesC.clear();
             a.CtaCompras.clear();
             f.bases = {Iva(110)};
             f.extra = {{"TOTALPORTES", 10.0}};
         },
         "Portes"},
        {"proveedor sin cuenta válida ni cuenta de varios",
         [proveedorSinCuenta](AjustesTraspasoCompras&, FacturaData& f) { f.tercero = proveedorSinCuenta; },
         "Proveed. Varios"},
        {"descuadre de más de un céntimo por línea",
         [](AjustesTraspasoCompras&, FacturaData& f) { f.totalFactura = 125.0; }, "no cuadra"},
    };
    // Starts at 101, and the reason is then checked for "FC/101" and onward.
    int numero = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The settings are saved and restored around each case, so an account cleared by one case
        // is present again for the next.
        AjustesTraspasoCompras guardados = m_ajustes;
        FacturaData f;
        f.numero = ++numero;
        c.preparar(m_ajustes, f);
        QString rechazo;
        EXPECT_FALSE(Traspasar(m_fx->facturaCompra(f).factura, &rechazo));
        EXPECT_TRUE(rechazo.contains(QString::fromUtf8(c.motivo))) << rechazo.toStdString();
        EXPECT_TRUE(rechazo.contains(QStringLiteral("FC/%1").arg(numero))) << rechazo.toStdString();
        // A refused invoice leaves no line in the transfer.
        EXPECT_TRUE(Apuntes().empty());
        m_ajustes = guardados;
    }
    // With the account for various suppliers, the supplier without a valid account posts there.
    m_ajustes.CtaProveedoresVarios = QStringLiteral("4009999");
    FacturaData f;
    f.numero = 200;
    f.tercero = proveedorSinCuenta;
    ASSERT_TRUE(Traspasar(m_fx->facturaCompra(f).factura));
    const auto apuntes = Apuntes();
    // Supplier, VAT and base lines: the supplier line posts to the various-suppliers account, and
    // the base line has that account as its counterpart.
    ASSERT_EQ(apuntes.size(), 3u);
    EXPECT_EQ(apuntes[0].cuenta, "4009999");
    EXPECT_EQ(apuntes[2].contrapartida, "4009999");
}

// A line that fails to store takes the invoice's lines and side rows with it.
TEST_F(ApuntesCompras, UnApunteQueNoSeGrabaDeshaceLaFactura)
{
    m_ajustes.ProgramaContable = QStringLiteral("A3 Conta");
    // A check constraint makes the database refuse any line of exactly 13.13, forcing a store to
    // fail partway.
    m_fx->ejecutar(QStringLiteral("alter table LINEASTRASPASOCONTABLE add constraint "
                                  "CHK_PRUEBA check (IMPORTEAPUNTE <> 13.13)"));
    FacturaData f;
    // At 0 % VAT the supplier line is exactly 13.13, so the very first line stored fails.
    f.bases = {Iva(13.13, 0)};
    f.totalFactura = 13.13;
    const int factura = m_fx->facturaCompra(f).factura;
    // The supplier line (13.13) is refused by the database: nothing of the invoice stays.
    EXPECT_FALSE(Traspasar(factura));
    EXPECT_TRUE(Apuntes().empty());
    EXPECT_EQ(Valor("select count(*) from DATOSAUXILIARES_TRASPASOCONTA").toInt(), 0);

    f.numero = 2;
    // Bases of 100 and 13.13 at 0 %: the supplier line of 113.13 and its side rows are stored
    // first, then the 13.13 base line is refused.
    f.bases = {Iva(100, 0), Iva(13.13, 0)};
    f.basesCuenta = {Compra(100), Compra(13.13)};
    f.totalFactura = 113.13;
    const int otra = m_fx->facturaCompra(f).factura;
    // The last base line fails after the supplier line and its side rows were stored.
    EXPECT_FALSE(Traspasar(otra));
    EXPECT_TRUE(Apuntes().empty());
    EXPECT_EQ(Valor("select count(*) from LINEASIVA_TRASPASOCONTABLE").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from VTOS_TRASPASOCONTABLE").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from DATOSAUXILIARES_TRASPASOCONTA").toInt(), 0);
}

// For A3 Conta each invoice adds its VAT, due-date and supplier rows to its supplier line.
TEST_F(ApuntesCompras, TablasLateralesDeA3Conta)
{
    // Selects the program for which Traspasar builds the side tables of the supplier line.
    m_ajustes.ProgramaContable = QStringLiteral("A3 Conta");
    test::TipoIvaData exento;
    exento.codigo = QStringLiteral("E");
    exento.porcentajeIva = 0;
    exento.porcentajeRecargo = 0;
    FacturaData f;
    // A 0 % base on an exempt VAT type, so its VAT row gets exemption E1 while the 21 % row gets
    // none.
    BaseIvaData b0 = Iva(50, 0);
    b0.tipoIva = m_fx->tipoIva(exento);
    f.bases = {Iva(100), b0};
    f.basesCuenta = {Compra(150)};
    f.vencimientos.clear();
    // Three due dates of 57 each, in February, March and April, add up to the invoice total 171
    // (121 + 50).
    for (int n = 1; n <= 3; ++n) {
        test::VencimientoData v;
        v.numero = n;
        v.fecha = QDate(2022, 1 + n, 28);
        v.importe = 57.0;
        f.vencimientos.push_back(v);
    }
    const int factura = m_fx->facturaCompra(f).factura;
    ASSERT_TRUE(Traspasar(factura));
    const int lineaProveedor =
        Valor("select IDLINEASTRASPASOCONTABLE from LINEASTRASPASOCONTABLE where NUMEROLINEA = 1")
            .toInt();
    // Counts the rows of a side table that are tied both to the supplier line and to this
    // transfer.
    const auto cuenta = [this, lineaProveedor](const char* tabla) {
        return Valor(QStringLiteral("select count(*) from %1 where IDLINEASTRASPASOCONTABLE = :L "
                                    "and IDTRASPASOCONTABLE = :T")
                         .arg(QLatin1String(tabla)),
                     {{"L", lineaProveedor}, {"T", m_traspaso}})
            .toInt();
    };
    // One VAT row per base, one row per due date, and a single supplier row.
    EXPECT_EQ(cuenta("LINEASIVA_TRASPASOCONTABLE"), 2);
    EXPECT_EQ(cuenta("VTOS_TRASPASOCONTABLE"), 3);
    EXPECT_EQ(cuenta("DATOSAUXILIARES_TRASPASOCONTA"), 1);
    EXPECT_EQ(Valor("select list(coalesce(FACTURASII_TIPOEXENCION, '-'), ',') from "
                    "(select FACTURASII_TIPOEXENCION from LINEASIVA_TRASPASOCONTABLE "
                    "order by IDLINEASIVA_TRASPASOCONTABLE)")
                  .toString(),
              "-,E1");
    // Each due-date row carries the invoice's series and number.
    EXPECT_EQ(Valor("select FACTURA_SERIENUMERO from VTOS_TRASPASOCONTABLE where NUMEROVTO = 2")
                  .toString(),
              "FC-1");
    EXPECT_EQ(Valor("select CODIGOCUENTA from DATOSAUXILIARES_TRASPASOCONTA").toString(), Proveedor);
}

} // namespace
