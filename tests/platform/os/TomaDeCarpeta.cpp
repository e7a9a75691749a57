// A process that takes a folder's delivery lock, for the tests of users and processes meeting
// at one folder.
//   hold <folder> <control folder> <tag> <patience in ms> [umask <octal> | uid <number>]
//     takes the lock (waiting as DeliveryLock does with that patience), writes "<tag>.tengo" into the control folder,
//     waits until "<tag>.suelta" lies there, lets the lock go. With umask, the process's umask
//     is set first; with uid (a process started by root), it becomes that user first.
//   once <folder> [uid <number>]
//     takes the lock and lets it go at once, giving up at the first sight of another holder.
//   recover <folder> [uid <number>]
//     takes the lock and finishes what interrupted deliveries left (recoverInterruptedDeliveries),
//     printing a line for each set found: its fault (0 none, 1 damaged, 2 too large, 3
//     unreadable), whether it stood whole (0/1), its run's tag, its owner and its final names
//     (","-separated), separated by "|". The record of a standing set of a run is then removed,
//     as a run that finished it would.
//   overlaps <folder> <rounds>
//     takes and lets go the lock `rounds` times; inside each hold it creates a marker file in
//     the folder exclusively and removes it before letting go. Prints how many times the marker
//     was already there (another process held the lock at the same time).
// Exit code 0 when done, 4 when another delivery kept the folder too long, 5 when the lock file
// could not be used, 6 on any other failure (its text on the standard error), 2 on a wrong call.
#include "os/DeliveryLock.h"
#include "os/FileOperations.h"
#include "os/InterruptedDeliveries.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::chrono::minutes kPatience{1};

int hold(const QString& folder, const QString& control, const QString& tag, std::chrono::milliseconds patience)
{
    const os::DeliveryLock lock(folder, patience);
    QFile taken(control + QLatin1Char('/') + tag + QStringLiteral(".tengo"));
    if (!taken.open(QIODevice::WriteOnly))
        return 6;
    taken.close();
    const QString release = control + QLatin1Char('/') + tag + QStringLiteral(".suelta");
    while (!QFileInfo::exists(release))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 0;
}

int overlaps(const QString& folder, int rounds)
{
    const QByteArray marker = QFile::encodeName(folder) + "/marca";
    int found = 0;
    for (int i = 0; i < rounds; ++i) {
        const os::DeliveryLock lock(folder, kPatience);
        const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            ++found;
            continue;
        }
        ::close(fd);
        ::unlink(marker.constData());
    }
    std::printf("%d\n", found);
    return 0;
}

int once(const QString& folder)
{
    const os::DeliveryLock lock(folder, kPatience, [] { return false; });
    return 0;
}

int recover(const QString& folder)
{
    const os::DeliveryLock lock(folder, kPatience);
    for (const os::InterruptedSet& set : os::recoverInterruptedDeliveries(lock)) {
        std::printf("%d|%d|%s|%s|%s\n", static_cast<int>(set.fault), set.completed ? 1 : 0, set.runTag.constData(),
                    set.owner.toLocal8Bit().constData(), set.targets.join(QLatin1Char(',')).toLocal8Bit().constData());
        if (!set.runTag.isEmpty())
            os::removeSetRecord(lock, set.record);
    }
    return 0;
}

bool becomeUser(const QByteArray& uid)
{
    return ::setgid(uid.toUInt()) == 0 && ::setuid(uid.toUInt()) == 0;
}

int run(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "overlaps" && argc == 4)
        return overlaps(QFile::decodeName(argv[2]), QByteArray(argv[3]).toInt());
    if (mode == "once" && (argc == 3 || (argc == 5 && QByteArray(argv[3]) == "uid")))
        return argc == 3 || becomeUser(argv[4]) ? once(QFile::decodeName(argv[2])) : 2;
    if (mode == "recover" && (argc == 3 || (argc == 5 && QByteArray(argv[3]) == "uid")))
        return argc == 3 || becomeUser(argv[4]) ? recover(QFile::decodeName(argv[2])) : 2;
    if (mode != "hold" || (argc != 6 && argc != 8))
        return 2;
    if (argc == 8) {
        const QByteArray how(argv[6]);
        const QByteArray value(argv[7]);
        bool ok = false;
        if (how == "umask")
            ::umask(static_cast<mode_t>(value.toUInt(&ok, 8)));
        else if (how == "uid")
            ok = becomeUser(value);
        if (!ok)
            return 2;
    }
    return hold(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), QString::fromLocal8Bit(argv[4]),
                std::chrono::milliseconds(QByteArray(argv[5]).toInt()));
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const os::FolderBusy& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    } catch (const os::DeliveryLockUnusable& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 5;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 6;
    }
}
