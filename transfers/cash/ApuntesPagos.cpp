#include "ApuntesPagos.h"

#include "ReglasCaja.h"
#include "SinControles.h"

#include "run/FilasConsulta.h"

#include "db/DataSet.h"

#include <memory>
#include <utility>

namespace {

// A document's selection row, read once.
struct FilaPago {
    QString Serie;
    int Numero = 0;
    int NumeroFactura = 0;
    QString NumeroFacturaProveedor;
    QString Ampliacion;
    int IdDocumento = 0;
    QDateTime Fecha;
    double Importe = 0.0;
    double TotalImporte = 0.0;
    QString CodigoBanco;
    QString NombreBanco;
    QString CuentaBanco;
    QString CuentaProveedor;
    QString NombreProveedor;
    int Divisa = 0;
    std::optional<int> RegimenCriterioCaja;
};

// Reads the rows of the selection table, its fields found by name once.
class LectorFilas {
public:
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
        f.Fecha = m_fecha.AsDateTime();
        f.Importe = m_importe.AsFloat();
        f.TotalImporte = m_totalImporte.AsFloat();
        f.CodigoBanco = m_codigoBanco.AsString();
        f.NombreBanco = m_nombreBanco.AsString();
        f.CuentaBanco = m_cuentaBanco.AsString();
        f.CuentaProveedor = m_cuentaProveedor.AsString();
        f.NombreProveedor = m_nombreProveedor.AsString();
        f.Divisa = m_divisa.AsInteger();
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
    const db::Field& m_caja = campo("RegimenCriterioCaja");
};

class Generador {
public:
    explicit Generador(const OpcionesApuntesPagos& o) : m_o(o) {}

