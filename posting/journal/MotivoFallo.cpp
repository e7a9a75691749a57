#include "MotivoFallo.h"

#include "CausaErrorFirebird.h"

#include <QStringList>

#include <optional>

namespace Asentra {

Motivo MotivoFirebird(const QString& paso, const fb::Error& e)
{
    QStringList texto;
    if (!paso.isEmpty())
        texto << paso;
    const std::optional<QString> causa = CausaErrorFirebird(e);
    if (causa)
        texto << *causa;
    const QChar separador = QLatin1Char('\n');
    const QString grupo =
        causa ? QString::number(e.code()) + separador + e.arguments().join(separador) : e.message();
    return {texto.join(QStringLiteral("\r\n")), e.message(), grupo};
}

Motivo MotivoError(const QString& paso, const std::exception& e)
{
    if (const auto* error = dynamic_cast<const fb::Error*>(&e))
        return MotivoFirebird(paso, *error);
    const QString detalle = QString::fromUtf8(e.what());
    const std::optional<QString> columna = CausaColumnaQueFalta(e);
    if (!columna)
        return {paso, detalle};
    return {paso.isEmpty() ? *columna : paso + QStringLiteral("\r\n") + *columna, detalle, detalle};
}

QString ConMotivo(QString aviso, const Motivo& motivo)
{
    if (!motivo.texto.isEmpty())
        aviso += QStringLiteral("\r\n\r\n") + motivo.texto;
    return motivo.detalle.isEmpty() ? aviso : TextoConDetalle(aviso, motivo.detalle);
}

} // namespace Asentra
