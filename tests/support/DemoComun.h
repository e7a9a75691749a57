#pragma once

// Shared by the files that build the demo company (EmpresaDemo.cpp and the Demo*.cpp of each
// document family); not for the tests.

#include "GestionFixtures.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <vector>

namespace test::demo {

inline QDateTime dia(int anio, int mes, int diaDelMes)
{
    return QDateTime(QDate(anio, mes, diaDelMes), QTime(0, 0));
}

// The management tables the documents name besides the parties.
struct Tablas {
    int bancoSabadell = 0;   // the company's second bank
    int serieExportacion = 0;   // sales series "FX" of the foreign clients
    int serieRectificativas = 0;   // sales series "R" of the corrective invoices
    int serieTickets = 0;   // sales series "T" of the point-of-sale tickets
    int serieServicios = 0;   // purchase series "FS" of the services bought
    int serieRectificativasCompra = 0;   // purchase series "RC" of the suppliers' corrective invoices
    int ivaGeneral = 0;   // 21 %, surcharge 5,2 % (made with the company)
    int ivaReducido = 0;   // 10 %, surcharge 1,4 %
    int ivaExento = 0;   // 0 %, exempt: exports, international freight, customs duty
    int ivaEntregaIntracomunitaria = 0;   // 0 %, deliveries to the Union
    int ivaIntracomunitario = 0;   // 21 %, self-assessed on intra-community purchases
    int ivaInversion = 0;   // 21 %, class 5: reverse charge
    int regimenRecargo = 0;   // general regime with equivalence surcharge
    int regimenIntracomunitario = 0;
    int regimenExportacion = 0;
    int regimenInversion = 0;   // reverse charge (construction services)
    int libras = 0;   // GBP
};

// The parties: the regular ones trade every month; the others carry one case each.
struct Terceros {
    std::vector<int> clientes;   // the last one is under the cash-basis VAT regime
    std::vector<int> proveedores;   // the last one is under the cash-basis VAT regime
    int inquilino = 0;   // rents a warehouse: withholds 19 % of the rent
    int minorista = 0;   // retailer under the equivalence surcharge
    int britanico = 0;   // United Kingdom, pays in pounds
    int portugues = 0;   // intra-community client in Portugal
    int contado = 0;   // point-of-sale customers
    int aleman = 0;   // intra-community supplier in Germany
    int constructora = 0;   // building work under reverse charge
    int mayorista = 0;   // supplier that charges the equivalence surcharge
    int financiera = 0;   // supplier that finances and discounts
    int aduanas = 0;   // customs broker of the shipments from China
    int transportistaAleman = 0;   // German haulier, intra-community
};

// What every family of documents builds on.
struct Demo {
    Demo(GestionFixtures& fixtures, int anioDemo) : fx(fixtures), anio(anioDemo) {}

    GestionFixtures& fx;
    int anio;
    Tablas tablas;
    Terceros terceros;
    int numeroCobro = 1;   // next collection document number
    int numeroPago = 1;   // next payment document number
    // The collection document of the first invoice of each even month, which that month's
    // collection part collects.
    std::vector<int> cobrosParaParte;

    // Collections and payments fall due after their invoices; those of the last invoices are
    // collected and paid on the year's last day, so every document belongs to the fiscal year.
    QDateTime enElAnio(const QDate& d) const
    {
        return QDateTime(std::min(d, QDate(anio, 12, 31)), QTime(0, 0));
    }
};

// A collection of a client's due dates: its document (FACTURAVTO "<invoice>-<due date>", as the
// management program names it) and, when collected at the counter, its movement. Returns the
// document's id.
struct CobroData {
    int cliente = 0;
    int numeroFactura = 0;
    int numeroVencimiento = 1;
    std::vector<int> vencimientos;   // the due dates it collects
    double importe = 0.0;
    QDateTime fecha;
    int banco = 0;   // 0: the company's first bank
    double pagado = 0.0;   // what the client paid, when more than the document (the excess)
    bool enMostrador = true;   // false: a collection part collects it
};
int cobrar(Demo& demo, const CobroData& cobro);

// A VAT base and an account base of an invoice.
BaseIvaData base(double importe, double porcentaje, int tipoIva = 0, double recargo = 0.0);
BaseCuentaData cuenta(const char* codigo, const char* nombre, double neto, double descuento = 0.0,
                      double financiacion = 0.0);
// The id of invoice `numero` of series `serie` in `tabla` (FACTURASVENTA or FACTURASCOMPRA).
int idFactura(GestionFixtures& fx, const char* tabla, const char* serie, int numero);

// The foreign client's tax id on the invoice: country, number and its kind of id.
void extranjera(FacturaData& f, const char* pais, const char* numero, int clave);
// An invoice of series "FX" to the client in Portugal, exempt as an intra-community delivery of
// `importe`, its one due date on `vencimiento` for the whole total.
FacturaData entregaIntracomunitaria(const Demo& demo, int numero, const QDateTime& fecha, double importe,
                                    const QDate& vencimiento);

// The VAT type of every cost category of a shipment's expense invoice, as the management program
// presets them (exempt freight and duty, general import VAT and sundries), whether used or not.
Columnas tiposIvaGastos(const Tablas& tablas);

Tablas crearTablas(GestionFixtures& fx);
Terceros crearTerceros(GestionFixtures& fx, const Tablas& tablas);

// The regular trade of the year, month by month: sales with their collections, purchases with
// their payments, advances, remittances, payment remittances, collection parts and shipments.
void crearVentasDelAnio(Demo& demo);
void crearComprasDelAnio(Demo& demo);
void crearCajaDelAnio(Demo& demo);

// One document per case of the transfer rules that the regular trade does not meet.
void crearVentasSingulares(Demo& demo);
void crearComprasSingulares(Demo& demo);

// The previous year's invoice of the cash-basis client, already posted, collected this year
// (crearCobrosSingulares): its VAT is in the previous fiscal year's VAT book.
struct FacturaAnterior {
    int factura = 0;
    int vencimiento = 0;
    int cliente = 0;
    int numero = 0;
    double base = 0.0;
    double iva = 0.0;
    double total = 0.0;
    QDateTime fecha;
};
FacturaAnterior crearFacturaAnterior(Demo& demo);
void crearCobrosSingulares(Demo& demo, const FacturaAnterior& anterior);

} // namespace test::demo
