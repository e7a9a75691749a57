#include "CasosRecorrido.h"

#include "run/TablaEntregas.h"

#include <stdexcept>

namespace recorrido {

const Ventana& ventanaGastos()
{
    static const Ventana gastos{
        T::Compras, "Gastos",
        "SELECT 'I', IDFACTURASGASTOS FROM FACTURASGASTOS WHERE CONTABILIZADO = 1",
        // The import from China: exempt international freight, the duty, the import VAT; the
        // German haulier's self-assessed VAT.
        {"ORIGENDATOS = 'I' AND CUENTACONTABLE = '6240001' AND IMPORTEAPUNTE = 1200",
         "ORIGENDATOS = 'I' AND CUENTACONTABLE = '6000000' AND IMPORTEAPUNTE = 180",
         "ORIGENDATOS = 'I' AND CUENTACONTABLE = '4720000' AND IMPORTEAPUNTE = 1339.8",
         "ORIGENDATOS = 'I' AND COMUNITARIA = 1 AND NOMBRECUENTACONTABLE = 'Iva Repercutido'"},
        {}};
    return gastos;
}

const Ventana& datosVentana(T tipo)
{
    static const Ventana ventanas[] = {
        {T::Ventas, "Ventas",
         "SELECT 'V', IDFACTURASVENTA FROM FACTURASVENTA WHERE CONTABILIZADO = 1",
         {"CUENTACONTABLE = '4730000'",   // the tenant's withholding
          "CUENTACONTABLE = '7060000' AND CENTROCOSTE IS NULL",   // discount on the whole invoice
          "CUENTACONTABLE = '7060000' AND CENTROCOSTE = 'ONLINE'",   // discount by cost centre
          "CUENTACONTABLE = '7590000' AND CENTROCOSTE = 'TIENDA'",   // freight by cost centre
          "CUENTACONTABLE = '7690000'",   // financial increment
          "NOMBRECUENTACONTABLE = 'Portes' AND CENTROCOSTE IS NULL",
          "NOMBRECUENTACONTABLE = 'Gastos'",
          "NOMBRECUENTACONTABLE = 'Recargo Equivalencia'",
          "CUENTACONTABLE = '6780000'",
          "CUENTACONTABLE = '4759000' AND IMPORTEAPUNTE < 0",   // the credit note's levy
          "FACTURASII_CLAVETIPOFACTURA = 'R1' AND IMPORTEAPUNTE < 0",   // the credit note
          "FACTURASII_CLAVETIPOFACTURA = 'F2'",   // the shop ticket
          "MONEDAFACTURA <> MONEDAEMPRESA",   // the export in pounds
          "FACTURA_NIF = 'GB123456789'",
          "FACTURA_NIF = 'PT501234567'",
          "FACTURASII_DESCRIPCIONOPE LIKE 'Venta de: %'"},
         // The credit note is a corrective record with its negative total.
         {"SELECT COUNT(*) FROM LIBROIVA WHERE TIPOFACTURA_LIVA = 'R1' AND TOTALFACTURA_LIVA < 0"}},
        {T::Compras, "Compras",
         "SELECT 'C', IDFACTURASCOMPRA FROM FACTURASCOMPRA WHERE CONTABILIZADO = 1",
         {"CUENTACONTABLE = '4751000'",   // the professional's withholding
          "CUENTACONTABLE = '4751000' AND CONTRAPARTIDA = '4000003'",   // ... of the cash-basis supplier
          "CUENTACONTABLE = '4720003'", "CUENTACONTABLE = '4770003'",   // intra-community
          "CUENTACONTABLE = '4720002'", "CUENTACONTABLE = '4770002'",   // reverse charge
          "NOMBRECUENTACONTABLE = 'Recargo Equivalencia'",
          "CUENTACONTABLE = '6060000'",   // early-payment discount
          "CUENTACONTABLE = '6690000'",   // financing
          "NOMBRECUENTACONTABLE = 'Portes'", "NOMBRECUENTACONTABLE = 'Gastos'",
          "FACTURASII_CLAVETIPOFACTURA = 'R1' AND IMPORTEAPUNTE < 0"},
         // The intra-community and reverse-charge records have their charged twin.
         {"SELECT COUNT(*) FROM LIBROIVA WHERE ID_LIBROIVAORIGEN_LIVA IS NOT NULL"}},
        {T::Pagos, "Pagos",
         "SELECT 'PA', IDDOCUMENTOSPAGO FROM DOCUMENTOSPAGO WHERE CONTABILIZADO = 1",
         {"REGIMENCRITERIOCAJA_SN = 1",   // the cash-basis supplier
          "DEBEHABER = 0 AND IMPORTEAPUNTE = 2431.6"},   // two instalments paid by one transfer
         {}},
        {T::CobrosDirectos, "CobrosDirectos",
         "SELECT 'CO', IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO WHERE CONTABILIZADO = 1 "
         "UNION SELECT 'AN', IDMOVIMIENTOSCOBRO FROM MOVIMIENTOSCOBRO WHERE CONTABILIZADO = 'C' "
         "AND DOCUMENTOORIGENCOBRO IS NULL",
         {"REGIMENCRITERIOCAJA_SN = 1",   // the cash-basis client
          "NOMBRECONCEPTO = 'CobroFV/1 HOSTELERIA'",   // the invoice number from FACTURAVTO
          "DEBEHABER = 1 AND IMPORTEAPUNTE = 16",   // the excess paid, an advance
          "CUENTACONTABLE = '5720002'"},   // the second bank
         // Last year's invoice of the cash-basis client: its base is in last year's VAT book,
         // and collected in full it books its whole base and VAT.
         {"SELECT COUNT(*) FROM LIBROCAJA WHERE ID_LIBROIVA_LCAJA IS NULL AND TOTALIMPORTE_LCAJA = 605 "
          "AND BASEIMPONIBLE_LCAJA = 500 AND IMPORTEIVA_LCAJA = 105"}},
        {T::Remesas, "Remesas",
         "SELECT 'CO', IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO WHERE REMESA IN "
         "(SELECT IDREMESAS FROM REMESAS WHERE TRASPASADACONTABILIDAD = 1)",
         // The export document settles its delivery; the cash-basis client's invoice gives its
         // mark; the document that settles no invoice stores "not cash-basis".
         {"CODIGOSERIEFACTURA = 'FX' AND IDDOCUMENTO IN (SELECT DOCUMENTOCOBRO FROM LINEASGIROSFACTURAVENTA)",
          "CODIGOSERIEFACTURA = 'FV' AND REGIMENCRITERIOCAJA_SN = 1",
          "CUENTACONTABLE STARTING WITH '43' AND REGIMENCRITERIOCAJA_SN = 0 AND IDDOCUMENTO NOT IN "
          "(SELECT DOCUMENTOCOBRO FROM LINEASGIROSFACTURAVENTA WHERE DOCUMENTOCOBRO IS NOT NULL)"},
         {}},
        {T::PartesCobro, "PartesCobro",
         "SELECT DISTINCT 'CO', DOCUMENTOORIGENCOBRO FROM MOVIMIENTOSCOBRO WHERE IDPARTEDECOBRO IN "
         "(SELECT IDPARTESDECOBRO FROM PARTESDECOBRO WHERE TRASPASADACONTABILIDAD = 1)",
         {"CODIGOSERIEFACTURA = 'FV'",
          "CODIGOSERIEFACTURA = 'FX' AND IDDOCUMENTO IN (SELECT DOCUMENTOCOBRO FROM LINEASGIROSFACTURAVENTA)"},
         {}},
        {T::RemesasPagos, "RemesasPagos",
         "SELECT 'PA', IDDOCUMENTOSPAGO FROM DOCUMENTOSPAGO WHERE REMESA IN "
         "(SELECT IDREMESASPAGO FROM REMESASPAGO WHERE TRASPASADACONTABILIDAD = 1)",
         // Each document pays the invoice of its series it names.
         {"CODIGOSERIEFACTURA = 'FC' AND IDDOCUMENTO IN (SELECT DOCUMENTOPAGO FROM PREVISIONESPAGO)",
          "CODIGOSERIEFACTURA = 'FS' AND IDDOCUMENTO IN (SELECT DOCUMENTOPAGO FROM PREVISIONESPAGO)"},
         {}},
    };
    for (const Ventana& v : ventanas)
        if (v.tipo == tipo)
            return v;
    throw std::out_of_range("window");
}

QString ficheroVentana(T tipo)
{
    switch (tipo) {
    case T::Ventas: return QStringLiteral("VENTAS");
    case T::Compras: return QStringLiteral("COMPRAS");
    case T::Pagos:
    case T::RemesasPagos: return QStringLiteral("PAGOS");
    default: return QStringLiteral("COBROS");
    }
}

namespace {

const T kVentanas[] = {T::Ventas, T::Compras, T::Pagos, T::CobrosDirectos, T::Remesas, T::PartesCobro, T::RemesasPagos};

Entrega entregaDe(T tipo, const QString& p)
{
    using namespace ProgramaEntrega;
    const bool facturas = tipo == T::Ventas || tipo == T::Compras;
    Entrega e;
    // The closing notice: the window's, or the library's after a direct posting; none after
    // Zorun, after the collections' A3 companion or the parts' Conta Plus tables.
    e.aviso = p != Zorun && !(tipo == T::CobrosDirectos && p == A3) && !(tipo == T::PartesCobro && p == ContaPlus);
    if (p == Tevla5) {
        e.ficheros = {QStringLiteral("*.1")};
        e.lectura = Lectura::Tevla5;
    } else if (p == Tevla5Sql) {
        e.lectura = Lectura::Diario;
    } else if (p == Golden) {
        e.ficheros = facturas ? QStringList{"IDEMO.ASI", "IDEMO.CUE", "IDEMO.FAC", "IDEMO.VEN"}
                              : QStringList{"IDEMO.ASI", "IDEMO.CUE"};
        e.lectura = Lectura::Golden;
    } else if (p == ContaPlus) {
        e.ficheros = tipo == T::PartesCobro ? QStringList{"COBROS1.dbf", "XSubC1.dbf"}
                                            : QStringList{"XDiario.dbf", "XSubCta.dbf"};
        e.lectura = Lectura::ContaPlus;
    } else if (p == Gextor) {
        e.ficheros = {QStringLiteral("*.1")};
        e.lectura = Lectura::Gextor;
    } else if (p == LsConta) {
        e.ficheros = {QStringLiteral("*.TXT")};
        e.lectura = Lectura::LsConta;
    } else if (p == Zorun) {
        e.arranca = "Travesan_Zorun";
        e.laterales = true;
    } else if (p == A3) {
        e.arranca = "Travesan_A3";
        e.laterales = facturas;
    }
    return e;
}

// The grouping options of the cash windows besides their default (one entry per document).
QList<Agrupacion> agrupaciones(T tipo)
{
    const QPair<const char*, const char*> contrapartidaFija{"EditContrapartidaFija", "5700000"};
    const QPair<const char*, const char*> unSoloAsiento{"CheckBoxUnSoloAsiento", "S"};
    switch (tipo) {
    case T::Pagos:
        return {{"desglose", {{"CheckBoxDesglosePagos", "S"}}},
                {"contrapartida fija", {contrapartidaFija}},
                {"un solo asiento", {unSoloAsiento}}};
    case T::CobrosDirectos:
        return {{"desglose", {{"CheckBoxDesglose", "S"}}},
                {"un apunte por banco", {{"CheckBoxUnApuntePorBanco", "S"}}},
                {"un solo asiento", {unSoloAsiento}},
                {"contrapartida fija", {contrapartidaFija}},
                {"cobros y anticipos", {{"RadioButtonTodos", "S"}}}};
    default: return {};
    }
}

// The Conta Plus layouts besides the company's own (2017, SII); the collection parts offer the
// first three too.
const Agrupacion kVersionesContaPlus[] = {
    {"Conta Plus anterior a 2007", {{"VersionContaPlus0", "S"}}},
    {"Conta Plus 2007", {{"VersionContaPlus1", "S"}}},
    {"Conta Plus 2008", {{"VersionContaPlus2", "S"}}},
};

} // namespace

QString Caso::nombre() const
{
    const QString v = QLatin1String(gastos ? ventanaGastos().nombre : datosVentana(ventana).nombre);
    return *agrupacion.nombre ? v + QLatin1Char('/') + QLatin1String(agrupacion.nombre) : v;
}

QList<Caso> casosRecorrido()
{
    QList<Caso> casos;
    for (T tipo : kVentanas) {
        const bool facturas = tipo == T::Ventas || tipo == T::Compras;
        for (const QString& p : ProgramasDeVentana(tipo)) {
            if (p == ProgramaEntrega::Tevla5Sql)
                continue;
            Entrega e = entregaDe(tipo, p);
            casos << Caso{tipo, p, false, false, e};
            if (p == ProgramaEntrega::Tevla5) {
                // "Directo" to Tevla5: the file, then the COBOL importer. The invoice windows
                // mark what they wrote; the cash side leaves it to the accounting product.
                e.arranca = "runcobol.exe";
                e.marca = facturas;
                e.aviso = facturas;
                casos << Caso{tipo, p, true, false, e};
            }
        }
    }
    // Each grouping option of the cash windows, to every target (a direct posting on a company
    // of its own).
    for (T tipo : kVentanas)
        for (const Agrupacion& a : agrupaciones(tipo))
            for (const QString& p : ProgramasDeVentana(tipo))
                casos << Caso{tipo, p, p == ProgramaEntrega::Tevla5Sql, false, entregaDe(tipo, p), a};
    for (T tipo : kVentanas)
        for (const Agrupacion& a : kVersionesContaPlus)
            casos << Caso{tipo, ProgramaEntrega::ContaPlus, false, false, entregaDe(tipo, ProgramaEntrega::ContaPlus), a};
    // The direct postings, one after the other into the same accounting year.
    bool primero = true;
    for (T tipo : kVentanas) {
        casos << Caso{tipo, ProgramaEntrega::Tevla5Sql, true, !primero, entregaDe(tipo, ProgramaEntrega::Tevla5Sql)};
        primero = false;
        if (tipo == T::Compras) {
            Caso gastos{tipo, ProgramaEntrega::Tevla5Sql, true, true, entregaDe(tipo, ProgramaEntrega::Tevla5Sql)};
            gastos.gastos = true;
            casos << gastos;
        }
    }
    return casos;
}

} // namespace recorrido
