/*
 * Shows a progress window's wait in a label and a stop button that the wait borrows but does not
 * own. The first show of a wait saves the label's text and shows the button, and end puts both
 * back. Each new text is shortened where single words are too wide, and the window is grown to
 * hold its wrapped lines. Both show and end pump pending messages through procesarMensajes, so a
 * run that calls show repeatedly while polling keeps the window responsive.
 */
#include "ui/StoppableWait.h"

#include "ui/EventLoop.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStringList>

namespace ui {

// Making the label the QObject parent means the wait is deleted together with the label.
StoppableWait::StoppableWait(QLabel& label, QAbstractButton& stop)
    : QObject(&label), m_label(label), m_stop(stop)
{
    m_label.setWordWrap(true);
    m_stop.hide();
    // The click only sets a flag; the run notices it by polling stopRequested.
    connect(&m_stop, &QAbstractButton::clicked, this, [this] { m_stopRequested = true; });
}

void StoppableWait::show(const QString& text)
{
    // Only the first show of a wait saves the label's text, so a later text replacing the first is
    // never mistaken for the label's own.
    if (!m_waiting) {
        m_waiting = true;
        m_labelBefore = m_label.text();
        m_text.clear();
        m_stop.show();
    }
    // An unchanged text skips the refit, so repeated polling calls only let messages through.
    if (text != m_text) {
        m_text = text;
        growWindow();
        const QString shown = fitted(text);
        m_label.setText(shown);
        m_label.setToolTip(shown == text ? QString() : text);
        // The second growth covers the height the new wrapped lines need.
        growWindow();
    }
    procesarMensajes();
}

void StoppableWait::end()
{
    if (m_waiting) {
        m_waiting = false;
        m_text.clear();
        m_label.setText(m_labelBefore);
        m_label.setToolTip(QString());
        m_stop.hide();
    }
    procesarMensajes();
}

QString StoppableWait::fitted(const QString& text) const
{
    const QFontMetrics metrics(m_label.font());
    // For example, a contents width of 300 with margin 5 and indent 0 leaves 290 for a word.
    const int width = m_label.contentsRect().width() - 2 * m_label.margin() - 2 * m_label.indent();
    // Before the label has been laid out, its width can be zero or less; the text is then shown as
    // it is.
    if (width <= 0)
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // The split is at single spaces, so only over-wide words are shortened and line wrapping
        // is left to the label.
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words)
            if (metrics.horizontalAdvance(word) > width)
                word = metrics.elidedText(word, Qt::ElideMiddle, width);
        line = words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

void StoppableWait::growWindow()
{
    // The label needs the height its wrapped lines take at its width; the window grows by what
    // it lacks, again while its layout shares the growth with its other rows.
    QWidget* window = m_label.window();
    // There are at most four rounds, so a layout that never gives the label its height still
    // stops. If the label needs 80 pixels and has 60, the window grows by 20.
    for (int tries = 0; tries < 4; ++tries) {
        const int lacking = m_label.heightForWidth(m_label.width()) - m_label.height();
        if (lacking <= 0)
            return;
        window->resize(window->width(), window->height() + lacking);
        if (QLayout* layout = window->layout())
            layout->activate();
    }
}

} // namespace ui
