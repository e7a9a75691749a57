#include "ApuntesRemesa.h"

#include "Varios.h"

#include "fmt/Conversion.h"
#include "fmt/Dates.h"
#include "fmt/Numbers.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr int kAnchoCuenta = 10;
constexpr int kAnchoConcepto = 20;
const QString kPrefijoCaja = QStringLiteral("572");

double r2(double v) { return Varios::Redondear(v, 2); }

QString importe(double v) { return fmt::FormatFloat(QStringLiteral("#,##0.00"), v); }

// Moves the first characters of Extension into the line's concept: Caracteres of them, or as
// many as the concept lacks to its 20; the Ampliacion is the first 20 of what is left.
void rellenarConcepto(ApunteRemesa& a, QString Extension, std::optional<int> Caracteres = {})
{
    const int n = Caracteres ? *Caracteres
                             : std::max<int>(0, kAnchoConcepto - int(a.NombreConcepto.size()));
    a.NombreConcepto = (a.NombreConcepto + Extension.left(n)).left(kAnchoConcepto);
    Extension = Extension.mid(n);
    a.Ampliacion = Extension.left(kAnchoConcepto);
}

// Checks an entry line by line without holding it: every line with an amount has an account
// that fits its column, and debit equals credit. With one bank line (`Igualar`) that line is
// the sum of the party lines that name an account outside the cash accounts: it is checked
// last with that amount, its refusal first, as it is the entry's first line.
class Comprobacion {
public:
    Comprobacion(const LadoRemesa& Lado, const RemesaElegida& Remesa, bool Igualar)
        : m_documento(Lado.NombreDocumento + QString::number(Remesa.Numero)
                      + QStringLiteral(" no se traspasa: ")),
          m_igualar(Igualar)
    {
    }

    void Anotar(const ApunteRemesa& a)
    {
        ++m_lineas;
        if (a.Clase == ClaseApunteRemesa::Tercero && !a.CuentaContable.trimmed().isEmpty()
            && !a.CuentaContable.startsWith(kPrefijoCaja))
            m_sumaTerceros += a.ImporteApunte;
        if (m_igualar && m_lineas == 1) {
            m_banco = a;
            return;
        }
        if (m_rechazoLinea.isEmpty())
            sumar(a, m_rechazoLinea);
        if (m_caja.isEmpty() && a.Clase == ClaseApunteRemesa::Tercero
            && a.CuentaContable.startsWith(kPrefijoCaja))
            m_caja = QStringLiteral(" La cuenta %1 de \"%2\" es de caja o bancos (%3).")
                         .arg(a.CuentaContable, a.NombreCuentaContable, kPrefijoCaja);
    }

    ComprobacionRemesa Resultado()
    {
        ComprobacionRemesa r;
        r.Lineas = m_lineas;
        if (m_banco) {
            m_banco->ImporteApunte = r2(m_sumaTerceros);
            r.ImporteBanco = m_banco->ImporteApunte;
            sumar(*m_banco, r.Rechazo);
            if (!r.Aceptado())
                return r;
        }
        if (!m_rechazoLinea.isEmpty())
            r.Rechazo = m_rechazoLinea;
        else if (std::fabs(r2(m_debe) - r2(m_haber)) >= 0.005)
            r.Rechazo = m_documento
                        + QStringLiteral("sus apuntes no cuadran (Debe %1, Haber %2).")
                              .arg(importe(m_debe), importe(m_haber))
                        + m_caja;
        return r;
    }

private:
    // The line's amount on its side, or why it refuses the entry (into `Rechazo`).
    void sumar(const ApunteRemesa& a, QString& Rechazo)
    {
        if (a.CuentaContable.trimmed().isEmpty() && std::fabs(a.ImporteApunte) >= 0.005)
            Rechazo = m_documento + QStringLiteral("el apunte \"%1\" de %2 no tiene cuenta contable.")
                                        .arg(a.NombreCuentaContable, importe(a.ImporteApunte));
        // A counterpart is another line's account: that line names the party.
        else if (a.CuentaContable.size() > kAnchoCuenta)
            Rechazo = m_documento
                      + QStringLiteral("la cuenta %1 de \"%2\" tiene más de %3 caracteres.")
                            .arg(a.CuentaContable, a.NombreCuentaContable)
                            .arg(kAnchoCuenta);
        else
            (a.DebeHaber == 0 ? m_debe : m_haber) += a.ImporteApunte;
    }

