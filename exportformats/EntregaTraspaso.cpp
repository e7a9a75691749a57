#include "EntregaTraspaso.h"

#include "AvisoBloqueoCarpeta.h"
#include "AvisosDiferidos.h"
#include "CausaError.h"
#include "ConjuntoAnterior.h"
#include "ContextoEjecucion.h"
#include "EntregaEnCurso.h"
#include "EntregasInterrumpidas.h"
#include "EsperaEjecucion.h"
#include "FicheroTexto.h"
#include "Formateadores.h"
#include "ModuloDatos.h"
#include "TablasPrograma.h"
#include "CausaErrorFirebird.h"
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

// The delivery of a run whose documents are marked after its files, as the company's database
// records it (EntregaEnCurso): noted before the writer writes, its files and their checksums
// before the first of them takes its name, delivered once they all stand; the run's marks delete
// it. Its sets' records in the folder carry the run's marks too (TaggedSets), as hints that put an
// earlier set back and tell another database's run apart.
class RegistroEntrega {
public:
    RegistroEntrega(const AnfitrionTraspaso& Anfitrion, const OpcionesEntrega& Opciones,
                    const LineasEntregadas& Lineas)
        : m_traspaso(Anfitrion.IdTraspasoContable()), m_carpeta(Opciones.Carpeta)
    {
        MarcasDeLaEntrega* marcas = MarcasDeLaEntrega::De(m_traspaso);
        if (Opciones.Repeticion || !marcas || !Datos)
            return;
        try {
            AnotarEntrega(Datos->IBDatabase, m_traspaso, m_carpeta,
                          marcas->Marcas(LineasEntregadas::Pendientes()).Texto());
        } catch (const TablaProgramaNoCreada& e) {
            throw ErrorEntrega(Opciones.Destino, e.Mensaje() + QStringLiteral("\r\n") + kNadaEntregadoAun);
        } catch (const std::exception& e) {
            const std::optional<QString> causa = TextoErrorFirebird(e);
            throw ErrorEntrega(Opciones.Destino,
                               QStringLiteral("No se ha podido anotar la entrega en la base de datos de la empresa: ")
                                   + causa.value_or(QString::fromUtf8(e.what())) + QStringLiteral("\r\n")
                                   + kNadaEntregadoAun);
        }
        // The run's key is asked right after its marks, of the same marks.
        auto texto = std::make_shared<QByteArray>();
        auto clave = std::make_shared<QByteArray>();
        const int traspaso = m_traspaso;
        m_conjuntos = std::make_unique<os::TaggedSets>(
            m_carpeta,
            [traspaso, &Lineas, texto, clave] {
                MarcasDeLaEntrega* m = MarcasDeLaEntrega::De(traspaso);
                const MarcasTraspaso marcas = m ? m->Marcas(Lineas) : MarcasTraspaso{};
                *texto = m ? marcas.Texto() : QByteArray();
                *clave = m ? marcas.Clave() : QByteArray();
                return *texto;
            },
            [clave] { return *clave; },
            [this, texto](const std::vector<os::PlacingFile>& Ficheros) {
                std::vector<std::pair<QString, QString>> rutas;
                for (const os::PlacingFile& f : Ficheros)
                    rutas.emplace_back(f.target, f.temporary);
                const std::vector<FicheroEntrega> ficheros = FicherosDeConjunto(rutas);
                PrepararEntrega(Datos->IBDatabase, m_traspaso, *texto, ficheros);
                for (const os::PlacingFile& f : Ficheros)
                    if (const auto identidad = os::identityAt(QFile::encodeName(f.temporary)))
                        m_nuevos.emplace_back(QFile::encodeName(f.target), *identidad);
            },
            [this] {
                try {
                    EntregaHecha(Datos->IBDatabase, m_traspaso);
                } catch (...) {
                    // Still "about to take their names": the next run finds them standing whole.
                }
            });
    }
    RegistroEntrega(const RegistroEntrega&) = delete;
    RegistroEntrega& operator=(const RegistroEntrega&) = delete;

    // The delivery failed: unless a file of it stands (a set that could not be put back), its
    // record goes and its documents stay pending.
    void Fallida() noexcept
    {
        if (!m_conjuntos)
            return;
        // Told by identity, not by contents: another run's files may read the same.
        bool enPie = false;
        for (const auto& [destino, identidad] : m_nuevos)
            enPie = enPie || os::identityAt(destino) == identidad;
        if (!enPie)
            QuitarEntrega(Datos->IBDatabase, m_traspaso);
        m_conjuntos.reset();
    }
    // The run marked what its sets delivered (its marks deleted the database's record): their
    // records in the folder go. Should it not have, they stay, and so does the database's.
    void Terminada() noexcept
    {
        if (m_conjuntos)
            m_conjuntos->finished();
    }

private:
    static inline const QString kNadaEntregadoAun =
        QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como contabilizado.");
    int m_traspaso;
    QString m_carpeta;
    // The final name and the file of each file noted, to tell whether it stands after a failure.
    std::vector<std::pair<QByteArray, os::FileIdentity>> m_nuevos;
    std::unique_ptr<os::TaggedSets> m_conjuntos;
};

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
    return conCarpetaAvisada(Anfitrion, [&] { return TerminarEntregasEnCurso(Anfitrion); });
}

EntregasAnteriores TerminarEntregasDeCarpeta(AnfitrionTraspaso& Anfitrion, const QString& Carpeta)
{
    OpcionesEntrega opciones;
    opciones.Carpeta = opciones.Destino = Carpeta;
    const std::unique_ptr<os::DeliveryLock> bloqueo = bloquearCarpeta(Anfitrion, opciones);
    return TerminarEntregasInterrumpidas(*bloqueo);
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
    std::unique_ptr<RegistroEntrega> registro;
    try {
        if (Opciones.Carpeta.isEmpty()) {
            entregar(lineas);
        } else {
            // The files are written under their temporary names first; the folder is taken only
            // when the set is put in place (recovery, renames, sync) and let go once the writer
            // returns.
            std::unique_ptr<os::KeptSet> anterior;
            registro = std::make_unique<RegistroEntrega>(Anfitrion, Opciones, lineas);
            const os::DeferredDeliveryLock carpeta(Opciones.Carpeta, [&] {
                std::unique_ptr<os::DeliveryLock> bloqueo = bloquearCarpeta(Anfitrion, Opciones);
                const EntregasAnteriores hallados = TerminarEntregasInterrumpidas(*bloqueo);
                interrumpidas = hallados.Avisos;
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
        if (registro)
            registro->Fallida();
        Anfitrion.FinProgreso();
        avisarInterrumpidas();
        throw;
    } catch (...) {
        if (registro)
            registro->Fallida();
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
    if (registro)
        registro->Terminada();
    Anfitrion.CerrarDataset();
}
