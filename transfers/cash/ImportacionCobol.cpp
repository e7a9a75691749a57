/*
 * Works out how to start the accounting product's COBOL import for a transfer file, and starts it.
 * Preparar derives the program, its arguments and its working folder from the link folder, and
 * Iniciar launches them without waiting.
 */
#include "ImportacionCobol.h"

#include "Varios.h"

#include "os/Lanzador.h"

namespace ImportacionCobol {

Arranque Preparar(const QString& CarpetaEnlace, const QString& Fichero, bool Mayusculas)
{
    const QString busqueda = Mayusculas ? CarpetaEnlace.toUpper() : CarpetaEnlace;
    const qsizetype p = busqueda.indexOf(QLatin1String("TEVLA5"));
    // With Mayusculas, the position found in the upper-cased text cuts the original text, so
    // "d:\tevla5\enlace" gives "d:\tevla5\" and keeps its case.
    const QString carpeta = p < 0 ? QStringLiteral("C:\\Tevla5\\") : CarpetaEnlace.left(p + 7);
    // The file path takes "/" when the link folder has any "/": "D:/TEVLA5/ENLACE" and "X.TXT"
    // give "D:/TEVLA5/ENLACE/X.TXT".
    const QChar separador = CarpetaEnlace.contains(QLatin1Char('/')) ? QLatin1Char('/')
                                                                     : QLatin1Char('\\');
    return {carpeta + QStringLiteral("runcobol.exe"),
            {QStringLiteral("VOLCATEV.COB"), QStringLiteral("A="),
             CarpetaEnlace + separador + Fichero},
            carpeta};
}

void Iniciar(const QString& CarpetaEnlace, const QString& Fichero, bool Mayusculas)
{
    const Arranque a = Preparar(CarpetaEnlace, Fichero, Mayusculas);
    try {
        os::lanzador().start(a.Programa, a.Argumentos, a.Carpeta);
    } catch (const os::LaunchError& e) {
        Varios::Aviso(QStringLiteral("No se pudo iniciar la importación de Tevla5.\r\n")
                      + QString::fromUtf8(e.what()));
    }
}

} // namespace ImportacionCobol
