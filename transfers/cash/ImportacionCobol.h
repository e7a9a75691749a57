#pragma once

#include <QString>
#include <QStringList>

// The accounting product's COBOL import, started by the cash-side windows after they wrote a
// Tevla5 file with "Iniciar Traspaso Directo". Nothing is marked on this path: the import is
// outside the program.
namespace ImportacionCobol {

struct Arranque {
    QString Programa;        // program folder + "runcobol.exe"
    QStringList Argumentos;  // "VOLCATEV.COB", "A=", the transfer file
    QString Carpeta;         // where it runs: the program folder
};

// The program folder is "C:\Tevla5\" unless the link folder names "TEVLA5": then it is the link
// folder cut just after the character that follows that word ("D:\TEVLA5\ENLACE" gives
// "D:\TEVLA5\"). Mayusculas searches the upper-cased folder text (the windows whose rule says
// so); otherwise the search is case-sensitive.
Arranque Preparar(const QString& CarpetaEnlace, const QString& Fichero, bool Mayusculas);

// Starts it through os::lanzador() without waiting; a program that does not start is told to
// the user (Varios::Aviso) and the run goes on.
void Iniciar(const QString& CarpetaEnlace, const QString& Fichero, bool Mayusculas);

} // namespace ImportacionCobol