    // Columns every line of a document shares.
    ApunteCaja Comun(const FilaPago& f, int NumeroFactura) const
    {
        if (m_o.VistaPrevia)
            return ComunVistaPrevia(f, NumeroFactura);
        ApunteCaja a;
        a.Documento = f.Numero;
        a.NumeroFactura = NumeroFactura;
        a.FechaFactura = m_o.FechaFija.value_or(f.Fecha);
        a.CodigoConcepto = m_o.CodigoConcepto;
        a.CodigoSerieFactura = ReglasCaja::SerieApunte(f.Serie, m_o.ProgramaContable);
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
        a.FechaFactura = m_o.FechaFija.value_or(f.Fecha);
        a.CodigoConcepto = m_o.CodigoConcepto;
        a.CodigoSerieFactura = f.Serie;
        a.NombreConcepto = m_o.NombreConcepto.left(20);
        const bool propia = m_o.ProgramaContable == QLatin1String("Golden")
                            || m_o.ProgramaContable == QLatin1String("Tevla5")
                            || m_o.ProgramaContable == QLatin1String("Tevla5 SQL");
        const QString numero = QLatin1Char('/') + QString::number(f.NumeroFactura);
        const QString referencia =
            propia ? (f.Ampliacion.isEmpty() ? f.Serie + numero : f.Ampliacion)
                   : (f.NumeroFacturaProveedor.isEmpty()
                          ? (f.Serie.size() > 2 ? f.Serie.right(2) : f.Serie) + numero
                          : f.NumeroFacturaProveedor);
        a.Ampliacion = (referencia.left(20) + QLatin1Char(' ') + f.NombreProveedor).left(20);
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

    ApunteCaja Banco(const FilaPago& f, int NumeroFactura, double Importe) const
    {
        ApunteCaja a = Comun(f, NumeroFactura);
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

    ApunteCaja Proveedor(const FilaPago& f, int NumeroFactura) const
    {
        ApunteCaja a = Comun(f, NumeroFactura);
        a.DebeHaber = 0;
        a.CuentaContable = f.CuentaProveedor;
        a.NombreCuentaContable = f.NombreProveedor;
        a.ImporteApunte = ReglasCaja::RedondearImporte(f.Importe);
        return a;
    }

    // Keeps the lines of one document when they may be stored.
    bool Aceptar(std::vector<ApunteCaja>& Lineas, const FilaPago& f, bool Cuadrar)
    {
        if (const auto motivo = ReglasCaja::ComprobarApuntes(Lineas, Cuadrar)) {
            m_r.Rechazos.push_back(ReglasCaja::AvisoRechazo(
                f.Serie + QLatin1Char('/') + QString::number(f.Numero), *motivo));
            return false;
        }
        m_r.Documentos.push_back({f.IdDocumento, 0, m_asiento});
        return true;
    }

    ApuntesTraspaso Generar(db::DataSet& S)
    {
        std::vector<FilaPago> filas;
        {
            const SinControles sinControles(S);
            filas.reserve(static_cast<std::size_t>(S.RecordCount()));
            const LectorFilas lector(S);
            for (S.First(); !S.Eof(); S.Next())
                filas.push_back(lector.Leer());
        }
        // A bank and a supplier line per row: reserved once, not doubled as a year of lines
        // grows (each doubling holds the old and the new copy at once).
        m_r.Apuntes.reserve(filas.size() * 2);
        m_r.Documentos.reserve(filas.size());
        if (m_o.Desglose)
            Desglosar(filas);
        else if (!m_o.ContrapartidaFija.isEmpty())
            ConContrapartidaFija(filas);
        else
            PorDocumento(filas);
        return std::move(m_r);
    }

private:
    // Adds the lines of the current entry and opens the next one.
    void Anadir(std::vector<ApunteCaja> Lineas)
    {
        for (ApunteCaja& a : Lineas)
            a.Asiento = m_asiento;
        m_r.Apuntes.insert(m_r.Apuntes.end(), Lineas.begin(), Lineas.end());
        ++m_asiento;
    }

    void PorDocumento(const std::vector<FilaPago>& filas)
    {
        for (const FilaPago& f : filas) {
            std::vector<ApunteCaja> lineas = {Banco(f, f.Numero, f.Importe), Proveedor(f, f.Numero)};
            if (Aceptar(lineas, f, true))
                Anadir(lineas);
        }
    }

    // One credit on the counterpart for the whole transfer, numbered by the first document,
    // then each document's debit.
    void ConContrapartidaFija(const std::vector<FilaPago>& filas)
    {
        if (filas.empty())
            return;
        const int fijo = filas.front().Numero;
        std::vector<ApunteCaja> debitos;
        for (const FilaPago& f : filas) {
            std::vector<ApunteCaja> lineas = {Proveedor(f, fijo)};
            if (Aceptar(lineas, f, false))
                debitos.push_back(lineas.front());
        }
        if (debitos.empty())
            return;
        ApunteCaja haber = Banco(filas.front(), fijo, ReglasCaja::TotalDebe(debitos));
        haber.CuentaContable = m_o.ContrapartidaFija;
        haber.NombreCuentaContable = QStringLiteral("Caja Contado");
        std::vector<ApunteCaja> contrapartida = {haber};
        if (const auto motivo = ReglasCaja::ComprobarApuntes(contrapartida, false)) {
            m_r.Rechazos.push_back(ReglasCaja::AvisoRechazo(
                filas.front().Serie + QLatin1Char('/') + QString::number(fijo), *motivo));
            m_r.Documentos.clear();
            return;
        }
        contrapartida.insert(contrapartida.end(), debitos.begin(), debitos.end());
        Anadir(contrapartida);
    }

    // A credit for the whole document, a debit per paid maturity; the maturities must add up
    // to the document.
    void Desglosar(const std::vector<FilaPago>& filas)
    {
        for (std::size_t i = 0; i < filas.size();) {
            const FilaPago& primera = filas[i];
            std::vector<ApunteCaja> lineas = {Banco(primera, primera.Numero, primera.TotalImporte)};
            for (; i < filas.size() && filas[i].IdDocumento == primera.IdDocumento; ++i)
                lineas.push_back(Proveedor(filas[i], filas[i].Numero));
            if (Aceptar(lineas, primera, true))
                Anadir(lineas);
        }
    }

    const OpcionesApuntesPagos& m_o;
    ApuntesTraspaso m_r;
    int m_asiento = 1;
};

} // namespace

ApuntesTraspaso GenerarApuntesPagos(db::DataSet& Seleccion, const OpcionesApuntesPagos& Opciones)
{
    return Generador(Opciones).Generar(Seleccion);
}

QString TextoFacturasPagadas(const QString& Concepto, const QStringList& Referencias,
                             const QString& Proveedor)
{
    constexpr int Ancho = 40;
    QString texto = Concepto;
    for (const QString& referencia : Referencias) {
        const bool cabe = texto.size() <= Ancho - 1 && referencia.size() + 1 <= Ancho - texto.size();
        if (cabe)
            texto += QLatin1Char(' ') + referencia;
        texto = (texto + QLatin1Char(' ') + Proveedor).left(Ancho);
        if (!cabe)
            break;
    }
    return texto;
}

// Ordered by "+ 0": ordered by the key itself, the engine walks the whole key index for every
// document instead of reading its rows by the document's index.
std::function<QStringList(int IdDocumento)> LectorFacturasPagadas()
{
    auto consulta = std::make_shared<ConsultaFilas>(QStringLiteral(
        "select FC.NUMERO, FC.NUMEROFACTURAPROVEEDOR, SF.CODIGO\n"
        "from PREVISIONESPAGO PP\n"
        "join FACTURASCOMPRA FC on FC.IDFACTURASCOMPRA = PP.FACTURA\n"
        "join SERIESFACTURAS SF on SF.IDSERIESFACTURAS = FC.SERIEFACTURA\n"
        "where PP.DOCUMENTOPAGO = :IdDocumento order by PP.IDPREVISIONESPAGO + 0"));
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
