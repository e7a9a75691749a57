// Another program on a database, for the shared-access tests: it opens the database named on
// its command line embedded, as Travesan does (the engine's root found by itself), and tells on
// its standard output the root it uses and the rows of CLIENTES it reads.
//   programa_compartido <database> retener   stays attached until a line arrives on its input
//   programa_compartido <database> leer      reads and ends
//   programa_compartido <database> actualizar  then changes the row of client 1 (without waiting
//                                             for another program that holds it), says
//                                             "actualizado", and holds the change until a line
//                                             arrives on its input, then commits it
// Started by root, "... usuario <uid> [grupo <gid>]" runs it as that user (and in that group
// besides its own), as another user of the machine would. Its locale is the login's (the
// environment's), as Qt's application object makes every program's of ours.
#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace {

bool becomeUser(int argc, char** argv)
{
    if (argc == 3)
        return true;
    if ((argc != 5 && argc != 7) || std::strcmp(argv[3], "usuario") != 0
        || (argc == 7 && std::strcmp(argv[5], "grupo") != 0))
        return false;
    const auto uid = static_cast<uid_t>(std::atol(argv[4]));
    const gid_t group = argc == 7 ? static_cast<gid_t>(std::atol(argv[6])) : 0;
    return ::setgroups(argc == 7 ? 1 : 0, &group) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    if (!becomeUser(argc, argv))
        return 2;
    try {
        fb::Database db = fb::Database::attach(QString::fromUtf8(argv[1]),
                                               {QStringLiteral("USER_NAME=SYSDBA"),
                                                QStringLiteral("PASSWORD=masterkey")});
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(db, tr, QStringLiteral("select count(*) from CLIENTES"));
        st.execute(tr);
        st.fetch();
        const char* root = std::getenv("FIREBIRD");
        std::printf("FIREBIRD=%s\nfilas=%d\n", root ? root : "", st.value(0).toInt());
        std::fflush(stdout);
        tr.commit();
        if (std::strcmp(argv[2], "actualizar") == 0) {
            fb::Transaction cambio(db);
            cambio.start();
            fb::Statement(db, cambio, QStringLiteral("update CLIENTES set NOMBRE = 'Cambiado' where CODIGO = 1"))
                .execute(cambio);
            std::puts("actualizado");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 3;
            cambio.commit();
        }
        if (std::strcmp(argv[2], "retener") == 0) {
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 3;
        }
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
