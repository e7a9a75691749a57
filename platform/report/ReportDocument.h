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
};

} // namespace report
