/*
 * Builds the journal entry of one purchase invoice and reads the company's purchase settings.
 * GeneradorCompra takes one invoice through fixed steps: date check, supplier line, retention,
 * prompt-payment discount, financing, expenses and freight, VAT by one of three regimes, base
 * lines, and balancing. FilaIva is shared state: the VAT loops move it, and ClaseIva, read by
 * ParteFija for every line, indexes the VAT rows with it. The free functions cut concept texts to
 * 20 characters, build the Golden extension and test that an account is numeric.
 */
#include "ApuntesCompras.h"

#include "FacturaCompraTraspaso.h"
#include "GeneradorAsiento.h"
#include "Varios.h"

#include "db/DataSet.h"
#include "fmt/Numbers.h"

namespace {

// A missing column gives an empty string, so a company table without a column yields an empty
// setting instead of failing.
QString Col(const db::DataSet& Empresa, const char* Columna)
{
    const db::Field* f = Empresa.FindField(QLatin1String(Columna));
    return f ? f->AsString() : QString();
}

// Builds one purchase invoice's entry; each step of the entry is one method.
class GeneradorCompra : public GeneradorAsiento {
public:
    // The destination only sets the preview flag; the entry is named after the invoice's series,
    // number and supplier.
    GeneradorCompra(const FacturaCompraTraspaso& F, const AjustesTraspasoCompras& A,
                    DestinoApuntes D)
        : GeneradorAsiento(A.ProgramaContable, D == DestinoApuntes::VistaPrevia,
                           F.IdFacturasCompra,
                           NombreFactura(F.CodigoSerie, F.Numero, F.NombreProveedor)),
          F(F), A(A)
    {
    }

    // A failed date check returns the entry as it stands, and a rejected supplier account stops
    // before any other line.
    AsientoFactura Generar()
    {
        if (!ComprobarFecha(F.FechaAltaFactura))
            return m_asiento;
        Proveedor();
        if (m_asiento.Rechazado())
            return m_asiento;
        // All bases' financing goes into one line: bases with 10 and 5 give a single line of 15.
        double Financiacion = 0;
        for (const BaseCompra& B : F.Bases)
            Financiacion += B.ImporteFinanciacion;
        Linea(ClaseApunte::Retencion, 1, A.RetencionIRPF, F.ImporteRetencion, {},
              QStringLiteral("Retención IRPF"));
        Linea(ClaseApunte::ProntoPago, 1, A.CtadppCompras, F.ImporteDescuentoProntoPago, {},
              QStringLiteral("Dto. Pronto Pago"));
        Linea(ClaseApunte::Financiacion, 0, A.CtaAumentoFinan, Financiacion, {},
              QStringLiteral("Aumento Financiac."));
        // With no freight account, expenses and freight both go to the purchases account.
        const QString CuentaPortes = A.CtaPortesC.isEmpty() ? A.CtaCompras : A.CtaPortesC;
        Linea(ClaseApunte::Gastos, 0, CuentaPortes, F.TotalGastos, QStringLiteral("Gastos"),
              QStringLiteral("Portes"));
        Linea(ClaseApunte::Portes, 0, CuentaPortes, F.TotalPortes, QStringLiteral("Portes"),
              QStringLiteral("Portes"));
        // Comunitaria is tested first, so a community invoice never takes the reverse-charge path
        // even with class-5 rows.
        if (F.Comunitaria())
            IvaIntracomunitario();
        else if (F.InversionSujetoPasivo())
            IvaInversionSujetoPasivo();
        else
            IvaOrdinario();
        Bases();
        // Balancing runs only after every line is in the entry.
        CuadrarAsiento(m_asiento);
        return m_asiento;
    }

private:
    // ClaseIva of the VAT row the line is written on (1 when none or 0).
    int ClaseIva() const
    {
        // Indexes the VAT rows with FilaIva; with no rows, or a class of 0, it returns 1. Lines
        // written before the VAT loops take the class of the first row.
        int Clase = 0;
        if (F.Comunitaria()) {
            if (!F.BasesIntracomunitarias.empty())
                Clase = F.BasesIntracomunitarias[FilaIva].ClaseIva;
        } else if (!F.BasesIva.empty()) {
            Clase = F.BasesIva[FilaIva].ClaseIva;
        }
        return Clase == 0 ? 1 : Clase;
    }

    fb::Timestamp Fecha() const
    {
        // A fixed transfer date replaces the invoice date, taken at the start of that day.
        return A.MismaFecha ? fb::Timestamp::startOfDay(*A.MismaFecha) : F.FechaAltaFactura;
    }

