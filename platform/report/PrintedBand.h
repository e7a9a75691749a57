#pragma once

#include "report/BandKind.h"
#include "report/PrintedItem.h"

#include <QStringList>

#include <vector>

namespace report {

// A band as it was placed on a page: what it printed, where, for which group.
struct PrintedBand {
    BandKind kind = BandKind::Detail;
    QString name;
    int groupLevel = -1;    // group headers and footers: 0 is the outermost group
    int page = 0;           // 1-based
    double top = 0;         // mm from the top of the paper
    double height = 0;      // mm, after growth
    std::vector<PrintedItem> items;

    // The text of the named text item; ReportError when the band printed none by that name.
    QString text(const QString& itemName) const;
    // The texts of the band's text items, in element order.
    QStringList texts() const;
};

} // namespace report
