// Two workstations on the demo company, each a process of its own (reclamo_child): one posts
// the documents directly through the real posting library while the other delivers the same
// ones to a file, or comes after a direct posting that was killed half-way.
#include "PuestosHijos.h"
#include "RecorridoDemo.h"

#include "TempFolder.h"

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/GuionDialogos.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <gmock/gmock.h>

#include <memory>
#include <tuple>

namespace {

using T = TipoVentanaTraspaso;
using ::testing::HasSubstr;

// A window as the two workstations run it: reclamo_child's name for it, the remittance it
// chooses, and its point where the list is shown and the run has not begun.
struct Caso {
    const char* nombre;
    const char* ventana;
    int remesa;
    const char* lista;
};

const Caso kVentas{"ventas", "ventas", 0, "lista"};
const Caso kRemesa{"remesa", "remesa", 1, "elegida"};
const Caso kCobros{"cobros", "cobros", 0, "lista"};

class DirectoYFichero : public RecorridoDemoTest {
protected:
    void SetUp() override
    {
        restaurar();
        m_ultimoAntes = columna(QStringLiteral("SELECT COALESCE(MAX(IDTRASPASOCONTABLE), 0) FROM TRASPASOCONTABLE"))
                            .value(0)
                            .toInt();
        m_diarioAntes = enElDiario();
    }

