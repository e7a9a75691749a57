/*
 * Checks Varios::IrAtras and CerrarAplicacion against a shown TvxFormContainer registered as the
 * main container. IrAtras destroys a hosted window through deferred deletion and activates the one
 * shown before it, so tests flush posted deletions before checking that a QPointer has gone null.
 * CerrarAplicacion(true) destroys every hosted window; with false it still returns true and leaves
 * all three.
 */
#include "TvxFormContainer.h"
#include "Varios.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Delivers posted deleteLater events, which would otherwise wait for an event loop the tests never
// run.
void runDeferredReleases() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The main window's container with three hosted windows, registered as the main one.
class IrAtrasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        contenedor = std::make_unique<TvxFormContainer>();
        contenedor->resize(500, 300);
        contenedor->show();
        Varios::AsignarContenedorPrincipal(contenedor.get());
        for (const char* nombre : {"FormTraspasoContableVentas", "FormConfiguracion",
                                   "FormTraspasoContablePagos"}) {
            // Parented to the container, so each form counts as hosted from creation, shown or
            // not.
            auto* form = new QWidget(contenedor.get());
            form->setObjectName(nombre);
            forms << form;
        }
    }
    // Unregistered so no later code reaches a container the unique_ptr has already freed.
    void TearDown() override { Varios::AsignarContenedorPrincipal(nullptr); }

    std::unique_ptr<TvxFormContainer> contenedor;
    QList<QPointer<QWidget>> forms;
};

TEST_F(IrAtrasTest, DestroysTheWindowAndShowsTheOneShownBeforeIt)
{
    contenedor->ShowFormEx(forms[0], false);
    contenedor->ShowFormEx(forms[1], false);
    contenedor->ShowFormEx(forms[2], false);
    // History is 0, 1, 2, 1: going back from the second showing of 1 reaches 2, not 0.
    contenedor->ShowFormEx(forms[1], false);

    Varios::IrAtras(forms[1]);
    EXPECT_EQ(contenedor->ActiveForm(), forms[2]);
    EXPECT_TRUE(forms[2]->isVisible());
    runDeferredReleases();
    EXPECT_TRUE(forms[1].isNull());

    Varios::IrAtras(forms[2]);
    EXPECT_EQ(contenedor->ActiveForm(), forms[0]);
    Varios::IrAtras(forms[0]);
    runDeferredReleases();
    EXPECT_EQ(contenedor->ActiveForm(), nullptr);
    EXPECT_EQ(contenedor->LastForm(), nullptr);
    EXPECT_TRUE(contenedor->Forms().isEmpty());
}

TEST_F(IrAtrasTest, AWindowLeavingFromItsOwnButtonFinishesTheHandlerAlive)
{
    contenedor->ShowFormEx(forms[0], false);
    contenedor->ShowFormEx(forms[1], false);
    auto* salir = new QPushButton("Salir", forms[1]);
    QWidget* form = forms[1];
    QString pasoFinal;
    // The deletion is deferred, so after IrAtras the handler can still read the form's name.
    QObject::connect(salir, &QPushButton::clicked, form, [&] {
        Varios::IrAtras(form);
        pasoFinal = form->objectName();   // still the live window
    });
    salir->click();
    EXPECT_EQ(pasoFinal, "FormConfiguracion");
    EXPECT_EQ(contenedor->ActiveForm(), forms[0]);
    runDeferredReleases();
    EXPECT_TRUE(forms[1].isNull());
}

TEST_F(IrAtrasTest, NeverFailsOnAWindowNotHostedOrNothing)
{
    Varios::IrAtras(nullptr);
    // With no main container registered, IrAtras on a loose window has nowhere to go and just
    // returns.
    Varios::AsignarContenedorPrincipal(nullptr);
    auto suelta = std::make_unique<QWidget>();
    Varios::IrAtras(suelta.get());
    SUCCEED();
}

TEST_F(IrAtrasTest, CerrarAplicacionDestroysEveryHostedWindowOnlyWhenConfirmed)
{
    contenedor->ShowFormEx(forms[0], false);
    contenedor->ShowFormEx(forms[1], false);

    EXPECT_TRUE(Varios::CerrarAplicacion(false));
    EXPECT_EQ(contenedor->Forms().size(), 3);

    EXPECT_TRUE(Varios::CerrarAplicacion(true));
    runDeferredReleases();
    EXPECT_TRUE(forms[0].isNull());
    EXPECT_TRUE(forms[1].isNull());
    EXPECT_TRUE(forms[2].isNull());   // hosted but never shown: destroyed as well
    EXPECT_EQ(contenedor->LastForm(), nullptr);
}

} // namespace