    // Columns shared by every line; ClaseIva is read at each call, so each line takes the class of
    // the VAT row standing in FilaIva then.
    ColumnasApunte ParteFija() const override
    {
        return ParteFijaFactura({F.IdFacturasCompra, F.Numero, F.NumeroFacturaProveedor,
                                 F.NombreProveedor, F.CodigoSerie, Fecha(), F.Divisa,
                                 F.MonedaEmpresa, F.CambioDivisa, F.CuentaContableBanco,
                                 F.CodigoBanco, F.AplicarIvaSN, F.AplicarRecargoSN,
                                 F.Comunitaria(), ClaseIva(), QStringLiteral("C"), true},
                                A);
    }

    void Proveedor()
    {
        // The supplier's own account wins; otherwise the prefix and code are joined, e.g. "40" and
        // "0012" give "400012". CtaProveedoresVarios is passed along with it.
        if (!FijarCuentaProveedor(F.CuentaContableProveedor.isEmpty()
                                      ? A.PreProveedores + F.CodigoProveedor
                                      : F.CuentaContableProveedor,
                                  A.CtaProveedoresVarios))
            return;
        ApunteFactura* Apunte = Linea(ClaseApunte::Tercero, 1, m_cuentaProveedor, F.TotalFactura,
                                      F.NombreProveedor, QStringLiteral("Proveedores"));
        // Linea may return no line, and then none of the tax columns is added.
        if (!Apunte)
            return;
        auto Poner = [Apunte](const QString& Columna, const QVariant& Valor) {
            Apunte->Columnas.emplace_back(Columna, Valor);
        };
        Poner(QStringLiteral("SOPORTADOREPERCUTIDO"), QStringLiteral("S"));
        Poner(QStringLiteral("NUMEROFACTURAIVA"), F.Numero);
        Poner(QStringLiteral("FECHAIVA"), F.FechaAltaFactura.toVariant());
        Poner(QStringLiteral("NOMBREIVA"), F.NombreProveedor);
        Poner(QStringLiteral("COBROSPAGOS"), QStringLiteral("P"));
        Poner(QStringLiteral("TIPOCARTERA"), F.CodigoCartera);
        // The invoice-register columns are added only when the lines are not for the preview.
        if (!m_previa)
            DatosFacturaProveedor(Poner, Apunte->ImporteApunte);
    }

    template <class Asignar>
    void DatosFacturaProveedor(Asignar& Poner, double Importe) const
    {
        // Any nonzero value counts as rectifying here, but the SII invoice type below is "R1" only
        // for exactly 1.
        const bool Rectificativa = F.FacturaRectificativaSN != 0;
        Poner(QStringLiteral("RETENCION"), F.PorcentajeRetencion != 0 ? 1 : 0);
        Poner(QStringLiteral("ANALITICASN"), 0);
        Poner(QStringLiteral("CODIGO_EMPRESA"), A.CodigoEmpresaContable);
        Poner(QStringLiteral("FACTURA_SERIENUMERO"),
              SerieCorta(F.CodigoSerie, {"Tevla5 SQL", "Conta Plus"}).left(4) + QLatin1Char('-')
                  + QString::number(F.Numero));
        QString Nif;
        // A foreign country code is joined to the foreign identifier, e.g. "FR" and "123" give
        // "FR123"; otherwise the supplier's NIF is used, and F.Nif is the last fallback. Each is
        // cut to 20.
        if (!F.NifCodigoPais.isEmpty() && F.NifCodigoPais != QLatin1String("ES"))
            Nif = (F.NifCodigoPais + F.NifNumIdentPaisResi).left(20);
        else
            Nif = F.NifProveedor.left(20);
        if (Nif.isEmpty())
            Nif = F.Nif.left(20);
        Poner(QStringLiteral("FACTURA_NIF"), Nif);
        Poner(QStringLiteral("FACTURA_NOMBRECUENTA"), F.RazonSocialProveedor.left(35));
        Poner(QStringLiteral("FACTURA_CPOSTAL"), F.CodigoPostalProveedor);
        Poner(QStringLiteral("FACTURA_TIPO_COMPRA_VENTA"), QStringLiteral("0"));
        Poner(QStringLiteral("FACTURA_TIPORECTIFICATIVA"),
              Rectificativa ? QStringLiteral("S") : QStringLiteral("N"));
        // A negative amount counts as a credit note only when the invoice is not marked
        // rectifying.
        Poner(QStringLiteral("FACTURA_TIPOABONO"),
              Importe < 0 && !Rectificativa ? QStringLiteral("1") : QStringLiteral("0"));
        Poner(QStringLiteral("FACTURA_IMPORTEDTOPP"), F.ImporteDescuentoProntoPago);
        Poner(QStringLiteral("FACTURA_PORCENTAJEDTOPP"), F.DescuentoProntoPago);
        Poner(QStringLiteral("RETENCION_IMPORTE"), F.ImporteRetencion);
        Poner(QStringLiteral("RETENCION_PORCENTAJE"), F.PorcentajeRetencion);
        // Cash-criterion invoices get "07"; otherwise the class maps through ClaveRegimen, and an
        // empty key leaves the column out.
        const QString Clave = F.RegimenCriterioCaja == 1 ? QStringLiteral("07")
                                                         : ClaveRegimen(ClaseIva());
        if (!Clave.isEmpty())
            Poner(QStringLiteral("FACTURASII_CLAVEREGIMEN"), Clave);
        Poner(QStringLiteral("FACTURASII_CLAVETIPOFACTURA"),
              F.FacturaRectificativaSN == 1 ? QStringLiteral("R1") : QStringLiteral("F1"));
        // The families are joined as "Compra de: A, B" and cut to 500.
        QString Descripcion;
        for (const QString& Familia : F.Familias)
            Descripcion += (Descripcion.isEmpty() ? QStringLiteral("Compra de: ")
                                                  : QStringLiteral(", "))
                           + Familia;
        Poner(QStringLiteral("FACTURASII_DESCRIPCIONOPE"), Descripcion.left(500));
    }

