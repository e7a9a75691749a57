/*
 * Decides whether a row's value passes one column filter, and computes the date ranges of the
 * period menu items. Cumple turns the value into text once and picks the test by match type. Exact
 * and range tests go through comparar, which reads the filter text as the value's own kind: first
 * a date, then a number, otherwise text. NonMatching inverts the result of every match type except
 * fdMatchNone.
 */
#include "FiltroCampo.h"

#include "fb/Timestamp.h"
#include "fmt/Conversion.h"
#include "fmt/Dates.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace {

// fb::Timestamp values count as dates too. The time of day is dropped, so date filters compare
// whole days.
std::optional<QDate> comoFecha(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (fb::Timestamp::holds(v))
        return v.value<fb::Timestamp>().date();
    return std::nullopt;
}

// Only these types compare as numbers. Bool is not among them, so booleans compare as text.
std::optional<double> comoNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toDouble();
    default:
        return std::nullopt;
    }
}

QString comoTexto(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (const auto f = comoFecha(v))
        return fmt::DateToStr(*f);
    return v.toString();
}

// -1, 0 or 1: the value against a text of the filter, as a date, a number or a text. nullopt
// when the filter text does not read as the value's kind.
std::optional<int> comparar(const QVariant& valor, const QString& texto, bool mayusculas)
{
    // Turns any ordering into -1, 0 or 1; for text, the QString::compare result is compared
    // against 0.
    const auto signo = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    if (const auto f = comoFecha(valor)) {
        const auto otra = fmt::TryStrToDate(texto.trimmed());
        if (!otra)
            return std::nullopt;
        return signo(*f, *otra);
    }
    if (const auto n = comoNumero(valor)) {
        // An Int 10 against " 9" trims to 9 and gives 1, while against "abc" it gives nullopt.
        const auto otro = fmt::TryStrToFloat(texto.trimmed());
        if (!otro)
            return std::nullopt;
        return signo(*n, *otro);
    }
    return signo(comoTexto(valor).compare(texto, mayusculas ? Qt::CaseSensitive : Qt::CaseInsensitive),
                 0);
}

} // namespace

bool FiltroCampo::Cumple(const QVariant& valor) const
{
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString texto = comoTexto(valor);
    bool coincide = true;
    switch (MatchType) {
    case TipoCoincidencia::fdMatchStart:
        coincide = texto.startsWith(FilterValue, cs);
        break;
    case TipoCoincidencia::fdMatchAny:
        coincide = texto.contains(FilterValue, cs);
        break;
    case TipoCoincidencia::fdMatchEnd:
        coincide = texto.endsWith(FilterValue, cs);
        break;
    case TipoCoincidencia::fdMatchExact:
        // An empty filter value, as the null items make it, matches only an empty text. A
        // non-empty value must compare equal and the cell must not be blank; a filter text that
        // cannot be read as the value's kind never matches.
        if (FilterValue.isEmpty())
            coincide = texto.isEmpty();
        else if (const auto c = comparar(valor, FilterValue, CaseSensitive))
            coincide = *c == 0 && !texto.isEmpty();
        else
            coincide = false;
        break;
    case TipoCoincidencia::fdMatchRange:
        // A blank value falls outside any range, so with NonMatching it is kept.
        if (valor.isNull() || texto.isEmpty()) {
            coincide = false;
            break;
        }
        // An empty end leaves that side open. Both ends are inclusive, so a value equal to
        // MinValue compares as 0 and passes.
        if (!MinValue.isEmpty()) {
            const auto c = comparar(valor, MinValue, CaseSensitive);
            coincide = coincide && c && *c >= 0;
        }
        if (!MaxValue.isEmpty()) {
            const auto c = comparar(valor, MaxValue, CaseSensitive);
            coincide = coincide && c && *c <= 0;
        }
        break;
    case TipoCoincidencia::fdMatchKeyword: {
        coincide = false;
        static const QRegularExpression blancos(QStringLiteral("\\s+"));
        // Containing any one word is enough, and a filter with no words matches nothing.
        for (const QString& palabra : FilterValue.split(blancos, Qt::SkipEmptyParts))
            coincide = coincide || texto.contains(palabra, cs);
        break;
    }
    case TipoCoincidencia::fdMatchNone:
        // This returns before NonMatching is applied, so this type keeps every row either way.
        return true;
    }
    return coincide != NonMatching;
}

std::pair<QDate, QDate> FiltroCampo::PeriodoFecha(int tag, const QDate& hoy)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so this steps back to Monday: on a
    // Wednesday (3) it subtracts 2 days.
    const QDate lunes = hoy.addDays(1 - hoy.dayOfWeek());
    const QDate primeroMes(hoy.year(), hoy.month(), 1);
    const auto mes = [](const QDate& primero) {
        return std::pair{primero, primero.addMonths(1).addDays(-1)};
    };
    const auto quincena = [](const QDate& dia) {
        const QDate primero(dia.year(), dia.month(), 1);
        return dia.day() <= 15 ? std::pair{primero, primero.addDays(14)}
                               : std::pair{primero.addDays(15), primero.addMonths(1).addDays(-1)};
    };
    const auto anio = [](int y) { return std::pair{QDate(y, 1, 1), QDate(y, 12, 31)}; };
    const auto dia = [](const QDate& d) { return std::pair{d, d}; };
    const auto siguienteQuincena = [&] {
        // The day after the current fortnight starts the next one. From the 10th, this gives the
        // 16th, so the range is the 16th to the month's end.
        const auto [desde, hasta] = quincena(hoy);
        return quincena(hasta.addDays(1));
    };
    const auto pasadaQuincena = [&] {
        const auto [desde, hasta] = quincena(hoy);
        // The day before the current fortnight's start lies in the previous fortnight. From the
        // 10th, that is the last day of the previous month, which gives that month's second half.
        return quincena(desde.addDays(-1));
    };
    switch (tag) {
    case 111: return dia(hoy.addDays(1));
    case 112: return dia(hoy);
    case 113: return dia(hoy.addDays(-1));
    case 114: return {lunes.addDays(7), lunes.addDays(13)};
    case 115: return {lunes, lunes.addDays(6)};
    case 116: return {lunes.addDays(-7), lunes.addDays(-1)};
    case 117: return mes(primeroMes.addMonths(1));
    case 118: return mes(primeroMes);
    case 119: return mes(primeroMes.addMonths(-1));
    case 120: return siguienteQuincena();
    case 121: return quincena(hoy);
    case 122: return pasadaQuincena();
    case 123: return anio(hoy.year() + 1);
    case 124: return anio(hoy.year());
    case 125: return anio(hoy.year() - 1);
    default: return {};
    }
}
