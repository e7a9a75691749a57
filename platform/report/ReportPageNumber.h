#pragma once

#include "report/ReportText.h"

namespace report {

// The page number: in the pattern, "%1" becomes the page and "%2" the number of pages
// ("Página %1 de %2"). Resolved after the whole report is laid out.
class ReportPageNumber : public ReportText {
public:
    ReportPageNumber(QString name, const QRectF& geometry, QString pattern = QStringLiteral("%1"));

    QString textFor(const ElementContext& context) const override;

protected:
    std::optional<QString> pagePattern() const override { return m_pattern; }

private:
    QString m_pattern;
};

} // namespace report
