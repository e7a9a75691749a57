/*
 * Tests the listing of accounting transfer lines. A listing is filled with sample lines by
 * prueba::Rellenar, and Preparar lays it out as a ReportDocument whose printed bands and items are
 * inspected by kind and by element name. The checks cover detail columns on the debit or credit
 * side, per-invoice group totals, and the transfer total in the summary. They also cover the
 * header's company, user, date, file and origin, the totals starting from zero on each preview,
 * and a header repeated on each page. Further checks cover the fields of the line table, the
 * header reading the data module when laid out, the modal preview, and the page geometry and
 * fonts. The ListadoApuntes fixture fixes the clock and the company name. Tests declared with TEST
 * run without the data module.
 */
#include "DatosPrueba.h"
#include "ListadoFixture.h"
#include "TFormListadoApuntes.h"

#include "TvxRxMemoryData.h"
#include "os/Folders.h"
#include "os/Reloj.h"
#include "preview/TQRStandardPreview.h"
#include "ui/GuionDialogos.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

using report::BandKind;
using report::PrintedBand;

namespace {

// What a band printed under the given element names, in that order.
QStringList Textos(const PrintedBand& banda, const QStringList& nombres)
{
    // The texts follow the order of the names, so one comparison checks both the values and their
    // columns.
    QStringList textos;
    for (const QString& nombre : nombres)
        textos << banda.text(nombre);
    return textos;
}

// Detail elements in the order the expected rows list them: date, debit account, credit account,
// concept, extension, document, debit amount and credit amount.
const QStringList ColumnasDetalle{"QRDBTextFecha",      "QRLabelCuentaDebe", "QRLabelCuentaHaber",
                                  "QRDBTextConcepto",   "QRDBTextAmpliacion", "QRDBTextDocumento",
                                  "QRLabelImporteDebe", "QRLabelImporteHaber"};
const QStringList TotalesGrupo{"QRLabelTotalApunteDebe", "QRLabelTotalApunteHaber"};
const QStringList TotalesTraspaso{"QRLabelTotalTraspasoDebe", "QRLabelTotalTraspasoHaber"};
const QStringList DatosCabecera{"QRLabelEmpresa", "QRLabelUsuario", "QRLabelFecha"};

// Throws a runtime_error naming the missing element, so the test fails with that name instead of
// dereferencing the end iterator.
const report::PrintedItem& Elemento(const PrintedBand& banda, const QString& nombre)
{
    const auto item = std::find_if(banda.items.begin(), banda.items.end(),
                                   [&](const report::PrintedItem& i) { return i.name == nombre; });
    if (item == banda.items.end())
        throw std::runtime_error(("no item " + nombre).toStdString());
    return *item;
}

// The data module connected to a company named "Ferretería Núñez", and the clock on
// 14/12/2026 at noon.
class ListadoApuntes : public test::ConDatos {
protected:
    // The base SetUp must run first, because it provides m_fx and m_datos. AbrirEmpresas then
    // reopens the company row so the module sees the new name.
    void SetUp() override
    {
        test::ConDatos::SetUp();
        os::setAhora(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        m_fx->ejecutar("update EMPRESAS set NOMBRE = :N where IDEMPRESAS = :E",
                       {{"N", QStringLiteral("Ferretería Núñez")}, {"E", m_empresa.empresa}});
        m_datos->AbrirEmpresas();
    }
    void TearDown() override
    {
        // Clears the fixed clock so later tests read the real time.
        os::setAhora(std::nullopt);
        test::ConDatos::TearDown();
    }
};

} // namespace

// The sample lines make two invoices. Document 00000123 has one debit and two credits, and
// 00000124 has one debit.
TEST_F(ListadoApuntes, PrintsEachLineOnItsSideWithGroupAndTransferTotals)
{
    TFormListadoApuntes listado;
    prueba::Rellenar(listado, prueba::LineasDeEjemplo());
    const report::ReportDocument documento = listado.Preparar();
    ASSERT_EQ(documento.pageCount(), 1);

    const auto detalles = documento.bands(BandKind::Detail);
    ASSERT_EQ(detalles.size(), 4u);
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
    EXPECT_EQ(Textos(pies[0], TotalesGrupo), (QStringList{"1.234,50", "1.234,50"}));
    EXPECT_EQ(Textos(pies[1], TotalesGrupo), (QStringList{"50,25", "0,00"}));

    const auto sumas = documento.bands(BandKind::Summary);
    ASSERT_EQ(sumas.size(), 1u);
    EXPECT_EQ(sumas[0].text("QRLabelTituloTraspaso"), "Total Traspaso");
    // Debit is 1.234,50 + 50,25 = 1.284,75. Credit is 1.234,50, from the first invoice only.
    EXPECT_EQ(Textos(sumas[0], TotalesTraspaso), (QStringList{"1.284,75", "1.234,50"}));

    const auto cabeceras = documento.bands(BandKind::PageHeader);
    ASSERT_EQ(cabeceras.size(), 1u);
    // The header's data labels are followed, below, by its fixed column titles.
    EXPECT_EQ(Textos(cabeceras[0], {"QRLabelEmpresa", "QRLabelTituloUsuario", "QRLabelUsuario",
                                    "QRLabelFecha", "QRSysDataPagina", "QRLabelFichero",
                                    "QRLabelTitulo", "QRLabelProcedencia"}),
              (QStringList{"Ferretería Núñez", "Usuario : ", "SYSDBA", "14/12/2026", "1",
                           "TRASPASO.TXT", "Traspaso Contable de", "ventas"}));
    EXPECT_EQ(Textos(cabeceras[0], {"QRLabelTFecha", "QRLabelTCtaDebe", "QRLabelTCtaHaber",
                                    "QRLabelTConcepto", "QRLabelTAmpliacion", "QRLabelTDocumento",
                                    "QRLabelTImporteDebe", "QRLabelTImporteHaber"}),
              (QStringList{"Fecha", "Cta Debe", "Cta Haber", "CA", "Ampliación", "Documento",
                           "Importe DEBE", "Importe HABER"}));
}

// A known origin letter always names its own title. An unknown one ("X") repeats the title of an
// earlier preview of the same listing, or "Ventas" with a capital letter when there was none.
TEST(TFormListadoApuntes, NamesTheOriginOfTheLinesAndKeepsTheLastKnownOne)
{
    struct Caso {
        QString procedencia;
        QString anterior;   // the origin of a first preview with the same listing ("" none)
        QString titulo;
    };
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
            // Only the origin differs between the first fill and the second, which is the one
            // checked.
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
    // After Preparar the totals members are back at zero, so a second preview cannot add to the
    // first one's sums.
    EXPECT_EQ(listado.TotalTraspasoDebe, 0.0);
    EXPECT_EQ(listado.TotalApunteHaber, 0.0);
    const auto segunda = listado.Preparar().bands(BandKind::Summary);
    ASSERT_EQ(segunda.size(), 1u);
    // Both previews give the same transfer totals, and those equal the sums worked out in the
    // first test.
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
    // With no lines the file label is empty and both transfer totals print as 0,00.
    EXPECT_EQ(sinLineas.bands(BandKind::PageHeader)[0].text("QRLabelFichero"), "");

    // 150 lines of 0,01 each, alternately debit and credit, in 15 invoices.
    std::vector<prueba::Linea> muchas;
    // i/10 puts ten lines in each of 15 invoices, and i%2 alternates sides. Each invoice gets five
    // debits and five credits of 0,01, so 0,05 each way. The whole run gives 75 × 0,01 = 0,75 per
    // side.
    for (int i = 0; i < 150; ++i)
        muchas.push_back({i / 10, i % 2, "4300000001", 0.01, i, "C"});
    prueba::Rellenar(listado, muchas, "COBROS.TXT");
    const report::ReportDocument documento = listado.Preparar();
    ASSERT_GT(documento.pageCount(), 1);
    const auto cabeceras = documento.bands(BandKind::PageHeader);
    // Exactly one header band per page, each numbered with its own page.
    ASSERT_EQ(static_cast<int>(cabeceras.size()), documento.pageCount());
    for (const PrintedBand& cabecera : cabeceras) {
        SCOPED_TRACE(cabecera.page);
        EXPECT_EQ(cabecera.text("QRLabelFichero"), "COBROS.TXT");
        EXPECT_EQ(cabecera.text("QRLabelProcedencia"), "Cobros");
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
    // The table is reached through the listing, and its name is the one the listing's owner uses.
    TvxRxMemoryData& tabla = listado.vxRxLineasTraspasoContable();
    EXPECT_EQ(tabla.Name(), "vxRxLineasTraspasoContable");
    // A closed table prints a listing without lines.
    EXPECT_EQ(listado.Preparar().bands(BandKind::Detail).size(), 0u);

    tabla.Open();
    tabla.Append();
    for (const char* campo : {"NumeroLinea", "Retencion", "Documento", "NumeroFactura",
                              "RegistroIva", "RegistroCartera", "Status", "NumeroFacturaIva"}) {
        SCOPED_TRACE(campo);
        // Each of these numeric fields of a new record starts at 0, while FacturaVenta starts
        // null.
        EXPECT_EQ(tabla.FieldByName(campo).Value(), QVariant(0));
    }
    EXPECT_TRUE(tabla.FieldByName("FacturaVenta").IsNull());
    tabla.FieldByName("ImporteDebe").SetAsFloat(1234.56);
    tabla.FieldByName("ImporteHaber").SetAsFloat(0.01);
    tabla.FieldByName("CuentaDebe").SetAsString("4300000000001");   // 13 characters, 12 kept
    tabla.FieldByName("FacturaVenta").SetAsInteger(7);
    tabla.Post();
    // Amounts keep their cents after posting: 1234.56 and 0.01 read back unchanged.
    EXPECT_EQ(tabla.FieldByName("ImporteDebe").AsFloat(), 1234.56);
    EXPECT_EQ(tabla.FieldByName("ImporteHaber").AsFloat(), 0.01);
    EXPECT_EQ(tabla.FieldByName("CuentaDebe").AsString(), "430000000000");
    // The table has 45 fields in all.
    EXPECT_EQ(tabla.FieldCount(), 45);

    // Reopening empties it, as the callers do before each preview.
    tabla.Close();
    tabla.Open();
    EXPECT_EQ(tabla.RecordCount(), 0);
}

TEST_F(ListadoApuntes, HeaderReadsCompanyUserAndDateWhenLaidOut)
{
    // A 40×20 red PNG is built in memory to store as the company's logo.
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(imagen.save(&buffer, "PNG"));

    TFormListadoApuntes listado;
    prueba::Rellenar(listado, prueba::LineasDeEjemplo());
    const auto antes = listado.Preparar().bands(BandKind::PageHeader);
    ASSERT_EQ(antes.size(), 1u);
    EXPECT_EQ(Textos(antes[0], DatosCabecera),
              (QStringList{"Ferretería Núñez", "SYSDBA", "14/12/2026"}));

    // The same listing laid out again shows the company row, user and day as they are now.
    m_fx->ejecutar("update EMPRESAS set NOMBRE = 'OTRA', LOGOTIPO = :L where IDEMPRESAS = :E",
                   {{"L", png}, {"E", m_empresa.empresa}});
    m_datos->AbrirEmpresas();
    m_datos->Usuario = QStringLiteral("contable");
    os::setAhora(QDateTime(QDate(2027, 1, 2), QTime(0, 5)));
    const auto despues = listado.Preparar().bands(BandKind::PageHeader);
    ASSERT_EQ(despues.size(), 1u);
    EXPECT_EQ(Textos(despues[0], DatosCabecera), (QStringList{"OTRA", "contable", "02/01/2027"}));
    const report::PrintedItem& logotipo = Elemento(despues[0], "QRImageLogotipo");
    // The logo is read back at its stored size and colour.
    EXPECT_EQ(logotipo.image.size(), QSize(40, 20));
    EXPECT_EQ(logotipo.image.pixelColor(0, 0), QColor(Qt::red));
}

TEST(TFormListadoApuntesSinDatos, WithoutTheDataModuleTheHeaderLeavesCompanyAndUserBlank)
{
    // This test has no fixture, so the data module must not exist.
    ASSERT_EQ(Datos, nullptr);
    os::setAhora(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    TFormListadoApuntes listado;
    prueba::Rellenar(listado, prueba::LineasDeEjemplo());
    const auto cabeceras = listado.Preparar().bands(BandKind::PageHeader);
    // The clock is restored before any ASSERT can return early, so it never stays fixed for later
    // tests.
    os::setAhora(std::nullopt);
    ASSERT_EQ(cabeceras.size(), 1u);
    EXPECT_EQ(Textos(cabeceras[0], DatosCabecera), (QStringList{"", "", "01/05/2026"}));
}

TEST_F(ListadoApuntes, PreviewShowsTheReportModallyMaximisedAtPageWidth)
{
    QTemporaryDir programa;   // no settings file of the preview: nothing is exported
    // Points the program folder at an empty temporary one, and puts it back after the preview.
    os::setProgramFolder(programa.path());
    TFormListadoApuntes listado;
    prueba::Rellenar(listado, prueba::LineasDeEjemplo());
    ui::GuionDialogos guion;
    // Any dialog the script does not expect fails the test.
    guion.setAlFallar([](const QString& texto) { ADD_FAILURE() << texto.toStdString(); });
    int paginas = 0;
    QString empresa;
    guion.ventana("QRStandardPreview")
        .alMostrar([&](QDialog& d) {
            auto& ventana = dynamic_cast<TQRStandardPreview&>(d);
            paginas = ventana.pageCount();
            EXPECT_EQ(ventana.zoomMode(), report::ReportPreview::ZoomMode::PageWidth);
            EXPECT_TRUE(ventana.windowState() & Qt::WindowMaximized);
            EXPECT_EQ(ventana.document().findText("Total Traspaso", 0), 1);
            empresa = ventana.document().bands(BandKind::PageHeader)[0].text("QRLabelEmpresa");
        })
        .rechazar();
    listado.Preview();
    os::setProgramFolder({});
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(empresa, "Ferretería Núñez");
    // The preview is the only window shown.
    EXPECT_EQ(guion.titulos().size(), 1);
}

TEST(TFormListadoApuntes, LaysOutA4PortraitWithItsMarginsFontsAndRules)
{
    TFormListadoApuntes listado;
    prueba::Rellenar(listado, prueba::LineasDeEjemplo());
    const report::ReportDocument documento = listado.Preparar();
    ASSERT_EQ(documento.pageCount(), 1);
    // An A4 portrait page of 210 by 297 millimetres.
    EXPECT_EQ(documento.pages[0].paperSize, QSizeF(210, 297));

    // 10 mm at the top, 5 mm at the left; the footer picture also on the last page.
    const PrintedBand cabecera = documento.bands(BandKind::PageHeader).at(0);
    EXPECT_EQ(cabecera.top, 10.0);
    EXPECT_EQ(Elemento(cabecera, "QRShapeTitulos").rect.left(), 5.0);
    EXPECT_EQ(documento.bands(BandKind::PageFooter).size(), 1u);
    const report::PrintedItem& origen = Elemento(cabecera, "QRLabelProcedencia");
    EXPECT_EQ(origen.color, QColor(0, 128, 128));
    EXPECT_TRUE(origen.font.bold());
    EXPECT_EQ(Elemento(cabecera, "QRShapeTitulos").brush, QColor(192, 192, 192));
    EXPECT_EQ(Elemento(cabecera, "QRLabelFichero").alignment & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    // Every detail column uses 7-point Arial, regular and black.
    for (const PrintedBand& detalle : documento.bands(BandKind::Detail))
        for (const QString& nombre : ColumnasDetalle) {
            SCOPED_TRACE(nombre.toStdString());
            const report::PrintedItem& texto = Elemento(detalle, nombre);
            EXPECT_EQ(texto.font.pointSize(), 7);
            EXPECT_FALSE(texto.font.bold());
            EXPECT_EQ(texto.color, QColor(Qt::black));
            EXPECT_EQ(texto.font.family(), "Arial");
        }

    // The group's totals in bold under two rules; the transfer's between rules.
    const auto reglas = [](const PrintedBand& banda) {
        return std::count_if(banda.items.begin(), banda.items.end(), [](const auto& i) {
            return i.kind == report::PrintedItem::Kind::Line;
        });
    };
    const PrintedBand pie = documento.bands(BandKind::GroupFooter).at(0);
    EXPECT_EQ(reglas(pie), 2);
    for (const QString& nombre : TotalesGrupo) {
        EXPECT_TRUE(Elemento(pie, nombre).font.bold());
        // Each group total is bold and sits below the bottom of the second rule.
        EXPECT_GT(Elemento(pie, nombre).rect.top(), Elemento(pie, "QRShapeRaya2").rect.bottom());
    }
    // The transfer total also has exactly two rules.
    EXPECT_EQ(reglas(documento.bands(BandKind::Summary).at(0)), 2);
}
