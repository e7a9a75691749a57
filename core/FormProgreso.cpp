/*
 * A non-modal progress window whose label, bar and "Detener" button let a running transfer show
 * progress and be stopped while it waits. Wait display and stop requests go through a
 * ui::StoppableWait built over the label and button. EsperaConProgreso builds such a window only
 * when its step first waits.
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

// A QPointer turns null once the window it points to is destroyed, so code holding it can test
// whether the window still exists.
QPointer<TFormProgreso> FormProgreso;

TFormProgreso::TFormProgreso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormProgreso"));
    setWindowTitle(QStringLiteral("Estado del Progreso"));
    // As wide as ever; taller while a wait shows its stop button and a long folder name.
    setFixedWidth(267);
    setMinimumHeight(110);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    LabelMensaje = new QLabel(QStringLiteral("Mensaje"), panel);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setAlignment(Qt::AlignCenter);
    LabelMensaje->setWordWrap(true);
    ProgressBar = new QProgressBar(panel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedSize(217, 22);
    BotonDetener = new QPushButton(QStringLiteral("Detener"), panel);
    BotonDetener->setObjectName(QStringLiteral("BotonDetener"));
    m_espera = new ui::StoppableWait(*LabelMensaje, *BotonDetener);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(LabelMensaje);
    v->addWidget(ProgressBar, 0, Qt::AlignHCenter);
    v->addWidget(BotonDetener, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
}

void TFormProgreso::Mensaje(const QString& texto)
{
    // Throttles to one repaint per 100 ms. The timer is invalid on the first call, so that text
    // shows at once. Within the interval the new text is dropped, not queued: calls at 0, 40 and
    // 120 ms show the first and third.
    if (m_refresco.isValid() && m_refresco.elapsed() < 100)
        return;
    m_refresco.start();
    LabelMensaje->setText(texto);
    ui::procesarMensajes();
}

TFormProgreso::~TFormProgreso() = default;

void TFormProgreso::showWait(const QString& text)
{
    m_espera->show(text);
}

void TFormProgreso::endWait()
{
    m_espera->end();
}

// Escape reaches reject; instead of closing, it asks the run to stop.
void TFormProgreso::reject()
{
    m_espera->requestStop();
}

void TFormProgreso::closeEvent(QCloseEvent* event)
{
    m_espera->requestStop();
    // Ignoring the event keeps the window open; only a stop request is recorded.
    event->ignore();
}

bool TFormProgreso::stopRequested() const
{
    return m_espera->stopRequested();
}


EsperaConProgreso::~EsperaConProgreso() = default;

void EsperaConProgreso::showWait(const QString& text)
{
    // Created on the first wait only; the label is cleared and the bar hidden because this step
    // reports no progress of its own.
    if (!m_ventana) {
        m_ventana = std::make_unique<TFormProgreso>(m_padre);
        m_ventana->LabelMensaje->clear();
        m_ventana->ProgressBar->hide();
        m_ventana->show();
    }
    m_ventana->showWait(text);
}

void EsperaConProgreso::endWait()
{
    // Before any wait there is no window, so this does nothing.
    if (m_ventana)
        m_ventana->endWait();
}
