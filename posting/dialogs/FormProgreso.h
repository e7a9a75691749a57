#pragma once

#include "ui/LockWait.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class StoppableWait;
}

namespace Asentra {

// The progress of a posting run, shown without being modal and without a close button.
// Escape, or closing it anyway (Alt+F4), is "Detener": it asks its run to stop (in a wait at
// once, else after the current document) and the window stays until its run ends, so a wait
// never goes on unseen. The flag belongs to this window, so it ends only the run that showed it.
class TFormProgreso : public QDialog, public ui::WaitDisplay {
    Q_OBJECT
public:
    explicit TFormProgreso(QWidget* parent = nullptr);
    ~TFormProgreso() override;

    QLabel* LabelMensaje;
    class QProgressBar* QProgressBar;

    bool Detenido() const;

    void Mostrar(int maximo);
    void Mensaje(const QString& texto);
    void Avanzar(int pasos);
    // ui::WaitDisplay: while the run waits the window says so and shows its stop button
    // ("Detener"), which asks the run to stop; pending messages are let through.
    void showWait(const QString& text) override;
    void endWait() override;
    bool stopRequested() const override { return Detenido(); }

    QPushButton* BotonDetener;
    // Shows the latest label and position at once: the run is about to wait for a person.
    void Actualizar() { Refrescar(true); }

    // Escape asks the run to stop; the window stays.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The window is refreshed (bar, label, and pending messages let through) at most every
    // tenth of a second: a run posts hundreds of documents a second, nobody reads their labels,
    // and the bar repaints itself at once on every value it is given.
    void Refrescar(bool siempre);

    ui::StoppableWait* m_espera;
    int m_avance = 0;
    QElapsedTimer m_refresco;
    QString m_mensaje;
};

} // namespace Asentra
