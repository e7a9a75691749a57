// A process that delivers a two-file set into a folder again and again, each time as a delivery
// of the program does: the folder's lock taken, the recovery of interrupted sets run, the set
// written and put in place. Every file holds the process's tag and the delivery's number.
// After each delivery, with the folder let go, the process notes it durably in a journal of its
// own, as the program marks its documents after a delivery: the other process meanwhile takes
// the folder, so the two meet at every turn.
// Arguments: folder, number of deliveries, tag, journal file. Exit code 0 when every delivery
// went through and no recovery found a set; 3 when a recovery took a set for an interrupted one;
// 4 when a delivery failed (its error on the standard error); 2 on a wrong call.
#include "os/AtomicFile.h"
#include "os/AtomicFileSet.h"
#include "os/DeliveryLock.h"
#include "os/InterruptedDeliveries.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    QFile journal(QString::fromLocal8Bit(argv[4]));
    if (!journal.open(QIODevice::Append))
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int deliveries = QByteArray(argv[2]).toInt();
    const QByteArray tag(argv[3]);
    for (int i = 0; i < deliveries; ++i) {
        try {
            const os::DeliveryLock lock(folder.path(), std::chrono::minutes(1));
            if (!os::recoverInterruptedDeliveries(lock).empty())
                return 3;
            os::AtomicFile subcta(folder.filePath(QStringLiteral("XSubCta.dbf")));
            os::AtomicFile diario(folder.filePath(QStringLiteral("XDiario.dbf")));
            const QByteArray contents = tag + ' ' + QByteArray::number(i);
            subcta.write(contents);
            diario.write(contents);
            os::commitAll({&subcta, &diario});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%d: %s\n", i, e.what());
            return 4;
        }
        journal.write(tag + ' ' + QByteArray::number(i) + '\n');
        journal.flush();
        ::fsync(journal.handle());
    }
    return 0;
}
