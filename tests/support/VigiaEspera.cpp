/*
 * A timer firing every 5 milliseconds scans the top-level widgets for the progress window that has
 * the message label and a visible stop button. At the first match it stops itself and calls the
 * action once, with the label's tooltip (or its text when there is no tooltip) and the button.
 */
#include "VigiaEspera.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace test {

VigiaEspera::VigiaEspera(std::function<void(const QString& texto, QPushButton& detener)> accion)
    : m_reloj(std::make_unique<QTimer>())
{
    QObject::connect(m_reloj.get(), &QTimer::timeout, [this, accion = std::move(accion)] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* boton = w->findChild<QPushButton*>(QStringLiteral("BotonDetener"));
            auto* etiqueta = w->findChild<QLabel*>(QStringLiteral("LabelMensaje"));
            if (w->objectName() != u"FormProgreso" || !boton || !boton->isVisible() || !etiqueta)
                continue;
            // Stopped before the action runs, so an action that waits or processes events cannot
            // be entered a second time by the same timer.
            m_reloj->stop();
            accion(etiqueta->toolTip().isEmpty() ? etiqueta->text() : etiqueta->toolTip(), *boton);
            return;
        }
    });
    m_reloj->start(5);
}

VigiaEspera::~VigiaEspera() = default;

} // namespace test
