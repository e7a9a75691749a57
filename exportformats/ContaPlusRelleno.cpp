#include "ContaPlusRelleno.h"

#include "ContaPlusSii.h"
#include "ContaPlusTabla.h"
#include "ContaPlusVariante.h"

#include "Fila.h"

#include "os/Reloj.h"

#include <algorithm>

namespace {

constexpr qint64 kModuloAsiento = 1000000;

// The names the invoice transfers give the lines of a VAT base: its VAT line (sales, purchases)
// and, right after it, its surcharge line.
const QLatin1String kIvaRepercutido("Iva Repercutido");
const QLatin1String kIvaSoportado("Iva Soportado");
const QLatin1String kRecargo("Recargo Equivalencia");

bool empieza(const QString& cuenta, const char* prefijo)
{
    return cuenta.startsWith(QLatin1String(prefijo));
}

} // namespace

// The columns of one transfer line the writer uses, read once from the current row.
struct RellenoContaPlus::Linea {
    int Id = 0;
    int FacturaVenta = 0;
    int FacturaCompra = 0;
    std::optional<qint64> NumeroFactura;   // null: an advance, which has no invoice
    qint64 Documento = 0;
    QDate Fecha;
    QString Cuenta, NombreCuenta, Contrapartida, Serie, Concepto, Ampliacion;
    std::optional<int> MonedaEmpresa;   // null: the line is in the company's currency
    int MonedaFactura = 0;
    bool Haber = false;
    double Importe = 0;
    double Cambio = 0;
    bool Recargo = false;
    const Fila& Datos;   // the line as read, for the party's query

    explicit Linea(const Fila& f) : Datos(f)
    {
        auto e = [&f](const char* c) { return f.Entero(QLatin1String(c)); };
        auto t = [&f](const char* c) { return f.Texto(QLatin1String(c)); };
        Id = e("IDLINEASTRASPASOCONTABLE");
        FacturaVenta = e("FACTURAVENTA");
        FacturaCompra = e("FACTURACOMPRA");
        NumeroFactura = f.EnteroOpcional(QStringLiteral("NUMEROFACTURA"));
        Documento = e("DOCUMENTO");
        Fecha = f.Fecha(QStringLiteral("FECHAFACTURA"));
        Cuenta = t("CUENTACONTABLE");
        NombreCuenta = t("NOMBRECUENTACONTABLE");
        Contrapartida = t("CONTRAPARTIDA");
        Serie = t("CODIGOSERIEFACTURA");
        Concepto = t("NOMBRECONCEPTO");
        Ampliacion = t("AMPLIACION");
        MonedaEmpresa = f.EnteroOpcional(QStringLiteral("MONEDAEMPRESA"));
        MonedaFactura = e("MONEDAFACTURA");
        Haber = e("DEBEHABER") != 0;
        Importe = f.Numero(QStringLiteral("IMPORTEAPUNTE"));
        Cambio = f.Numero(QStringLiteral("CAMBIODIVISA"));
        Recargo = e("APLICARRECARGOSN") == 1;
    }

    qint64 Numero() const { return NumeroFactura.value_or(0); }
    bool EnDivisa() const { return MonedaEmpresa && *MonedaEmpresa != MonedaFactura; }
};

RellenoContaPlus::RellenoContaPlus(const VarianteContaPlus& variante, VersionContaPlus version,
                                   const OpcionesContaPlus& opciones,
                                   ConsultasContaPlus& consultas, TablaContaPlus& diario,
                                   TablaContaPlus& subcta)
    : m_variante(variante),
      m_version(version),
      m_opciones(opciones),
      m_consultas(consultas),
      m_diario(diario),
      m_subcta(subcta)
{
}

