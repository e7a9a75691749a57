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

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <gmock/gmock.h>

#include <memory>
#include <string_view>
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
    // Records of direct postings still standing (none where no direct posting made the table).
    int registrosDirectos()
    {
        if (columna(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TRASPASOSDIRECTOS'"))
                .value(0)
                .toInt()
            == 0)
            return 0;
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

class PrimerDirecto : public DirectoYFichero {
protected:
    // Whether the management database has the table of the direct postings' records.
    bool conTabla()
    {
        return columna(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TRASPASOSDIRECTOS'"))
                   .value(0)
                   .toInt()
               == 1;
    }
    // The documents ("origin-id") the journal holds under more than one entry.
    QSet<QString> repetidosEnElDiario() const
    {
        QSet<QString> r;
        for (const QVariant& v : columnaContable(
                 QStringLiteral("SELECT TRIM(ORIGEN_DIA) || '-' || IDDOCUMENTO_DIA FROM DIARIO "
                                "GROUP BY ORIGEN_DIA, IDDOCUMENTO_DIA HAVING COUNT(DISTINCT NUMASIENTOREORDENADO_DIA) > 1")))
            r << v.toString();
        return r;
    }
};

// The demo is a company as the management program made it: none of the program's tables. The
// first direct posting makes its table and posts at the first click, every invoice it claimed
// posted and marked, its record gone.
TEST_F(PrimerDirecto, TheFirstDirectPostingOnACompanyAsTheManagementProgramMadeItPostsAtTheFirstClick)
{
    ASSERT_FALSE(conTabla());
    const QSet<QString> marcadasAntes = facturasMarcadas();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    lanzar(guion, *ventana, true);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

    EXPECT_TRUE(conTabla());
    const QList<int> escritos = traspasos();
    ASSERT_EQ(escritos.size(), 1);
    const QSet<QString> diario = enElDiario();
    EXPECT_FALSE(diario.isEmpty());
    EXPECT_EQ(documentos(escritos[0], 1), diario);
    EXPECT_EQ(facturasMarcadas(), QSet<QString>(marcadasAntes).unite(diario));
    EXPECT_EQ(registrosDirectos(), 0);
    EXPECT_THAT(avisos.join(QLatin1Char('\n')).toStdString(), HasSubstr("Asientos generados"));
}

// Two workstations start their first direct posting on such a company at the same moment, each
// held just before it makes the table and let go together: both post, each document once.
TEST_F(PrimerDirecto, TwoWorkstationsDoingTheirFirstDirectPostingAtOnceBothPostEachDocumentOnce)
{
    ASSERT_FALSE(conTabla());
    const QSet<QString> marcadasAntes = facturasMarcadas();
    std::unique_ptr<QProcess> a = puesto(QStringLiteral("ventas+directo"), 0, "A", "tabla");
    std::unique_ptr<QProcess> b = puesto(QStringLiteral("ventas+directo"), 0, "B", "tabla");
    ASSERT_TRUE(senal(*a, "A", "tabla"));
    ASSERT_TRUE(senal(*b, "B", "tabla"));
    seguir("A");
    seguir("B");
    ASSERT_TRUE(terminado(*a)) << avisos("A").toStdString();
    ASSERT_TRUE(terminado(*b)) << avisos("B").toStdString();

    EXPECT_TRUE(conTabla());
    const QSet<QString> diario = enElDiario();
    EXPECT_FALSE(diario.isEmpty());
    EXPECT_EQ(repetidosEnElDiario(), QSet<QString>());
    EXPECT_EQ(facturasMarcadas(), QSet<QString>(marcadasAntes).unite(diario));
    for (const int traspaso : traspasos())
        EXPECT_EQ(documentos(traspaso, 0), QSet<QString>()) << traspaso;
    EXPECT_EQ(registrosDirectos(), 0);
    for (const char* puesto : {"A", "B"})
        EXPECT_THAT(avisos(puesto).toStdString(), ::testing::Not(HasSubstr("TRASPASOSDIRECTOS"))) << puesto;
}

// Every table, procedure and generator of a database granted to every user: a user of the
// company as its administrator would make one, who may not create tables.
void darTodoAPublic(const QString& ruta)
{
    fb::Database base = fb::Database::attach(ruta, test::embeddedParams());
    base.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE n CHAR(31); BEGIN\n"
        "  FOR SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO\n"
        "    EXECUTE STATEMENT 'GRANT ALL ON ' || TRIM(n) || ' TO PUBLIC';\n"
        "  FOR SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO\n"
        "    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE ' || TRIM(n) || ' TO PUBLIC';\n"
        "  FOR SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO\n"
        "    EXECUTE STATEMENT 'GRANT USAGE ON GENERATOR ' || TRIM(n) || ' TO PUBLIC';\n"
        "END"));
}

// A bookkeeper whose Firebird user may not create tables (not the owner nor SYSDBA) makes the
// company's first direct posting: one sentence says who must do what, with the engine's words
// as detail, and nothing is posted nor marked.
TEST_F(PrimerDirecto, AUserWhoMayNotCreateTablesIsToldWhoMustDoWhatAndNothingIsPosted)
{
    ASSERT_FALSE(conTabla());
    darTodoAPublic(s_argumentos[2]);
    QDirIterator administracion(demo() + QStringLiteral("/contabilidad"), {QStringLiteral("AdministradorTevla5SQL.GDB")},
                                QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(administracion.hasNext());
    darTodoAPublic(administracion.next());
    const QSet<QString> marcadasAntes = facturasMarcadas();
    const int asientosAntes = asientosContables();

    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    m_datos = std::make_unique<TDatos>();
    Datos = m_datos.get();
    QStringList argumentos = QStringList{QStringLiteral("Travesan")} + s_argumentos;
    argumentos[5] = QStringLiteral("CONTABLE");
    argumentos[9] = QStringLiteral("0");
    m_principal = std::make_unique<TFormPrincipalTraspasos>(VentanasTraspaso(), argumentos);
    m_principal->show();
    QCoreApplication::sendPostedEvents(m_principal.get(), CM_AFTERSHOW);
    TFormTraspasoContable* ventana = elegirPrimera(abrirDesdeMenu(*m_principal, T::Ventas), T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    lanzar(guion, *ventana, true);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

    ASSERT_EQ(avisos.size(), 1) << avisos.join(QStringLiteral("\n----\n")).toStdString();
    const std::string aviso = avisos.front().toStdString();
    EXPECT_THAT(aviso, HasSubstr("El usuario CONTABLE no puede crear en la base de datos de gestión la tabla "
                                 "TRASPASOSDIRECTOS, que necesita el traspaso directo: el propietario de la base "
                                 "de datos o SYSDBA debe hacer un primer traspaso directo en esta empresa, o darle "
                                 "a CONTABLE el permiso de crear tablas."));
    EXPECT_EQ(avisos.front().count(QStringLiteral("Detalle:")), 1);
    EXPECT_THAT(aviso, HasSubstr("There is no privilege for this operation"));
    EXPECT_FALSE(conTabla());
    EXPECT_EQ(asientosContables(), asientosAntes);
    EXPECT_EQ(facturasMarcadas(), marcadasAntes);
}

// An accounting year one column behind the library (DIARIO without ORIGEN_DIA): the library posts
// nothing and says so, and what the run claimed is pending again at once, though the journal
// cannot be read to finish the run: each click tells the library's notice and posts nothing,
// never "No hay facturas" in silence.
TEST_F(PrimerDirecto, ARunTheLibraryPostedNothingOfIsPendingAgainAtOnce)
{
    {
        fb::Database ejercicio = fb::Database::attach(ejercicioContable(), test::embeddedParams());
        ejercicio.executeImmediate(QStringLiteral("DROP INDEX IX_DIARIO_DOCUMENTO"));
        ejercicio.executeImmediate(QStringLiteral("ALTER TABLE DIARIO DROP ORIGEN_DIA"));
    }
    const QSet<QString> marcadasAntes = facturasMarcadas();
    const int asientosAntes = asientosContables();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    for (int clic = 1; clic <= 3; ++clic) {
        SCOPED_TRACE(clic);
        avisos.clear();
        lanzar(guion, *ventana, true);
        const QString todos = avisos.join(QStringLiteral("\n----\n"));
        ASSERT_EQ(avisos.size(), 1) << todos.toStdString();
        EXPECT_THAT(avisos.front().toStdString(), HasSubstr("ORIGEN_DIA"));
        EXPECT_FALSE(todos.contains(QStringLiteral("No hay facturas"))) << todos.toStdString();
        EXPECT_EQ(facturasMarcadas(), marcadasAntes);
        EXPECT_EQ(asientosContables(), asientosAntes);
        EXPECT_EQ(registrosDirectos(), 0);
        const QList<int> escritos = traspasos();
        ASSERT_EQ(escritos.size(), clic);
        EXPECT_EQ(documentos(escritos.back(), 1), QSet<QString>());
        EXPECT_FALSE(documentos(escritos.back(), 0).isEmpty());
    }
}

// A direct posting killed right after its claim holds its invoices marked; the next clicks,
// with the accounting year moved away, cannot read the journal to finish it: each says first
// which invoices it holds (five named, and how many more), why, and that it will be finished
// once the journal can be read. With the year back, the next click finishes it.
TEST_F(DirectoYFichero, EveryClickNamesTheDocumentsAnUnfinishableDirectPostingHoldsAndWhy)
{
    const QSet<QString> marcadasAntes = facturasMarcadas();
    std::unique_ptr<QProcess> a = puesto(QStringLiteral("ventas+directo"), 0, "A", "reclamado");
    ASSERT_TRUE(senal(*a, "A", "reclamado"));
    a->kill();
    a->waitForFinished(-1);
    const qsizetype retenidas = QSet<QString>(facturasMarcadas()).subtract(marcadasAntes).size();
    ASSERT_GT(retenidas, 5);
    const QString ejercicio = ejercicioContable();
    ASSERT_TRUE(QFile::rename(ejercicio, ejercicio + QStringLiteral(".movido")));

    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    guion.mensaje(QString()).siempre();
    TFormPrincipalTraspasos& principal = abrirPrincipal();
    for (int clic = 1; clic <= 2; ++clic) {
        SCOPED_TRACE(clic);
        TFormTraspasoContable* ventana = elegirPrimera(abrirDesdeMenu(principal, T::Ventas), T::Ventas, true);
        ASSERT_NE(ventana, nullptr);
        avisos.clear();
        // Every invoice held, the list is empty: the button is clicked with no list to confirm.
        auto* boton = ventana->findChild<QPushButton*>(QLatin1String(test::DatosVentana(T::Ventas).boton));
        ASSERT_NE(boton, nullptr);
        boton->click();
        ASSERT_FALSE(avisos.isEmpty());
        const QString& primero = avisos.front();
        EXPECT_TRUE(primero.startsWith(
            QStringLiteral("Un traspaso directo que no llegó a terminar retiene estos %1 documentos, que siguen "
                           "marcados como contabilizados:")
                .arg(retenidas)))
            << primero.toStdString();
        EXPECT_TRUE(primero.contains(QStringLiteral("  y %1 documentos más.").arg(retenidas - 5))) << primero.toStdString();
        EXPECT_TRUE(primero.contains(QStringLiteral("No se puede terminar porque no se puede leer el diario de la "
                                                    "contabilidad:")))
            << primero.toStdString();
        EXPECT_TRUE(primero.contains(QStringLiteral("Se terminará en cuanto se pueda leer el diario")))
            << primero.toStdString();
        EXPECT_EQ(primero.count(QStringLiteral("Detalle:")), 1) << primero.toStdString();
        EXPECT_EQ(QSet<QString>(facturasMarcadas()).subtract(marcadasAntes).size(), retenidas);
        EXPECT_EQ(registrosDirectos(), 1);
        ventana->close();
        QCoreApplication::processEvents();
    }
    cerrar();
    ASSERT_TRUE(QFile::rename(ejercicio + QStringLiteral(".movido"), ejercicio));
    restaurar(false);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    avisos.clear();
    lanzar(guion, *ventana, true);
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos.front().startsWith(QStringLiteral("Un traspaso directo anterior no llegó a terminar y no "
                                                         "contabilizó estos %1 documentos")
                                              .arg(retenidas)))
        << avisos.front().toStdString();
    EXPECT_EQ(registrosDirectos(), 0);
}

// The direct posting of remittance 1 killed between its entry and its marks: the next run
// finishes it and names the remittance, as every notice names it, not its collections.
TEST_F(DirectoYFichero, TheFinishOfAKilledDirectPostingOfARemittanceNamesTheRemittance)
{
    test::TempFolder encuentro;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TRAVESAN_PAUSE_AT_MARKS"), QStringLiteral("2:") + encuentro.path());
    std::unique_ptr<QProcess> a = puesto(QStringLiteral("remesa+directo"), 1, "A", "-", entorno);
    while (QDir(encuentro.path()).isEmpty(QDir::Files)) {
        ASSERT_NE(a->state(), QProcess::NotRunning) << avisos("A").toStdString();
        a->waitForFinished(5);
    }
    a->kill();
    a->waitForFinished(-1);

    std::unique_ptr<QProcess> b = puesto(QStringLiteral("remesa"), 1, "B", "-");
    ASSERT_TRUE(terminado(*b)) << avisos("B").toStdString();
    const std::string aviso = avisos("B").toStdString();
    EXPECT_THAT(aviso, HasSubstr("Un traspaso directo anterior que no llegó a terminar contabilizó este documento sin "
                                 "marcarlo; se ha marcado ahora como contabilizado:"));
    EXPECT_THAT(aviso, HasSubstr("  La remesa Nº 1"));
    EXPECT_EQ(columna(QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM REMESAS WHERE NUMERO = 1")).value(0).toInt(), 1);
    EXPECT_EQ(registrosDirectos(), 0);
}

// Another user holds the first invoice of a direct posting once its claim is done: the library
// posts it, waits to mark it, and its wait is stopped ("Detener"). The stop is told once, by the
// library, its unposted invoices counted (five named, and how many more); the run does not tell
// them again, and gives back their marks.
TEST_F(DirectoYFichero, AStoppedLibraryWaitIsToldOnceWithTheDocumentsCounted)
{
    const QSet<QString> marcadasAntes = facturasMarcadas();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    fb::Transaction retencion(m_gestion);
    ventana->ParametrosDeEjecucion.Punto = [&](const char* punto) {
        if (std::string_view(punto) != "reclamado")
            return;
        const QSet<QString> reclamadas = QSet<QString>(facturasMarcadas()).subtract(marcadasAntes);
        int primera = 0;
        for (const QString& f : reclamadas)
            if (primera == 0 || f.mid(2).toInt() < primera)
                primera = f.mid(2).toInt();
        retencion.start();
        fb::Statement(m_gestion, retencion,
                      QStringLiteral("UPDATE FACTURASVENTA SET CONTABILIZADO = CONTABILIZADO WHERE IDFACTURASVENTA = %1")
                          .arg(primera))
            .execute(retencion);
    };
    // Every wait that shows its "Detener" is stopped at once.
    QTimer detener;
    QObject::connect(&detener, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* boton = w->findChild<QPushButton*>(QStringLiteral("BotonDetener")); boton && boton->isVisible())
                boton->click();
    });
    detener.start(5);
    lanzar(guion, *ventana, true);
    detener.stop();
    if (retencion.isActive())
        retencion.rollback();

    const QString todos = avisos.join(QStringLiteral("\n----\n"));
    const QStringList detenido = avisos.filter(QStringLiteral("El traspaso se ha detenido"));
    ASSERT_EQ(detenido.size(), 1) << todos.toStdString();
    const QSet<QString> quedan = QSet<QString>(facturasMarcadas()).subtract(marcadasAntes);
    const qsizetype reclamadas = traspasos().isEmpty() ? 0 : documentos(traspasos().back(), 0).size();
    ASSERT_GT(reclamadas, 5);
    EXPECT_TRUE(detenido.front().contains(QStringLiteral("Quedan sin contabilizar estos %1 documentos:").arg(reclamadas)))
        << todos.toStdString();
    EXPECT_TRUE(detenido.front().contains(QStringLiteral("  y %1 documentos más.").arg(reclamadas - 5)))
        << todos.toStdString();
    EXPECT_EQ(avisos.filter(QStringLiteral("%1 documentos").arg(reclamadas)).size(), 1) << todos.toStdString();
    EXPECT_TRUE(avisos.filter(QStringLiteral("próximo traspaso:")).isEmpty()) << todos.toStdString();
    // What the library left is pending again; what it posted stays marked.
    EXPECT_EQ(quedan, enElDiario());
    EXPECT_EQ(registrosDirectos(), 0);
}

// The accounting year shut down while the library posts, once the journal holds a first entry:
// the library tells it once, with the engine's words once as detail, and what it posted; the run
// adds no notice of its own (its record, which the journal cannot finish now, is told at the next
// run of its invoices).
TEST_F(DirectoYFichero, AnAccountingDatabaseCutMidPostingIsToldOnce)
{
    const QString ejercicio = ejercicioContable();
    const int antes = asientosContables();
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    TFormTraspasoContable* ventana = abrirVentana(T::Ventas, true);
    ASSERT_NE(ventana, nullptr);
    bool cortado = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (cortado || asientosContables() <= antes)
            return;
        cortado = true;
        test::shutDown(ejercicio);
    });
    vigia.start(20);
    lanzar(guion, *ventana, true);
    vigia.stop();
    ASSERT_TRUE(cortado);

    const QString todos = avisos.join(QStringLiteral("\n----\n"));
    ASSERT_EQ(avisos.size(), 1) << todos.toStdString();
    EXPECT_TRUE(avisos.front().contains(QStringLiteral("Error en el traspaso directo"))) << todos.toStdString();
    EXPECT_EQ(avisos.front().count(QStringLiteral("Detalle:")), 1) << todos.toStdString();
}

} // namespace
