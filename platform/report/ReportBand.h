#pragma once

#include "report/BandKind.h"
#include "report/BandPrint.h"
#include "report/ReportElement.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace report {

// A band: a strip of the page as wide as the space between the margins, holding elements.
// Its height is the designed height, grown to fit word-wrapped texts.
class ReportBand {
public:
    using Hook = std::function<void(BandPrint&)>;
    enum FrameEdge { FrameTop = 1, FrameBottom = 2, FrameLeft = 4, FrameRight = 8 };

    ReportBand(BandKind kind, QString name, double heightMm = 0);
    ~ReportBand();
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    BandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Rules along the band's edges (FrameEdge flags).
    int frame() const { return m_frame; }
    void setFrame(int edges, const QColor& color = Qt::black, double widthMm = 0.2);
    QColor frameColor() const { return m_frameColor; }
    double frameWidth() const { return m_frameWidth; }

    // Adds an element built from the arguments; the band owns it.
    template <class T, class... Args>
    T& add(Args&&... args)
    {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *element;
        m_elements.push_back(std::move(element));
        return result;
    }
    ReportElement* find(const QString& name) const;
    const std::vector<std::unique_ptr<ReportElement>>& elements() const { return m_elements; }

    // Both run while the report is laid out, never while it is painted.
    void setBeforePrint(Hook hook) { m_beforePrint = std::move(hook); }
    void setAfterPrint(Hook hook) { m_afterPrint = std::move(hook); }
    const Hook& beforePrint() const { return m_beforePrint; }
    const Hook& afterPrint() const { return m_afterPrint; }

private:
    BandKind m_kind;
    QString m_name;
    double m_height;
    bool m_enabled = true;
    int m_frame = 0;
    QColor m_frameColor = Qt::black;
    double m_frameWidth = 0.2;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
    Hook m_beforePrint;
    Hook m_afterPrint;
};

} // namespace report
