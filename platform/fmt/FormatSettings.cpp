/*
 * Keeps the one FormatSettings instance that the formatting functions read, and supplies the
 * default month and day names its members start with.
 */
#include "fmt/FormatSettings.h"

namespace fmt {

namespace {

// A function-local static is built on first use, so the settings exist before any caller asks for
// them, and every caller shares this one object.
FormatSettings& current()
{
    static FormatSettings settings;
    return settings;
}

} // namespace

QStringList FormatSettings::defaultShortMonthNames()
{
    return {QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("abr"), QStringLiteral("may"), QStringLiteral("jun"),
            QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};
}

QStringList FormatSettings::defaultLongMonthNames()
{
    return {QStringLiteral("enero"), QStringLiteral("febrero"), QStringLiteral("marzo"),      QStringLiteral("abril"),   QStringLiteral("mayo"),      QStringLiteral("junio"),
            QStringLiteral("julio"), QStringLiteral("agosto"),  QStringLiteral("septiembre"), QStringLiteral("octubre"), QStringLiteral("noviembre"), QStringLiteral("diciembre")};
}

QStringList FormatSettings::defaultShortDayNames()
{
    return {QStringLiteral("dom"), QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"), QStringLiteral("jue"), QStringLiteral("vie"), QStringLiteral("sáb")};
}

QStringList FormatSettings::defaultLongDayNames()
{
    return {QStringLiteral("domingo"), QStringLiteral("lunes"), QStringLiteral("martes"), QStringLiteral("miércoles"),
            QStringLiteral("jueves"),  QStringLiteral("viernes"), QStringLiteral("sábado")};
}

const FormatSettings& formatSettings()
{
    return current();
}

void setFormatSettings(const FormatSettings& settings)
{
    // Assigns over the shared object, so references that formatSettings() returned earlier see the
    // new values at once.
    current() = settings;
}

} // namespace fmt
