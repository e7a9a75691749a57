/*
 * Flattens the document's pages into band lists and searches their texts page by page.
 */
#include "report/ReportDocument.h"

#include <algorithm>

namespace report {

std::vector<PrintedBand> ReportDocument::bands() const
{
    std::vector<PrintedBand> result;
    for (const ReportPage& page : pages)
        result.insert(result.end(), page.bands.begin(), page.bands.end());
    return result;
}

std::vector<PrintedBand> ReportDocument::bands(BandKind kind) const
{
    std::vector<PrintedBand> result;
    for (const ReportPage& page : pages)
        for (const PrintedBand& band : page.bands)
            if (band.kind == kind)
                result.push_back(band);
    return result;
}

int ReportDocument::findText(const QString& text, int afterPage) const
{
    // 0 means not found, since pages are numbered from 1.
    if (text.isEmpty() || pages.empty())
        return 0;
    const int count = pageCount();
    for (int step = 1; step <= count; ++step) {
        // Starts after afterPage and wraps: with 5 pages and afterPage 4 the order is 5, 1, 2, 3,
        // 4; a negative afterPage counts as 0.
        const int number = (std::max(afterPage, 0) + step - 1) % count + 1;
        for (const PrintedBand& band : pages[static_cast<std::size_t>(number - 1)].bands)
            for (const QString& shown : band.texts())
                if (shown.contains(text, Qt::CaseInsensitive))
                    return number;
    }
    return 0;
}

} // namespace report
