#pragma once

#include "PostingFixture.h"

#include <ostream>
#include <utility>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

// The posting fixture with an accounting company that keeps both portfolios, and builders of
// invoices posted through the library and of the collections and payments that settle them.
class CarteraFixture : public PostingFixture {
protected:
    void SetUp() override;

    // {base, VAT %} of an invoice.
    using Bases = std::vector<std::pair<double, double>>;

    // A sales (or purchase) invoice with these bases and maturities (numbered from 1), posted
    // with its party line marked for the portfolio; returns the management ids.
    test::FacturaIds ventaContabilizada(int numero, const Bases& bases, const std::vector<double>& vencimientos,
                                        const QDate& fecha = QDate(2022, 1, 31));
    test::FacturaIds compraContabilizada(int numero, const Bases& bases, const std::vector<double>& vencimientos,
                                         const QDate& fecha = QDate(2022, 1, 31));
    // The same sales invoice with its lines added to transfer `traspaso`, not posted.
    test::FacturaIds ventaEnTraspaso(int traspaso, int numero, const Bases& bases,
                                     const std::vector<double>& vencimientos, const QDate& fecha = QDate(2022, 1, 31));
    // The same with the same lines in each of `traspasos`, as several windows store them.
    test::FacturaIds ventaEnTraspasos(const std::vector<int>& traspasos, int numero, const Bases& bases,
                                      const std::vector<double>& vencimientos,
                                      const QDate& fecha = QDate(2022, 1, 31));

    // A collection document of `importe` settling the given management maturities, posted as a
    // collection transfer (client credit, bank debit); returns the document id.
    int cobroContabilizado(int numero, double importe, const std::vector<int>& vencimientos,
                           int criterioCaja = 0, const QDate& fecha = QDate(2022, 3, 15));
    // A transfer line pair for collection document `documento`, posted; returns the result.
    int contabilizarCobro(int documento, int numero, double importe, int criterioCaja, const QDate& fecha,
                          const QString& origen = QStringLiteral("CO"));
    // The line pair in transfer `traspaso`: client credit and bank debit of `importe`, the bank
    // line first when `bancoPrimero` (as a remittance writes each of its documents).
    void lineasCobro(int traspaso, int documento, int numero, double importe, int criterioCaja, const QDate& fecha,
                     const QString& origen = QStringLiteral("CO"), bool bancoPrimero = false,
                     const QString& serie = {});
    // The same for payments (supplier debit, bank credit).
    void lineasPago(int traspaso, int documento, int numero, double importe, int criterioCaja, const QDate& fecha,
                    bool bancoPrimero = false);
    int pagoContabilizado(int numero, double importe, const std::vector<int>& previsiones,
                          int criterioCaja = 0, const QDate& fecha = QDate(2022, 3, 15));

    // The previous fiscal year's database beside this year's (accounts of 7 digits), whose VAT
    // book holds the sales invoice `idFactura` of 1 December 2021 with one base of 100 + 21 %,
    // not yet collected. Returns its path.
    QString ejercicioAnteriorConFactura(int idFactura);

    // Invoices made from now on are under the cash-basis regime.
    bool criterioCaja = false;
    // Series of the sales invoices made from now on: its id (0: the company's) and code.
    int serieVentas = 0;
    QString codigoSerieVentas = QStringLiteral("FV");
    // Withholding (per cent of the bases) of the invoices made from now on: the party line is
    // the total less it, and a withholding line carries it.
    double retencion = 0.0;

    // The management VAT type of 10 % (accounting code "02").
    int tipoReducido();

    // Maturities of the portfolio as "document|number|amount|state" by portfolio and number.
    QStringList vencimientos();

private:
    // Posted on its own when `traspasos` is empty.
    test::FacturaIds factura(bool venta, int numero, const Bases& bases, const std::vector<double>& vencimientos,
                             const QDate& fecha, std::vector<int> traspasos = {});
    int m_tipoReducido = 0;
};
