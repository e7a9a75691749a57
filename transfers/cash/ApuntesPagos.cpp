/*
 * Builds the journal lines of the payments window from its selection table: for each document, a
 * credit on its bank and a debit on its supplier. Bank-less rows use account 572 "Caja Contado".
 * The constructor runs one of three walks over the rows: per document, per document with a
 * supplier debit per paid maturity (breakdown), or one fixed-counterpart credit for the whole
 * transfer. The per-document walks rely on the overrides LineasDocumento and AceptarDocumento.
 * Accepted documents go to m_documentos and refused ones leave a notice in m_rechazos. A fixed
 * counterpart's entry is replayed by AsientoGrupo, which rereads each accepted row.
 */
#include "ApuntesPagos.h"

#include "RecorridoCaja.h"
#include "ReglasCaja.h"

#include "run/FilasConsulta.h"

#include "db/DataSet.h"

#include <memory>
#include <utility>

namespace {

// A document's selection row, read once.
struct FilaPago {
    QString Serie;
    int Numero = 0;
    // The invoice number used in the extension text, while Numero is the payment document's own
    // number that every line carries as Documento.
    int NumeroFactura = 0;
    QString NumeroFacturaProveedor;
    QString Ampliacion;
    int IdDocumento = 0;
    fb::Timestamp Fecha; // as stored
    double Importe = 0.0;
    double TotalImporte = 0.0;
    QString CodigoBanco;
    QString NombreBanco;
    QString CuentaBanco;
    QString CuentaProveedor;
    QString NombreProveedor;
    int Divisa = 0;
    // Stays empty when the column is null and is copied to each line as it stands.
    std::optional<int> RegimenCriterioCaja;
    // Passed on to DocumentoTraspasado so a document shown posted is not claimed by the run.
    bool Contabilizado = false;
};

// Reads the rows of the selection table, its fields found by name once.
class LectorFilas {
public:
    // m_s is declared before the field references, so it is already bound when their initializers
    // call campo; moving it below them would look the fields up through an unbound reference.
    explicit LectorFilas(const db::DataSet& S) : m_s(S) {}

    FilaPago Leer() const
    {
        FilaPago f;
        f.Serie = m_serie.AsString();
        f.Numero = m_numero.AsInteger();
        f.NumeroFactura = m_numeroFactura.AsInteger();
        f.NumeroFacturaProveedor = m_facturaProveedor.AsString();
        f.Ampliacion = m_ampliacion.AsString();
        f.IdDocumento = m_idDocumento.AsInteger();
        // A value that cannot be taken as a timestamp becomes a default Timestamp instead of
        // failing the read.
        f.Fecha = fb::Timestamp::from(m_fecha.Value()).value_or(fb::Timestamp());
        f.Importe = m_importe.AsFloat();
        f.TotalImporte = m_totalImporte.AsFloat();
        f.CodigoBanco = m_codigoBanco.AsString();
        f.NombreBanco = m_nombreBanco.AsString();
        f.CuentaBanco = m_cuentaBanco.AsString();
        f.CuentaProveedor = m_cuentaProveedor.AsString();
        f.NombreProveedor = m_nombreProveedor.AsString();
        f.Divisa = m_divisa.AsInteger();
        // Any non-zero value counts as posted.
        f.Contabilizado = m_contabilizado.AsInteger() != 0;
        if (!m_caja.IsNull())
            f.RegimenCriterioCaja = m_caja.AsInteger();
        return f;
    }

private:
    const db::Field& campo(const char* Nombre) const { return m_s.FieldByName(QLatin1String(Nombre)); }

    const db::DataSet& m_s;
    const db::Field& m_serie = campo("Codigo");
    const db::Field& m_numero = campo("Numero");
    const db::Field& m_numeroFactura = campo("NumeroFactura");
    const db::Field& m_facturaProveedor = campo("NumeroFacturaProveedor");
    const db::Field& m_ampliacion = campo("Ampliacion");
    const db::Field& m_idDocumento = campo("IdDocumentosPago");
    const db::Field& m_fecha = campo("Fecha");
    const db::Field& m_importe = campo("ImporteDocumento");
    const db::Field& m_totalImporte = campo("TotalImporte");
    const db::Field& m_codigoBanco = campo("CodigoBanco");
    const db::Field& m_nombreBanco = campo("NombreBanco");
    const db::Field& m_cuentaBanco = campo("CuentaContableBanco");
    const db::Field& m_cuentaProveedor = campo("CuentaContableProveedor");
    const db::Field& m_nombreProveedor = campo("NombreProveedor");
    const db::Field& m_divisa = campo("Divisa");
    const db::Field& m_contabilizado = campo("Contabilizado");
    const db::Field& m_caja = campo("RegimenCriterioCaja");
};

class GeneradorPagos final : public RecorridoCaja<LectorFilas> {
public:
    // The whole walk happens here, so the documents, notices and groups are complete when
    // construction returns. In the breakdown, rows join the first row's document while their
    // IdDocumento matches it.
    GeneradorPagos(db::DataSet& S, OpcionesApuntesPagos o) : RecorridoCaja(S), m_o(std::move(o))
    {
        if (m_o.Desglose)
            RecorrerDocumentos([](const FilaPago& Primera, const FilaPago& f) {
                return f.IdDocumento == Primera.IdDocumento;
            });
        else if (!m_o.ContrapartidaFija.isEmpty())
            RecorrerContrapartidaFija();
        else
            RecorrerDocumentos();
    }

private:

