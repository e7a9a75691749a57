#include "run/DocumentosNoTraspasados.h"

#include "CausaErrorFirebird.h"
#include "ListaDocumentos.h"

#include "fb/Error.h"

#include <algorithm>
#include <optional>

namespace {

const QString kSaltoLinea = QStringLiteral("\r\n");

QString aviso(const QStringList& Nombres, const QString& Causa)
{
    if (Nombres.size() == 1)
        return Nombres.front() + QStringLiteral(" no se traspasa:") + kSaltoLinea + Causa;
    return QStringLiteral("No se traspasan estos %1 documentos:").arg(Nombres.size()) + kSaltoLinea + Causa
           + kSaltoLinea + kSaltoLinea + ListaDocumentosNombrados(Nombres, kSaltoLinea);
}

} // namespace

void DocumentosNoTraspasados::Anotar(const QString& Nombre, const QString& Causa, const QString& Detalle,
                                     const QString& Clave)
{
    const QString clave = Clave.isEmpty() ? Causa : Clave;
    const auto misma = std::find_if(m_causas.begin(), m_causas.end(),
                                    [&clave](const auto& c) { return c.Clave == clave; });
    if (misma != m_causas.end())
        misma->Nombres << Nombre;
    else
        m_causas.push_back({clave, Causa, Detalle, {Nombre}});
}

QString DocumentosNoTraspasados::AnotarFallo(const QString& Nombre, const std::exception& Error, bool Guardando)
{
    QString causa = Guardando ? QStringLiteral("no se han podido grabar sus apuntes en la base de datos.")
                              : QStringLiteral("no se han podido preparar sus apuntes.");
    const auto* motor = dynamic_cast<const fb::Error*>(&Error);
    const QString detalle = motor ? motor->message() : QString::fromUtf8(Error.what());
    // A column the database lacks is told in Spanish whoever found it missing: the engine, or
    // the reading of a select that names its table (db::FieldNotFound).
    const std::optional<QString> espanol = motor ? CausaErrorFirebird(*motor) : CausaColumnaQueFalta(Error);
    if (espanol)
        causa += QLatin1Char(' ') + *espanol;
    const QChar separador = QLatin1Char('\n');
    const QString clave = causa + separador
                          + (espanol && motor ? QString::number(motor->code()) + separador
                                                    + motor->arguments().join(separador)
                                              : detalle);
    Anotar(Nombre, causa, detalle, clave);
    return causa;
}

QStringList DocumentosNoTraspasados::Avisos() const
{
    QStringList avisos;
    for (const Causa& c : m_causas) {
        const QString texto = aviso(c.Nombres, c.Texto);
        avisos << (c.Detalle.isEmpty() ? texto : TextoConDetalle(texto, c.Detalle));
    }
    return avisos;
}
