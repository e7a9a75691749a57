/*
 * Tests FormatDateTime masks: d, m and y for date parts, h, n, s and z for time parts, quoted
 * literal text, Spanish day and month names, and the shorthand masks ddddd, c and t. Further tests
 * cover how years are padded and how an empty date or date-time prints as 30/12/1899. DateToStr,
 * TimeToStr and DateTimeToStr are checked against their fixed forms.
 */
#include "fmt/Dates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pairs a mask with the text it must produce for the one fixed value used in the test.
struct DateCase {
    const char* mask;
    const char* expected;
};

// 2 March 2022, a Wednesday, at 07:05:09.045.
const DateCase kDateCases[] = {
    {"dd/mm/yyyy", "02/03/2022"},
    {"d/m/yyyy", "2/3/2022"},
    {"m/d/yyyy", "3/2/2022"},
    {"mm/dd/yyyy", "03/02/2022"},
    {"dd/mm/yy", "02/03/22"},
    {"yyyy", "2022"},
    {"mm", "03"},
    {"dd", "02"},
    {"ddmmyy", "020322"},
    {"ddmmyyyy", "02032022"},
    {"yyyymmdd", "20220302"},
    {"ddmm", "0203"},
    {"hh:nn:ss", "07:05:09"},
    {"hh:mm", "07:05"},
    {"h:n:s", "7:5:9"},
    {"hh:nn:ss.zzz", "07:05:09.045"},
    {"dd/mm/yy hh:nn", "02/03/22 07:05"},
    {"yyyymmdd'T'hhnnss", "20220302T070509"},
    {"ddd dd mmm", "mié 02 mar"},
    {"dddd, d 'de' mmmm", "miércoles, 2 de marzo"},
    {"DD/MM/YYYY", "02/03/2022"},
    {"ddddd", "02/03/2022"},
    {"c", "02/03/2022 07:05:09"},
    {"t", "07:05"},
};

TEST(FormatDateTime, Masks)
{
    // Every field has a different single-digit value, so each mask letter shows which field it
    // printed and whether it padded it.
    const QDateTime value(QDate(2022, 3, 2), QTime(7, 5, 9, 45));
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(c.mask);
        // The comparison is done on std::string so that a failing row prints readable text.
        EXPECT_EQ(fmt::FormatDateTime(QString::fromUtf8(c.mask), value).toStdString(), c.expected);
    }
}

// Full years are padded to four digits and never cut: 5 gives "0005" and 12345 gives "12345". "yy"
// keeps the last two digits, so 12345 gives "45".
TEST(FormatDateTime, YearsOfEveryWidthArePaddedToTheMask)
{
    const struct {
        int year;
        const char* full;
        const char* twoDigit;
    } years[] = {{5, "0005", "05"}, {987, "0987", "87"}, {2000, "2000", "00"}, {12345, "12345", "45"}};
    for (const auto& y : years) {
        SCOPED_TRACE(y.year);
        const QDate date(y.year, 1, 9);
        EXPECT_EQ(fmt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), date).toStdString(),
                  std::string("09/01/") + y.full);
        EXPECT_EQ(fmt::FormatDateTime(QStringLiteral("yy"), date).toStdString(), y.twoDigit);
    }
}

TEST(FormatDateTime, DatesAndDayZero)
{
    EXPECT_EQ(fmt::DateToStr(QDate(2022, 12, 31)), QStringLiteral("31/12/2022"));
    // Mask "c" leaves out the time when it is midnight.
    EXPECT_EQ(fmt::FormatDateTime(QStringLiteral("c"), QDateTime(QDate(2022, 1, 5), QTime(0, 0))),
              QStringLiteral("05/01/2022"));
    // An invalid date, or a null QDateTime, formats as day zero, 30/12/1899.
    EXPECT_EQ(fmt::DateToStr(QDate()), QStringLiteral("30/12/1899"));
    EXPECT_EQ(fmt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QDateTime()),
              QStringLiteral("30/12/1899 00:00"));
    // TimeToStr prints whole seconds only, dropping the 999 milliseconds.
    EXPECT_EQ(fmt::TimeToStr(QTime(23, 59, 59, 999)), QStringLiteral("23:59:59"));
    EXPECT_EQ(fmt::DateTimeToStr(QDateTime(QDate(2022, 3, 2), QTime(23, 59, 59))),
              QStringLiteral("02/03/2022 23:59:59"));
}

} // namespace
