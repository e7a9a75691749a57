// Two workstations on the demo company, each a process of its own (reclamo_child): one posts
// the documents directly through the real posting library while the other delivers the same
// ones to a file, or comes after a direct posting that was killed half-way.
#include "DirectoYFichero.h"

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
// accounting year) goes back, unmarked; the library's notice told them, counted, and the run
// does not tell them again.
TEST_F(RecorridoDemoTest, ADirectPostingGivesBackWhatTheLibraryLeftUnpostedAndTellsItOnce)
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
    ASSERT_GT(devueltas.size(), 1);
    EXPECT_EQ(avisos.filter(QStringLiteral("estos %1 documentos").arg(devueltas.size())).size(), 1)
        << avisos.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_EQ(avisos.filter(QStringLiteral("próximo traspaso")).size(), 0)
        << avisos.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM TRASPASOSDIRECTOS")).value(0).toInt(), 0);
}

} // namespace
