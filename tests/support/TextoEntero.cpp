#include "TextoEntero.h"

#include <QFontMetrics>
#include <QLabel>

namespace test {

QString TextoNoEntero(const QLabel& label, const QString& texto)
{
    const QString mostrado = label.text();
    if (mostrado != texto && (label.toolTip() != texto || !mostrado.contains(QChar(0x2026))))
        return QStringLiteral("the label says \"%1\" (tooltip \"%2\")").arg(mostrado, label.toolTip());
    const QRect area = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                                     -label.margin());
    const QFontMetrics metrics(label.font());
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect necesario = metrics.boundingRect(area, flags, mostrado);
    if (necesario.width() > area.width() || necesario.height() > area.height())
        return QStringLiteral("\"%1\" needs %2x%3, the label has %4x%5")
            .arg(mostrado)
            .arg(necesario.width())
            .arg(necesario.height())
            .arg(area.width())
            .arg(area.height());
    return {};
}

} // namespace test