    // Workstation `nombre` running `ventana` ("+directo": posting directly), held at `parada`.
    std::unique_ptr<QProcess> puesto(const QString& ventana, int remesa, const char* nombre, const char* parada,
                                     const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment())
    {
        const QStringList demo = s_argumentos;
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->setProcessEnvironment(entorno);
        p->start(QStringLiteral(RECLAMO_CHILD),
                 {demo[2], demo[0], demo[1], demo[3], programa(), enlace(), ventana, QString::number(remesa),
                  m_senales.path(), QString::fromLatin1(nombre), QString::fromLatin1(parada)});
        return p;
    }
    bool senal(QProcess& p, const char* nombre, const char* punto)
    {
        return test::EsperarSenal(p, m_senales.file(QString::fromLatin1(nombre) + QLatin1Char('.')
                                                    + QString::fromLatin1(punto)));
    }
    void seguir(const char* nombre)
    {
        QFile(m_senales.file(QString::fromLatin1(nombre) + QStringLiteral(".seguir"))).open(QIODevice::WriteOnly);
    }
    static bool terminado(QProcess& p)
    {
        return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString avisos(const char* nombre) { return test::AvisosDelPuesto(m_senales, QString::fromLatin1(nombre)); }

    // The documents ("origin-id") the lines of transfer `traspaso` name: delivered ones
    // (STATUS 1) or pending ones.
    QSet<QString> documentos(int traspaso, int status)
    {
        QSet<QString> r;
        for (const QVariant& v : columna(QStringLiteral("SELECT DISTINCT TRIM(ORIGENDATOS) || '-' || IDDOCUMENTO "
                                                        "FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                                        "AND STATUS = :S"),
                                         {{QStringLiteral("T"), traspaso}, {QStringLiteral("S"), status}}))
            r << v.toString();
        return r;
    }
    // The documents the journal holds, less those it held before the case.
    QSet<QString> enElDiario() const
    {
        QSet<QString> r;
        for (const QVariant& v : columnaContable(
                 QStringLiteral("SELECT DISTINCT TRIM(ORIGEN_DIA) || '-' || IDDOCUMENTO_DIA FROM DIARIO")))
            r << v.toString();
        return r.subtract(m_diarioAntes);
    }
    QSet<QString> facturasMarcadas()
    {
        QSet<QString> r;
        for (const QVariant& v : columna(QStringLiteral("SELECT 'V-' || IDFACTURASVENTA FROM FACTURASVENTA "
                                                        "WHERE CONTABILIZADO = 1")))
            r << v.toString();
        return r;
    }
    // The headers the case's runs wrote, in the order they wrote them.
    QList<int> traspasos()
    {
        QList<int> r;
        for (const QVariant& v : columna(QStringLiteral("SELECT IDTRASPASOCONTABLE FROM TRASPASOCONTABLE "
                                                        "WHERE IDTRASPASOCONTABLE > :A ORDER BY 1"),
                                         {{QStringLiteral("A"), m_ultimoAntes}}))
            r << v.toInt();
        return r;
    }
    // Records of direct postings still standing.
    int registrosDirectos()
    {
        return columna(QStringLiteral("SELECT COUNT(*) FROM TRASPASOSDIRECTOS")).value(0).toInt();
    }

    test::TempFolder m_senales;
    int m_ultimoAntes = 0;   // the last header before the case's runs
    QSet<QString> m_diarioAntes;
};

class Solapados : public DirectoYFichero, public ::testing::WithParamInterface<std::tuple<Caso, bool>> {};

// Both lists show the same documents. "Directo primero": "Iniciar Traspaso Directo" is clicked
// first and "Iniciar Traspaso a Fichero" while the library posts; "fichero primero": the file
// run was started first and has stored its lines when the direct posting claims them. Either
// way the file run finds every document posted by another workstation, and no document goes
// both into the journal and into the file.
TEST_P(Solapados, ADocumentNeverGoesBothIntoTheJournalAndIntoTheFile)
{
    const auto& [caso, directoPrimero] = GetParam();
    const QString directo = QString::fromLatin1(caso.ventana) + QStringLiteral("+directo");
    std::unique_ptr<QProcess> b = puesto(QString::fromLatin1(caso.ventana), caso.remesa, "B",
                                         directoPrimero ? caso.lista : "reclamando");
    ASSERT_TRUE(senal(*b, "B", directoPrimero ? caso.lista : "reclamando"));
    std::unique_ptr<QProcess> a = puesto(directo, caso.remesa, "A", "reclamado");
    ASSERT_TRUE(senal(*a, "A", "reclamado"));
    seguir("B");
    ASSERT_TRUE(terminado(*b)) << avisos("B").toStdString();
    seguir("A");
    ASSERT_TRUE(terminado(*a)) << avisos("A").toStdString();

    // A run writes its header once its list is confirmed.
    const QList<int> escritos = traspasos();
    ASSERT_EQ(escritos.size(), 2);
    const int traspasoA = directoPrimero ? escritos[0] : escritos[1];
    const int traspasoB = directoPrimero ? escritos[1] : escritos[0];
    const QSet<QString> diario = enElDiario();
    const QSet<QString> fichero = documentos(traspasoB, 1);
    ASSERT_FALSE(diario.isEmpty());
    EXPECT_EQ(QSet<QString>(fichero).intersect(diario), QSet<QString>());
    // The direct run posted all it claimed, and the file run delivered none of it.
    EXPECT_EQ(documentos(traspasoA, 0), QSet<QString>());
    EXPECT_EQ(fichero, QSet<QString>());
    EXPECT_THAT(avisos("B").toStdString(), HasSubstr("ha contabilizado mientras tanto"));
    EXPECT_EQ(registrosDirectos(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ventanas, Solapados,
                         ::testing::Combine(::testing::Values(kVentas, kRemesa, kCobros), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nombre)
                                    + (std::get<1>(info.param) ? "_directoPrimero" : "_ficheroPrimero");
                         });

// Where a direct posting of the sales is killed: right after its claim, or inside the library
// between the first invoice's entry and its marks (the library's own meeting point for tests
// holds it there).
struct Muerte {
    const char* nombre;
    const char* parada;
    bool enElMarcado;
};

class DirectoMuerto : public DirectoYFichero, public ::testing::WithParamInterface<Muerte> {};

// The next run, to a file on another workstation, finishes what the killed run left: what the
// journal holds stays marked (its lines too) and is not delivered; the rest goes back and is
// delivered. Never a document in the journal and unmarked, nor one marked and not posted.
TEST_P(DirectoMuerto, TheNextRunFinishesWhatTheKilledDirectPostingLeft)
{
    const Muerte& muerte = GetParam();
    const QSet<QString> marcadasAntes = facturasMarcadas();
    test::TempFolder encuentro;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (muerte.enElMarcado)
        entorno.insert(QStringLiteral("TRAVESAN_PAUSE_AT_MARKS"), QStringLiteral("2:") + encuentro.path());
    std::unique_ptr<QProcess> a = puesto(QStringLiteral("ventas+directo"), 0, "A", muerte.parada, entorno);
    if (muerte.enElMarcado) {
        // The library announces each invoice it is about to mark with a file of its own.
        while (QDir(encuentro.path()).isEmpty(QDir::Files)) {
            ASSERT_NE(a->state(), QProcess::NotRunning) << avisos("A").toStdString();
            a->waitForFinished(5);
        }
    } else {
        ASSERT_TRUE(senal(*a, "A", muerte.parada));
    }
    a->kill();
    a->waitForFinished(-1);

    std::unique_ptr<QProcess> b = puesto(QStringLiteral("ventas"), 0, "B", "-");
    ASSERT_TRUE(terminado(*b)) << avisos("B").toStdString();

    const QList<int> escritos = traspasos();
    ASSERT_EQ(escritos.size(), 2);
    const int traspasoA = escritos[0];
    const int traspasoB = escritos[1];
    const QSet<QString> diario = enElDiario();
    const QSet<QString> fichero = documentos(traspasoB, 1);
    EXPECT_EQ(diario.size(), muerte.enElMarcado ? 1 : 0);
    EXPECT_EQ(QSet<QString>(fichero).intersect(diario), QSet<QString>());
    // The killed run's lines: those of what it posted marked, the rest pending.
    EXPECT_EQ(documentos(traspasoA, 1), diario);
    EXPECT_EQ(documentos(traspasoA, 0), fichero);
    // Every invoice of the two runs is marked, and only those: nothing else was marked.
    EXPECT_EQ(facturasMarcadas(), QSet<QString>(fichero).unite(diario).unite(marcadasAntes));
    EXPECT_EQ(registrosDirectos(), 0);
    const std::string aviso = avisos("B").toStdString();
    EXPECT_THAT(aviso, HasSubstr("Un traspaso directo anterior no llegó a terminar y no contabilizó estos"));
    if (muerte.enElMarcado) {
        EXPECT_THAT(aviso, HasSubstr("contabilizó este documento sin marcarlo; se ha marcado ahora como contabilizado"));
    }
}

INSTANTIATE_TEST_SUITE_P(Puntos, DirectoMuerto,
                         ::testing::Values(Muerte{"trasElReclamo", "reclamado", false},
                                           Muerte{"entreAsientoYMarcas", "-", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// What the posting library leaves unposted (here, the invoices of a month closed in the
// accounting year) goes back: unmarked, and named for the next run.
TEST_F(RecorridoDemoTest, ADirectPostingGivesBackAndNamesWhatTheLibraryLeftUnposted)
{
    cerrar();
    restaurar();
    const int mes = columna(QStringLiteral("SELECT FIRST 1 EXTRACT(MONTH FROM FECHAALTAFACTURA) FROM FACTURASVENTA "
                                           "WHERE CONTABILIZADO = 0 ORDER BY IDFACTURASVENTA"))
                        .value(0)
                        .toInt();
    ASSERT_GT(mes, 0);
    {
        fb::Database ejercicio = fb::Database::attach(ejercicioContable(), test::embeddedParams());
        fb::Transaction tr(ejercicio);
        tr.start();
        fb::Statement(ejercicio, tr, QStringLiteral("UPDATE EMPRESAS SET BLOQUEADOSN_MES%1_EMP = 1")
                                         .arg(mes, 2, 10, QLatin1Char('0')))
            .execute(tr);
        tr.commit();
    }
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    lanzar(guion, *ventana, true);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

    const QVariantMap traspaso{{QStringLiteral("T"), columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) "
                                                                            "FROM TRASPASOCONTABLE")).value(0)}};
    const QSet<int> deLaEjecucion = ids("SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T",
                                        traspaso.value(QStringLiteral("T")).toInt());
    QSet<int> enElDiario;
    for (const QVariant& v : columnaContable(QStringLiteral("SELECT DISTINCT IDDOCUMENTO_DIA FROM DIARIO "
                                                            "WHERE ORIGEN_DIA = 'V'")))
        enElDiario << v.toInt();
    const QSet<int> devueltas = QSet<int>(deLaEjecucion).subtract(enElDiario);
    ASSERT_FALSE(devueltas.isEmpty());
    ASSERT_FALSE(QSet<int>(deLaEjecucion).intersect(enElDiario).isEmpty());
    const QSet<int> marcadas = ids("SELECT IDFACTURASVENTA FROM FACTURASVENTA WHERE CONTABILIZADO = 1");
    EXPECT_EQ(QSet<int>(marcadas).intersect(deLaEjecucion), QSet<int>(deLaEjecucion).intersect(enElDiario));
    const std::string esperado =
        devueltas.size() == 1 ? std::string("No se ha contabilizado; quedará para el próximo traspaso:")
                              : QStringLiteral("No se han contabilizado estos %1 documentos; quedarán para el "
                                               "próximo traspaso:")
                                    .arg(devueltas.size())
                                    .toStdString();
    EXPECT_THAT(avisos.join(QLatin1Char('\n')).toStdString(), HasSubstr(esperado));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM TRASPASOSDIRECTOS")).value(0).toInt(), 0);
}

// A company database older than the program has no table for the records of direct postings:
// the direct posting says so and posts and marks nothing.
TEST_F(RecorridoDemoTest, ADirectPostingOnAnOlderDatabaseSaysSoAndPostsNothing)
{
    cerrar();
    restaurar();
    ejecutar(QStringLiteral("DROP TABLE TRASPASOSDIRECTOS"));
    const QString marcadas = QStringLiteral("SELECT COUNT(*) FROM FACTURASVENTA WHERE CONTABILIZADO = 1");
    const int marcadasAntes = columna(marcadas).value(0).toInt();
    const int asientosAntes = asientosContables();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    lanzar(guion, *ventana, true);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(asientosContables(), asientosAntes);
    EXPECT_EQ(columna(marcadas).value(0).toInt(), marcadasAntes);
    EXPECT_THAT(avisos.join(QLatin1Char('\n')).toStdString(),
                HasSubstr("le falta la tabla TRASPASOSDIRECTOS, que necesita el traspaso directo"));
}

} // namespace
