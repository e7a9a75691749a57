/*
 * Turns the rows of a check into a printable report. The constructor copies each FilaChequeo into
 * an in-memory table whose columns are Campos, hands that table to the report, sets a portrait
 * page with 10-unit margins, and builds a header band and a detail band. The detail band carries a
 * before-print handler that rewrites four shared mark labels for each row and decides whether the
 * row prints. That handler reads CompletoSN when it runs, so CompletoSN must be set before
 * Preparar or Preview. Preparar lays the report out, and Preview shows that layout in a modal,
 * maximized preview.
 */
#include "FormListadoChequeo.h"

#include "preview/TQRStandardPreview.h"

#include "fmt/Dates.h"
#include "fmt/Numbers.h"
#include "os/Reloj.h"
#include "report/BandPrint.h"
#include "report/ReportDataText.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportPageNumber.h"
#include "report/ReportRow.h"
#include "report/ReportShape.h"
#include "ui/Modal.h"

#include <QColor>
#include <QFont>

namespace Asentra {

namespace {

const QColor Verde(0, 128, 0);
const QColor Rojo(Qt::red);
const QColor Teal(0, 128, 128);

// Returns a new font on each call, so changing the size or weight of one element never changes
// another.
QFont Arial(int puntos, bool negrita = false)
{
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSize(puntos);
    fuente.setBold(negrita);
    return fuente;
}

// Column names of the in-memory table. Their order must match the values in each addRow call in
// the constructor, because the detail fields and the before-print handler look columns up by these
// names.
const QStringList Campos{QStringLiteral("Cliente_Proveedor"), QStringLiteral("Fecha"),
                         QStringLiteral("FacturaNumero"),     QStringLiteral("NumeroAsiento"),
                         QStringLiteral("ApunteDiario"),      QStringLiteral("ApunteIVA"),
                         QStringLiteral("ApunteIRPF"),        QStringLiteral("Contabilizado"),
                         QStringLiteral("ComentarioDescuadre"), QStringLiteral("ApunteDuplicado")};

// An empty optional becomes a null QVariant. The NumeroAsiento formatter prints it blank, and in a
// mark column toInt() on it gives 0, so a missing entry prints as the fault "X".
QVariant Opcional(const std::optional<int>& valor) { return valor ? QVariant(*valor) : QVariant(); }

} // namespace

// Any origin other than C, PA, CO and AN, V included, gets the sales-invoice title.
QString TFormListado::Titulo(const QString& origen)
{
    if (origen == u"C")
        return QStringLiteral("CHEQUEO FACTURAS COMPRA");
    if (origen == u"PA")
        return QStringLiteral("CHEQUEO DE PAGOS");
    if (origen == u"CO")
        return QStringLiteral("CHEQUEO DE COBROS");
    if (origen == u"AN")
        return QStringLiteral("CHEQUEO DE ANTICIPOS");
    return QStringLiteral("CHEQUEO FACTURAS VENTA");
}

TFormListado::TFormListado(const QString& origen, std::vector<FilaChequeo> filas, const QString& empresa,
                           const QByteArray& logotipo)
    : m_origen(origen), m_filas(std::move(filas)), m_datos(Campos)
{
    // Adds one table row per check row, in the order of m_filas; the four entry numbers pass
    // through Opcional.
    for (const FilaChequeo& f : m_filas)
        m_datos.addRow({f.Cliente_Proveedor, f.Fecha, f.FacturaNumero, Opcional(f.NumeroAsiento),
                        Opcional(f.ApunteDiario), Opcional(f.ApunteIVA), Opcional(f.ApunteIRPF), f.Contabilizado,
                        f.ComentarioDescuadre, f.ApunteDuplicado});
    // The report keeps a pointer to m_datos. m_datos is declared before m_informe, so it is
    // destroyed after the report that reads it.
    m_informe.setData(&m_datos);
    report::PageSetup& pagina = m_informe.pageSetup();
    pagina.orientation = QPageLayout::Portrait;
    pagina.margins = QMarginsF(10, 10, 10, 10);
    m_informe.setFirstPageHeader(true);
    crearCabecera(empresa, logotipo);
    crearDetalle();
}

void TFormListado::crearCabecera(const QString& empresa, const QByteArray& logotipo)
{
    report::ReportBand& cabecera = m_informe.pageHeader();
    cabecera.setName(QStringLiteral("Cabecera"));
    cabecera.setHeight(36.8);
    cabecera.setFrame(report::ReportBand::FrameBottom);
    auto& logo = cabecera.add<report::ReportImage>(QStringLiteral("QRDBImage1"), QRectF(2.1, 2.1, 38.4, 15.1));
    logo.setStretch(true);
    logo.setData(logotipo);
    auto& nombre = cabecera.add<report::ReportLabel>(QStringLiteral("QRDBText9"), QRectF(47.1, 7.7, 100, 5), empresa);
    nombre.setFont(Arial(9));
    nombre.setColor(Teal);
    auto& fecha = cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelFecha"), QRectF(158.8, 0, 12, 5),
                                                    QStringLiteral("Fecha:"));
    fecha.setFont(Arial(9));
    fecha.setColor(Teal);
    auto& hoy = cabecera.add<report::ReportLabel>(QStringLiteral("QRSysDataFecha"), QRectF(170.7, 0, 20, 5),
                                                  fmt::DateToStr(os::hoy()));
    hoy.setFont(Arial(9));
    hoy.setColor(Teal);
    auto& titulo = cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelTitulo"), QRectF(62.4, 17.5, 62.2, 7),
                                                     Titulo(m_origen));
    titulo.setFont(Arial(12, true));
    titulo.setAlignment(Qt::AlignHCenter);
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelPagina"), QRectF(163.5, 19.8, 12, 5),
                                      QStringLiteral("Página"))
        .setFont(Arial(10));
    cabecera.add<report::ReportPageNumber>(QStringLiteral("QRSysDataPagina"), QRectF(175.9, 19.8, 14, 5))
        .setFont(Arial(10));
    auto& barra = cabecera.add<report::ReportShape>(QStringLiteral("QRShape1"), QRectF(0, 30.2, 190, 6.6),
                                                    report::ReportShape::Shape::Rectangle);
    barra.setBrush(QColor(192, 192, 192));
    // Column headings sit on the grey bar at y 31.8. Their x positions are close to those of the
    // matching detail fields, e.g. Nombre at 1.1 sits over Cliente_Proveedor at 1.1.
    const struct {
        const char* nombre;
        const char* texto;
        double x;
    } titulos[] = {{"QRLabel1", "Nombre", 1.1},          {"QRLabel2", "Fecha", 46.6},
                   {"QRLabel3", "Nº Fact.", 59.3},       {"QRLabel4", "Nº. Asiento", 76.2},
                   {"QRLabel5", "Diario", 95.8},         {"QRLabel6", "I.V.A.", 108.0},
                   {"QRLabel7", "I.R.P.F.", 118.5},      {"QRLabel8", "Contab.", 131.2},
                   {"QRLabel9", "Comentario Descuadre", 145.5}};
    for (const auto& t : titulos)
        cabecera.add<report::ReportLabel>(QString::fromLatin1(t.nombre), QRectF(t.x, 31.8, 40, 4.5),
                                          QString::fromUtf8(t.texto))
            .setFont(Arial(8, true));
}

