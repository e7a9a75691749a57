/*
 * Builds the notices shown to the bookkeeper about transfers that stopped partway, leaving files
 * in a link folder. Each function fills its placeholders with the folder path in the platform's
 * separators and the bare file names joined by commas. It then appends fixed sentences, each on
 * its own CRLF-separated line. The functions share only the constants and helpers below, and each
 * returns one finished text.
 */
#include "TextosConjuntosInterrumpidos.h"

#include "os/InterruptedDeliveries.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Line break placed between the sentences of each notice.
const QString kSalto = QStringLiteral("\r\n");

// Used only by the partial-set notice, to say that no file was delivered and nothing was marked as
// posted.
const QString kNadaSeHaEntregado =
    QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como contabilizado.");

// Keeps only the name, so "C:/enlace/a.txt" gives "a.txt".
QString nombreDe(const QString& ruta)
{
    return QFileInfo(ruta).fileName();
}

// For {"x/a.txt", "x/b.txt"} this gives "a.txt, b.txt", and an empty list gives an empty string.
QString lista(const QStringList& Ficheros)
{
    QStringList n;
    for (const QString& f : Ficheros)
        n << nombreDe(f);
    return n.join(QStringLiteral(", "));
}

// Forward slashes become the platform's separator, so on Windows "C:/enlace" is shown as
// "C:\enlace".
QString carpeta(const QString& Carpeta)
{
    return QDir::toNativeSeparators(Carpeta);
}

} // namespace

QString AvisoConjuntoTerminado(const QString& Carpeta, const os::InterruptedSet& Conjunto)
{
    // The checks run in order: completed wins over restoredEarlier. The files are said to be
    // removed only when neither flag is set.
    const QString que =
        Conjunto.completed          ? QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como están.")
        : Conjunto.restoredEarlier ? QStringLiteral("Se han vuelto a dejar los ficheros que había antes de ese traspaso.")
                                    : QStringLiteral("Sus ficheros no llegaron a entregarse y se han quitado.");
    // A run's documents are no business of the folder's: the company's database finishes or
    // undoes the run, and says so itself.
    const QString documentos = QStringLiteral("Sus documentos no se marcaron como contabilizados.");
    // The two-argument arg fills %1 and %2 in one pass, so a "%2" inside the folder path is not
    // replaced by the file list.
    return QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que no llegó a terminar "
                          "(%2).")
               .arg(carpeta(Carpeta), lista(Conjunto.targets))
           + kSalto + que + kSalto + documentos;
}

// Unlike the notice for a recorded set, this one says the documents were marked just now and will
// not be transferred again.
QString AvisoEntregaTerminada(const QString& Carpeta, const QStringList& Ficheros)
{
    return QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que no llegó a terminar "
                          "(%2).")
               .arg(carpeta(Carpeta), lista(Ficheros))
           + kSalto + QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como están.") + kSalto
           + QStringLiteral("Sus documentos se han marcado ahora como contabilizados, como parte de ese traspaso, y "
                            "no se vuelven a traspasar.");
}

// %1 is the folder, %2 the files still there and %3 the missing ones. The notice says no transfer
// is made while the partial set remains.
QString AvisoEntregaIncompleta(const QString& Carpeta, const QStringList& EnPie, const QStringList& Faltan)
{
    return QStringLiteral("En la carpeta de enlace %1 están solo algunos ficheros de un traspaso anterior que no llegó "
                          "a terminar: están %2, y faltan %3. La contabilidad no debe recibir ese traspaso a medias.")
               .arg(carpeta(Carpeta), lista(EnPie), lista(Faltan))
           + kSalto + kNadaSeHaEntregado + kSalto
           + QStringLiteral("Mientras esos ficheros sigan en la carpeta no se hará ningún traspaso. Bórrelos de la "
                            "carpeta sin importarlos y vuelva a hacer el traspaso: se le preguntará qué se hizo con "
                            "ellos, y sus documentos se traspasarán de nuevo.");
}

// The text spells out what Yes, No and Cancel each do with the run's documents.
QString PreguntaConjuntoRetirado(const QString& Carpeta, const QStringList& Ficheros)
{
    return QStringLiteral("En la carpeta de enlace %1 estaban los ficheros de un traspaso anterior que no llegó a "
                          "terminar (%2), y ya no están.")
               .arg(carpeta(Carpeta), lista(Ficheros))
           + kSalto + QStringLiteral("¿Se han importado esos ficheros en la contabilidad?") + kSalto
           + QStringLiteral("Sí: sus documentos se marcan como contabilizados y no se vuelven a traspasar.") + kSalto
           + QStringLiteral("No (se borraron sin importarlos): sus documentos se traspasan con este traspaso.") + kSalto
           + QStringLiteral("Cancelar: no se traspasa nada, y se volverá a preguntar.");
}
