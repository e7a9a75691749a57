#pragma once

#include <QByteArray>
#include <QString>

namespace os {

// A file replaced all or nothing: the bytes go to a temporary file in the target's folder, and
// commit() writes them to disk and renames that file over the target. Until then the target is
// untouched; destroyed without commit() (or after a failed one) the temporary file is removed.
// The target's folder may be one other users can write: the temporary file is always a new one
// (created exclusively under an unpredictable name, never through a link or over a file put
// there), and the rename replaces whatever lies at the target's name, a link included, without
// following it.
// Every failure throws FileError naming the target, with the system's error code (a full disk
// is ENOSPC, a folder in the target's place EISDIR...).
class AtomicFile {
public:
    // Creates the temporary file. Throws FileError.
    explicit AtomicFile(const QString& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Throws FileError; the bytes may reach the disk only at a later write or at finish().
    void write(const QByteArray& bytes);
    // Appends the whole of the file `source`. Throws FileError naming `source` (a read) when it
    // cannot be read, the target when the copy cannot be written.
    void writeFrom(const QString& source);
    // Writes what is left to disk and closes the temporary file; the target is still
    // untouched. Throws FileError. Later calls do nothing.
    void finish();
    // finish(), then renames the temporary file over the target. Throws FileError. Called once.
    void commit();

    const QString& target() const { return m_target; }

private:
    void flush();
    void writeAll(const char* data, qsizetype size);
    void discard() noexcept;
    [[noreturn]] void fail(int error);

    QString m_target;
    QByteArray m_temporary;   // encoded file name; empty once renamed or removed
    QByteArray m_buffer;
    int m_fd = -1;
};

} // namespace os
