#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace fmt {

// The process-wide number and date conventions every text of a number or a date is written and
// read with. They never come from the C or Qt locale: the program decides them once at start-up
// (the main window sets decimal "," and thousands "."), so files look the same on every machine.
struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    // How far back from the current year a two-digit year may reach when a date is read.
    int twoDigitYearCenturyWindow = 50;
    // January first; Sunday first (the order of the day-of-week of the date masks).
    QStringList shortMonthNames = defaultShortMonthNames();
    QStringList longMonthNames = defaultLongMonthNames();
    QStringList shortDayNames = defaultShortDayNames();
    QStringList longDayNames = defaultLongDayNames();

    static QStringList defaultShortMonthNames();
    static QStringList defaultLongMonthNames();
    static QStringList defaultShortDayNames();
    static QStringList defaultLongDayNames();
};

// The settings in force. Set them before any other thread formats; reading is not synchronised.
const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& settings);

} // namespace fmt
