// A run killed once its files stood in the link folder, before its documents were marked, and
// what the next runs meet there: a record of its set damaged since, another company's run
// delivering into the same folder, a document of it another user holds while the next run
// finishes it. Each run is a workstation's: a process of its own (reclamo_child), or the window
// in this process.
#include "DatosPrueba.h"
#include "Dialogos.h"
#include "PuestosHijos.h"
#include "RetencionOtroProceso.h"
#include "TempFolder.h"
#include "TestDatabases.h"
#include "VigiaEspera.h"

#include "invoices/TFormTraspasoContableVentas.h"

#include "EsperaEjecucion.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "os/ExclusiveFile.h"
#include "os/Folders.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <tuple>
#include <map>
#include <optional>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

const char* const kMarcadas = "select count(*) from FACTURASVENTA where CONTABILIZADO = 1";

class TraspasoMuertoEnCarpeta : public test::PuestosHijos {
protected:
    // Two sales invoices of the company of `fx`, its link folder this test's, to `programa`.
    void prepararEmpresa(test::GestionFixtures& fx, const char* programa)
    {
        fx.ejecutar(QStringLiteral("update EMPRESAS set PROGRAMACONTABLE = :P, RUTAENLACECONTABLE = :R"),
                    {{"P", QString::fromLatin1(programa)}, {"R", m_enlace.path()}});
        for (const int numero : {1, 2}) {
            test::FacturaData f;
            f.numero = numero;
            m_facturas.push_back(fx.facturaVenta(f).factura);
        }
    }
    // The sales run of this company killed once the last file of its set reached its name
    // (`ficheros` in the set), its database let go first.
    void morirTrasEntregar(int ficheros)
    {
        const std::string parada = "suelta:" + std::to_string(2 * ficheros + 1);
        const auto a = lanzar("ventas", "A", parada.c_str(), 0);
        ASSERT_TRUE(a->waitForFinished(-1));
        ASSERT_EQ(a->exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(Valor(kMarcadas).toInt(), 0);
    }
    QStringList registros() const
    {
        return QDir(m_enlace.path()).entryList({QStringLiteral(".travesan.*.conjunto")}, QDir::Files | QDir::Hidden);
    }
    // The entries of the link folder but its lock file, hidden ones and subfolders included.
    QStringList entradasEnlace() const
    {
        QStringList e = QDir(m_enlace.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        e.removeAll(QStringLiteral(".travesan.entrega"));
        return e;
    }
    int lineasEntregadas() { return Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(); }

    std::vector<int> m_facturas;
};

// The record of the killed run's set damaged before the next runs, each on another workstation:
// cut to half, one character of its tag changed, grown past the largest record, a link or a pipe
// standing at its name. The company's database still says what the run marks and which files it
// delivered: the next run finishes it (its invoices marked as its own) and says so, naming the
// files; neither it nor the two runs after deliver an invoice again, and the record goes.
struct CasoDanado {
    const char* nombre;
    std::function<void(const QString&)> danar;   // given the record's path
    const char* motivo;
};

void PrintTo(const CasoDanado& c, std::ostream* os) { *os << c.nombre; }

void reescribir(const QString& ruta, const std::function<QByteArray(QByteArray)>& cambio)
{
    test::writeFile(ruta, cambio(test::readFile(ruta)));
}

const CasoDanado kDanados[] = {
    {"cortado", [](const QString& r) { reescribir(r, [](QByteArray b) { return b.left(b.size() / 2); }); },
     "está dañado"},
    {"etiqueta",
     [](const QString& r) {
         reescribir(r, [](QByteArray b) {
             const qsizetype en = b.indexOf("traspaso ") + 9;
             b[en] = b[en] == '6' ? '7' : '6';
             return b;
         });
     },
     "está dañado"},
    {"grande", [](const QString& r) { reescribir(r, [](QByteArray b) { return b + QByteArray(17 * 1024 * 1024, ' '); }); },
     "es demasiado grande para ser un registro de entrega y no se ha leído"},
    // The whole record elsewhere, a link to it at its name: never followed.
    {"enlace",
     [](const QString& r) {
         const QString lejos = r + QStringLiteral(".lejos");
         ASSERT_TRUE(QFile::rename(r, lejos));
         ASSERT_TRUE(QFile::link(lejos, r));
     },
     "no es un fichero"},
    {"tuberia",
     [](const QString& r) {
         ASSERT_TRUE(QFile::remove(r));
         ASSERT_EQ(::mkfifo(QFile::encodeName(r).constData(), 0600), 0);
     },
     "no es un fichero"},
};

// Tevla5's numbered file and Golden's four fixed names.
struct ProgramaMuerto {
    const char* programa;
    QStringList ficheros;
};
const ProgramaMuerto kTevla5{"Tevla5", {QStringLiteral("VENTAS.1")}};
const ProgramaMuerto kGolden{"Golden", {QStringLiteral("IDEMO.FAC"), QStringLiteral("IDEMO.ASI"),
                                        QStringLiteral("IDEMO.CUE"), QStringLiteral("IDEMO.VEN")}};

const char* const kDocumentosDobles =
    "select count(*) from (select IDDOCUMENTO from LINEASTRASPASOCONTABLE where STATUS = 1 "
    "group by ORIGENDATOS, IDDOCUMENTO having count(distinct TRASPASOCONTABLE) > 1)";

class RegistroDanado : public TraspasoMuertoEnCarpeta,
                       public testing::WithParamInterface<std::tuple<CasoDanado, ProgramaMuerto>> {
protected:
    // The killed run of `programa`, its record damaged by `danar`; the record's name.
    QString morirConRegistroDanado(const ProgramaMuerto& p, const std::function<void(const QString&)>& danar)
    {
        prepararEmpresa(*m_fx, p.programa);
        morirTrasEntregar(static_cast<int>(p.ficheros.size()));
        EXPECT_EQ(registros().size(), 1);
        const QString registro = registros().value(0);
        danar(m_enlace.file(registro));
        return registro;
    }
    std::unique_ptr<QProcess> lanzarRespondiendo(const char* nombre, const char* importados)
    {
        if (importados)
            qputenv("RECLAMO_IMPORTADOS", importados);
        auto p = lanzar("ventas", nombre, "-", 0);
        qunsetenv("RECLAMO_IMPORTADOS");
        return p;
    }
    QString preguntas(const char* nombre)
    {
        return QString::fromUtf8(test::readFile(m_senales.file(QString::fromLatin1(nombre) + QStringLiteral(".preguntas"))));
    }
    // The transfers that delivered lines.
    int traspasosEntregados()
    {
        return Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt();
    }
    QStringList ficherosEnlace() const { return QDir(m_enlace.path()).entryList(QDir::Files); }
};

QString sorted(QStringList l)
{
    l.sort();
    return l.join(QLatin1Char(','));
}

TEST_P(RegistroDanado, TheKilledRunIsFinishedByItsFilesAndNothingIsDeliveredTwice)
{
    const auto& [caso, programa] = GetParam();
    const QString registro = morirConRegistroDanado(programa, caso.danar);
    const QStringList muertos = ficherosEnlace();
    ASSERT_EQ(sorted(muertos), sorted(programa.ficheros));

    for (const char* puesto : {"B", "C", "D"}) {
        SCOPED_TRACE(puesto);
        const auto b = lanzar("ventas", puesto, "-", 0);
        ASSERT_TRUE(terminado(*b));
        EXPECT_EQ(Valor(kMarcadas).toInt(), 2);
        EXPECT_EQ(traspasosEntregados(), 1);
        EXPECT_EQ(Valor(kDocumentosDobles).toInt(), 0);
        EXPECT_EQ(Valor("select min(TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(),
                  Valor("select min(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt());
        EXPECT_EQ(sorted(ficherosEnlace()), sorted(muertos));
        EXPECT_EQ(registros(), QStringList{});
    }
    const QString aviso = avisos("B").section(QStringLiteral("\n----\n"), 0, 0);
    // What the run marks is the database's: the record's fault changes nothing of it, and the
    // notice has nothing to say of the record.
    (void)registro;
    EXPECT_EQ(aviso, QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que no llegó a "
                                    "terminar (%2).\r\n"
                                    "Todos sus ficheros ya estaban entregados y se han dejado como están.\r\n"
                                    "Sus documentos se han marcado ahora como contabilizados, como parte de ese "
                                    "traspaso, y no se vuelven a traspasar.")
                         .arg(QDir::toNativeSeparators(m_enlace.path()), programa.ficheros.join(QStringLiteral(", "))));
}

INSTANTIATE_TEST_SUITE_P(Registros, RegistroDanado,
                         testing::Combine(testing::ValuesIn(kDanados), testing::Values(kTevla5, kGolden)),
                         [](const testing::TestParamInfo<std::tuple<CasoDanado, ProgramaMuerto>>& i) {
                             return std::string(std::get<0>(i.param).nombre) + "_" + std::get<1>(i.param).programa;
                         });

// The killed run's record cut, then its files gone from the folder: imported, or removed without.
// Only the bookkeeper knows which: the next run asks, naming them. Imported, the invoices are
// marked as the killed run's and go out no more; removed without, they go out with that run.
// Either way no invoice reaches the accounting twice, and the record goes.
class ConjuntoSinDueno : public RegistroDanado {};

TEST_P(ConjuntoSinDueno, OnceTheFilesAreGoneTheAnswerDecides)
{
    const auto& [caso, programa] = GetParam();
    morirConRegistroDanado(programa, kDanados[0].danar);
    const QStringList muertos = programa.ficheros;
    // Imported: the accounting program took them; or removed by hand. Both leave nothing.
    for (const QString& f : muertos)
        ASSERT_TRUE(QFile::remove(m_enlace.file(f)));
    const bool importados = std::string(caso.nombre) == "importados";
    const auto d = lanzarRespondiendo("D", importados ? "si" : "no");
    ASSERT_TRUE(terminado(*d));
    EXPECT_FALSE(avisos("D").contains(QStringLiteral("No se ha entregado ningún fichero"))) << avisos("D").toStdString();
    EXPECT_EQ(preguntas("D").section(QStringLiteral("\n----\n"), 0, 0),
              QStringLiteral("En la carpeta de enlace %1 estaban los ficheros de un traspaso anterior que no llegó a "
                             "terminar (%2), y ya no están.\r\n"
                             "¿Se han importado esos ficheros en la contabilidad?\r\n"
                             "Sí: sus documentos se marcan como contabilizados y no se vuelven a traspasar.\r\n"
                             "No (se borraron sin importarlos): sus documentos se traspasan con este traspaso.\r\n"
                             "Cancelar: no se traspasa nada, y se volverá a preguntar.")
                  .arg(QDir::toNativeSeparators(m_enlace.path()), muertos.join(QStringLiteral(", "))));
    EXPECT_EQ(Valor(kMarcadas).toInt(), 2);
    EXPECT_EQ(traspasosEntregados(), 1);
    EXPECT_EQ(Valor(kDocumentosDobles).toInt(), 0);
    EXPECT_EQ(registros(), QStringList{});
    const int killed = Valor("select min(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt();
    EXPECT_EQ(Valor("select min(TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt() == killed,
              importados);
    // Delivered again only when removed without import.
    EXPECT_EQ(ficherosEnlace().isEmpty(), importados);
}

const CasoDanado kSalidas[] = {{"importados", {}, ""}, {"borrados", {}, ""}};

INSTANTIATE_TEST_SUITE_P(Salidas, ConjuntoSinDueno,
                         testing::Combine(testing::ValuesIn(kSalidas), testing::Values(kTevla5, kGolden)),
                         [](const testing::TestParamInfo<std::tuple<CasoDanado, ProgramaMuerto>>& i) {
                             return std::string(std::get<0>(i.param).nombre) + "_" + std::get<1>(i.param).programa;
                         });

// The killed run's file imported (taken from the link folder) before the next run, the run dead
// between its last rename and the moment it would have said its set stood: the database cannot
// tell a set imported from one never delivered, so the next run asks, naming the file. "Sí": its
// invoices are marked as the killed run's and go out no second time.
TEST_F(TraspasoMuertoEnCarpeta, ASetImportedBeforeItsRecordSaidItStoodIsAskedFor)
{
    prepararEmpresa(*m_fx, "Tevla5");
    morirTrasEntregar(1);
    ASSERT_TRUE(QFile::remove(m_enlace.file(QStringLiteral("VENTAS.1"))));

    qputenv("RECLAMO_IMPORTADOS", "si");
    const auto b = lanzar("ventas", "B", "-", 0);
    qunsetenv("RECLAMO_IMPORTADOS");
    ASSERT_TRUE(terminado(*b));
    const QString preguntas =
        QString::fromUtf8(test::readFile(m_senales.file(QStringLiteral("B.preguntas"))));
    EXPECT_TRUE(preguntas.startsWith(QStringLiteral("En la carpeta de enlace %1 estaban los ficheros de un traspaso "
                                                    "anterior que no llegó a terminar (VENTAS.1), y ya no están.")
                                         .arg(QDir::toNativeSeparators(m_enlace.path()))))
        << preguntas.toStdString();
    EXPECT_EQ(Valor(kMarcadas).toInt(), 2);
    EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(), 1);
    EXPECT_EQ(Valor("select min(TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(),
              Valor("select min(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt());
    EXPECT_EQ(entradasEnlace(), QStringList{});
    EXPECT_FALSE(avisos("B").contains(QStringLiteral("Se han vuelto a dejar"))) << avisos("B").toStdString();
}

// The run killed before its file reached its name, where nothing lay before: the next run takes
// the file away, says only that (nothing was put back, for nothing was there), and delivers the
// invoices itself.
TEST_F(TraspasoMuertoEnCarpeta, ARunKilledBeforeItsFileStoodIsToldAsNeverDelivered)
{
    prepararEmpresa(*m_fx, "Tevla5");
    const auto a = lanzar("ventas", "A", "suelta:2", 0);
    ASSERT_TRUE(a->waitForFinished(-1));
    ASSERT_EQ(a->exitStatus(), QProcess::CrashExit);

    const auto b = lanzar("ventas", "B", "-", 0);
    ASSERT_TRUE(terminado(*b));
    EXPECT_EQ(avisos("B").section(QStringLiteral("\n----\n"), 0, 0),
              QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que no llegó a terminar "
                             "(VENTAS.1).\r\n"
                             "Sus ficheros no llegaron a entregarse y se han quitado.\r\n"
                             "Sus documentos no se marcaron como contabilizados.")
                  .arg(QDir::toNativeSeparators(m_enlace.path())));
    EXPECT_EQ(Valor(kMarcadas).toInt(), 2);
    EXPECT_EQ(entradasEnlace(), QStringList{QStringLiteral("VENTAS.2")});
}

// The killed run's record belongs to a user the next runs' user may not read it (kept private):
// the next run, of another user of the link folder's group, still finishes the killed run from
// the company's database and says so, naming its file and nothing of the record; once its owner
// removed it, the runs after deliver nothing again.
TEST_F(TraspasoMuertoEnCarpeta, AnotherUsersUnreadableRecordNeverLetsTheSetGoOutTwice)
{
    constexpr int kOtroUsuario = 54321;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const std::optional<gid_t> grupoBloqueos = test::lockFolderGroup();
    if (::geteuid() != 0 || setpriv.isEmpty() || !grupoBloqueos)
        GTEST_SKIP() << "another user's run needs root, setpriv and a lock folder kept to a group";
    if (!test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;
    // The link folder is the other user's group's; the rest that user's run writes is open.
    const QByteArray enlace = QFile::encodeName(m_enlace.path());
    ASSERT_EQ(::chown(enlace.constData(), 0, kOtroUsuario), 0);
    ASSERT_EQ(::chmod(enlace.constData(), 0770), 0);
    test::TempFolder casa;
    for (const QString& abierta : {m_senales.path(), m_programa.path(), casa.path(), m_carpeta.path()})
        ASSERT_EQ(::chmod(QFile::encodeName(abierta).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_ruta).constData(), 0666), 0);
    prepararEmpresa(*m_fx, "Tevla5");
    morirTrasEntregar(1);
    ASSERT_EQ(registros().size(), 1);
    const QString registro = registros().front();
    ASSERT_EQ(::chmod(QFile::encodeName(m_enlace.file(registro)).constData(), 0600), 0);

    const auto comoOtro = [&](const char* nombre) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("HOME"), casa.path());
        entorno.insert(QStringLiteral("TMPDIR"), casa.path());
        // The engine's root and caches of this user's are not that user's.
        for (const char* variable : {"FIREBIRD", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            entorno.remove(QString::fromLatin1(variable));
        p->setProcessEnvironment(entorno);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(setpriv, {QStringLiteral("--reuid=%1").arg(kOtroUsuario), QStringLiteral("--regid=%1").arg(kOtroUsuario),
                           QStringLiteral("--groups=%1").arg(*grupoBloqueos), QStringLiteral(RECLAMO_CHILD), m_ruta,
                           QString::number(m_empresa.empresa), QString::number(m_empresa.grupo),
                           QString::number(m_empresa.usuario), m_programa.path(), m_enlace.path(),
                           QStringLiteral("ventas"), QStringLiteral("0"), m_senales.path(), QString::fromLatin1(nombre),
                           QStringLiteral("-")});
        return p;
    };
    const auto b = comoOtro("B");
    ASSERT_TRUE(terminado(*b));
    const QString aviso = avisos("B");
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que "
                                                "no llegó a terminar (VENTAS.1).\r\n"
                                                "Todos sus ficheros ya estaban entregados y se han dejado como están.")
                                     .arg(QDir::toNativeSeparators(m_enlace.path()))))
        << aviso.toStdString();
    // The record another user may not read is no business of this run's: not a word of it, and
    // nothing refused.
    EXPECT_FALSE(aviso.contains(registro)) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("No se ha entregado ningún fichero"))) << aviso.toStdString();
    EXPECT_EQ(Valor(kMarcadas).toInt(), 2);

    // Its owner removes it.
    ASSERT_TRUE(QFile::remove(m_enlace.file(registro)));
    for (const char* puesto : {"C", "D"}) {
        SCOPED_TRACE(puesto);
        const auto c = comoOtro(puesto);
        ASSERT_TRUE(terminado(*c));
        EXPECT_EQ(Valor(kMarcadas).toInt(), 2);
        EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(), 1);
        EXPECT_EQ(QDir(m_enlace.path()).entryList(QDir::Files), QStringList{QStringLiteral("VENTAS.1")});
    }
}

// The database refuses the killed run's marks (a rule of the company's own, here a trigger):
// the next run delivers and marks nothing, and its one notice says why in Spanish, the engine's
// words only after "Detalle:", last.
TEST_F(TraspasoMuertoEnCarpeta, TheDatabasesRefusalOfTheFinishIsToldInSpanishWithTheEnginesWordsLast)
{
    prepararEmpresa(*m_fx, "Tevla5");
    morirTrasEntregar(1);
    m_fx->ejecutar(QStringLiteral("CREATE EXCEPTION E_SIN_MARCAS 'marks refused by the test'"));
    m_fx->ejecutar(QStringLiteral("CREATE TRIGGER T_SIN_MARCAS FOR FACTURASVENTA BEFORE UPDATE AS BEGIN "
                                  "IF (NEW.CONTABILIZADO = 1) THEN EXCEPTION E_SIN_MARCAS; END"));

    const auto b = lanzar("ventas", "B", "-", 0);
    ASSERT_TRUE(terminado(*b));
    EXPECT_EQ(Valor(kMarcadas).toInt(), 0);
    EXPECT_EQ(lineasEntregadas(), 0);
    const QString aviso = avisos("B");
    const QString inicio =
        QStringLiteral("En la carpeta de enlace %1 hay un traspaso anterior que no llegó a terminar (VENTAS.1): sus "
                       "ficheros ya están entregados, pero no se han podido marcar sus documentos como "
                       "contabilizados: la base de datos no lo ha permitido.\r\n"
                       "No se ha entregado ningún fichero ni se ha marcado nada como contabilizado. Vuelva a "
                       "intentarlo: el próximo traspaso marcará esos documentos.\r\n\r\nDetalle: ")
            .arg(QDir::toNativeSeparators(m_enlace.path()));
    EXPECT_TRUE(aviso.startsWith(inicio)) << aviso.toStdString();
    EXPECT_TRUE(aviso.mid(inicio.size()).contains(QStringLiteral("marks refused by the test"))) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("\n----\n"))) << aviso.toStdString();
}

