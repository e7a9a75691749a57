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
    const QString grupo = causa ? QString::number(e.code()) + QLatin1Char('\n') + e.arguments().join(QLatin1Char('\n'))
                                : e.message();
    return {texto.join(QStringLiteral("\r\n")), e.message(), grupo};
}

QString ConMotivo(QString aviso, const Motivo& motivo)
{
    if (!motivo.texto.isEmpty())
        aviso += QStringLiteral("\r\n\r\n") + motivo.texto;
    return motivo.detalle.isEmpty() ? aviso : TextoConDetalle(aviso, motivo.detalle);
}

} // namespace Asentra
