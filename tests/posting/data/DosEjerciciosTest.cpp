#include "CarteraFixture.h"

#include "DosEjercicios.h"
#include "PuestoContabilizacion.h"

#include "AccountingDatabases.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QProcessEnvironment>

#include <memory>

namespace {

// This year's database and last year's beside it (with a sales invoice of last December in its
// VAT book), where the halves of this year's entries that
// write there wait in limbo when their process did not finish them.
class DosEjercicios : public CarteraFixture {
protected:
    void SetUp() override
    {
        CarteraFixture::SetUp();
        test::FacturaData factura;
        factura.fecha = QDateTime(QDate(2021, 12, 1), QTime(0, 0));
        m_facturaAnterior = fx->facturaVenta(factura);
        m_rutaAnterior = ejercicioAnteriorConFactura(m_facturaAnterior.factura);
        m_anterior = std::make_unique<fb::Database>(fb::Database::attach(m_rutaAnterior, test::embeddedParams()));
    }
    void TearDown() override
    {
        m_anterior.reset();
        CarteraFixture::TearDown();
    }

    // Last year's half of an entry whose journal row is `idDiario`, as a workstation prepares it
    // on its attachment `en`: it writes VAT record `idLibroIva` there.
    static fb::Transaction mitadPreparada(fb::Database& en, int idDiario, int idLibroIva)
    {
        fb::Transaction tr(en);
        tr.start();
        fb::Statement s(en, tr,
                        QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, CONTADOR_LIVA, SOPOR_REPER_LIVA, FECHAFACTURA_LIVA) "
                                       "VALUES (:ID, :CONTADOR, 'R', '2021-12-01')"));
        s.setParameter(QStringLiteral("ID"), idLibroIva);
        s.setParameter(QStringLiteral("CONTADOR"), idLibroIva);
        s.execute(tr);
        tr.prepare(Asentra::DescripcionEjercicioAnterior(idDiario));
        return tr;
    }

    // A journal row of its own in this year's database, written in `tr`.
    static int filaDiario(fb::Database& en, fb::Transaction& tr)
    {
        fb::Statement id(en, tr, QStringLiteral("SELECT GEN_ID(GENIDDIARIO, 1) FROM RDB$DATABASE"));
        id.execute(tr);
        id.fetch();
        const int idDiario = id.value(0).toInt();
        fb::Statement fila(en, tr, QStringLiteral("INSERT INTO DIARIO (IDDIARIO_DIA) VALUES (:ID)"));
        fila.setParameter(QStringLiteral("ID"), idDiario);
        fila.execute(tr);
        return idDiario;
    }

    QStringList anterior(const QString& sql) { return filas(*m_anterior, sql); }
    QStringList enLimbo() { return anterior("SELECT COUNT(*) FROM RDB$TRANSACTIONS WHERE RDB$TRANSACTION_STATE = 1"); }

    test::FacturaIds m_facturaAnterior;   // of last December, in last year's VAT book
    QString m_rutaAnterior;
    std::unique_ptr<fb::Database> m_anterior;
};

// A workstation stopped between the prepare of last year's half and this year's commit holds
// its journal row: another workstation's call waits for it a moment, then posts, leaving that
// half for a later call, which finishes it the way the stopped workstation's entry went.
TEST_F(DosEjercicios, AWorkstationStoppedBetweenItsCommitsHoldsNobodyUpAndItsHalfIsFinishedLater)
{
    int numero = 0;
    for (const bool entradaConfirmada : {true, false}) {
        SCOPED_TRACE(entradaConfirmada ? "its entry committed" : "its entry rolled back");
        const int idLibroIva = entradaConfirmada ? 98 : 99;
        fb::Database puesto = fb::Database::attach(m_rutaConta, test::embeddedParams());
        fb::Database puestoAnterior = fb::Database::attach(m_rutaAnterior, test::embeddedParams());
        fb::Transaction escritor(puesto);
        escritor.start();
        fb::Transaction mitad = mitadPreparada(puestoAnterior, filaDiario(puesto, escritor), idLibroIva);

        const int traspaso = fx->traspaso();
        const int venta = ventaConLineas(traspaso, ++numero);
        ASSERT_EQ(contabilizar(traspaso, "V", "V"), 1) << avisos().join("\n").toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DIARIO WHERE IDDOCUMENTO_DIA = %1").arg(venta)),
                  QStringList{"3"});
        EXPECT_EQ(enLimbo(), QStringList{"1"});

        // The stopped workstation ends without finishing its half.
        if (entradaConfirmada)
            escritor.commit();
        else
            escritor.rollback();
        mitad.leaveInLimbo();
        ASSERT_EQ(contabilizar(fx->traspaso(), "V", "V"), 1);
        EXPECT_EQ(enLimbo(), QStringList{"0"});
        EXPECT_EQ(anterior(QStringLiteral("SELECT COUNT(*) FROM LIBROIVA WHERE IDLIBROIVA_LIVA = %1").arg(idLibroIva)),
                  QStringList{entradaConfirmada ? "1" : "0"});
    }
}

