#pragma once

#include <QByteArray>
#include <QString>

namespace os {

// A file replaced all or nothing: the bytes go to a temporary file in the target's folder, and
// commit() writes them to disk and renames that file over the target. Until then the target is
// untouched; destroyed without commit() (or after a failed one) the temporary file is removed.
// Every failure throws FileError naming the target, with the system's error code (a full disk
// is ENOSPC, a folder in the target's place EISDIR...).
class AtomicFile {
public:
    // Creates the temporary file. Throws FileError.
    explicit AtomicFile(const QString& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Throws FileError; the bytes may reach the disk only at a later write or at commit().
    void write(const QByteArray& bytes);
    // Throws FileError. Called once.
    void commit();

    const QString& target() const { return m_target; }

private:
    void flush();
    [[noreturn]] void fail(int error);

    QString m_target;
    QByteArray m_temporary;   // encoded file name
    QByteArray m_buffer;
    int m_fd = -1;
};

} // namespace os
