/*
 * Tests the text file writer. Records are written in Windows-1252, and each is closed by CR LF.
 * Until Entregar the target keeps its earlier content, and destroying the writer without Entregar
 * leaves that content and no extra file. Line breaks inside a record become blanks, and a
 * destination whose folder cannot hold the file fails at construction with an ErrorEntrega naming
 * it.
 */
#include "FicheroTexto.h"

#include "TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(FicheroTexto, RecordsAreCp1252WithCrLfAndReplaceTheTargetOnlyWhenDelivered)
{
    test::TempFolder carpeta;
    const QString destino = carpeta.file("VENTAS.TXT");
    test::writeFile(destino, "ANTERIOR\r\n");
    {
        FicheroTexto f(destino);
        f.Escribir(QStringLiteral("Año ñ €"));
        // An empty record still counts toward Registros and still writes its CR LF, so two calls
        // give 2 records.
        f.Escribir(QString());
        EXPECT_EQ(test::readFile(destino), "ANTERIOR\r\n");   // the target is untouched while writing
        f.Entregar();
        EXPECT_EQ(f.Registros(), 2);
    }
    // The expected bytes are the Windows-1252 form of the record, one byte per character, followed
    // by a bare CR LF for the empty record.
    EXPECT_EQ(test::readFile(destino), QByteArray("A\xF1o \xF1 \x80\r\n\r\n"));
    // After delivery only the target is left in the folder, hidden files included.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"VENTAS.TXT"});
}

TEST(FicheroTexto, ALineBreakInsideARecordIsWrittenAsABlank)
{
    test::TempFolder carpeta;
    const QString destino = carpeta.file("VENTAS.TXT");
    FicheroTexto f(destino);
    f.Escribir(QStringLiteral("CALLE\r\nMAYOR\n1\rB"));
    f.Entregar();
    // Each break character is replaced on its own, so CR LF becomes two blanks and a lone LF or CR
    // one.
    EXPECT_EQ(test::readFile(destino), QByteArray("CALLE  MAYOR 1 B\r\n"));
}

TEST(FicheroTexto, AFileNotDeliveredLeavesTheEarlierOneAndNoTemporaryFile)
{
    test::TempFolder carpeta;
    const QString destino = carpeta.file("VENTAS.TXT");
    test::writeFile(destino, "ANTERIOR\r\n");
    {
        FicheroTexto f(destino);
        f.Escribir("NUEVO");
        // A failure before Entregar: the writer throws past it.
    }
    // Destruction without delivery keeps the earlier content and removes whatever was written
    // meanwhile, as the next check shows.
    EXPECT_EQ(test::readFile(destino), "ANTERIOR\r\n");
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"VENTAS.TXT"});
}

TEST(FicheroTexto, AFolderThatCannotHoldTheFileIsAnErrorNamingTheFile)
{
    // A path through a plain file cannot be written whatever the user's rights.
    test::TempFolder carpeta;
    test::writeFile(carpeta.file("fichero"), "x");
    // The second path fails as well, so the writer does not create missing folders.
    for (const QString& destino :
         {carpeta.file("fichero/VENTAS.TXT"), carpeta.file("no/existe/VENTAS.TXT")}) {
        SCOPED_TRACE(destino.toStdString());
        try {
            FicheroTexto f(destino);
            FAIL() << "created";
        } catch (const ErrorEntrega& e) {
            EXPECT_EQ(e.Fichero(), destino);
            // Only the fixed prefix, the path and the CR LF that follows are checked; the rest of
            // the message may vary.
            EXPECT_TRUE(e.Mensaje().startsWith("Error al grabar el fichero " + destino + "\r\n"))
                << e.Mensaje().toStdString();
        }
    }
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fichero"});
}

} // namespace
