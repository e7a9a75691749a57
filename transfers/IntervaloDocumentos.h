#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

// The range of documents a selection page asks for, from one (series, number) end to the other,
// in the window's order: series code, then number. One rule for every window and both of its
// buttons:
// - an end that names a series and a number bounds the range at that position, whether or not a
//   document stands there (a missing document bounds it where it would sort);
// - an end that names only a series takes that whole series;
// - an end that names only a number bounds every series by that number (with the series range
//   open, a number range is a number range in each series);
// - an end that names neither is open.

struct ExtremoIntervalo {
    QString Serie;                // empty: no series named
    std::optional<qint64> Numero; // none: no number named
    bool Abierto() const { return Serie.isEmpty() && !Numero; }
};

struct IntervaloDocumentos {
    ExtremoIntervalo Desde;
    ExtremoIntervalo Hasta;
};

// The condition that keeps the documents of the range (no leading "AND"), on the columns that
// hold the series code and the number; empty when both ends are open. Its parameters are named
// RangoSerieDesde, RangoNumeroDesde, RangoSerieHasta, RangoNumeroHasta; a typed series of any
// length is compared as typed (CodigoComparable).
QString CondicionIntervalo(const IntervaloDocumentos& Intervalo, const QString& ColumnaSerie,
                           const QString& ColumnaNumero);

// The parameters CondicionIntervalo names, with their values.
std::vector<std::pair<QString, QVariant>> ParametrosIntervalo(const IntervaloDocumentos& Intervalo);

template <class Consulta>
void AsignarIntervalo(Consulta& Q, const IntervaloDocumentos& Intervalo)
{
    for (const auto& [nombre, valor] : ParametrosIntervalo(Intervalo))
        Q.ParamByName(nombre).SetValue(valor);
}

// True when the "to" end sorts before the "from" end, so that no document can lie between them:
// compared on the series when both name one, then on the numbers when the series are the same
// (or neither end names one) and both name a number.
bool IntervaloInvertido(const IntervaloDocumentos& Intervalo);

// An end as a notice names it: "serie FC, nº 3", "serie FC", "nº 3".
QString TextoExtremo(const ExtremoIntervalo& Extremo);

// Refuses a reversed range before anything is selected or stored: Frase, with %1 the "to" end
// and %2 the "from" end, is shown as a notice and the click ends with ui::SilentAbort.
void ExigirIntervaloOrdenado(const IntervaloDocumentos& Intervalo, const QString& Frase);
