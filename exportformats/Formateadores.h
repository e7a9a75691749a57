#pragma once

#include <QDate>
#include <QString>

#include <stdexcept>

// The fixed-width pieces every export record is made of. Numbers become text through the
// program's own decimal digits (15 significant digits, rounded half away from zero, "," as the
// decimal separator), never through the process locale. A record built from these pieces always
// has its layout's width: a value that does not fit its field throws instead of coming out
// shorter or with dropped digits.

// An amount that does not fit its field, or a value that is not a number. The writer reports it
// naming the document it was writing.
class ErrorFormato : public std::runtime_error {
public:
    explicit ErrorFormato(const QString& mensaje);
    QString Mensaje() const;
};

// An amount in a notice, as the windows show amounts: thousands grouped, `Decimales` decimals
// (1e15 with 2 gives "1.000.000.000.000.000,00").
QString TextoImporte(double Valor, int Decimales);

// Exactly LongitudCadena characters: |CantidadEntera| with NumeroDecimales decimals, "0"-padded
// on the left, a "-" in the first position when negative (1234.5 in 16/2 "0000000001234,50",
// -1234.5 "-000000001234,50"). Throws ErrorFormato when the digits (and the sign) do not fit.
QString PasarNumeroDecimalACadena(double CantidadEntera, int LongitudCadena, int NumeroDecimales);
// The amount in 15 characters with two decimals and a "0" appended: 16 characters with three
// decimal places (1234.5 gives "000000001234,500").
QString PasarImporteQuinceMasCero(double Importe);

// Exactly LongitudCadena characters: the decimal text of the integer "0"-padded on the left, or
// its last LongitudCadena characters when longer (27 in 6 "000027", 1234567 in 6 "234567",
// -5 in 6 "0000-5"): document and entry numbers keep their last digits in the layouts.
QString PasarNumeroEnteroCadena(qint64 CantidadEntera, int LongitudCadena);

// The digits of the shortest text of the value without separators, padded or cut as
// PasarNumeroEnteroCadena does (width 2: 21 "21", 5.2 "52", 0.5 "05", 1.75 "75").
QString PasarPorcentajeACadena(double CantidadDecimal, int LongitudCadena);

// The value as a whole number, rounded half away from zero on its 15 significant digits
// (10.5 gives 11, 2.5 gives 3). Throws ErrorFormato for a value that is not a finite number.
qint64 EnteroRedondeado(double Valor);

// The characters "0" to "9" of Numero, in order; "0" when none is left ("10,5" gives "105").
QString LimpiarFormatoNumeroSinComa(const QString& Numero);

// Cadena without carriage returns and line feeds.
QString QuitarIntro(const QString& cadena);

// Exactly Longitud characters: cut on the right or blank-padded on the right.
QString Texto(const QString& Valor, int Longitud);

// Exactly L characters: the last L characters of the text, or the text "0"-padded on the left.
QString RellernarCerosIzda(const QString& Texto, int L);

// Dates built from the value itself, whatever the regional format: 5 March 2020 is "050320" and
// "05032020". A missing date gives zeros of the same width.
QString FechaDDMMAA(const QDate& Fecha);
QString FechaDDMMAAAA(const QDate& Fecha);
