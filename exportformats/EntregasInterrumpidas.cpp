#include "EntregasInterrumpidas.h"

#include "CausaError.h"
#include "CausaErrorFirebird.h"
#include "ConjuntoAnterior.h"
#include "EsperaEjecucion.h"
#include "FicheroTexto.h"
#include "MarcasTraspaso.h"
#include "MarcasDeLaBase.h"
#include "ModuloDatos.h"
#include "TextosConjuntosInterrumpidos.h"

#include "os/AtomicFileSet.h"
#include "os/DeliveryLock.h"
#include "os/InterruptedDeliveries.h"
#include "os/PendingRun.h"
#include "fb/Error.h"
#include "ui/LockWait.h"

#include <QDir>
#include <QFile>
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

QStringList nombres(const QStringList& Rutas)
{
    QStringList n;
    for (const QString& r : Rutas)
        n << nombre(r);
    return n;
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

// The run of a set found standing in the folder is finished (`terminar`: its documents marked, or
// left for the program of their own database), waiting in the run's wait for rows held elsewhere.
// Throws TraspasoAnteriorSinMarcar naming `Ficheros` when the marks fail.
template <typename Terminar>
auto terminarEnEspera(const QString& Carpeta, const QStringList& Ficheros, EsperaEjecucion* Espera,
                      std::optional<std::chrono::milliseconds> Paciencia, Terminar terminar)
{
    try {
        ui::LockWait espera = esperaTerminar(Espera, Paciencia);
        return terminar(espera);
    } catch (const EjecucionDetenida&) {
        throw;
    } catch (const std::exception& e) {
        const auto [causa, detalle] = causaSinMarcar(e);
        const QString aviso =
            QStringLiteral("En la carpeta de enlace %1 hay un traspaso anterior que no llegó a terminar (%2): "
                           "sus ficheros ya están entregados, pero no se han podido marcar sus documentos "
                           "como contabilizados: ")
                .arg(QDir::toNativeSeparators(Carpeta), Ficheros.join(QStringLiteral(", ")))
            + causa + CRLF + kNadaEntregado
            + QStringLiteral(" Vuelva a intentarlo: el próximo traspaso marcará esos documentos.");
        throw TraspasoAnteriorSinMarcar(detalle.isEmpty() ? aviso : TextoConDetalle(aviso, detalle));
    }
}

FinTraspasoAnterior terminarTraspasoDelConjunto(const os::DeliveryLock& Bloqueo, const os::InterruptedSet& Conjunto,
                                                EsperaEjecucion* Espera,
                                                std::optional<std::chrono::milliseconds> Paciencia)
{
    if (!Datos)
        return FinTraspasoAnterior::Ajeno;
    const FinTraspasoAnterior fin =
        terminarEnEspera(Bloqueo.folder(), nombres(Conjunto.targets), Espera, Paciencia, [&](ui::LockWait& espera) {
            return TerminarTraspasoAnterior(Datos->IBDatabase, Conjunto.runTag, espera);
        });
    if (fin == FinTraspasoAnterior::Ajeno || fin == FinTraspasoAnterior::Ilegible)
        return fin;
    try {
        os::removeSetRecord(Bloqueo, Conjunto.record);
    } catch (const os::FileError&) {
        // A record that stays is found again, and its run then found marked.
    }
    return fin;
}

// The run a key names, finished from what it stored (its record lost or damaged).
FinPorClave terminarPorClave(const QString& Carpeta, const QStringList& Ficheros, const QByteArray& Clave,
                             EsperaEjecucion* Espera, std::optional<std::chrono::milliseconds> Paciencia)
{
    if (!Datos)
        return {FinTraspasoAnterior::Ajeno, {}};
    return terminarEnEspera(Carpeta, Ficheros, Espera, Paciencia, [&](ui::LockWait& espera) {
        return TerminarTraspasoPorClave(Datos->IBDatabase, Clave, espera);
    });
}

void quitarRegistro(const os::DeliveryLock& Bloqueo, const QString& Registro)
{
    try {
        os::removeSetRecord(Bloqueo, Registro);
    } catch (const os::FileError&) {
        // Found again next time, and told again.
    }
}

// The files of a faulty record's set standing at their names now.
QStringList enPie(const QString& Carpeta, const QStringList& Ficheros)
{
    QStringList quedan;
    for (const QString& f : Ficheros)
        if (QFileInfo(QDir(Carpeta).filePath(f)).isFile())
            quedan << f;
    return quedan;
}

// The files standing that still carry the key of a run that died before its marks: each such run
// is finished from what it stored, unless a record of it that could not be followed names files
// of it that do not carry its key (its set did not stand whole: what it delivered cannot be
// told). What is finished or told takes its records along.
void terminarFicherosPendientes(const os::DeliveryLock& Bloqueo, std::vector<os::InterruptedSet>& Danados,
                                EsperaEjecucion* Espera, std::optional<std::chrono::milliseconds> Paciencia,
                                EntregasAnteriores& Hallados, QStringList& Rechazos)
{
    const QString& carpeta = Bloqueo.folder();
    for (const os::PendingRunFiles& p : os::pendingRunsIn(Bloqueo)) {
        std::vector<os::InterruptedSet*> suyos;
        bool entero = true;
        for (os::InterruptedSet& d : Danados) {
            bool suyo = !d.runKey.isEmpty() && d.runKey == p.key;
            for (const QString& t : d.targets)
                suyo = suyo || p.files.contains(nombre(t));
            if (!suyo)
                continue;
            suyos.push_back(&d);
            for (const QString& t : d.targets)
                entero = entero && p.files.contains(nombre(t));
        }
        QStringList ficheros = p.files;
        for (const os::InterruptedSet* d : suyos)
            for (const QString& f : enPie(carpeta, nombres(d->targets)))
                if (!ficheros.contains(f))
                    ficheros << f;
        const FinPorClave fin = entero ? terminarPorClave(carpeta, ficheros, p.key, Espera, Paciencia)
                                       : FinPorClave{FinTraspasoAnterior::Ilegible, {}};
        // A record that tells nothing of its set (a link, a pipe, cut before its names) goes with
        // the run whose files were found and finished; another user's, unread, may be a live run's.
        if (fin.Fin == FinTraspasoAnterior::Marcado)
            for (os::InterruptedSet& d : Danados)
                if (d.fault != os::InterruptedSet::Fault::None && d.fault != os::InterruptedSet::Fault::Unreadable
                    && d.runKey.isEmpty() && d.targets.isEmpty())
                    suyos.push_back(&d);
        const QString registros = RegistrosDeLosConjuntos(suyos);
        switch (fin.Fin) {
        case FinTraspasoAnterior::Ajeno:
            for (const QString& f : p.files)
                if (!Hallados.Ajenos.contains(f))
                    Hallados.Ajenos << f;
            continue;
        case FinTraspasoAnterior::Ilegible:
            Rechazos << AvisoConjuntoIndescifrable(carpeta, ficheros, registros);
            for (os::InterruptedSet* d : suyos)
                d->fault = os::InterruptedSet::Fault::None;
            continue;
        case FinTraspasoAnterior::Marcado:
            Hallados.Terminados.push_back(fin.Marcas);
            Hallados.Avisos << AvisoConjuntoTerminadoSinRegistro(carpeta, p.files, registros);
            break;
        case FinTraspasoAnterior::YaMarcado:
            break;
        }
        for (const QString& f : p.files)
            os::clearPendingRun(QFile::encodeName(QDir(carpeta).filePath(f)));
        for (os::InterruptedSet* d : suyos) {
            quitarRegistro(Bloqueo, d->record);
            d->fault = os::InterruptedSet::Fault::None;
        }
    }
}

// A record that could not be followed and whose run's files carry no key: while files it names
// stand, every delivery is refused; once they are all gone, the bookkeeper says whether they
// were imported (Retirados). A record that names no file that can be found is told and goes
// (another user's unreadable one stays: a run of that user's may still own it).
void tratarRegistroIlegible(const os::DeliveryLock& Bloqueo, const os::InterruptedSet& Conjunto,
                            EntregasAnteriores& Hallados, QStringList& Rechazos)
{
    const QString& carpeta = Bloqueo.folder();
    const QStringList ficheros = nombres(Conjunto.targets);
    const QStringList quedan = enPie(carpeta, ficheros);
    if (!quedan.isEmpty()) {
        Rechazos << AvisoRegistroIlegible(carpeta, Conjunto, quedan);
        return;
    }
    if (!ficheros.isEmpty() && !Conjunto.runKey.isEmpty()) {
        Hallados.Retirados.push_back({Conjunto.record, ficheros, Conjunto.runKey});
        return;
    }
    Rechazos << AvisoRegistroIlegible(carpeta, Conjunto, {});
    if (Conjunto.fault != os::InterruptedSet::Fault::Unreadable)
        quitarRegistro(Bloqueo, Conjunto.record);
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
    std::vector<os::InterruptedSet> danados;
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
            danados.push_back(c);
            continue;
        }
        hallados.Avisos << AvisoConjuntoTerminado(carpeta, c);
    }
    QStringList rechazos;
    terminarFicherosPendientes(Bloqueo, danados, Espera, Paciencia, hallados, rechazos);
    for (const os::InterruptedSet& d : danados)
        if (d.fault != os::InterruptedSet::Fault::None)
            tratarRegistroIlegible(Bloqueo, d, hallados, rechazos);
    hallados.Avisos += TerminarConjuntosGuardadosInterrumpidos(carpeta);
    // Nothing more goes into the folder until the bookkeeper has read it: one notice, with what
    // else was found.
    if (!rechazos.isEmpty())
        throw TraspasoAnteriorSinMarcar((hallados.Avisos + rechazos).join(CRLF + CRLF));
    return hallados;
}

std::optional<MarcasTraspaso> ResolverConjuntoRetirado(const os::DeliveryLock& Bloqueo, const ConjuntoRetirado& Conjunto,
                                                       bool Importados, EsperaEjecucion* Espera)
{
    std::optional<MarcasTraspaso> marcas;
    if (Importados) {
        FinPorClave fin = terminarPorClave(Bloqueo.folder(), Conjunto.Ficheros, Conjunto.Clave, Espera, std::nullopt);
        if (fin.Fin == FinTraspasoAnterior::Ilegible)
            throw TraspasoAnteriorSinMarcar(
                QStringLiteral("No se puede saber qué documentos llevaban los ficheros del traspaso anterior que no "
                               "llegó a terminar (%1), y no se han podido marcar como contabilizados.")
                    .arg(Conjunto.Ficheros.join(QStringLiteral(", ")))
                + CRLF + kNadaEntregado);
        if (fin.Fin == FinTraspasoAnterior::Marcado)
            marcas = std::move(fin.Marcas);
    }
    quitarRegistro(Bloqueo, Conjunto.Registro);
    return marcas;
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
