#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>

// How a column filter compares; the ordinal is what the filter file stores.
enum class TipoCoincidencia {
    fdMatchStart = 0,
    fdMatchAny = 1,
    fdMatchExact = 2,
    fdMatchEnd = 3,
    fdMatchRange = 4,     // MinValue and/or MaxValue, both included
    fdMatchKeyword = 5,   // any word of the value
    fdMatchNone = 6       // no comparison: every row
};

// One active filter of a grid column, as the filter popup makes it from a menu item.
// Values are texts as typed or as the filter file holds them: numbers with the program's decimal
// comma, dates "dd/mm/yyyy".
struct FiltroCampo {
    QString FieldName;
    QString DisplayLabel;
    TipoCoincidencia MatchType = TipoCoincidencia::fdMatchAny;
    QString FilterValue;
    QString MinValue;
    QString MaxValue;
    bool CaseSensitive = false;
    bool NonMatching = false;   // keep the rows that do not match
    int Tag = 0;                // the menu item that made the filter
    QString TagString;          // its caption without "&"

    bool operator==(const FiltroCampo&) const = default;

    // Whether a row whose field holds `valor` stays visible. Numbers and dates compare as
    // such when both sides read as one (a date field against a date text, a number against a
    // number text), anything else as text. A null value is an empty text.
    bool Cumple(const QVariant& valor) const;

    // The range of a date period item (tags 111 to 125: "Mañana" ... "El Pasado Año") around
    // `hoy`; weeks run Monday to Sunday, fortnights from the 1st to the 15th and from the 16th to
    // the end of the month. Empty dates for any other tag.
    static std::pair<QDate, QDate> PeriodoFecha(int tag, const QDate& hoy);
};
