#include "Terminacion.h"

#include "EjecucionUnica.h"

#include "os/TerminationSignals.h"
#include "seam/TerminationRequest.h"
#include "ui/Modal.h"

#include <QCoreApplication>
#include <QMetaObject>

void PedirTerminacion()
{
    ui::requestTermination();
    ui::rechazarVentanasModales();
    // A run under way asks for the end itself once it has ended; the windows it answered
    // cancelled return only when this handler has.
    if (!EjecucionUnica::HayEnCurso())
        QCoreApplication::quit();
}

void VigilarTerminacion()
{
    ui::shareTerminationFlag();
    os::watchTerminationSignals([] {
        ui::requestTerminationFromAnyThread();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { PedirTerminacion(); },
                                  Qt::QueuedConnection);
    });
}