void TFormListado::crearDetalle()
{
    report::ReportBand& detalle = m_informe.detail();
    detalle.setName(QStringLiteral("QRBandArticulo"));
    detalle.setHeight(5.3);
    // Adds a data field bound to a column by name, in 6-point Arial and optionally centred. It
    // returns a pointer so that a formatter or word wrap can be chained on.
    const auto texto = [&](const char* nombre, const char* campo, double x, double ancho, bool centrado) {
        auto& t = detalle.add<report::ReportDataText>(QString::fromLatin1(nombre), QRectF(x, 0.5, ancho, 4),
                                                      QString::fromLatin1(campo));
        t.setFont(Arial(6));
        if (centrado)
            t.setAlignment(Qt::AlignHCenter);
        return &t;
    };
    texto("QRDBText2", "Cliente_Proveedor", 1.1, 45.2, false);
    // A null date prints as an empty string rather than as a converted invalid date.
    texto("QRDBText1", "Fecha", 46.8, 10.8, false)->setFormatter([](const QVariant& v) {
        return v.isNull() ? QString() : fmt::DateToStr(v.toDate());
    });
    texto("QRDBText3", "FacturaNumero", 58.7, 15.6, true);
    texto("QRDBTextMargenCom", "NumeroAsiento", 76.2, 16.4, true)->setFormatter([](const QVariant& v) {
        return v.isNull() ? QString() : fmt::IntToStr(v.toLongLong());
    });
    texto("QRDBText5", "ComentarioDescuadre", 145.5, 44.2, false)->setWordWrap(true);
    // The four mark columns are labels with no text of their own. The before-print handler finds
    // them by these names and fills them for each row.
    for (const auto& [nombre, x, ancho] :
         {std::tuple{"QRLabelDiario", 96.0, 8.5}, std::tuple{"QRLabelIVA", 108.2, 7.4},
          std::tuple{"QRLabelIRPF", 118.8, 9.0}, std::tuple{"QRLabelContabilizado", 132.0, 9.0}}) {
        auto& marca = detalle.add<report::ReportLabel>(QString::fromLatin1(nombre), QRectF(x, 0.5, ancho, 4));
        marca.setFont(Arial(6, true));
        marca.setAlignment(Qt::AlignHCenter);
    }

    detalle.setBeforePrint([this](report::BandPrint& impresion) {
        const report::ReportRow& fila = impresion.row;
        const bool facturas = EsOrigenFacturas(m_origen);
        bool fallo = false;
        const auto marcar = [&](const QString& etiqueta, bool bien, bool aplica) {
            // The same label object serves every row, so each branch sets both text and colour.
            // Without the black reset, a "-" would keep the red or green of the previous row.
            auto& l = m_informe.element<report::ReportLabel>(etiqueta);
            if (!aplica) {
                l.setText(QStringLiteral("-"));
                l.setColor(Qt::black);
                return;
            }
            l.setText(bien ? QStringLiteral("OK") : QStringLiteral("X"));
            l.setColor(bien ? Verde : Rojo);
            fallo = fallo || !bien;
        };
        // A mark column counts as good when its value converts to a nonzero integer; null or 0
        // counts as bad.
        const auto bien = [&](const char* campo) { return fila.value(QString::fromLatin1(campo)).toInt() != 0; };
        marcar(QStringLiteral("QRLabelDiario"), bien("ApunteDiario"), true);
        // VAT and withholding apply only to invoice origins. For other origins they print "-" and
        // never count as a fault.
        marcar(QStringLiteral("QRLabelIVA"), bien("ApunteIVA"), facturas);
        marcar(QStringLiteral("QRLabelIRPF"), bien("ApunteIRPF"), facturas);
        // Posting counts as good only when Contabilizado is set and no duplicate entry was found.
        // For example, Contabilizado 1 with ApunteDuplicado 1 prints "X".
        marcar(QStringLiteral("QRLabelContabilizado"), bien("Contabilizado") && !bien("ApunteDuplicado"), true);
        // In the faulty-only listing a row prints when at least one applicable mark failed. For
        // example, a payment whose Diario value is 0 prints even though its VAT column shows "-".
        impresion.print = CompletoSN || fallo;
    });
}

// Each call lays the report out again, so the CompletoSN value in effect at that call decides
// which rows reach the pages.
report::ReportDocument TFormListado::Preparar() { return m_informe.layout(); }

void TFormListado::Preview(QWidget* parent)
{
    TQRStandardPreview ventana(parent);
    ventana.setDocument(Preparar());
    ventana.setWindowState(Qt::WindowMaximized);
    ventana.zoomToWholePage();
    ui::ejecutarModal(ventana);
}

} // namespace Asentra
