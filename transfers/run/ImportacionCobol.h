#pragma once

#include <QString>
#include <QStringList>

// The accounting product's COBOL import ("runcobol.exe" with "VOLCATEV.COB"), started after a
// window wrote a Tevla5 file with "Traspaso Directo". The import is outside the program.
namespace ImportacionCobol {

// Where a window looks for the importer.
enum class Carpeta {
    // The invoice windows: runcobol.exe of the link folder, run in the link folder.
    Enlace,
    // The cash-side windows: the accounting product's folder, found in the link folder (below),
    // searched as typed or upper-cased.
    Tevla5,
    Tevla5Mayusculas
};

struct Arranque {
    QString Programa;        // the folder + "runcobol.exe"
    QStringList Argumentos;  // "VOLCATEV.COB", "A=", the transfer file
    QString Carpeta;         // where it runs
};

// The accounting product's folder is "C:\Tevla5\" unless the link folder names "TEVLA5": then
// it is the link folder cut just after the character that follows that word ("D:\TEVLA5\ENLACE"
// gives "D:\TEVLA5\"). Mayusculas searches the upper-cased folder text (the windows whose rule
// says so); otherwise the search is case-sensitive.
Arranque Preparar(const QString& CarpetaEnlace, const QString& Fichero, bool Mayusculas);
Arranque Preparar(const QString& CarpetaEnlace, const QString& Fichero, Carpeta Donde);

// Starts it through os::lanzador() without waiting; a program that does not start is told to
// the user (Varios::Aviso: the cause in Spanish, that the file was delivered, and what became
// of its documents: with `DocumentosMarcados` the window already marked them, so the file must
// be imported by hand; otherwise they will be offered again) and the run goes on: the file
// stays delivered.
void Iniciar(const QString& CarpetaEnlace, const QString& Fichero, Carpeta Donde,
             bool DocumentosMarcados);

} // namespace ImportacionCobol
