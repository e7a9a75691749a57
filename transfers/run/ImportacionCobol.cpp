/*
 * Builds the command line of the accounting product's importer for a delivered transfer file and
 * starts it, telling the user why when it cannot. Preparar takes the program and working folder
 * either from the link folder itself or from the product folder found in it. Iniciar launches that
 * without waiting. On failure it checks the folder and the program on disk, so it can name a cause
 * before falling back to the system's message.
 */
#include "ImportacionCobol.h"

#include "CausaError.h"
#include "Varios.h"

#include "os/Lanzador.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace ImportacionCobol {

Arranque Preparar(const QString& CarpetaEnlace, const QString& Fichero, bool Mayusculas)
{
    const QString busqueda = Mayusculas ? CarpetaEnlace.toUpper() : CarpetaEnlace;
    // With D:\TEVLA5\ENLACE the word is found at 3 and left(10) keeps D:\TEVLA5\, the word plus
    // the one character after it; the position found in the upper-cased copy cuts the original
    // text.
    const qsizetype p = busqueda.indexOf(QLatin1String("TEVLA5"));
    const QString carpeta = p < 0 ? QStringLiteral("C:\\Tevla5\\") : CarpetaEnlace.left(p + 7);
    const QChar separador = CarpetaEnlace.contains(QLatin1Char('/')) ? QLatin1Char('/')
                                                                     : QLatin1Char('\\');
    return {carpeta + QStringLiteral("runcobol.exe"),
            {QStringLiteral("VOLCATEV.COB"), QStringLiteral("A="),
             CarpetaEnlace + separador + Fichero},
            carpeta};
}

Arranque Preparar(const QString& CarpetaEnlace, const QString& Fichero, Carpeta Donde)
{
    if (Donde != Carpeta::Enlace)
        return Preparar(CarpetaEnlace, Fichero, Donde == Carpeta::Tevla5Mayusculas);
    // Here the program path keeps the folder as given, while the file argument is turned to native
    // separators.
    const QDir enlace(CarpetaEnlace);
    return {enlace.filePath(QStringLiteral("runcobol.exe")),
            {QStringLiteral("VOLCATEV.COB"), QStringLiteral("A="),
             QDir::toNativeSeparators(enlace.filePath(Fichero))},
            CarpetaEnlace};
}

namespace {

// What the importer's start lacked, as the bookkeeper can set it right: its folder, the program
// in it, or the system's cause.
QString causaImportador(const Arranque& a, const QString& causaSistema)
{
    // Backslashes become '/' so the file name is split off whichever separator the path uses.
    const QString programa = QFileInfo(QString(a.Programa).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (!QFileInfo(a.Carpeta).isDir())
        return QStringLiteral("No existe la carpeta %1, donde debe estar el importador de Tevla5 (%2)")
            .arg(QDir::toNativeSeparators(a.Carpeta), programa);
    if (!QFileInfo(a.Programa).isFile())
        return QStringLiteral("No se encuentra el importador de Tevla5 (%1) en la carpeta %2")
            .arg(programa, QDir::toNativeSeparators(a.Carpeta));
    return causaSistema;
}

} // namespace

void Iniciar(const QString& CarpetaEnlace, const QString& Fichero, Carpeta Donde,
             bool DocumentosMarcados)
{
    const Arranque a = Preparar(CarpetaEnlace, Fichero, Donde);
    QString causa;
    try {
        // Only a start that throws reaches the notice; an importer that launches and fails later
        // is not seen here.
        os::lanzador().start(a.Programa, a.Argumentos, a.Carpeta);
        return;
    } catch (const os::LaunchError& e) {
        causa = CausaError(e);
    } catch (const std::exception& e) {
        causa = QString::fromUtf8(e.what());
    }
    // The file is in the link folder already. Documents left unmarked are offered again; marked
    // ones never are, so nothing but the bookkeeper's own import posts them.
    const QString documentos =
        DocumentosMarcados
            ? QStringLiteral(" y sus documentos se han marcado como contabilizados: no se volverán a "
                             "ofrecer en el próximo traspaso. Impórtelo a mano desde Tevla5.")
            : QStringLiteral(", pero sus documentos no se han marcado como contabilizados: se "
                             "volverán a ofrecer en el próximo traspaso.");
    // The last argument is the transfer file's full path, which the notice names.
    Varios::Aviso(QStringLiteral("No se ha podido iniciar la importación de Tevla5.\r\n%1.\r\n\r\n"
                                 "El fichero de traspaso %2 se ha entregado")
                      .arg(causaImportador(a, causa), a.Argumentos.last())
                  + documentos);
}

} // namespace ImportacionCobol
