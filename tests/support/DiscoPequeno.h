#pragma once

#include <QString>
#include <QtGlobal>

namespace test {

// A folder on a file system of its own, 64 KiB large (a tmpfs mounted for the test and
// unmounted when the object goes), to see what a full disk does to a delivery. Mounting needs
// the rights of root: when it is refused, Montado() is false and the folder is a plain one.
class DiscoPequeno {
public:
    explicit DiscoPequeno(const QString& carpeta);
    ~DiscoPequeno();
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool Montado() const { return m_montado; }
    const QString& Carpeta() const { return m_carpeta; }
    // Takes every free byte but `libres` (a multiple of 4096, the size of a page) with a file
    // named "relleno"; returns false when the disk did not fill up.
    bool Llenar(qint64 libres = 0);

private:
    QString m_carpeta;
    bool m_montado = false;
};

} // namespace test
