#include "ApuntesCobros.h"

#include "FilaCobro.h"
#include "RecorridoCaja.h"
#include "ReglasCaja.h"

#include "db/DataSet.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace {

std::optional<int> NumeroFactura(const QString& Numero)
{
    bool ok = false;
    const int n = ReglasCaja::LimpiarNumeroFactura(Numero).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

class GeneradorCobros final : public RecorridoCaja<LectorFilasCobros> {
public:
    GeneradorCobros(db::DataSet& S, OpcionesApuntesCobros o) : RecorridoCaja(S), m_o(std::move(o))
    {
        if (m_o.Desglose)
            RecorrerDocumentos(MismoDocumentoDesglose);
        else if (m_o.AgruparPorBanco)
            RecorrerPorBanco();
        else if (!m_o.ContrapartidaFija.isEmpty())
            RecorrerContrapartidaFija();
        else
            RecorrerDocumentos();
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
        a.FechaFactura = ReglasCaja::FechaApunte(m_o.FechaFija, f.FechaVtoReal);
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
        a.FechaFactura = ReglasCaja::FechaApunte(m_o.FechaFija, f.FechaVtoReal);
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

    // The shared part of a row's debit and client lines.
    ApunteCaja ComunCobro(const FilaCobro& f) const { return Comun(f, ConceptoCobros(f)); }

    ApunteCaja Debe(ApunteCaja a, const FilaCobro& f, const QString& Cuenta, const QString& Nombre) const
    {
        Completar(a, f);
        a.DebeHaber = 0;
        a.CuentaContable = Cuenta;
        a.NombreCuentaContable = NombreCuenta(Nombre);
        return a;
    }

    ApunteCaja Cliente(ApunteCaja a, const FilaCobro& f, const QString& Contrapartida) const
    {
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
    std::vector<ApunteCaja> Haberes(const ApunteCaja& Compartido, const FilaCobro& f,
                                    const QString& Contrapartida) const
    {
        ApunteCaja cliente = Cliente(Compartido, f, Contrapartida);
        Completar(cliente, f);
        std::vector<ApunteCaja> h;
        h.reserve(3);
        h.push_back(std::move(cliente));
        if (f.AnticipoExceso != 0.0)
            h.push_back(Anticipo(f, f.AnticipoExceso - f.Importe, Contrapartida));
        return h;
    }

    static QString Nombre(const FilaCobro& f)
    {
        return ReglasCaja::NombreDocumento(f.Serie, f.Documento, f.NombreCliente);
    }

    // Records the lines of one document as part of entry Asiento when they may be stored (a
    // difference within rounding absorbed), or its notice when they may not.
    bool Aceptar(std::vector<ApunteCaja>& Lineas, const FilaCobro& f, int Asiento)
    {
        if (const auto motivo = ReglasCaja::ComprobarApuntes(Lineas, true)) {
            m_rechazos.push_back(ReglasCaja::AvisoRechazo(Nombre(f), *motivo));
            return false;
        }
        const DocumentoTraspasado d{f.IdDocumento, f.Procedencia, Asiento, false, Nombre(f)};
        if (m_documentos.empty() || !(m_documentos.back() == d))
            m_documentos.push_back(d);
        return true;
    }

    bool AceptarDocumento(std::vector<ApunteCaja>& Lineas, const FilaCobro& Primera, int Asiento) override
    {
        return Aceptar(Lineas, Primera, Asiento);
    }

    // A debit line that takes the credits' total, then the credits: an entry that balances.
    static std::vector<ApunteCaja> Cuadrado(ApunteCaja Debe, std::vector<ApunteCaja> Haberes)
    {
        Debe.ImporteApunte = ReglasCaja::RedondearImporte(ReglasCaja::TotalHaber(Haberes));
        Haberes.insert(Haberes.begin(), std::move(Debe));
        return Haberes;
    }

    std::vector<ApunteCaja> LineasDocumento(const std::vector<FilaCobro>& Filas) const override
    {
        return m_o.Desglose ? LineasDesglose(Filas) : LineasFila(Filas.front());
    }

    // A document's own entry: its bank line and its credits.
    std::vector<ApunteCaja> LineasFila(const FilaCobro& f) const
    {
        const QString cuenta = CuentaBanco(f);
        const ApunteCaja comun = ComunCobro(f);
        return Cuadrado(Debe(comun, f, cuenta, NombreBanco(f)), Haberes(comun, f, cuenta));
    }

    // The lines of a document gathered by bank and day: its own bank line (the day's, at
    // midnight) first, which the group's line replaces.
    std::vector<ApunteCaja> LineasPorBanco(const FilaCobro& f) const
    {
        const QString cuenta = CuentaBanco(f);
        const ApunteCaja comun = ComunCobro(f);
        ApunteCaja debe = Debe(comun, f, cuenta, NombreBanco(f));
        if (!m_o.FechaFija)
            debe.FechaFactura = fb::Timestamp::startOfDay(f.FechaVtoReal.date());
        return Cuadrado(debe, Haberes(comun, f, cuenta));
    }

    // Adds an accepted document's credits to its group.
    static void Sumar(GrupoFilas& Grupo, const std::vector<ApunteCaja>& Lineas, int Fila)
    {
        for (auto l = Lineas.begin() + 1; l != Lineas.end(); ++l)
            if (l->DebeHaber == 1)
                Grupo.Total += l->ImporteApunte;
        Grupo.Filas.push_back(Fila);
    }

    // One bank line per bank account and day, in the order the rows sorted by bank account,
    // due date, document, series and number first reach them, each followed by the credits of
    // its documents in that order.
    void RecorrerPorBanco()
    {
        struct Orden {
            QString CuentaBanco;
            fb::Timestamp FechaVtoReal;
            int IdDocumento;
            QString Serie;
            QString Numero;
            int Fila;
        };
        std::vector<Orden> orden;
        for (int i = 0; HayFila(i); ++i) {
            const FilaCobro f = LeerFila(i);
            orden.push_back({f.CuentaBanco, f.FechaVtoReal, f.IdDocumento, f.Serie, f.Numero, i});
        }
        std::stable_sort(orden.begin(), orden.end(), [](const Orden& a, const Orden& b) {
            return std::tie(a.CuentaBanco, a.FechaVtoReal, a.IdDocumento, a.Serie, a.Numero)
                   < std::tie(b.CuentaBanco, b.FechaVtoReal, b.IdDocumento, b.Serie, b.Numero);
        });
        std::map<std::pair<QString, QDate>, std::size_t> porCuentaYDia;
        std::vector<std::size_t> grupoDocumento;   // by position in m_documentos
        for (const Orden& o : orden) {
            const FilaCobro f = LeerFila(o.Fila);
            std::vector<ApunteCaja> lineas = LineasPorBanco(f);
            if (!Aceptar(lineas, f, 0))
                continue;
            const ApunteCaja& debe = lineas.front();
            const auto [grupo, nuevo] = porCuentaYDia.try_emplace(
                std::pair{debe.CuentaContable, debe.FechaFactura.date()}, m_grupos.size());
            if (nuevo)
                m_grupos.push_back({debe, 0.0, {}});
            Sumar(m_grupos[grupo->second], lineas, o.Fila);
            grupoDocumento.resize(m_documentos.size(), grupo->second);
        }
        for (std::size_t d = 0; d < m_documentos.size(); ++d)
            m_documentos[d].Asiento = static_cast<int>(grupoDocumento[d]) + 1;
        m_asientos = static_cast<int>(m_grupos.size());
    }

    std::vector<ApunteCaja> LineasContrapartidaFija(const FilaCobro& f) const
    {
        const ApunteCaja comun = ComunCobro(f);
        return Cuadrado(Debe(comun, f, m_o.ContrapartidaFija, QStringLiteral("Caja Contado")),
                        Haberes(comun, f, m_o.ContrapartidaFija));
    }

    // One debit on the fixed counterpart for the whole transfer, then every document's credits.
    void RecorrerContrapartidaFija()
    {
        GrupoFilas grupo;
        for (int i = 0; HayFila(i); ++i) {
            const FilaCobro f = LeerFila(i);
            std::vector<ApunteCaja> lineas = LineasContrapartidaFija(f);
            if (!Aceptar(lineas, f, 1))
                continue;
            if (grupo.Filas.empty())
                grupo.Primera = lineas.front();
            Sumar(grupo, lineas, i);
        }
        if (grupo.Filas.empty())
            return;
        m_grupos.push_back(std::move(grupo));
        m_asientos = 1;
    }

    // Per document: the bank line of the whole amount collected, a credit per maturity and,
    // when more was collected than the maturities, the advance of the difference.
    std::vector<ApunteCaja> LineasDesglose(const std::vector<FilaCobro>& filas) const
    {
        const FilaCobro& primera = filas.front();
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
        for (const FilaCobro& f : filas) {
            ApunteCaja h = Cliente(ComunCobro(f), f, QString());
            h.NombreCuentaContable = f.NombreCliente;
            desglosado += h.ImporteApunte;
            lineas.push_back(h);
        }
        if (primera.AnticipoExceso != 0.0)
            lineas.push_back(Anticipo(primera, primera.AnticipoExceso - desglosado, banco.CuentaContable));
        return lineas;
    }

    // The rows of one document with the breakdown: those that follow the first of the same
    // document and the same kind (collection or advance).
    static bool MismoDocumentoDesglose(const FilaCobro& Primera, const FilaCobro& f)
    {
        return f.IdDocumento == Primera.IdDocumento && f.Anticipo == Primera.Anticipo;
    }

    AsientoCaja AsientoGrupo(const GrupoFilas& Grupo) override
    {
        AsientoCaja asiento;
        asiento.Primera = Grupo.Primera;
        asiento.Primera.ImporteApunte = ReglasCaja::RedondearImporte(Grupo.Total);
        asiento.Flujo = [this, &Grupo, primera = asiento.Primera](const DestinoApunteCaja& Destino) {
            Destino(primera);
            for (const int fila : Grupo.Filas) {
                const FilaCobro f = LeerFila(fila);
                const std::vector<ApunteCaja> lineas =
                    Aceptadas(m_o.AgruparPorBanco ? LineasPorBanco(f) : LineasContrapartidaFija(f));
                std::for_each(lineas.begin() + 1, lineas.end(), Destino);
            }
        };
        return asiento;
    }

    const OpcionesApuntesCobros m_o;
};

} // namespace

std::unique_ptr<AsientosCaja> AsientosCobros(db::DataSet& Seleccion, const OpcionesApuntesCobros& Opciones)
{
    return std::make_unique<GeneradorCobros>(Seleccion, Opciones);
}

ApuntesTraspaso GenerarApuntesCobros(db::DataSet& Seleccion, const OpcionesApuntesCobros& Opciones)
{
    return AsientosCobros(Seleccion, Opciones)->Reunir();
}
