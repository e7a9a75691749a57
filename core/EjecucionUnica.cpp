#include "EjecucionUnica.h"

#include "Varios.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QWidget>

EjecucionUnica::EjecucionUnica(QWidget& Ventana) : QObject(&Ventana), m_ventana(Ventana) {}

const QString& EjecucionUnica::TextoEnCurso()
{
    static const QString texto = QStringLiteral("Hay un traspaso en curso; espere a que termine.");
    return texto;
}

void EjecucionUnica::AvisoEnCurso()
{
    Varios::Aviso(TextoEnCurso());
}

bool EjecucionUnica::Ejecutar(const std::function<void()>& Paso)
{
    if (m_enCurso) {
        AvisoEnCurso();
        return false;
    }
    m_enCurso = true;
    // Installed on the application, so that the input never reaches a control of the window.
    qApp->installEventFilter(this);
    const auto fin = qScopeGuard([this] {
        qApp->removeEventFilter(this);
        m_enCurso = false;
    });
    Paso();
    return true;
}

bool EjecucionUnica::eventFilter(QObject* Objeto, QEvent* Evento)
{
    switch (Evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    // Only the window's own controls: a window of its own (the progress window, a dialog of
    // the run) is not within it, even when the window is its parent.
    auto* w = qobject_cast<QWidget*>(Objeto);
    return w && (w == &m_ventana || m_ventana.isAncestorOf(w));
}