std::vector<int> RellenoContaPlus::Rellenar(int idTraspaso,
                                            const std::function<void(const QString&)>& progreso)
{
    m_numeroAsiento = 0;
    // Sales lines carry marks of another meaning; only the cash windows' numberings follow them.
    const bool porMarcas = m_variante.Asiento == AsientoContaPlus::DocumentoModulo
                           || m_variante.Asiento == AsientoContaPlus::ContadorOPrimeraFactura;
    m_numeracion = NumeracionAsientos(porMarcas && m_consultas.AsientosMarcados(idTraspaso));
    m_primerNumeroFactura.reset();
    m_idFacturaSii.reset();
    m_facturaIva.reset();

    std::vector<int> escritas;
    m_consultas.RecorrerLineas(idTraspaso, m_opciones.Repeticion, [&](const Fila& fila) {
        const Linea l(fila);
        const QString ref = referencia(l);
        if (progreso)
            progreso(QStringLiteral("Generando Tablas ContaPlus: \r\n(%1)").arg(ref));
        m_diario.SetDocumento(ref);
        m_subcta.SetDocumento(ref);
        registroDiario(l);
        registroSubCta(l);
        escritas.push_back(l.Id);
    });
    return escritas;
}

QString RellenoContaPlus::referencia(const Linea& l) const
{
    switch (m_variante.Ref) {
    case VarianteContaPlus::Referencia::FacturaVenta:
        return QStringLiteral("Factura Nº: %1/%2").arg(l.FacturaVenta).arg(l.Numero());
    case VarianteContaPlus::Referencia::FacturaCompra:
        return QStringLiteral("Factura Nº: %1/%2").arg(l.FacturaCompra).arg(l.Numero());
    case VarianteContaPlus::Referencia::BarraDocumento:
        return QStringLiteral("Documento Nº: /%1").arg(l.Documento);
    case VarianteContaPlus::Referencia::Documento:
        break;
    }
    return QStringLiteral("Documento Nº: %1").arg(l.Documento);
}

int RellenoContaPlus::asiento(const Linea& l)
{
    auto contador = [this, &l](qint64 clave) {
        m_numeracion.Numero(l.Datos, clave);
        if (m_numeracion.Nuevo())
            ++m_numeroAsiento;
        return m_numeroAsiento;
    };
    switch (m_variante.Asiento) {
    case AsientoContaPlus::ContadorPorFactura:
        return contador(l.FacturaVenta);
    case AsientoContaPlus::NumeroFacturaModulo:
        return static_cast<int>(l.Numero() % kModuloAsiento);
    case AsientoContaPlus::DocumentoModulo:
        return static_cast<int>(m_numeracion.Numero(l.Datos, l.Documento % kModuloAsiento));
    case AsientoContaPlus::ContadorOPrimeraFactura:
        if (m_opciones.UnaSolaContrapartida)
            return contador(l.Numero());
        if (!m_primerNumeroFactura)
            m_primerNumeroFactura = static_cast<int>(l.Numero());
        return *m_primerNumeroFactura;
    case AsientoContaPlus::NumeroRemesa:
        return m_opciones.NumeroRemesa;
    case AsientoContaPlus::NumeroFactura:
        break;
    }
    return static_cast<int>(l.Numero());
}

