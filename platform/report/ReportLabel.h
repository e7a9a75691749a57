#pragma once

#include "report/ReportText.h"

namespace report {

// A fixed text; before-print hooks change it to show values computed in code.
class ReportLabel : public ReportText {
public:
    ReportLabel(QString name, const QRectF& geometry, QString text = {});

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    QString textFor(const ElementContext& context) const override;

private:
    QString m_text;
};

} // namespace report
