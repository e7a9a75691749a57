#include "EntregaTraspaso.h"

#include "AvisoBloqueoCarpeta.h"
#include "AvisosDiferidos.h"
#include "CausaError.h"
#include "ConjuntoAnterior.h"
#include "ContextoEjecucion.h"
#include "EntregasInterrumpidas.h"
#include "EsperaEjecucion.h"
#include "FicheroTexto.h"
#include "Formateadores.h"
#include "MarcasTraspaso.h"
#include "TextosConjuntosInterrumpidos.h"
#include "Varios.h"

#include "os/DeferredDeliveryLock.h"
#include "os/DeliveryLock.h"
#include "os/ExclusiveFile.h"
#include "os/FileOperations.h"
#include "os/KeptSet.h"
#include "os/Lanzador.h"
#include "os/TaggedSets.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <chrono>
#include <memory>
#include <optional>
#include <system_error>

namespace {

// How long a delivery waits for another one into the same folder: far longer than any set of
// ours takes, short enough that nobody is kept waiting on a folder a stuck program holds.
constexpr std::chrono::minutes kEsperaCarpeta{1};
// How long the documents of a run that died with its files in place wait to be marked once the
// run holds its own claim: a moment (rows its claim holds never come free: the run then stops
// and the next one marks them). Before the run claims, the run's wait keeps its own patience.
constexpr std::chrono::seconds kEsperaFilasConReclamo{2};

// The folder's lock for this delivery; while another delivery holds it the progress window says
// so and offers "Detener". Throws os::FolderBusy when the wait ends without it, and the writer's
// error when nothing can be written into the folder.
std::unique_ptr<os::DeliveryLock> bloquearCarpeta(AnfitrionTraspaso& Anfitrion, const OpcionesEntrega& Opciones)
{
    const QString texto = QStringLiteral("Esperando a que termine otra entrega en la carpeta ")
                          + QDir::toNativeSeparators(Opciones.Carpeta) + QStringLiteral("…");
    bool esperado = false;
    const auto finEspera = qScopeGuard([&] {
        if (esperado)
            Anfitrion.FinEspera();
    });
    try {
        return std::make_unique<os::DeliveryLock>(Opciones.Carpeta, kEsperaCarpeta, [&] {
            esperado = true;
            return Anfitrion.Esperando(texto);
        });
    } catch (const os::FileError& e) {
        if (Opciones.FalloCarpeta)
            Opciones.FalloCarpeta(e);
        throw ErrorEntrega(Opciones.Destino, CausaError(e));
    }
}

// Under the folder's lock, before anything is put in place: a numbered name another run's file
// stands at is refused.
void exigirNumeradosLibres(const OpcionesEntrega& Opciones)
{
    if (Opciones.Repeticion)
        return;
    const QDir carpeta(Opciones.Carpeta);
    for (const QString& nombre : Opciones.Numerados) {
        const QString ruta = carpeta.filePath(nombre);
        if (os::identityAt(QFile::encodeName(ruta)))
            throw ErrorEntrega(ruta, QStringLiteral("Ya hay en la carpeta de enlace un fichero con ese nombre, "
                                                    "de otro traspaso, y no se sustituye.\r\n"
                                                    "No se ha entregado ningún fichero ni se ha marcado nada "
                                                    "como contabilizado. Compruebe si ese fichero ya se ha "
                                                    "importado, apártelo y vuelva a intentarlo."));
    }
}

QString avisoCarpetaOcupada(const os::FolderBusy& e)
{
    const QString carpeta = QDir::toNativeSeparators(e.folder());
    const QString motivo =
        e.reason() == os::FolderBusy::Reason::Stopped
            ? QStringLiteral("Se ha dejado de esperar a la otra entrega en la carpeta de enlace %1.")
            : QStringLiteral("La otra entrega en la carpeta de enlace %1 no ha terminado en un minuto.");
    return motivo.arg(carpeta) + QStringLiteral("\r\n")
           + QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como "
                            "contabilizado. Vuelva a intentarlo cuando termine la otra entrega.");
}

// A notice of the delivery: shown once the run's claim lets go of its documents (AvisosDiferidos).
void avisarEntrega(const QString& Texto)
{
    AvisoDiferible(QStringLiteral("Aviso"), Texto);
}

// The notice of a failure to take the folder, to finish what earlier deliveries left there or
// to deliver (ErrorEntrega); nothing for any other failure.
std::optional<QString> avisoFalloCarpeta(const std::exception_ptr& Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (const os::FolderBusy& e) {
        return avisoCarpetaOcupada(e);
    } catch (const os::DeliveryLockUnusable& e) {
        return AvisoBloqueoInutilizable(e);
    } catch (const TraspasoAnteriorSinMarcar& e) {
        return e.Mensaje();
    } catch (const EjecucionDetenida&) {
        return AvisoEjecucionDetenida();
    } catch (const ErrorEntrega& e) {
        return e.Mensaje();
    } catch (...) {
        return std::nullopt;
    }
}