// Company X's Golden run killed after its fourth rename, before its record says its set stood;
// company Y (another management database) then delivers to Golden into the same link folder.
// Y does not keep X's set aside as an earlier delivery: it delivers nothing and says why. X's
// next run finishes X's run (nothing was put back, and it says so) and delivers nothing again;
// then Y delivers, keeping X's set, now finished, whole in a subfolder.
TEST_F(TraspasoMuertoEnCarpeta, AnotherCompanysRunNeverKeepsADeadRunsSetAsAnEarlierDelivery)
{
    const QString rutaY = OtraBase(QStringLiteral("otra.fdb"));
    fb::Database baseY = fb::Database::attach(rutaY, test::embeddedParams());
    auto fxY = std::make_unique<test::GestionFixtures>(baseY);
    // The child takes this company's ids: the other database's are the same.
    const test::EmpresaIds empresaY = fxY->empresa();
    ASSERT_EQ(empresaY.empresa, m_empresa.empresa);
    ASSERT_EQ(empresaY.grupo, m_empresa.grupo);
    prepararEmpresa(*fxY, "Golden");
    prepararEmpresa(*m_fx, "Golden");
    morirTrasEntregar(4);
    const QStringList deX = entradasEnlace();
    const QStringList ficherosX = QDir(m_enlace.path()).entryList(QDir::Files);
    ASSERT_EQ(ficherosX.size(), 4);
    std::map<QString, std::optional<os::FileIdentity>> identidades;
    for (const QString& f : ficherosX)
        identidades[f] = os::identityAt(QFile::encodeName(m_enlace.file(f)));

    const auto y = lanzar("ventas", "Y", "-", 0, rutaY);
    ASSERT_TRUE(terminado(*y));
    EXPECT_EQ(entradasEnlace(), deX);
    for (const QString& f : ficherosX)
        EXPECT_EQ(os::identityAt(QFile::encodeName(m_enlace.file(f))), identidades[f]) << f.toStdString();
    EXPECT_EQ(fxY->valor(QString::fromLatin1(kMarcadas)).toInt(), 0);
    EXPECT_TRUE(avisos("Y").contains(QStringLiteral("están los ficheros de un traspaso de otra empresa que no llegó a "
                                                    "terminar (IDEMO.FAC, IDEMO.ASI, IDEMO.CUE, IDEMO.VEN)")))
        << avisos("Y").toStdString();
    EXPECT_FALSE(avisos("Y").contains(QStringLiteral("Proceso de traspaso terminado")));

    const auto b = lanzar("ventas", "B", "-", 0);
    ASSERT_TRUE(terminado(*b));
    EXPECT_EQ(Valor(kMarcadas).toInt(), 2);
    EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(), 1);
    EXPECT_EQ(Valor("select min(TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(),
              Valor("select min(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt());
    const QString avisosB = avisos("B");
    EXPECT_TRUE(avisosB.contains(QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como están.")))
        << avisosB.toStdString();
    EXPECT_FALSE(avisosB.contains(QStringLiteral("Se han vuelto a dejar")));
    EXPECT_TRUE(avisosB.contains(QStringLiteral("No se han traspasado estos 2 documentos, porque ya los entregó un "
                                                "traspaso anterior que no llegó a terminar; se han marcado ahora como "
                                                "contabilizados, como parte de ese traspaso:")))
        << avisosB.toStdString();
    EXPECT_FALSE(avisosB.contains(QStringLiteral("otro puesto")));
    EXPECT_EQ(registros(), QStringList{});

    const auto y2 = lanzar("ventas", "Y2", "-", 0, rutaY);
    ASSERT_TRUE(terminado(*y2));
    EXPECT_EQ(fxY->valor(QString::fromLatin1(kMarcadas)).toInt(), 2);
    const QStringList guardados = QDir(m_enlace.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(guardados.size(), 1);
    for (const QString& f : ficherosX)
        EXPECT_EQ(os::identityAt(QFile::encodeName(m_enlace.file(guardados.front() + QLatin1Char('/') + f))),
                  identidades[f])
            << f.toStdString();
}

// The killed run's first invoice held by another user (an uncommitted update) while the next
// run, in this process's window, finishes the killed one: the finish waits as the run's other
// waits do, in the run's progress window with its text and "Detener", the window taking events
// all the while (the watch below runs from the event loop). Freed, the invoices are marked as
// the killed run's, and the run says so; the same when the holder is a program killed during
// the wait (nobody lets the row go but the engine, once it notices the holder died); stopped,
// nothing is marked and the run says it stopped; held past the patience, one Spanish notice
// without the engine's text.
enum class Accion { Soltar, Matar, Detener, Agotar };

class FinConFilaRetenida : public TraspasoMuertoEnCarpeta, public testing::WithParamInterface<Accion> {};

TEST_P(FinConFilaRetenida, TheFinishWaitsForAHeldDocumentWithTheWindowLive)
{
    const Accion accion = GetParam();
    if (accion == Accion::Matar && !test::RetencionOtroProceso::Disponible())
        GTEST_SKIP() << "isql-fb is not installed";
    {
        prepararEmpresa(*m_fx, "Tevla5");
        morirTrasEntregar(1);
        fb::Transaction otro(m_db);
        std::optional<test::RetencionOtroProceso> programa;
        if (accion == Accion::Matar) {
            programa.emplace(m_ruta, QStringList{QStringLiteral("update FACTURASVENTA set CONTABILIZADO = 0 "
                                                                "where IDFACTURASVENTA = %1")
                                                     .arg(m_facturas.front())});
            ASSERT_TRUE(programa->Retiene()) << programa->Salida().toStdString();
        } else {
            otro.start();
            fb::Statement retener(m_db, otro, "update FACTURASVENTA set CONTABILIZADO = 0 where IDFACTURASVENTA = :Id");
            retener.setParameter("Id", m_facturas.front());
            retener.execute(otro);
        }

        os::setProgramFolder(m_programa.path());
        m_datos->AbrirDsTraspasos();
        ui::GuionDialogos guion;
        test::Notificaciones vistos(guion);
        QList<TipoEspera> esperas;
        QString espera;
        {
            TFormTraspasoContableVentas v;
            v.ParametrosDeEjecucion.Esperas.AlMostrar = [&](TipoEspera tipo) { esperas << tipo; };
            if (accion == Accion::Agotar)
                v.ParametrosDeEjecucion.Esperas.PacienciaMarcas = 300ms;
            test::VigiaEspera vigia([&](const QString& texto, QPushButton& detener) {
                espera = texto;
                if (accion == Accion::Soltar)
                    otro.rollback();
                else if (accion == Accion::Matar)
                    programa->Matar();
                else if (accion == Accion::Detener)
                    QTest::mouseClick(&detener, Qt::LeftButton);
            });
            v.show();
            v.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
            guion.ventana(QStringLiteral("FormFacturasTraspasoVentas")).pulsar(QStringLiteral("ButtonTraspasoFichero"));
            v.BitBtnAceptar->click();
        }
        os::setProgramFolder(QString());
        if (otro.isActive())
            otro.rollback();

        EXPECT_EQ(espera, QStringLiteral("Esperando a que otro usuario termine de usar los documentos de un traspaso "
                                         "anterior que no llegó a terminar…"));
        EXPECT_EQ(esperas, QList<TipoEspera>{TipoEspera::Marcas});
        QStringList textos;
        for (const test::Notificacion& n : vistos.vistas)
            textos << n.texto + n.largo;
        const QString todo = textos.join(QStringLiteral("\n----\n"));
        EXPECT_FALSE(todo.contains(QStringLiteral("deadlock")) || todo.contains(QStringLiteral("conflict")))
            << todo.toStdString();
        const bool soltado = accion == Accion::Soltar || accion == Accion::Matar;
        EXPECT_EQ(Valor(kMarcadas).toInt(), soltado ? 2 : 0);
        // The killed run's lines, all of them; the run now stored its own, and delivered none.
        EXPECT_EQ(lineasEntregadas(), soltado ? Valor("select count(*) from LINEASTRASPASOCONTABLE where "
                                                      "TRASPASOCONTABLE = (select min(IDTRASPASOCONTABLE) from "
                                                      "TRASPASOCONTABLE)").toInt()
                                              : 0);
        EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(),
                  soltado ? 1 : 0);
        EXPECT_EQ(registros().size(), soltado ? 0 : 1);
        EXPECT_EQ(entradasEnlace().filter(QStringLiteral("VENTAS")), QStringList{QStringLiteral("VENTAS.1")});
        switch (accion) {
        case Accion::Soltar:
        case Accion::Matar:
            ASSERT_EQ(textos.size(), 2) << todo.toStdString();
            EXPECT_TRUE(textos[0].contains(QStringLiteral("Sus documentos se han marcado ahora como contabilizados")))
                << todo.toStdString();
            EXPECT_TRUE(textos[1].startsWith(QStringLiteral("No se han traspasado estos 2 documentos, porque ya los "
                                                            "entregó un traspaso anterior que no llegó a terminar")))
                << todo.toStdString();
            break;
        case Accion::Detener:
            EXPECT_EQ(textos, QStringList{AvisoEjecucionDetenida()});
            break;
        case Accion::Agotar:
            EXPECT_EQ(textos,
                      QStringList{QStringLiteral("En la carpeta de enlace %1 hay un traspaso anterior que no llegó a "
                                                 "terminar (VENTAS.1): sus ficheros ya están entregados, pero no se "
                                                 "han podido marcar sus documentos como contabilizados: otro usuario "
                                                 "ha tenido en uso alguno de sus documentos durante toda la espera.\r\n"
                                                 "No se ha entregado ningún fichero ni se ha marcado nada como "
                                                 "contabilizado. Vuelva a intentarlo: el próximo traspaso marcará esos "
                                                 "documentos.")
                                      .arg(QDir::toNativeSeparators(m_enlace.path()))});
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Acciones, FinConFilaRetenida,
                         testing::Values(Accion::Soltar, Accion::Matar, Accion::Detener, Accion::Agotar),
                         [](const testing::TestParamInfo<Accion>& i) {
                             return std::string(i.param == Accion::Soltar    ? "Soltar"
                                                : i.param == Accion::Matar   ? "Matar"
                                                : i.param == Accion::Detener ? "Detener"
                                                                             : "Agotar");
                         });

} // namespace