    QString m_documento;
    bool m_igualar;
    int m_lineas = 0;
    double m_sumaTerceros = 0.0;
    double m_debe = 0.0;
    double m_haber = 0.0;
    std::optional<ApunteRemesa> m_banco;
    QString m_rechazoLinea;
    QString m_caja;
};

// Builds the lines in the entry's order and hands each one, complete, to a destination: a run
// of many thousand documents never holds its entry.
class Generador {
public:
    using Destino = std::function<void(const ApunteRemesa&)>;

    Generador(const LadoRemesa& Lado, const RemesaElegida& Remesa,
              const std::vector<DocumentoRemesa>& Documentos, const AjustesRemesa& Ajustes)
        : m_lado(Lado), m_remesa(Remesa), m_documentos(Documentos), m_ajustes(Ajustes)
    {
    }

    // Whether the single bank line is evened with the party lines.
    bool Igualar() const { return unSoloApunte() && !m_ajustes.VistaPrevia; }

    // `ImporteBanco`: the single bank line's amount, when it is already known.
    void Recorrer(const Destino& Destino, std::optional<double> ImporteBanco = std::nullopt)
    {
        if (m_documentos.empty())
            return;
        m_destino = &Destino;
        m_numero = 0;
        const DocumentoRemesa& primero = m_documentos.front();
        m_extension = extension();
        if (unSoloApunte())
            banco(primero, ImporteBanco.value_or(m_remesa.Total), QString());
        if (m_lado.Clase != ClaseRemesa::ParteCobro)
            cargos(primero);
        for (const DocumentoRemesa& fila : m_documentos) {
            if (!unSoloApunte())
                banco(fila, fila.Importe, cuentaTercero(fila));
            tercero(fila);
        }
        entregar();
        m_destino = nullptr;
    }

private:
    // The preview of a remittance names the whole series code; a part's preview, as its run.
    bool previaRemesa() const
    {
        return m_ajustes.VistaPrevia && m_lado.Clase != ClaseRemesa::ParteCobro;
    }
    bool previaParte() const
    {
        return m_ajustes.VistaPrevia && m_lado.Clase == ClaseRemesa::ParteCobro;
    }

    QString serie(const DocumentoRemesa& fila) const
    {
        const QString s = fila.CodigoSerieFactura;
        if (previaRemesa())
            return s;
        const bool completa = m_lado.SerieCompletaTevla5SQL
                              && m_ajustes.ProgramaContable == QLatin1String("Tevla5 SQL");
        return s.size() >= 3 && !completa ? s.right(2) : s;
    }

    QString cuentaBanco() const
    {
        return !m_ajustes.CuentaBanco.trimmed().isEmpty()
                   ? m_ajustes.CuentaBanco.trimmed()
                   : m_ajustes.PrefijoBancos + m_remesa.CodigoBanco;
    }

    QString cuentaTercero(const DocumentoRemesa& fila) const
    {
        return !fila.CuentaContableTercero.isEmpty() ? fila.CuentaContableTercero
                                                     : m_ajustes.PrefijoTerceros + fila.CodigoTercero;
    }

    // Number, date and portfolio of a remittance ("5 28/2/2022 TR-TRANSFERENCIA"); number and
    // date of a part.
    QString extension() const
    {
        QString e = QString::number(m_remesa.Numero) + QLatin1Char(' ')
                    + Varios::Fecha00hSP(m_remesa.Fecha);
        if (m_lado.Clase != ClaseRemesa::ParteCobro)
            e += QLatin1Char(' ') + m_remesa.CodigoCartera + QLatin1Char('-')
                 + m_remesa.NombreCartera;
        return e;
    }

    bool unSoloApunte() const
    {
        return m_lado.Clase == ClaseRemesa::ParteCobro || !m_ajustes.SegunNormaSepa;
    }

    // The line being built is complete once the next one starts, or the entry ends.
    void entregar()
    {
        if (m_actual)
            (*m_destino)(*m_actual);
        m_actual.reset();
    }