// The failures of taking the folder and finishing what earlier deliveries left there, told; any
// other passes. Used where the folder is taken.
template <typename Paso>
auto conCarpetaAvisada(AnfitrionTraspaso& Anfitrion, Paso paso)
{
    try {
        return paso();
    } catch (...) {
        const std::optional<QString> aviso = avisoFalloCarpeta(std::current_exception());
        if (!aviso)
            throw;
        Anfitrion.FinProgreso();
        avisarEntrega(*aviso);
        throw ui::SilentAbort();
    }
}

// The sets of a run whose documents are marked after them keep, in their records, what the run
// marks, until it has: a run that dies first is finished by the next delivery into the folder.
std::unique_ptr<os::TaggedSets> conjuntosDelTraspaso(const AnfitrionTraspaso& Anfitrion,
                                                     const OpcionesEntrega& Opciones,
                                                     const LineasEntregadas& Lineas)
{
    if (Opciones.Repeticion)
        return nullptr;
    const int traspaso = Anfitrion.IdTraspasoContable();
    if (!MarcasDeLaEntrega::De(traspaso))
        return nullptr;
    // The run's key is asked right after its marks, of the same marks.
    auto clave = std::make_shared<QByteArray>();
    return std::make_unique<os::TaggedSets>(
        Opciones.Carpeta,
        [traspaso, &Lineas, clave] {
            MarcasDeLaEntrega* marcas = MarcasDeLaEntrega::De(traspaso);
            if (!marcas)
                return QByteArray();
            const MarcasTraspaso m = marcas->Marcas(Lineas);
            *clave = m.Clave();
            return m.Texto();
        },
        [clave] { return *clave; });
}

QString causa(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ErrorEntrega& e) {
        return e.Mensaje();
    } catch (const os::FileError& e) {
        return QDir::toNativeSeparators(e.path()) + QStringLiteral(": ") + CausaError(e);
    } catch (const os::LaunchError& e) {
        return CausaError(e);
    } catch (const std::system_error& e) {
        return CausaError(e.code());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}

// Asked before the run claims its documents, nothing held: were the files of a dead run whose
// record could not be followed imported? Sí, No or Cancelar.
ui::Boton preguntarConjuntoRetirado(const QString& Carpeta, const ConjuntoRetirado& Retirado)
{
    return ui::pregunta(QStringLiteral("Confirmación"), PreguntaConjuntoRetirado(Carpeta, Retirado.Ficheros),
                        {ui::Boton::Si, ui::Boton::No, ui::Boton::Cancelar}, ui::Boton::Cancelar);
}

// Under the run's claim no question is asked: a set whose files left the folder since the run
// began is refused, and the next run asks.
void exigirSinRetirados(const QString& Carpeta, const std::vector<ConjuntoRetirado>& Retirados)
{
    if (Retirados.empty())
        return;
    QStringList textos;
    for (const ConjuntoRetirado& r : Retirados)
        textos << PreguntaConjuntoRetirado(Carpeta, r.Ficheros).section(QStringLiteral("\r\n"), 0, 0);
    throw TraspasoAnteriorSinMarcar(textos.join(QStringLiteral("\r\n"))
                                    + QStringLiteral("\r\nNo se ha entregado ningún fichero ni se ha marcado nada "
                                                     "como contabilizado. Vuelva a hacer el traspaso: se le "
                                                     "preguntará si se importaron."));
}

} // namespace

QStringList NumeradosEntregados(const AnfitrionTraspaso& Anfitrion, const QStringList& Ficheros)
{
    QStringList numerados;
    for (const QString& f : Anfitrion.FicherosNumerados())
        if (Ficheros.contains(f))
            numerados << f;
    return numerados;
}