    // Columns every line of a document shares.
    ApunteCaja Comun(const FilaPago& f, int NumeroFactura) const
    {
        if (m_o.VistaPrevia)
            return ComunVistaPrevia(f, NumeroFactura);
        ApunteCaja a;
        // NumeroFactura comes from the caller: f.Numero per document, or m_fijo in a
        // fixed-counterpart transfer, so all its lines carry the first document's number.
        a.Documento = f.Numero;
        a.NumeroFactura = NumeroFactura;
        a.FechaFactura = ReglasCaja::FechaApunte(m_o.FechaFija, f.Fecha);
        a.CodigoConcepto = m_o.CodigoConcepto;
        a.CodigoSerieFactura = ReglasCaja::SerieApunte(f.Serie, m_o.ProgramaContable);
        // The supplier's own invoice number when there is one, else "series/number". Series code
        // "FC" and invoice 12 give "FC/12" followed by a space and the supplier's name.
        const QString extension =
            (f.NumeroFacturaProveedor.isEmpty()
                 ? a.CodigoSerieFactura + QLatin1Char('/') + QString::number(f.NumeroFactura)
                 : f.NumeroFacturaProveedor)
            + QLatin1Char(' ') + f.NombreProveedor;
        const auto textos = ReglasCaja::RepartirAmpliacion(m_o.NombreConcepto, extension);
        a.NombreConcepto = textos.NombreConcepto;
        a.Ampliacion = textos.Ampliacion;
        a.MonedaFactura = f.Divisa != 0 ? f.Divisa : m_o.MonedaEmpresa;
        a.OrigenDatos = QStringLiteral("PA");
        a.IdDocumento = f.IdDocumento;
        a.RegimenCriterioCaja = f.RegimenCriterioCaja;
        return a;
    }

    // The preview's shared part: the reference R is the supplier's invoice number (or the
    // series, its last two characters, "/" number) for most programs, and the breakdown row's
    // own text (or the whole series "/" number) for Golden and Tevla5.
    ApunteCaja ComunVistaPrevia(const FilaPago& f, int NumeroFactura) const
    {
        ApunteCaja a;
        a.Documento = f.Numero;
        a.NumeroFactura = NumeroFactura;
        a.FechaFactura = ReglasCaja::FechaApunte(m_o.FechaFija, f.Fecha);
        a.CodigoConcepto = m_o.CodigoConcepto;
        a.CodigoSerieFactura = f.Serie;
        a.NombreConcepto = m_o.NombreConcepto.left(20);
        const bool propia = m_o.ProgramaContable == QLatin1String("Golden")
                            || m_o.ProgramaContable == QLatin1String("Tevla5")
                            || m_o.ProgramaContable == QLatin1String("Tevla5 SQL");
        const QString numero = QLatin1Char('/') + QString::number(f.NumeroFactura);
        // For a program outside the three named ones, series "ABFC" with invoice 7 and no supplier
        // number gives "FC/7".
        const QString referencia =
            propia ? (f.Ampliacion.isEmpty() ? f.Serie + numero : f.Ampliacion)
                   : (f.NumeroFacturaProveedor.isEmpty()
                          ? (f.Serie.size() > 2 ? f.Serie.right(2) : f.Serie) + numero
                          : f.NumeroFacturaProveedor);
        // The reference is cut to 20 before the supplier is added, and the joined text is cut to
        // 20 again.
        a.Ampliacion = (referencia.left(20) + QLatin1Char(' ') + f.NombreProveedor).left(20);
        // Outside the breakdown, and when a paid-invoices reader is set, the long text lists the
        // invoices the payment settles; otherwise it is concept, reference and supplier cut to 40.
        a.AmpliacionTotal =
            !m_o.Desglose && m_o.FacturasPagadas
                ? TextoFacturasPagadas(a.NombreConcepto, m_o.FacturasPagadas(f.IdDocumento),
                                       f.NombreProveedor)
                : (a.NombreConcepto + QLatin1Char(' ') + referencia + QLatin1Char(' ')
                   + f.NombreProveedor)
                      .left(40);
        a.MonedaFactura = f.Divisa != 0 ? f.Divisa : m_o.MonedaEmpresa;
        a.OrigenDatos = QStringLiteral("PA");
        a.IdDocumento = f.IdDocumento;
        a.RegimenCriterioCaja = f.RegimenCriterioCaja;
        return a;
    }

