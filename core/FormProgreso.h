#pragma once

#include <QDialog>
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
};

extern QPointer<TFormProgreso> FormProgreso;
