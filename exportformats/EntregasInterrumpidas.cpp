#include "EntregasInterrumpidas.h"

#include "CausaError.h"
#include "ConjuntoAnterior.h"
#include "FicheroTexto.h"

#include "os/AtomicFileSet.h"
#include "os/DeliveryLock.h"
#include "os/InterruptedDeliveries.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString nombre(const QString& ruta)
{
    return QFileInfo(ruta).fileName();
}

QString contenido(os::TargetHolds holds)
{
    switch (holds) {
    case os::TargetHolds::NewFile: return QStringLiteral("tiene el fichero nuevo");
    case os::TargetHolds::EarlierFile: return QStringLiteral("tiene el fichero anterior");
    case os::TargetHolds::Nothing: return QStringLiteral("no existe");
    case os::TargetHolds::SomethingElse: break;
    }
    return QStringLiteral("tiene un fichero que no es de este traspaso");
}

} // namespace

QStringList TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo)
{
    std::vector<os::InterruptedSet> conjuntos;
    try {
        conjuntos = os::recoverInterruptedDeliveries(Bloqueo);
    } catch (const os::FileError& e) {
        throw ErrorEntrega(e.path(), CausaError(e));
    }
    const QString& carpeta = Bloqueo.folder();
    QStringList avisos;
    for (const os::InterruptedSet& c : conjuntos) {
        QStringList ficheros;
        for (const QString& f : c.targets)
            ficheros << nombre(f);
        const QString que =
            c.completed ? QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como están.")
                        : QStringLiteral("Se han vuelto a dejar los ficheros que había antes de ese traspaso.");
        avisos << QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que "
                                 "no llegó a terminar (%2).")
                          .arg(QDir::toNativeSeparators(carpeta), ficheros.join(QStringLiteral(", ")))
                      + CRLF + que + CRLF
                      + QStringLiteral("Sus documentos no se marcaron como contabilizados.");
    }
    return avisos + TerminarConjuntosGuardadosInterrumpidos(carpeta);
}

QString TextoConjuntoNoRepuesto(const os::SetNotRestored& Error)
{
    QString texto = QStringLiteral("No se han podido volver a dejar los ficheros anteriores:");
    for (const os::TargetState& s : Error.states()) {
        texto += CRLF + QStringLiteral("  - ") + nombre(s.target) + QLatin1Char(' ') + contenido(s.holds);
        if (!s.earlierFileAside.isEmpty())
            texto += QStringLiteral("; el anterior está en ") + QDir::toNativeSeparators(s.earlierFileAside);
    }
    return texto + QLatin1Char('.') + CRLF
           + QStringLiteral("No se ha marcado nada como contabilizado. El próximo traspaso a esta carpeta "
                            "volverá a dejar los ficheros anteriores.");
}
