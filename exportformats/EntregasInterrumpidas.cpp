#include "EntregasInterrumpidas.h"

#include "CausaError.h"
#include "ConjuntoAnterior.h"
#include "FicheroTexto.h"
#include "MarcasTraspaso.h"
#include "ModuloDatos.h"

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

QString ficherosDelConjunto(const os::InterruptedSet& Conjunto)
{
    QStringList ficheros;
    for (const QString& f : Conjunto.targets)
        ficheros << nombre(f);
    return ficheros.join(QStringLiteral(", "));
}

// The run of a set found standing in the folder is finished: its documents marked, or left
// for the program of their own database. Whether it is to be told.
bool terminarTraspasoDelConjunto(const os::DeliveryLock& Bloqueo, const os::InterruptedSet& Conjunto,
                                 int EsperaFilas)
{
    if (!Datos)
        return false;
    FinTraspasoAnterior fin = FinTraspasoAnterior::Ajeno;
    try {
        fin = TerminarTraspasoAnterior(Datos->IBDatabase, Conjunto.runTag, EsperaFilas);
    } catch (const std::exception& e) {
        throw TraspasoAnteriorSinMarcar(
            QStringLiteral("En la carpeta de enlace %1 hay un traspaso anterior que no llegó a terminar (%2): "
                           "sus ficheros ya están entregados, pero no se han podido marcar sus documentos "
                           "como contabilizados:")
                .arg(QDir::toNativeSeparators(Bloqueo.folder()), ficherosDelConjunto(Conjunto))
            + CRLF + QString::fromUtf8(e.what()) + CRLF
            + QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada más como contabilizado. "
                             "Vuelva a intentarlo: el próximo traspaso marcará esos documentos."));
    }
    if (fin == FinTraspasoAnterior::Ajeno)
        return false;
    try {
        os::removeSetRecord(Bloqueo, Conjunto.record);
    } catch (const os::FileError&) {
        // A record that stays is found again, and its run then found marked.
    }
    return fin == FinTraspasoAnterior::Marcado;
}

} // namespace

QStringList TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo, int EsperaFilas)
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
        const bool deUnTraspaso = !c.runTag.isEmpty();
        if (deUnTraspaso && !terminarTraspasoDelConjunto(Bloqueo, c, EsperaFilas))
            continue;
        const QString que =
            c.completed ? QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como están.")
                        : QStringLiteral("Se han vuelto a dejar los ficheros que había antes de ese traspaso.");
        const QString documentos =
            deUnTraspaso ? QStringLiteral("Sus documentos se han marcado ahora como contabilizados, como parte "
                                          "de ese traspaso, y no se vuelven a traspasar.")
                         : QStringLiteral("Sus documentos no se marcaron como contabilizados.");
        avisos << QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que "
                                 "no llegó a terminar (%2).")
                          .arg(QDir::toNativeSeparators(carpeta), ficherosDelConjunto(c))
                      + CRLF + que + CRLF + documentos;
    }
    return avisos + TerminarConjuntosGuardadosInterrumpidos(carpeta);
}

TraspasoAnteriorSinMarcar::TraspasoAnteriorSinMarcar(const QString& Mensaje)
    : std::runtime_error(Mensaje.toStdString())
{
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
