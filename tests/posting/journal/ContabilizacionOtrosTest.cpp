#include "PostingFixture.h"

namespace {

using Contabilizacion = PostingFixture;

// Appends the journal lines {account, debit/credit, amount, VAT mark} of one document.
void lineas(test::GestionFixtures& fx, test::LineaTraspasoData base,
            std::initializer_list<std::tuple<const char*, int, double, const char*>> apuntes)
{
    for (const auto& [cuenta, debeHaber, importe, iva] : apuntes) {
        base.cuentaContable = QString::fromLatin1(cuenta);
        base.nombreCuentaContable = QStringLiteral("CUENTA ") + base.cuentaContable;
        base.debeHaber = debeHaber;
        base.importe = importe;
        base.soportadoRepercutido = QString::fromLatin1(iva);
        fx.lineaTraspaso(base);
    }
}

QString trimestreDeHoy() { return QString::number((QDate::currentDate().month() + 2) / 3); }

TEST_F(Contabilizacion, PurchaseInvoicesGoToTheSupportedBookWithTheSuppliersNumberSplit)
{
    const int t = fx->traspaso();
    test::FacturaData datos;
    datos.numeroFacturaProveedor = QStringLiteral("A-12/345");
    const int factura = fx->facturaCompra(datos).factura;
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.origenDatos = "C";
    l.idDocumento = factura;
    l.facturaCompra = factura;
    l.serie = "FC";
    l.extra = {{"NUMEROFACTURAIVA", 7}};
    lineas(*fx, l, {{"4000001", 1, 121.0, "S"}, {"6000000", 0, 100.0, ""}, {"4720000", 0, 21.0, ""}});

    ASSERT_EQ(contabilizar(t, "C", "C"), 1);

    EXPECT_EQ(conta("SELECT LINEA_DIA, CUENTA_DIA, DEBEHABER_DIA, DOCUMENTO_DIA, DOCUMENTOENLAZADO_DIA, "
                    "TIPOGASTOINGRESO_DIA FROM DIARIO ORDER BY LINEA_DIA"),
              (QStringList{"1|4000001|H|FC/1|I|G", "2|6000000|D|FC/1||G", "3|4720000|D|FC/1||G"}));
    EXPECT_EQ(conta("SELECT SOPOR_REPER_LIVA, CONTADOR_LIVA, SERIE_LIVA, NUMERO_LIVA, SERIEINTERNA_LIVA, "
                    "NUMEROINTERNO_LIVA, TOTALFACTURA_LIVA, SUMBASEIMPONIBLE_LIVA, SUMIMPORTEIVA_LIVA, "
                    "CLAVEOPERACION_LIVA, NIF_LIVA, NOMBRE_LIVA, PERIODOLIQUIDACION_LIVA FROM LIBROIVA"),
              QStringList{"S|1|A-12|345|FC|000007|121.00|100.00|21.00|M|B87654321|PROVEEDOR DEMO S.L.|"
                          + trimestreDeHoy()});
    EXPECT_EQ(conta("SELECT C.CODIGO_CTA, D.NOMBRE_DAT, D.NIF_DAT FROM DATOSAUXILIARES D "
                    "JOIN CUENTASAUXILIARES C ON C.IDCUENTASAUXILIARES_CTA = D.ID_CUENTASAUXILIARES_DAT"),
              QStringList{"4000001|PROVEEDOR DEMO S.L.|B87654321"});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM FACTURASCOMPRA"), QStringList{"1"});
    EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE"), QStringList{"1"});
}

TEST_F(Contabilizacion, ExpenseInvoicesTakeTheirBasesFromTheCostCategories)
{
    const int t = fx->traspaso();
    test::FacturaGastosData datos;
    // Import VAT without an accounting code: a notice, no row.
    datos.extra = {{"BASEIVAIMP", 50.0}, {"PORCENTAJEIVAIMP", 21.0}, {"IMPORTEIVAIMP", 10.5}};
    const int factura = fx->facturaGastos(datos);
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.origenDatos = "I";
    l.idDocumento = factura;
    l.serie = "";
    lineas(*fx, l, {{"4000001", 1, 121.0, "S"}, {"6240000", 0, 100.0, ""}, {"4720000", 0, 21.0, ""}});

    ASSERT_EQ(contabilizar(t, "I", "GA"), 1);

    EXPECT_EQ(conta("SELECT COUNT(*), MIN(DOCUMENTO_DIA) FROM DIARIO"), QStringList{"3|1"});
    EXPECT_EQ(conta("SELECT L.SOPOR_REPER_LIVA, L.NUMERO_LIVA, L.SUMBASEIMPONIBLE_LIVA, L.SUMIMPORTEIVA_LIVA, "
                    "L.CLAVEOPERACION_LIVA, B.LINEA_BIVA, B.BASEIMPONIBLE_BIVA, B.BIEN_O_SERVICIO_BIVA "
                    "FROM LIBROIVA L JOIN BASESLIBROIVA B ON B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA"),
              QStringList{"S|G-1|100.00|21.00|M|1|100.00|B"});
    // Exempt freight has neither a type nor an amount: nothing to tell.
    EXPECT_EQ(avisosCon("No existe Tipo de Iva para").size(), 1) << avisos().join("\n---\n").toStdString();
    EXPECT_EQ(avisosCon("No existe Tipo de Iva para el Iva de Importación").size(), 1);
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM FACTURASGASTOS"), QStringList{"1"});
}

class CobrosTest : public PostingFixture, public ::testing::WithParamInterface<int> {};

// Two collections, posted by document or as one entry: bank and client rows, no VAT book,
// documents and lines marked.
TEST_P(CobrosTest, CollectionsArePostedAndMarked)
{
    const int variosAsientos = GetParam();
    const int t = fx->traspaso();
    for (int numero : {1, 2}) {
        test::DocumentoCobroData d;
        d.numero = numero;
        const int documento = fx->documentoCobro(d);
        test::LineaTraspasoData l;
        l.traspaso = t;
        l.origenDatos = "CO";
        l.idDocumento = documento;
        l.documento = numero;
        l.serie = "";
        // The client line first, then the bank, which the window marked as its entry's last:
        // the next client line belongs to the next entry.
        lineas(*fx, l, {{"4300001", 1, 121.0, ""}});
        l.extra = {{"ULTIMA_LINEA_APUNTE", "S"}};
        lineas(*fx, l, {{"5720001", 0, 121.0, ""}});
    }

    ASSERT_EQ(contabilizar(t, "CO", "CO", variosAsientos), 1);

    EXPECT_EQ(conta("SELECT NUMASIENTOREORDENADO_DIA, LINEA_DIA, CUENTA_DIA, DEBEHABER_DIA, DOCUMENTO_DIA, "
                    "ORIGEN_DIA FROM DIARIO ORDER BY 1, 2"),
              variosAsientos == 1
                  ? (QStringList{"1|1|4300001|H|1|CO", "1|2|5720001|D|1|CO", "1|3|4300001|H|2|CO",
                                 "1|4|5720001|D|2|CO"})
                  : (QStringList{"1|1|4300001|H|1|CO", "1|2|5720001|D|1|CO", "2|1|4300001|H|2|CO",
                                 "2|2|5720001|D|2|CO"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM LIBROIVA"), QStringList{"0"});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO ORDER BY 1"), (QStringList{"1", "1"}));
    EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE"), QStringList{"1"});
}

INSTANTIATE_TEST_SUITE_P(Modos, CobrosTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 1 ? "UnSoloAsiento" : "PorDocumento");
                         });

