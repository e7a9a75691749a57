#include "ImportacionCobol.h"

#include "CausaError.h"
#include "Varios.h"

#include "os/Lanzador.h"

#include <QDir>

#include <exception>

namespace ImportacionCobol {

Arranque Preparar(const QString& CarpetaEnlace, const QString& Fichero, bool Mayusculas)
{
    const QString busqueda = Mayusculas ? CarpetaEnlace.toUpper() : CarpetaEnlace;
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
    const QDir enlace(CarpetaEnlace);
    return {enlace.filePath(QStringLiteral("runcobol.exe")),
            {QStringLiteral("VOLCATEV.COB"), QStringLiteral("A="),
             QDir::toNativeSeparators(enlace.filePath(Fichero))},
            CarpetaEnlace};
}

void Iniciar(const QString& CarpetaEnlace, const QString& Fichero, Carpeta Donde)
{
    const Arranque a = Preparar(CarpetaEnlace, Fichero, Donde);
    QString causa;
    try {
        os::lanzador().start(a.Programa, a.Argumentos, a.Carpeta);
        return;
    } catch (const os::LaunchError& e) {
        causa = CausaError(e);
    } catch (const std::exception& e) {
        causa = QString::fromUtf8(e.what());
    }
    // The file is in the link folder already: the bookkeeper can still import it by hand.
    Varios::Aviso(QStringLiteral("No se ha podido iniciar la importación de Tevla5 (%1).\r\n%2.\r\n\r\n"
                                 "El fichero de traspaso %3 se ha entregado: puede importarlo "
                                 "desde Tevla5.")
                      .arg(a.Programa, causa, a.Argumentos.last()));
}

} // namespace ImportacionCobol
