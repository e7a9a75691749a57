/*
 * Builds a banded report of the transfer's journal lines from the in-memory line table, then lays
 * it out or shows it as a preview. The constructor creates the page header, the detail band, the
 * optional group footers by invoice type and by document, the summary and the page footer, placing
 * everything in millimetres from shared column constants. Every text that depends on the data is
 * written in a before-print handler. The detail handler puts each line's account and amount in the
 * debit or credit column and adds the amount to the running totals; each footer writes its totals
 * and zeroes them in its after-print handler. Preparar lays the pages out with the table's
 * controls disabled, and Preview shows the result modally.
 */
#include "TFormListadoApuntes.h"

#include "LineasListado.h"
#include "ModuloDatos.h"
#include "preview/TQRStandardPreview.h"

#include "fb/Timestamp.h"
#include "fmt/Dates.h"
#include "fmt/Numbers.h"
#include "os/Reloj.h"
#include "report/ReportData.h"
#include "report/ReportDataText.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportPageNumber.h"
#include "report/ReportRow.h"
#include "report/ReportShape.h"
#include "ui/Modal.h"

#include <QColor>
#include <QFont>

namespace {

// Amounts go through Importe with this mask, and Importe is also the report's number formatter, so
// line amounts and totals print the same way.
const QString MascaraImporte = QStringLiteral("#,##0.00");
// Eight zeros pad a document number to eight digits, so document 1234 prints as 00001234 in the
// detail band.
const QString MascaraDocumento = QStringLiteral("00000000");

// Columns of the lines (mm from the left margin), shared by titles, lines and totals.
struct Columna {
    double x;
    double ancho;
};
// Each column starts 1 mm after the previous one ends: ColFecha covers 0 to 16 and ColCuentaDebe
// starts at 17. ColImporteHaber ends at 176 + 24 = 200, which is the width of the grey title
// strip.
constexpr Columna ColFecha{0, 16};
constexpr Columna ColCuentaDebe{17, 20};
constexpr Columna ColCuentaHaber{38, 20};
constexpr Columna ColConcepto{59, 8};
constexpr Columna ColAmpliacion{68, 63};   // the design's 239 pixels; longer texts are cut
constexpr Columna ColDocumento{132, 18};
constexpr Columna ColImporteDebe{151, 24};
constexpr Columna ColImporteHaber{176, 24};

// Each call returns a new font, so a handler that sets italics changes only its own copy.
QFont Arial(int puntos, bool negrita = false)
{
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSize(puntos);
    fuente.setBold(negrita);
    return fuente;
}

// Builds the rectangle of a column at height y: the column gives x and width, the caller gives y
// and height. For example, En(ColDocumento, 0, 4) is at 132,0 and measures 18 x 4.
QRectF En(Columna columna, double y, double alto) { return {columna.x, y, columna.ancho, alto}; }

QString Importe(double valor) { return fmt::FormatFloat(MascaraImporte, valor); }

// Gives the default text of any data value. Null prints empty, dates and timestamps print as the
// date alone, floats and integers go through the program's number text, and anything else uses
// Qt's string conversion.
QString TextoValor(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    // The timestamp is checked before the switch, because the switch's cases cover only built-in
    // types.
    if (fb::Timestamp::holds(valor))
        return fmt::DateToStr(valor.value<fb::Timestamp>().date());
    switch (valor.typeId()) {
    case QMetaType::QDate: return fmt::DateToStr(valor.toDate());
    case QMetaType::QDateTime: return fmt::DateToStr(valor.toDateTime().date());
    case QMetaType::Double:
    case QMetaType::Float: return fmt::FloatToStr(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: return fmt::IntToStr(valor.toLongLong());
    default: return valor.toString();
    }
}

} // namespace

// m_filas is built on m_lineas, so m_lineas must stay declared before m_filas in the class, as it
// is now.
TFormListadoApuntes::TFormListadoApuntes(const DescripcionListado& Descripcion)
    : m_descripcion(Descripcion),
      m_lineas(QStringLiteral("vxRxLineasTraspasoContable")),
      m_filas(m_lineas)
{
    // The table gets its fields before any record is started. After that, each new line takes its
    // starting values from IniciarLineaListado.
    CrearCamposLineasListado(m_lineas);
    m_lineas.OnNewRecord = [](db::DataSet& tabla) { IniciarLineaListado(tabla); };
    // The report reads its rows through m_filas, its view of the line table.
    m_informe.setData(&m_filas);

    report::PageSetup& pagina = m_informe.pageSetup();
    pagina.orientation = QPageLayout::Portrait;
    pagina.margins = QMarginsF(5, 10, 5, 10);
    // The page header also prints on the first page and the page footer also on the last, so every
    // page carries both.
    m_informe.setFirstPageHeader(true);
    m_informe.setLastPageFooter(true);
    // Data elements without a formatter of their own print through TextoValor, and numbers print
    // through Importe.
    m_informe.setValueFormatter(TextoValor);
    m_informe.setNumberFormatter(Importe);
    // The order matters: crearPies looks up by name the groups that crearDetalle adds.
    crearCabecera();
    crearDetalle();
    crearPies();

    // Runs once per layout, before any band. Company, user and date are read again each time, so a
    // change made between two previews shows in the second one.
    m_informe.setBeforePrint([this] {
        leerDatos();
        // The header names the file of the first line on every page.
        m_nombreFichero.clear();
        if (report::ReportData* lineas = m_informe.data()) {
            // first() moves the report's cursor to the first row. If the table has no lines, the
            // file name stays blank.
            lineas->first();
            if (!lineas->eof())
                m_nombreFichero = lineas->value(QStringLiteral("NombreFichero")).toString();
        }
        // The label is written even when the name is empty, so a table without lines never shows
        // the previous preview's file.
        etiqueta(QStringLiteral("QRLabelFichero")).setText(m_nombreFichero);
    });
}

TFormListadoApuntes::~TFormListadoApuntes() = default;

report::ReportLabel& TFormListadoApuntes::etiqueta(const QString& nombre) const
{
    return m_informe.element<report::ReportLabel>(nombre);
}

// The company, the user and the day as they are when the report is laid out. Without the data
// module or its company row open the header leaves them blank.
void TFormListadoApuntes::leerDatos()
{
    QString nombre;
    QByteArray logotipo;
    if (Datos && Datos->TEmpresas.Active() && !Datos->TEmpresas.IsEmpty()) {
        nombre = Datos->TEmpresas.FieldByName(QStringLiteral("NOMBRE")).AsString();
        logotipo = Datos->TEmpresas.FieldByName(QStringLiteral("LOGOTIPO")).AsBytes();
    }
    etiqueta(QStringLiteral("QRLabelEmpresa")).setText(nombre);
    m_informe.element<report::ReportImage>(QStringLiteral("QRImageLogotipo")).setData(logotipo);
    etiqueta(QStringLiteral("QRLabelUsuario")).setText(Datos ? Datos->Usuario : QString());
    etiqueta(QStringLiteral("QRLabelFecha")).setText(fmt::DateToStr(os::hoy()));
}

void TFormListadoApuntes::crearCabecera()
{
    // The band is 36 mm tall: logo and company at the top, the title at y 17, and the grey strip
    // of column titles from 29 to 35.
    report::ReportBand& cabecera = m_informe.pageHeader();
    cabecera.setName(QStringLiteral("Cabecera"));
    cabecera.setHeight(36);
    cabecera.setFrame(report::ReportBand::FrameBottom);

    // The logo keeps its own size inside a 30 x 15 mm box. leerDatos sets its bytes on each
    // layout.
    auto& logotipo = cabecera.add<report::ReportImage>(QStringLiteral("QRImageLogotipo"),
                                                       QRectF(0, 0, 30, 15));
    logotipo.setStretch(false);
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelEmpresa"), QRectF(32, 0, 110, 6))
        .setFont(Arial(10, true));
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelTituloUsuario"), QRectF(32, 7, 16, 5),
                                      QStringLiteral("Usuario : "))
        .setFont(Arial(8));
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelUsuario"), QRectF(48, 7, 60, 5))
        .setFont(Arial(8));
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelTituloFecha"), QRectF(160, 0, 12, 5),
                                      QStringLiteral("Fecha"))
        .setFont(Arial(8));
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelFecha"), QRectF(172, 0, 28, 5))
        .setFont(Arial(8));
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelTituloPagina"), QRectF(160, 5, 12, 5),
                                      QStringLiteral("Página"))
        .setFont(Arial(8));
    cabecera.add<report::ReportPageNumber>(QStringLiteral("QRSysDataPagina"), QRectF(172, 5, 28, 5))
        .setFont(Arial(8));
    // Placed in 110 to 200 and right-aligned, so the file name ends at the right edge. The
    // report's before-print handler writes its text.
    auto& fichero = cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelFichero"),
                                                      QRectF(110, 11, 90, 5));
    fichero.setFont(Arial(8));
    fichero.setAlignment(Qt::AlignRight);
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelTitulo"),
                                      QRectF(32, 17, m_descripcion.ConProcedencia ? 58 : 120, 8),
                                      m_descripcion.Titulo)
        .setFont(Arial(12, true));
    // When ConProcedencia is false the origin text starts empty, and the band handler then returns
    // before touching it, so it stays empty.
    auto& procedencia = cabecera.add<report::ReportLabel>(
        QStringLiteral("QRLabelProcedencia"), QRectF(84, 17, 70, 8),
        m_descripcion.ConProcedencia ? QStringLiteral("Ventas") : QString());
    procedencia.setFont(Arial(12, true));   // 16 pixels
    procedencia.setColor(QColor(0, 128, 128));

    // The column title labels sit 0.8 mm inside this 6 mm strip, at y 29.8.
    auto& tira = cabecera.add<report::ReportShape>(QStringLiteral("QRShapeTitulos"),
                                                   QRectF(0, 29, 200, 6),
                                                   report::ReportShape::Shape::Rectangle);
    tira.setBrush(QColor(192, 192, 192));
    const struct {
        const char* nombre;
        const char* texto;
        Columna columna;
        Qt::Alignment alineacion;
    } titulos[] = {
        {"QRLabelTFecha", "Fecha", ColFecha, Qt::AlignLeft},
        {"QRLabelTCtaDebe", "Cta Debe", ColCuentaDebe, Qt::AlignLeft},
        {"QRLabelTCtaHaber", "Cta Haber", ColCuentaHaber, Qt::AlignLeft},
        {"QRLabelTConcepto", "CA", ColConcepto, Qt::AlignLeft},
        {"QRLabelTAmpliacion", "Ampliación", ColAmpliacion, Qt::AlignLeft},
        {"QRLabelTDocumento", "Documento", ColDocumento, Qt::AlignLeft},
        {"QRLabelTImporteDebe", "Importe DEBE", ColImporteDebe, Qt::AlignRight},
        {"QRLabelTImporteHaber", "Importe HABER", ColImporteHaber, Qt::AlignRight},
    };
    // Element names are plain ASCII and are read as Latin-1. Captions such as "Ampliación" contain
    // accented letters, so they are read as UTF-8.
    for (const auto& titulo : titulos) {
        auto& label = cabecera.add<report::ReportLabel>(
            QString::fromLatin1(titulo.nombre), En(titulo.columna, 29.8, 5),
            QString::fromUtf8(titulo.texto));
        label.setFont(Arial(8, true));
        label.setAlignment(titulo.alineacion);
    }

    // The origin of the lines on the page: a run that mixes origins keeps the first one known.
    cabecera.setBeforePrint([this](report::BandPrint& impresion) {
        // Nothing changes on a page with no row, or when the listing shows no origin. A code other
        // than V, C, R or P leaves the label with its previous text, which is "Ventas" at the
        // start.
        if (impresion.row.isEmpty() || !m_descripcion.ConProcedencia)
            return;
        const QString origen = impresion.row.value(QStringLiteral("Procedencia")).toString();
        report::ReportLabel& etiquetaOrigen = etiqueta(QStringLiteral("QRLabelProcedencia"));
        if (origen == QLatin1String("V"))
            etiquetaOrigen.setText(QStringLiteral("ventas"));
        else if (origen == QLatin1String("C"))
            etiquetaOrigen.setText(QStringLiteral("Cobros"));
        else if (origen == QLatin1String("R"))
            etiquetaOrigen.setText(QStringLiteral("Remesas"));
        else if (origen == QLatin1String("P"))
            etiquetaOrigen.setText(QStringLiteral("Pagos"));
    });
}

