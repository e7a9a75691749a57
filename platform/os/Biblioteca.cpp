/*
 * Loads a shared library with dlopen when constructed and closes it with dlclose when destroyed or
 * overwritten by move-assignment. Symbol lookups go through dlsym: findSymbol quietly returns
 * null, while symbol throws LibraryError carrying the loader's own text.
 */
#include "os/Biblioteca.h"

#include <QFile>

#include <dlfcn.h>

#include <utility>

namespace os {

namespace {

QString loaderError(const QString& fallback)
{
    // dlerror reports the last loader error once and then clears it; null means no text, so the
    // given fallback is used.
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : fallback;
}

} // namespace

LibraryError::LibraryError(const QString& message) : std::runtime_error(message.toStdString()) {}

Biblioteca::Biblioteca(const QString& fileName) : m_fileName(fileName)
{
    // Clears any stale error first, so a failure message describes this dlopen only.
    dlerror();
    m_handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw LibraryError(loaderError(fileName + QStringLiteral(": cannot be loaded")));
}

Biblioteca::~Biblioteca()
{
    unload();
}

Biblioteca::Biblioteca(Biblioteca&& other) noexcept
    : m_fileName(std::move(other.m_fileName)), m_handle(std::exchange(other.m_handle, nullptr))
{
}

Biblioteca& Biblioteca::operator=(Biblioteca&& other) noexcept
{
    if (this != &other) {
        // The current library is closed before the other's handle is taken; the source keeps
        // nullptr, so its destructor closes nothing.
        unload();
        m_fileName = std::move(other.m_fileName);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void Biblioteca::unload() noexcept
{
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* Biblioteca::findSymbol(const char* name) const noexcept
{
    if (!m_handle)
        return nullptr;
    return dlsym(m_handle, name);
}

void* Biblioteca::symbol(const char* name) const
{
    if (!m_handle)
        throw LibraryError(QStringLiteral("no library loaded"));
    // Cleared first so that loaderError reports this lookup's failure rather than an earlier one.
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address)
        throw LibraryError(loaderError(m_fileName + QStringLiteral(": undefined symbol: ") +
                                       QString::fromLatin1(name)));
    return address;
}

} // namespace os
