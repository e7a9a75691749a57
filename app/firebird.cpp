#include "CausaError.h"
#include "CausaErrorFirebird.h"

#include "fb/LockFolder.h"
#include "fb/SharedAccess.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <langinfo.h>
#include <unistd.h>

// travesan_firebird [COMMAND ARGUMENT...]: runs a Firebird tool (isql-fb, gstat, gbak…) with the
// Firebird root Travesan uses, made first when this user has none yet, so that the tool shares a
// company's databases with every Travesan of the machine. Without it the engine would open them
// in its exclusive mode: refused while a Travesan has them open, and refusing every Travesan while
// it has them. A FIREBIRD set in the login (the system's root) is the root the shared one is made
// from, never used as it is, and one that names no Firebird 3 is refused as Travesan refuses it;
// a FIREBIRD_LOCK is set aside (fb/LockFolder.h), for the tool too. Without a command it prints
// the root, for a program that starts the tools itself.
//   travesan_firebird isql-fb -user SYSDBA demo/gestion.fdb
namespace {

// Firebird's tools hand a database's file name to the engine in their login's character type: a
// login without a UTF-8 locale (LANG unset) cannot carry a folder's "ñ" that way. The tool is
// given a UTF-8 character type then; its messages and numbers stay the login's.
void caracteresUtf8ParaLaHerramienta()
{
    std::setlocale(LC_ALL, "");
    if (std::string_view(::nl_langinfo(CODESET)) == "UTF-8")
        return;
    ::setenv(std::getenv("LC_ALL") && *std::getenv("LC_ALL") ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);
}

// Why no shared root could be made from the Firebird 3 there is.
QString sinRaizCompartida()
{
    return QStringLiteral("No se ha podido preparar la raíz de Firebird que comparten los programas de este equipo: "
                          "la carpeta de caché del usuario no es solo suya o no se puede escribir en ella. Sin "
                          "esa raíz, las herramientas de Firebird abren las bases de datos en exclusiva y dejan "
                          "fuera a Travesan.");
}

int fallo(const QString& texto)
{
    std::fputs((texto + u'\n').toUtf8().constData(), stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The tool started below would follow a FIREBIRD_LOCK of the login: set aside here, once.
    fb::setAsideOwnLockFolder();
    if (const std::optional<QString> sinFirebird = TextoSinFirebird(qEnvironmentVariable("FIREBIRD")))
        return fallo(*sinFirebird);
    if (!fb::useSharedAccess())
        return fallo(sinRaizCompartida());
    const QByteArray raiz = qgetenv("FIREBIRD");
    if (argc < 2) {
        std::puts(raiz.constData());
        return 0;
    }
    if (const std::optional<fb::LockFolderRefusal> rechazo = fb::lockFolderRefusal())
        return fallo(TextoCarpetaBloqueos(*rechazo));
    caracteresUtf8ParaLaHerramienta();
    ::execvp(argv[1], argv + 1);
    const std::error_code causa(errno, std::generic_category());
    fallo(QStringLiteral("No se puede iniciar %1: %2.")
              .arg(QString::fromLocal8Bit(argv[1]), CausaError(causa, OperacionSistema::Iniciar)));
    return 127;
}
