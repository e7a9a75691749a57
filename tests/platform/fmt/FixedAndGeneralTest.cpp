/*
 * Tests the fixed-decimal, general and integer number-to-text functions. It also shows that the
 * decimal and thousands separators come only from the process-wide fmt::FormatSettings, never from
 * the Qt default locale or the C locale. Tests that change the settings keep a SettingsGuard,
 * which restores the earlier settings when the test ends, even if it fails. CommaLocale switches
 * the C locale to one with a decimal comma, building it with localedef when none is installed. If
 * it cannot, the test is skipped instead of failed.
 */
#include "fmt/Numbers.h"

#include "fmt/Conversion.h"
#include "fmt/FormatSettings.h"

#include "TempFolder.h"

#include <QDir>
#include <QLocale>
#include <QScopeGuard>
#include <QProcess>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* expected;
};

// Ties round half away from zero on the decimal text. 2.675 and 1.005 give 2,68 and 1,01 even
// though their binary values lie just below the tie. A negative value that rounds to zero loses
// its minus sign. Beyond fifteen significant digits the value is written with zeros, and 1e15
// switches to exponent form.
const FixedCase kFixedCases[] = {
    {1234.5, 2, "1234,50"},
    {-1234.5, 2, "-1234,50"},
    {0.0, 2, "0,00"},
    {0.004, 2, "0,00"},
    {0.005, 2, "0,01"},
    {-0.004, 2, "0,00"},
    {2.675, 2, "2,68"},
    {1.005, 2, "1,01"},
    {0.125, 2, "0,13"},
    {99.999, 2, "100,00"},
    {1234.5678, 3, "1234,568"},
    {0.5, 0, "1"},
    {-0.5, 0, "-1"},
    {21474836.48, 2, "21474836,48"},
    // Fifteen significant digits, the rest written as zeros.
    {123456789012345.67, 2, "123456789012346,00"},
    {1e15, 2, "1E15"},
};

// SCOPED_TRACE shows both the value and the number of decimals for a failing case.
TEST(FloatToStrFixed, RoundsTheDecimalTextHalfAwayFromZero)
{
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
        EXPECT_EQ(fmt::FloatToStrFixed(c.value, c.decimals).toStdString(), c.expected);
    }
}

struct GeneralCase {
    double value;
    const char* expected;
};

// The shortest text of at most fifteen significant digits is produced. 0.1 + 0.2 gives "0,3", and
// one third gives fifteen threes. Exponent form begins below 0.0001 (0.00001 gives "1E-5") and at
// 1e15 and above.
const GeneralCase kGeneralCases[] = {
    {1234.5, "1234,5"},
    {0.1, "0,1"},
    {0.1 + 0.2, "0,3"},
    {1.0 / 3.0, "0,333333333333333"},
    {-3.0, "-3"},
    {0.0, "0"},
    {100.0, "100"},
    {0.0001, "0,0001"},
    {0.00001, "1E-5"},
    {1.5e-7, "1,5E-7"},
    {999999999999999.0, "999999999999999"},
    {1e15, "1E15"},
    {1e20, "1E20"},
    {-1.5e20, "-1,5E20"},
    {123456789012345678.0, "1,23456789012346E17"},
    {21.0, "21"},
    {5.2, "5,2"},
};

TEST(FloatToStr, ShortestFifteenDigitText)
{
    for (const GeneralCase& c : kGeneralCases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(fmt::FloatToStr(c.value).toStdString(), c.expected);
    }
}

TEST(IntToStr, PlainDecimal)
{
    EXPECT_EQ(fmt::IntToStr(-42), QStringLiteral("-42"));
    EXPECT_EQ(fmt::IntToStr(9223372036854775807LL), QStringLiteral("9223372036854775807"));
}

// Restores the process settings a test changed.
class SettingsGuard {
public:
    // Copies the current settings, and the destructor puts them back, so a changed separator
    // cannot leak into later tests.
    SettingsGuard() : m_saved(fmt::formatSettings()) {}
    ~SettingsGuard() { fmt::setFormatSettings(m_saved); }

private:
    fmt::FormatSettings m_saved;
};

TEST(FormatSettings, SeparatorsComeFromTheProcessSettings)
{
    SettingsGuard guard;
    fmt::FormatSettings english;
    // Swaps the separators, so a point is the decimal mark and a comma groups thousands.
    english.decimalSeparator = u'.';
    english.thousandSeparator = u',';
    fmt::setFormatSettings(english);

    EXPECT_EQ(fmt::FormatFloat(QStringLiteral("#,##0.00"), 1234567.891), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(fmt::FloatToStrFixed(2.5, 2), QStringLiteral("2.50"));
    EXPECT_EQ(fmt::FloatToStr(1.5e-7), QStringLiteral("1.5E-7"));
    EXPECT_EQ(fmt::StrToFloat(QStringLiteral("1234.5")), 1234.5);
    // With a point as decimal separator, the comma form is refused.
    EXPECT_FALSE(fmt::TryStrToFloat(QStringLiteral("1234,5")).has_value());
}

// A C locale with "," as its decimal point, made for the test when the system has none.
class CommaLocale {
public:
    // Tries installed locales with a decimal comma first. Only if none can be set does it run
    // localedef into the temporary folder.
    CommaLocale()
    {
        // setlocale with nullptr only reports the current locale. The text is copied into a
        // std::string because later setlocale calls may overwrite it.
        const char* saved = std::setlocale(LC_ALL, nullptr);
        m_saved = saved ? saved : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "es_ES.UTF-8", "es_ES.utf8"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_active = true;
                return;
            }
        }
        const QString target = QDir(m_dir.path()).filePath(QStringLiteral("de_DE.UTF-8"));
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), target});
        // If localedef does not finish within 60 seconds or fails, the constructor returns with
        // m_active false, and the test skips.
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
            return;
        // LOCPATH makes the C library look for locale data in the temporary folder, where the
        // generated locale was written.
        setenv("LOCPATH", QFile::encodeName(m_dir.path()).constData(), 1);
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    // Puts back the saved locale and drops LOCPATH, so later tests see the process as it was.
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        unsetenv("LOCPATH");
    }
    bool active() const { return m_active; }

private:
    std::string m_saved;
    test::TempFolder m_dir;
    bool m_active = false;
};

TEST(FormatSettings, TheCLocaleDoesNotMatter)
{
    SettingsGuard guard;
    fmt::FormatSettings english;
    english.decimalSeparator = u'.';
    english.thousandSeparator = u',';
    fmt::setFormatSettings(english);

    // A German Qt default locale would use a decimal comma. The expected point shows that
    // FormatFloat ignores it, and the scope guard restores the default.
    const QLocale savedQtLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restoreQtLocale = qScopeGuard([&] { QLocale::setDefault(savedQtLocale); });
    EXPECT_EQ(fmt::FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));

    CommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no C locale with a decimal comma could be set up";
    // Confirms that the C locale now really uses a comma, so the checks below test what they
    // claim.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    EXPECT_EQ(fmt::FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(fmt::FloatToStrFixed(2.675, 2), QStringLiteral("2.68"));
    EXPECT_EQ(fmt::FloatToStr(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(fmt::StrToFloat(QStringLiteral("1234.5")), 1234.5);
}

} // namespace