    ApunteRemesa& nueva(ClaseApunteRemesa Clase, const DocumentoRemesa& fila)
    {
        entregar();
        ApunteRemesa& a = m_actual.emplace();
        a.Clase = Clase;
        a.NumeroLinea = ++m_numero;
        a.Documento = m_remesa.Numero;
        a.NumeroFactura = m_ajustes.VistaPrevia ? fila.Numero.toLongLong() : m_remesa.Numero;
        a.NumeroDiario = m_ajustes.NumeroDiario.isEmpty() ? QStringLiteral("01")
                                                          : m_ajustes.NumeroDiario;
        a.FechaFactura = m_remesa.Fecha;
        a.CodigoConcepto = m_ajustes.CodigoConcepto;
        a.NombreConcepto = m_ajustes.NombreConcepto.left(kAnchoConcepto);
        a.MonedaFactura = fila.Divisa;
        a.OrigenDatos = m_lado.OrigenDatos;
        a.IdDocumento = fila.IdDocumento;
        a.CodigoSerieFactura = serie(fila);
        // Only a party line follows the cash-basis mark of what it settles (tercero); the bank
        // and charge lines are never cash-basis, stored 0 as the payments' lines are.
        a.CriterioCaja = 0;
        return a;
    }

    void banco(const DocumentoRemesa& fila, double Importe, const QString& Contrapartida)
    {
        ApunteRemesa& a = nueva(ClaseApunteRemesa::Banco, fila);
        a.DebeHaber = m_lado.DebeHaberBanco;
        a.CuentaContable = cuentaBanco();
        a.Contrapartida = m_ajustes.VistaPrevia ? QString() : Contrapartida;
        a.NombreCuentaContable = m_remesa.NombreBanco.left(35);
        if (a.CuentaContable.startsWith(kPrefijoCaja))
            a.NombreConcepto = m_lado.ConceptoBanco;
        a.ImporteApunte = r2(Importe);
        if (previaParte()) {
            // The whole extension completes the concept; the long text names the series.
            rellenarConcepto(a, m_extension, int(m_extension.size()));
            a.Ampliacion = m_extension.left(kAnchoConcepto);
            a.AmpliacionTotal = a.NombreConcepto + QLatin1Char(' ') + a.CodigoSerieFactura;
            return;
        }
        rellenarConcepto(a, m_extension, m_lado.CaracteresBanco);
        a.AmpliacionTotal = previaRemesa()
                                ? a.NombreConcepto + QLatin1Char(' ') + a.CodigoSerieFactura
                                      + QLatin1Char('/') + fila.Numero + QLatin1Char(' ')
                                      + fila.NombreTercero
                                : a.NombreConcepto + QLatin1Char(' ') + a.Ampliacion;
    }

    void cargo(ClaseApunteRemesa Clase, const DocumentoRemesa& fila, double Importe,
               const QString& Cuenta, const QString& Nombre, const QString& Concepto)
    {
        ApunteRemesa& a = nueva(Clase, fila);
        a.DebeHaber = Clase == ClaseApunteRemesa::Gastos ? 1 - m_lado.DebeHaberBanco
                                                   : m_lado.DebeHaberBanco;
        a.CuentaContable = Cuenta.trimmed();
        a.NombreCuentaContable = Nombre;
        if (!Concepto.isEmpty())
            a.NombreConcepto = Concepto;
        a.ImporteApunte = Importe;
        // The preview lists these lines without the remittance's extension text.
        if (!m_ajustes.VistaPrevia)
            rellenarConcepto(a, m_extension);
        a.AmpliacionTotal = (a.NombreConcepto + QLatin1Char(' ') + a.Ampliacion).trimmed();
    }

    // Interest and commission on the bank's side, and the bank's expenses line against them.
    void cargos(const DocumentoRemesa& fila)
    {
        const double intereses = r2(m_ajustes.Intereses.value_or(0.0));
        const double comisiones = r2(m_ajustes.Comisiones.value_or(0.0));
        if (m_ajustes.Intereses)
            cargo(ClaseApunteRemesa::Intereses, fila, intereses, m_ajustes.CuentaIntereses,
                  QStringLiteral("Cuenta Intereses"), QStringLiteral("Interés Remesa "));
        if (m_ajustes.Comisiones)
            cargo(ClaseApunteRemesa::Comisiones, fila, comisiones, m_ajustes.CuentaComisiones,
                  QStringLiteral("Cuenta Comisiones"), QStringLiteral("Comisión Remesa "));
        if (m_ajustes.Intereses || m_ajustes.Comisiones) {
            const QString cuenta = cuentaBanco();
            cargo(ClaseApunteRemesa::Gastos, fila, r2(intereses + comisiones), cuenta,
                  m_remesa.NombreBanco.left(35),
                  cuenta.startsWith(kPrefijoCaja) ? QStringLiteral("Gastos de Remesa ") : QString());
        }
    }

