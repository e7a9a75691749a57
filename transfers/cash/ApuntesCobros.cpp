#include "ApuntesCobros.h"

#include "ReglasCaja.h"
#include "SinControles.h"

#include "db/DataSet.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace {

struct FilaCobro {
    QString Serie;
    QString Numero;
    int Documento = 0;
    QString NombreCliente;
    QString CodigoCliente;
    QString CuentaCliente;
    double Importe = 0.0;
    double TotalImporte = 0.0;
    double AnticipoExceso = 0.0;
    int Procedencia = 0;
    int IdDocumento = 0;
    QDateTime FechaVtoReal;
    QString CodigoBanco;
    QString NombreBanco;
    QString CuentaBanco;
    QString CuentaContadoVentas;
    QString NombreCartera;
    QString CuentaCartera;
    int Divisa = 0;
    bool Anticipo = false;
    QString Estado;
    QString SeriePedido;
    int NumeroPedido = 0;
    QString SerieAlbaran;
    int NumeroAlbaran = 0;
    std::optional<int> RegimenCriterioCaja;
};

// Reads the rows of the selection table, its fields found by name once.
class LectorFilas {
public:
    explicit LectorFilas(const db::DataSet& S) : m_s(S) {}

    FilaCobro Leer() const
    {
        FilaCobro f;
        f.Serie = m_serie.AsString();
        f.Numero = m_numero.AsString();
        f.Documento = m_documento.AsInteger();
        f.NombreCliente = m_nombreCliente.AsString();
        f.CodigoCliente = m_codigoCliente.AsString();
        f.CuentaCliente = m_cuentaCliente.AsString();
        f.Importe = m_importe.AsFloat();
        f.TotalImporte = m_totalImporte.AsFloat();
        f.AnticipoExceso = m_anticipoExceso.AsFloat();
        f.Procedencia = m_procedencia.AsInteger();
        f.IdDocumento = m_idDocumento.AsInteger();
        f.FechaVtoReal = m_fechaVtoReal.AsDateTime();
        f.CodigoBanco = m_codigoBanco.AsString();
        f.NombreBanco = m_nombreBanco.AsString();
        f.CuentaBanco = m_cuentaBanco.AsString();
        f.CuentaContadoVentas = m_contado.AsString();
        f.NombreCartera = m_nombreCartera.AsString();
        f.CuentaCartera = m_cuentaCartera.AsString();
        f.Divisa = m_divisa.AsInteger();
        f.Anticipo = m_anticipo.AsString() == QLatin1String("Anticipo");
        f.Estado = m_estado.AsString();
        f.SeriePedido = m_seriePedido.AsString();
        f.NumeroPedido = m_numeroPedido.AsInteger();
        f.SerieAlbaran = m_serieAlbaran.AsString();
        f.NumeroAlbaran = m_numeroAlbaran.AsInteger();
        if (!m_caja.IsNull())
            f.RegimenCriterioCaja = m_caja.AsInteger();
        return f;
    }

private:
    const db::Field& campo(const char* Nombre) const { return m_s.FieldByName(QLatin1String(Nombre)); }

    const db::DataSet& m_s;
    const db::Field& m_serie = campo("CodigoSerieFactura");
    const db::Field& m_numero = campo("Numero");
    const db::Field& m_documento = campo("Documento");
    const db::Field& m_nombreCliente = campo("NombreCliente");
    const db::Field& m_codigoCliente = campo("CodigoCliente");
    const db::Field& m_cuentaCliente = campo("CuentaContableCliente");
    const db::Field& m_importe = campo("Importe");
    const db::Field& m_totalImporte = campo("TotalImporte");
    const db::Field& m_anticipoExceso = campo("AnticipoExceso");
    const db::Field& m_procedencia = campo("Procedencia");
    const db::Field& m_idDocumento = campo("IdDocumento");
    const db::Field& m_fechaVtoReal = campo("FechaVtoReal");
    const db::Field& m_codigoBanco = campo("CodigoBanco");
    const db::Field& m_nombreBanco = campo("NombreBanco");
    const db::Field& m_cuentaBanco = campo("CuentaContableBanco");
    const db::Field& m_contado = campo("CuentaContadoVentas");
    const db::Field& m_nombreCartera = campo("NombreCartera");
    const db::Field& m_cuentaCartera = campo("CuentaContableCartera");
    const db::Field& m_divisa = campo("Divisa");
    const db::Field& m_anticipo = campo("Anticipo");
    const db::Field& m_estado = campo("Estado");
    const db::Field& m_seriePedido = campo("SeriePedido");
    const db::Field& m_numeroPedido = campo("NumeroPedido");
    const db::Field& m_serieAlbaran = campo("SerieAlbaran");
    const db::Field& m_numeroAlbaran = campo("NumeroAlbaran");
    const db::Field& m_caja = campo("RegimenCriterioCaja");
};

