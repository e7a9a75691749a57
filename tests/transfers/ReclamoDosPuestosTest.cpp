// Two workstations transferring the same documents to files at once: each window's run in a
// process of its own (reclamo_child), held at the points that interleave them. The second run
// meets the documents while the first has delivered them and not yet committed its marks; it
// waits, then leaves them out and says so: each document reaches one file and is marked once.
#include "DatosPrueba.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct CasoDosPuestos {
    const char* ventana;
    // Makes the documents both runs take; returns the remittance to choose (0 none).
    std::function<int(test::GestionFixtures&)> documentos;
    // How many of them are posted, and how many there are.
    const char* contabilizados;
    int cuantos;
};

void PrintTo(const CasoDosPuestos& c, std::ostream* os) { *os << c.ventana; }

// Two invoices of the window's side, numbered 1 and 2.
template <auto Crear>
int DosFacturas(test::GestionFixtures& fx)
{
    for (const int numero : {1, 2}) {
        test::FacturaData f;
        f.numero = numero;
        (fx.*Crear)(f);
    }
    return 0;
}

const CasoDosPuestos kCasos[] = {
    {"ventas", DosFacturas<&test::GestionFixtures::facturaVenta>,
     "select count(*) from FACTURASVENTA where CONTABILIZADO = 1", 2},
    {"compras", DosFacturas<&test::GestionFixtures::facturaCompra>,
     "select count(*) from FACTURASCOMPRA where CONTABILIZADO = 1", 2},
    {"cobros",
     [](test::GestionFixtures& fx) {
         for (const int numero : {1, 2}) {
             test::DocumentoCobroData d;
             d.numero = numero;
             d.importe = 50.0 * numero;
             test::MovimientoCobroData m;
             m.documentoOrigen = fx.documentoCobro(d);
             fx.movimientoCobro(m);
         }
         return 0;
     },
     "select count(*) from DOCUMENTOSCOBRO where CONTABILIZADO = 1", 2},
    {"remesa",
     [](test::GestionFixtures& fx) { return fx.remesaDeDosCobros(fx.cliente({})); },
     "select count(*) from REMESAS where TRASPASADACONTABILIDAD = 1", 1},
};

// The remittance windows: one document each, chosen before the run.
const CasoDosPuestos kRemesas[] = {
    kCasos[3],
    {"remesapagos",
     [](test::GestionFixtures& fx) {
         const int remesa = fx.remesaPago({});
         test::DocumentoPagoData d;
         d.remesa = remesa;
         d.importe = 80.0;
         fx.documentoPago(d);
         return remesa;
     },
     "select count(*) from REMESASPAGO where TRASPASADACONTABILIDAD = 1", 1},
    {"parte",
     [](test::GestionFixtures& fx) {
         test::ParteCobroData p;
         p.total = 121.0;
         const int parte = fx.parteCobro(p);
         test::MovimientoCobroData m;
         m.documentoOrigen = fx.documentoCobro({});
         m.parteCobro = parte;
         fx.movimientoCobro(m);
         return parte;
     },
     "select count(*) from PARTESDECOBRO where TRASPASADACONTABILIDAD = 1", 1},
};