    void tercero(const DocumentoRemesa& fila)
    {
        ApunteRemesa& a = nueva(ClaseApunteRemesa::Tercero, fila);
        a.DebeHaber = 1 - m_lado.DebeHaberBanco;
        a.CuentaContable = cuentaTercero(fila);
        a.NombreCuentaContable = fila.NombreTercero.left(35);
        a.ImporteApunte = r2(fila.Importe);
        a.FacturaVto = fila.FacturaVto;
        // A document that settles no invoice is not cash-basis: stored 0, never left null.
        a.CriterioCaja = fila.CriterioCaja.value_or(0);
        const QString referencia = a.CodigoSerieFactura + QLatin1Char('/') + fila.FacturaVto
                                   + QLatin1Char(' ') + fila.NombreTercero;
        if (previaParte()) {
            // The concept as configured; the long text names the document.
        } else if (previaRemesa()) {
            // One line per selection row, the breakdown or not, its reference in the concept.
            rellenarConcepto(a, referencia);
        } else if (m_ajustes.Desglose) {
            a.NumeroFactura = fila.Numero.toLongLong();
            a.Ampliacion = (a.CodigoSerieFactura + QLatin1Char('/') + fila.Numero
                            + QLatin1Char(' ') + fila.NombreTercero)
                               .left(kAnchoConcepto);
        } else {
            rellenarConcepto(a, a.CodigoSerieFactura + QLatin1Char('/') + fila.FacturaVto
                                    + QStringLiteral(" Vto ")
                                    + fmt::DateToStr(fila.FechaVtoReal.date()) + QLatin1Char(' ')
                                    + fila.NombreTercero);
        }
        a.AmpliacionTotal = a.NombreConcepto + QLatin1Char(' ') + referencia;
    }

    const LadoRemesa& m_lado;
    const RemesaElegida& m_remesa;
    const std::vector<DocumentoRemesa>& m_documentos;
    const AjustesRemesa& m_ajustes;
    // The remittance's own text (extension()), the same on every line that takes it.
    QString m_extension;
    const Destino* m_destino = nullptr;
    std::optional<ApunteRemesa> m_actual;
    int m_numero = 0;
};

} // namespace

ApuntesRemesa GenerarApuntesRemesa(const LadoRemesa& Lado, const RemesaElegida& Remesa,
                                   const std::vector<DocumentoRemesa>& Documentos,
                                   const AjustesRemesa& Ajustes)
{
    Generador generador(Lado, Remesa, Documentos, Ajustes);
    Comprobacion comprobacion(Lado, Remesa, generador.Igualar());
    ApuntesRemesa r;
    generador.Recorrer([&](const ApunteRemesa& a) {
        comprobacion.Anotar(a);
        r.Lineas.push_back(a);
    });
    const ComprobacionRemesa resultado = comprobacion.Resultado();
    if (resultado.ImporteBanco)
        r.Lineas.front().ImporteApunte = *resultado.ImporteBanco;
    r.Rechazo = resultado.Rechazo;
    return r;
}

ComprobacionRemesa ComprobarApuntesRemesa(const LadoRemesa& Lado, const RemesaElegida& Remesa,
                                          const std::vector<DocumentoRemesa>& Documentos,
                                          const AjustesRemesa& Ajustes)
{
    Generador generador(Lado, Remesa, Documentos, Ajustes);
    Comprobacion comprobacion(Lado, Remesa, generador.Igualar());
    generador.Recorrer([&](const ApunteRemesa& a) { comprobacion.Anotar(a); });
    return comprobacion.Resultado();
}

void RecorrerApuntesRemesa(const LadoRemesa& Lado, const RemesaElegida& Remesa,
                           const std::vector<DocumentoRemesa>& Documentos,
                           const AjustesRemesa& Ajustes, const ComprobacionRemesa& Comprobada,
                           const std::function<void(const ApunteRemesa&)>& Destino)
{
    Generador(Lado, Remesa, Documentos, Ajustes).Recorrer(Destino, Comprobada.ImporteBanco);
}

bool LeerImporteRemesa(const QString& Texto, std::optional<double>& Importe)
{
    Importe.reset();
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return true;
    Importe = fmt::TryStrToFloat(t);
    return Importe.has_value();
}
