#include "FormProgreso.h"

#include "ui/EventLoop.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

QPointer<TFormProgreso> FormProgreso;

TFormProgreso::TFormProgreso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormProgreso"));
    setWindowTitle(QStringLiteral("Estado del Progreso"));
    setFixedSize(267, 110);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    LabelMensaje = new QLabel(QStringLiteral("Mensaje"), panel);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setAlignment(Qt::AlignCenter);
    ProgressBar = new QProgressBar(panel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedSize(217, 22);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(LabelMensaje);
    v->addWidget(ProgressBar, 0, Qt::AlignHCenter);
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