    // The bank line and the supplier line start from the document's shared part (Comun).
    ApunteCaja Banco(ApunteCaja a, const FilaPago& f, double Importe) const
    {
        // The bank side is always the credit (1) in payments.
        a.DebeHaber = 1;
        a.ImporteApunte = ReglasCaja::RedondearImporte(Importe);
        if (f.CodigoBanco.isEmpty()) {
            a.CuentaContable = QStringLiteral("572");
            a.NombreCuentaContable = QStringLiteral("Caja Contado");
        } else {
            a.CuentaContable = f.CuentaBanco;
            a.NombreCuentaContable = f.NombreBanco;
        }
        return a;
    }

    ApunteCaja Proveedor(ApunteCaja a, const FilaPago& f) const
    {
        // The supplier debit takes the row's own amount, so it balances against a bank line of the
        // same amount.
        a.DebeHaber = 0;
        a.CuentaContable = f.CuentaProveedor;
        a.NombreCuentaContable = f.NombreProveedor;
        a.ImporteApunte = ReglasCaja::RedondearImporte(f.Importe);
        return a;
    }

    static QString Nombre(const FilaPago& f)
    {
        return ReglasCaja::NombreDocumento(f.Serie, f.Numero, f.NombreProveedor);
    }

    // Records the lines of one document as part of entry Asiento when they may be stored, or
    // its notice when they may not.
    bool Aceptar(std::vector<ApunteCaja>& Lineas, const FilaPago& f, bool Cuadrar, int Asiento)
    {
        // Cuadrar is false only for the single-line checks of the fixed counterpart, whose lines
        // balance only as a group.
        if (const auto motivo = ReglasCaja::ComprobarApuntes(Lineas, Cuadrar)) {
            m_rechazos.push_back(ReglasCaja::AvisoRechazo(Nombre(f), *motivo));
            return false;
        }
        m_documentos.push_back({f.IdDocumento, 0, Asiento, f.Contabilizado, Nombre(f)});
        return true;
    }

    bool AceptarDocumento(std::vector<ApunteCaja>& Lineas, const FilaPago& Primera, int Asiento) override
    {
        return Aceptar(Lineas, Primera, true, Asiento);
    }

    std::vector<ApunteCaja> LineasDocumento(const std::vector<FilaPago>& Filas) const override
    {
        if (m_o.Desglose)
            return LineasDesglose(Filas);
        const FilaPago& f = Filas.front();
        // Both lines share one Comun, so they differ only in side, account and name.
        const ApunteCaja comun = Comun(f, f.Numero);
        return {Banco(comun, f, f.Importe), Proveedor(comun, f)};
    }

    // One credit on the counterpart for the whole transfer, numbered by the first document and
    // worded by it, then each document's debit.
    void RecorrerContrapartidaFija()
    {
        // With no rows, no entry is made and m_fijo stays 0.
        if (!HayFila(0))
            return;
        const FilaPago primera = LeerFila(0);
        // Kept for AsientoGrupo, which rebuilds each debit with this same number.
        m_fijo = primera.Numero;
        GrupoFilas grupo;
        for (int i = 0; HayFila(i); ++i) {
            const FilaPago f = LeerFila(i);
            // Each document is checked alone, and its debit is kept for the group total only if
            // accepted.
            std::vector<ApunteCaja> lineas = {Proveedor(Comun(f, m_fijo), f)};
            if (!Aceptar(lineas, f, false, 1))
                continue;
            if (lineas.front().DebeHaber == 0)
                grupo.Total += lineas.front().ImporteApunte;
            grupo.Filas.push_back(i);
        }
        if (grupo.Filas.empty())
            return;
        // The credit takes the sum of the accepted debits: debits of 100.00 and 25.50 give a
        // credit of 125.50.
        ApunteCaja haber = Banco(Comun(primera, m_fijo), primera, grupo.Total);
        haber.CuentaContable = m_o.ContrapartidaFija;
        haber.NombreCuentaContable = QStringLiteral("Caja Contado");
        std::vector<ApunteCaja> contrapartida = {haber};
        // If the counterpart line itself is refused, no document of the transfer is recorded and
        // no entry is made. The notices already gathered for refused documents remain.
        if (const auto motivo = ReglasCaja::ComprobarApuntes(contrapartida, false)) {
            m_rechazos.push_back(ReglasCaja::AvisoRechazo(
                ReglasCaja::NombreDocumento(primera.Serie, m_fijo), *motivo));
            m_documentos.clear();
            return;
        }
        grupo.Primera = contrapartida.front();
        m_grupos.push_back(std::move(grupo));
        m_asientos = 1;
    }

