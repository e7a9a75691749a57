// A run to files killed at a rename of its set, then what the link folder met before the next
// runs (its hidden record removed, cut or a link; its files imported, removed, renamed beside or
// moved into a subfolder), then three runs, each a workstation of its own (reclamo_child). What
// the run marks is kept in the company's database, not in the folder: whatever became of the
// folder's hints, no document reaches two sets or one set twice, no document is marked whose
// files did not all reach their names, and every notice says what happened.
#include "DatosPrueba.h"
#include "PuestosHijos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

using test::PuestosHijos;

// What became of the folder's record of the killed run's set.
enum class Registro { Intacto, Quitado, Cortado, Enlace };
// What the bookkeeper did with the killed run's files before the next run.
enum class Ficheros { EnSuSitio, Importados, Borrados, RenombradosAlLado, MovidosASubcarpeta };

struct Ventana {
    const char* nombre;
    std::function<int(test::GestionFixtures&)> documentos;   // the remittance or part to choose (0 none)
    const char* contabilizados;
    int cuantos;
};

int DosFacturas(test::GestionFixtures& fx)
{
    for (const int numero : {1, 2}) {
        test::FacturaData f;
        f.numero = numero;
        fx.facturaVenta(f);
    }
    return 0;
}

int DosCobros(test::GestionFixtures& fx)
{
    for (const int numero : {1, 2}) {
        test::DocumentoCobroData d;
        d.numero = numero;
        d.importe = 50.0 * numero;
        test::MovimientoCobroData m;
        m.documentoOrigen = fx.documentoCobro(d);
        fx.movimientoCobro(m);
    }
    return 0;
}

int ParteDeCobro(test::GestionFixtures& fx)
{
    test::ParteCobroData p;
    p.total = 80.0;
    const int parte = fx.parteCobro(p);
    for (const auto& [numero, importe] : {std::pair{1, 30.0}, std::pair{2, 50.0}}) {
        test::DocumentoCobroData d;
        d.cliente = fx.cliente({});
        d.numero = numero;
        d.importe = importe;
        test::MovimientoCobroData m;
        m.documentoOrigen = fx.documentoCobro(d);
        m.importe = importe;
        m.parteCobro = parte;
        fx.movimientoCobro(m);
    }
    return parte;
}

const Ventana kVentas{"ventas", DosFacturas, "select count(*) from FACTURASVENTA where CONTABILIZADO = 1", 2};
const Ventana kCobros{"cobros", DosCobros, "select count(*) from DOCUMENTOSCOBRO where CONTABILIZADO = 1", 2};
const Ventana kRemesa{"remesa", [](test::GestionFixtures& fx) { return fx.remesaDeDosCobros(fx.cliente({})); },
                      "select count(*) from REMESAS where TRASPASADACONTABILIDAD = 1", 1};
const Ventana kParte{"parte", ParteDeCobro, "select count(*) from PARTESDECOBRO where TRASPASADACONTABILIDAD = 1", 1};