TEST_F(Contabilizacion, ACollectionPartIsMarkedOnceAllItsDocumentsArePosted)
{
    const int parte = fx->parteCobro();
    test::TraspasoData cabecera;
    cabecera.remesaInicio = parte;
    const int t = fx->traspaso(cabecera);
    const int documento = fx->documentoCobro();
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.origenDatos = "CO";
    l.idDocumento = documento;
    l.serie = "";
    lineas(*fx, l, {{"5720001", 0, 121.0, ""}, {"4300001", 1, 121.0, ""}});

    ASSERT_EQ(contabilizar(t, "CO", "PC"), 1);

    EXPECT_EQ(gestion("SELECT TRASPASADACONTABILIDAD FROM PARTESDECOBRO"), QStringList{"1"});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO"), QStringList{"0"});
}

// A collection or payment document posted by its own window is not posted again by a collection
// part or a payment remittance, which write the part's or remittance's number as the document:
// found whole in the journal, it is marked and named in the closing notice.
TEST_F(Contabilizacion, ADocumentPostedDirectlyIsNotPostedAgainInAPartOrRemittance)
{
    const struct {
        const char* origen;
        const char* tipo;          // of the second transfer
        const char* frase;         // of its notice
        const char* cuenta;
        int debeHaberTercero;
    } casos[] = {{"CO", "PC", "El Documento nº 3 ya estaba contabilizado en el Asiento nº 1; se marca como traspasado.",
                  "4300001", 1},
                 {"PA", "RP", "El Documento nº 3 ya estaba contabilizado en el Asiento nº 2; se marca como traspasado.",
                  "4000001", 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const int documento = QString::fromLatin1(caso.origen) == "CO" ? fx->documentoCobro() : fx->documentoPago();
        for (const auto& [tipo, numero] : {std::pair{caso.origen, 7}, std::pair{caso.tipo, 3}}) {
            const int t = fx->traspaso();
            test::LineaTraspasoData l;
            l.traspaso = t;
            l.origenDatos = caso.origen;
            l.idDocumento = documento;
            l.documento = numero;
            l.serie = "";
            lineas(*fx, l, {{caso.cuenta, caso.debeHaberTercero, 121.0, ""},
                            {"5720001", 1 - caso.debeHaberTercero, 121.0, ""}});
            ASSERT_EQ(contabilizar(t, caso.origen, tipo), 1);
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*), MIN(DOCUMENTO_DIA), MAX(DOCUMENTO_DIA) FROM DIARIO "
                                       "WHERE ORIGEN_DIA = '%1'").arg(caso.origen)),
                  QStringList{"2|7|7"});
        EXPECT_EQ(avisosCon(QString::fromUtf8(caso.frase)).size(), 1)
            << avisos().join("\n---\n").toStdString();
    }
}

} // namespace

