#include "CarteraFixture.h"

#include "TestDatabases.h"
#include "VigiaEspera.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The closing notice of the stop counts the two documents it left and names them.
bool Contados(const QString& aviso)
{
    return aviso.contains(QStringLiteral("Quedan sin contabilizar estos 2 documentos:"))
           && aviso.contains(QStringLiteral("  FV/7")) && aviso.contains(QStringLiteral("  FV/8"));
}

// Another workstation (another attachment) holding rows a posting run needs: the accounting
// program's user saving a VAT base or a maturity, or another posting holding the company's
// entry counter while it writes its entry.
class OtroPuesto : public CarteraFixture {
protected:
    // Holds the rows `sql` updates in a transaction of its own on `ruta` until released.
    void retener(const QString& ruta, const QString& sql)
    {
        m_otro = std::make_unique<fb::Database>(fb::Database::attach(ruta, test::embeddedParams()));
        m_retencion = std::make_unique<fb::Transaction>(*m_otro);
        m_retencion->start();
        fb::Statement s(*m_otro, *m_retencion, sql);
        s.execute(*m_retencion);
    }

    // Runs `alEsperar` once, the first time the run's progress window says that it waits for
    // another workstation (its messages are let through while it waits).
    void alEsperar(std::function<void(QPushButton&)> accion)
    {
        m_vigia = std::make_unique<test::VigiaEspera>([this, accion](const QString& texto, QPushButton& boton) {
            m_textoEspera = texto;
            accion(boton);
        });
    }

    void TearDown() override
    {
        m_vigia.reset();
        m_retencion.reset();
        m_otro.reset();
        CarteraFixture::TearDown();
    }

    std::unique_ptr<fb::Database> m_otro;
    std::unique_ptr<fb::Transaction> m_retencion;
    std::unique_ptr<test::VigiaEspera> m_vigia;
    QString m_textoEspera;
};

// A collection whose entry meets a row another user holds after its cash-book step; the holder
// commits while the run waits, and the entry is attempted again. The attempt undone must leave
// nothing behind that the next one would take as done: the cash book and the VAT base end as a
// run without the holder leaves them.
struct Retenida {
    const char* nombre;
    bool anterior;   // the invoice is of the previous fiscal year
    const char* sql; // what the holder updates (in that year's database)
};

class EntradaReintentada : public OtroPuesto, public ::testing::WithParamInterface<Retenida> {};

TEST_P(EntradaReintentada, IsWrittenWholeAsWithoutTheHolder)
{
    const Retenida& caso = GetParam();
    criterioCaja = true;
    test::FacturaIds f;
    QString ruta = m_rutaConta;
    if (caso.anterior) {
        test::FacturaData factura;
        factura.fecha = QDateTime(QDate(2021, 12, 1), QTime(0, 0));
        f = fx->facturaVenta(factura);
        ruta = ejercicioAnteriorConFactura(f.factura);
    } else {
        f = ventaContabilizada(1, {{100.0, 21.0}}, {121.0});
    }
    retener(ruta, QString::fromLatin1(caso.sql));
    alEsperar([this](QPushButton&) { m_retencion->commit(); });

    cobroContabilizado(1, caso.anterior ? 100.0 : 121.0, {f.vencimientos[0]}, 1, QDate(2022, 1, 15));

    EXPECT_EQ(m_textoEspera.toStdString(), "Esperando a que otro usuario termine de usar estos datos…\nEn uso: el documento 1.");
    EXPECT_TRUE(avisosCon(QStringLiteral("No se ha")).isEmpty() && avisosCon(QStringLiteral("Error")).isEmpty())
        << avisos().join("\n").toStdString();
    const QString filaCaja = conta("SELECT TOTALIMPORTE_LCAJA, BASEIMPONIBLE_LCAJA, IMPORTEIVA_LCAJA FROM LIBROCAJA "
                                   "WHERE ID_DIARIO_LCAJA IS NOT NULL").join(u';');
    if (caso.anterior) {
        EXPECT_EQ(filaCaja, QStringLiteral("100.00|82.65|17.35"));
        fb::Database anterior = fb::Database::attach(ruta, test::embeddedParams());
        EXPECT_EQ(filas(anterior, "SELECT IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA FROM BASESLIBROIVA"),
                  QStringList{"100.00|0"});
    } else {
        EXPECT_EQ(filaCaja, QStringLiteral("121.00|100.00|21.00"));
        EXPECT_EQ(conta("SELECT IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA FROM BASESLIBROIVA"),
                  QStringList{"121.00|1"});
    }
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT NUMASIENTOORIGINAL_DIA) FROM DIARIO WHERE ORIGEN_DIA = 'CO'"),
              QStringList{"1"});
}

