/*
 * Keeps the eight save formats in one table, in FormatoInforme order. From that table it derives
 * the dialog's filters, the extension for a selected filter, and the format of a typed extension.
 */
#include "preview/FormatosInforme.h"

#include <array>

namespace {

// Row order must match FormatoInforme, because FormatoDeExtension turns a row's index straight
// into the enumeration value.
struct Formato {
    const char* filtro;
    const char* extension;
};

// The filter texts keep the management program's spelling (no blank before the first
// parenthesis): users recognise the list.
constexpr std::array<Formato, NumeroFormatosInforme> Formatos{{
    {"Fichero QuickReport(*.QRP)", ".QRP"},
    {"Documento HTML (*.HTM)", ".HTM"},
    {"Documento PDF (*.PDF)", ".PDF"},
    {"Fichero RTF (*.RTF)", ".RTF"},
    {"Hoja de Excel (*.XLS)", ".XLS"},
    {"Fichero de texto (*.TXT)", ".TXT"},
    {"Documento QRX (XML) (*.QRX)", ".QRX"},
    {"Delimitado por comas (*.CSV)", ".CSV"},
}};

constexpr int IndicePDF = 2;
constexpr int IndiceHTML = 1;

} // namespace

QStringList FiltrosGuardarInforme()
{
    QStringList filtros;
    for (const Formato& formato : Formatos)
        filtros << QString::fromUtf8(formato.filtro);
    return filtros;
}

QString ExtensionDelFiltro(int indice)
{
    // The HTML filter gives ".HTML", which no row holds; FormatoDeExtension maps it back to HTM.
    if (indice == IndiceHTML)
        return QStringLiteral(".HTML");
    // The -1 that QStringList::indexOf returns for an unknown filter lands here and gives ".PDF".
    if (indice < 0 || indice >= NumeroFormatosInforme)
        indice = IndicePDF;
    return QString::fromLatin1(Formatos[static_cast<std::size_t>(indice)].extension);
}

std::optional<int> IndiceDeExtension(const QString& extension)
{
    // The comparison is exact and case-sensitive, so ".pdf" gives nullopt.
    for (int i = 0; i < NumeroFormatosInforme; ++i)
        if (extension == QLatin1String(Formatos[static_cast<std::size_t>(i)].extension))
            return i;
    return std::nullopt;
}

std::optional<FormatoInforme> FormatoDeExtension(const QString& extension)
{
    // "pdf", ".Pdf" and ".PDF" all become ".PDF", which is found at index 2, PDF.
    QString buscada = extension.toUpper();
    if (!buscada.startsWith(QLatin1Char('.')))
        buscada.prepend(QLatin1Char('.'));
    if (buscada == QLatin1String(".HTML"))
        return FormatoInforme::HTM;
    if (const auto indice = IndiceDeExtension(buscada))
        return static_cast<FormatoInforme>(*indice);
    return std::nullopt;
}
