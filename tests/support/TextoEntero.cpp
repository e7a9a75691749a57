/*
 * Checks that a label shows a given text whole, as a person would read it. The label must show the
 * text itself, or a shortened form with an ellipsis whose tooltip holds the text. Each line of
 * what it shows is then measured in the label's font against its contents area less its margin. A
 * line that fits counts as one line. A line too wide either fails at once, when word wrap is off,
 * or is wrapped at that width and counted by height.
 */
#include "TextoEntero.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>

namespace test {

QString TextoNoEntero(const QLabel& label, const QString& texto)
{
    const QString mostrado = label.text();
    // Otherwise the label is accepted only when it contains the ellipsis character and its tooltip
    // holds the full text.
    if (mostrado != texto && (label.toolTip() != texto || !mostrado.contains(QChar(0x2026))))
        return QStringLiteral("the label says \"%1\" (tooltip \"%2\")").arg(mostrado, label.toolTip());
    const QRect area = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                                     -label.margin());
    const QFontMetrics metrics(label.font());
    // The lines the text takes at the label's width: a line that fits is one.
    int lineas = 0;
    int ancho = 0;
    for (const QString& linea : mostrado.split(QLatin1Char('\n'))) {
        const int una = metrics.horizontalAdvance(linea);
        if (una <= area.width()) {
            ++lineas;
            ancho = std::max(ancho, una);
            continue;
        }
        if (!label.wordWrap())
            return QStringLiteral("\"%1\" is %2 wide, the label %3").arg(linea).arg(una).arg(area.width());
        const QRect partida = metrics.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, linea);
        // The wrapped height is rounded up to whole lines; with a line spacing of 16, a height of
        // 35 gives (35 + 15) / 16 = 3 lines.
        lineas += (partida.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing();
        ancho = std::max(ancho, partida.width());
    }
    const int alto = lineas * metrics.lineSpacing();
    if (ancho > area.width() || alto > area.height())
        return QStringLiteral("\"%1\" needs %2x%3, the label has %4x%5")
            .arg(mostrado)
            .arg(ancho)
            .arg(alto)
            .arg(area.width())
            .arg(area.height());
    return {};
}

} // namespace test
