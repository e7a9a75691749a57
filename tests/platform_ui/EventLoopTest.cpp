#include "ui/EventLoop.h"

#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A window that leaves itself from its own click handler and goes on working on itself, as a
// transfer window does after its writer closed it.
TEST(EventLoop, AWindowReleasedInItsClickHandlerLivesUntilTheHandlerReturned)
{
    QEventLoop loop;
    auto* ventana = new QPushButton(QStringLiteral("&Traspasar"));
    QPointer<QPushButton> viva(ventana);
    bool vivaTrasLiberar = false;
    bool vivaTrasProcesar = false;
    QObject::connect(ventana, &QPushButton::clicked, ventana, [&] {
        ui::releaseLater(*ventana);
        vivaTrasLiberar = !viva.isNull();
        ui::procesarMensajes();
        vivaTrasProcesar = !viva.isNull();
        ventana->setText(QStringLiteral("Hecho"));   // the handler's last steps
        // Queued after the release, so the loop ends after it handled the release.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    ventana->show();
    QTimer::singleShot(0, ventana, [ventana] { ventana->click(); });
    loop.exec();

    EXPECT_EQ(vivaTrasLiberar, true);
    EXPECT_EQ(vivaTrasProcesar, true);
    EXPECT_EQ(viva.isNull(), true);
}

} // namespace
