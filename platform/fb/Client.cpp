#include <firebird/Interface.h>

#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/FileNameCharacters.h"
#include "fb/LockFolder.h"
#include "fb/SharedAccess.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace fb::detail {

namespace {

// One text argument of a status vector, as UTF-8. The engine hands them over in two encodings:
// what it raises inside an attachment (object names, exception texts, the file name of a
// database in use) is converted to the connection's ISO8859-1, while what it raises before
// there is one (the file name of a database it cannot open, or that is shut down) is the name
// as the client passed it, UTF-8. Text that reads as UTF-8 is taken as such: a Spanish
// ISO8859-1 text practically never does ("Ã³" in a name).
QByteArray asUtf8(QByteArrayView text)
{
    return text.isValidUtf8() ? text.toByteArray() : QString::fromLatin1(text).toUtf8();
}

// fbclient's text of a status vector, every text argument decoded as it arrived. The message
// templates themselves (firebird.msg) are ASCII.
QString formatted(Firebird::CheckStatusWrapper& status)
{
    std::vector<QByteArray> texts;
    std::vector<intptr_t> vector;
    for (const intptr_t* p = status.getErrors(); p && *p != isc_arg_end;) {
        const intptr_t type = *p++;
        switch (type) {
        case isc_arg_cstring: {
            const auto length = static_cast<qsizetype>(*p++);
            texts.push_back(asUtf8(QByteArrayView(reinterpret_cast<const char*>(*p++), length)));
            vector.push_back(isc_arg_string);
            break;
        }
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            texts.push_back(asUtf8(QByteArrayView(reinterpret_cast<const char*>(*p++))));
            vector.push_back(type);
            break;
        default:
            vector.push_back(type);
            vector.push_back(*p++);
            continue;
        }
        // QByteArray's data stays where it is when the vector of texts grows.
        vector.push_back(reinterpret_cast<intptr_t>(texts.back().constData()));
    }
    vector.push_back(isc_arg_end);

    StatusHolder decoded;
    Firebird::CheckStatusWrapper wrapper(decoded.get());
    wrapper.setErrors2(static_cast<unsigned>(vector.size()), vector.data());
    // fbclient formats from the status vector alone: it never sees the parameter block, so no
    // password can reach the text.
    std::array<char, 2048> buffer{};
    const unsigned length = master()->getUtilInterface()->formatStatus(
        buffer.data(), static_cast<unsigned>(buffer.size()), &wrapper);
    return QString::fromUtf8(buffer.data(), static_cast<qsizetype>(length)).trimmed();
}

// The text arguments of the vector's first code, and the first operating-system error number
// anywhere in it (isc_arg_unix: the engine's own calls on the database file).
struct ErrorDetails {
    QStringList arguments;
    int systemError = 0;
};

ErrorDetails errorDetails(const intptr_t* p)
{
    ErrorDetails details;
    int codes = 0;
    while (p && *p != isc_arg_end) {
        const intptr_t type = *p++;
        switch (type) {
        case isc_arg_gds:
            ++codes;
            ++p;
            break;
        case isc_arg_cstring: {
            const auto length = static_cast<qsizetype>(*p++);
            if (codes == 1)
                details.arguments << QString::fromUtf8(
                    asUtf8(QByteArrayView(reinterpret_cast<const char*>(*p), length)));
            ++p;
            break;
        }
        case isc_arg_string:
        case isc_arg_interpreted:
            if (codes == 1)
                details.arguments << QString::fromUtf8(asUtf8(QByteArrayView(reinterpret_cast<const char*>(*p))));
            ++p;
            break;
        case isc_arg_unix:
            if (details.systemError == 0)
                details.systemError = static_cast<int>(*p);
            ++p;
            break;
        default:
            ++p;
            break;
        }
    }
    return details;
}

} // namespace

Firebird::IMaster* master()
{
    // The engine reads its configuration once, and fbclient makes its file-name converter once,
    // when they are first used; the lock folder is the engine's one, whatever the login sets.
    static std::once_flag shared;
    std::call_once(shared, [] {
        setAsideOwnLockFolder();
        useUtf8FileNames();
        useSharedAccess();
    });
    return Firebird::fb_get_master_interface();
}

void check(Firebird::CheckStatusWrapper& status)
{
    if (!(status.getState() & Firebird::IStatus::STATE_ERRORS))
        return;
    // The vector is (isc_arg_gds, code, args...)*; the first code names the failure.
    long code = 0;
    const intptr_t* vector = status.getErrors();
    if (vector && vector[0] == isc_arg_gds)
        code = static_cast<long>(vector[1]);
    const ErrorDetails details = errorDetails(vector);
    const QString message = formatted(status);
    status.clearException();
    throw Error(code, message, details.arguments, details.systemError);
}

void countWrite()
{
    static const long limit = [] {
        const char* value = std::getenv("TRAVESAN_KILL_AFTER_WRITES");
        return value ? std::atol(value) : 0L;
    }();
    if (limit <= 0)
        return;
    static std::atomic<long> writes{0};
    if (++writes >= limit)
        std::raise(SIGKILL);
}

namespace {

struct CommitFailure {
    CommitKind kind;
    CommitStep step;
};

std::optional<CommitFailure> commitFailureWanted()
{
    const QByteArray value = qgetenv("TRAVESAN_FAIL_COMMIT");
    const QList<QByteArray> parts = value.split(':');
    if (parts.size() != 2)
        return std::nullopt;
    std::optional<CommitFailure> wanted;
    if (parts[0] == "prepared")
        wanted = CommitFailure{CommitKind::Prepared, CommitStep::Before};
    else if (parts[0] == "coordinator")
        wanted = CommitFailure{CommitKind::Coordinator, CommitStep::Before};
    if (wanted && parts[1] == "after")
        wanted->step = CommitStep::After;
    else if (parts[1] != "before")
        return std::nullopt;
    return wanted;
}

std::atomic<bool> s_preparedSeen{false};

} // namespace

void notePrepared()
{
    s_preparedSeen = true;
}

void injectCommitFailure(CommitKind kind, CommitStep step)
{
    static const std::optional<CommitFailure> wanted = commitFailureWanted();
    if (!wanted || wanted->kind != kind)
        return;
    if (kind == CommitKind::Coordinator && !s_preparedSeen)
        return;
    static std::atomic<bool> done{false};
    if (wanted->step != step || done.exchange(true))
        return;
    throw Error(isc_network_error, QStringLiteral("Error writing data to the connection (test)."));
}

StatusHolder::StatusHolder() : m_status(master()->getStatus()) {}

StatusHolder::~StatusHolder() noexcept
{
    m_status->dispose();
}

} // namespace fb::detail
