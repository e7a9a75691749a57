// Two workstations transferring the same documents to files at once: each window's run in a
// process of its own (reclamo_child), held at the points that interleave them. The second run
// meets the documents while the first has delivered them and not yet committed its marks; it
// waits, then leaves them out and says so: each document reaches one file and is marked once.
// A run killed at a rename of its set, its claim still holding the documents, then another run:
// a set that stood whole is delivered, and the second run marks its documents as the first
// transfer's and leaves them out; a set cut short is put back and the second run delivers them.
#include "DatosPrueba.h"
#include "Dialogos.h"
#include "PuestosHijos.h"
#include "TempFolder.h"

#include "invoices/TFormTraspasoContableVentas.h"

#include "os/Folders.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>
#include <memory>

namespace {

using test::PuestosHijos;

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

int DosPagos(test::GestionFixtures& fx)
{
    fx.pagoDeFactura(1);
    fx.pagoDeFactura(2);
    return 0;
}

int RemesaDePagos(test::GestionFixtures& fx)
{
    const int proveedor = fx.proveedor({});
    test::RemesaPagoData rp;
    rp.total = 50.0;
    const int remesa = fx.remesaPago(rp);
    for (const auto& [numero, importe] : {std::pair{1, 30.0}, std::pair{2, 20.0}}) {
        test::DocumentoPagoData d;
        d.proveedor = proveedor;
        d.numero = numero;
        d.importe = importe;
        d.remesa = remesa;
        fx.documentoPago(d);
    }
    return remesa;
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

const CasoDosPuestos kCasos[] = {
    {"ventas", DosFacturas<&test::GestionFixtures::facturaVenta>,
     "select count(*) from FACTURASVENTA where CONTABILIZADO = 1", 2},
    {"compras", DosFacturas<&test::GestionFixtures::facturaCompra>,
     "select count(*) from FACTURASCOMPRA where CONTABILIZADO = 1", 2},
    {"cobros", DosCobros, "select count(*) from DOCUMENTOSCOBRO where CONTABILIZADO = 1", 2},
    {"remesa",
     [](test::GestionFixtures& fx) { return fx.remesaDeDosCobros(fx.cliente({})); },
     "select count(*) from REMESAS where TRASPASADACONTABILIDAD = 1", 1},
};

// The remittance windows: one document each, chosen before the run.
const CasoDosPuestos kRemesas[] = {
    kCasos[3],
    {"remesapagos", RemesaDePagos, "select count(*) from REMESASPAGO where TRASPASADACONTABILIDAD = 1", 1},
    {"parte", ParteDeCobro, "select count(*) from PARTESDECOBRO where TRASPASADACONTABILIDAD = 1", 1},
};

class ReclamoDosPuestos : public PuestosHijos, public testing::WithParamInterface<CasoDosPuestos> {
protected:
    std::unique_ptr<QProcess> lanzar(const char* nombre, const char* parada, int remesa)
    {
        return PuestosHijos::lanzar(GetParam().ventana, nombre, parada, remesa);
    }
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

// A run killed right after a rename of its set (or just before its first file reaches its
// name), its claim holding the documents; then a second run of the same window.
struct CasoMuerte {
    CasoDosPuestos caso;
    const char* programa;
    int ficheros;   // how many files the program's set has
    int muerte;     // the call of the rename hook the first run dies at
};

void PrintTo(const CasoMuerte& c, std::ostream* os) { *os << c.caso.ventana << ' ' << c.programa << ' ' << c.muerte; }

std::vector<CasoMuerte> CasosMuerte()
{
    const CasoDosPuestos ventanas[] = {
        kCasos[0], kCasos[1], kCasos[2], kCasos[3],
        {"pagos", DosPagos, "select count(*) from DOCUMENTOSPAGO where CONTABILIZADO = 1", 2},
        {"remesapagos", RemesaDePagos, "select count(*) from REMESASPAGO where TRASPASADACONTABILIDAD = 1", 1},
        {"parte", ParteDeCobro, "select count(*) from PARTESDECOBRO where TRASPASADACONTABILIDAD = 1", 1},
    };
    // Each program with the windows tried and the files of its set: every window to a numbered
    // file; the fixed-name sets of an invoice window and of a cash or remittance window.
    struct Programa {
        const char* nombre;
        const char* ventana;   // "" every one
        int ficheros;
    };
    const Programa programas[] = {{"Tevla5", "", 1},       {"Golden", "ventas", 4}, {"Golden", "cobros", 2},
                                  {"Conta Plus", "ventas", 2}, {"Conta Plus", "remesa", 2}};
    std::vector<CasoMuerte> casos;
    for (const Programa& p : programas)
        for (const CasoDosPuestos& v : ventanas) {
            if (*p.ventana && std::string(v.ventana) != p.ventana)
                continue;
            // Before the first file reaches its name, then right after each file reaches it.
            for (int k = 2; k <= 2 * p.ficheros + 1; ++k)
                if (k == 2 || k % 2 == 1)
                    casos.push_back({v, p.nombre, p.ficheros, k});
        }
    return casos;
}

class TraspasoMuerto : public PuestosHijos, public testing::WithParamInterface<CasoMuerte> {
protected:
    // The entries of the link folder but its lock file, subfolders and hidden files included.
    QStringList entradasEnlace() const
    {
        QStringList entradas = QDir(m_enlace.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        entradas.removeAll(QStringLiteral(".travesan.entrega"));
        return entradas;
    }
};

TEST_P(TraspasoMuerto, EachDocumentEndsInOneSetMarkedOnceByThatTransfer)
{
    const CasoMuerte& c = GetParam();
    m_fx->ejecutar(QStringLiteral("update EMPRESAS set PROGRAMACONTABLE = :P, CONTAPLUS_VERSION = '2007'"),
                   {{"P", QString::fromLatin1(c.programa)}});
    const int remesa = c.caso.documentos(*m_fx);
    // The sales run to Tevla5 dies holding its claim, as a killed program does; the others let
    // their database go first, so that the second run does not wait for the engine to see them
    // gone.
    const bool conFilas = std::string(c.caso.ventana) == "ventas" && std::string(c.programa) == "Tevla5";
    const std::string parada = (conFilas ? "muerte:" : "suelta:") + std::to_string(c.muerte);
    const auto a = PuestosHijos::lanzar(c.caso.ventana, "A", parada.c_str(), remesa);
    ASSERT_TRUE(a->waitForFinished(-1));
    ASSERT_EQ(a->exitStatus(), QProcess::CrashExit);
    const int primero = Valor("select min(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt();
    ASSERT_EQ(Valor(QString::fromLatin1(c.caso.contabilizados)).toInt(), 0);

    const auto b = PuestosHijos::lanzar(c.caso.ventana, "B", "-", remesa);
    ASSERT_TRUE(terminado(*b));

    // The set stood whole once its last file reached its name.
    const bool entregado = c.muerte == 2 * c.ficheros + 1;
    EXPECT_EQ(Valor(QString::fromLatin1(c.caso.contabilizados)).toInt(), c.caso.cuantos);
    // One transfer's lines are marked: the killed one's when its set stood, else the second's.
    EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(), 1);
    EXPECT_EQ(Valor("select min(TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt() == primero,
              entregado);
    // One set in the folder, nothing kept aside, no file of an unfinished delivery.
    const QStringList entradas = entradasEnlace();
    EXPECT_EQ(entradas.size(), c.ficheros) << entradas.join(' ').toStdString();
    for (const QString& e : entradas)
        EXPECT_TRUE(QFileInfo(m_enlace.file(e)).isFile() && !e.startsWith(QLatin1Char('.'))) << e.toStdString();

    const QString avisosB = avisos("B");
    EXPECT_TRUE(avisosB.contains(QStringLiteral("se ha encontrado un traspaso anterior que no llegó a terminar")))
        << avisosB.toStdString();
    if (entregado) {
        EXPECT_TRUE(avisosB.contains(QStringLiteral("Todos sus ficheros ya estaban entregados y se han dejado como "
                                                    "están.\r\nSus documentos se han marcado ahora como "
                                                    "contabilizados, como parte de ese traspaso, y no se vuelven a "
                                                    "traspasar.")))
            << avisosB.toStdString();
        EXPECT_FALSE(avisosB.contains(QStringLiteral("Proceso de traspaso terminado"))) << avisosB.toStdString();
    } else {
        // Nothing lay at the names before: nothing was put back, and the notice says only what was done.
        EXPECT_TRUE(avisosB.contains(QStringLiteral("Sus ficheros no llegaron a entregarse y se han quitado.\r\nSus "
                                                    "documentos no se marcaron como contabilizados.")))
            << avisosB.toStdString();
        EXPECT_TRUE(avisosB.contains(QStringLiteral("Proceso de traspaso terminado"))) << avisosB.toStdString();
    }
}

// The connection of a run dies once its file is in place, before its marks commit: the run says
// so (the file delivered, its documents marked by the next run), and the next run, on another
// workstation, marks them as that transfer's and delivers nothing again.
TEST_F(TraspasoMuerto, AFailedCommitOfTheMarksIsToldAndTheNextRunFinishesIt)
{
    DosFacturas<&test::GestionFixtures::facturaVenta>(*m_fx);
    os::setProgramFolder(m_programa.path());
    m_datos->AbrirDsTraspasos();
    ui::GuionDialogos guion;
    test::Notificaciones vistos(guion);
    {
        TFormTraspasoContableVentas v;
        v.ParametrosDeEjecucion.Punto = [this](const char* punto) {
            if (std::string(punto) == "entregado")
                CortarConexion();
        };
        v.show();
        v.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
        guion.ventana(QStringLiteral("FormFacturasTraspasoVentas")).pulsar(QStringLiteral("ButtonTraspasoFichero"));
        v.BitBtnAceptar->click();
    }
    os::setProgramFolder(QString());
    ASSERT_FALSE(vistos.vistas.isEmpty());
    EXPECT_TRUE(vistos.vistas.front().texto.startsWith(
        QStringLiteral("Los ficheros del traspaso ya están en la carpeta de enlace, pero no se han podido marcar "
                       "sus documentos como contabilizados:\r\n")))
        << vistos.vistas.front().texto.toStdString();
    // The Spanish cause, then what follows; the engine's words only as detail, last.
    EXPECT_EQ(vistos.vistas.front().texto.section(QStringLiteral("contabilizados:\r\n"), 1),
              QStringLiteral("Se ha cerrado la base de datos mientras el programa la usaba: cierre el programa y "
                             "vuelva a entrar cuando la base de datos esté disponible.\r\nEl próximo traspaso, desde "
                             "este o desde otro puesto, los marcará como contabilizados como parte "
                             "de este traspaso y no los volverá a traspasar.\r\n\r\nDetalle: connection shutdown"));
    EXPECT_EQ(Valor("select count(*) from FACTURASVENTA where CONTABILIZADO = 1").toInt(), 0);

    const auto b = PuestosHijos::lanzar("ventas", "B", "-", 0);
    ASSERT_TRUE(terminado(*b));
    EXPECT_EQ(Valor("select count(*) from FACTURASVENTA where CONTABILIZADO = 1").toInt(), 2);
    EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(), 1);
    EXPECT_EQ(Valor("select min(TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(),
              Valor("select min(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt());
    EXPECT_EQ(entradasEnlace(), QStringList{QStringLiteral("VENTAS.1")});
    EXPECT_TRUE(avisos("B").contains(QStringLiteral("Sus documentos se han marcado ahora como contabilizados")))
        << avisos("B").toStdString();
}

INSTANTIATE_TEST_SUITE_P(VentanasYProgramas, TraspasoMuerto, testing::ValuesIn(CasosMuerte()),
                         [](const testing::TestParamInfo<CasoMuerte>& i) {
                             std::string nombre = std::string(i.param.caso.ventana) + "_" + i.param.programa + "_"
                                                  + std::to_string(i.param.muerte);
                             for (char& ch : nombre)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return nombre;
                         });

} // namespace
