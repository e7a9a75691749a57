#pragma once

#include <QString>

#include <stdexcept>

namespace os {

// A library could not be loaded or lacks a symbol; what() is the dynamic loader's own text.
class LibraryError : public std::runtime_error {
public:
    explicit LibraryError(const QString& message);
};

// A shared library loaded for as long as the object lives (dlopen on construction, dlclose in
// the destructor). Move-only; a moved-from Biblioteca holds nothing. Pointers taken from it are
// valid only while it lives.
class Biblioteca {
public:
    // `fileName` should be a path: a bare name is looked for in the loader's search path, not
    // beside the program. All symbols are bound at load, so a library with an unresolved
    // reference fails here and not at its first call. Throws LibraryError.
    explicit Biblioteca(const QString& fileName);
    ~Biblioteca();
    Biblioteca(Biblioteca&& other) noexcept;
    Biblioteca& operator=(Biblioteca&& other) noexcept;
    Biblioteca(const Biblioteca&) = delete;
    Biblioteca& operator=(const Biblioteca&) = delete;

    const QString& fileName() const { return m_fileName; }

    // The address of an exported symbol, nullptr when the library does not export it.
    void* findSymbol(const char* name) const noexcept;
    // The same, throwing LibraryError when it is not exported.
    void* symbol(const char* name) const;

    // An exported function as its C signature, e.g. function<int(int)>("Suma").
    template <class Signature>
    Signature* function(const char* name) const
    {
        return reinterpret_cast<Signature*>(symbol(name));
    }

private:
    void unload() noexcept;

    QString m_fileName;
    void* m_handle = nullptr;
};

} // namespace os