INSTANTIATE_TEST_SUITE_P(
    Filas, EntradaReintentada,
    ::testing::Values(
        Retenida{"LastYearsBase", true,
                 "UPDATE BASESLIBROIVA SET IMPORTE_COBRADO_PAGADO_BIVA = IMPORTE_COBRADO_PAGADO_BIVA"},
        Retenida{"ThisYearsVatBase", false,
                 "UPDATE BASESLIBROIVA SET IMPORTE_COBRADO_PAGADO_BIVA = IMPORTE_COBRADO_PAGADO_BIVA"},
        Retenida{"Maturity", false, "UPDATE VTOSCARTERA SET ESTADO_VTO = ESTADO_VTO"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Another workstation holds the company's entry counter and does not let go: the run says that
// it waits, its stop button ends the wait, and the closing notice names the documents the stop
// left unposted, each once; nothing of them is written, and the run repeated once the other has
// finished posts them.
TEST_F(OtroPuesto, AWaitForTheCounterIsToldAndStoppedAndTheRunCanBeRepeated)
{
    const int traspaso = fx->traspaso();
    ventaConLineas(traspaso, 7);
    ventaConLineas(traspaso, 8);
    retener(m_rutaConta, QStringLiteral("UPDATE EMPRESAS SET NUMAPUNTE0_EMP = NUMAPUNTE0_EMP"));
    alEsperar([](QPushButton& detener) { detener.click(); });

    EXPECT_EQ(contabilizar(traspaso, QStringLiteral("V"), QStringLiteral("V")), 1);

    EXPECT_EQ(m_textoEspera.toStdString(), "Esperando a que otro usuario termine de usar estos datos…\nEn uso: el documento FV/7.");
    // The closing notice, alone, says that the run stopped and what it left.
    ASSERT_EQ(avisos().size(), 1) << avisos().join("\n").toStdString();
    const QStringList fin = avisosCon(QStringLiteral("Proceso de traspaso terminado"));
    ASSERT_EQ(fin.size(), 1) << avisos().join("\n").toStdString();
    EXPECT_FALSE(fin.front().contains(QStringLiteral("a tiempo"))) << fin.front().toStdString();
    EXPECT_TRUE(fin.front().contains(QStringLiteral("El traspaso se ha detenido.")) && Contados(fin.front()))
        << fin.front().toStdString();
    // Stopped: neither the refused document nor the next one is written or marked.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO"), QStringList{"0"});
    EXPECT_EQ(gestion("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1"), QStringList{"0"});

    m_retencion->rollback();
    EXPECT_EQ(contabilizar(traspaso, QStringLiteral("V"), QStringLiteral("V")), 1);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT NUMASIENTOORIGINAL_DIA) FROM DIARIO"), QStringList{"2"});
    EXPECT_EQ(gestion("SELECT COUNT(*) FROM FACTURASVENTA WHERE CONTABILIZADO = 1"), QStringList{"2"});
}

// Escape pressed in the run's wait for the counter, in single-entry mode: the wait named the
// entry's first document and how many it holds; the run stops as with "Detener" and its window
// stays on screen, nothing of the entry written.
TEST_F(OtroPuesto, EscapeInAWaitStopsTheRunAndTheWindowStays)
{
    const int traspaso = fx->traspaso();
    ventaConLineas(traspaso, 7);
    ventaConLineas(traspaso, 8);
    retener(m_rutaConta, QStringLiteral("UPDATE EMPRESAS SET NUMAPUNTE0_EMP = NUMAPUNTE0_EMP"));
    bool visibleTrasEscape = false;
    alEsperar([&visibleTrasEscape](QPushButton& detener) {
        QWidget* ventana = detener.window();
        QTest::keyClick(ventana, Qt::Key_Escape);
        visibleTrasEscape = ventana->isVisible();
    });

    EXPECT_EQ(contabilizar(traspaso, QStringLiteral("V"), QStringLiteral("V"), 1), 1);

    EXPECT_EQ(m_textoEspera.toStdString(),
              "Esperando a que otro usuario termine de usar estos datos…\nEn uso: el documento FV/7 y 1 documento "
              "más.");
    EXPECT_TRUE(visibleTrasEscape);
    ASSERT_EQ(avisos().size(), 1) << avisos().join("\n").toStdString();
    EXPECT_TRUE(avisos().front().contains(QStringLiteral("El traspaso se ha detenido.")) && Contados(avisos().front()))
        << avisos().front().toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO"), QStringList{"0"});
    EXPECT_EQ(gestion("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1"), QStringList{"0"});
}

// The management program's user holds a sales invoice the run marks once its entry is written:
// the marks wait as the entry does, told in the progress window with "Detener".
class MarcaRetenida : public OtroPuesto {
protected:
    void SetUp() override
    {
        OtroPuesto::SetUp();
        m_traspaso = fx->traspaso();
        m_primera = ventaConLineas(m_traspaso, 7);
        m_segunda = ventaConLineas(m_traspaso, 8);
    }

    void retenerFactura(int id, const char* valor)
    {
        retener(m_rutaGestion, QStringLiteral("UPDATE FACTURASVENTA SET CONTABILIZADO = %1 "
                                              "WHERE IDFACTURASVENTA = %2")
                                   .arg(QString::fromLatin1(valor))
                                   .arg(id));
    }
    QStringList marcas()
    {
        return gestion("SELECT NUMERO, CONTABILIZADO FROM FACTURASVENTA ORDER BY NUMERO")
               + gestion("SELECT DOCUMENTO, MIN(STATUS), MAX(STATUS) FROM LINEASTRASPASOCONTABLE "
                         "GROUP BY DOCUMENTO ORDER BY DOCUMENTO");
    }

    int m_traspaso = 0;
    int m_primera = 0;
    int m_segunda = 0;
};

// Another window marking the same invoice: it commits its mark while this run waits, and this
// run counts the invoice as marked, with no notice about it.
TEST_F(MarcaRetenida, AMarkAnotherWindowCommitsMeanwhileCountsAsDone)
{
    retenerFactura(m_primera, "1");
    alEsperar([this](QPushButton&) { m_retencion->commit(); });

    EXPECT_EQ(contabilizar(m_traspaso, QStringLiteral("V"), QStringLiteral("V")), 1);

    EXPECT_EQ(m_textoEspera.toStdString(), "Esperando a que otro usuario termine de usar estos datos…\nEn uso: el documento FV/7.");
    EXPECT_EQ(avisos().size(), 1) << avisos().join("\n").toStdString();
    EXPECT_EQ(avisosCon(QStringLiteral("Proceso de traspaso terminado")).size(), 1);
    EXPECT_EQ(marcas(), (QStringList{"7|1", "8|1", "7|1|1", "8|1|1"}));
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT NUMASIENTOORIGINAL_DIA) FROM DIARIO"), QStringList{"2"});
}

// Stopped while it waits: the invoice stays posted and unmarked, named in one notice after the
// wait, the closing notice says what the stop left, and a run repeated once the user is done
// recognises it and posts the rest.
TEST_F(MarcaRetenida, AStoppedMarkIsNamedAndTheNextRunRecognisesIt)
{
    retenerFactura(m_primera, "CONTABILIZADO");
    alEsperar([](QPushButton& detener) { detener.click(); });

    EXPECT_EQ(contabilizar(m_traspaso, QStringLiteral("V"), QStringLiteral("V")), 1);

    EXPECT_EQ(m_textoEspera.toStdString(), "Esperando a que otro usuario termine de usar estos datos…\nEn uso: el documento FV/7.");
    ASSERT_EQ(avisos().size(), 2) << avisos().join("\n").toStdString();
    EXPECT_EQ(avisos()[0].toStdString(), "Este documento está contabilizado, pero no se ha podido marcar como "
                                         "contabilizado en la gestión porque otro usuario lo tenía en uso:\n\n"
                                         "  FV/7\n\nSe reconocerá como contabilizado en el próximo traspaso.");
    EXPECT_TRUE(avisos()[1].contains(QStringLiteral("El traspaso se ha detenido. Queda sin contabilizar el "
                                                    "documento FV/8.")))
        << avisos()[1].toStdString();
    EXPECT_EQ(marcas(), (QStringList{"7|0", "8|0", "7|0|0", "8|0|0"}));
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT NUMASIENTOORIGINAL_DIA) FROM DIARIO"), QStringList{"1"});

    m_retencion->rollback();
    EXPECT_EQ(contabilizar(m_traspaso, QStringLiteral("V"), QStringLiteral("V")), 1);
    const QStringList repetido = avisos().mid(2);
    ASSERT_EQ(repetido.size(), 1) << avisos().join("\n").toStdString();
    EXPECT_FALSE(repetido.front().contains(QStringLiteral("detenido"))) << repetido.front().toStdString();
    EXPECT_TRUE(repetido.front().contains(QStringLiteral("El Documento nº FV/7 ya estaba contabilizado")))
        << repetido.front().toStdString();
    EXPECT_EQ(marcas(), (QStringList{"7|1", "8|1", "7|1|1", "8|1|1"}));
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT NUMASIENTOORIGINAL_DIA) FROM DIARIO"), QStringList{"2"});
}

