/*
 * Builds the notice shown for a lock file in the link folder that a delivery cannot use.
 * causaBloqueo turns the exception's reason and system error code into a Spanish clause.
 * AvisoBloqueoInutilizable puts that clause after the file's native path and appends fixed
 * guidance saying that nothing was delivered.
 */
#include "AvisoBloqueoCarpeta.h"

#include "CausaError.h"

#include "os/DeliveryLock.h"

#include <QDir>

#include <cerrno>

namespace {

using Motivo = os::DeliveryLockUnusable::Reason;

QString causaBloqueo(const os::DeliveryLockUnusable& Error)
{
    const std::error_code& codigo = Error.code();
    switch (Error.reason()) {
    case Motivo::Refused:
        // For a refused lock file, the owner is named when the exception carries one; otherwise a
        // generic permission clause is used.
        if (!Error.owner().isEmpty())
            return QStringLiteral("es del usuario %1, y su usuario no tiene permiso para abrirlo")
                .arg(Error.owner());
        return QStringLiteral("su usuario no tiene permiso para abrirlo");
    case Motivo::NotALockFile:
        // A link or a folder is told as what it is; anything else by what it is not.
        if (codigo.value() == ELOOP || codigo.value() == EISDIR)
            return CausaError(codigo);
        return QStringLiteral("lo que hay con ese nombre no es un fichero de bloqueo de este programa (un "
                              "fichero vacío, con un solo nombre)");
    // Unlockable, and any reason the switch does not return for, is described from the system
    // error code alone.
    case Motivo::Unlockable:
        break;
    }
    return CausaError(codigo);
}

} // namespace

QString AvisoBloqueoInutilizable(const os::DeliveryLockUnusable& Error)
{
    return QStringLiteral("No se puede usar el fichero de bloqueo %1: %2.")
               .arg(QDir::toNativeSeparators(Error.path()), causaBloqueo(Error))
           + QStringLiteral("\r\n")
           + QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como contabilizado. "
                            "Ese fichero solo sirve para que dos entregas no coincidan en la carpeta de "
                            "enlace: cuando no haya ninguna otra entrega en curso, bórrelo (o pida que lo "
                            "borre a quien lo creó) y vuelva a intentarlo.");
}
