#include "CodigoComparable.h"

namespace {

// Wider than any code column by far; the search window compares its typed text alike.
constexpr int AnchoComparacion = 1000;

} // namespace

QString CodigoComparable(const QString& Parametro)
{
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(Parametro).arg(AnchoComparacion);
}

QString CondicionRangoCodigos(const QString& Columna, const QString& ParametroDesde,
                              const QString& ParametroHasta)
{
    return Columna + QStringLiteral(" BETWEEN ") + CodigoComparable(ParametroDesde)
           + QStringLiteral(" AND ") + CodigoComparable(ParametroHasta);
}

QString ValorCodigoComparable(const QString& Codigo)
{
    return Codigo.left(AnchoComparacion);
}
