/*
 * Checks the dynamic library wrapper against the system loader. A loaded module answers a call. A
 * missing symbol gives null from findSymbol, but symbol throws a LibraryError that names it.
 * Leaving the scope unloads the module, and a move leaves only the target holding it. A missing
 * file or a file that is not a library throws with the loader's message.
 */
#include "os/Biblioteca.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const QString kModule = QStringLiteral(TRAVESAN_TEST_MODULE);

bool isLoaded(const QString& path)
{
    // RTLD_NOLOAD only reports a module already in the process and loads nothing. The dlclose on
    // success drops the reference that dlopen added, so the check itself never keeps the module
    // loaded.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

TEST(Biblioteca, LoadsCallsAndUnloads)
{
    {
        const os::Biblioteca library(kModule);
        EXPECT_EQ(isLoaded(kModule), true);
        const auto answer = library.function<int(int)>("travesanTestModuleAnswer");
        EXPECT_EQ(answer(20), 41);
        EXPECT_EQ(library.findSymbol("AbrirBaseDeDatos"), nullptr);
        try {
            library.symbol("AbrirBaseDeDatos");
            FAIL() << "no LibraryError";
        } catch (const os::LibraryError& e) {
            EXPECT_NE(std::string(e.what()).find("AbrirBaseDeDatos"), std::string::npos) << e.what();
        }
    }
    // The library object went out of scope above, so its destructor must have unloaded the module.
    EXPECT_EQ(isLoaded(kModule), false);
}

TEST(Biblioteca, MovingKeepsOneOwner)
{
    os::Biblioteca first(kModule);
    os::Biblioteca second(std::move(first));
    EXPECT_EQ(first.findSymbol("travesanTestModuleAnswer"), nullptr);
    EXPECT_NE(second.findSymbol("travesanTestModuleAnswer"), nullptr);
    EXPECT_THROW(first.symbol("travesanTestModuleAnswer"), os::LibraryError);
}

TEST(Biblioteca, MissingOrBrokenFilesThrowTheLoadersText)
{
    test::TempFolder dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("Asentra.so"));
    try {
        os::Biblioteca library(missing);
        FAIL() << "no LibraryError";
    } catch (const os::LibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }

    const QString broken = QDir(dir.path()).filePath(QStringLiteral("Roto.so"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("esto no es una biblioteca");
    file.close();
    EXPECT_THROW(os::Biblioteca{broken}, os::LibraryError);
}

} // namespace
