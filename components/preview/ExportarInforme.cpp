/*
 * Saves a finished report to a file in one of eight formats and reads back the program's own QRP
 * format. Each format's bytes are built in memory and handed to Escribir, which replaces the file
 * through os::AtomicFile and turns file errors into ErrorInformeGuardado with their cause. The
 * HTML, QRX and QRP writers are here. The QRP writer (QrpInforme with the item stream operators)
 * and its reader (AbrirInformeQRP) must keep the same field order, because the stream stores
 * values without names.
 */
#include "preview/ExportarInforme.h"

#include "preview/ExportarTexto.h"

#include "CausaError.h"

#include "fmt/Numbers.h"
#include "os/AtomicFile.h"
#include "os/FileOperations.h"
#include "report/ReportDocument.h"
#include "report/ReportPainter.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>

#include <cerrno>
#include <functional>
#include <system_error>

#include <fcntl.h>

namespace {

// A QRP file: this header, then the document through QDataStream at a fixed stream version,
// so a file saved by one build opens in another.
const QByteArray CabeceraQRP = QByteArrayLiteral("TRAVESAN-QRP\n");
// AbrirInformeQRP refuses any other value here. A layout change that kept this number would be
// read with the wrong field order.
constexpr quint32 VersionQRP = 1;
constexpr QDataStream::Version VersionStream = QDataStream::Qt_6_4;

// The file is taken first, so a folder that cannot hold it is told, with its cause, before the
// report is painted; the bytes replace any earlier file all or nothing.
void Escribir(const QString& fichero, const std::function<QByteArray()>& contenido)
{
    // Only os::FileError is translated. Other exceptions thrown while building the content, such
    // as the PDF branch's ErrorInformeGuardado, pass through unchanged.
    try {
        os::AtomicFile salida(fichero);
        salida.write(contenido());
        salida.commit();
    } catch (const os::FileError& error) {
        throw ErrorInformeGuardado(QStringLiteral("No se ha podido escribir el fichero %1: %2.")
                                       .arg(QDir::toNativeSeparators(fichero), CausaError(error)));
    }
}

// Spanish band names for the QRX "tipo" attribute. The empty string is reached only for a value
// outside the listed kinds.
const char* NombreBanda(report::BandKind tipo)
{
    switch (tipo) {
    case report::BandKind::Title: return "Titulo";
    case report::BandKind::PageHeader: return "CabeceraPagina";
    case report::BandKind::ColumnHeader: return "CabeceraColumnas";
    case report::BandKind::GroupHeader: return "CabeceraGrupo";
    case report::BandKind::Detail: return "Detalle";
    case report::BandKind::GroupFooter: return "PieGrupo";
    case report::BandKind::Summary: return "Sumario";
    case report::BandKind::PageFooter: return "PiePagina";
    }
    return "";
}

// XML of the printed text only: an Informe with its page count, a Pagina per page, and a Banda per
// band with its kind and name. Each band holds Texto elements with the item's name and text.
// Lines, shapes and images are left out.
QByteArray QrxInforme(const report::ReportDocument& documento)
{
    QByteArray salida;
    QXmlStreamWriter xml(&salida);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Informe"));
    xml.writeAttribute(QStringLiteral("paginas"), fmt::IntToStr(documento.pageCount()));
    for (const report::ReportPage& pagina : documento.pages) {
        xml.writeStartElement(QStringLiteral("Pagina"));
        xml.writeAttribute(QStringLiteral("numero"), fmt::IntToStr(pagina.number));
        for (const report::PrintedBand& banda : pagina.bands) {
            xml.writeStartElement(QStringLiteral("Banda"));
            xml.writeAttribute(QStringLiteral("tipo"), QString::fromLatin1(NombreBanda(banda.kind)));
            xml.writeAttribute(QStringLiteral("nombre"), banda.name);
            for (const report::PrintedItem& item : banda.items) {
                if (item.kind != report::PrintedItem::Kind::Text)
                    continue;
                xml.writeStartElement(QStringLiteral("Texto"));
                xml.writeAttribute(QStringLiteral("nombre"), item.name);
                xml.writeCharacters(item.text());
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return salida;
}

// Two decimals with a point as separator: any comma from FloatToStrFixed becomes a point, so
// "12,50" gives "12.50mm".
QString Mm(double valor) { return fmt::FloatToStrFixed(valor, 2).replace(QLatin1Char(','), QLatin1Char('.')) + QStringLiteral("mm"); }

QString Escapar(const QString& texto) { return texto.toHtmlEscaped(); }

// An absolutely placed CSS box that treats the rectangle's coordinates as millimetres inside its
// page.
QString Caja(const QRectF& r)
{
    return QStringLiteral("position:absolute;left:%1;top:%2;width:%3;height:%4;")
        .arg(Mm(r.left()), Mm(r.top()), Mm(r.width()), Mm(r.height()));
}

// The box height is the larger of the rectangle's height and line height times the number of
// lines. A rectangle 4 high holding 3 lines of 2 gets 6, so overflow:hidden does not cut wrapped
// lines. Lines are escaped and joined with <br>, and white-space:pre keeps their spaces. Right
// alignment is checked before centre; left is the default.
QString HtmlTexto(const report::PrintedItem& item)
{
    QString estilo = Caja(QRectF(item.rect.left(), item.rect.top(), item.rect.width(),
                                 std::max(item.rect.height(),
                                          item.lineHeight * static_cast<double>(item.lines.size()))));
    estilo += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;white-space:pre;overflow:hidden;")
                  .arg(Escapar(item.font.family()), fmt::IntToStr(item.font.pointSize()),
                       item.color.name());
    if (item.font.bold())
        estilo += QStringLiteral("font-weight:bold;");
    if (item.font.italic())
        estilo += QStringLiteral("font-style:italic;");
    if (item.alignment & Qt::AlignRight)
        estilo += QStringLiteral("text-align:right;");
    else if (item.alignment & Qt::AlignHCenter)
        estilo += QStringLiteral("text-align:center;");
    QStringList lineas;
    for (const QString& linea : item.lines)
        lineas << Escapar(linea);
    return QStringLiteral("<div style=\"%1\">%2</div>").arg(estilo, lineas.join(QStringLiteral("<br>")));
}

// A line becomes a zero-size box drawn with a single border. It is horizontal when its rectangle
// is wider than tall; otherwise, square or point included, it is vertical. normalized turns
// reversed end points into positive sizes. Other shapes use a border-box with a fill when the
// brush is valid, and ellipses get 50% rounding. Pen width 0 draws no border.
QString HtmlForma(const report::PrintedItem& item)
{
    const QString borde = item.penWidth > 0
        ? QStringLiteral("%1 solid %2").arg(Mm(item.penWidth), item.penColor.name())
        : QStringLiteral("none");
    if (item.kind == report::PrintedItem::Kind::Line) {
        const QRectF r = item.rect.normalized();
        if (r.height() < r.width())
            return QStringLiteral("<div style=\"%1border-top:%2\"></div>")
                .arg(Caja(QRectF(r.left(), r.top(), r.width(), 0)), borde);
        return QStringLiteral("<div style=\"%1border-left:%2\"></div>")
            .arg(Caja(QRectF(r.left(), r.top(), 0, r.height())), borde);
    }
    QString estilo = Caja(item.rect) + QStringLiteral("box-sizing:border-box;border:") + borde + QLatin1Char(';');
    if (item.brush.isValid())
        estilo += QStringLiteral("background:%1;").arg(item.brush.name());
    if (item.kind == report::PrintedItem::Kind::Ellipse)
        estilo += QStringLiteral("border-radius:50%;");
    return QStringLiteral("<div style=\"%1\"></div>").arg(estilo);
}

// The image is put inside the page as a base64 PNG data URI. Stretched images fill their box; the
// others use contain, which keeps their proportions.
QString HtmlImagen(const report::PrintedItem& item)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    item.image.save(&buffer, "PNG");
    const QString ajuste = item.stretch ? QStringLiteral("fill") : QStringLiteral("contain");
    return QStringLiteral("<img style=\"%1object-fit:%2\" src=\"data:image/png;base64,%3\">")
        .arg(Caja(item.rect), ajuste, QString::fromLatin1(png.toBase64()));
}

// One white, paper-sized div per page on a grey background, with every item absolutely placed
// inside it. Text and images have their own writers, and every other kind goes to HtmlForma. The
// bytes are UTF-8, as the meta tag declares.
QByteArray HtmlInforme(const report::ReportDocument& documento)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Informe</title>\n"
        "<style>body{background:#808080;margin:0;padding:5mm}"
        ".pagina{position:relative;background:white;margin:0 auto 5mm auto;overflow:hidden}"
        "</style>\n</head>\n<body>\n");
    for (const report::ReportPage& pagina : documento.pages) {
        html += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n")
                    .arg(Mm(pagina.paperSize.width()), Mm(pagina.paperSize.height()));
        for (const report::PrintedBand& banda : pagina.bands)
            for (const report::PrintedItem& item : banda.items) {
                switch (item.kind) {
                case report::PrintedItem::Kind::Text: html += HtmlTexto(item); break;
                case report::PrintedItem::Kind::Image: html += HtmlImagen(item); break;
                default: html += HtmlForma(item); break;
                }
                html += QLatin1Char('\n');
            }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

// The field order here must match operator>> exactly. The kind and alignment are written as
// qint32, and the optional page pattern as a presence flag followed by a string, empty when
// absent.
QDataStream& operator<<(QDataStream& s, const report::PrintedItem& i)
{
    s << static_cast<qint32>(i.kind) << i.name << i.rect << i.lines << i.font << i.color
      << static_cast<qint32>(i.alignment.toInt()) << i.lineHeight << i.wrapped
      << i.pagePattern.has_value() << i.pagePattern.value_or(QString()) << i.penColor
      << i.penWidth << i.brush << i.image << i.stretch;
    return s;
}

QDataStream& operator>>(QDataStream& s, report::PrintedItem& i)
{
    qint32 tipo = 0;
    qint32 alineacion = 0;
    bool tienePatron = false;
    QString patron;
    s >> tipo >> i.name >> i.rect >> i.lines >> i.font >> i.color >> alineacion >> i.lineHeight
        >> i.wrapped >> tienePatron >> patron >> i.penColor >> i.penWidth >> i.brush >> i.image
        >> i.stretch;
    // An unknown kind marks the stream corrupt instead of throwing. The reader's loops then stop,
    // and its final status check rejects the file.
    if (tipo < 0 || tipo > static_cast<qint32>(report::PrintedItem::Kind::Image))
        s.setStatus(QDataStream::ReadCorruptData);
    i.kind = static_cast<report::PrintedItem::Kind>(tipo);
    i.alignment = Qt::Alignment::fromInt(alineacion);
    i.pagePattern = tienePatron ? std::optional<QString>(patron) : std::nullopt;
    return s;
}

// After the header comes the version and page count. Each page holds its number, paper size and
// band count, then its bands. Each band holds its kind, name, group level, page, top, height and
// item count, then its items. Every count comes before its list, so the reader knows how many
// entries to read.
QByteArray QrpInforme(const report::ReportDocument& documento)
{
    QByteArray salida = CabeceraQRP;
    // Append mode starts writing after the header already in the array.
    QDataStream s(&salida, QIODevice::Append);
    s.setVersion(VersionStream);
    s << VersionQRP << static_cast<qint32>(documento.pages.size());
    for (const report::ReportPage& pagina : documento.pages) {
        s << static_cast<qint32>(pagina.number) << pagina.paperSize
          << static_cast<qint32>(pagina.bands.size());
        for (const report::PrintedBand& banda : pagina.bands) {
            s << static_cast<qint32>(banda.kind) << banda.name << static_cast<qint32>(banda.groupLevel)
              << static_cast<qint32>(banda.page) << banda.top << banda.height
              << static_cast<qint32>(banda.items.size());
            for (const report::PrintedItem& item : banda.items)
                s << item;
        }
    }
    return salida;
}

} // namespace

ErrorInformeGuardado::ErrorInformeGuardado(const QString& mensaje)
    : std::runtime_error(mensaje.toStdString())
{
}

// Each format's content is built inside its lambda, so Escribir takes the file before anything is
// painted.
void ExportarInforme(const report::ReportDocument& documento, FormatoInforme formato,
                     const QString& fichero)
{
    switch (formato) {
    case FormatoInforme::PDF:
        Escribir(fichero, [&] {
            // Painted into a temporary file beside it, then written as the other formats are,
            // so a failed write leaves no torn PDF in place of an earlier one.
            const QString temporal = fichero + QStringLiteral(".pdf-tmp");
            QByteArray bytes;
            // Any painting or reading failure is dropped and leaves the bytes empty. Once the
            // temporary file is removed, that raises the general write error.
            try {
                report::ReportPainter::writePdf(documento, temporal);
                QFile pdf(temporal);
                if (pdf.open(QIODevice::ReadOnly))
                    bytes = pdf.readAll();
            } catch (const std::exception&) {
            }
            QFile::remove(temporal);
            if (bytes.isEmpty())
                throw ErrorInformeGuardado(QStringLiteral("No se ha podido escribir el fichero %1.")
                                               .arg(QDir::toNativeSeparators(fichero)));
            return bytes;
        });
        return;
    case FormatoInforme::HTM: Escribir(fichero, [&] { return HtmlInforme(documento); }); return;
    case FormatoInforme::RTF: Escribir(fichero, [&] { return RtfInforme(documento); }); return;
    case FormatoInforme::XLS: Escribir(fichero, [&] { return HojaExcelInforme(documento); }); return;
    case FormatoInforme::TXT: Escribir(fichero, [&] { return TextoPlanoInforme(documento); }); return;
    case FormatoInforme::QRX: Escribir(fichero, [&] { return QrxInforme(documento); }); return;
    case FormatoInforme::CSV: Escribir(fichero, [&] { return CsvInforme(documento); }); return;
    case FormatoInforme::QRP: Escribir(fichero, [&] { return QrpInforme(documento); }); return;
    }
}

// A file is refused when its header or version differs, the page count is negative, a band kind is
// out of range, or the stream is not Ok after reading. Each loop stops once the status fails, so a
// truncated file stops being read early and is then refused.
report::ReportDocument AbrirInformeQRP(const QString& fichero)
{
    // Opened by the system's call, whose error code tells the cause in Spanish (QFile keeps
    // only the system's English text).
    const int descriptor = ::open(QFile::encodeName(fichero).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw ErrorInformeGuardado(
            QStringLiteral("No se ha podido leer el fichero %1: %2.")
                .arg(QDir::toNativeSeparators(fichero),
                     CausaError(std::error_code(errno, std::generic_category()), OperacionSistema::Leer)));
    QFile entrada;
    // AutoCloseHandle lets the QFile close the descriptor when it is destroyed, on error exits
    // too.
    entrada.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const auto noValido = [&fichero] {
        return ErrorInformeGuardado(
            QStringLiteral("El fichero %1 no es un informe guardado por este programa").arg(fichero));
    };
    // The header is read before the stream is set up. A shorter file returns fewer bytes and fails
    // the comparison.
    if (entrada.read(CabeceraQRP.size()) != CabeceraQRP)
        throw noValido();
    QDataStream s(&entrada);
    s.setVersion(VersionStream);
    quint32 version = 0;
    qint32 paginas = 0;
    s >> version >> paginas;
    if (version != VersionQRP || paginas < 0)
        throw noValido();
    report::ReportDocument documento;
    for (qint32 p = 0; p < paginas && s.status() == QDataStream::Ok; ++p) {
        report::ReportPage pagina;
        qint32 numero = 0;
        qint32 bandas = 0;
        s >> numero >> pagina.paperSize >> bandas;
        pagina.number = numero;
        for (qint32 b = 0; b < bandas && s.status() == QDataStream::Ok; ++b) {
            report::PrintedBand banda;
            qint32 tipo = 0, nivel = 0, enPagina = 0, items = 0;
            s >> tipo >> banda.name >> nivel >> enPagina >> banda.top >> banda.height >> items;
            if (tipo < 0 || tipo > static_cast<qint32>(report::BandKind::PageFooter))
                throw noValido();
            banda.kind = static_cast<report::BandKind>(tipo);
            banda.groupLevel = nivel;
            banda.page = enPagina;
            for (qint32 i = 0; i < items && s.status() == QDataStream::Ok; ++i) {
                report::PrintedItem item;
                s >> item;
                banda.items.push_back(std::move(item));
            }
            pagina.bands.push_back(std::move(banda));
        }
        documento.pages.push_back(std::move(pagina));
    }
    if (s.status() != QDataStream::Ok)
        throw noValido();
    return documento;
}
