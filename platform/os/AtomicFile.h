#pragma once

#include "os/ExclusiveFile.h"

#include <QByteArray>
#include <QString>

namespace os {

// A file replaced all or nothing: the bytes go to a temporary file in the target's folder, and
// commit() writes them to disk, renames that file over the target and writes the folder to
// disk. Until then the target is untouched; destroyed without commit() (or after a failed one)
// the temporary file is removed.
// The target's folder may be one other users can write: the temporary file is always a new one
// (created exclusively under an unpredictable name, never through a link or over a file put
// there), and the rename replaces whatever lies at the target's name, a link included, without
// following it. The new file gets the read and write rights of the regular file of ours it
// replaces, or the usual rights of a new file, and besides, whatever the umask, the folder's
// group and read rights (shareFileLikeFolder): whoever could read the folder's earlier files
// reads it. Never another user's rights, nor any right beyond reading and writing.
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
    // Writes what is left to disk; the target is still untouched and the temporary file stays
    // open (and locked) until it is renamed or removed. Throws FileError. Later calls do nothing.
    void finish();
    // finish(), then renames the temporary file over the target and writes the folder to disk.
    // Throws FileError. Called once.
    void commit();
    // finish(), then only the rename: a set syncs its folder once, after its last file.
    void putInPlace();

    const QString& target() const { return m_target; }
    // The temporary file's encoded name, empty once renamed or removed.
    const QByteArray& temporaryPath() const { return m_temporary; }
    // The temporary file itself (the file the target holds once renamed).
    FileIdentity identity() const { return m_identity; }

private:
    void flush();
    void writeAll(const char* data, qsizetype size);
    void discard() noexcept;
    [[noreturn]] void fail(int error);

    QString m_target;
    QByteArray m_temporary;   // encoded file name; empty once renamed or removed
    QByteArray m_buffer;
    FileIdentity m_identity;
    int m_fd = -1;
    bool m_finished = false;
};

} // namespace os