void TFormListadoApuntes::crearDetalle()
{
    // The type group is added before the document group. Each group header is an empty 1 mm band,
    // and the group names are the ones crearPieTipo and crearPieGrupo look up.
    if (m_descripcion.GrupoTipoFactura) {
        report::ReportGroup& tipo = m_informe.addGroup(QStringLiteral("QRGroupCabeceraGrupoAB"),
                                                       QStringLiteral("TipoFactura"));
        tipo.header().setName(QStringLiteral("QRGroupCabeceraGrupoAB"));
        tipo.header().setHeight(1);
    }
    // CampoGrupo is the field on which a new document group starts; by default it is FacturaVenta.
    if (m_descripcion.GrupoDocumento) {
        report::ReportGroup& grupo = m_informe.addGroup(QStringLiteral("QRGroupFactura"),
                                                        m_descripcion.CampoGrupo);
        grupo.header().setName(QStringLiteral("QRGroupFactura"));
        grupo.header().setHeight(1);
    }

    report::ReportBand& detalle = m_informe.detail();
    detalle.setName(QStringLiteral("QRBandDetalle"));
    detalle.setHeight(4);
    auto& fecha = detalle.add<report::ReportDataText>(QStringLiteral("QRDBTextFecha"),
                                                      En(ColFecha, 0, 4),
                                                      QStringLiteral("FechaFactura"));
    // A null date prints empty instead of going through the general value formatter.
    fecha.setFormatter([](const QVariant& valor) {
        return valor.isNull() ? QString() : fmt::DateToStr(valor.toDate());
    });
    // The account and amount labels are not bound to fields. For each line, the before-print
    // handler fills one side and blanks the other.
    detalle.add<report::ReportLabel>(QStringLiteral("QRLabelCuentaDebe"), En(ColCuentaDebe, 0, 4));
    detalle.add<report::ReportLabel>(QStringLiteral("QRLabelCuentaHaber"), En(ColCuentaHaber, 0, 4));
    detalle.add<report::ReportDataText>(QStringLiteral("QRDBTextConcepto"), En(ColConcepto, 0, 4),
                                        QStringLiteral("CodigoConcepto"));
    detalle.add<report::ReportDataText>(QStringLiteral("QRDBTextAmpliacion"),
                                        En(ColAmpliacion, 0, 4), QStringLiteral("AmpliacionTotal"));
    auto& documento = detalle.add<report::ReportDataText>(QStringLiteral("QRDBTextDocumento"),
                                                          En(ColDocumento, 0, 4),
                                                          QStringLiteral("Documento"));
    // A missing document number converts to 0 and prints as eight zeros.
    documento.setFormatter([](const QVariant& valor) {
        return fmt::FormatFloat(MascaraDocumento, valor.toDouble());
    });
    detalle.add<report::ReportLabel>(QStringLiteral("QRLabelImporteDebe"), En(ColImporteDebe, 0, 4))
        .setAlignment(Qt::AlignRight);
    detalle.add<report::ReportLabel>(QStringLiteral("QRLabelImporteHaber"), En(ColImporteHaber, 0, 4))
        .setAlignment(Qt::AlignRight);

    detalle.setBeforePrint([this](report::BandPrint& impresion) {
        const report::ReportRow& linea = impresion.row;
        // Lines of another invoice type than the first print in italics.
        QFont fuente = Arial(7);
        fuente.setItalic(m_descripcion.GrupoTipoFactura
                         && linea.value(QStringLiteral("TipoFactura")).toInt() != 0);
        // Every text element is reset on each line, so an italic line never leaves the next one in
        // italics or in another colour.
        for (const auto& elemento : impresion.band.elements())
            if (auto* texto = dynamic_cast<report::ReportText*>(elemento.get())) {
                texto->setFont(fuente);
                texto->setColor(Qt::black);
            }
        const QString cuenta = linea.value(QStringLiteral("CuentaContable")).toString();
        // The amount is read as a double, so a null amount adds 0 to every total.
        const double importe = linea.value(QStringLiteral("ImporteApunte")).toDouble();
        report::ReportLabel& cuentaDebe = etiqueta(QStringLiteral("QRLabelCuentaDebe"));
        report::ReportLabel& cuentaHaber = etiqueta(QStringLiteral("QRLabelCuentaHaber"));
        report::ReportLabel& importeDebe = etiqueta(QStringLiteral("QRLabelImporteDebe"));
        report::ReportLabel& importeHaber = etiqueta(QStringLiteral("QRLabelImporteHaber"));
        // A DebeHaber other than 0 puts the line on the credit side. For example, a line of 100
        // with DebeHaber 1 shows its account and 100,00 under HABER, blanks both debit labels, and
        // adds 100 to the group, transfer and type credit totals.
        if (linea.value(QStringLiteral("DebeHaber")).toInt() != 0) {
            cuentaHaber.setText(cuenta);
            importeHaber.setText(Importe(importe));
            cuentaDebe.setText({});
            importeDebe.setText({});
            TotalApunteHaber += importe;
            TotalTraspasoHaber += importe;
            TotalTraspasoHaberAB += importe;
        } else {
            cuentaDebe.setText(cuenta);
            importeDebe.setText(Importe(importe));
            cuentaHaber.setText({});
            importeHaber.setText({});
            TotalApunteDebe += importe;
            TotalTraspasoDebe += importe;
            TotalTraspasoDebeAB += importe;
        }
    });
}

