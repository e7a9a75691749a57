/*
 * Writes the Ls-Conta sales text file. GenerarFicheroLsConta walks every line of the transfer
 * joined to its sales invoice, in stored order, and hands each line to FicheroLsConta::Registros.
 * Registros caches each invoice's data, regime and due dates in m_facturas and m_orden on its
 * first appearance. It also carries the regime, client account and client name from one line to
 * the next, so the lines of an invoice must come after its client line. After the last line,
 * RegistrosFinales builds the PC and IC records from that cache. Only lines with STATUS 0 are
 * recorded as delivered.
 */
#include "LsConta.h"

#include "EntregaTraspaso.h"
#include "FicheroTexto.h"
#include "Formateadores.h"
#include "ProveedorFilas.h"

#include "ModuloDatos.h"

#include "os/Reloj.h"

#include <QDir>

#include <set>

namespace {

// Amounts take 13 positions and percentages 5, each with two decimals.
QString importe13(double v) { return PasarNumeroDecimalACadena(v, 13, 2); }
QString porcentaje5(double v) { return PasarNumeroDecimalACadena(v, 5, 2); }

// Series code followed by invoice number, fitted to 12 positions; CR, LR and LA all use it as the
// document reference.
QString serieNumero(const Fila& l)
{
    return Texto(l.Texto(QStringLiteral("CODIGOSERIEFACTURA")) +
                     l.Texto(QStringLiteral("NUMEROFACTURA")),
                 12);
}

// Turns TipoRegimenIva into the one-character regime of the CR, LR and LA records: 2, 3 and 4 map
// to "9", "7" and "8", and every other value, including 1, maps to "6".
QString regimenLsConta(int tipo)
{
    switch (tipo) {
    case 2:
        return QStringLiteral("9");
    case 3:
        return QStringLiteral("7");
    case 4:
        return QStringLiteral("8");
    default:
        return QStringLiteral("6");
    }
}

// Journal code, always two characters: blank gives "01", a single character gets a leading zero
// ("5" gives "05"), and a longer code keeps its first two ("123" gives "12").
QString diario(const Fila& l)
{
    const QString d = l.Texto(QStringLiteral("NUMERODIARIO")).trimmed();
    if (d.isEmpty())
        return QStringLiteral("01");
    return d.size() == 1 ? QStringLiteral("0") + d : d.left(2);
}

// One row per sales invoice, carrying its client, bank holder and regime columns. The outer joins
// keep the invoice row even when its series, client or regime is missing; those columns then read
// as null.
const QString kSqlFactura = QStringLiteral(
    "Select F.IdFacturasVenta, F.Numero, F.FechaAltaFactura, F.TotalFactura, F.NifCliente, "
    "F.NIF_CODIGOPAIS As PaisFactura, F.NIF_NUM_IDENT_PAIS_RESI As NifPaisFactura, "
    "F.FacturaRectificativaSN, F.IBAN_CODIGOPAISTENEDOR, F.IBAN_DCIBANTENEDOR, "
    "F.CODIGOBANCOTENEDOR, F.CODIGOSUCURSALTENEDOR, F.DCBANCOTENEDOR, "
    "F.NUMEROCUENTABANCOTENEDOR, F.CODIGO_BICTENEDOR, F.Cliente, S.Codigo As Serie, "
    "C.RazonSocial, C.Nif, C.NIF_CODIGOPAIS As PaisCliente, "
    "C.NIF_NUM_IDENT_PAIS_RESI As NifPaisCliente, C.Direccion, C.CodigoPostal, C.Localidad, "
    "R.TipoRegimenIva, R.AplicarRecargoSN\n"
    "From FacturasVenta F\n"
    "Left Outer Join SeriesFacturas S On (F.SerieFactura = S.IdSeriesFacturas)\n"
    "Left Outer Join Clientes C On (F.Cliente = C.IdClientes)\n"
    "Left Outer Join RegimenesIva R On (F.RegimenIva = R.IdRegimenesIva)\n"
    "Where F.IdFacturasVenta = :Factura");

} // namespace

FicheroLsConta::FicheroLsConta(ProveedorFilas& Proveedor, bool CarteraActiva)
    : m_proveedor(Proveedor), m_carteraActiva(CarteraActiva)
{
}

