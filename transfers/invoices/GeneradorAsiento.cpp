/*
 * Holds what every invoice entry builder shares: the target accounting program, whether this is a
 * preview, and the entry being filled, whose refusals stop the invoice. Lines are appended through
 * Linea. Linea rounds and filters each line, then stamps it with the derived builder's shared
 * columns and the party account set earlier by FijarCuentaProveedor. The shared columns come from
 * ParteFijaFactura, which switches to the preview's column set and adapts series, concept and bank
 * text to the named program.
 */
#include "GeneradorAsiento.h"

#include "ApuntesCompras.h"
#include "Varios.h"

#include "fmt/Numbers.h"

GeneradorAsiento::GeneradorAsiento(const QString& ProgramaContable, bool VistaPrevia,
                                   int IdDocumento, const QString& Documento)
    : m_programa(ProgramaContable), m_previa(VistaPrevia)
{
    m_asiento.IdDocumento = IdDocumento;
    m_asiento.Documento = Documento;
}

// Returns nullptr both when the line is skipped and when the invoice is refused, so callers cannot
// tell the two apart from the result alone.
ApunteFactura* GeneradorAsiento::Linea(ClaseApunte Clase, int DebeHaber, const QString& Cuenta,
                                       double Importe, const QString& Nombre,
                                       const QString& Ajuste, bool Siempre)
{
    // Rounded to cents before the test: 0.004 becomes 0, so that line is dropped unless Siempre is
    // set.
    const double Redondeado = Varios::Redondear(Importe, 2);
    if (Redondeado == 0 && !Siempre)
        return nullptr;
    // An empty account refuses the invoice only when there is an amount; a zero line kept by
    // Siempre is appended with its empty account.
    if (Cuenta.isEmpty() && Redondeado != 0) {
        m_asiento.Rechazar(QStringLiteral("falta la cuenta de \"%1\" para un importe de %2")
                               .arg(Ajuste, fmt::FormatFloat(QStringLiteral("#,##0.00"), Redondeado)));
        return nullptr;
    }
    ApunteFactura Apunte;
    Apunte.Clase = Clase;
    Apunte.DebeHaber = DebeHaber;
    Apunte.CuentaContable = Cuenta;
    // Party lines (Tercero) carry no counterpart; every other line takes the party account.
    // FijarCuentaProveedor must therefore succeed first, or those lines get an empty counterpart.
    Apunte.Contrapartida = Clase == ClaseApunte::Tercero ? QString() : m_cuentaProveedor;
    Apunte.ImporteApunte = Redondeado;
    Apunte.OrigenCuenta = Ajuste;
    // Asks the derived builder for the shared part on every line, then adds the account name when
    // one is given.
    Apunte.Columnas = ParteFija();
    if (!Nombre.isNull())
        Apunte.Columnas.emplace_back(QStringLiteral("NOMBRECUENTACONTABLE"), Nombre);
    m_asiento.Apuntes.push_back(Apunte);
    // Points at the appended line so callers such as ConceptoGextor can add columns to it.
    return &m_asiento.Apuntes.back();
}

// Order of choice: a valid Cuenta first, else CuentaVarios without checking its form, else a
// refusal that leaves m_cuentaProveedor unchanged.
bool GeneradorAsiento::FijarCuentaProveedor(const QString& Cuenta, const QString& CuentaVarios)
{
    if (CuentaValida(Cuenta)) {
        m_cuentaProveedor = Cuenta;
        return true;
    }
    if (CuentaVarios.isEmpty()) {
        m_asiento.Rechazar(QStringLiteral("la cuenta del proveedor \"%1\" no es válida y no se ha "
                                          "indicado la cuenta de \"Proveed. Varios\"")
                               .arg(Cuenta));
        return false;
    }
    m_cuentaProveedor = CuentaVarios;
    return true;
}

bool GeneradorAsiento::ComprobarFecha(const fb::Timestamp& FechaFactura)
{
    if (FechaFactura.isValid())
        return true;
    m_asiento.Rechazar(QStringLiteral("la factura no tiene fecha"));
    return false;
}

// Accepts Linea's possibly null result directly; the party name is cut to 20 characters.
void GeneradorAsiento::ConceptoGextor(ApunteFactura* Apunte, const QString& NombreTercero) const
{
    if (Apunte && m_programa == QLatin1String("Gextor"))
        Apunte->Columnas.emplace_back(QStringLiteral("NOMBRECONCEPTO"), NombreTercero.left(20));
}

// Programs listed in Enteras keep the whole code. For any other program "FC01" becomes "01", and a
// code of up to two characters stays as it is.
QString GeneradorAsiento::SerieCorta(const QString& Codigo,
                                     std::initializer_list<const char*> Enteras) const
{
    for (const char* Programa : Enteras)
        if (m_programa == QLatin1String(Programa))
            return Codigo;
    return Codigo.size() > 2 ? Codigo.right(2) : Codigo;
}

