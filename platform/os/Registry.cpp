/*
 * Maps registry reads and writes onto an INI file. Each call opens the file anew through
 * fmt::IniFile, turns the key path into a section and stores values with a type prefix. An
 * IniFileError in either direction is rethrown as a RegistryError carrying the same message. The
 * folder holding the file comes from a process-wide override or, when that is empty, from the
 * application's configuration location.
 */
#include "os/Registry.h"

#include "fmt/Conversion.h"
#include "fmt/IniFile.h"
#include "fmt/Numbers.h"

#include <QDir>
#include <QStandardPaths>

namespace os {

namespace {

const QString kIntegerPrefix = QStringLiteral("dword:");
const QString kStringPrefix = QStringLiteral("sz:");

QString sectionOf(const QString& keyPath)
{
    QString section = keyPath.trimmed();
    while (section.startsWith(u'\\'))
        section.remove(0, 1);
    while (section.endsWith(u'\\'))
        section.chop(1);
    return section;
}

QString& folderOverride()
{
    // A function-local static: one override shared by the whole process, empty until
    // setRegistryFolder sets it.
    static QString folder;
    return folder;
}

} // namespace

RegistryError::RegistryError(const QString& message) : std::runtime_error(message.toStdString())
{
}

Registry::Registry(const QString& fileName) : m_fileName(fileName) {}

std::optional<RegistryValue> Registry::read(const QString& keyPath, const QString& name) const
{
    try {
        const fmt::IniFile ini(m_fileName);
        const QString section = sectionOf(keyPath);
        if (!ini.ValueExists(section, name))
            return std::nullopt;
        const QString text = ini.ReadString(section, name, QString());
        if (text.startsWith(kStringPrefix))
            return RegistryValue(text.mid(kStringPrefix.size()));
        if (text.startsWith(kIntegerPrefix)) {
            if (const std::optional<int> value = fmt::TryStrToInt(text.mid(kIntegerPrefix.size())))
                return RegistryValue(static_cast<std::int32_t>(*value));
        }
        // A value with neither prefix, or "dword:" followed by text that is not an integer, yields
        // nothing rather than an error.
        return std::nullopt;
    } catch (const fmt::IniFileError& e) {
        throw RegistryError(QString::fromStdString(e.what()));
    }
}

void Registry::writeInteger(const QString& keyPath, const QString& name, std::int32_t value)
{
    // Example: 42 is stored as "dword:42".
    write(keyPath, name, kIntegerPrefix + fmt::IntToStr(value));
}

void Registry::writeString(const QString& keyPath, const QString& name, const QString& value)
{
    write(keyPath, name, kStringPrefix + value);
}

void Registry::write(const QString& keyPath, const QString& name, const QString& text)
{
    try {
        fmt::IniFile ini(m_fileName);
        ini.WriteString(sectionOf(keyPath), name, text);
    } catch (const fmt::IniFileError& e) {
        throw RegistryError(QString::fromStdString(e.what()));
    }
}

QString registryFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void setRegistryFolder(const QString& folder)
{
    folderOverride() = folder;
}

Registry localMachineRegistry()
{
    return Registry(QDir(registryFolder()).filePath(QStringLiteral("registro.ini")));
}

} // namespace os
