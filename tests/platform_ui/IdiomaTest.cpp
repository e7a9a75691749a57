/*
 * Checks that switching the program to Spanish makes Qt's own translated texts and the default
 * locale's month and day names Spanish, then restores the earlier default locale.
 */
#include "ui/Idioma.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(Idioma, QtSpeaksSpanishAndNamesMonthsAndDaysInSpanish)
{
    const QLocale antes;
    ASSERT_TRUE(ui::usarIdiomaEspanol()) << "Qt's Spanish translations are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("enero"));
    EXPECT_EQ(QLocale().dayName(1), QStringLiteral("lunes"));
    QLocale::setDefault(antes);
}

} // namespace
