/*
 * The process must already run a ui::Application. Each test installs a GuionDialogos script so
 * that error messages are recorded instead of being shown. An exception from an event handler,
 * whether the event was sent or posted, or from a slot wrapped by ui::guarded or
 * ui::connectGuarded, is handled in one of two ways. ui::SilentAbort is swallowed with no message.
 * Anything else becomes a message titled "Error" whose text is the std::exception's what(), or
 * "Error desconocido" when it is not a std::exception.
 */
#include "ui/Application.h"

#include "seam/SilentAbort.h"
#include "QtPrinters.h"
#include "ui/Guarded.h"
#include "ui/GuionDialogos.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An object whose event handler ends the way a window's handler may: silently aborted, with
// an error, or with something that is not even a std::exception.
class Lanzador : public QObject {
public:
    // The custom event types start above QEvent::User, so they cannot clash with Qt's own types.
    enum Tipo { Silencioso = QEvent::User + 1, ConError, Desconocido, Normal };

    bool event(QEvent* e) override
    {
        switch (int(e->type())) {
        case Silencioso: throw ui::SilentAbort();
        case ConError: throw std::runtime_error("Fallo al grabar");
        // An int is thrown on purpose: it carries no what(), which exercises the unknown-error
        // path.
        case Desconocido: throw 42;
        // Counted so the test can show that a normal event posted after two throwing ones is still
        // delivered.
        case Normal: ++normales; return true;
        default: return QObject::event(e);
        }
    }
    int normales = 0;
};

TEST(Application, NotifySwallowsSilentAbortAndReportsAnyOtherException)
{
    // Guard: the notify behaviour under test exists only when the application object is a
    // ui::Application.
    ASSERT_NE(dynamic_cast<ui::Application*>(QCoreApplication::instance()), nullptr);
    ui::GuionDialogos guion;
    // siempre lets one "Error" step answer all three expected error messages.
    guion.mensaje(QStringLiteral("Error")).siempre();
    Lanzador lanzador;

    for (const int tipo : {Lanzador::Silencioso, Lanzador::ConError, Lanzador::Desconocido}) {
        QEvent evento(static_cast<QEvent::Type>(tipo));
        // sendEvent goes through the application's notify directly, without the event loop.
        QCoreApplication::sendEvent(&lanzador, &evento);
    }
    // Posted events reach the handler from the event loop itself.
    QCoreApplication::postEvent(&lanzador, new QEvent(QEvent::Type(Lanzador::Silencioso)));
    QCoreApplication::postEvent(&lanzador, new QEvent(QEvent::Type(Lanzador::ConError)));
    QCoreApplication::postEvent(&lanzador, new QEvent(QEvent::Type(Lanzador::Normal)));
    // Delivers this object's three posted events now. Normal arrives last, after the two throwing
    // events.
    QCoreApplication::sendPostedEvents(&lanzador);

    EXPECT_EQ(lanzador.normales, 1);
    // Three error messages: the sent ConError, the sent Desconocido and the posted ConError. The
    // two SilentAborts show nothing.
    EXPECT_EQ(guion.titulos(), (QStringList{"Error", "Error", "Error"}));
    EXPECT_EQ(guion.textos(), (QStringList{QStringLiteral("Fallo al grabar"),
                                           QStringLiteral("Error desconocido"),
                                           QStringLiteral("Fallo al grabar")}));
}

TEST(Application, GuardedSlotSwallowsSilentAbortAndReportsAnyOtherException)
{
    ui::GuionDialogos guion;
    // No siempre here, because only the one failing slot should produce a message.
    guion.mensaje(QStringLiteral("Error"));
    QPushButton abortar;
    QPushButton fallar;
    QLineEdit edit;
    int terminados = 0;
    QString recibido;
    // The increment after the throw is never reached, which keeps terminados at 0 and shows the
    // lambda really left early.
    ui::connectGuarded(&abortar, &QPushButton::clicked, &abortar, [&] {
        throw ui::SilentAbort();
        ++terminados;
    });
    // guarded wraps a callable that takes the clicked signal's bool, for use with plain
    // QObject::connect.
    QObject::connect(&fallar, &QPushButton::clicked, &fallar, ui::guarded([&](bool) {
        throw std::runtime_error("Carpeta inexistente");
    }));
    // A guarded slot that returns normally still receives the signal's arguments.
    ui::connectGuarded(&edit, &QLineEdit::textChanged, &edit,
                       [&](const QString& texto) { recibido = texto; });

    abortar.click();
    fallar.click();
    edit.setText(QStringLiteral("abc"));

    EXPECT_EQ(terminados, 0);
    EXPECT_EQ(recibido, QStringLiteral("abc"));
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("Carpeta inexistente")});
    // An empty fallos list means every message shown had a matching script step.
    EXPECT_EQ(guion.fallos(), QStringList());
}

} // namespace
