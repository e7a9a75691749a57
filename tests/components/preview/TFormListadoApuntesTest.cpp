/*
 * Tests TFormListadoApuntes on its printed result. Data goes in through the fixture's sample
 * document or prueba::Rellenar, Preparar builds the document, and each check reads what a band
 * printed by element name. The cases cover placing each line on its debit or credit side, group
 * and transfer totals, choosing the origin title, totals restarting with every preview, an empty
 * table, header repetition over many pages, and the defaults and limits of the line table.
 */
#include "ListadoFixture.h"

#include "preview/TFormListadoApuntes.h"

#include "TvxRxMemoryData.h"

#include <QStringList>

#include <gtest/gtest.h>

using report::BandKind;
using report::PrintedBand;

namespace {

// What a band printed under the given element names, in that order.
QStringList Textos(const PrintedBand& banda, const QStringList& nombres)
{
    // The result keeps the order of nombres, so a comparison checks each column in its place.
    QStringList textos;
    for (const QString& nombre : nombres)
        textos << banda.text(nombre);
    return textos;
}

// In the same order as each row of esperados: date, debit account, credit account, concept, text,
// document, debit amount, credit amount.
const QStringList ColumnasDetalle{"QRDBTextFecha",      "QRLabelCuentaDebe", "QRLabelCuentaHaber",
                                  "QRDBTextConcepto",   "QRDBTextAmpliacion", "QRDBTextDocumento",
                                  "QRLabelImporteDebe", "QRLabelImporteHaber"};
const QStringList TotalesGrupo{"QRLabelTotalApunteDebe", "QRLabelTotalApunteHaber"};
const QStringList TotalesTraspaso{"QRLabelTotalTraspasoDebe", "QRLabelTotalTraspasoHaber"};

} // namespace

TEST(TFormListadoApuntes, PrintsEachLineOnItsSideWithGroupAndTransferTotals)
{
    const report::ReportDocument documento = prueba::DocumentoDeEjemplo();
    ASSERT_EQ(documento.pageCount(), 1);

    const auto detalles = documento.bands(BandKind::Detail);
    ASSERT_EQ(detalles.size(), 4u);
    // Each line shows its account and amount only on its own side and leaves the other side empty;
    // the document number is padded to eight digits.
    const QStringList esperados[] = {
        {"02/03/2026", "4300000001", "", "01", "Fra. A/123", "00000123", "1.234,50", ""},
        {"02/03/2026", "", "7000000000", "01", "Fra. A/123", "00000123", "", "1.020,25"},
        {"02/03/2026", "", "4770000021", "01", "Fra. A/123", "00000123", "", "214,25"},
        {"02/03/2026", "4300000002", "", "01", "Fra. A/123", "00000124", "50,25", ""},
    };
    for (std::size_t i = 0; i < detalles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Textos(detalles[i], ColumnasDetalle), esperados[i]);
    }

    // The second invoice has no credit line: its credit total is 0,00, not the first one's.
    const auto pies = documento.bands(BandKind::GroupFooter);
    ASSERT_EQ(pies.size(), 2u);
    EXPECT_EQ(pies[0].name, "QRBandPieGrupo");
    EXPECT_EQ(pies[0].text("QRLabelTituloApunte"), "Total Apunte ......");
    // Invoice 10: a debit of 1.234,50, and credits of 1.020,25 + 214,25 = 1.234,50.
    EXPECT_EQ(Textos(pies[0], TotalesGrupo), (QStringList{"1.234,50", "1.234,50"}));
    EXPECT_EQ(Textos(pies[1], TotalesGrupo), (QStringList{"50,25", "0,00"}));

    const auto sumas = documento.bands(BandKind::Summary);
    ASSERT_EQ(sumas.size(), 1u);
    EXPECT_EQ(sumas[0].text("QRLabelTituloTraspaso"), "Total Traspaso");
    // Debit 1.234,50 + 50,25 = 1.284,75; credit 1.234,50 from invoice 10 only.
    EXPECT_EQ(Textos(sumas[0], TotalesTraspaso), (QStringList{"1.284,75", "1.234,50"}));

    const auto cabeceras = documento.bands(BandKind::PageHeader);
    ASSERT_EQ(cabeceras.size(), 1u);
    // The header shows the company, user, print date, page number, the file name taken from the
    // rows, and the title with the origin.
    EXPECT_EQ(Textos(cabeceras[0], {"QRLabelEmpresa", "QRLabelTituloUsuario", "QRLabelUsuario",
                                    "QRLabelFecha", "QRSysDataPagina", "QRLabelFichero",
                                    "QRLabelTitulo", "QRLabelProcedencia"}),
              (QStringList{"Ferretería Núñez", "Usuario : ", "contable", "14/12/2026", "1",
                           "TRASPASO.TXT", "Traspaso Contable de", "ventas"}));
    EXPECT_EQ(Textos(cabeceras[0], {"QRLabelTFecha", "QRLabelTCtaDebe", "QRLabelTCtaHaber",
                                    "QRLabelTConcepto", "QRLabelTAmpliacion", "QRLabelTDocumento",
                                    "QRLabelTImporteDebe", "QRLabelTImporteHaber"}),
              (QStringList{"Fecha", "Cta Debe", "Cta Haber", "CA", "Ampliación", "Documento",
                           "Importe DEBE", "Importe HABER"}));
}

