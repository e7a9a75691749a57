// A delivery killed between the renames of its set: the next delivery into the folder finds the
// set, puts it back whole before anything else and says so, and then delivers whole. Two
// deliveries meeting in one folder: one waits for the other.
#include "EntregasInterrumpidas.h"
#include "EntregasVentas.h"

#include "KilledChild.h"
#include "TempFolder.h"
#include "VigiaEspera.h"

#include "os/DeliveryLock.h"
#include "os/ExclusiveFile.h"
#include "os/SetRecord.h"
#include "seam/SilentAbort.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

#include <chrono>
#include <map>

namespace {

using namespace std::chrono_literals;

class EntregaInterrumpida : public test::EntregaVentas {
protected:
    // Starts `e` of transfer `traspaso` in a process of its own that kills itself at the `k`-th
    // rename of the set, or, given a folder `pausa`, is held there until told to go on.
    std::unique_ptr<QProcess> lanzar(const test::Entrega& e, int traspaso, int k, const QString& pausa = {})
    {
        auto hija = std::make_unique<QProcess>();
        QStringList argumentos{m_ruta, QString::number(m_empresa.empresa), QString::number(m_empresa.grupo),
                               QString::number(m_empresa.usuario), m_enlace, m_programa,
                               QString::number(traspaso), QString::fromLatin1(e.nombre), QString::number(k)};
        if (!pausa.isEmpty())
            argumentos << pausa;
        hija->setProcessEnvironment(test::killedChildEnvironment(m_temporalHija.path()));
        hija->start(QStringLiteral(ENTREGA_CHILD), argumentos);
        return hija;
    }
    // True when the process of `e` was killed at the `k`-th rename.
    bool entregarHastaMorir(const test::Entrega& e, int traspaso, int k)
    {
        const auto hija = lanzar(e, traspaso, k);
        return hija->waitForFinished(-1) && hija->exitStatus() == QProcess::CrashExit;
    }
    void ponerConjuntoAnterior(const test::Entrega& e)
    {
        vaciarEnlace();
        for (const QString& f : e.ficheros)
            test::writeFile(QDir(m_enlace).filePath(f), "anterior " + f.toLatin1());
    }
    // The files of the link folder, hidden ones included, and apart from them the subfolders
    // where earlier sets were kept.
    QStringList ficherosEnlace() const
    {
        return QDir(m_enlace).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    QStringList guardados() const { return QDir(m_enlace).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    // Whether the subfolder `guardado` holds the planted earlier set of `e`, whole.
    bool guardaElAnterior(const test::Entrega& e, const QString& guardado) const
    {
        const QDir d(QDir(m_enlace).filePath(guardado));
        QStringList esperados = e.ficheros;
        esperados.sort();
        bool entero = d.entryList(QDir::Files | QDir::Hidden) == esperados;
        for (const QString& f : e.ficheros)
            entero = entero && test::readFile(d.filePath(f)) == "anterior " + f.toLatin1();
        return entero;
    }
    // How many of the set's names hold their earlier file, and how many another (new) one.
    std::pair<int, int> anterioresYNuevos(const test::Entrega& e) const
    {
        int anteriores = 0;
        int nuevos = 0;
        for (const QString& f : e.ficheros) {
            if (Contenido(f) == "anterior " + f.toLatin1())
                ++anteriores;
            else if (QFileInfo(QDir(m_enlace).filePath(f)).isFile())
                ++nuevos;
        }
        return {anteriores, nuevos};
    }

    test::TempFolder m_temporalHija;
};

// Killed before each rename of a Golden and a Conta Plus set over an earlier set, and after the
// last one: what the next delivery does first leaves the whole earlier set (the whole new one
// once every new file stood), no hidden file, and one notice; then the delivery goes through
// whole and marks.
TEST_F(EntregaInterrumpida, UnConjuntoCortadoEnCualquierRenombreQuedaEntero)
{
    for (const char* nombre : {"Golden", "Conta Plus"}) {
        const test::Entrega& e = test::EntregaDeVentas(nombre);
        const int n = static_cast<int>(e.ficheros.size());
        QStringList finales = e.ficheros;
        finales.sort();
        // Before each file is set aside and before it is replaced, then after the last.
        const int puntos = 2 * n + 1;
        for (int k = 1; k <= puntos; ++k) {
            SCOPED_TRACE(QStringLiteral("%1, muerte %2").arg(QLatin1String(nombre)).arg(k).toStdString());
            ponerConjuntoAnterior(e);
            const int traspaso = traspasoNuevo();
            ASSERT_TRUE(entregarHastaMorir(e, traspaso, k));
            EXPECT_EQ(Pendientes(traspaso), 2);

            QStringList avisos;
            {
                const os::DeliveryLock bloqueo(m_enlace, 0ms);
                avisos = TerminarEntregasInterrumpidas(bloqueo).Avisos;
            }
            const bool completo = k == puntos;
            EXPECT_EQ(anterioresYNuevos(e), completo ? std::pair(0, n) : std::pair(n, 0));
            EXPECT_EQ(ficherosEnlace(), finales);
            // The earlier set the delivery was keeping aside shows in a subfolder, whole, only
            // when its own set stood; else it is back at its names alone, as the notice says.
            EXPECT_EQ(guardados(), completo ? QStringList{QStringLiteral("Traspaso anterior")} : QStringList{});
            EXPECT_EQ(guardaElAnterior(e, QStringLiteral("Traspaso anterior")), completo);
            ASSERT_EQ(avisos.size(), completo ? 2 : 1);
            if (completo) {
                EXPECT_EQ(avisos.back(),
                          QStringLiteral("Los ficheros que había en la carpeta de enlace %1 antes de un traspaso "
                                         "que no llegó a terminar (%2) se han guardado en %3.")
                              .arg(QDir::toNativeSeparators(m_enlace), finales.join(QStringLiteral(", ")),
                                   QDir::toNativeSeparators(QDir(m_enlace).filePath(QStringLiteral("Traspaso anterior")))));
            }
            EXPECT_EQ(avisos.front(),
                      QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior "
                                     "que no llegó a terminar (%2).\r\n")
                              .arg(QDir::toNativeSeparators(m_enlace), e.ficheros.join(QStringLiteral(", ")))
                          + (completo ? QStringLiteral("Todos sus ficheros ya estaban entregados y se han "
                                                       "dejado como están.")
                                      : QStringLiteral("Se han vuelto a dejar los ficheros que había antes "
                                                       "de ese traspaso."))
                          + QStringLiteral("\r\nSus documentos no se marcaron como contabilizados."));

            // A crash that left the set in the middle, found by the delivery itself.
            if (k == n) {
                ponerConjuntoAnterior(e);
                ASSERT_TRUE(entregarHastaMorir(e, traspaso, k));
            }
            m_avisos->vistas.clear();
            generar(e, traspaso);
            EXPECT_EQ(anterioresYNuevos(e), std::pair(0, n));
            EXPECT_EQ(ficherosEnlace(), finales);
            // What stood at the names (the earlier set, or the interrupted run's whole set) is kept
            // too, once: nothing delivered is ever lost.
            QStringList subcarpetas{QStringLiteral("Traspaso anterior")};
            if (completo)
                subcarpetas << QStringLiteral("Traspaso anterior (2)");
            EXPECT_EQ(guardados(), subcarpetas);
            EXPECT_TRUE(guardaElAnterior(e, QStringLiteral("Traspaso anterior")));
            EXPECT_EQ(Pendientes(traspaso), 0);
            // The set found, when the delivery found it; then the closing notice.
            ASSERT_EQ(m_avisos->vistas.size(), k == n ? 2 : 1);
            EXPECT_EQ(m_avisos->vistas.front().texto.startsWith(QStringLiteral("En la carpeta de enlace")), k == n);
            EXPECT_TRUE(m_avisos->vistas.back().texto.startsWith(QStringLiteral("Proceso de traspaso terminado")));
        }
    }
}

// Two deliveries of the sales window into one link folder, each in a process of its own: one
// held between the renames of its set while the other one starts.
class EntregaSimultanea : public EntregaInterrumpida {
protected:
    // The delivery of `e` in another process, held once its first earlier file is set aside.
    std::unique_ptr<QProcess> retener(const test::Entrega& e, int traspaso)
    {
        auto hija = lanzar(e, traspaso, 2, m_pausa.path());
        const QString enPausa = m_pausa.file(QStringLiteral("en-pausa"));
        // Until it says it is held, or ends without.
        while (!QFileInfo::exists(enPausa) && hija->state() != QProcess::NotRunning)
            hija->waitForFinished(20);
        EXPECT_TRUE(QFileInfo::exists(enPausa)) << hija->readAllStandardError().toStdString();
        return hija;
    }
    void soltar(QProcess& hija)
    {
        test::writeFile(m_pausa.file(QStringLiteral("seguir")), {});
        EXPECT_TRUE(hija.waitForFinished(-1));
        EXPECT_EQ(hija.exitCode(), 0) << hija.readAllStandardError().toStdString();
        QFile::remove(m_pausa.file(QStringLiteral("en-pausa")));
        QFile::remove(m_pausa.file(QStringLiteral("seguir")));
    }
    // Runs `accion` once, the first time the progress window of this process says it waits.
    void alEsperar(std::function<void(const QString&, QPushButton&)> accion)
    {
        m_vigia = std::make_unique<test::VigiaEspera>(std::move(accion));
    }
    std::map<QString, std::optional<os::FileIdentity>> identidades(const test::Entrega& e) const
    {
        std::map<QString, std::optional<os::FileIdentity>> i;
        for (const QString& f : e.ficheros)
            i[f] = os::identityAt(QFile::encodeName(QDir(m_enlace).filePath(f)));
        return i;
    }
    void TearDown() override
    {
        m_vigia.reset();
        EntregaInterrumpida::TearDown();
    }