// A call posting straight into last year finishes the halves this year's entries left there
// (they hold last year's rows it reads): each the way its entry went in this year's journal.
TEST_F(DosEjercicios, ACallPostingIntoLastYearFinishesTheHalvesThisYearsEntriesLeftThere)
{
    int confirmada = 0;
    {
        fb::Transaction tr(*m_conta);
        tr.start();
        confirmada = filaDiario(*m_conta, tr);
        tr.commit();
    }
    mitadPreparada(*m_anterior, confirmada, 98).leaveInLimbo();
    mitadPreparada(*m_anterior, confirmada + 1000, 99).leaveInLimbo();
    ASSERT_EQ(enLimbo(), QStringList{"2"});

    ASSERT_EQ(contabilizarEn(m_rutaGestion, m_rutaAnterior, fx->ids().empresa, fx->ids().usuario, fx->traspaso(),
                             QStringLiteral("V"), QStringLiteral("V")),
              1);
    EXPECT_EQ(enLimbo(), QStringList{"0"});
    EXPECT_EQ(anterior("SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE IDLIBROIVA_LIVA >= 98"), QStringList{"98"});
}

// A run posting straight into last year takes that year's entry counter for each entry; an
// entry of this year that brings last year's bases up to date takes it too (after its own
// year's, so that neither waits for the other in turn) before it reads them: the two never
// settle the same base at once.
TEST_F(DosEjercicios, AnEntryWritingLastYearsBasesWaitsForAnEntryPostedStraightIntoLastYear)
{
    // The entry of a run posting into last year, midway: its number taken, not committed.
    fb::Transaction directa(*m_anterior);
    directa.start();
    fb::Statement contador(*m_anterior, directa,
                           QStringLiteral("UPDATE EMPRESAS SET NUMAPUNTE0_EMP = COALESCE(NUMAPUNTE0_EMP, 0) + 1"));
    contador.execute(directa);

    test::DocumentoCobroData d;
    d.numero = 1;
    d.importe = 121.0;
    d.fechaVto = QDateTime(QDate(2022, 3, 15), QTime(0, 0));
    const int documento = fx->documentoCobro(d);
    fx->cobrarVencimientos(m_facturaAnterior.vencimientos, documento);
    const int traspaso = fx->traspaso();
    lineasCobro(traspaso, documento, 1, 121.0, 1, QDate(2022, 3, 15));

    PuestoContabilizacion hija(m_carpeta.path(), fx->ids().empresa, fx->ids().usuario,
                               {QStringLiteral("%1:CO:CO").arg(traspaso)});
    // Seen from the engine's monitoring: a statement of the other process on last year's
    // counter, waiting.
    EXPECT_TRUE(hija.esperarQue([&] {
        return anterior("SELECT COUNT(*) FROM MON$STATEMENTS "
                        "WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                        "AND MON$SQL_TEXT CONTAINING 'EMPRESAS'")
               != QStringList{"0"};
    })) << "the entry did not wait for last year's counter";
    directa.commit();
    hija.terminar();
    EXPECT_EQ(anterior("SELECT IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA FROM BASESLIBROIVA"),
              QStringList{"121.00|1"});
    EXPECT_EQ(conta(QStringLiteral("SELECT TOTALIMPORTE_LCAJA FROM LIBROCAJA WHERE ID_DOCUMENTO_LCAJA = %1").arg(documento)),
              QStringList{"121.00"});
}

// A call's start lists the halves left in limbo and reads the journal row each one names. A half
// its own workstation finishes meanwhile leaves that list, description and all: the call leaves
// it to its workstation and posts.
TEST_F(DosEjercicios, AHalfItsWorkstationFinishesWhileAnotherCallListsItIsLeftToIt)
{
    fb::Database puesto = fb::Database::attach(m_rutaConta, test::embeddedParams());
    fb::Database puestoAnterior = fb::Database::attach(m_rutaAnterior, test::embeddedParams());
    fb::Transaction escritor(puesto);
    escritor.start();
    fb::Transaction mitad = mitadPreparada(puestoAnterior, filaDiario(puesto, escritor), 98);
    escritor.commit();

    const int traspaso = fx->traspaso();
    const int venta = ventaConLineas(traspaso, 1);
    const QString listada = m_carpeta.file(QStringLiteral("mitad-listada"));
    QProcessEnvironment entorno;
    entorno.insert(QStringLiteral("TRAVESAN_PAUSE_AT_HALF_LISTED"), listada);
    PuestoContabilizacion hija(m_carpeta.path(), fx->ids().empresa, fx->ids().usuario,
                               {QStringLiteral("%1:V:V").arg(traspaso)}, entorno);
    ASSERT_TRUE(hija.esperarQue([&] { return QFile::exists(listada + QStringLiteral(".esperando")); }))
        << "the call did not list the half";
    // Its workstation finishes it, as its entry went.
    mitad.commit();
    QFile(listada).open(QIODevice::WriteOnly);
    hija.terminar();
    EXPECT_EQ(enLimbo(), QStringList{"0"});
    EXPECT_EQ(anterior("SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE IDLIBROIVA_LIVA = 98"), QStringList{"98"});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DIARIO WHERE IDDOCUMENTO_DIA = %1").arg(venta)),
              QStringList{"3"});
}

} // namespace
