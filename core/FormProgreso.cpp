#include "FormProgreso.h"

#include "ui/EventLoop.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFormProgreso> FormProgreso;

TFormProgreso::TFormProgreso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormProgreso"));
    setWindowTitle(QStringLiteral("Estado del Progreso"));
    setMinimumSize(267, 110);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    LabelMensaje = new QLabel(QStringLiteral("Mensaje"), panel);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setAlignment(Qt::AlignCenter);
    ProgressBar = new QProgressBar(panel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedSize(217, 22);
    BotonDetener = new QPushButton(QStringLiteral("Detener"), panel);
    BotonDetener->setObjectName(QStringLiteral("BotonDetener"));
    BotonDetener->hide();
    connect(BotonDetener, &QPushButton::clicked, this, [this] { m_detenido = true; });
    m_espera = std::make_unique<ui::LockWaitIndicator>(
        *LabelMensaje, *BotonDetener, QStringLiteral("Esperando a que otro puesto termine de contabilizar…"));
    auto* v = new QVBoxLayout(panel);
    v->addWidget(LabelMensaje);
    v->addWidget(ProgressBar, 0, Qt::AlignHCenter);
    v->addWidget(BotonDetener, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
}

void TFormProgreso::Mensaje(const QString& texto)
{
    if (m_refresco.isValid() && m_refresco.elapsed() < 100)
        return;
    m_refresco.start();
    LabelMensaje->setText(texto);
    ui::procesarMensajes();
}

TFormProgreso::~TFormProgreso() = default;

void TFormProgreso::showLockWait(bool waiting)
{
    m_espera->show(waiting);
}

EsperaConProgreso::~EsperaConProgreso() = default;

void EsperaConProgreso::showLockWait(bool waiting)
{
    if (!m_ventana) {
        if (!waiting)
            return;
        m_ventana = std::make_unique<TFormProgreso>(m_padre);
        m_ventana->LabelMensaje->clear();
        m_ventana->ProgressBar->hide();
        m_ventana->show();
    }
    m_ventana->showLockWait(waiting);
}
