#include "os/AtomicFileSet.h"

#include "os/AtomicFile.h"
#include "os/ExclusiveFile.h"
#include "os/FileOperations.h"

#include <QFile>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// Whatever lies at a target of the set before the set replaces it, moved aside to a name made
// for it until the whole set is in place, so that it can be put back. A link lying there is
// moved as a link, never followed. Renames alone work on every file system a link folder may
// be on (shares and memory sticks without hard links included).
class EarlierFile {
public:
    explicit EarlierFile(const QString& target) : m_target(QFile::encodeName(target))
    {
        struct stat existing {};
        if (::lstat(m_target.constData(), &existing) != 0) {
            if (errno == ENOENT)
                return;
            throw FileError(target, std::error_code(errno, std::generic_category()));
        }
        // A folder in the way refuses the rename: nothing will be replaced.
        if (S_ISDIR(existing.st_mode))
            return;
        QByteArray aside;
        ::close(createExclusive(target, aside));
        if (::rename(m_target.constData(), aside.constData()) != 0) {
            const int error = errno;
            ::unlink(aside.constData());
            throw FileError(target, std::error_code(error, std::generic_category()));
        }
        m_aside = aside;
    }
    EarlierFile(const EarlierFile&) = delete;
    EarlierFile& operator=(const EarlierFile&) = delete;

    // The set failed: what was at the target goes back there, over the new file when
    // `replaced`; a new file where there was nothing goes away. When it cannot go back, it
    // stays under its second name.
    void putBack(bool replaced) noexcept
    {
        if (m_aside.isEmpty()) {
            if (replaced)
                ::unlink(m_target.constData());
            return;
        }
        if (::rename(m_aside.constData(), m_target.constData()) == 0)
            m_aside.clear();
    }

    // The set is in place: what was there goes.
    void forget() noexcept
    {
        if (!m_aside.isEmpty())
            ::unlink(m_aside.constData());
        m_aside.clear();
    }

private:
    QByteArray m_target;
    QByteArray m_aside;   // empty when nothing was moved aside
};

} // namespace

void commitAll(const std::vector<AtomicFile*>& files)
{
    for (AtomicFile* file : files)
        file->finish();
    std::vector<std::unique_ptr<EarlierFile>> replaced;
    try {
        for (AtomicFile* file : files) {
            auto earlier = std::make_unique<EarlierFile>(file->target());
            try {
                file->commit();
            } catch (...) {
                earlier->putBack(false);
                throw;
            }
            replaced.push_back(std::move(earlier));
        }
    } catch (...) {
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
            (*it)->putBack(true);
        throw;
    }
    for (const auto& earlier : replaced)
        earlier->forget();
}

} // namespace os
