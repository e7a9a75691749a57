#pragma once

#include "seam/TerminationRequest.h"

#include <QObject>
#include <QString>

class QAbstractButton;
class QLabel;

namespace ui {

// A progress window's wait for something outside its run (another workstation's entry, another
// delivery into the same folder): while it lasts the window's label says what is awaited and
// its stop button shows; a click on the button asks the run to stop. Every call lets pending
// messages through, so the window answers while the run waits. The label, the button and its
// text belong to the window; the wait only switches them.
//
// The text is shown whole: the label wraps it and the window grows to hold its lines; a word
// too wide for the label (a folder's path) is shortened in its middle, and the whole text is
// the label's tooltip then.
class StoppableWait : public QObject {
    Q_OBJECT
public:
    // The button is hidden until a wait begins.
    StoppableWait(QLabel& label, QAbstractButton& stop);

    // Shows `text` and the stop button (the label's own text kept for end()); while already
    // waiting, a new text replaces the shown one. Lets messages through.
    void show(const QString& text);
    // The label's own text and no button again.
    void end();
    bool waiting() const { return m_waiting; }

    // Whether the person asked the run to stop (the button, or the window's own way to say so).
    // A program asked to end stops its waits as the button does.
    bool stopRequested() const { return m_stopRequested || terminationRequested(); }
    void requestStop() { m_stopRequested = true; }

private:
    // `text` with every word wider than the label shortened in its middle.
    QString fitted(const QString& text) const;
    // The window made tall enough for the label's lines.
    void growWindow();

    QLabel& m_label;
    QAbstractButton& m_stop;
    QString m_labelBefore;
    QString m_text;
    bool m_waiting = false;
    bool m_stopRequested = false;
};

} // namespace ui
