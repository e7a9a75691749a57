/*
 * Reads a laid-out band's text items, skipping its shapes, lines and images.
 */
#include "report/PrintedBand.h"

#include "report/ReportError.h"

namespace report {

QString PrintedBand::text(const QString& itemName) const
{
    // When several text items share the name, the first one wins.
    for (const PrintedItem& item : items)
        if (item.kind == PrintedItem::Kind::Text && item.name == itemName)
            return item.text();
    throw ReportError("Band " + name.toStdString() + " printed no text "
                      + itemName.toStdString());
}

QStringList PrintedBand::texts() const
{
    QStringList result;
    for (const PrintedItem& item : items)
        if (item.kind == PrintedItem::Kind::Text)
            result.append(item.text());
    return result;
}

} // namespace report
