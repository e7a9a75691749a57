#include "ImportacionCobol.h"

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
    try {
        os::lanzador().start(a.Programa, a.Argumentos, a.Carpeta);
    } catch (const std::exception& e) {
        Varios::Aviso(QStringLiteral("No se pudo iniciar la importación de Tevla5.\r\n")
                      + QString::fromUtf8(e.what()));
    }
}

} // namespace ImportacionCobol
