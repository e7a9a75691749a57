#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class StoppableWait;
}

// The progress window of the transfer loops, shown without being modal: the caller writes the
// label and the bar while it loops and frees the window at the end. While the run waits for
// another delivery it says so and shows its stop button ("Detener").
class TFormProgreso : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgreso(QWidget* parent = nullptr);

    QLabel* LabelMensaje;
    QProgressBar* ProgressBar;
    QPushButton* BotonDetener;

    // Shows texto and lets pending messages through, at most every tenth of a second (the
    // first time at once): a run goes through thousands of documents a second, and laying out
    // and painting the label for each cost more than the document itself.
    void Mensaje(const QString& texto);

    // The run waits: the label says `texto` and the stop button shows; pending messages are let
    // through. False once the person asked to stop.
    bool Esperando(const QString& texto);
    // The wait is over: the label's earlier text and no button.
    void FinEspera();

private:
    QElapsedTimer m_refresco;
    ui::StoppableWait* m_espera;
};

extern QPointer<TFormProgreso> FormProgreso;