TEST(TFormListadoApuntes, NamesTheOriginOfTheLinesAndKeepsTheLastKnownOne)
{
    // One origin code, an optional origin from an earlier preview on the same object, and the
    // title expected in the header.
    struct Caso {
        QString procedencia;
        QString anterior;   // the origin of a first preview with the same listing ("" none)
        QString titulo;
    };
    // The codes V, C and R each give their own title, keeping the capitals shown. An unknown code
    // gives "Ventas" on a fresh object, and after a "C" preview it keeps "Cobros". A known code
    // always wins over the earlier one, so V after R gives "ventas".
    const Caso casos[] = {
        {"V", "", "ventas"},
        {"C", "", "Cobros"},
        {"R", "", "Remesas"},
        {"X", "", "Ventas"},
        {"X", "C", "Cobros"},
        {"V", "R", "ventas"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE((caso.procedencia + "/" + caso.anterior).toStdString());
        TFormListadoApuntes listado;
        if (!caso.anterior.isEmpty()) {
            // Fields in order: invoice, side, account, amount, document, origin.
            prueba::Rellenar(listado, {{1, 0, "430", 1, 1, caso.anterior}});
            listado.Preparar();
        }
        prueba::Rellenar(listado, {{1, 0, "430", 1, 1, caso.procedencia}});
        const auto cabeceras = listado.Preparar().bands(BandKind::PageHeader);
        ASSERT_EQ(cabeceras.size(), 1u);
        EXPECT_EQ(cabeceras[0].text("QRLabelProcedencia"), caso.titulo);
    }
}

TEST(TFormListadoApuntes, EveryPreviewStartsItsTotalsFromZero)
{
    TFormListadoApuntes listado;
    prueba::Rellenar(listado, prueba::LineasDeEjemplo());
    const auto primera = listado.Preparar().bands(BandKind::Summary);
    // The form's running totals read zero once Preparar returns.
    EXPECT_EQ(listado.TotalTraspasoDebe, 0.0);
    EXPECT_EQ(listado.TotalApunteHaber, 0.0);
    const auto segunda = listado.Preparar().bands(BandKind::Summary);
    ASSERT_EQ(segunda.size(), 1u);
    // The second preview prints the same sums as the first, not doubled.
    EXPECT_EQ(Textos(segunda[0], TotalesTraspaso), Textos(primera[0], TotalesTraspaso));
    EXPECT_EQ(Textos(segunda[0], TotalesTraspaso), (QStringList{"1.284,75", "1.234,50"}));
}

TEST(TFormListadoApuntes, EmptyTablePrintsZeroTotalsAndLongRunsRepeatTheHeader)
{
    TFormListadoApuntes listado;
    prueba::Rellenar(listado, {});
    const report::ReportDocument sinLineas = listado.Preparar();
    ASSERT_EQ(sinLineas.bands(BandKind::Summary).size(), 1u);
    EXPECT_EQ(Textos(sinLineas.bands(BandKind::Summary)[0], TotalesTraspaso),
              (QStringList{"0,00", "0,00"}));
    // With no rows there is no file name to show, so the header prints it blank.
    EXPECT_EQ(sinLineas.bands(BandKind::PageHeader)[0].text("QRLabelFichero"), "");

    // 150 lines of 0,01 each, alternately debit and credit, in 15 invoices.
    std::vector<prueba::Linea> muchas;
    // i / 10 gives invoices 0 to 14 with ten lines each, and i % 2 alternates the sides. Each
    // invoice therefore has five debits and five credits of 0,01, so 0,05 per side. Over all lines
    // that is 75 × 0,01 = 0,75 per side.
    for (int i = 0; i < 150; ++i)
        muchas.push_back({i / 10, i % 2, "4300000001", 0.01, i, "C"});
    prueba::Rellenar(listado, muchas, "COBROS.TXT");
    const report::ReportDocument documento = listado.Preparar();
    ASSERT_GT(documento.pageCount(), 1);
    const auto cabeceras = documento.bands(BandKind::PageHeader);
    // One page header for every page.
    ASSERT_EQ(static_cast<int>(cabeceras.size()), documento.pageCount());
    for (const PrintedBand& cabecera : cabeceras) {
        SCOPED_TRACE(cabecera.page);
        EXPECT_EQ(cabecera.text("QRLabelFichero"), "COBROS.TXT");
        EXPECT_EQ(cabecera.text("QRLabelProcedencia"), "Cobros");
        // The page number printed matches the band's page.
        EXPECT_EQ(cabecera.text("QRSysDataPagina"), QString::number(cabecera.page));
    }
    const auto pies = documento.bands(BandKind::GroupFooter);
    ASSERT_EQ(pies.size(), 15u);
    for (const PrintedBand& pie : pies)
        EXPECT_EQ(Textos(pie, TotalesGrupo), (QStringList{"0,05", "0,05"}));
    EXPECT_EQ(Textos(documento.bands(BandKind::Summary)[0], TotalesTraspaso),
              (QStringList{"0,75", "0,75"}));
}

TEST(TFormListadoApuntes, LineTableStartsNewLinesAtZeroAndKeepsCentsOfSplitAmounts)
{
    TFormListadoApuntes listado;
    TvxRxMemoryData& tabla = listado.vxRxLineasTraspasoContable();
    EXPECT_EQ(tabla.Name(), "vxRxLineasTraspasoContable");
    // A closed table prints a listing without lines.
    EXPECT_EQ(listado.Preparar().bands(BandKind::Detail).size(), 0u);

    tabla.Open();
    tabla.Append();
    // A new record starts with these integer fields at 0, while FacturaVenta stays null.
    for (const char* campo : {"NumeroLinea", "Retencion", "Documento", "NumeroFactura",
                              "RegistroIva", "RegistroCartera", "Status", "NumeroFacturaIva"}) {
        SCOPED_TRACE(campo);
        EXPECT_EQ(tabla.FieldByName(campo).Value(), QVariant(0));
    }
    EXPECT_TRUE(tabla.FieldByName("FacturaVenta").IsNull());
    tabla.FieldByName("ImporteDebe").SetAsFloat(1234.56);
    tabla.FieldByName("ImporteHaber").SetAsFloat(0.01);
    // The account field holds twelve characters, so the thirteenth is dropped on assignment.
    tabla.FieldByName("CuentaDebe").SetAsString("4300000000001");   // 13 characters, 12 kept
    tabla.FieldByName("FacturaVenta").SetAsInteger(7);
    tabla.Post();
    // Exact equality shows the split amounts keep their cents as set.
    EXPECT_EQ(tabla.FieldByName("ImporteDebe").AsFloat(), 1234.56);
    EXPECT_EQ(tabla.FieldByName("ImporteHaber").AsFloat(), 0.01);
    EXPECT_EQ(tabla.FieldByName("CuentaDebe").AsString(), "430000000000");
    EXPECT_EQ(tabla.FieldCount(), 43);

    // Reopening empties it, as the callers do before each preview.
    tabla.Close();
    tabla.Open();
    EXPECT_EQ(tabla.RecordCount(), 0);
}
