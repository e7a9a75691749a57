// The finish of the deliveries to files whose runs died, from what the company's database keeps
// of them (EntregaEnCurso): whatever window, workstation or user left them, and whatever the link
// folder's file system keeps.
#include "EntregasInterrumpidas.h"

#include "AnfitrionTraspaso.h"
#include "AvisosDiferidos.h"
#include "CausaErrorFirebird.h"
#include "ContextoEjecucion.h"
#include "EntregaEnCurso.h"
#include "EntregaTraspaso.h"
#include "EsperaEjecucion.h"
#include "ModuloDatos.h"
#include "TextosConjuntosInterrumpidos.h"
#include "Varios.h"

#include "db/HeldRowProbe.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"
#include "os/DeliveryLock.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"
#include "ui/LockWait.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <functional>
#include <optional>
#include <set>

namespace {

const QString kSaltoEnBase = QStringLiteral("\r\n");

// A run whose claim holds its row of the deliveries under way is alive: a finisher waits this
// long for that row before it leaves the run to its program (one whose program died lets go
// within a second of the probe).
constexpr std::chrono::seconds kEsperaEntregaViva{2};
// Between two tries while another transaction holds a row, the wait lets the window's messages
// through for this long.
constexpr std::chrono::milliseconds kPausa{100};

const QString kNadaEntregadoEnBase =
    QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como contabilizado.");

// Why the documents of a dead run could not be marked, in Spanish, and the engine's own words.
std::pair<QString, QString> causaSinMarcar(const std::exception& e)
{
    if (dynamic_cast<const FilasTraspasoAnteriorEnUso*>(&e))
        return {QStringLiteral("otro usuario ha tenido en uso alguno de sus documentos durante toda la espera."), {}};
    const QString rechazo = QStringLiteral("la base de datos no lo ha permitido.");
    if (const auto* error = dynamic_cast<const fb::Error*>(&e)) {
        QString causa = CausaErrorFirebird(*error).value_or(rechazo);
        if (!causa.isEmpty())
            causa[0] = causa[0].toLower();
        return {causa, error->message()};
    }
    return {rechazo, QString::fromUtf8(e.what())};
}

enum class Toma { Hecha, Viva };

// What is to be done with a dead run's record, as its files stand.
enum class Destino { Terminar, Deshacer, Rechazar, Preguntar };

class FinalizadorEntregas {
public:
    explicit FinalizadorEntregas(AnfitrionTraspaso& Anfitrion)
        : m_anfitrion(Anfitrion), m_base(Datos->IBDatabase), m_espera(Anfitrion.Ejecucion().Espera())
    {
    }

    std::vector<MarcasTraspaso> Terminar()
    {
        std::vector<EntregaEnCurso> entregas = EntregasEnCurso(m_base);
        if (entregas.empty())
            return {};
        reponerCarpetas(entregas);
        std::vector<int> preguntas;
        for (const EntregaEnCurso& e : entregas)
            conRegistro(e.IdTraspaso, [&](const EntregaEnCurso& Registro, db::IBTransaction& T) {
                switch (destino(Registro)) {
                case Destino::Terminar: terminar(Registro, T); return;
                case Destino::Deshacer: deshacer(Registro, T); return;
                case Destino::Rechazar: T.Rollback(); return;
                case Destino::Preguntar: T.Rollback(); preguntas.push_back(Registro.IdTraspaso); return;
                }
            });
        for (const QString& aviso : m_avisos)
            AvisoDiferible(QStringLiteral("Aviso"), aviso);
        // Nothing goes out while part of a dead run's set stands: the accounting must not
        // receive it twice, nor half of it.
        if (!m_rechazos.isEmpty())
            throw TraspasoAnteriorSinMarcar(m_rechazos.join(kSaltoEnBase + kSaltoEnBase));
        for (const int id : preguntas)
            preguntar(id);
        // The hints the runs finished or undone left in their folders go.
        for (const QString& carpeta : m_carpetasHechas)
            if (!carpeta.isEmpty() && QDir(carpeta).exists())
                for (const QString& aviso : TerminarEntregasDeCarpeta(m_anfitrion, carpeta).Avisos)
                    AvisoDiferible(QStringLiteral("Aviso"), aviso);
        return std::move(m_terminados);
    }

private:
    // The recovery of each folder a set was about to be put into: a set that never stood whole
    // goes back to what was there before, and its run is then undone. A set whose files are all
    // still at their temporary names never reached the folder's names either.
    void reponerCarpetas(const std::vector<EntregaEnCurso>& Entregas)
    {
        std::set<QString> carpetas;
        for (const EntregaEnCurso& e : Entregas) {
            if (e.Estado != EstadoEntrega::Preparada)
                continue;
            if (ComprobarFicheros(e).SinRenombrar)
                m_sinRenombrar.insert(e.IdTraspaso);
            if (!e.Carpeta.isEmpty() && QDir(e.Carpeta).exists())
                carpetas.insert(e.Carpeta);
        }
        for (const QString& carpeta : carpetas) {
            const EntregasAnteriores hallados = TerminarEntregasDeCarpeta(m_anfitrion, carpeta);
            m_avisos << hallados.Avisos;
            for (const QStringList& r : hallados.Repuestos)
                m_repuestos.push_back({carpeta, r});
        }
    }

