#pragma once

#include "db/IBQuery.h"

#include <QString>

#include <optional>
#include <vector>

namespace db {
class IBDatabase;
class IBTransaction;
}
struct TerceroContaPlus;

// One VAT base of an invoice with the accounts of its VAT type, in the order the bases were
// stored.
struct BaseIvaContaPlus {
    double BaseImponible = 0;
    double PorcentajeIva = 0;
    double ImporteIva = 0;
    double PorcentajeRecargo = 0;
    double ImporteRecargo = 0;
    QString CuentaIva;            // CUENTAIVAREPERCUTIDO (sales) / CUENTAIVASOPORTADO
    QString CuentaIvaRecargo;     // CONTAPLUS_CTAIVARECARGOREPER / _SOPOR
};

// The party fields of a subaccount record.
struct DatosTerceroContaPlus {
    QString Nif, Domicilio, Poblacion, Provincia, CodPostal;
};

// What the 2017 layout reads of an invoice and its party.
struct FacturaSiiContaPlus {
    std::optional<int> ClaveIdent;     // NIF_CLAVE_IDENT_PAIS_RESI
    QString Nif, CodigoPais, IdentificadorExtranjero, RazonSocial, Nombre;
    int TipoRegimen = 0;               // TIPOREGIMENIVA of the invoice's regime
    bool Tickets = false;              // its series is a ticket series
    bool Rectificativa = false;
    QString TipoRectificada;           // of its last rectification row
    QString TextoRectificacion;        // the invoices it rectifies: "A/12, A/15"
    double PorcentajeRetencion = 0;
    int NumeroBases = 0;
    int BasesEspeciales = 0;           // bases at 12 % or 10.5 %
};

// The management-database reads of the Conta Plus writer: the lines of a transfer and, per
// line, its invoice's VAT bases and party. Every value is a parameter. Database and transaction
// must outlive it; errors reach the caller as fb::Error.
class ConsultasContaPlus {
public:
    ConsultasContaPlus(db::IBDatabase& database, db::IBTransaction& transaction);

    // The lines of transfer `idTraspaso` in id order: every line, or only the pending ones.
    db::IBQuery& AbrirLineas(int idTraspaso, bool todas);

    std::vector<BaseIvaContaPlus> BasesIva(bool ventas, int factura);
    // The party of the line's document; nothing when the search finds no row.
    std::optional<DatosTerceroContaPlus> Tercero(const TerceroContaPlus& tercero, int id);
    FacturaSiiContaPlus FacturaSii(bool ventas, int factura);

private:
    db::IBQuery& preparada(db::IBQuery& q, const char* sql);

    db::IBDatabase& m_database;
    db::IBTransaction& m_transaction;
    db::IBQuery m_lineas{QStringLiteral("qNumeroLineas")};
    db::IBQuery m_bases{QStringLiteral("qBasesFactura")};
    db::IBQuery m_tercero{QStringLiteral("qTercero")};
    db::IBQuery m_factura{QStringLiteral("qFacturaSii")};
    db::IBQuery m_rectificadas{QStringLiteral("qFacturaRectificativa")};
};