    // A credit for the whole document, a debit per paid maturity; the maturities must add up
    // to the document.
    std::vector<ApunteCaja> LineasDesglose(const std::vector<FilaPago>& filas) const
    {
        const FilaPago& primera = filas.front();
        // The bank credit takes the document's TotalImporte and each maturity row adds its own
        // debit. AceptarDocumento checks with Cuadrar, so a total of 300 against maturities of 100
        // and 150 leaves a difference of 50 and refuses the document.
        std::vector<ApunteCaja> lineas = {Banco(Comun(primera, primera.Numero), primera, primera.TotalImporte)};
        for (const FilaPago& f : filas)
            lineas.push_back(Proveedor(Comun(f, f.Numero), f));
        return lineas;
    }

    // The flow holds Grupo by reference, so the group must outlive every call of Flujo. The debits
    // are rebuilt from the rows rather than kept, and use m_fijo as when they were checked.
    AsientoCaja AsientoGrupo(const GrupoFilas& Grupo) override
    {
        AsientoCaja asiento;
        asiento.Primera = Grupo.Primera;
        asiento.Flujo = [this, &Grupo](const DestinoApunteCaja& Destino) {
            Destino(Grupo.Primera);
            for (const int fila : Grupo.Filas) {
                const FilaPago f = LeerFila(fila);
                Destino(Proveedor(Comun(f, m_fijo), f));
            }
        };
        return asiento;
    }

    const OpcionesApuntesPagos m_o;
    int m_fijo = 0;   // the number of the fixed counterpart's entry
};

} // namespace

std::unique_ptr<AsientosCaja> AsientosPagos(db::DataSet& Seleccion, const OpcionesApuntesPagos& Opciones)
{
    return std::make_unique<GeneradorPagos>(Seleccion, Opciones);
}

ApuntesTraspaso GenerarApuntesPagos(db::DataSet& Seleccion, const OpcionesApuntesPagos& Opciones)
{
    return AsientosPagos(Seleccion, Opciones)->Reunir();
}

QString TextoFacturasPagadas(const QString& Concepto, const QStringList& Referencias,
                             const QString& Proveedor)
{
    // The width of the long-text column the result must fit.
    constexpr int Ancho = 40;
    QString texto = Concepto;
    for (const QString& referencia : Referencias) {
        // A reference is appended only while the text has room for a space and the whole
        // reference. With a 35-character concept, a 5-character reference needs 6 and is left out.
        const bool cabe = texto.size() <= Ancho - 1 && referencia.size() + 1 <= Ancho - texto.size();
        if (cabe)
            texto += QLatin1Char(' ') + referencia;
        texto = (texto + QLatin1Char(' ') + Proveedor).left(Ancho);
        if (!cabe)
            break;
    }
    // With no references, the concept comes back unchanged, without the supplier.
    return texto;
}

// Ordered by "+ 0": ordered by the key itself, the engine walks the whole key index for every
// document instead of reading its rows by the document's index.
std::function<QStringList(int IdDocumento)> LectorFacturasPagadas()
{
    // The query is shared by every copy of the returned function, so it is prepared once.
    auto consulta = std::make_shared<ConsultaFilas>(QStringLiteral(
        "select FC.NUMERO, FC.NUMEROFACTURAPROVEEDOR, SF.CODIGO\n"
        "from PREVISIONESPAGO PP\n"
        "join FACTURASCOMPRA FC on FC.IDFACTURASCOMPRA = PP.FACTURA\n"
        "join SERIESFACTURAS SF on SF.IDSERIESFACTURAS = FC.SERIEFACTURA\n"
        "where PP.DOCUMENTOPAGO = :IdDocumento order by PP.IDPREVISIONESPAGO + 0"));
    // Each maturity of the payment gives one reference, in IDPREVISIONESPAGO order: the supplier's
    // invoice number, or else the series code, "/" and the invoice number.
    return [consulta](int IdDocumento) {
        QStringList referencias;
        for (const consulta::Fila& f :
             consulta->Leer({{QStringLiteral("IdDocumento"), IdDocumento}}))
            referencias << (f.Texto(QStringLiteral("NUMEROFACTURAPROVEEDOR")).isEmpty()
                                ? f.Texto(QStringLiteral("CODIGO")) + QLatin1Char('/')
                                      + f.Texto(QStringLiteral("NUMERO"))
                                : f.Texto(QStringLiteral("NUMEROFACTURAPROVEEDOR")));
        return referencias;
    };
}
