#pragma once

#include "report/PrintedBand.h"

#include <QSizeF>

#include <vector>

namespace report {

struct ReportPage {
    int number = 0;         // 1-based
    QSizeF paperSize;       // mm
    std::vector<PrintedBand> bands;
};

// A laid-out report: pages of positioned items, ready to paint as many times as needed.
// Painting reads it only; every text and total in it was fixed by the layout.
struct ReportDocument {
    std::vector<ReportPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // Every printed band in print order, across pages.
    std::vector<PrintedBand> bands() const;
    // Only the bands of one kind, in print order.
    std::vector<PrintedBand> bands(BandKind kind) const;
    // The first page after afterPage (1-based; 0 searches from the start), going round to the
    // first page, whose texts contain text without regard to case; 0 when none does.
    int findText(const QString& text, int afterPage) const;
};

} // namespace report
