/*
 * Builds the accounting entry of one expense invoice of a shipment on top of GeneradorAsiento,
 * whose Linea, FijarCuentaProveedor, ComprobarFecha and CuadrarAsiento it drives. Generar checks
 * the date and the categories and sets the supplier's account. It then writes the supplier's
 * credit, the VAT lines and the base lines of the six categories in a fixed order, checks the
 * import pairs and balances the entry. Every line takes its shared columns from ParteFija, so a
 * fixed date reaches each line, while the VAT date on the supplier line stays the invoice's. A
 * refusal is recorded in m_asiento, which is returned as it stands.
 */
#include "ApuntesGastos.h"

#include "FacturaGastosTraspaso.h"
#include "GeneradorAsiento.h"

#include <cmath>

namespace {

using C = CategoriaGastos;

class GeneradorGastos : public GeneradorAsiento {
public:
    // F and A are kept as references, so the generator must not outlive the invoice and settings
    // it was built from; ApuntesFacturaGastos uses it only as a temporary within one call.
    GeneradorGastos(const FacturaGastosTraspaso& F, const AjustesTraspasoCompras& A,
                    const std::optional<QDateTime>& FechaFija, DestinoApuntes D)
        : GeneradorAsiento(A.ProgramaContable, D == DestinoApuntes::VistaPrevia,
                           F.IdFacturasGastos,
                           NombreFactura(F.CodigoSerie, F.Numero, F.NombreProveedor)),
          F(F), A(A), m_fecha(FechaFija ? fb::Timestamp::fromDateTime(*FechaFija) : F.Fecha)
    {
    }

    AsientoFactura Generar()
    {
        // The date checked is the invoice's own date, even when FechaFija replaces it on the
        // lines.
        if (!ComprobarFecha(F.Fecha))
            return m_asiento;
        for (std::size_t i = 0; i < F.Categorias.size(); ++i) {
            const CategoriaFacturaGastos& Cat = F.Categorias[i];
            // Index i is cast to CategoriaGastos to name the category, so position i in Categorias
            // stands for category i.
            if (!Cat.TieneTipoIva && Cat.ConImporte()) {
                m_asiento.Rechazar(QStringLiteral("la categoría \"%1\" tiene importes y no tiene "
                                                  "tipo de IVA")
                                       .arg(NombreCategoriaGastos(static_cast<C>(i))));
                return m_asiento;
            }
        }
        // The supplier's own account when set, else the supplier prefix plus the supplier's code
        // ("400" and "17" give "40017"). FijarCuentaProveedor then falls back to the
        // various-suppliers account or refuses the invoice.
        if (!FijarCuentaProveedor(F.CuentaContableProveedor.isEmpty()
                                      ? A.PreProveedores + F.CodigoProveedor
                                      : F.CuentaContableProveedor,
                                  A.CtaProveedoresVarios))
            return m_asiento;
        Proveedor();
        // VAT lines, then base lines, each category with its pair flag.
        const struct {
            C Categoria;
            int Marca;
            bool IvaSiempre; // VAT step always (the base step only with the flag)
        } Orden[] = {
            {C::FletesIva, F.IvaSNFletes, false},  {C::FletesSinIva, F.IvaSNFletes, true},
            {C::Arancel, F.IvaSNArancelIvaImp, false}, {C::IvaImp, F.IvaSNArancelIvaImp, true},
            {C::Vario1, F.IvaSNVario, false},      {C::Vario2, F.IvaSNVario, true},
        };
        // With flag 1, both categories of a pair get a VAT line of ImporteIva and a base line of
        // ImporteNeto. With flag 0, only the second category of the pair passes the VAT step and
        // posts its whole Importe to its VAT account. Only the first passes the base step and
        // posts its whole Importe to its expense account.
        for (const auto& O : Orden)
            if (O.IvaSiempre || O.Marca == 1)
                Iva(O.Categoria, O.Marca);
        for (const auto& O : Orden)
            if (!O.IvaSiempre || O.Marca == 1)
                Base(O.Categoria, O.Marca);
        // Orden[1], [3] and [5] are the categories that take the VAT step under flag 0. Their
        // checks run after every line exists, since they measure the whole entry's difference.
        ComprobarParesDeImportacion(Orden[1].Categoria, F.IvaSNFletes);
        ComprobarParesDeImportacion(Orden[3].Categoria, F.IvaSNArancelIvaImp);
        ComprobarParesDeImportacion(Orden[5].Categoria, F.IvaSNVario);
        CuadrarAsiento(m_asiento);
        return m_asiento;
    }

private:
    // These shared columns go on every line: the invoice's currency given twice with a rate of
    // 1.0, the bank, the VAT and surcharge flags, the import flag, origin "I" and m_fecha as the
    // date.
    ColumnasApunte ParteFija() const override
    {
        return ParteFijaFactura({F.IdFacturasGastos, F.Numero, F.FacturaProveedor,
                                 F.NombreProveedor, F.CodigoSerie, m_fecha, F.Moneda, F.Moneda,
                                 1.0, F.CuentaContableBanco, F.CodigoBanco, F.AplicarIvaSN,
                                 F.AplicarRecargoSN, F.Importacion(), F.ClaseIva,
                                 QStringLiteral("I"), false},
                                A);
    }