namespace {

// A caption and the debit and credit totals in their columns.
void Totales(report::ReportBand& banda, const QString& titulo, const QString& nombreTitulo,
             const QString& nombreDebe, const QString& nombreHaber, double y)
{
    // The caption is 60 mm wide and starts at the Ampliación column. The two amounts sit
    // right-aligned in the amount columns, all 4.5 mm tall at height y.
    banda.add<report::ReportLabel>(nombreTitulo, QRectF(ColAmpliacion.x, y, 60, 4.5), titulo)
        .setFont(Arial(8, true));
    for (const auto& [nombre, columna] : {std::pair{nombreDebe, ColImporteDebe},
                                          std::pair{nombreHaber, ColImporteHaber}}) {
        auto& total = banda.add<report::ReportLabel>(nombre, En(columna, y, 4.5));
        total.setFont(Arial(8, true));
        total.setAlignment(Qt::AlignRight);
    }
}

} // namespace

// The sums of one document: of type 0 in bold, of any other in bold italics marked " # ".
void TFormListadoApuntes::crearPieGrupo()
{
    // The document group exists only when GrupoDocumento is set, and crearPies calls this only in
    // that case.
    report::ReportBand& pieGrupo = m_informe.group(QStringLiteral("QRGroupFactura")).footer();
    pieGrupo.setName(QStringLiteral("QRBandPieGrupo"));
    pieGrupo.setHeight(8);
    // Two 0.6 mm lines, centred at 0.5 and 1.2 mm and 49 mm wide from x 151, underline both amount
    // columns (24 + 1 + 24).
    for (const auto& [nombre, y] : {std::pair{"QRShapeRaya1", 0.5}, std::pair{"QRShapeRaya2", 1.2}})
        pieGrupo.add<report::ReportShape>(QString::fromLatin1(nombre),
                                          QRectF(ColImporteDebe.x, y - 0.3, 49, 0.6),
                                          report::ReportShape::Shape::HorizontalLine);
    Totales(pieGrupo, QStringLiteral("Total Apunte ......"), QStringLiteral("QRLabelTituloApunte"),
            QStringLiteral("QRLabelTotalApunteDebe"), QStringLiteral("QRLabelTotalApunteHaber"), 2.5);
    // The " # " mark sits in the document column; only listings grouped by type have it.
    if (m_descripcion.GrupoTipoFactura)
        pieGrupo.add<report::ReportLabel>(QStringLiteral("QRLabelApunteAB"),
                                          QRectF(ColDocumento.x, 2.5, 10, 4.5));
    // A side without lines in the group shows 0,00: the labels are written from the group's
    // own sums here, never left with the previous group's text.
    pieGrupo.setBeforePrint([this](report::BandPrint& impresion) {
        // TipoB is always false when the listing is not grouped by type, so the footer then prints
        // in upright bold.
        const bool TipoB = m_descripcion.GrupoTipoFactura
                           && impresion.row.value(QStringLiteral("TipoFactura")).toInt() != 0;
        QFont fuente = Arial(8, true);
        fuente.setItalic(TipoB);
        etiqueta(QStringLiteral("QRLabelTituloApunte")).setFont(fuente);
        for (const auto& [nombre, valor] :
             {std::pair{QStringLiteral("QRLabelTotalApunteDebe"), TotalApunteDebe},
              std::pair{QStringLiteral("QRLabelTotalApunteHaber"), TotalApunteHaber}}) {
            report::ReportLabel& total = etiqueta(nombre);
            total.setColor(Qt::black);
            total.setFont(fuente);
            total.setText(Importe(valor));
        }
        if (m_descripcion.GrupoTipoFactura) {
            report::ReportLabel& marca = etiqueta(QStringLiteral("QRLabelApunteAB"));
            marca.setFont(fuente);
            marca.setText(TipoB ? QStringLiteral(" # ") : QStringLiteral("   "));
        }
    });
    // Zeroing after printing rather than before keeps the sums the detail handler gathered for
    // this group until its footer has shown them.
    pieGrupo.setAfterPrint([this](report::BandPrint&) {
        TotalApunteDebe = 0;
        TotalApunteHaber = 0;
    });
}