class ReclamoDosPuestos : public test::ConDatos, public testing::WithParamInterface<CasoDosPuestos> {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        m_fx->ejecutar(QStringLiteral("update EMPRESAS set PROGRAMACONTABLE = 'Tevla5', RUTAENLACECONTABLE = :R"),
                       {{"R", m_enlace.path()}});
    }

    // Starts the window's run as workstation `nombre`, held at `parada` ("-" nowhere).
    std::unique_ptr<QProcess> lanzar(const char* nombre, const char* parada, int remesa)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QStringLiteral(RECLAMO_CHILD),
                 {m_ruta, QString::number(m_empresa.empresa), QString::number(m_empresa.grupo),
                  QString::number(m_empresa.usuario), m_programa.path(), m_enlace.path(),
                  QString::fromLatin1(GetParam().ventana), QString::number(remesa), m_senales.path(),
                  QString::fromLatin1(nombre), QString::fromLatin1(parada)});
        return p;
    }
    // Waits until the process signals `senal` ("A.entregado"); false when it ended first.
    bool esperar(QProcess& p, const QString& senal)
    {
        const QString fichero = m_senales.file(senal);
        while (!QFileInfo::exists(fichero)) {
            if (p.state() == QProcess::NotRunning)
                return QFileInfo::exists(fichero);
            p.waitForFinished(5);
        }
        return true;
    }
    QString avisos(const char* nombre)
    {
        QFile f(m_senales.file(QString::fromLatin1(nombre) + QStringLiteral(".avisos")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static bool terminado(QProcess& p)
    {
        return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    test::TempFolder m_enlace;
    test::TempFolder m_programa;
    test::TempFolder m_senales;
};

TEST_P(ReclamoDosPuestos, EachDocumentReachesOneFileAndTheOtherRunNamesWhatItLeftOut)
{
    const int remesa = GetParam().documentos(*m_fx);
    const auto a = lanzar("A", "entregado", remesa);
    ASSERT_TRUE(esperar(*a, QStringLiteral("A.entregado")));
    const auto b = lanzar("B", "-", remesa);
    ASSERT_TRUE(esperar(*b, QStringLiteral("B.esperando")));
    test::writeFile(m_senales.file(QStringLiteral("A.seguir")), {});
    ASSERT_TRUE(terminado(*a));
    ASSERT_TRUE(terminado(*b));

    const QStringList ficheros = QDir(m_enlace.path()).entryList(QDir::Files);
    EXPECT_EQ(ficheros.size(), 1) << ficheros.join(' ').toStdString();
    EXPECT_EQ(Valor(QString::fromLatin1(GetParam().contabilizados)).toInt(), GetParam().cuantos);
    // Only the first run's transfer holds lines, every one delivered.
    EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE").toInt(), 1);
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt(), 0);
    EXPECT_TRUE(avisos("A").startsWith("Proceso de traspaso terminado")) << avisos("A").toStdString();
    EXPECT_FALSE(avisos("A").contains("otro puesto"));
    const QString dejados = GetParam().cuantos == 1
                                ? QStringLiteral("No se ha traspasado, porque otro puesto lo ha contabilizado")
                                : QStringLiteral("No se han traspasado estos %1 documentos, porque otro puesto los "
                                                 "ha contabilizado")
                                      .arg(GetParam().cuantos);
    EXPECT_TRUE(avisos("B").startsWith(dejados)) << avisos("B").toStdString();
    EXPECT_EQ(avisos("B").count(QStringLiteral("\r\n  ")), GetParam().cuantos) << avisos("B").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ventanas, ReclamoDosPuestos, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<CasoDosPuestos>& i) {
                             return std::string(i.param.ventana);
                         });

// Both workstations choose the same unposted remittance; the second runs it to the end while
// the first still shows it chosen, then the first runs: it does not take the remittance for a
// repetition because the database now says it is posted. It leaves it out and says so: one
// journal in the link folder, one transfer with lines.
using ReclamoRemesaElegida = ReclamoDosPuestos;

TEST_P(ReclamoRemesaElegida, ARunAfterAnotherOnTheSameChosenDocumentLeavesItOut)
{
    const int remesa = GetParam().documentos(*m_fx);
    const auto a = lanzar("A", "elegida", remesa);
    ASSERT_TRUE(esperar(*a, QStringLiteral("A.elegida")));
    const auto b = lanzar("B", "-", remesa);
    ASSERT_TRUE(terminado(*b));
    test::writeFile(m_senales.file(QStringLiteral("A.seguir")), {});
    ASSERT_TRUE(terminado(*a));

    const QStringList ficheros = QDir(m_enlace.path()).entryList(QDir::Files);
    EXPECT_EQ(ficheros.size(), 1) << ficheros.join(' ').toStdString();
    EXPECT_EQ(Valor(QString::fromLatin1(GetParam().contabilizados)).toInt(), 1);
    EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE").toInt(), 1);
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt(), 0);
    EXPECT_TRUE(avisos("B").startsWith("Proceso de traspaso terminado")) << avisos("B").toStdString();
    EXPECT_TRUE(avisos("A").startsWith("No se ha traspasado, porque otro puesto lo ha contabilizado"))
        << avisos("A").toStdString();
    EXPECT_FALSE(avisos("A").contains("Proceso de traspaso terminado"));
}

INSTANTIATE_TEST_SUITE_P(Ventanas, ReclamoRemesaElegida, testing::ValuesIn(kRemesas),
                         [](const testing::TestParamInfo<CasoDosPuestos>& i) {
                             return std::string(i.param.ventana);
                         });

} // namespace
