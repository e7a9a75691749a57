#pragma once

#include <QString>

// The settings of one sales run, as the window's edits hold them (loaded from the company row,
// changeable for this transfer only) plus the company values the lines read directly.
struct ConfiguracionVentas {
    QString Programa;        // EMPRESAS.PROGRAMACONTABLE
    QString ProgramaOtros;   // PROGRAMACONTABLE_OTROS with "Otros": "Ls-Conta", "Zorun"
    QString CodigoEmpresaContable;
    QString CuentaVentasEmpresa;  // EMPRESAS.CUENTAVENTAS
    QString Diario;
    QString CodigoConcepto;
    QString NombreConcepto;
    QString PreClientes;
    QString CtaClientesVarios;
    QString PreAbonos;
    QString CtaVentas;
    bool AplicarCuentaVentas = false;
    QString CtaDtoProntoPago;
    QString CtaIncFinanciero;
    QString CtaIRPF;
    QString CtaPortes;
    QString CtaGastos;
    bool TraspasoCtaAbono = false;   // negative amounts posted positive on the other side
    bool RazonSocialComoNombre = false;  // EMPRESAS.T5_RAZONSOCIALCOMONOMBRESN

    bool Es(const char* programa) const { return Programa == QLatin1String(programa); }
    bool EsOtros(const char* otros) const
    {
        return Es("Otros") && ProgramaOtros == QLatin1String(otros);
    }
    // Side rows are written for the companion programs that read them.
    bool ConTablasLaterales() const
    {
        return Es("A3 Conta") || Es("Conta Plus") || EsOtros("Zorun");
    }
};
