#pragma once

#include "ApuntesCompras.h"
#include "AsientoFactura.h"

#include "fb/Timestamp.h"

#include <QString>

// What the purchase and expense entries share while they are built: the lines with their
// refusal rules, the party account and its fallback, the preview's shared part and the
// "Gextor" concept rule. A derived builder gives the shared part of its lines.
class GeneradorAsiento {
public:
    virtual ~GeneradorAsiento() = default;

protected:
    GeneradorAsiento(const QString& ProgramaContable, bool VistaPrevia, int IdDocumento,
                     const QString& Documento);

    // The columns every line of the invoice shares, as the line being added needs them.
    virtual ColumnasApunte ParteFija() const = 0;

    // Appends a line with the shared part, the party account as counterpart and Nombre (when
    // not null) as account name, unless its amount rounds to 0 and Siempre is false. A
    // non-zero amount with an empty account refuses the invoice naming Ajuste.
    ApunteFactura* Linea(ClaseApunte Clase, int DebeHaber, const QString& Cuenta, double Importe,
                         const QString& Nombre, const QString& Ajuste, bool Siempre = false);
    // The party account: Cuenta when it reads as a number, else the account for various
    // suppliers; refuses the invoice when that is empty too. False when refused.
    bool FijarCuentaProveedor(const QString& Cuenta, const QString& CuentaVarios);
    // Refuses the invoice when it has no date of its own: neither a file nor the accounting
    // database can take it. False when refused.
    bool ComprobarFecha(const fb::Timestamp& FechaFactura);
    // For "Gextor", the line's concept is the party's name.
    void ConceptoGextor(ApunteFactura* Apunte, const QString& NombreTercero) const;

    // What the shared part of every line reads of the invoice being built.
    struct DatosParteFija {
        int IdDocumento = 0;
        int Numero = 0;
        QString NumeroFacturaProveedor;
        QString NombreProveedor;
        QString CodigoSerie;
        fb::Timestamp Fecha; // as the lines store it
        int MonedaFactura = 0;
        int MonedaEmpresa = 0;
        double CambioDivisa = 1;
        QString CuentaContableBanco;
        QString CodigoBanco;
        int AplicarIvaSN = 0;
        int AplicarRecargoSN = 0;
        bool Comunitaria = false;
        int ClaseIva = 0;
        QString OrigenDatos;                   // "C" purchases, "I" expenses
        bool SerieEnteraEnContaPlus = false;   // Conta Plus takes the whole series code
    };
    // The shared part of a line of the run, or of the preview's listing when previewing.
    ColumnasApunte ParteFijaFactura(const DatosParteFija& D, const AjustesTraspasoCompras& A) const;
    ColumnasApunte ParteFijaVistaPrevia(const DatosParteFija& D,
                                        const AjustesTraspasoCompras& A) const;
    // The series code as the lines carry it: cut to its last two characters for the targets
    // that take no more.
    QString SerieCorta(const QString& Codigo, std::initializer_list<const char*> Enteras) const;

    // How notices name an invoice: "Factura FC/12 (PROVEEDOR DEMO)".
    static QString NombreFactura(const QString& Serie, int Numero, const QString& Proveedor);

    const QString m_programa;
    const bool m_previa;
    AsientoFactura m_asiento;
    QString m_cuentaProveedor;
};
