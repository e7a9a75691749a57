#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

class QLabel;
class QProgressBar;

// The progress window of the transfer loops, shown without being modal: the caller writes the
// label and the bar while it loops and frees the window at the end.
class TFormProgreso : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgreso(QWidget* parent = nullptr);

    QLabel* LabelMensaje;
    QProgressBar* ProgressBar;

    // Shows texto and lets pending messages through, at most every tenth of a second (the
    // first time at once): a run goes through thousands of documents a second, and laying out
    // and painting the label for each cost more than the document itself.
    void Mensaje(const QString& texto);

private:
    QElapsedTimer m_refresco;
};

extern QPointer<TFormProgreso> FormProgreso;
