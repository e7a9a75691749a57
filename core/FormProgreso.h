#pragma once

#include "ui/LockWait.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class StoppableWait;
}

// The progress window of the transfer loops, shown without being modal: the caller writes the
// label and the bar while it loops and frees the window at the end. While the run waits (for
// another delivery into its folder, or for rows another workstation holds) the label says so and
// its stop button ("Detener") shows. Escape and the window's close button are "Detener" too: the
// window stays until its run ends, so a wait never goes on unseen.
class TFormProgreso : public QDialog, public ui::WaitDisplay {
    Q_OBJECT
public:
    explicit TFormProgreso(QWidget* parent = nullptr);
    ~TFormProgreso() override;

    QLabel* LabelMensaje;
    QProgressBar* ProgressBar;
    // Shown only while the run waits; asks it to stop.
    QPushButton* BotonDetener;

    // ui::WaitDisplay: the label says what the run waits for and "Detener" shows.
    void showWait(const QString& text) override;
    void endWait() override;
    bool stopRequested() const override;

    // Shows texto and lets pending messages through, at most every tenth of a second (the
    // first time at once): a run goes through thousands of documents a second, and laying out
    // and painting the label for each cost more than the document itself.
    void Mensaje(const QString& texto);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QElapsedTimer m_refresco;
    ui::StoppableWait* m_espera;
};

extern QPointer<TFormProgreso> FormProgreso;

// A wait of a step that shows no progress of its own (the marks after a direct posting): its
// progress window appears, over `padre`, only once the step waits for rows another workstation
// holds, and stays until the step ends.
class EsperaConProgreso : public ui::WaitDisplay {
public:
    explicit EsperaConProgreso(QWidget* padre = nullptr) : m_padre(padre) {}
    ~EsperaConProgreso() override;

    void showWait(const QString& text) override;
    void endWait() override;
    bool stopRequested() const override { return m_ventana && m_ventana->stopRequested(); }
    // Null until the step first waited.
    TFormProgreso* Ventana() const { return m_ventana.get(); }

private:
    QWidget* m_padre;
    std::unique_ptr<TFormProgreso> m_ventana;
};
