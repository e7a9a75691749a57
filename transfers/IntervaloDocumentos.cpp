/*
 * Turns a document range into an SQL condition and its matching named parameters, and refuses
 * reversed ranges. CondicionIntervalo and ParametrosIntervalo both walk the "from" end and then
 * the "to" end, and each emits a piece only for what an end names. That keeps the placeholders in
 * the text and the parameters bound by AsignarIntervalo in step. IntervaloInvertido and
 * ExigirIntervaloOrdenado check the same range before a query runs, and TextoExtremo words each
 * end for the notice.
 */
#include "IntervaloDocumentos.h"

#include "CodigoComparable.h"
#include "Varios.h"

#include "seam/SilentAbort.h"

namespace {

// The parameter names of one end, used by both the condition text and the parameter list so the
// two spell them alike.
struct NombresExtremo {
    QString serie;
    QString numero;
};

const NombresExtremo NombresDesde{QStringLiteral("RangoSerieDesde"), QStringLiteral("RangoNumeroDesde")};
const NombresExtremo NombresHasta{QStringLiteral("RangoSerieHasta"), QStringLiteral("RangoNumeroHasta")};

// The bound one end sets: Mayor ">" for the "from" end, "<" for the "to" end.
QString CondicionExtremo(const ExtremoIntervalo& E, const NombresExtremo& N, const QString& Mayor,
                         const QString& Serie, const QString& Numero)
{
    // For a "from" end with series FC and number 3, the result is (S > x OR (S = x AND N >=
    // :RangoNumeroDesde)), where x is what CodigoComparable makes of RangoSerieDesde. Later series
    // pass whole, and inside series FC only numbers from 3 on pass.
    const QString serie = CodigoComparable(N.serie);
    const QString numero = QLatin1Char(':') + N.numero;
    if (!E.Serie.isEmpty() && E.Numero)
        return QStringLiteral("(%1 %2 %3 OR (%1 = %3 AND %4 %2= %5))")
            .arg(Serie, Mayor, serie, Numero, numero);
    if (!E.Serie.isEmpty())
        return QStringLiteral("%1 %2= %3").arg(Serie, Mayor, serie);
    if (E.Numero)
        return QStringLiteral("%1 %2= %3").arg(Numero, Mayor, numero);
    // An open end adds no bound; CondicionIntervalo drops the empty piece.
    return QString();
}

// Codes compare as the engine compares them: the shorter one as if padded with blanks.
int CompararSeries(const QString& A, const QString& B)
{
    // Only trailing blanks are stripped, so "FC " and "FC" compare equal while " FC" does not;
    // case counts.
    const auto sinBlancos = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    return QString::compare(sinBlancos(A), sinBlancos(B), Qt::CaseSensitive);
}

} // namespace

QString CondicionIntervalo(const IntervaloDocumentos& I, const QString& ColumnaSerie,
                           const QString& ColumnaNumero)
{
    QStringList partes;
    for (const QString& p : {CondicionExtremo(I.Desde, NombresDesde, QStringLiteral(">"), ColumnaSerie, ColumnaNumero),
                             CondicionExtremo(I.Hasta, NombresHasta, QStringLiteral("<"), ColumnaSerie, ColumnaNumero)})
        if (!p.isEmpty())
            partes << p;
    return partes.join(QStringLiteral(" AND "));
}

std::vector<std::pair<QString, QVariant>> ParametrosIntervalo(const IntervaloDocumentos& I)
{
    std::vector<std::pair<QString, QVariant>> p;
    for (const auto& [extremo, nombres] : {std::pair{&I.Desde, &NombresDesde}, std::pair{&I.Hasta, &NombresHasta}}) {
        if (!extremo->Serie.isEmpty())
            p.emplace_back(nombres->serie, ValorCodigoComparable(extremo->Serie));
        if (extremo->Numero)
            p.emplace_back(nombres->numero, QVariant::fromValue(*extremo->Numero));
    }
    return p;
}

bool IntervaloInvertido(const IntervaloDocumentos& I)
{
    const bool conSeries = !I.Desde.Serie.isEmpty() && !I.Hasta.Serie.isEmpty();
    if (conSeries) {
        const int orden = CompararSeries(I.Desde.Serie, I.Hasta.Serie);
        if (orden != 0)
            return orden > 0;
    } else if (!I.Desde.Serie.isEmpty() || !I.Hasta.Serie.isEmpty()) {
        // One end bounds by position, the other by number alone: some series lies between them.
        return false;
    }
    // Reached when the series are the same or neither end names one. A "from" number of 10 and a
    // "to" number of 3 give true; a missing number on either end never reverses the range.
    return I.Desde.Numero && I.Hasta.Numero && *I.Hasta.Numero < *I.Desde.Numero;
}

QString TextoExtremo(const ExtremoIntervalo& E)
{
    QStringList partes;
    if (!E.Serie.isEmpty())
        partes << QStringLiteral("serie ") + E.Serie;
    if (E.Numero)
        partes << QStringLiteral("nº ") + QString::number(*E.Numero);
    return partes.join(QStringLiteral(", "));
}

void ExigirIntervaloOrdenado(const IntervaloDocumentos& I, const QString& Frase)
{
    if (!IntervaloInvertido(I))
        return;
    Varios::Aviso(Frase.arg(TextoExtremo(I.Hasta), TextoExtremo(I.Desde)));
    throw ui::SilentAbort();
}
