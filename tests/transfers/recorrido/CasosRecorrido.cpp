#include "CasosRecorrido.h"

#include "run/TablaEntregas.h"

#include <stdexcept>

namespace recorrido {

const Ventana& datosVentana(T tipo)
{
    static const Ventana ventanas[] = {
        {T::Ventas, "Ventas", "FormFacturasTraspasoVentas", "BitBtnAceptar",
         "SELECT 'V', IDFACTURASVENTA FROM FACTURASVENTA WHERE CONTABILIZADO = 1", false, ""},
        {T::Compras, "Compras", "FormFacturasTraspasoCompras", "BitBtnAceptar2",
         "SELECT 'C', IDFACTURASCOMPRA FROM FACTURASCOMPRA WHERE CONTABILIZADO = 1", false,
         "CUENTACONTABLE = '4751000'"},   // the professional's withholding
        {T::Pagos, "Pagos", "FormFacturasTraspasoCompras", "BitBtnAceptar2",
         "SELECT 'PA', IDDOCUMENTOSPAGO FROM DOCUMENTOSPAGO WHERE CONTABILIZADO = 1", false,
         "REGIMENCRITERIOCAJA_SN = 1"},   // the cash-basis supplier
        {T::CobrosDirectos, "CobrosDirectos", "FormFacturasTraspasoVentas", "BitBtnAceptar2",
         "SELECT 'CO', IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO WHERE CONTABILIZADO = 1 "
         "UNION SELECT 'AN', IDMOVIMIENTOSCOBRO FROM MOVIMIENTOSCOBRO WHERE CONTABILIZADO = 'C' "
         "AND DOCUMENTOORIGENCOBRO IS NULL",
         false, "REGIMENCRITERIOCAJA_SN = 1"},   // the cash-basis client
        {T::Remesas, "Remesas", "", "BitBtnAceptar2",
         "SELECT 'CO', IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO WHERE REMESA IN "
         "(SELECT IDREMESAS FROM REMESAS WHERE TRASPASADACONTABILIDAD = 1)",
         true, ""},
        {T::PartesCobro, "PartesCobro", "", "BitBtnAceptar2",
         "SELECT DISTINCT 'CO', DOCUMENTOORIGENCOBRO FROM MOVIMIENTOSCOBRO WHERE IDPARTEDECOBRO IN "
         "(SELECT IDPARTESDECOBRO FROM PARTESDECOBRO WHERE TRASPASADACONTABILIDAD = 1)",
         true, ""},
        {T::RemesasPagos, "RemesasPagos", "", "BitBtnAceptar2",
         "SELECT 'PA', IDDOCUMENTOSPAGO FROM DOCUMENTOSPAGO WHERE REMESA IN "
         "(SELECT IDREMESASPAGO FROM REMESASPAGO WHERE TRASPASADACONTABILIDAD = 1)",
         true, ""},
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
    const QString v = QLatin1String(datosVentana(ventana).nombre);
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
    }
    return casos;
}

} // namespace recorrido
