#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace test {

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/travesan-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder: "
                                 + m_dir.errorString().toStdString());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace test