void RellenoContaPlus::registroDiario(const Linea& l)
{
    TablaContaPlus& d = m_diario;
    d.Nuevo();
    d.Numero("ASIEN", asiento(l));
    d.Fecha("FECHA", l.Fecha);
    d.Texto("SUBCTA", l.Cuenta);
    d.Texto("CONTRA", l.Contrapartida);
    d.Texto("MONEDAUSO", QString::number(m_variante.MonedaEmpresa ? l.MonedaEmpresa.value_or(0)
                                                                  : l.MonedaFactura));
    d.Numero(l.Haber ? "EUROHABER" : "EURODEBE", l.Importe);
    if (m_variante.Divisas && l.EnDivisa()) {
        d.Numero("CAMBIO", l.Cambio);
        d.Numero(l.Haber ? "HABERME" : "DEBEME", l.Importe * l.Cambio);
    }
    m_baseLinea.reset();
    if (m_variante.Iva != IvaContaPlus::Ninguno) {
        const std::optional<BaseIvaContaPlus> construida = baseConstruida(l);
        if (m_variante.Iva == IvaContaPlus::Ventas && empieza(l.Cuenta, "477"))
            ivaVentas(l, construida);
        else if (m_variante.Iva == IvaContaPlus::Compras
                 && (empieza(l.Cuenta, "472") || (empieza(l.Cuenta, "477") && autorrepercutida(l))))
            ivaCompras(l, construida);
    }
    if (m_variante.Serie)
        d.Texto("SERIE", l.Serie);
    d.Texto("CONCEPTO", l.Concepto + m_variante.SeparadorConcepto + l.Ampliacion);
    if (l.NumeroFactura)
        d.Numero("FACTURA", static_cast<double>(*l.NumeroFactura));
    if (!m_variante.DocumentoEsNumeroFactura)
        d.Texto("DOCUMENTO", QString::number(l.Documento));
    else if (l.NumeroFactura)
        d.Texto("DOCUMENTO", QString::number(*l.NumeroFactura));
    if (m_version == VersionContaPlus::V2017 && m_variante.Sii != SiiContaPlus::Ninguno)
        siiDiario(l);
    m_ivaDiario = d.Valor("IVA");
    m_recargoDiario = d.Valor("RECEQUIV");
    d.Grabar();
}

namespace {

// For a line on a VAT account that no VAT step of the invoice transfers built: the base whose
// account (surcharge account first when asked) is the line's; the invoice's first base when
// none is; nothing when the invoice has no base.
std::optional<BaseIvaContaPlus> baseDeCuenta(const std::vector<BaseIvaContaPlus>& bases,
                                             const QString& cuenta, bool recargoPrimero,
                                             bool soloConRecargo)
{
    if (bases.empty())
        return std::nullopt;
    if (recargoPrimero) {
        for (const BaseIvaContaPlus& b : bases)
            if (b.CuentaIvaRecargo == cuenta && (!soloConRecargo || b.ImporteRecargo != 0.0))
                return b;
    }
    for (const BaseIvaContaPlus& b : bases)
        if (b.CuentaIva == cuenta)
            return b;
    return bases.front();
}

} // namespace

const std::vector<BaseIvaContaPlus>& RellenoContaPlus::basesIva(const Linea& l)
{
    const bool ventas = m_variante.Iva == IvaContaPlus::Ventas;
    const int factura = ventas ? l.FacturaVenta : l.FacturaCompra;
    if (!m_facturaIva || *m_facturaIva != factura) {
        m_basesIva = m_consultas.BasesIva(ConsultasContaPlus::BasesDeLinea(ventas, l.Datos), factura);
        m_facturaIva = factura;
        m_siguienteBase = 0;
        m_baseUltimoIva.reset();
    }
    return m_basesIva;
}

// The invoice transfers build, for each base in id order, one VAT line and then its surcharge
// line (a self-assessed purchase base: its input VAT line and then its output VAT twin), and
// the lines are read in the order they were stored. Matching by account instead would give
// every base sharing a VAT account the first one's rate and amount.
std::optional<BaseIvaContaPlus> RellenoContaPlus::baseConstruida(const Linea& l)
{
    const bool ventas = m_variante.Iva == IvaContaPlus::Ventas;
    const int factura = ventas ? l.FacturaVenta : l.FacturaCompra;
    if (l.NombreCuenta == kRecargo || autorrepercutida(l))
        return m_facturaIva == factura ? m_baseUltimoIva : std::nullopt;
    if (l.NombreCuenta != (ventas ? kIvaRepercutido : kIvaSoportado))
        return std::nullopt;
    const std::vector<BaseIvaContaPlus>& bases = basesIva(l);
    m_baseUltimoIva.reset();
    if (m_siguienteBase < bases.size())
        m_baseUltimoIva = bases[m_siguienteBase];
    ++m_siguienteBase;
    return m_baseUltimoIva;
}

