#include "CausaError.h"
#include "CausaErrorFirebird.h"

#include "fb/LockFolder.h"
#include "fb/SharedAccess.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <unistd.h>

// travesan_firebird [COMMAND ARGUMENT...]: runs a Firebird tool (isql-fb, gstat, gbak…) with the
// Firebird root Travesan uses, made first when this user has none yet, so that the tool shares a
// company's databases with every Travesan of the machine. Without it the engine would open them
// in its exclusive mode: refused while a Travesan has them open, and refusing every Travesan while
// it has them. Without a command it prints the root, for FIREBIRD=$(travesan_firebird) ...
//   travesan_firebird isql-fb -user SYSDBA demo/gestion.fdb
namespace {

int fallo(const QString& texto)
{
    std::fputs((texto + u'\n').toUtf8().constData(), stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    fb::useSharedAccess();
    const QByteArray raiz = qgetenv("FIREBIRD");
    if (raiz.isEmpty())
        return fallo(QStringLiteral(
            "No se ha podido preparar la raíz de Firebird que comparten los programas de este equipo: "
            "no se encuentra Firebird 3, o la carpeta de caché del usuario no es solo suya. Sin ella, "
            "las herramientas de Firebird abren las bases de datos en exclusiva y dejan fuera a Travesan."));
    if (argc < 2) {
        std::puts(raiz.constData());
        return 0;
    }
    if (const std::optional<fb::LockFolderRefusal> rechazo = fb::lockFolderRefusal())
        return fallo(TextoCarpetaBloqueos(*rechazo));
    ::execvp(argv[1], argv + 1);
    const std::error_code causa(errno, std::generic_category());
    fallo(QStringLiteral("No se puede iniciar %1: %2.")
              .arg(QString::fromLocal8Bit(argv[1]), CausaError(causa, OperacionSistema::Iniciar)));
    return 127;
}
