#include "OfficeServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace test {

namespace {

// The script's own wait for the server to listen is 20 seconds; the rest is copying files.
constexpr int kStartTimeoutMs = 120000;
// Its stop gives the server ten seconds before it ends it.
constexpr int kStopTimeoutMs = 60000;

// Exit status of the holder when the script found no server to start (and said why).
constexpr int kNoServerHere = 3;

// The holder ("$1" the script, "$2" kNoServerHere): a bash that starts the server, prints its
// address and password, and stops it when its standard input ends. So the server also goes when
// this program dies without a word.
const char* const kHolder = R"(
. "$1" || exit 1
trap loopback_server_stop EXIT
loopback_server_start >&2 || exit 1
[ -n "${TRAVESAN_FB_SERVER:-}" ] || exit "$2"
printf '%s\n%s\n' "$TRAVESAN_FB_SERVER" "$TRAVESAN_FB_SERVER_PASSWORD"
read -r _
)";

struct PrivateServer {
    bool tried = false;
    std::optional<LoopbackServer> server;
    QString whyNot;   // no server can be started here
    QString failure;  // the start failed
    QProcess* holder = nullptr;
};

PrivateServer& privateServer()
{
    static PrivateServer state;
    return state;
}

void stopPrivateServer()
{
    PrivateServer& state = privateServer();
    if (!state.holder)
        return;
    state.holder->closeWriteChannel();
    if (!state.holder->waitForFinished(kStopTimeoutMs)) {
        state.holder->kill();
        state.holder->waitForFinished();
    }
    delete state.holder;
    state.holder = nullptr;
    state.server.reset();
}

QString scriptPath()
{
    // The tests know the source tree by its db/ folder; the script is beside it.
    return QFileInfo(QStringLiteral(TRAVESAN_DB_DIR)).dir().filePath(QStringLiteral("scripts/loopback-server"));
}

void startPrivateServer(PrivateServer& state)
{
    const QString script = scriptPath();
    if (!QFileInfo::exists(script)) {
        state.failure = QStringLiteral("no such script: ") + script;
        return;
    }
    auto* holder = new QProcess;
    holder->start(QStringLiteral("bash"), {QStringLiteral("-c"), QString::fromLatin1(kHolder), QStringLiteral("bash"),
                                           script, QString::number(kNoServerHere)});
    const QDeadlineTimer deadline(kStartTimeoutMs);
    QStringList lines;
    if (holder->waitForStarted()) {
        while (lines.size() < 2) {
            while (lines.size() < 2 && holder->canReadLine())
                lines << QString::fromUtf8(holder->readLine()).trimmed();
            if (lines.size() < 2 && !holder->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                break;
        }
    }
    if (lines.size() == 2 && !lines[0].isEmpty() && !lines[1].isEmpty()) {
        state.server = LoopbackServer{lines[0], lines[1]};
        state.holder = holder;
        qAddPostRoutine(stopPrivateServer);
        return;
    }
    // A start that did not finish in time: the holder's stop ends whatever it started.
    holder->terminate();
    holder->waitForFinished(kStopTimeoutMs);
    const QString said = QString::fromUtf8(holder->readAllStandardError()).trimmed();
    if (holder->exitStatus() == QProcess::NormalExit && holder->exitCode() == kNoServerHere)
        state.whyNot = said;
    else
        state.failure = QStringLiteral("the private Firebird server did not start (%1): %2")
                            .arg(holder->error() == QProcess::FailedToStart ? holder->errorString()
                                                                             : QStringLiteral("exit %1").arg(holder->exitCode()),
                                 said);
    delete holder;
}

} // namespace

std::optional<LoopbackServer> officeServer(QString& whyNot)
{
    if (std::optional<LoopbackServer> given = loopbackServer())
        return given;
    PrivateServer& state = privateServer();
    if (!state.tried) {
        state.tried = true;
        startPrivateServer(state);
    }
    if (!state.failure.isEmpty())
        throw std::runtime_error(state.failure.toStdString());
    whyNot = state.whyNot;
    return state.server;
}

} // namespace test
