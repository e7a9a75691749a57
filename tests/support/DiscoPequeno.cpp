/*
 * Mounts a 64 KiB tmpfs over a folder for a test's lifetime and can fill it, leaving a chosen
 * number of bytes free.
 */
#include "DiscoPequeno.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace test {

DiscoPequeno::DiscoPequeno(const QString& carpeta) : m_carpeta(carpeta)
{
    QDir().mkpath(carpeta);
    m_montado = ::mount("tmpfs", QFile::encodeName(carpeta).constData(), "tmpfs", 0,
                        "size=64k") == 0;
}

DiscoPequeno::~DiscoPequeno()
{
    // MNT_DETACH unmounts even while files inside are still open.
    if (m_montado)
        ::umount2(QFile::encodeName(m_carpeta).constData(), MNT_DETACH);
}

bool DiscoPequeno::Llenar(qint64 libres)
{
    const QByteArray ruta = QFile::encodeName(QDir(m_carpeta).filePath(QStringLiteral("relleno")));
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const QByteArray bloque(1024, '\0');
    ssize_t escritos = 0;
    do {
        escritos = ::write(fd, bloque.constData(), static_cast<std::size_t>(bloque.size()));
    } while (escritos > 0);
    // The disk counts as full only when the last write failed with ENOSPC; any other error, or a
    // write that wrote zero bytes, returns false.
    const bool lleno = escritos < 0 && errno == ENOSPC;
    const off_t tamano = ::lseek(fd, 0, SEEK_END);
    const bool liberado = libres == 0 || ::ftruncate(fd, tamano - libres) == 0;
    ::close(fd);
    return lleno && liberado;
}

} // namespace test