// The management program's user holds the remittance, or the collection part, whose documents
// the run posted: its mark waits as a document's, and stopped there the notice names it by its
// number.
TEST_F(OtroPuesto, ARemittanceWhoseMarkWasGivenUpIsNamedByItsNumber)
{
    const test::FacturaIds factura = ventaContabilizada(1, {{100.0, 21.0}}, {60.5, 60.5});
    test::RemesaData remesa;
    remesa.numero = 25;
    const int idRemesa = fx->remesa(remesa);
    const int idParte = fx->parteCobro();
    const struct {
        const char* tipo;
        int id;
        QString retenida;
        QString nombre;
    } casos[] = {
        {"RC", idRemesa, QStringLiteral("UPDATE REMESAS SET NUMERO = NUMERO WHERE IDREMESAS = %1").arg(idRemesa),
         QStringLiteral("la remesa de cobros nº 25")},
        {"PC", idParte,
         QStringLiteral("UPDATE PARTESDECOBRO SET TOTALCOBRO = TOTALCOBRO WHERE IDPARTESDECOBRO = %1").arg(idParte),
         QStringLiteral("el parte de cobro nº ") + QString::number(idParte)},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].tipo);
        m_avisos.clear();
        test::DocumentoCobroData d;
        d.numero = static_cast<int>(i) + 10;
        d.importe = 60.5;
        const int documento = fx->documentoCobro(d);
        fx->cobrarVencimientos({factura.vencimientos[i]}, documento);
        test::TraspasoData cabecera;
        cabecera.remesaInicio = casos[i].id;
        const int traspaso = fx->traspaso(cabecera);
        lineasCobro(traspaso, documento, d.numero, 60.5, 0, QDate(2022, 3, 15), QStringLiteral("CO"), true);
        retener(m_rutaGestion, casos[i].retenida);
        alEsperar([](QPushButton& detener) { detener.click(); });

        EXPECT_EQ(contabilizar(traspaso, QStringLiteral("CO"), QString::fromLatin1(casos[i].tipo)), 1);

        EXPECT_EQ(m_textoEspera, QStringLiteral("Esperando a que otro usuario termine de usar estos datos…\nEn uso: ")
                                     + casos[i].nombre + QLatin1Char('.'));

        EXPECT_EQ(avisosCon(QStringLiteral("no se ha podido marcar")),
                  QStringList{QStringLiteral("Este documento está contabilizado, pero no se ha podido marcar como "
                                             "contabilizado en la gestión porque otro usuario lo tenía en uso:\n\n  ")
                              + casos[i].nombre
                              + QStringLiteral("\n\nSe reconocerá como contabilizado en el próximo traspaso.")})
            << avisos().join("\n").toStdString();
        m_retencion->rollback();
    }
}

} // namespace
