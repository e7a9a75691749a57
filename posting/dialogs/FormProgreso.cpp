/*
 * Shows a run's progress and carries its stop request. The run calls Mostrar with the number of
 * steps, then Mensaje and Avanzar as it goes, and polls Detenido. Each update goes through
 * Refrescar, which draws at most every 100 ms unless forced. Waits and the stop flag are handled
 * by a StoppableWait built over the label and the "Detener" button. Escape and closing the window
 * only ask for a stop.
 */
#include "FormProgreso.h"

#include "AvisosEnUso.h"

#include "ui/EventLoop.h"
#include "ui/StoppableWait.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Asentra {

TFormProgreso::TFormProgreso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormProgreso"));
    setWindowTitle(QStringLiteral("  Estado del Progreso"));
    // CustomizeWindowHint with only the title hint leaves the title bar without close or other
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint);
    setMinimumWidth(360);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setStyleSheet(QStringLiteral("#Panel { background: #EFEBDE; }"));
    // Empty until the run names its first step: a person who reads it behind a question must
    // never see a placeholder.
    LabelMensaje = new QLabel(panel);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setAlignment(Qt::AlignCenter);
    // The member named QProgressBar hides the type name, so the type must be written as "class
    // QProgressBar".
    QProgressBar = new class QProgressBar(panel);
    QProgressBar->setObjectName(QStringLiteral("QProgressBar"));
    QProgressBar->setFormat(QStringLiteral("%p%"));
    BotonDetener = new QPushButton(QStringLiteral("Detener"), panel);
    BotonDetener->setObjectName(QStringLiteral("BotonDetener"));
    // The wait display shares the run's label and stop button. Detenido, reject and closeEvent all
    // go through it, so each window has its own stop flag.
    m_espera = new ui::StoppableWait(*LabelMensaje, *BotonDetener);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(LabelMensaje);
    v->addWidget(QProgressBar);
    v->addWidget(BotonDetener, 0, Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
}

TFormProgreso::~TFormProgreso() = default;

void TFormProgreso::Mostrar(int maximo)
{
    // qMax keeps the maximum at 1 or more. For example, Mostrar(0) gives 0..1 instead of 0..0, a
    // range that would turn the bar into a busy indicator.
    QProgressBar->setRange(0, qMax(maximo, 1));
    m_avance = 0;
    show();
    Refrescar(true);
}

void TFormProgreso::Mensaje(const QString& texto)
{
    m_mensaje = texto;
    Refrescar(false);
}

void TFormProgreso::Avanzar(int pasos)
{
    // The progress is clamped to the maximum. For example, with maximum 10 and progress 9,
    // Avanzar(3) gives 10.
    m_avance = qMin(m_avance + pasos, QProgressBar->maximum());
    Refrescar(false);
}

bool TFormProgreso::Detenido() const
{
    return m_espera->stopRequested();
}

void TFormProgreso::showWait(const QString& text)
{
    m_espera->show(text);
}

void TFormProgreso::endWait()
{
    m_espera->end();
}

void TFormProgreso::Refrescar(bool siempre)
{
    // The first call always draws, because the timer is not yet valid. After that, an unforced
    // call within 100 ms of the last drawing is dropped.
    if (!siempre && m_refresco.isValid() && m_refresco.elapsed() < 100)
        return;
    m_refresco.start();
    QProgressBar->setValue(m_avance);
    // An empty text keeps the label as it is, so the label stays blank until the first step is
    // named.
    if (!m_mensaje.isEmpty())
        LabelMensaje->setText(m_mensaje);
    // Pending events are let through here, so the stop button and Escape keep working during a
    // long run.
    ui::procesarMensajes();
}

void TFormProgreso::reject()
{
    // The base reject is not called, so Escape never closes the window.
    m_espera->requestStop();
}

void TFormProgreso::closeEvent(QCloseEvent* event)
{
    m_espera->requestStop();
    // The close is ignored, so the window stays until its run hides it.
    event->ignore();
}

} // namespace Asentra