    test::TempFolder m_pausa;
    std::unique_ptr<test::VigiaEspera> m_vigia;
};

// Golden and Conta Plus deliver the same fixed names: while one delivery is held inside its set,
// the other waits, saying so, and then either delivers its whole set once the first one's set
// stands whole, or, stopped by the bookkeeper, writes, moves and marks nothing. Either way one
// whole set stands at the end and no hidden file is left.
TEST_F(EntregaSimultanea, UnaEntregaEsperaALaOtraYEntregaEnteraOSeDetieneSinTocarNada)
{
    const QString espera = QStringLiteral("Esperando a que termine otra entrega en la carpeta ")
                           + QDir::toNativeSeparators(m_enlace) + QStringLiteral("…");
    for (const char* nombre : {"Golden", "Conta Plus"}) {
        const test::Entrega& e = test::EntregaDeVentas(nombre);
        QStringList finales = e.ficheros;
        finales.sort();
        for (const bool detener : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, detenida: %2").arg(QLatin1String(nombre)).arg(detener).toStdString());
            ponerConjuntoAnterior(e);
            const int retenido = traspasoNuevo();
            const int otro = traspasoNuevo();
            const auto hija = retener(e, retenido);

            QString texto;
            std::map<QString, std::optional<os::FileIdentity>> delRetenido;
            QStringList trasElRetenido;
            alEsperar([&](const QString& etiqueta, QPushButton& boton) {
                texto = etiqueta;
                if (detener) {
                    boton.click();
                    return;
                }
                soltar(*hija);
                delRetenido = identidades(e);
                // This delivery's own files wait under their temporary names meanwhile, and so
                // does the start of its set's record.
                for (const QString& entrada : entradasEnlace())
                    if (!os::isUnpredictableName(QFile::encodeName(entrada))
                        && !os::isUnfinishedSetRecordName(QFile::encodeName(entrada)))
                        trasElRetenido << entrada;
            });
            m_avisos->vistas.clear();
            if (detener) {
                EXPECT_THROW(generar(e, otro), ui::SilentAbort);
                ASSERT_EQ(m_avisos->vistas.size(), 1);
                EXPECT_EQ(m_avisos->vistas.front().texto,
                          QStringLiteral("Se ha dejado de esperar a la otra entrega en la carpeta de enlace %1.\r\n"
                                         "No se ha entregado ningún fichero ni se ha marcado nada como "
                                         "contabilizado. Vuelva a intentarlo cuando termine la otra entrega.")
                              .arg(QDir::toNativeSeparators(m_enlace)));
                EXPECT_EQ(Pendientes(otro), 2);
                soltar(*hija);
                EXPECT_EQ(anterioresYNuevos(e), std::pair(0, static_cast<int>(e.ficheros.size())));
                EXPECT_EQ(guardados(), QStringList{QStringLiteral("Traspaso anterior")});
            } else {
                generar(e, otro);
                EXPECT_EQ(Pendientes(otro), 0);
                QStringList conAnterior = finales + QStringList{QStringLiteral("Traspaso anterior")};
                conAnterior.sort();
                trasElRetenido.sort();
                EXPECT_EQ(trasElRetenido, conAnterior);
                for (const auto& [fichero, identidad] : identidades(e)) {
                    EXPECT_TRUE(identidad.has_value()) << fichero.toStdString();
                    EXPECT_NE(identidad, delRetenido[fichero]) << fichero.toStdString();
                }
                // The held run's set, delivered a moment earlier, is kept whole under its own
                // counter, and the later run's closing notice says where.
                const QString suyo = QStringLiteral("Traspaso ")
                                     + Valor("SELECT CONTADOR FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :I",
                                             {{"I", retenido}}).toString();
                QStringList subcarpetas{QStringLiteral("Traspaso anterior"), suyo};
                subcarpetas.sort();
                EXPECT_EQ(guardados(), subcarpetas);
                for (const QString& f : e.ficheros)
                    EXPECT_EQ(os::identityAt(QFile::encodeName(QDir(m_enlace).filePath(suyo + QLatin1Char('/') + f))),
                              delRetenido[f]) << f.toStdString();
                ASSERT_FALSE(m_avisos->vistas.empty());
                const QString cierre = m_avisos->vistas.back().texto;
                EXPECT_TRUE(cierre.startsWith(QStringLiteral("Proceso de traspaso terminado"))) << cierre.toStdString();
                EXPECT_TRUE(cierre.endsWith(QStringLiteral("se han guardado en esta carpeta:\r\n")
                                            + QDir::toNativeSeparators(QDir(m_enlace).filePath(suyo))))
                    << cierre.toStdString();
            }
            EXPECT_EQ(texto, espera);
            EXPECT_EQ(Pendientes(retenido), 0);
            EXPECT_EQ(ficherosEnlace(), finales);
            EXPECT_TRUE(guardaElAnterior(e, QStringLiteral("Traspaso anterior")));
        }
    }
}

} // namespace
