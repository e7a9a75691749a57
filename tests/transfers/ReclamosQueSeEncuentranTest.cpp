// Runs that meet in their claims: another connection holds one of the invoices while two or
// three workstations run the sales window to files (reclamo_child), then lets go. A first run
// has already met the held invoice and is kept from going on until another run has claimed
// everything; the others wait for the holder and meet once it let go. One run takes every
// invoice, the others find them posted once it committed and say so; no run waits out its
// patience and none names an invoice as held by another user.
#include "PuestosHijos.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFacturas = 12;

class ReclamosQueSeEncuentran : public test::PuestosHijos, public testing::WithParamInterface<int> {
protected:
    // Waits until one of `procesos` signals `senal` ("reclamado"); false when they all ended first.
    bool esperarAlguno(const std::vector<std::pair<std::string, QProcess*>>& procesos, const char* senal)
    {
        for (;;) {
            bool vivos = false;
            for (const auto& [nombre, proceso] : procesos) {
                if (QFileInfo::exists(m_senales.file(QString::fromStdString(nombre + '.' + senal))))
                    return true;
                vivos = vivos || proceso->state() != QProcess::NotRunning;
            }
            if (!vivos)
                return false;
            procesos.front().second->waitForFinished(5);
        }
    }
};

TEST_P(ReclamosQueSeEncuentran, OneRunTakesEveryDocumentAndTheOthersNameThemPosted)
{
    std::vector<int> facturas;
    for (int numero = 1; numero <= kFacturas; ++numero) {
        test::FacturaData f;
        f.numero = numero;
        facturas.push_back(m_fx->facturaVenta(f).factura);
    }
    // Another user holds an invoice in the middle, so that a claim meets free ones on both sides.
    fb::Transaction otro(m_db);
    otro.start();
    fb::Statement retener(m_db, otro, "update FACTURASVENTA set CONTABILIZADO = 0 where IDFACTURASVENTA = :Id");
    retener.setParameter("Id", facturas[kFacturas / 2]);
    retener.execute(otro);

    // The first run meets the held invoice and is kept there, having tried every other one.
    const auto a = lanzar("ventas", "A", "esperando", 0);
    ASSERT_TRUE(esperar(*a, QStringLiteral("A.esperando")));
    std::vector<std::unique_ptr<QProcess>> otros;
    std::vector<std::pair<std::string, QProcess*>> esperando;
    for (int k = 0; k < GetParam(); ++k) {
        const std::string nombre(1, char('B' + k));
        otros.push_back(lanzar("ventas", nombre.c_str(), "-", 0));
        esperando.emplace_back(nombre, otros.back().get());
    }
    for (const auto& [nombre, proceso] : esperando)
        ASSERT_TRUE(esperar(*proceso, QString::fromStdString(nombre + ".esperando")));
    otro.rollback();
    // One of the others claims every invoice and delivers before the first run goes on.
    ASSERT_TRUE(esperarAlguno(esperando, "reclamado"));
    test::writeFile(m_senales.file(QStringLiteral("A.seguir")), {});
    ASSERT_TRUE(terminado(*a));
    for (const auto& proceso : otros)
        ASSERT_TRUE(terminado(*proceso));

    const QStringList ficheros = QDir(m_enlace.path()).entryList(QDir::Files);
    EXPECT_EQ(ficheros.size(), 1) << ficheros.join(' ').toStdString();
    EXPECT_EQ(Valor("select count(*) from FACTURASVENTA where CONTABILIZADO = 1").toInt(), kFacturas);
    EXPECT_EQ(Valor("select count(distinct TRASPASOCONTABLE) from LINEASTRASPASOCONTABLE").toInt(), 1);
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt(), 0);
    int terminados = 0;
    esperando.emplace_back("A", a.get());
    for (const auto& [nombre, proceso] : esperando) {
        const QString vistos = avisos(nombre.c_str());
        SCOPED_TRACE(nombre + ": " + vistos.toStdString());
        EXPECT_FALSE(vistos.contains(QStringLiteral("en uso")));
        if (vistos.startsWith(QStringLiteral("Proceso de traspaso terminado"))) {
            ++terminados;
            continue;
        }
        EXPECT_TRUE(vistos.startsWith(QStringLiteral("No se han traspasado estos %1 documentos, porque otro puesto "
                                                     "los ha contabilizado mientras tanto:")
                                          .arg(kFacturas)));
    }
    EXPECT_EQ(terminados, 1);
}

// Another session holds the first invoice past the claims' patience while two workstations run
// the sales window. The first waits it out and takes the others; it is kept from delivering
// them while the second waits out its own patience, finds them held by the first, and claims
// only an invoice made since the first chose its own. The first then delivers and commits
// before the second tells what it left out: the second names as in use only the invoice still
// held, and the others as posted by another workstation meanwhile.
class PacienciaAgotada : public test::PuestosHijos {
protected:
    void SetUp() override
    {
        PuestosHijos::SetUp();
        qputenv("RECLAMO_PACIENCIA_MS", "500");
    }
    void TearDown() override
    {
        qunsetenv("RECLAMO_PACIENCIA_MS");
        PuestosHijos::TearDown();
    }
};

TEST_F(PacienciaAgotada, OnlyTheInvoiceStillHeldIsNamedInUse)
{
    constexpr int kOtras = 6;
    std::vector<int> facturas;
    for (int numero = 1; numero <= kOtras + 1; ++numero) {
        test::FacturaData f;
        f.numero = numero;
        facturas.push_back(m_fx->facturaVenta(f).factura);
    }
    fb::Transaction otro(m_db);
    otro.start();
    fb::Statement retener(m_db, otro, "update FACTURASVENTA set CONTABILIZADO = 0 where IDFACTURASVENTA = :Id");
    retener.setParameter("Id", facturas.front());
    retener.execute(otro);

    const auto a = lanzar("ventas", "A", "reclamado", 0);
    ASSERT_TRUE(esperar(*a, QStringLiteral("A.reclamado")));
    test::FacturaData nueva;
    nueva.numero = kOtras + 2;
    m_fx->facturaVenta(nueva);
    const auto b = lanzar("ventas", "B", "reclamado", 0);
    ASSERT_TRUE(esperar(*b, QStringLiteral("B.reclamado")));
    test::writeFile(m_senales.file(QStringLiteral("A.seguir")), {});
    ASSERT_TRUE(terminado(*a));
    test::writeFile(m_senales.file(QStringLiteral("B.seguir")), {});
    ASSERT_TRUE(terminado(*b));
    otro.rollback();

    EXPECT_EQ(Valor("select count(*) from FACTURASVENTA where CONTABILIZADO = 1").toInt(), kOtras + 1);
    const QString vistos = avisos("B");
    SCOPED_TRACE(vistos.toStdString());
    EXPECT_TRUE(vistos.contains(QStringLiteral("No se han traspasado estos %1 documentos, porque otro puesto los ha "
                                               "contabilizado mientras tanto:")
                                    .arg(kOtras)));
    EXPECT_TRUE(vistos.contains(QStringLiteral("No se ha traspasado, porque otro usuario lo tenía en uso; quedará "
                                               "para el próximo traspaso:\r\n\r\n  La factura FV/1 (")));
    EXPECT_FALSE(vistos.contains(QStringLiteral("los tenía en uso")));
}

// The first run and one other, or two others that meet at the holder's invoice.
INSTANTIATE_TEST_SUITE_P(Puestos, ReclamosQueSeEncuentran, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& i) { return std::to_string(i.param + 1) + "Puestos"; });

} // namespace