void TFormListadoApuntes::crearPies()
{
    // Only a listing with document groups has this footer to build.
    if (m_descripcion.GrupoDocumento)
        crearPieGrupo();

    report::ReportBand& sumas = m_informe.summary();
    sumas.setName(QStringLiteral("QRBandSumas"));
    sumas.setHeight(7);
    sumas.setFrame(report::ReportBand::FrameTop | report::ReportBand::FrameBottom);
    // The caption comes from the description ("Total Traspaso" by default). The amounts are
    // written from the transfer totals just before the band prints.
    Totales(sumas, m_descripcion.TituloSumas, QStringLiteral("QRLabelTituloTraspaso"),
            QStringLiteral("QRLabelTotalTraspasoDebe"), QStringLiteral("QRLabelTotalTraspasoHaber"),
            1.2);
    sumas.setBeforePrint([this](report::BandPrint&) {
        etiqueta(QStringLiteral("QRLabelTotalTraspasoDebe")).setText(Importe(TotalTraspasoDebe));
        etiqueta(QStringLiteral("QRLabelTotalTraspasoHaber")).setText(Importe(TotalTraspasoHaber));
    });
    // Printing the preview again starts from zero.
    sumas.setAfterPrint([this](report::BandPrint&) {
        TotalTraspasoDebe = 0;
        TotalTraspasoHaber = 0;
    });

    // Built after the summary, and only when crearDetalle added the type group.
    if (m_descripcion.GrupoTipoFactura)
        crearPieTipo();

    report::ReportBand& pie = m_informe.pageFooter();
    pie.setName(QStringLiteral("QRBandPie"));
    pie.setHeight(8);
    // The page footer holds only an unstretched image of 200 x 6 mm.
    pie.add<report::ReportImage>(QStringLiteral("QRImagePie"), QRectF(0, 1, 200, 6)).setStretch(false);
}

