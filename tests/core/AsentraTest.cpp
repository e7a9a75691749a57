/*
 * Tests how Varios finds and calls the direct-posting library Asentra.so in the program folder.
 * The fixture points the program folder and two environment variables at temporary folders. A test
 * library copied there writes the thirteen arguments it receives to a log file and returns the
 * result it is told to. The checks cover the arguments, the order they arrive in, the single
 * notice for each kind of failure, and that the library is mapped into the process only during a
 * call. A failed posting ends the operation by throwing ui::SilentAbort.
 */
#include "Dialogos.h"
#include "Varios.h"

#include "TempFolder.h"

#include "os/Biblioteca.h"
#include "os/Folders.h"
#include "seam/SilentAbort.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The program folder in a temporary folder, with or without a library named Asentra.so, and a
// file where the stand-in writes the arguments it received.
class AsentraTest : public ::testing::Test {
protected:
    // ASENTRA_DOBLE_RESULTADO is unset so every test starts with the library returning 1.
    void SetUp() override
    {
        os::setProgramFolder(programa.path());
        qputenv("ASENTRA_DOBLE_REGISTRO", registro.toLocal8Bit());
        qunsetenv("ASENTRA_DOBLE_RESULTADO");
    }
    void TearDown() override
    {
        os::setProgramFolder(QString());
        qunsetenv("ASENTRA_DOBLE_REGISTRO");
        qunsetenv("ASENTRA_DOBLE_RESULTADO");
    }

    void instalar(const char* biblioteca)
    {
        // Installs the given library file under the name Varios looks for; the copy fails if a
        // file is already there.
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(biblioteca), Varios::FicheroAsentra()));
    }

    // Posts the transfer 4711 as the sales window does; true when it went through.
    bool traspasar()
    {
        try {
            Varios::GenerarFicheroTraspasoTevla5SQL(
                3, 12, 5, 1, 4711, "/datos/GESTION.FDB", "servidor:/conta/EMP_2024.FDB",
                "SYSDBA", "masterkey", "SYSDBA", "contraseña-ñ", "V", "V");
            return true;
        } catch (const ui::SilentAbort&) {
            return false;
        }
    }

    // The library is mapped into the process only during a call.
    static bool cargada()
    {
        // /proc/self/maps lists every file mapped into this process, so the library's path appears
        // there only while it is loaded.
        QFile maps("/proc/self/maps");
        if (!maps.open(QIODevice::ReadOnly))
            return false;
        return QString::fromUtf8(maps.readAll()).contains(Varios::FicheroAsentra());
    }

    QStringList recibidos() const
    {
        QFile f(registro);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // One argument per line; SkipEmptyParts drops the trailing newline's empty entry.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    test::TempFolder programa;
    test::TempFolder trabajo;
    const QString registro = trabajo.file("argumentos.txt");
};

// Check, load and call each unload the library afterwards. The password with non-ASCII characters
// must reach the library unchanged.
TEST_F(AsentraTest, TheLibraryReceivesTheThirteenArgumentsInOrder)
{
    instalar(ASENTRA_DOBLE);
    {
        const os::Biblioteca abierta(Varios::FicheroAsentra());
        // Proves the probe can see a loaded library, so the later false results do mean it was
        // unloaded.
        ASSERT_TRUE(cargada());   // the probe sees a loaded library
    }
    EXPECT_TRUE(Varios::ComprobarExisteAsentra());
    EXPECT_FALSE(cargada());
    ui::GuionDialogos guion;   // nothing is shown
    EXPECT_TRUE(traspasar());
    EXPECT_FALSE(cargada());
    EXPECT_EQ(recibidos(), (QStringList{"3", "12", "5", "1", "4711", "/datos/GESTION.FDB",
                                        "servidor:/conta/EMP_2024.FDB", "SYSDBA", "masterkey",
                                        "SYSDBA", "contraseña-ñ", "V", "V"}));
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

// Each failure shows one notice naming the file and ends the transfer. A return of 0 gets
// Travesan's notice. A return of 2 gets none, because the library has already told the user. The
// library is always unloaded afterwards.
TEST_F(AsentraTest, FailuresAreToldNamingTheFileAndEndTheOperation)
{
    struct Caso {
        const char* nombre;
        const char* biblioteca;   // installed as Asentra.so; nullptr: none
        const char* resultado;    // what the stand-in answers
        QString texto;            // Travesan's notice (empty: none)
        bool comprobada;          // ComprobarExisteAsentra
        bool llamada;             // the export ran
    };
    const QString fichero = programa.path() + "/Asentra.so";
    const QString fin = "\r\n\r\nEl traspaso no se ha contabilizado en Tevla5 SQL.";
    const Caso casos[] = {
        {"missing library", nullptr, nullptr,
         "No se ha podido cargar la librería de traspaso directo " + fichero + "." + fin, false,
         false},
        {"library without the export", ASENTRA_SIN_EXPORTACION, nullptr,
         "La librería de traspaso directo " + fichero + " no contiene la función AbrirBaseDeDatos."
             + fin,
         false, false},
        {"library that could not post", ASENTRA_DOBLE, "0",
         "La librería de traspaso directo " + fichero + " no ha podido contabilizar el traspaso."
             + fin,
         true, true},
        // One failure, one notice: the library's own told the user why.
        {"library that could not post and said why", ASENTRA_DOBLE, "2", {}, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Removing the installed file and the log makes each case start with no library and no
        // recorded call.
        QFile::remove(fichero);
        QFile::remove(registro);
        if (caso.biblioteca)
            instalar(caso.biblioteca);
        if (caso.resultado)
            qputenv("ASENTRA_DOBLE_RESULTADO", caso.resultado);
        EXPECT_EQ(Varios::ComprobarExisteAsentra(), caso.comprobada);

        ui::GuionDialogos guion;
        test::Notificaciones notificaciones(guion);
        EXPECT_FALSE(traspasar());
        EXPECT_FALSE(cargada());
        EXPECT_EQ(notificaciones.vistas,
                  caso.texto.isEmpty()
                      ? QList<test::Notificacion>{}
                      : (QList<test::Notificacion>{
                            {"FormDialogoAviso", "Traspaso directo a Tevla5 SQL", caso.texto, {}}}));
        // The log holds 13 lines only when the exported function ran.
        EXPECT_EQ(recibidos().size(), caso.llamada ? 13 : 0);
        // No notice may contain either password that was passed to the library.
        for (const test::Notificacion& n : notificaciones.vistas)
            EXPECT_FALSE(n.texto.contains("contraseña-ñ") || n.texto.contains("masterkey"));
        // Unset so a result set for this case does not carry over into the next one.
        qunsetenv("ASENTRA_DOBLE_RESULTADO");
    }
}

} // namespace