    bool repuesto(const EntregaEnCurso& Registro) const
    {
        QStringList nombres = Registro.Nombres();
        nombres.sort(Qt::CaseInsensitive);
        for (const auto& [carpeta, ficheros] : m_repuestos) {
            QStringList r = ficheros;
            r.sort(Qt::CaseInsensitive);
            if (QDir(carpeta) == QDir(Registro.Carpeta) && r == nombres)
                return true;
        }
        return false;
    }

    Destino destino(const EntregaEnCurso& Registro)
    {
        if (!Registro.Anotada || Registro.Estado == EstadoEntrega::Anotada || Registro.Ficheros.empty())
            return Destino::Deshacer;
        const FicherosEnCarpeta f = ComprobarFicheros(Registro);
        if (f.Faltan.isEmpty())
            return Destino::Terminar;
        if (!f.EnPie.isEmpty()) {
            m_rechazos << AvisoEntregaIncompleta(Registro.Carpeta, f.EnPie, f.Faltan);
            return Destino::Rechazar;
        }
        if (Registro.Estado == EstadoEntrega::Preparada
            && (m_sinRenombrar.count(Registro.IdTraspaso) || repuesto(Registro)))
            return Destino::Deshacer;
        // Delivered, or the database cannot tell: only the bookkeeper knows.
        return Destino::Preguntar;
    }

    void terminar(const EntregaEnCurso& Registro, db::IBTransaction& T, bool Avisar = true)
    {
        MarcasTraspaso marcas = MarcasTraspaso::DeTexto(Registro.Marcas).value_or(MarcasTraspaso{});
        marcas.IdTraspaso = Registro.IdTraspaso;
        marcas.Aplicar(m_base, T);
        BorrarEntrega(m_base, T, Registro.IdTraspaso);
        T.Commit();
        m_carpetasHechas.insert(Registro.Carpeta);
        if (Avisar)
            m_avisos << AvisoEntregaTerminada(Registro.Carpeta, Registro.Nombres());
        m_terminados.push_back(std::move(marcas));
    }

    void deshacer(const EntregaEnCurso& Registro, db::IBTransaction& T)
    {
        BorrarEntrega(m_base, T, Registro.IdTraspaso);
        T.Commit();
        if (Registro.Anotada)
            m_carpetasHechas.insert(Registro.Carpeta);
        // What never took its name goes with the run.
        if (m_sinRenombrar.count(Registro.IdTraspaso))
            for (const FicheroEntrega& f : Registro.Ficheros)
                QFile::remove(QDir(Registro.Carpeta).filePath(f.Temporal));
    }

    void preguntar(int IdTraspaso)
    {
        std::optional<EntregaEnCurso> registro;
        for (const EntregaEnCurso& e : EntregasEnCurso(m_base))
            if (e.IdTraspaso == IdTraspaso)
                registro = e;
        if (!registro)
            return;
        const ui::Boton respuesta = ui::pregunta(
            QStringLiteral("Confirmación"), PreguntaConjuntoRetirado(registro->Carpeta, registro->Nombres()),
            {ui::Boton::Si, ui::Boton::No, ui::Boton::Cancelar}, ui::Boton::Cancelar);
        if (respuesta == ui::Boton::Cancelar) {
            m_anfitrion.FinProgreso();
            throw ui::SilentAbort();
        }
        conRegistro(IdTraspaso, [&](const EntregaEnCurso& Registro, db::IBTransaction& T) {
            if (respuesta == ui::Boton::Si)
                terminar(Registro, T, false);
            else
                deshacer(Registro, T);
        });
    }

    using Paso = std::function<void(const EntregaEnCurso&, db::IBTransaction&)>;
    enum class Intento { Hecho, RegistroRetenido, FilasRetenidas };

