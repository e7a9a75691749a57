#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What a date field's text says and how a key changes it, apart from any widget.
//
// The field's text is the bookkeeper's: a key changes only the characters it is typed over, and
// the text is read once, when the edit ends, as day, month and year in that order. Reading
// never moves a number into another section or a day into the month, so a text is either
// exactly one date or none.
namespace tecleo_fecha {

enum class Lectura {
    Fecha,          // a date of the calendar
    Vacia,          // nothing typed
    DiaInexistente, // day, month and year, but no such day ("31/02/2026", "00/01/2026")
    MalEscrita,     // not a day, month and year ("1/3", "15/03/202", "hoy")
};

struct TextoLeido {
    Lectura lectura;
    QDate fecha; // valid only for Lectura::Fecha
};

// The years a company's fiscal years can have. A date of the calendar outside them is a slip
// ("3102" for "2031") that no run could use: it is refused as typed.
inline constexpr int kPrimerAnioAdmitido = 1900;
inline constexpr int kUltimoAnioAdmitido = 2099;

bool AnioAdmitido(const QDate& Fecha);

// Reads "d/m/y" (separators "/", "-" or "."; day and month of one or two digits) or the digits
// alone, "ddmmyyyy" or "ddmmyy". A year of one or two digits is of the century that starts in
// 2000 ("26" is 2026); a year of three digits is not a year.
TextoLeido Leer(const QString& Texto);

// The line being typed: the text, the cursor and the selected characters [inicio, fin).
struct Linea {
    QString texto;
    int cursor = 0;
    int inicio = 0;
    int fin = 0;

    bool HaySeleccion() const { return fin > inicio; }
};

// The line after typing a digit or a separator ("/", "-", "."), or nullopt when the key has no
// place there (a third separator). The text is a date typed section by section: a digit
// replaces the selection or goes in at the cursor; in a day or a month of two digits, the next
// digit starts the next section (typed over it, or after a "/" it adds), so "15032026" typed
// from an empty field, or over a selected day, reads "15/03/2026"; inside a full section a digit
// takes the place of the one after the cursor ("1" between the 1 and the 6 of "16" gives "11");
// a digit typed over a selected separator goes into the section after it. A digit is never
// dropped: one with no room (past a full year) stays in the text, which then names no date and
// is refused when the edit ends. A separator where one stands selects the next section, as a
// date field's "/" always did.
std::optional<Linea> Teclear(const Linea& Antes, QChar Tecla);

// The line after pasting Texto over the selection (the clipboard's text, trimmed, as it is:
// reading it when the edit ends tells whether it is a date).
Linea Pegar(const Linea& Antes, const QString& Texto);

// True for the characters typed as a section separator.
bool EsSeparador(QChar c);

} // namespace tecleo_fecha