// The output VAT a purchase self-assesses (intra-community, reverse charge): the credit its
// VAT step builds right after the input VAT line of the same base.
bool RellenoContaPlus::autorrepercutida(const Linea& l) const
{
    return m_variante.Iva == IvaContaPlus::Compras && l.NombreCuenta == kIvaRepercutido;
}

void RellenoContaPlus::ivaVentas(const Linea& l, const std::optional<BaseIvaContaPlus>& construida)
{
    const auto base =
        construida ? construida : baseDeCuenta(basesIva(l), l.Cuenta, l.Recargo, false);
    if (!base)
        return;
    m_baseLinea = base;
    // The surcharge line of an invoice carries no VAT data in the later layouts.
    if (m_version != VersionContaPlus::Anterior2007 && l.NombreCuenta == kRecargo)
        return;
    double baseEuro = base->BaseImponible;
    if (m_opciones.AbonosEnPositivo && baseEuro < 0)
        baseEuro = -baseEuro;
    m_diario.Numero("IVA", base->PorcentajeIva);
    m_diario.Numero("RECEQUIV", base->PorcentajeRecargo);
    m_diario.Numero("BASEEURO", baseEuro);
}

void RellenoContaPlus::ivaCompras(const Linea& l, const std::optional<BaseIvaContaPlus>& construida)
{
    // A line no VAT step built takes the base whose surcharge account it is on (when that base
    // has a surcharge), else the one whose VAT account it is on.
    const auto base = construida ? construida : baseDeCuenta(basesIva(l), l.Cuenta, true, true);
    if (!base)
        return;
    m_baseLinea = base;
    // A self-assessed line and its twin carry the rate their amount was computed at.
    m_diario.Numero("IVA", base->PorcentajeIvaLineas);
    m_diario.Numero("RECEQUIV", base->PorcentajeRecargo);
    m_diario.Numero("BASEEURO", base->BaseImponible);
}

const FacturaSiiContaPlus& RellenoContaPlus::facturaSii(int factura)
{
    if (!m_idFacturaSii || *m_idFacturaSii != factura) {
        m_facturaSii = m_consultas.FacturaSii(m_variante.Sii == SiiContaPlus::Ventas, factura);
        m_idFacturaSii = factura;
    }
    return m_facturaSii;
}

void RellenoContaPlus::siiDiario(const Linea& l)
{
    const bool ventas = m_variante.Sii == SiiContaPlus::Ventas;
    const FacturaSiiContaPlus& f = facturaSii(ventas ? l.FacturaVenta : l.FacturaCompra);
    TablaContaPlus& d = m_diario;
    if (empieza(l.Cuenta, ventas ? "477" : "472")) {
        const IdentificacionSii id =
            IdentificacionTercero(f.ClaveIdent, f.Nif, f.CodigoPais, f.IdentificadorExtranjero);
        d.Numero("TERIDNIF", id.TerIdNif);
        d.Texto("TERNIF", id.TerNif);
        d.Texto("TERNOM", f.RazonSocial.isEmpty() ? f.Nombre : f.RazonSocial);
        d.Logico("TRANSINM", false);
        d.Logico("TBIENTRAN", false);
        d.Logico("METAL", false);
        d.Numero("NTIPOIG", ventas ? 1 : 7);
        if (ventas) {
            if (const auto claves = ClavesRegimenVenta(l.Fecha, f.TipoRegimen)) {
                d.Numero("TIPOCLAVE", claves->TipoClave);
                d.Numero("TIPOCLAVE1", claves->TipoClave1);
                d.Numero("TIPOCLAVE2", claves->TipoClave2);
            }
        } else if (const auto clave = ClaveRegimenCompra(l.Fecha, f.TipoRegimen, f.BasesEspeciales)) {
            d.Numero("TIPOCLAVE", *clave);
        }
        // From the rate of the line's base, also for a surcharge line, which carries no IVA; a
        // self-assessed purchase is not exempt.
        d.Numero("TIPOEXENCI",
                 TipoExencion(m_baseLinea ? m_baseLinea->PorcentajeIvaLineas : 0.0, f.TipoRegimen));
        d.Numero("TIPONOSUJE", 2);
        d.Texto("NACUINISII", QString());
        d.Texto("NACUFINSII", QString());
        if (ventas) {
            d.Texto("TIPOOPE", f.Tickets ? QStringLiteral("J")
                               : f.NumeroBases >= 2 ? QStringLiteral("C")
                                                    : QString());
        } else if (f.PorcentajeRetencion > 0) {
            d.Texto("TIPOOPE", QStringLiteral("X"));
        }
    }
    d.Numero("TIPOFACT", TipoFacturaSii(f.Rectificativa, f.Tickets));
    d.Numero("TIPORECTIF", TipoRectificacionSii(f.Rectificativa, f.TipoRectificada));
    if (!ventas && empieza(l.Cuenta, "4751"))
        d.Numero("NCLAVEIRPF", f.BasesEspeciales > 0 ? 6 : 1);
    d.Texto("TIPOFAC", ventas ? QStringLiteral("R") : QStringLiteral("E"));
    d.Logico("L340", true);
    for (const char* campo : {"LARREND347", "LDEPADUAN", "LDIFADUAN", "LEMITERCER"})
        d.Logico(campo, false);
    d.Numero("ESTADOSII", 0);
    d.Numero("NENTRPREST", 1);
    d.Fecha("FECREGCON", ventas ? l.Fecha : os::hoy());
    if (ventas) {
        d.Texto("FACTUEX_RT", f.TextoRectificacion.left(40));
        for (const char* campo : {"SII_1415", "LTAI", "LEXCL303"})
            d.Logico(campo, false);
    }
    d.Texto("DOCUMENTO", DocumentoSii(l.Serie, l.Documento));
}

