#include "report/ReportDocument.h"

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

} // namespace report