namespace {

// Payments against one fixed counterpart: one bank credit for the transfer, numbered after
// the first document, then a debit per document. They form one balanced entry and every
// document is marked.
TEST_F(Contabilizacion, PaymentsAgainstOneCounterpartFormOneEntryAndMarkEveryDocument)
{
    const int t = fx->traspaso();
    std::vector<int> documentos;
    for (int numero : {1, 2}) {
        test::DocumentoPagoData d;
        d.numero = numero;
        documentos.push_back(fx->documentoPago(d));
    }
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.origenDatos = "PA";
    l.serie = "";
    l.documento = 1;
    l.idDocumento = documentos[0];
    lineas(*fx, l, {{"5700000", 1, 242.0, ""}, {"4000001", 0, 121.0, ""}});
    // Its own number, as the window stores it, in a transfer without entry marks.
    l.idDocumento = documentos[1];
    l.documento = 2;
    lineas(*fx, l, {{"4000001", 0, 121.0, ""}});

    ASSERT_EQ(contabilizar(t, "PA", "PA"), 1);

    EXPECT_EQ(conta("SELECT NUMASIENTOREORDENADO_DIA, LINEA_DIA, CUENTA_DIA, IDDOCUMENTO_DIA - "
                    + QString::number(documentos[0]) + " FROM DIARIO ORDER BY 1, 2"),
              (QStringList{"1|1|5700000|0", "1|2|4000001|0", "1|3|4000001|"
                                                              + QString::number(documentos[1] - documentos[0])}));
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM DOCUMENTOSPAGO ORDER BY 1"), (QStringList{"1", "1"}));
    EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE"), QStringList{"1"});
}

// Three entries as a collections window marks them: one per document, an unbalanced one, and
// one bank line for two documents of two series. Only the unbalanced entry is refused, with its
// notice; its document stays pending and the other entries are posted whole.
TEST_F(Contabilizacion, ACashEntryIsRefusedOnlyWhenItDoesNotBalance)
{
    const int t = fx->traspaso();
    std::vector<int> documentos;
    for (int numero : {1, 2, 3, 4}) {
        test::DocumentoCobroData d;
        d.numero = numero;
        documentos.push_back(fx->documentoCobro(d));
    }
    const struct {
        const char* cuenta;
        int debeHaber;
        double importe;
        int documento;   // 1 to 4
        const char* serie;
        bool fin;        // the window's last line of the entry
    } apuntes[] = {
        {"5720001", 0, 121.0, 1, "A", false}, {"4300001", 1, 121.0, 1, "A", true},
        {"5720001", 0, 100.0, 2, "A", false}, {"4300001", 1, 90.0, 2, "A", true},
        {"5720001", 0, 150.0, 3, "A", false}, {"4300001", 1, 100.0, 3, "A", false},
        {"4300002", 1, 50.0, 4, "B", true},
    };
    for (const auto& a : apuntes) {
        test::LineaTraspasoData l;
        l.traspaso = t;
        l.origenDatos = "CO";
        l.documento = a.documento;
        l.idDocumento = documentos[static_cast<std::size_t>(a.documento - 1)];
        l.serie = QString::fromLatin1(a.serie);
        if (a.fin)
            l.extra = {{"ULTIMA_LINEA_APUNTE", "S"}};
        lineas(*fx, l, {{a.cuenta, a.debeHaber, a.importe, ""}});
    }

    ASSERT_EQ(contabilizar(t, "CO", "CO"), 1);

    EXPECT_EQ(conta("SELECT NUMASIENTOREORDENADO_DIA, LINEA_DIA, CUENTA_DIA, DOCUMENTO_DIA FROM DIARIO ORDER BY 1, 2"),
              (QStringList{"1|1|5720001|1", "1|2|4300001|1", "2|1|5720001|3", "2|2|4300001|3", "2|3|4300002|4"}));
    EXPECT_EQ(avisosCon("no cuadra"),
              QStringList{"El Documento nº A/2 no cuadra (Debe: 100,00, Haber: 90,00) y no será Importado."});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO ORDER BY IDDOCUMENTOSCOBRO"),
              (QStringList{"1", "0", "1", "1"}));
    EXPECT_EQ(gestion("SELECT DOCUMENTO, STATUS FROM LINEASTRASPASOCONTABLE ORDER BY NUMEROLINEA"),
              (QStringList{"1|1", "1|1", "2|0", "2|0", "3|1", "3|1", "4|1"}));
}

} // namespace

