// The link folder's lock file that a delivery cannot use, met by a real user of the machine other
// than the file's owner: the notice tells what happened to it.
#include "TempFolder.h"

#include "os/DeliveryLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Users no account of the machine has: the one who left the file, and the one who delivers.
constexpr int kOtherUser = 54321;
constexpr int kThirdUser = 54322;

// Another user's empty lock file this user may not open is waited for (its maker may be about
// to open it to everyone), then told as that user's file this user may not open; another user's
// file with content at the lock's name is told at once as no lock file of ours. Neither is told
// as a file that already exists.
TEST(AvisoBloqueoCarpeta, AnotherUsersLockFileIsToldAsWhatItIs)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::geteuid() != 0 || setpriv.isEmpty())
        GTEST_SKIP() << "starting a delivery of another user needs root and setpriv";
    if (!test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;
    const struct {
        const char* caso;
        QByteArray contenido;
        QString causa;
    } casos[] = {
        {"an empty file", {},
         QStringLiteral("es del usuario %1, y su usuario no tiene permiso para abrirlo").arg(kOtherUser)},
        {"a file with content", "nóminas",
         QStringLiteral("lo que hay con ese nombre no es un fichero de bloqueo de este programa (un fichero "
                        "vacío, con un solo nombre)")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        test::TempFolder trabajo;
        const QString enlace = trabajo.file(QStringLiteral("enlace"));
        ASSERT_TRUE(QDir().mkpath(enlace));
        for (const QString& carpeta : {trabajo.path(), enlace})
            ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 0777), 0);
        const QString bloqueo = QDir(enlace).filePath(QString::fromLatin1(os::deliveryLockName()));
        test::writeFile(bloqueo, c.contenido);
        ASSERT_EQ(::chown(QFile::encodeName(bloqueo).constData(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(bloqueo).constData(), 0600), 0);

        QProcess entrega;
        // Started as the third user, with a short patience for the file the first one left.
        entrega.start(setpriv, {QStringLiteral("--reuid=%1").arg(kThirdUser),
                                QStringLiteral("--regid=%1").arg(kThirdUser), QStringLiteral("--clear-groups"),
                                QStringLiteral(AVISO_BLOQUEO_CHILD), enlace, QStringLiteral("200")});
        ASSERT_TRUE(entrega.waitForFinished(60000));
        ASSERT_EQ(entrega.exitCode(), 0) << entrega.readAllStandardError().toStdString();
        const QString aviso = QString::fromUtf8(entrega.readAllStandardOutput());
        EXPECT_EQ(aviso.section(QStringLiteral("\r\n"), 0, 0),
                  QStringLiteral("No se puede usar el fichero de bloqueo %1: %2.").arg(bloqueo, c.causa));
        EXPECT_EQ(test::readFile(bloqueo), c.contenido);
    }
}

} // namespace
