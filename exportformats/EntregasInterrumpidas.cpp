#include "EntregasInterrumpidas.h"

#include "CausaError.h"
#include "CausaErrorFirebird.h"
#include "ConjuntoAnterior.h"
#include "EsperaEjecucion.h"
#include "FicheroTexto.h"
#include "MarcasTraspaso.h"
#include "ModuloDatos.h"

#include "os/AtomicFileSet.h"
#include "os/DeliveryLock.h"
#include "os/InterruptedDeliveries.h"
#include "fb/Error.h"
#include "ui/LockWait.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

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

const QString kNadaEntregado =
    QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como contabilizado.");

// Why the documents of a run that died with its files in place could not be marked, in
// Spanish, and the engine's own words, when it gave any, for the notice's detail.
std::pair<QString, QString> causaSinMarcar(const std::exception& e)
{
    if (dynamic_cast<const FilasTraspasoAnteriorEnUso*>(&e))
        return {QStringLiteral("otro usuario ha tenido en uso alguno de sus documentos durante toda la espera."), {}};
    const QString rechazo = QStringLiteral("la base de datos no lo ha permitido.");
    if (const auto* error = dynamic_cast<const fb::Error*>(&e)) {
        QString causa = CausaErrorFirebird(*error).value_or(rechazo);
        // The sentence goes on after the colon: its first word in lower case.
        if (!causa.isEmpty())
            causa[0] = causa[0].toLower();
        return {causa, error->message()};
    }
    return {rechazo, QString::fromUtf8(e.what())};
}

// The wait of a dead run's finish: the run's own, or none.
ui::LockWait esperaTerminar(EsperaEjecucion* Espera, std::optional<std::chrono::milliseconds> Paciencia)
{
    const QString texto = QStringLiteral("Esperando a que otro usuario termine de usar los documentos de un "
                                         "traspaso anterior que no llegó a terminar…");
    if (Espera)
        return Espera->Esperar(TipoEspera::Marcas, texto, Paciencia);
    return ui::LockWait(nullptr, texto, Paciencia.value_or(ParametrosEspera().PacienciaMarcas));
}

// The run of a set found standing in the folder is finished: its documents marked, or left
// for the program of their own database.
FinTraspasoAnterior terminarTraspasoDelConjunto(const os::DeliveryLock& Bloqueo, const os::InterruptedSet& Conjunto,
                                                EsperaEjecucion* Espera,
                                                std::optional<std::chrono::milliseconds> Paciencia)
{
    if (!Datos)
        return FinTraspasoAnterior::Ajeno;
    FinTraspasoAnterior fin = FinTraspasoAnterior::Ajeno;
    try {
        ui::LockWait espera = esperaTerminar(Espera, Paciencia);
        fin = TerminarTraspasoAnterior(Datos->IBDatabase, Conjunto.runTag, espera);
    } catch (const EjecucionDetenida&) {
        throw;
    } catch (const std::exception& e) {
        const auto [causa, detalle] = causaSinMarcar(e);
        const QString aviso =
            QStringLiteral("En la carpeta de enlace %1 hay un traspaso anterior que no llegó a terminar (%2): "
                           "sus ficheros ya están entregados, pero no se han podido marcar sus documentos "
                           "como contabilizados: ")
                .arg(QDir::toNativeSeparators(Bloqueo.folder()), ficherosDelConjunto(Conjunto))
            + causa + CRLF + kNadaEntregado
            + QStringLiteral(" Vuelva a intentarlo: el próximo traspaso marcará esos documentos.");
        throw TraspasoAnteriorSinMarcar(detalle.isEmpty() ? aviso : TextoConDetalle(aviso, detalle));
    }
    if (fin == FinTraspasoAnterior::Ajeno || fin == FinTraspasoAnterior::Ilegible)
        return fin;
    try {
        os::removeSetRecord(Bloqueo, Conjunto.record);
    } catch (const os::FileError&) {
        // A record that stays is found again, and its run then found marked.
    }
    return fin;
}

// The notice of a record that could not be followed: which set stands there, why its
// documents may go out twice, and what was done with the record.
QString avisoRegistroIlegible(const QString& Carpeta, const os::InterruptedSet& Conjunto)
{
    const QString registro = nombre(Conjunto.record);
    QString motivo;
    switch (Conjunto.fault) {
    case os::InterruptedSet::Fault::TooLarge:
        motivo = QStringLiteral("es demasiado grande para ser un registro de entrega y no se ha leído");
        break;
    case os::InterruptedSet::Fault::Unreadable:
        motivo = QStringLiteral("es del usuario %1 y este usuario no tiene permiso para leerlo").arg(Conjunto.owner);
        break;
    case os::InterruptedSet::Fault::Damaged:
    case os::InterruptedSet::Fault::None:
        motivo = QStringLiteral("está dañado");
        break;
    }
    const QString ficheros = Conjunto.targets.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(ficherosDelConjunto(Conjunto));
    const QString queda =
        Conjunto.fault == os::InterruptedSet::Fault::Unreadable
            ? QStringLiteral("El registro sigue en la carpeta: pida a ese usuario que haga un traspaso a esta carpeta, "
                             "que lo terminará, o que lo borre si no tiene ninguna entrega en curso.")
            : QStringLiteral("Se ha quitado el registro: el próximo traspaso a esta carpeta se hará como siempre.");
    return QStringLiteral("En la carpeta de enlace %1 hay un traspaso anterior que no llegó a terminar%2, pero su "
                          "registro (%3) %4: no se puede saber si sus ficheros llegaron a entregarse ni qué "
                          "documentos llevaban.")
               .arg(QDir::toNativeSeparators(Carpeta), ficheros, registro, motivo)
           + CRLF
           + QStringLiteral("Sus documentos no se han marcado como contabilizados: si esos ficheros ya se han "
                            "importado en la contabilidad, volver a traspasar esos documentos los entregaría dos "
                            "veces. Compruébelo en la contabilidad antes de volver a traspasarlos.")
           + CRLF + kNadaEntregado + CRLF + queda;
}

} // namespace

