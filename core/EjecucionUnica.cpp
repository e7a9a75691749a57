#include "EjecucionUnica.h"

#include "Varios.h"

#include "seam/TerminationRequest.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QWidget>

namespace {

// The run under way in the program: one at most, since every run uses the one data module.
EjecucionUnica*& EnCursoEnElPrograma()
{
    static EjecucionUnica* enCurso = nullptr;
    return enCurso;
}

} // namespace

EjecucionUnica::EjecucionUnica(QWidget& Ventana, const QString& Nombre)
    : QObject(&Ventana), m_ventana(Ventana), m_nombre(Nombre)
{
}

EjecucionUnica::~EjecucionUnica()
{
    if (EnCursoEnElPrograma() == this)
        EnCursoEnElPrograma() = nullptr;
}

bool EjecucionUnica::EnCurso() const
{
    return EnCursoEnElPrograma() == this;
}

bool EjecucionUnica::HayEnCurso()
{
    return EnCursoEnElPrograma() != nullptr;
}

QString EjecucionUnica::TextoEnCurso(const QString& Nombre)
{
    return QStringLiteral("Hay un traspaso en curso (\"%1\"); espere a que termine.").arg(Nombre);
}

void EjecucionUnica::AvisoEnCurso()
{
    if (const EjecucionUnica* enCurso = EnCursoEnElPrograma())
        Varios::Aviso(TextoEnCurso(enCurso->m_nombre));
}

bool EjecucionUnica::Ejecutar(const std::function<void()>& Paso)
{
    if (HayEnCurso()) {
        AvisoEnCurso();
        return false;
    }
    EnCursoEnElPrograma() = this;
    // Installed on the application, so that the input never reaches a control of the window.
    qApp->installEventFilter(this);
    const auto fin = qScopeGuard([this] {
        qApp->removeEventFilter(this);
        EnCursoEnElPrograma() = nullptr;
        // The program was asked to end while the run went on: it ends now that the run has.
        if (ui::terminationRequested())
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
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