// The sums of one invoice type: type 0 ("A") in bold, any other ("B") in bold italics.
void TFormListadoApuntes::crearPieTipo()
{
    // The type totals gather across every document of the type: the detail handler adds to them on
    // each line, and only this footer's after-print handler zeroes them.
    report::ReportBand& pie = m_informe.group(QStringLiteral("QRGroupCabeceraGrupoAB")).footer();
    pie.setName(QStringLiteral("QRBandPieGrupoAB"));
    pie.setHeight(6);
    pie.add<report::ReportLabel>(QStringLiteral("QRLabelTituloAB"),
                                 QRectF(ColAmpliacion.x, 0.8, 60, 4.5));
    for (const auto& [nombre, columna] :
         {std::pair{QStringLiteral("QRLabelTotalTraspasoDebeAB"), ColImporteDebe},
          std::pair{QStringLiteral("QRLabelTotalTraspasoHaberAB"), ColImporteHaber}})
        pie.add<report::ReportLabel>(nombre, En(columna, 0.8, 4.5)).setAlignment(Qt::AlignRight);
    // TipoA means TipoFactura is 0. Any other value, for example 1 or 2, counts as B and gets the
    // "# Total Trapaso B" caption in italics.
    pie.setBeforePrint([this](report::BandPrint& impresion) {
        const bool TipoA = impresion.row.value(QStringLiteral("TipoFactura")).toInt() == 0;
        QFont fuente = Arial(8, true);
        fuente.setItalic(!TipoA);
        etiqueta(QStringLiteral("QRLabelTituloAB"))
            .setText(TipoA ? QStringLiteral("  Total Trapaso A ...")
                           : QStringLiteral("# Total Trapaso B ..."));
        // The caption is in this list only to get the same font and colour. Its 0.0 is never
        // written, because the name check skips it.
        for (const auto& [nombre, valor] :
             {std::pair{QStringLiteral("QRLabelTituloAB"), 0.0},
              std::pair{QStringLiteral("QRLabelTotalTraspasoDebeAB"), TotalTraspasoDebeAB},
              std::pair{QStringLiteral("QRLabelTotalTraspasoHaberAB"), TotalTraspasoHaberAB}}) {
            report::ReportLabel& label = etiqueta(nombre);
            label.setFont(fuente);
            label.setColor(Qt::black);
            if (nombre != QLatin1String("QRLabelTituloAB"))
                label.setText(Importe(valor));
        }
    });
    // Zeroed after printing, so the next type's sums start from 0.
    pie.setAfterPrint([this](report::BandPrint&) {
        TotalTraspasoDebeAB = 0;
        TotalTraspasoHaberAB = 0;
    });
}

report::ReportDocument TFormListadoApuntes::Preparar()
{
    // The report reads the table through its cursor: controls bound to it need not follow
    // every row, and see the table again once the pages are laid out.
    struct SinControles {
        db::DataSet& tabla;
        // Controls are disabled on entry and enabled again by the destructor when Preparar
        // returns, even if layout throws.
        explicit SinControles(db::DataSet& t) : tabla(t) { tabla.DisableControls(); }
        ~SinControles() { tabla.EnableControls(); }
    } sinControles(m_lineas);
    // Layout runs the band handlers, so the totals grow and are zeroed again during this call.
    return m_informe.layout();
}

void TFormListadoApuntes::Preview(QWidget* parent)
{
    // The preview window lives on the stack and is destroyed when ejecutarModal returns. The
    // document is laid out before the window shows.
    TQRStandardPreview ventana(parent);
    ventana.setDocument(Preparar());
    ventana.setWindowState(Qt::WindowMaximized);
    ventana.zoomToPageWidth();
    ui::ejecutarModal(ventana);
}
