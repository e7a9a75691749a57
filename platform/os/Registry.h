#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>

namespace os {

// The store could not be read or written; what() names the file and the system's reason.
class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const QString& message);
};

// A value as the registry types it: a 32-bit integer or a text.
using RegistryValue = std::variant<std::int32_t, QString>;

// The stand-in for the machine-wide registry the system keeps a few settings in (for instance
// the value "Navegador" of "\Software\Omnivar\Dravena5 SQL"). Values live in an INI file: the
// key path is the section (leading and trailing "\" dropped, compared without regard to case),
// the value name the key, and the text is "dword:" and the decimal integer or "sz:" and the text.
class Registry {
public:
    explicit Registry(const QString& fileName);

    const QString& fileName() const { return m_fileName; }

    // Nothing when the store, the key or the value is missing or holds something else.
    // Throws RegistryError when the store exists but cannot be read.
    std::optional<RegistryValue> read(const QString& keyPath, const QString& name) const;

    // Creates the key when needed. Throws RegistryError when the store cannot be written (a
    // read-only folder is the stand-in for a write refused for lack of rights).
    void writeInteger(const QString& keyPath, const QString& name, std::int32_t value);
    void writeString(const QString& keyPath, const QString& name, const QString& value);

private:
    void write(const QString& keyPath, const QString& name, const QString& text);

    QString m_fileName;
};

// The machine registry of this installation: "registro.ini" in the registry folder, which is
// the application's configuration folder unless the program or a test set another one (an
// empty text restores the default).
Registry localMachineRegistry();
QString registryFolder();
void setRegistryFolder(const QString& folder);

} // namespace os
