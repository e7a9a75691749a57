#include "TempFolder.h"

#include <QDir>

#include <stdexcept>

namespace test {

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/travesan-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder: "
                                 + m_dir.errorString().toStdString());
}

} // namespace test