ColumnasApunte GeneradorAsiento::ParteFijaFactura(const DatosParteFija& D,
                                                 const AjustesTraspasoCompras& A) const
{
    // Previewing replaces the whole column set, not just some of its values.
    if (m_previa)
        return ParteFijaVistaPrevia(D, A);
    // Tevla5 SQL always keeps the whole series; Conta Plus keeps it only when the invoice asks for
    // that. For Golden, for example, "FC01" gives "01".
    const QString Serie = D.SerieEnteraEnContaPlus ? SerieCorta(D.CodigoSerie, {"Tevla5 SQL", "Conta Plus"})
                                                   : SerieCorta(D.CodigoSerie, {"Tevla5 SQL"});
    // Uses the supplier's own invoice number when there is one, else series and number: series
    // "01", number 12 and supplier "PROVEEDOR DEMO" give "01/12 PROVEEDOR DEMO".
    const QString Extension =
        (D.NumeroFacturaProveedor.isEmpty() ? Serie + QLatin1Char('/') + QString::number(D.Numero)
                                            : D.NumeroFacturaProveedor)
        + QLatin1Char(' ') + D.NombreProveedor;
    TextosConcepto Textos = CompletarConcepto(A.NombreConceptoCompras, Extension);
    // For Golden only the extension text is replaced; the concept name still comes from
    // CompletarConcepto.
    if (m_programa == QLatin1String("Golden"))
        Textos.Ampliacion = AmpliacionGolden(D.NumeroFacturaProveedor, D.NombreProveedor);
    // Without a bank account, the account is built from the PreBancos prefix followed by the bank
    // code.
    const QString Banco =
        D.CuentaContableBanco.isEmpty() ? A.PreBancos + D.CodigoBanco : D.CuentaContableBanco;
    // DOCUMENTO and NUMEROFACTURA both carry the invoice number, and FACTURACOMPRA and IDDOCUMENTO
    // both carry its id; the concept code is cut to four characters.
    return {
        {QStringLiteral("DOCUMENTO"), D.Numero},
        {QStringLiteral("NUMEROFACTURA"), D.Numero},
        {QStringLiteral("TIPOFACTURA"), 0},
        {QStringLiteral("NUMERODIARIO"), A.DiarioTraspaso},
        {QStringLiteral("FECHAFACTURA"), D.Fecha.toVariant()},
        {QStringLiteral("CODIGOCONCEPTO"), A.CodigoConceptoCompras.left(4)},
        {QStringLiteral("CUENTACONTABLEBANCO"), Banco},
        {QStringLiteral("NOMBRECONCEPTO"), Textos.NombreConcepto},
        {QStringLiteral("FACTURACOMPRA"), D.IdDocumento},
        {QStringLiteral("MONEDAFACTURA"), D.MonedaFactura},
        {QStringLiteral("CAMBIODIVISA"), D.CambioDivisa},
        {QStringLiteral("MONEDAEMPRESA"), D.MonedaEmpresa},
        {QStringLiteral("APLICARIVASN"), D.AplicarIvaSN},
        {QStringLiteral("APLICARRECARGOSN"), D.AplicarRecargoSN},
        {QStringLiteral("ORIGENDATOS"), D.OrigenDatos},
        {QStringLiteral("IDDOCUMENTO"), D.IdDocumento},
        {QStringLiteral("COMUNITARIA"), D.Comunitaria ? 1 : 0},
        {QStringLiteral("CLASEIVA"), D.ClaseIva},
        {QStringLiteral("CODIGOSERIEFACTURA"), Serie},
        {QStringLiteral("AMPLIACION"), Textos.Ampliacion},
    };
}

ColumnasApunte GeneradorAsiento::ParteFijaVistaPrevia(const DatosParteFija& D,
                                                     const AjustesTraspasoCompras& A) const
{
    // The preview keeps the whole series for a different set of programs than the run does.
    const QString Serie = SerieCorta(D.CodigoSerie, {"Golden", "Tevla5", "Tevla5 SQL"});
    const QString DocumentoTexto = D.NumeroFacturaProveedor.isEmpty()
                                       ? Serie + QLatin1Char('/') + QString::number(D.Numero)
                                       : D.NumeroFacturaProveedor;
    const QString Concepto = A.NombreConceptoCompras.left(20);
    // Ampliacion is cut to 20 characters, while AmpliacionTotal keeps the full text led by the
    // concept. DocumentoFacPro falls back to the bare number, without the series.
    return {
        {QStringLiteral("NumeroLinea"), 1},
        {QStringLiteral("Retencion"), 0},
        {QStringLiteral("DocumentoFacPro"), D.NumeroFacturaProveedor.isEmpty()
                                                ? QString::number(D.Numero)
                                                : D.NumeroFacturaProveedor},
        {QStringLiteral("Documento"), D.Numero},
        {QStringLiteral("NumeroFactura"), D.Numero},
        {QStringLiteral("TipoFactura"), 0},
        {QStringLiteral("NumeroDiario"), A.DiarioTraspaso},
        {QStringLiteral("FechaFactura"), D.Fecha.toVariant()},
        {QStringLiteral("CodigoConcepto"), A.CodigoConceptoCompras.left(4)},
        {QStringLiteral("NombreConcepto"), Concepto},
        {QStringLiteral("FacturaCompra"), D.IdDocumento},
        {QStringLiteral("MonedaFactura"), D.MonedaFactura},
        {QStringLiteral("CambioDivisa"), D.CambioDivisa},
        {QStringLiteral("MonedaEmpresa"), D.MonedaEmpresa},
        {QStringLiteral("NombreFichero"), A.NombreFichero},
        {QStringLiteral("CodigoSerieFactura"), Serie},
        {QStringLiteral("Ampliacion"),
         (DocumentoTexto + QLatin1Char(' ') + D.NombreProveedor).left(20)},
        {QStringLiteral("AmpliacionTotal"),
         Concepto + QLatin1Char(' ') + DocumentoTexto + QLatin1Char(' ') + D.NombreProveedor},
    };
}

QString GeneradorAsiento::NombreFactura(const QString& Serie, int Numero, const QString& Proveedor)
{
    return QStringLiteral("Factura %1/%2 (%3)").arg(Serie).arg(Numero).arg(Proveedor);
}