void RellenoContaPlus::registroSubCta(const Linea& l)
{
    TablaContaPlus& s = m_subcta;
    s.Nuevo();
    s.Texto("COD", l.Cuenta);
    s.Texto("TITULO", l.NombreCuenta);
    s.Texto("TIPOIVA", m_variante.TipoIva);
    if (m_variante.Proye && m_version != VersionContaPlus::Anterior2007)
        s.Texto("PROYE", QStringLiteral(" "));
    const TerceroContaPlus& tercero = m_variante.Tercero;
    const bool deTercero = tercero.Consulta &&
                           std::any_of(tercero.Prefijos.begin(), tercero.Prefijos.end(),
                                       [&l](const QString& p) { return l.Cuenta.startsWith(p); });
    // A party that is not found leaves the party fields empty.
    if (deTercero) {
        if (const auto t = m_consultas.Tercero(tercero, l.Datos)) {
            s.Texto("NIF", t->Nif);
            s.Texto("DOMICILIO", t->Domicilio);
            s.Texto("POBLACION", t->Poblacion);
            s.Texto("PROVINCIA", t->Provincia);
            s.Texto("CODPOSTAL", t->CodPostal);
        }
    }
    if (m_version == VersionContaPlus::V2017 && m_variante.Sii != SiiContaPlus::Ninguno) {
        const bool ventas = m_variante.Sii == SiiContaPlus::Ventas;
        if (empieza(l.Cuenta, ventas ? "47" : "472")) {
            if (!m_ivaDiario.isNull())
                s.Numero("TPC", m_ivaDiario.toDouble());
            if (!m_recargoDiario.isNull())
                s.Numero("RECEQUIV", m_recargoDiario.toDouble());
        }
        const bool irpf = ventas && empieza(l.Cuenta, "4751");
        s.Logico("LESIRPF", irpf);
        if (irpf) {
            // A line without a rate is in the company's currency.
            s.Numero("NIRPF", l.Importe * (l.Cambio != 0.0 ? l.Cambio : 1.0));
            s.Numero("NCLAVEIRPF", 1);
        }
        for (const char* campo :
             {"LESMOD130", "LDEDUCIBLE", "LCRITCAJA", "LPEFECTIVO", "LINGGASTO", "LIRPF140"})
            s.Logico(campo, false);
    }
    s.Grabar();
}
