/*
 * Checks the key-sequence sender against a real window of three line edits. The fixture shows and
 * activates the window so that TAB moves focus as it would for a user. Each test then types a
 * sequence into the focused edit and reads back the focus and the text. A sequence that cannot be
 * parsed must throw before any key is sent.
 */
#include "ui/SendKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A window of three edits, shown and active so that focus moves as for a user.
class VentanaTresEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&ventana);
        for (QLineEdit*& e : edits) {
            e = new QLineEdit(&ventana);
            layout->addWidget(e);
        }
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    QWidget ventana;
    QLineEdit* edits[3] = {};
};

TEST_F(VentanaTresEdits, TabYMayusTabMuevenElFocoYLasTeclasSiguientesLoSiguen)
{
    edits[0]->setFocus();
    ui::sendKeys("{TAB}ab");
    EXPECT_EQ(QApplication::focusWidget(), edits[1]);
    EXPECT_EQ(edits[1]->text(), "ab");
    // The plus before {TAB} is Shift+Tab, going back to the first edit; {TAB 2} then moves forward
    // two edits, from the first to the third.
    ui::sendKeys("+{TAB}x{TAB 2}");
    EXPECT_EQ(edits[0]->text(), "x");
    EXPECT_EQ(QApplication::focusWidget(), edits[2]);
}

TEST_F(VentanaTresEdits, CaracteresEspecialesYTeclasConNombre)
{
    edits[0]->setFocus();
    // Traced: a, ñ, o are typed, {BS} deletes the o and o retypes it, and the braced +, { and }
    // come out literally. {HOME} then puts the caret first, so Á goes in front.
    ui::sendKeys("año{BS}o{+}{{}{}}{HOME}Á");
    EXPECT_EQ(edits[0]->text(), "Áaño+{}");
}

TEST_F(VentanaTresEdits, UnaSecuenciaIlegibleNoEnviaNada)
{
    edits[0]->setFocus();
    // Each bad input begins with characters that would be typable. The empty text shows that
    // nothing was sent before parsing failed.
    for (const char* mala : {"ab{TAB", "ab{NOEXISTE}", "a+(bc", "{TAB x}"}) {
        SCOPED_TRACE(mala);
        EXPECT_THROW(ui::sendKeys(QString::fromUtf8(mala)), std::invalid_argument);
        EXPECT_EQ(edits[0]->text(), "");
    }
}

} // namespace