std::optional<int> NumeroFactura(const QString& Numero)
{
    bool ok = false;
    const int n = ReglasCaja::LimpiarNumeroFactura(Numero).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

class Generador {
public:
    explicit Generador(const OpcionesApuntesCobros& o) : m_o(o) {}

    ApuntesTraspaso Generar(db::DataSet& S)
    {
        std::vector<FilaCobro> filas;
        {
            const SinControles sinControles(S);
            filas.reserve(static_cast<std::size_t>(S.RecordCount()));
            const LectorFilas lector(S);
            for (S.First(); !S.Eof(); S.Next())
                filas.push_back(lector.Leer());
        }
        // Grouped by bank, the rows of one bank account and day follow each other.
        if (m_o.AgruparPorBanco && !m_o.Desglose)
            std::stable_sort(filas.begin(), filas.end(), [](const FilaCobro& a, const FilaCobro& b) {
                return std::tie(a.CuentaBanco, a.FechaVtoReal, a.IdDocumento, a.Serie, a.Numero)
                       < std::tie(b.CuentaBanco, b.FechaVtoReal, b.IdDocumento, b.Serie, b.Numero);
            });
        m_r.Apuntes.reserve(filas.size() * 2);
        m_r.Documentos.reserve(filas.size());
        if (m_o.Desglose)
            Desglosar(filas);
        else if (m_o.AgruparPorBanco)
            PorBanco(filas);
        else if (!m_o.ContrapartidaFija.isEmpty())
            ConContrapartidaFija(filas);
        else
            PorDocumento(filas);
        return std::move(m_r);
    }

private:
    bool ConceptoCobros(const FilaCobro& f) const
    {
        return !f.Serie.isEmpty() || m_o.TratarAnticipoFacturado;
    }

    // The long text of a run's line: the advance's origin (delivery note, order or client) and
    // its number, or the concept, the whole series, the number and the client.
    static QString TextoTotal(const FilaCobro& f, const QString& concepto)
    {
        static const QStringList tiposAnticipo = {QStringLiteral("AA"), QStringLiteral("AP"),
                                                  QStringLiteral("AL")};
        if (tiposAnticipo.contains(f.Estado)) {
            const bool albaran = f.Estado == QLatin1String("AA");
            const bool pedido = f.Estado == QLatin1String("AP");
            return concepto.trimmed() + QLatin1Char(' ')
                   + (albaran  ? QStringLiteral("Albarán")
                      : pedido ? QStringLiteral("Pedido")
                               : QStringLiteral("Cliente"))
                   + QLatin1Char(' ')
                   + (albaran ? f.SerieAlbaran.trimmed() : pedido ? f.SeriePedido.trimmed() : QString())
                   + QLatin1Char('/')
                   + QString::number(albaran ? f.NumeroAlbaran : pedido ? f.NumeroPedido : f.Documento)
                   + QLatin1Char(' ') + f.NombreCliente.trimmed();
        }
        return concepto.trimmed() + QStringLiteral("  ") + f.Serie + QLatin1Char('/')
               + QString::number(NumeroFactura(f.Numero).value_or(0)) + QLatin1Char(' ')
               + f.NombreCliente;
    }

    ApunteCaja Comun(const FilaCobro& f, bool Cobros) const
    {
        if (m_o.VistaPrevia)
            return ComunVistaPrevia(f, Cobros);
        ApunteCaja a;
        a.Documento = f.Documento;
        a.NumeroFactura = NumeroFactura(f.Numero);
        a.FechaFactura = m_o.FechaFija.value_or(f.FechaVtoReal);
        a.CodigoConcepto = Cobros ? m_o.CodigoConceptoCobros : m_o.CodigoConceptoAnticipos;
        const QString concepto = Cobros ? m_o.NombreConceptoCobros : m_o.NombreConceptoAnticipos;
        a.CodigoSerieFactura = ReglasCaja::SerieApunte(f.Serie, m_o.ProgramaContable);
        const QString numero = a.NumeroFactura ? QString::number(*a.NumeroFactura) : QString();
        a.AmpliacionTotal = TextoTotal(f, concepto);
        const auto textos = ReglasCaja::RepartirAmpliacion(
            concepto, a.CodigoSerieFactura + QLatin1Char('/') + numero + QLatin1Char(' ') + f.NombreCliente);
        a.NombreConcepto = textos.NombreConcepto;
        a.Ampliacion = textos.Ampliacion;
        a.MonedaFactura = f.Divisa != 0 ? f.Divisa : m_o.MonedaEmpresa;
        a.OrigenDatos = f.Anticipo ? QStringLiteral("AN") : QStringLiteral("CO");
        a.IdDocumento = f.IdDocumento;
        a.RegimenCriterioCaja = f.RegimenCriterioCaja;
        return a;
    }

    // The preview's shared part: the series text is the code's last two characters for Golden
    // and Tevla5 (whose long text is then built from it), the whole code for the others; the
    // extension is "series/number client" uncut and the concept keeps its own name.
    ApunteCaja ComunVistaPrevia(const FilaCobro& f, bool Cobros) const
    {
        ApunteCaja a;
        a.Documento = f.Documento;
        a.NumeroFactura = NumeroFactura(f.Numero);
        a.FechaFactura = m_o.FechaFija.value_or(f.FechaVtoReal);
        a.CodigoConcepto = Cobros ? m_o.CodigoConceptoCobros : m_o.CodigoConceptoAnticipos;
        const QString concepto = Cobros ? m_o.NombreConceptoCobros : m_o.NombreConceptoAnticipos;
        a.NombreConcepto = concepto.left(20);
        const bool dosUltimos = m_o.ProgramaContable == QLatin1String("Golden")
                                || m_o.ProgramaContable == QLatin1String("Tevla5");
        const QString serie = dosUltimos && f.Serie.size() > 2 ? f.Serie.right(2) : f.Serie;
        const QString referencia =
            serie + QLatin1Char('/') + QString::number(a.NumeroFactura.value_or(0)) + QLatin1Char(' ');
        a.Ampliacion = referencia + f.NombreCliente;
        if (dosUltimos)
            a.AmpliacionTotal = concepto + QLatin1Char(' ') + referencia + f.NombreCliente;
        else if (f.Estado == QLatin1String("AL"))
            a.AmpliacionTotal = concepto.trimmed() + QStringLiteral(" Cliente /0 ") + f.NombreCliente.trimmed();
        else
            a.AmpliacionTotal = TextoTotal(f, concepto);
        a.MonedaFactura = f.Divisa != 0 ? f.Divisa : m_o.MonedaEmpresa;
        a.IdDocumento = f.IdDocumento;
        return a;
    }

    // A short extension gets the row's series and number appended (cut to its column in a run).
    void Completar(ApunteCaja& a, const FilaCobro& f) const
    {
        if (f.Serie.size() + f.Numero.size() + 2 >= a.Ampliacion.size()) {
            a.Ampliacion += f.Serie + QLatin1Char('/') + f.Numero + QLatin1Char(' ');
            if (!m_o.VistaPrevia)
                a.Ampliacion = a.Ampliacion.left(20);
        }
    }

    // Account and client names: cut to their column in a run, whole in the preview.
    QString NombreCuenta(const QString& Nombre) const { return m_o.VistaPrevia ? Nombre : Nombre.left(35); }
    // A credit line's counterpart: the preview shows none.
    QString ContrapartidaHaber(const QString& Cuenta) const { return m_o.VistaPrevia ? QString() : Cuenta; }

    QString CuentaBanco(const FilaCobro& f) const
    {
        if (!f.CuentaBanco.isEmpty())
            return f.CuentaBanco;
        return f.CodigoBanco.isEmpty() ? f.CuentaContadoVentas : m_o.PrefijoBancos + f.CodigoBanco;
    }

    QString NombreBanco(const FilaCobro& f) const
    {
        if (!f.CodigoBanco.isEmpty())
            return f.NombreBanco;
        return f.CuentaCartera.isEmpty() ? QStringLiteral("Caja Contado") : f.NombreCartera;
    }

    ApunteCaja Debe(const FilaCobro& f, const QString& Cuenta, const QString& Nombre) const
    {
        ApunteCaja a = Comun(f, ConceptoCobros(f));
        Completar(a, f);
        a.DebeHaber = 0;
        a.CuentaContable = Cuenta;
        a.NombreCuentaContable = NombreCuenta(Nombre);
        return a;
    }

    ApunteCaja Cliente(const FilaCobro& f, const QString& Contrapartida) const
    {
        ApunteCaja a = Comun(f, ConceptoCobros(f));
        a.DebeHaber = 1;
        a.CuentaContable = f.CuentaCliente.isEmpty() ? m_o.PrefijoClientes + f.CodigoCliente
                                                     : f.CuentaCliente;
        a.NombreCuentaContable = NombreCuenta(f.NombreCliente);
        a.ImporteApunte = ReglasCaja::RedondearImporte(f.Importe);
        a.Contrapartida = ContrapartidaHaber(Contrapartida);
        return a;
    }

    ApunteCaja Anticipo(const FilaCobro& f, double Importe, const QString& Contrapartida) const
    {
        // The preview shows it under the concept of its row.
        ApunteCaja a = Comun(f, m_o.VistaPrevia && ConceptoCobros(f));
        Completar(a, f);
        a.DebeHaber = 1;
        a.CuentaContable = f.CuentaCliente.isEmpty() ? m_o.PrefijoAnticipos + f.CodigoCliente
                                                     : f.CuentaCliente;
        a.NombreCuentaContable = NombreCuenta(f.NombreCliente);
        a.ImporteApunte = ReglasCaja::RedondearImporte(Importe);
        a.Contrapartida = ContrapartidaHaber(Contrapartida);
        // An advance settles no invoice, so it has no place in the cash book: not cash-basis,
        // stored 0 as every other line's mark is.
        a.RegimenCriterioCaja = 0;
        return a;
    }

    // The credits of a whole row: the client and, for a collection above the document, the
    // advance.
    std::vector<ApunteCaja> Haberes(const FilaCobro& f, const QString& Contrapartida) const
    {
        ApunteCaja cliente = Cliente(f, Contrapartida);
        Completar(cliente, f);
        std::vector<ApunteCaja> h;
        h.reserve(3);
        h.push_back(std::move(cliente));
        if (f.AnticipoExceso != 0.0)
            h.push_back(Anticipo(f, f.AnticipoExceso - f.Importe, Contrapartida));
        return h;
    }

    bool Aceptar(std::vector<ApunteCaja>& Lineas, const FilaCobro& f)
    {
        if (const auto motivo = ReglasCaja::ComprobarApuntes(Lineas, true)) {
            m_r.Rechazos.push_back(ReglasCaja::AvisoRechazo(
                f.Serie + QLatin1Char('/') + QString::number(f.Documento), *motivo));
            return false;
        }
        const DocumentoTraspasado d{f.IdDocumento, f.Procedencia, m_asiento};
        if (m_r.Documentos.empty() || !(m_r.Documentos.back() == d))
            m_r.Documentos.push_back(d);
        return true;
    }

    // A debit line that takes the credits' total, then the credits: an entry that balances.
    std::vector<ApunteCaja> Asiento(ApunteCaja Debe, std::vector<ApunteCaja> Haberes) const
    {
        Debe.ImporteApunte = ReglasCaja::RedondearImporte(ReglasCaja::TotalHaber(Haberes));
        Haberes.insert(Haberes.begin(), std::move(Debe));
        return Haberes;
    }

    // Adds the lines of the current entry and opens the next one.
    void Anadir(std::vector<ApunteCaja> Lineas)
    {
        for (ApunteCaja& a : Lineas)
            a.Asiento = m_asiento;
        m_r.Apuntes.insert(m_r.Apuntes.end(), std::make_move_iterator(Lineas.begin()),
                           std::make_move_iterator(Lineas.end()));
        ++m_asiento;
    }

    void PorDocumento(const std::vector<FilaCobro>& filas)
    {
        for (const FilaCobro& f : filas) {
            const QString cuenta = CuentaBanco(f);
            std::vector<ApunteCaja> lineas = Asiento(Debe(f, cuenta, NombreBanco(f)), Haberes(f, cuenta));
            if (Aceptar(lineas, f))
                Anadir(std::move(lineas));
        }
    }

    void PorBanco(const std::vector<FilaCobro>& filas)
    {
        // Bank lines in the order they first appear, each with the credits of its documents.
        struct Grupo {
            ApunteCaja Debe;
            std::vector<ApunteCaja> Haberes;
            std::vector<std::size_t> Documentos;   // positions in m_r.Documentos
        };
        std::vector<Grupo> grupos;
        for (const FilaCobro& f : filas) {
            const QString cuenta = CuentaBanco(f);
            ApunteCaja debe = Debe(f, cuenta, NombreBanco(f));
            if (!m_o.FechaFija)
                debe.FechaFactura = QDateTime(f.FechaVtoReal.date(), QTime(0, 0));
            std::vector<ApunteCaja> lineas = Asiento(debe, Haberes(f, cuenta));
            const std::size_t antes = m_r.Documentos.size();
            if (!Aceptar(lineas, f))
                continue;
            auto grupo = std::find_if(grupos.begin(), grupos.end(), [&](const Grupo& g) {
                return g.Debe.CuentaContable == cuenta
                       && g.Debe.FechaFactura.date() == debe.FechaFactura.date();
            });
            if (grupo == grupos.end())
                grupo = grupos.insert(grupos.end(), Grupo{debe, {}, {}});
            grupo->Haberes.insert(grupo->Haberes.end(), lineas.begin() + 1, lineas.end());
            for (std::size_t d = antes; d < m_r.Documentos.size(); ++d)
                grupo->Documentos.push_back(d);
        }
        for (Grupo& g : grupos) {
            for (std::size_t d : g.Documentos)
                m_r.Documentos[d].Asiento = m_asiento;
            Anadir(Asiento(g.Debe, g.Haberes));
        }
    }

    void ConContrapartidaFija(const std::vector<FilaCobro>& filas)
    {
        std::optional<ApunteCaja> debe;
        std::vector<ApunteCaja> haberes;
        for (const FilaCobro& f : filas) {
            ApunteCaja d = Debe(f, m_o.ContrapartidaFija, QStringLiteral("Caja Contado"));
            std::vector<ApunteCaja> lineas = Asiento(d, Haberes(f, m_o.ContrapartidaFija));
            if (!Aceptar(lineas, f))
                continue;
            if (!debe)
                debe = d;
            haberes.insert(haberes.end(), lineas.begin() + 1, lineas.end());
        }
        if (debe)
            Anadir(Asiento(*debe, haberes));
    }

    // Per document: the bank line of the whole amount collected, a credit per maturity and,
    // when more was collected than the maturities, the advance of the difference.
    void Desglosar(const std::vector<FilaCobro>& filas)
    {
        for (std::size_t i = 0; i < filas.size();) {
            const FilaCobro& primera = filas[i];
            ApunteCaja banco = Comun(primera, ConceptoCobros(primera));
            banco.DebeHaber = 0;
            banco.CuentaContable = CuentaBanco(primera);
            banco.NombreCuentaContable = primera.CodigoBanco.isEmpty() ? QStringLiteral("Caja Contado")
                                                                       : primera.NombreBanco;
            const double cobrado = primera.AnticipoExceso != 0.0 ? primera.AnticipoExceso
                                   : primera.Anticipo            ? primera.Importe
                                                                 : primera.TotalImporte;
            banco.ImporteApunte = ReglasCaja::RedondearImporte(cobrado);
            std::vector<ApunteCaja> lineas = {banco};
            double desglosado = 0.0;
            for (; i < filas.size() && filas[i].IdDocumento == primera.IdDocumento
                   && filas[i].Anticipo == primera.Anticipo;
                 ++i) {
                ApunteCaja h = Cliente(filas[i], QString());
                h.NombreCuentaContable = filas[i].NombreCliente;
                desglosado += h.ImporteApunte;
                lineas.push_back(h);
            }
            if (primera.AnticipoExceso != 0.0)
                lineas.push_back(Anticipo(primera, primera.AnticipoExceso - desglosado, banco.CuentaContable));
            if (Aceptar(lineas, primera))
                Anadir(std::move(lineas));
        }
    }

    const OpcionesApuntesCobros& m_o;
    ApuntesTraspaso m_r;
    int m_asiento = 1;
};

} // namespace

ApuntesTraspaso GenerarApuntesCobros(db::DataSet& Seleccion, const OpcionesApuntesCobros& Opciones)
{
    return Generador(Opciones).Generar(Seleccion);
}
