#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The SII keys of the 2017 Conta Plus journal, as rules over plain values so that each table of
// keys is written once.

// The three regime keys of a sales VAT line (TipoClave, TipoClave1, TipoClave2).
struct ClavesRegimenVentas {
    int TipoClave = 0;
    int TipoClave1 = 0;
    int TipoClave2 = 0;
};

// Invoices dated in the first half of 2017 (1 January to 30 June, calendar days, whatever the
// time of day) carry the keys of the transition period.
bool PeriodoTransitorioSii(const QDate& FechaFactura);

// Sales: by the invoice date and TIPOREGIMENIVA of its regime; nothing for an unknown regime.
std::optional<ClavesRegimenVentas> ClavesRegimenVenta(const QDate& FechaFactura, int TipoRegimen);
// Purchases: TipoClave alone; `BasesEspeciales` counts the invoice's bases at 12 % or 10.5 %.
std::optional<int> ClaveRegimenCompra(const QDate& FechaFactura, int TipoRegimen,
                                      int BasesEspeciales);

// TipoExenci: 1 with VAT; at 0 % by the regime (2 for regime 1, 6 for regime 3, else 7).
int TipoExencion(double PorcentajeIva, int TipoRegimen);

// TipoFact and TipoRectif of every line of an invoice. `TipoRectificada` is the type of its
// rectification row ("I" …), empty when there is none.
int TipoFacturaSii(bool Rectificativa, bool Tickets);
int TipoRectificacionSii(bool Rectificativa, const QString& TipoRectificada);

// The party of a VAT line: TerIdNif 1 to 6 (0, null or out of range count as 1, the domestic
// NIF) and TerNif (the NIF for key 1, else the country code and the foreign tax id).
struct IdentificacionSii {
    int TerIdNif = 1;
    QString TerNif;
};
IdentificacionSii IdentificacionTercero(std::optional<int> Clave, const QString& Nif,
                                        const QString& CodigoPais,
                                        const QString& IdentificadorExtranjero);

// DOCUMENTO of the 2017 journal: the series, "/" and the document with at least five digits
// ("A", 45 gives "A/00045").
QString DocumentoSii(const QString& Serie, qint64 Documento);