    void Proveedor()
    {
        ApunteFactura* Apunte =
            Linea(ClaseApunte::Tercero, 1, m_cuentaProveedor, F.TotalImporteFactura,
                  F.NombreProveedor, QStringLiteral("Proveedores"));
        // When Linea gives no line, the supplier's own columns are skipped.
        if (!Apunte)
            return;
        const ColumnasApunte Propias = {
            {QStringLiteral("RETENCION"), 0},
            {QStringLiteral("SOPORTADOREPERCUTIDO"), QStringLiteral("S")},
            {QStringLiteral("NUMEROFACTURAIVA"), F.Numero},
            {QStringLiteral("FECHAIVA"), F.Fecha.toVariant()},
            {QStringLiteral("NOMBREIVA"), F.NombreProveedor},
            {QStringLiteral("COBROSPAGOS"), QStringLiteral("P")},
            {QStringLiteral("TIPOCARTERA"), F.CodigoCartera},
        };
        Apunte->Columnas.insert(Apunte->Columnas.end(), Propias.begin(), Propias.end());
    }

    void Iva(C Categoria, int IvaSN)
    {
        const CategoriaFacturaGastos& Cat = F.Categoria(Categoria);
        if (!Cat.TieneTipoIva)
            return;
        const QString Nombre = NombreCategoriaGastos(Categoria);
        // Under flag 0 the whole amount goes to the VAT account, while the output line below on an
        // import takes only ImporteIva; ComprobarParesDeImportacion measures the difference this
        // leaves.
        const double Importe = IvaSN == 1 ? Cat.ImporteIva : Cat.Importe;
        const QString Ajuste = QStringLiteral("Cuenta de IVA de %1").arg(Nombre);
        ApunteFactura* Soportado = Linea(ClaseApunte::IvaSoportado, 0, Cat.CuentaIvaSoportado,
                                         Importe, QStringLiteral("Iva Soportado"), Ajuste);
        // Outside imports only the input VAT line is written, and it takes Gextor's concept.
        // Imports self-assess with a credit on the output VAT account.
        if (!F.Importacion()) {
            ConceptoGextor(Soportado, F.NombreProveedor);
            return;
        }
        Linea(ClaseApunte::IvaRepercutido, 1, Cat.CuentaIvaRepercutido, Cat.ImporteIva,
              QStringLiteral("Iva Repercutido"),
              QStringLiteral("Iva Repercutido del tipo %1").arg(Cat.CodigoIva));
    }

    void Base(C Categoria, int IvaSN)
    {
        const CategoriaFacturaGastos& Cat = F.Categoria(Categoria);
        if (!Cat.TieneTipoIva)
            return;
        // A purchases account that is flagged but empty does not override the category's account.
        const bool CuentaCompras = A.AplicarCuentaCompras && !A.CtaCompras.isEmpty();
        ApunteFactura* Apunte =
            Linea(ClaseApunte::Base, 0, CuentaCompras ? A.CtaCompras : Cat.CuentaContable,
                  IvaSN == 1 ? Cat.ImporteNeto : Cat.Importe, F.Referencia.left(35),
                  QStringLiteral("Cuenta de gastos de %1").arg(NombreCategoriaGastos(Categoria)));
        if (Apunte)
            Apunte->Columnas.emplace_back(QStringLiteral("ORIGENCUENTACONTABLE"),
                                          F.ReferenciaExpedicion);
        ConceptoGextor(Apunte, F.NombreProveedor);
    }

    // On an import invoice a pair with flag 0 debits the whole amount and credits only the
    // VAT: when that leaves the entry unbalanced, the pair is named as the cause.
    void ComprobarParesDeImportacion(C Categoria, int Marca)
    {
        if (m_asiento.Rechazado() || !F.Importacion() || Marca == 1)
            return;
        const CategoriaFacturaGastos& Cat = F.Categoria(Categoria);
        // One cent of rounding is allowed per line, so an entry of 5 lines tolerates 0.05; the
        // 1e-9 absorbs floating-point noise.
        const double Tolerancia = 0.01 * static_cast<double>(m_asiento.Apuntes.size()) + 1e-9;
        if (Cat.ImporteIva != 0 && std::fabs(DescuadreAsiento(m_asiento)) > Tolerancia)
            m_asiento.Rechazar(QStringLiteral("es de importación y \"%1\" no separa el IVA "
                                              "(marca 0): el asiento no cuadraría")
                                   .arg(NombreCategoriaGastos(Categoria)));
    }

    const FacturaGastosTraspaso& F;
    const AjustesTraspasoCompras& A;
    const fb::Timestamp m_fecha;
};

} // namespace

AsientoFactura ApuntesFacturaGastos(const FacturaGastosTraspaso& Factura,
                                    const AjustesTraspasoCompras& Ajustes,
                                    const std::optional<QDateTime>& FechaFija,
                                    DestinoApuntes Destino)
{
    return GeneradorGastos(Factura, Ajustes, FechaFija, Destino).Generar();
}