// The company code keeps only its first four characters, while the fiscal year is appended exactly
// as given.
QString FicheroLsConta::RegistroIP(const QDate& Hoy, const QString& CodigoEmpresa,
                                   const QString& Ejercicio) const
{
    return QStringLiteral("IP") + Texto(QStringLiteral("DRAVENA5SQL"), 20) + FechaDDMMAAAA(Hoy) +
           QStringLiteral("PENDIENTE") + CodigoEmpresa.left(4) + Ejercicio;
}

// Loads each invoice only once. The first call runs the invoice query and reads its due dates, and
// appends the id to m_orden, so the final records follow the order in which invoices first appear.
// Cuenta comes from the first call; later calls with another account return the cached entry
// unchanged. The returned reference stays valid because std::map does not move its nodes on
// insertion.
FicheroLsConta::Factura& FicheroLsConta::factura(int id, const QString& cuentaCliente)
{
    auto it = m_facturas.find(id);
    if (it != m_facturas.end())
        return it->second;
    Factura f;
    const std::vector<Fila> filas =
        m_proveedor.Consulta(QStringLiteral("qVtosYDatosClientes"), kSqlFactura,
                             {{QStringLiteral("Factura"), id}});
    if (!filas.empty())
        f.Datos = filas.front();
    // When the invoice row is missing, Datos stays empty and the regime falls back to "6".
    f.Regimen = filas.empty() ? QStringLiteral("6")
                              : regimenLsConta(f.Datos.Entero(QStringLiteral("TIPOREGIMENIVA")));
    f.Cuenta = cuentaCliente;
    f.Vencimientos = m_proveedor.GirosVenta(id);
    m_orden.push_back(id);
    return m_facturas.emplace(id, std::move(f)).first->second;
}

QString FicheroLsConta::registroCR(const Fila& l, const Factura& f)
{
    const QDate fecha = l.Fecha(QStringLiteral("FECHAFACTURA"));
    QString rectificada(40, QLatin1Char(' '));
    QString fechaRectificada(8, QLatin1Char(' '));
    // Tiene guards the read, so an invoice without its row is treated as not rectifying.
    const bool rectificativa = f.Datos.Tiene(QStringLiteral("FACTURARECTIFICATIVASN")) &&
                               f.Datos.Entero(QStringLiteral("FACTURARECTIFICATIVASN")) == 1;
    if (rectificativa) {
        // The rectified invoice is looked up only for a rectifying invoice. If nothing is found,
        // the reference and date stay blank at their full widths of 40 and 8.
        const std::vector<Fila> r = m_proveedor.Consulta(
            QStringLiteral("qFacturaRectificativa"),
            QStringLiteral("Select S.Codigo As SerieFacturaRectifica, "
                           "V.Numero As NumeroFacturaRectifica, V.FechaAltaFactura\n"
                           "From FacturasRectificativas R\n"
                           "Inner Join FacturasVenta V On (R.ID_FacturaRectificada = V.IdFacturasVenta)\n"
                           "Left Outer Join SeriesFacturas S On (V.SerieFactura = S.IdSeriesFacturas)\n"
                           "Where (R.IdFacturaRectificativa = :Factura) and (R.TipoFactura = 'V')"),
            {{QStringLiteral("Factura"), l.Entero(QStringLiteral("FACTURAVENTA"))}});
        if (!r.empty()) {
            rectificada = Texto(r[0].Texto(QStringLiteral("SERIEFACTURARECTIFICA")) +
                                    r[0].Texto(QStringLiteral("NUMEROFACTURARECTIFICA")),
                                40);
            fechaRectificada = FechaDDMMAAAA(r[0].Fecha(QStringLiteral("FECHAALTAFACTURA")));
        }
    }
    // Uses m_regimen, which Registros has just set from this invoice. The invoice date fills both
    // date fields, and serieNumero appears twice.
    return QStringLiteral("CR") + m_regimen + serieNumero(l) + FechaDDMMAAAA(fecha) +
           FechaDDMMAAAA(fecha) + Texto(l.Texto(QStringLiteral("CUENTACONTABLE")), 12) +
           Texto(l.Texto(QStringLiteral("NOMBRECUENTACONTABLE")), 40) +
           Texto(l.Texto(QStringLiteral("NOMBRECONCEPTO")) + l.Texto(QStringLiteral("AMPLIACION")), 40) +
           importe13(l.Numero(QStringLiteral("TOTALBASE"))) +
           porcentaje5(l.Numero(QStringLiteral("PORCENTAJERETENCION"))) +
           importe13(l.Numero(QStringLiteral("IMPORTERETENCION"))) +
           importe13(l.Numero(QStringLiteral("TOTALFACTURA"))) + serieNumero(l) +
           QStringLiteral("0") + (rectificativa ? QStringLiteral("1") : QStringLiteral("0")) +
           rectificada + fechaRectificada + QStringLiteral(" ");
}

