#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>

namespace report {

// A4 paper in either orientation, margins in millimetres (left, top, right, bottom).
struct PageSetup {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};

    QSizeF paperSize() const
    {
        return orientation == QPageLayout::Portrait ? QSizeF(210, 297) : QSizeF(297, 210);
    }
    double contentWidth() const
    {
        return paperSize().width() - margins.left() - margins.right();
    }
};

} // namespace report
