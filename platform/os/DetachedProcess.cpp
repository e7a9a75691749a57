#include "os/DetachedProcess.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace os {

namespace {

// What runs between fork and exec runs in a copy of a process with threads: only system calls
// there, nothing that allocates or takes a lock another thread may have held.

[[noreturn]] void reportAndExit(int report, int error)
{
    [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// Every descriptor above the standard three is closed when the program starts. The Firebird
// engine opens its files (the databases, its lock files) without close-on-exec, and a program
// that held them would keep the company from a Firebird server for as long as it runs.
// Close-on-exec rather than closing, so that the report pipe still tells a failed exec.
void closeOnExecAboveStandard()
{
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    rlimit limit{};
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? limit.rlim_cur
                            : 65536;
    for (rlim_t fd = 3; fd < last; ++fd) {
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0)
            ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
}

// The started program begins with what a program started from a shell has: nothing blocked
// (the program blocks its termination signals in every thread), SIGPIPE not ignored.
void plainSignals()
{
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigemptyset(&standard.sa_mask);
    ::sigaction(SIGPIPE, &standard, nullptr);
}

} // namespace

void startDetachedProcess(const QString& executable, const QStringList& arguments,
                          const QString& workingFolder)
{
    // Everything the child needs is made before fork.
    std::vector<QByteArray> texts;
    texts.reserve(static_cast<std::size_t>(arguments.size()) + 1);
    texts.push_back(QFile::encodeName(executable));
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(workingFolder);

    // The grandchild writes errno here when it cannot become the program; exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category());
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        throw std::system_error(error, std::generic_category());
    }
    if (middle == 0) {
        // The middle process leaves at once, so the program is nobody's child here.
        ::close(report[0]);
        ::setsid();
        const pid_t child = ::fork();
        if (child < 0)
            reportAndExit(report[1], errno);
        if (child > 0)
            ::_exit(0);
        plainSignals();
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0)
            reportAndExit(report[1], errno);
        closeOnExecAboveStandard();
        ::execv(argv.front(), argv.data());
        reportAndExit(report[1], errno);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error))
        throw std::system_error(error, std::generic_category());
}

} // namespace os