QStringList FicheroLsConta::Registros(const Fila& l)
{
    QStringList r;
    const QString cuenta = l.Texto(QStringLiteral("CUENTACONTABLE"));
    // A client line is recognised only by an account starting with "430". Only such a line emits
    // CR and LR records and updates the remembered regime, account and name.
    const bool cliente = cuenta.startsWith(QLatin1String("430"));
    const int idFactura = l.Entero(QStringLiteral("FACTURAVENTA"));
    if (cliente) {
        m_cuentaCliente = cuenta;
        const Factura& f = factura(idFactura, cuenta);
        m_regimen = f.Regimen;
        r << registroCR(l, f);
        for (const Fila& b : m_proveedor.BasesIvaVenta(idFactura))
            r << QStringLiteral("LR") + m_regimen + serieNumero(l) +
                     importe13(b.Numero(QStringLiteral("BASEIMPONIBLE"))) +
                     porcentaje5(b.Numero(QStringLiteral("PORCENTAJEIVA"))) +
                     importe13(b.Numero(QStringLiteral("IMPORTEIVA"))) +
                     porcentaje5(b.Numero(QStringLiteral("PORCENTAJERECARGO"))) +
                     importe13(b.Numero(QStringLiteral("IMPORTERECARGO"))) + QString(13, QLatin1Char(' '));
    } else {
        // A non-client line also registers its invoice, so that its due dates and client still
        // reach the final records. If this invoice was not seen before, it is cached with the
        // account of the latest client line.
        factura(idFactura, m_cuentaCliente);
    }
    // DEBEHABER 0 is a debit, written with concept "051" and side "D"; any other value is written
    // with "952" and "H".
    const bool debe = l.Entero(QStringLiteral("DEBEHABER")) == 0;
    const QDate fecha = l.Fecha(QStringLiteral("FECHAFACTURA"));
    // On a client line the description is the invoice reference. Any other line shows
    // m_nombreCliente, the account name of the latest client line.
    const QString descripcion =
        cliente ? QStringLiteral("Factura Cli.: ") + l.Texto(QStringLiteral("CODIGOSERIEFACTURA")) +
                      l.Texto(QStringLiteral("NUMEROFACTURA"))
                : m_nombreCliente;
    r << QStringLiteral("LA") + FechaDDMMAAAA(fecha) + Texto(cuenta, 12) +
             (debe ? QStringLiteral("051") : QStringLiteral("952")) + serieNumero(l) +
             Texto(descripcion, 40) + (debe ? QStringLiteral("D") : QStringLiteral("H")) +
             diario(l) + importe13(l.Numero(QStringLiteral("IMPORTEAPUNTE"))) +
             FechaDDMMAAAA(fecha) + QString(6, QLatin1Char(' ')) + m_regimen +
             (l.Texto(QStringLiteral("ULTIMA_LINEA_APUNTE")) == QLatin1String("S")
                  ? QStringLiteral("S")
                  : QStringLiteral("N"));
    // The name is stored only after the LA record is built. As a result, the client line shows its
    // invoice reference, and the lines after it show the client's name.
    if (cliente)
        m_nombreCliente = l.Texto(QStringLiteral("NOMBRECUENTACONTABLE"));
    return r;
}

QString FicheroLsConta::registroPC(const Factura& f, const Fila& v) const
{
    const Fila& d = f.Datos;
    // When the due date's bank has no ledger account, one is formed from the company's
    // PREFIJOBANCOS followed by the bank code.
    const QString cuentaBanco = v.Texto(QStringLiteral("CUENTACONTABLEBANCO")).isEmpty()
                                    ? Datos->TEmpresas.FieldByName(QStringLiteral("PREFIJOBANCOS")).AsString() +
                                          v.Texto(QStringLiteral("CODIGOBANCO"))
                                    : v.Texto(QStringLiteral("CUENTACONTABLEBANCO"));
    const QDate fechaFactura = d.Fecha(QStringLiteral("FECHAALTAFACTURA"));
    // The series is zero-filled on the left to 4 characters, the number to 8, and the due number
    // and the count of due dates to 2 each. The invoice's creation date fills both date fields.
    return QStringLiteral("PC") + Texto(f.Cuenta, 12) + f.Regimen +
           RellernarCerosIzda(d.Texto(QStringLiteral("SERIE")), 4) +
           PasarNumeroEnteroCadena(d.Entero(QStringLiteral("NUMERO")), 8) +
           PasarNumeroEnteroCadena(v.Entero(QStringLiteral("NUMEROVTO")), 2) +
           PasarNumeroEnteroCadena(static_cast<qint64>(f.Vencimientos.size()), 2) +
           Texto(cuentaBanco, 12) + FechaDDMMAAAA(v.Fecha(QStringLiteral("FECHAVTO"))) +
           importe13(v.Numero(QStringLiteral("IMPORTEVTO"))) +
           Texto(v.Texto(QStringLiteral("OBSERVACIONES")), 40) +
           Texto(v.Texto(QStringLiteral("NOMBREBANCO")) + d.Texto(QStringLiteral("CODIGO_BICTENEDOR")), 30) +
           FechaDDMMAAAA(fechaFactura) + importe13(d.Numero(QStringLiteral("TOTALFACTURA"))) +
           FechaDDMMAAAA(fechaFactura);
}