namespace {

struct CasoMarca {
    const char* nombre;
    const char* tipo;
    bool comoMovimiento;   // the line names the movement (id and number), not the document
    const char* documento; // DOCUMENTOSCOBRO.CONTABILIZADO afterwards
    const char* movimiento; // MOVIMIENTOSCOBRO.CONTABILIZADO afterwards
};

class MarcaDeCobros : public PostingFixture, public ::testing::WithParamInterface<CasoMarca> {};

// A collection document with a movement that comes from it, posted with each kind code.
TEST_P(MarcaDeCobros, MarksTheDocumentOrTheMovementByKind)
{
    const CasoMarca& c = GetParam();
    const int documento = fx->documentoCobro();
    test::MovimientoCobroData m;
    m.documentoOrigen = documento;
    m.numero = 5;
    const int movimiento = fx->movimientoCobro(m);
    const int t = fx->traspaso();
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.origenDatos = QString::fromLatin1(c.tipo);
    l.idDocumento = c.comoMovimiento ? movimiento : documento;
    l.documento = c.comoMovimiento ? 5 : 1;
    l.serie = "";
    lineas(*fx, l, {{"5720001", 0, 121.0, ""}, {"4300001", 1, 121.0, ""}});

    ASSERT_EQ(contabilizar(t, c.tipo, c.tipo), 1);

    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO"), QStringList{c.documento});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM MOVIMIENTOSCOBRO"), QStringList{c.movimiento});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MarcaDeCobros,
    ::testing::Values(CasoMarca{"CobroDeDocumento", "CO", false, "1", ""},
                      CasoMarca{"AnticipoDeDocumento", "AN", false, "1", "C"},
                      CasoMarca{"CobroDeMovimiento", "CO", true, "0", "C"}),
    [](const ::testing::TestParamInfo<CasoMarca>& i) { return std::string(i.param.nombre); });

} // namespace