    // One try of `Paso` on the record of run `IdTraspaso`, with the run's row held in `T` (no wait).
    Intento intentar(db::IBTransaction& T, int IdTraspaso, const Paso& P)
    {
        bool retenido = false;
        try {
            T.StartTransaction();
            const std::optional<EntregaEnCurso> registro = TomarEntrega(m_base, T, IdTraspaso);
            retenido = true;
            if (registro)
                P(*registro, T);
            if (T.InTransaction())
                T.Commit();
            return Intento::Hecho;
        } catch (const fb::Error& e) {
            if (T.InTransaction()) {
                try {
                    T.Rollback();
                } catch (const fb::Error&) {
                    // The failure itself is what is told.
                }
            }
            if (!e.lockConflict()) {
                if (retenido)
                    sinMarcar(IdTraspaso, e);
                throw;
            }
            return retenido ? Intento::FilasRetenidas : Intento::RegistroRetenido;
        }
    }

    // `Paso` on the record of run `IdTraspaso` with the run's row held, in a transaction it commits
    // or rolls back; nothing while a live run's claim holds that row (past a short wait) or
    // once the record is gone. Rows its marks need that another transaction holds are waited for
    // in the run's wait (a killed holder lets go: db::HeldRowProbe).
    void conRegistro(int IdTraspaso, const Paso& P)
    {
        db::HeldRowProbe sonda;
        db::IBTransaction t(&m_base);
        t.SetWait(false, 0);
        t.SetHeldRowProbe(&sonda);
        Intento intento = intentar(t, IdTraspaso, P);
        if (intento == Intento::RegistroRetenido) {
            ui::LockWait espera =
                m_espera.Esperar(TipoEspera::Marcas, QStringLiteral("Esperando a que otro puesto termine una entrega…"),
                                 std::chrono::milliseconds(kEsperaEntregaViva));
            while (intento == Intento::RegistroRetenido) {
                if (!espera.keepWaiting()) {
                    if (espera.stopped())
                        throw EjecucionDetenida();
                    return;   // a live run's: left to it
                }
                espera.pause(kPausa);
                intento = intentar(t, IdTraspaso, P);
            }
        }
        if (intento != Intento::FilasRetenidas)
            return;
        ui::LockWait espera = m_espera.Esperar(
            TipoEspera::Marcas, QStringLiteral("Esperando a que otro usuario termine de usar los documentos de un "
                                               "traspaso anterior que no llegó a terminar…"));
        while (intento == Intento::FilasRetenidas) {
            if (!espera.keepWaiting()) {
                if (espera.stopped())
                    throw EjecucionDetenida();
                sinMarcar(IdTraspaso, FilasTraspasoAnteriorEnUso());
            }
            espera.pause(kPausa);
            intento = intentar(t, IdTraspaso, P);
        }
    }

    [[noreturn]] void sinMarcar(int IdTraspaso, const std::exception& e)
    {
        QString carpeta;
        QStringList ficheros;
        for (const EntregaEnCurso& r : EntregasEnCurso(m_base))
            if (r.IdTraspaso == IdTraspaso) {
                carpeta = r.Carpeta;
                ficheros = r.Nombres();
            }
        const auto [causa, detalle] = causaSinMarcar(e);
        const QString aviso =
            QStringLiteral("En la carpeta de enlace %1 hay un traspaso anterior que no llegó a terminar (%2): "
                           "sus ficheros ya están entregados, pero no se han podido marcar sus documentos "
                           "como contabilizados: ")
                .arg(QDir::toNativeSeparators(carpeta), ficheros.join(QStringLiteral(", ")))
            + causa + kSaltoEnBase + kNadaEntregadoEnBase
            + QStringLiteral(" Vuelva a intentarlo: el próximo traspaso marcará esos documentos.");
        throw TraspasoAnteriorSinMarcar(detalle.isEmpty() ? aviso : TextoConDetalle(aviso, detalle));
    }

    AnfitrionTraspaso& m_anfitrion;
    db::IBDatabase& m_base;
    EsperaEjecucion& m_espera;
    std::vector<MarcasTraspaso> m_terminados;
    QStringList m_avisos;
    QStringList m_rechazos;
    std::set<int> m_sinRenombrar;
    std::set<QString> m_carpetasHechas;
    std::vector<std::pair<QString, QStringList>> m_repuestos;
};

} // namespace

std::vector<MarcasTraspaso> TerminarEntregasEnCurso(AnfitrionTraspaso& Anfitrion)
{
    if (!Datos || !Datos->IBDatabase.Connected())
        return {};
    return FinalizadorEntregas(Anfitrion).Terminar();
}