QString FicheroLsConta::registroIC(const Factura& f) const
{
    const Fila& d = f.Datos;
    // A client with no country code is domestic.
    QString pais = d.Texto(QStringLiteral("PAISFACTURA")).trimmed();
    if (pais.isEmpty())
        pais = d.Texto(QStringLiteral("PAISCLIENTE")).trimmed();
    if (pais.isEmpty())
        pais = QStringLiteral("ES");
    QString nif;
    const QString nifFactura = d.Texto(QStringLiteral("NIFCLIENTE"));
    // For a foreign party, an invoice with no tax id uses the client's country followed by the
    // client's foreign id; otherwise the resolved country is followed by the invoice's foreign id.
    // For a domestic party, the invoice's tax id is used, or the client's when the invoice has
    // none.
    if (pais != QLatin1String("ES"))
        nif = nifFactura.isEmpty()
                  ? d.Texto(QStringLiteral("PAISCLIENTE")) + d.Texto(QStringLiteral("NIFPAISCLIENTE"))
                  : pais + d.Texto(QStringLiteral("NIFPAISFACTURA"));
    else
        nif = nifFactura.isEmpty() ? d.Texto(QStringLiteral("NIF")) : nifFactura;
    QString regimen = QStringLiteral("1");
    // Regime type 1 gives "2" when the surcharge flag is non-zero and "1" otherwise; 3 gives "3",
    // 4 gives "4", and any other type keeps "1".
    switch (d.Entero(QStringLiteral("TIPOREGIMENIVA"))) {
    case 1:
        regimen = d.Entero(QStringLiteral("APLICARRECARGOSN")) ? QStringLiteral("2") : QStringLiteral("1");
        break;
    case 3:
        regimen = QStringLiteral("3");
        break;
    case 4:
        regimen = QStringLiteral("4");
        break;
    default:
        break;
    }
    QString iban;
    // The account of the bank holder is written by joining its six stored parts in order, then
    // fitting the result to 34 positions.
    for (const char* c : {"IBAN_CODIGOPAISTENEDOR", "IBAN_DCIBANTENEDOR", "CODIGOBANCOTENEDOR",
                          "CODIGOSUCURSALTENEDOR", "DCBANCOTENEDOR", "NUMEROCUENTABANCOTENEDOR"})
        iban += d.Texto(QLatin1String(c));
    return QStringLiteral("IC") + Texto(f.Cuenta, 12) + Texto(d.Texto(QStringLiteral("RAZONSOCIAL")), 60) +
           Texto(nif, 15) + QStringLiteral("  ") +
           Texto(QuitarIntro(d.Texto(QStringLiteral("DIRECCION"))), 40) + QString(8, QLatin1Char(' ')) +
           Texto(d.Texto(QStringLiteral("CODIGOPOSTAL")), 8) + Texto(d.Texto(QStringLiteral("LOCALIDAD")), 30) +
           Texto(pais, 2) + regimen + QStringLiteral("  ") + QStringLiteral(" ") + Texto(f.Cuenta, 12) +
           QString(34, QLatin1Char(' ')) + QStringLiteral("  ") + Texto(iban, 34) +
           Texto(d.Texto(QStringLiteral("CODIGO_BICTENEDOR")), 11) + QStringLiteral(" ") +
           QStringLiteral("0");
}

