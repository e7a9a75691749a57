#pragma once

#include <QString>

namespace os {

// A private folder (mode 0700) under the system's temporary folder (TMPDIR, else /tmp),
// removed with everything in it when the object goes away. Unlike QTemporaryDir, a folder that
// cannot be made is a FileError with the system's error code, so the notice can tell the cause.
class TemporaryFolder {
public:
    // Makes "<temporary folder>/<prefix>XXXXXX". Throws FileError naming the temporary folder.
    explicit TemporaryFolder(const QString& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;

private:
    QString m_path;
};

} // namespace os