std::vector<MarcasTraspaso> TerminarEntregasAnteriores(AnfitrionTraspaso& Anfitrion)
{
    const QString carpeta = Anfitrion.DirectorioEnlace();
    if (carpeta.isEmpty() || !QDir(carpeta).exists())
        return {};
    OpcionesEntrega opciones;
    opciones.Carpeta = opciones.Destino = carpeta;
    EsperaEjecucion* espera = &Anfitrion.Ejecucion().Espera();
    EntregasAnteriores hallados = conCarpetaAvisada(Anfitrion, [&] {
        const std::unique_ptr<os::DeliveryLock> bloqueo = bloquearCarpeta(Anfitrion, opciones);
        return TerminarEntregasInterrumpidas(*bloqueo, espera);
    });
    for (const QString& aviso : hallados.Avisos)
        avisarEntrega(aviso);
    // What became of a dead run's files is asked once the folder is let go, and done under it
    // again.
    for (const ConjuntoRetirado& retirado : hallados.Retirados) {
        const ui::Boton respuesta = preguntarConjuntoRetirado(carpeta, retirado);
        if (respuesta == ui::Boton::Cancelar) {
            Anfitrion.FinProgreso();
            throw ui::SilentAbort();
        }
        std::optional<MarcasTraspaso> marcas = conCarpetaAvisada(Anfitrion, [&] {
            const std::unique_ptr<os::DeliveryLock> bloqueo = bloquearCarpeta(Anfitrion, opciones);
            return ResolverConjuntoRetirado(*bloqueo, retirado, respuesta == ui::Boton::Si, espera);
        });
        if (marcas)
            hallados.Terminados.push_back(std::move(*marcas));
    }
    return std::move(hallados.Terminados);
}

void EjecutarEntrega(AnfitrionTraspaso& Anfitrion, const OpcionesEntrega& Opciones,
                     const std::function<void(LineasEntregadas&)>& entregar)
{
    LineasEntregadas lineas;
    // The notices of interrupted sets found in the folder are shown once the folder is let go:
    // no other delivery waits on a person reading them.
    QStringList interrumpidas;
    const auto avisarInterrumpidas = [&] {
        for (const QString& aviso : interrumpidas)
            avisarEntrega(aviso);
    };
    std::unique_ptr<os::TaggedSets> conjuntos;
    try {
        if (Opciones.Carpeta.isEmpty()) {
            entregar(lineas);
        } else {
            // The files are written under their temporary names first; the folder is taken only
            // when the set is put in place (recovery, renames, sync) and let go once the writer
            // returns.
            std::unique_ptr<os::KeptSet> anterior;
            conjuntos = conjuntosDelTraspaso(Anfitrion, Opciones, lineas);
            const os::DeferredDeliveryLock carpeta(Opciones.Carpeta, [&] {
                std::unique_ptr<os::DeliveryLock> bloqueo = bloquearCarpeta(Anfitrion, Opciones);
                const EntregasAnteriores hallados =
                    TerminarEntregasInterrumpidas(*bloqueo, &Anfitrion.Ejecucion().Espera(), kEsperaFilasConReclamo);
                interrumpidas = hallados.Avisos;
                exigirSinRetirados(Opciones.Carpeta, hallados.Retirados);
                ExigirSinConjuntosAjenos(Opciones.Carpeta, Opciones.Fijos, hallados.Ajenos);
                exigirNumeradosLibres(Opciones);
                if (!Opciones.Fijos.isEmpty())
                    anterior = GuardarConjuntoAnterior(Opciones.Carpeta, Opciones.Fijos,
                                                       Anfitrion.IdTraspasoContable());
                return bloqueo;
            });
            try {
                entregar(lineas);
            } catch (...) {
                if (anterior)
                    anterior->putBack();
                throw;
            }
            if (anterior)
                Anfitrion.Ejecucion().AnotarAvisoEntrega(
                    ConjuntoEntregado(*anterior, Anfitrion.IdTraspasoContable()));
        }
    } catch (const ui::SilentAbort&) {
        Anfitrion.FinProgreso();
        avisarInterrumpidas();
        throw;
    } catch (...) {
        Anfitrion.FinProgreso();
        avisarInterrumpidas();
        const std::exception_ptr error = std::current_exception();
        std::optional<QString> aviso = avisoFalloCarpeta(error);
        if (!aviso) {
            const QString encabezado =
                Opciones.AvisoFallo.isEmpty()
                    ? QStringLiteral("Error al generar ") + QDir::toNativeSeparators(Opciones.Destino)
                    : Opciones.AvisoFallo;
            aviso = encabezado + QStringLiteral("\r\n") + causa(error);
        }
        avisarEntrega(*aviso);
        throw ui::SilentAbort();
    }
    Anfitrion.FinProgreso();
    avisarInterrumpidas();
    if (Opciones.OcultarAntesDeMarcar)
        Anfitrion.OcultarVentana();
    if (!Opciones.Repeticion)
        Anfitrion.ActualizarContabilizado(lineas);
    // The run marked what its sets delivered: their records go. Should it not have (killed, its
    // connection gone, its commit failed), they stay for the next delivery to finish it.
    if (conjuntos)
        conjuntos->finished();
    Anfitrion.CerrarDataset();
}