QStringList FicheroLsConta::RegistrosFinales() const
{
    QStringList r;
    // PC records are written only when the company transfers the portfolio: each invoice's due
    // dates, in the invoices' first-appearance order.
    if (m_carteraActiva)
        for (const int id : m_orden) {
            const Factura& f = m_facturas.at(id);
            for (const Fila& v : f.Vencimientos)
                r << registroPC(f, v);
        }
    // One IC record per client, in ascending client id, with or without due dates.
    std::map<int, const Factura*> clientes;
    for (const int id : m_orden) {
        const Factura& f = m_facturas.at(id);
        if (!f.Datos.Tiene(QStringLiteral("CLIENTE")))
            continue;
        // emplace keeps the first invoice seen for each client, so a client's IC record uses that
        // invoice's account, country and tax id. An invoice whose data lacks CLIENTE, including
        // one whose row was not found, gives no IC record.
        clientes.emplace(f.Datos.Entero(QStringLiteral("CLIENTE")), &f);
    }
    for (const auto& [cliente, f] : clientes)
        r << registroIC(*f);
    return r;
}

namespace Exportacion {

void GenerarFicheroLsConta(AnfitrionTraspaso& Anfitrion, const AjustesExportacion& Ajustes)
{
    // The file goes into the link folder and is named after the configured name with ".TXT" added.
    const QString destino =
        QDir(Anfitrion.DirectorioEnlace()).filePath(Ajustes.FicheroLsConta + QStringLiteral(".TXT"));
    OpcionesEntrega opciones;
    opciones.Destino = destino;
    opciones.Carpeta = Anfitrion.DirectorioEnlace();
    opciones.Repeticion = Ajustes.Repeticion;
    EjecutarEntrega(Anfitrion, opciones, [&](LineasEntregadas& lineas) {
        ProveedorFilas proveedor(Datos->IBDatabase, Datos->Transaccion);
        // Passing false reads the company's sales portfolio setting.
        FicheroLsConta ls(proveedor, proveedor.CarteraActiva(Datos->IdEmpresas, false));
        ConsultaLineas consulta;
        consulta.IdTraspaso = Anfitrion.IdTraspasoContable();
        // Sales-invoice lines only: the inner join drops lines without an invoice.
        consulta.Lineas = LineasLeidas::ConFacturaVenta;
        // The file has always held every line of the run.
        consulta.TodasLasLineas = true;
        consulta.ColumnasFactura = {QStringLiteral("PORCENTAJERETENCION"), QStringLiteral("TOTALBASE"),
                                    QStringLiteral("TOTALFACTURA"), QStringLiteral("FECHAALTAFACTURA"),
                                    QStringLiteral("IMPORTERETENCION"),
                                    QStringLiteral("TIPORETENCIONIRPF")};
        FicheroTexto fichero(destino);
        // The header date is FechaCabecera when it is valid, and today otherwise.
        const QDate hoy = Ajustes.FechaCabecera.isValid() ? Ajustes.FechaCabecera : os::hoy();
        fichero.Escribir(ls.RegistroIP(hoy, Ajustes.CodigoEmpresaContable, Ajustes.EjercicioLsConta));
        proveedor.RecorrerLineas(consulta, [&](const Fila& linea) {
            const QString referencia = linea.Texto(QStringLiteral("CODIGOSERIEFACTURA")) +
                                       QLatin1Char('/') + linea.Texto(QStringLiteral("NUMEROFACTURA"));
            Anfitrion.Progreso(QStringLiteral("Generando Fichero Tevla5: \r\n(Factura Nº: ") +
                               referencia + QLatin1Char(')'));
            // A field that does not fit is reported as a delivery failure of this file, naming the
            // invoice that caused it.
            try {
                for (const QString& r : ls.Registros(linea))
                    fichero.Escribir(r);
            } catch (const ErrorFormato& e) {
                throw ErrorEntrega(destino, QStringLiteral("Documento ") + referencia +
                                                QStringLiteral(": ") + e.Mensaje());
            }
            // Every line is written, but only lines still pending (STATUS 0) are recorded as
            // delivered.
            if (linea.Entero(QStringLiteral("STATUS")) == 0)
                lineas.Anadir(linea.Entero(QStringLiteral("IDLINEASTRASPASOCONTABLE")));
        });
        // Errors in the final records carry no document reference, because they are built after
        // the walk.
        try {
            for (const QString& r : ls.RegistrosFinales())
                fichero.Escribir(r);
        } catch (const ErrorFormato& e) {
            throw ErrorEntrega(destino, e.Mensaje());
        }
        // Entregar is reached only after every record, the final ones included, has been written.
        fichero.Entregar();
    });
}

} // namespace Exportacion