struct Caso {
    const char* nombre;
    Ventana ventana;
    const char* programa;
    int ficheros;       // in the program's set
    int muerte;         // the call of the rename hook the run dies at (2 per file, then 1 after the last)
    Registro registro;
    Ficheros despues;
    bool conReclamo = false;   // killed holding its claim, as a killed program does (else its database let go first)
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

const Caso kCasos[] = {
    // Collections and sales to Tevla5, the record removed, the file imported: asked, "Sí".
    {"cobros_Tevla5_quitado_importado", kCobros, "Tevla5", 1, 3, Registro::Quitado, Ficheros::Importados},
    {"cobros_Tevla5_cortado_borrado", kCobros, "Tevla5", 1, 3, Registro::Cortado, Ficheros::Borrados},
    {"ventas_Tevla5_enlace_renombrado", kVentas, "Tevla5", 1, 3, Registro::Enlace, Ficheros::RenombradosAlLado},
    {"ventas_Tevla5_enSuSitio_conReclamo", kVentas, "Tevla5", 1, 3, Registro::Quitado, Ficheros::EnSuSitio, true},
    {"parte_Tevla5_cortado_subcarpeta", kParte, "Tevla5", 1, 3, Registro::Cortado, Ficheros::MovidosASubcarpeta},
    {"remesa_ContaPlus_enlace_enSuSitio", kRemesa, "Conta Plus", 2, 5, Registro::Enlace, Ficheros::EnSuSitio},
    {"ventas_ContaPlus_quitado_importado", kVentas, "Conta Plus", 2, 5, Registro::Quitado, Ficheros::Importados},
    {"cobros_Golden_cortado_importado", kCobros, "Golden", 2, 5, Registro::Cortado, Ficheros::Importados},
    // Golden killed at each of its renames, its record as it was left: put back, or finished.
    {"ventas_Golden_1", kVentas, "Golden", 4, 1, Registro::Intacto, Ficheros::EnSuSitio},
    {"ventas_Golden_2", kVentas, "Golden", 4, 2, Registro::Intacto, Ficheros::EnSuSitio},
    {"ventas_Golden_3", kVentas, "Golden", 4, 3, Registro::Intacto, Ficheros::EnSuSitio},
    {"ventas_Golden_4", kVentas, "Golden", 4, 4, Registro::Intacto, Ficheros::EnSuSitio},
    {"ventas_Golden_5", kVentas, "Golden", 4, 5, Registro::Intacto, Ficheros::EnSuSitio},
    {"ventas_Golden_6", kVentas, "Golden", 4, 6, Registro::Intacto, Ficheros::EnSuSitio},
    {"ventas_Golden_7", kVentas, "Golden", 4, 7, Registro::Intacto, Ficheros::EnSuSitio},
    {"ventas_Golden_8", kVentas, "Golden", 4, 8, Registro::Intacto, Ficheros::EnSuSitio},
    {"ventas_Golden_9", kVentas, "Golden", 4, 9, Registro::Intacto, Ficheros::EnSuSitio},
    // Never renamed, its record removed: its files lay at their temporary names alone.
    {"ventas_Golden_1_quitado", kVentas, "Golden", 4, 1, Registro::Quitado, Ficheros::EnSuSitio},
};

const char* const kDocumentosDobles =
    "select count(*) from (select IDDOCUMENTO from LINEASTRASPASOCONTABLE where STATUS = 1 "
    "group by ORIGENDATOS, IDDOCUMENTO having count(distinct TRASPASOCONTABLE) > 1)";

class EntregaEnCurso : public PuestosHijos, public testing::WithParamInterface<Caso> {
protected:
    std::unique_ptr<QProcess> lanzarRespondiendo(const char* nombre, int remesa, const char* importados)
    {
        if (importados)
            qputenv("RECLAMO_IMPORTADOS", importados);
        auto p = lanzar(GetParam().ventana.nombre, nombre, "-", remesa);
        qunsetenv("RECLAMO_IMPORTADOS");
        return p;
    }
    QString preguntas(const char* nombre)
    {
        QFile f(m_senales.file(QString::fromLatin1(nombre) + QStringLiteral(".preguntas")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList registros() const
    {
        return QDir(m_enlace.path()).entryList({QStringLiteral(".travesan.*.conjunto")}, QDir::Files | QDir::Hidden | QDir::System);
    }
    // The link folder's visible files.
    QStringList ficherosEnlace() const
    {
        QStringList f = QDir(m_enlace.path()).entryList(QDir::Files);
        f.sort();
        return f;
    }
    int lineasEntregadas() { return Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(); }
    int traspasosEntregados()
    {
        return Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt();
    }
    void danarRegistro(Registro r)
    {
        if (r == Registro::Intacto)
            return;
        const QStringList lista = registros();
        ASSERT_EQ(lista.size(), 1) << lista.join(' ').toStdString();
        const QString ruta = m_enlace.file(lista.front());
        if (r == Registro::Quitado) {
            ASSERT_TRUE(QFile::remove(ruta));
        } else if (r == Registro::Cortado) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(f.size() / 2));
        } else {
            const QString lejos = ruta + QStringLiteral(".lejos");
            ASSERT_TRUE(QFile::rename(ruta, lejos));
            ASSERT_TRUE(QFile::link(lejos, ruta));
        }
    }
    // Returns the answer the question takes ("si"/"no"), or null when no question is due.
    const char* tratarFicheros(Ficheros d, const QStringList& muertos)
    {
        const QDir enlace(m_enlace.path());
        switch (d) {
        case Ficheros::EnSuSitio:
            return nullptr;
        case Ficheros::Importados:
            for (const QString& f : muertos)
                EXPECT_TRUE(QFile::remove(enlace.filePath(f)));
            return "si";
        case Ficheros::Borrados:
            for (const QString& f : muertos)
                EXPECT_TRUE(QFile::remove(enlace.filePath(f)));
            return "no";
        case Ficheros::RenombradosAlLado:
            for (const QString& f : muertos)
                EXPECT_TRUE(QFile::rename(enlace.filePath(f), enlace.filePath(f + QStringLiteral(".visto"))));
            return "no";
        case Ficheros::MovidosASubcarpeta:
            EXPECT_TRUE(enlace.mkdir(QStringLiteral("Importados")));
            for (const QString& f : muertos)
                EXPECT_TRUE(QFile::rename(enlace.filePath(f), enlace.filePath(QStringLiteral("Importados/") + f)));
            return "si";
        }
        return nullptr;
    }
};

TEST_P(EntregaEnCurso, NoDocumentGoesOutTwiceOrIsMarkedWithoutItsWholeSet)
{
    const Caso& c = GetParam();
    m_fx->ejecutar(QStringLiteral("update EMPRESAS set PROGRAMACONTABLE = :P, CONTAPLUS_VERSION = '2007'"),
                   {{"P", QString::fromLatin1(c.programa)}});
    const int remesa = c.ventana.documentos(*m_fx);
    const std::string parada = (c.conReclamo ? "muerte:" : "suelta:") + std::to_string(c.muerte);
    const auto a = lanzar(c.ventana.nombre, "A", parada.c_str(), remesa);
    ASSERT_TRUE(a->waitForFinished(-1));
    ASSERT_EQ(a->exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(Valor(QString::fromLatin1(c.ventana.contabilizados)).toInt(), 0);
    const int muerto = Valor("select min(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt();

    // Every file of the set reached its name once the hook was called after the last rename.
    const bool entero = c.muerte == 2 * c.ficheros + 1;
    const QStringList muertos = entero ? ficherosEnlace() : QStringList{};
    if (entero)
        ASSERT_EQ(muertos.size(), c.ficheros);
    danarRegistro(c.registro);
    const char* respuesta = entero ? tratarFicheros(c.despues, muertos) : nullptr;
    const QStringList antes = ficherosEnlace();

    const auto b = lanzarRespondiendo("B", remesa, respuesta);
    ASSERT_TRUE(terminado(*b));
    // Its documents are posted: by the killed run when its set was whole and (still there or
    // said imported), else by the run that delivered them again.
    const bool delMuerto = entero && (c.despues == Ficheros::EnSuSitio || std::string(respuesta ? respuesta : "") == "si");
    EXPECT_EQ(Valor(QString::fromLatin1(c.ventana.contabilizados)).toInt(), c.ventana.cuantos);
    EXPECT_EQ(traspasosEntregados(), 1);
    EXPECT_EQ(Valor("select min(TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt() == muerto,
              delMuerto);
    EXPECT_EQ(Valor(kDocumentosDobles).toInt(), 0);
    // Delivered again exactly when not the killed run's: one whole set then, beside what the
    // bookkeeper renamed.
    const QStringList trasB = ficherosEnlace();
    if (delMuerto) {
        EXPECT_EQ(trasB, antes);
    } else {
        QStringList nuevos = trasB;
        nuevos.removeIf([](const QString& f) { return f.endsWith(QStringLiteral(".visto")); });
        EXPECT_EQ(nuevos.size(), c.ficheros) << trasB.join(' ').toStdString();
    }
    EXPECT_EQ(registros(), QStringList{});

    const QString avisosB = avisos("B");
    const QString preguntasB = preguntas("B");
    const QString pregunta = QStringLiteral("¿Se han importado esos ficheros en la contabilidad?");
    EXPECT_EQ(preguntasB.contains(pregunta), respuesta != nullptr) << preguntasB.toStdString();
    if (respuesta) {
        for (const QString& f : muertos)
            EXPECT_TRUE(preguntasB.contains(f)) << preguntasB.toStdString();
    }
    const QString terminadoTexto = QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como "
                                                  "están.\r\nSus documentos se han marcado ahora como "
                                                  "contabilizados, como parte de ese traspaso, y no se vuelven a "
                                                  "traspasar.");
    EXPECT_EQ(avisosB.contains(terminadoTexto), entero && c.despues == Ficheros::EnSuSitio) << avisosB.toStdString();
    // Nothing here is refused, nor left for another run.
    EXPECT_FALSE(avisosB.contains(QStringLiteral("No se ha entregado ningún fichero"))) << avisosB.toStdString();
    EXPECT_FALSE(avisosB.contains(QStringLiteral("El próximo traspaso le preguntará"))) << avisosB.toStdString();

    // Two more runs meet nothing left behind: no question, nothing delivered or marked anew.
    const int lineas = lineasEntregadas();
    const QStringList ficheros = ficherosEnlace();
    // A remittance or a part chosen again would be delivered again on purpose (a repetition):
    // the runs after are of the sales window, which meets the same leftovers.
    const char* despues = remesa ? "ventas" : c.ventana.nombre;
    for (const char* puesto : {"C", "D"}) {
        SCOPED_TRACE(puesto);
        const auto p = lanzar(despues, puesto, "-", 0);
        ASSERT_TRUE(terminado(*p));
        EXPECT_EQ(lineasEntregadas(), lineas);
        EXPECT_EQ(ficherosEnlace(), ficheros);
        EXPECT_FALSE(preguntas(puesto).contains(pregunta));
        EXPECT_FALSE(avisos(puesto).contains(QStringLiteral("traspaso anterior"))) << avisos(puesto).toStdString();
        EXPECT_EQ(Valor(kDocumentosDobles).toInt(), 0);
    }
    EXPECT_EQ(Valor("select count(*) from ENTREGASENCURSO").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(VentanasYFallos, EntregaEnCurso, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// A Golden set killed after two of its four renames, its record removed: half a set stands.
// Every run is refused, naming what stands and what is missing, and nothing is marked; once the
// bookkeeper removed them, the next run asks, and "No" sends the documents again, whole.
class EntregaAMedias : public PuestosHijos {};

TEST_F(EntregaAMedias, EveryRunIsRefusedWhileHalfASetStandsThenTheAnswerDecides)
{
    m_fx->ejecutar(QStringLiteral("update EMPRESAS set PROGRAMACONTABLE = 'Golden'"));
    DosFacturas(*m_fx);
    const auto a = lanzar("ventas", "A", "suelta:5", 0);
    ASSERT_TRUE(a->waitForFinished(-1));
    ASSERT_EQ(a->exitStatus(), QProcess::CrashExit);
    QStringList registros =
        QDir(m_enlace.path()).entryList({QStringLiteral(".travesan.*.conjunto")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(registros.size(), 1);
    ASSERT_TRUE(QFile::remove(m_enlace.file(registros.front())));
    const QStringList enPie = QDir(m_enlace.path()).entryList(QDir::Files);
    ASSERT_EQ(enPie.size(), 2) << enPie.join(' ').toStdString();

    for (const char* puesto : {"B", "C"}) {
        SCOPED_TRACE(puesto);
        const auto p = lanzar("ventas", puesto, "-", 0);
        ASSERT_TRUE(terminado(*p));
        const QString aviso = avisos(puesto);
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("En la carpeta de enlace %1 están solo algunos ficheros de un "
                                                    "traspaso anterior que no llegó a terminar: están ")
                                         .arg(QDir::toNativeSeparators(m_enlace.path()))))
            << aviso.toStdString();
        for (const QString& f : {QStringLiteral("IDEMO.FAC"), QStringLiteral("IDEMO.ASI"), QStringLiteral("IDEMO.CUE"),
                                 QStringLiteral("IDEMO.VEN")})
            EXPECT_TRUE(aviso.contains(f)) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("No se ha entregado ningún fichero ni se ha marcado nada como "
                                                  "contabilizado.")));
        EXPECT_EQ(Valor("select count(*) from FACTURASVENTA where CONTABILIZADO = 1").toInt(), 0);
        EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(), 0);
        EXPECT_EQ(QDir(m_enlace.path()).entryList(QDir::Files), enPie);
    }
    for (const QString& f : enPie)
        ASSERT_TRUE(QFile::remove(m_enlace.file(f)));
    qputenv("RECLAMO_IMPORTADOS", "no");
    const auto d = lanzar("ventas", "D", "-", 0);
    qunsetenv("RECLAMO_IMPORTADOS");
    ASSERT_TRUE(terminado(*d));
    EXPECT_EQ(Valor("select count(*) from FACTURASVENTA where CONTABILIZADO = 1").toInt(), 2);
    EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(), 1);
    EXPECT_EQ(QDir(m_enlace.path()).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(Valor("select count(*) from ENTREGASENCURSO").toInt(), 0);
}

} // namespace