    static QString ClaveRegimen(int Clase)
    {
        // Classes 1, 3 and 5 give "01", 2 gives "08", 4 gives "02"; any other class gives an empty
        // key.
        switch (Clase) {
        case 1:
        case 3:
        case 5:
            return QStringLiteral("01");
        case 2:
            return QStringLiteral("08");
        case 4:
            return QStringLiteral("02");
        default:
            return {};
        }
    }

    static QString TipoIva(const QString& Codigo)
    {
        return QStringLiteral("Cuenta de IVA del tipo %1").arg(Codigo);
    }

    void IvaIntracomunitario()
    {
        // Each community row writes the same VAT amount on both sides, so the two lines cancel out
        // in the balance.
        for (FilaIva = 0; FilaIva < F.BasesIntracomunitarias.size(); ++FilaIva) {
            const BaseIvaIntracomunitaria& B = F.BasesIntracomunitarias[FilaIva];
            Linea(ClaseApunte::IvaSoportado, 0, B.CuentaIvaSoporIntra, B.ImporteIva,
                  QStringLiteral("Iva Soportado"), TipoIva(B.CodigoIva));
            Linea(ClaseApunte::IvaRepercutido, 1, B.CuentaIvaReperIntra, B.ImporteIva,
                  QStringLiteral("Iva Repercutido"), TipoIva(B.CodigoIva));
        }
        UltimaFilaIva(F.BasesIntracomunitarias.size());
    }

    void IvaInversionSujetoPasivo()
    {
        for (FilaIva = 0; FilaIva < F.BasesIva.size(); ++FilaIva) {
            const BaseIvaCompra& B = F.BasesIva[FilaIva];
            // Recomputed from base and rate rather than the stored VAT: a base of 200 at 21 gives
            // 42. The second line is written only for class-5 rows with zero stored VAT.
            const bool Isp = B.ClaseIva == 5 && B.ImporteIva == 0;
            const double Importe = B.BaseImponible * B.PorcentajeIvaTabla / 100;
            Linea(ClaseApunte::IvaSoportado, 0, Isp ? B.CuentaIvaSoporIsp : B.CuentaIvaSoportado,
                  Importe, QStringLiteral("Iva Soportado"), TipoIva(B.CodigoIva));
            if (Isp)
                Linea(ClaseApunte::IvaRepercutido, 1, B.CuentaIvaReperIsp, Importe,
                      QStringLiteral("Iva Repercutido"), TipoIva(B.CodigoIva));
        }
        UltimaFilaIva(F.BasesIva.size());
    }

    void IvaOrdinario()
    {
        // Conta Plus puts VAT with surcharge on its own account. CeroTambien is set only outside
        // the preview and for programs other than Tevla5 SQL.
        const bool ContaPlus = m_programa == QLatin1String("Conta Plus");
        const bool CeroTambien = !m_previa && m_programa != QLatin1String("Tevla5 SQL");
        for (FilaIva = 0; FilaIva < F.BasesIva.size(); ++FilaIva) {
            const BaseIvaCompra& B = F.BasesIva[FilaIva];
            const bool Recargo = B.ImporteRecargo != 0;
            ConceptoGextor(Linea(ClaseApunte::IvaSoportado, 0,
                                 ContaPlus && Recargo ? B.CuentaIvaRecargoContaPlus
                                                      : B.CuentaIvaSoportado,
                                 B.ImporteIva, QStringLiteral("Iva Soportado"),
                                 TipoIva(B.CodigoIva), CeroTambien),
                           F.NombreProveedor);
            // The surcharge line is written only when the row carries a surcharge.
            if (Recargo)
                ConceptoGextor(Linea(ClaseApunte::Recargo, 0, B.CuentaRecargoSoportado,
                                     B.ImporteRecargo, QStringLiteral("Recargo Equivalencia"),
                                     QStringLiteral("Cuenta de recargo del tipo %1")
                                         .arg(B.CodigoIva)),
                               F.NombreProveedor);
        }
        UltimaFilaIva(F.BasesIva.size());
    }

