/*
 * Maps an invoice's date, regime and flags to the numeric SII keys and texts that the 2017 journal
 * writer puts in its records. Each function is a rule over plain values with no shared state, so
 * they can be called in any order.
 */
#include "ContaPlusSii.h"

#include "fmt/Numbers.h"

bool PeriodoTransitorioSii(const QDate& FechaFactura)
{
    return FechaFactura >= QDate(2017, 1, 1) && FechaFactura <= QDate(2017, 6, 30);
}

std::optional<ClavesRegimenVentas> ClavesRegimenVenta(const QDate& FechaFactura, int TipoRegimen)
{
    // The transition period is checked before the regime, so a sale dated in it gets the same
    // three keys whatever its regime, even an unknown one.
    if (PeriodoTransitorioSii(FechaFactura))
        return ClavesRegimenVentas{16, 17, 17};
    switch (TipoRegimen) {
    case 1:
        return ClavesRegimenVentas{1, 0, 0};
    case 2:
        return ClavesRegimenVentas{8, 9, 9};
    case 3:
        return ClavesRegimenVentas{1, 10, 10};
    case 4:
        return ClavesRegimenVentas{2, 3, 3};
    case 5:
        return ClavesRegimenVentas{2, 9, 9};
    default:
        return std::nullopt;
    }
}

std::optional<int> ClaveRegimenCompra(const QDate& FechaFactura, int TipoRegimen,
                                      int BasesEspeciales)
{
    // As with sales, the date wins over the regime and over the count of special bases.
    if (PeriodoTransitorioSii(FechaFactura))
        return 12;
    switch (TipoRegimen) {
    case 1:
        return BasesEspeciales > 0 ? 2 : 1;
    case 2:
        return 8;
    case 3:
        return 9;
    case 4:
        return 11;
    default:
        return std::nullopt;
    }
}

int TipoExencion(double PorcentajeIva, int TipoRegimen)
{
    // Any nonzero rate, a negative one included, gives 1; the regime decides only at exactly 0.
    if (PorcentajeIva != 0.0)
        return 1;
    if (TipoRegimen == 1)
        return 2;
    if (TipoRegimen == 3)
        return 6;
    return 7;
}

int TipoFacturaSii(bool Rectificativa, bool Tickets)
{
    if (Rectificativa)
        return Tickets ? 11 : 7;
    return Tickets ? 2 : 1;
}

int TipoRectificacionSii(bool Rectificativa, const QString& TipoRectificada)
{
    if (!Rectificativa)
        return 1;
    // Any other rectification type, the empty one included, gives 3.
    return TipoRectificada == QLatin1String("I") ? 2 : 3;
}

IdentificacionSii IdentificacionTercero(std::optional<int> Clave, const QString& Nif,
                                        const QString& CodigoPais,
                                        const QString& IdentificadorExtranjero)
{
    // For example, Clave 4 gives {4, CodigoPais + IdentificadorExtranjero}; a Clave of 9, 0 or
    // null falls back to 1 and the plain Nif.
    const int clave = Clave && *Clave >= 1 && *Clave <= 6 ? *Clave : 1;
    if (clave == 1)
        return {1, Nif};
    return {clave, CodigoPais + IdentificadorExtranjero};
}

QString DocumentoSii(const QString& Serie, qint64 Documento)
{
    return Serie + QLatin1Char('/') +
           fmt::FormatFloat(QStringLiteral("00000"), static_cast<double>(Documento));
}