EntregasAnteriores TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo, EsperaEjecucion* Espera,
                                                 std::optional<std::chrono::milliseconds> Paciencia)
{
    std::vector<os::InterruptedSet> conjuntos;
    try {
        conjuntos = os::recoverInterruptedDeliveries(Bloqueo);
    } catch (const os::FileError& e) {
        throw ErrorEntrega(e.path(), CausaError(e));
    }
    const QString& carpeta = Bloqueo.folder();
    EntregasAnteriores hallados;
    QStringList ilegibles;
    for (os::InterruptedSet& c : conjuntos) {
        const bool deUnTraspaso = !c.runTag.isEmpty();
        if (deUnTraspaso && c.fault == os::InterruptedSet::Fault::None) {
            switch (terminarTraspasoDelConjunto(Bloqueo, c, Espera, Paciencia)) {
            case FinTraspasoAnterior::Marcado:
                hallados.Terminados.push_back(*MarcasTraspaso::DeTexto(c.runTag));
                break;
            case FinTraspasoAnterior::YaMarcado:
                continue;
            case FinTraspasoAnterior::Ajeno:
                for (const QString& t : c.targets)
                    hallados.Ajenos << nombre(t);
                continue;
            case FinTraspasoAnterior::Ilegible:
                // Its record reads whole, but its marks do not: as a damaged record.
                c.fault = os::InterruptedSet::Fault::Damaged;
                break;
            }
        }
        if (c.fault != os::InterruptedSet::Fault::None) {
            ilegibles << avisoRegistroIlegible(carpeta, c);
            if (c.fault != os::InterruptedSet::Fault::Unreadable) {
                try {
                    os::removeSetRecord(Bloqueo, c.record);
                } catch (const os::FileError&) {
                    // Found again next time, and told again.
                }
            }
            continue;
        }
        const QString que =
            c.completed ? QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como están.")
                        : QStringLiteral("Se han vuelto a dejar los ficheros que había antes de ese traspaso.");
        const QString documentos =
            deUnTraspaso ? QStringLiteral("Sus documentos se han marcado ahora como contabilizados, como parte "
                                          "de ese traspaso, y no se vuelven a traspasar.")
                         : QStringLiteral("Sus documentos no se marcaron como contabilizados.");
        hallados.Avisos << QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que "
                                          "no llegó a terminar (%2).")
                                   .arg(QDir::toNativeSeparators(carpeta), ficherosDelConjunto(c))
                               + CRLF + que + CRLF + documentos;
    }
    hallados.Avisos += TerminarConjuntosGuardadosInterrumpidos(carpeta);
    // Nothing more goes into the folder until the bookkeeper has read it: one notice, with what
    // else was found.
    if (!ilegibles.isEmpty())
        throw TraspasoAnteriorSinMarcar((hallados.Avisos + ilegibles).join(CRLF + CRLF));
    return hallados;
}

void ExigirSinConjuntosAjenos(const QString& Carpeta, const QStringList& Fijos, const QStringList& Ajenos)
{
    QStringList enPie;
    for (const QString& f : Ajenos)
        if (Fijos.contains(f, Qt::CaseInsensitive) && QFileInfo(QDir(Carpeta).filePath(f)).isFile())
            enPie << f;
    if (enPie.isEmpty())
        return;
    throw TraspasoAnteriorSinMarcar(
        QStringLiteral("En la carpeta de enlace %1 están los ficheros de un traspaso de otra empresa que no llegó a "
                       "terminar (%2): sus documentos aún no se han marcado como contabilizados en esa empresa, y su "
                       "próximo traspaso a esta carpeta lo hará. Esos ficheros no se guardan aparte como los de un "
                       "traspaso anterior: esa empresa volvería a traspasar sus documentos.")
            .arg(QDir::toNativeSeparators(Carpeta), enPie.join(QStringLiteral(", ")))
        + CRLF + kNadaEntregado
        + QStringLiteral(" Haga antes un traspaso de esa empresa a esta carpeta, o importe esos ficheros en la "
                         "contabilidad, y vuelva a intentarlo."));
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
