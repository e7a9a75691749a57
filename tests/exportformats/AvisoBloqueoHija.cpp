// A process that takes a link folder's delivery lock as a delivery does, with the patience
// given, and prints the notice a delivery shows when the folder's lock file cannot be used.
//   aviso_bloqueo_child <folder> <patience in ms>
// Exit code 0 with the notice on the standard output (UTF-8), 3 when the lock was taken, 4 on
// any other failure (its text on the standard error), 2 on a wrong call.
#include "AvisoBloqueoCarpeta.h"

#include "os/DeliveryLock.h"

#include <QByteArray>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    try {
        const std::chrono::milliseconds paciencia(QByteArray(argv[2]).toInt());
        const os::DeliveryLock lock(QFile::decodeName(argv[1]), paciencia);
        return 3;
    } catch (const os::DeliveryLockUnusable& e) {
        std::fputs(AvisoBloqueoInutilizable(e).toUtf8().constData(), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
}