    // After the VAT rows the source stands on its last row.
    void UltimaFilaIva(std::size_t Filas) { FilaIva = Filas == 0 ? 0 : Filas - 1; }

    void Bases()
    {
        // The company's purchases account replaces every base's own account only when the option
        // is on and the account is set.
        const bool CuentaCompras = A.AplicarCuentaCompras && !A.CtaCompras.isEmpty();
        for (const BaseCompra& B : F.Bases) {
            ApunteFactura* Apunte =
                Linea(ClaseApunte::Base, 0, CuentaCompras ? A.CtaCompras : B.CuentaContable,
                      B.ImporteNeto, B.NombreCuentaContable.left(35),
                      QStringLiteral("Compras (%1)").arg(B.NombreCuentaContable));
            if (Apunte)
                Apunte->Columnas.emplace_back(QStringLiteral("ORIGENCUENTACONTABLE"),
                                              B.OrigenCuentaContable);
            ConceptoGextor(Apunte, F.NombreProveedor);
        }
    }

    // Held by reference, so the invoice and settings must outlive the generator;
    // ApuntesFacturaCompra uses it only within one call.
    const FacturaCompraTraspaso& F;
    const AjustesTraspasoCompras& A;
    std::size_t FilaIva = 0;
};

} // namespace

// Only the listed columns are read; any other setting in AjustesTraspasoCompras keeps its default.
AjustesTraspasoCompras AjustesComprasDeEmpresa(const db::DataSet& Empresa)
{
    AjustesTraspasoCompras A;
    A.ProgramaContable = Col(Empresa, "PROGRAMACONTABLE");
    A.CodigoEmpresaContable = Col(Empresa, "CODIGO_EMPRESACONTABLE");
    A.PreProveedores = Col(Empresa, "PREFIJOPROVEEDORES");
    A.RetencionIRPF = Col(Empresa, "CUENTAIRPFCOMPRAS");
    A.CtadppCompras = Col(Empresa, "CUENTADTOPRONTOPAGOCOMPRA");
    A.CtaAumentoFinan = Col(Empresa, "CUENTAINCFINANCIEROCOMPRAS");
    A.CtaCompras = Col(Empresa, "CUENTACOMPRAS");
    A.CtaPortesC = Col(Empresa, "CUENTAPORTESCOMPRAS");
    A.PreBancos = Col(Empresa, "PREFIJOBANCOS");
    A.DiarioTraspaso = Col(Empresa, "DIARIOTRASPASOCOMPRAS");
    A.CodigoConceptoCompras = Col(Empresa, "CONCEPTOCOMPRAS");
    A.NombreConceptoCompras = Col(Empresa, "NOMBRECONCEPTOCOMPRAS");
    A.NombreFichero = Col(Empresa, "FICHEROTRASPASOCOMPRAS");
    return A;
}

AsientoFactura ApuntesFacturaCompra(const FacturaCompraTraspaso& Factura,
                                    const AjustesTraspasoCompras& Ajustes,
                                    DestinoApuntes Destino)
{
    return GeneradorCompra(Factura, Ajustes, Destino).Generar();
}

// The name is filled up to 20 from the front of the extension, and the rest becomes the extension,
// also cut to 20. "Compras" with "Factura 123 Proveedor X" gives "ComprasFactura 123 P" and
// "roveedor X". A name of 20 or more is cut and leaves the extension whole.
TextosConcepto CompletarConcepto(const QString& NombreConcepto, QString Extension)
{
    TextosConcepto T;
    T.NombreConcepto = NombreConcepto.left(20);
    if (NombreConcepto.size() < 20) {
        const qsizetype Hueco = 20 - NombreConcepto.size();
        T.NombreConcepto = (NombreConcepto + Extension.left(Hueco)).left(20);
        Extension.remove(0, Hueco);
    }
    T.Ampliacion = Extension.left(20);
    return T;
}

// Joins the number as RellenarCadena leaves it for width 10, a space, and up to 12 characters of
// the name, cutting the result to 20.
QString AmpliacionGolden(QString NumeroFacturaProveedor, const QString& NombreProveedor)
{
    Varios::RellenarCadena(10, NumeroFacturaProveedor);
    return (NumeroFacturaProveedor + QLatin1Char(' ') + NombreProveedor.left(12)).left(20);
}

// Valid only when the whole text parses as a 64-bit integer; an empty text or one too long for
// that type is invalid.
bool CuentaValida(const QString& Cuenta)
{
    bool Ok = false;
    Cuenta.toLongLong(&Ok);
    return Ok;
}
