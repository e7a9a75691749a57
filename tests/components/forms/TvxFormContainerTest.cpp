/*
 * Checks how TvxFormContainer hosts windows: each ShowForm or ShowFormEx moves a window to the end
 * of FormsOrder, reparents a top-level one into the container, shows only that one and keeps it
 * sized to the container. DestroyForm and DestroyAllForms release through deleteLater, so tests
 * flush the posted DeferredDelete events to see windows go. Other tests cover a window deleted
 * from outside, where focus lands on showing, and destroying the container while a release is
 * still pending.
 */
#include "TvxFormContainer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the releases that DestroyForm left for the event loop.
void runDeferredReleases() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A hosted window with two edits, as the transfer windows have controls.
QWidget* newForm(QWidget* parent, const QString& name)
{
    auto* form = new QWidget(parent);
    form->setObjectName(name);
    auto* layout = new QVBoxLayout(form);
    for (const char* suffix : {"Edit", "Edit2"}) {
        auto* edit = new QLineEdit(form);
        edit->setObjectName(name + suffix);
        layout->addWidget(edit);
    }
    return form;
}

class TvxFormContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        outside = new QLineEdit(window.get());
        outside->setObjectName("outside");
        container = new TvxFormContainer(window.get());
        layout->addWidget(outside);
        layout->addWidget(container);
        window->resize(600, 400);
        window->show();
        a = newForm(container, "A");
        b = newForm(container, "B");
        c = newForm(nullptr, "C");   // created as a window of its own, hosted on first show
    }

    QStringList order() const
    {
        QStringList names;
        // Oldest first; the last entry is the most recently shown window.
        for (QWidget* form : container->FormsOrder())
            names << form->objectName();
        return names;
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* outside = nullptr;
    TvxFormContainer* container = nullptr;
    QWidget* a = nullptr;
    QWidget* b = nullptr;
    QWidget* c = nullptr;
};

TEST_F(TvxFormContainerTest, ShowOrderIsAStackByRecency)
{
    EXPECT_EQ(container->LastForm(), nullptr);
    container->ShowForm(a, false);
    container->ShowForm(b, false);
    container->ShowFormEx(c, false);
    // Showing a again moves it from first to last rather than adding a second entry.
    container->ShowForm(a, false);
    EXPECT_EQ(order(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(container->ActiveForm(), a);
    EXPECT_EQ(c->parentWidget(), container);
    EXPECT_FALSE(c->isWindow());
    // Only the window on display is visible, and it fills the container.
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(a->geometry(), container->rect());
    container->resize(300, 200);
    EXPECT_EQ(a->geometry(), container->rect());
}

TEST_F(TvxFormContainerTest, DestroyingTheLastShownGivesBackThePreviousOne)
{
    container->ShowForm(a, false);
    container->ShowForm(b, false);
    container->ShowForm(a, false);
    QPointer<QWidget> destroyed = a;
    // LastForm falls back to b but ActiveForm is null: b is not shown again on its own, and a
    // still exists until the posted release runs.
    container->DestroyForm(a);
    EXPECT_EQ(container->LastForm(), b);
    EXPECT_EQ(container->ActiveForm(), nullptr);
    // Released only once the running handler has returned.
    EXPECT_FALSE(destroyed.isNull());
    runDeferredReleases();
    EXPECT_TRUE(destroyed.isNull());
    EXPECT_EQ(order(), (QStringList{"B"}));
    EXPECT_EQ(container->Forms(), (QList<QWidget*>{b}));
}

TEST_F(TvxFormContainerTest, AFormNeverShownIsDestroyedAllTheSame)
{
    container->ShowForm(b, false);
    QPointer<QWidget> neverShown = a;
    // A window that was never shown is released all the same, and the shown b stays active.
    container->DestroyForm(a);
    runDeferredReleases();
    EXPECT_TRUE(neverShown.isNull());
    EXPECT_EQ(order(), (QStringList{"B"}));
    EXPECT_EQ(container->ActiveForm(), b);
}

TEST_F(TvxFormContainerTest, ShowingWithDestroyCurrentTakesTheDestroyedOutOfTheOrder)
{
    container->ShowForm(a, false);
    container->ShowForm(b, false);
    QPointer<QWidget> current = b;
    // Passing true releases the current window b, which leaves the order, while c is shown.
    container->ShowForm(c, true);
    runDeferredReleases();
    EXPECT_TRUE(current.isNull());
    EXPECT_EQ(order(), (QStringList{"A", "C"}));
    container->DestroyForm(c);
    EXPECT_EQ(container->LastForm(), a);
}

TEST_F(TvxFormContainerTest, AFormDeletedElsewhereLeavesTheOrder)
{
    container->ShowForm(a, false);
    container->ShowForm(b, false);
    // Deleting directly, without DestroyForm, still drops b from the order and from Forms at once.
    delete b;
    EXPECT_EQ(container->LastForm(), a);
    EXPECT_EQ(container->ActiveForm(), nullptr);
    EXPECT_EQ(container->Forms(), (QList<QWidget*>{a}));
}

TEST_F(TvxFormContainerTest, DestroyAllFormsEmptiesTheContainer)
{
    container->ShowForm(a, false);
    container->ShowForm(b, false);
    QPointer<QWidget> pa = a, pb = b;
    container->DestroyAllForms();
    runDeferredReleases();
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(pb.isNull());
    EXPECT_EQ(container->LastForm(), nullptr);
    EXPECT_TRUE(container->Forms().isEmpty());
}

TEST_F(TvxFormContainerTest, ShowFormExGivesTheFocusAndShowFormLeavesIt)
{
    outside->setFocus();
    container->ShowForm(a, false);
    EXPECT_EQ(window->focusWidget(), outside);
    // ShowFormEx moves the focus to the window's first edit, BEdit, whereas ShowForm above left it
    // on outside.
    container->ShowFormEx(b, false);
    EXPECT_EQ(window->focusWidget(), b->findChild<QLineEdit*>("BEdit"));
    // A window that already holds the focus keeps it where it is.
    auto* second = b->findChild<QLineEdit*>("BEdit2");
    second->setFocus();
    container->ShowFormEx(b, false);
    EXPECT_EQ(window->focusWidget(), second);
}

TEST(TvxFormContainer, HostedWindowsDieWithTheContainerAlsoWhileAReleaseIsPending)
{
    auto container = std::make_unique<TvxFormContainer>();
    QPointer<QWidget> form = newForm(nullptr, "A");
    QPointer<QWidget> leaving = newForm(nullptr, "B");
    // Top-level windows become children of the container here, so they are deleted with it on
    // reset.
    container->ShowFormEx(form, false);
    container->ShowFormEx(leaving, false);
    container->DestroyForm(leaving);
    container.reset();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(leaving.isNull());
    // Qt drops the posted events of a deleted object, so this flush finds no release left for
    // leaving.
    runDeferredReleases();
}

} // namespace
