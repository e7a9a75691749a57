// Finishing a run that died with its files in place, from the marks written in its set's
// record: its delivered lines and documents marked once, as that transfer's; a run already
// finished, or a header of another database, left alone.
#include "MarcasTraspaso.h"

#include "ui/LockWait.h"

#include "DatosPrueba.h"

#include "db/IBTransaction.h"

#include <gtest/gtest.h>

namespace {

class MarcasTraspasoTest : public test::ConDatos {
protected:
    // Three sales invoices; the run stored a line of each and delivered the first two lines.
    void SetUp() override
    {
        ConDatos::SetUp();
        m_traspaso = m_fx->traspaso();
        for (const int numero : {1, 2, 3}) {
            test::FacturaData f;
            f.numero = numero;
            m_facturas.push_back(m_fx->facturaVenta(f).factura);
            test::LineaTraspasoData l;
            l.traspaso = m_traspaso;
            l.idDocumento = l.facturaVenta = m_facturas.back();
            m_lineas.push_back(m_fx->lineaTraspaso(l));
        }
    }
    // What the run wrote into its record.
    MarcasTraspaso Marcas()
    {
        LineasEntregadas entregadas;
        entregadas.Anadir(m_lineas[0]);
        entregadas.Anadir(m_lineas[1]);
        db::IBTransaction t(&m_datos->IBDatabase);
        MarcasTraspaso m = MarcasDeLineas(m_datos->IBDatabase, t, m_traspaso, entregadas);
        m.LineasCabecera = 3;
        m.SiNoQuedanLineas.push_back({MarcaDocumentos::FacturasVenta, m_facturas});
        return m;
    }
    FinTraspasoAnterior Terminar(const QByteArray& Etiqueta)
    {
        ui::LockWait espera(nullptr, QString(), std::chrono::milliseconds::zero());
        return TerminarTraspasoAnterior(m_datos->IBDatabase, Etiqueta, espera);
    }
    QString Marcadas()
    {
        return Valor("select list(IDFACTURASVENTA) from (select IDFACTURASVENTA from FACTURASVENTA "
                     "where CONTABILIZADO = 1 order by 1)").toString();
    }

    int m_traspaso = 0;
    std::vector<int> m_facturas;
    std::vector<int> m_lineas;
};

TEST_F(MarcasTraspasoTest, TheDeliveredLinesAndTheirDocumentsAreMarkedOnce)
{
    const QByteArray etiqueta = Marcas().Texto();
    EXPECT_EQ(MarcasTraspaso::DeTexto(etiqueta)->Texto(), etiqueta);
    EXPECT_EQ(Terminar(etiqueta), FinTraspasoAnterior::Marcado);
    // The third invoice keeps a pending line: it stays unposted, as the run leaves it.
    EXPECT_EQ(Marcadas(), QStringLiteral("%1,%2").arg(m_facturas[0]).arg(m_facturas[1]));
    EXPECT_EQ(Valor("select list(STATUS) from (select STATUS from LINEASTRASPASOCONTABLE "
                    "order by IDLINEASTRASPASOCONTABLE)").toString(),
              QStringLiteral("1,1,0"));

    // Found again (another workstation, or a record the folder kept): nothing more is marked.
    m_fx->ejecutar(QStringLiteral("update FACTURASVENTA set CONTABILIZADO = 0 where IDFACTURASVENTA = :F"),
                   {{"F", m_facturas[0]}});
    EXPECT_EQ(Terminar(etiqueta), FinTraspasoAnterior::YaMarcado);
    EXPECT_EQ(Marcadas(), QString::number(m_facturas[1]));
}

// Marks of another database's header are left for it; marks that do not read are said so (what
// their run delivered cannot be told), never taken for another database's.
TEST_F(MarcasTraspasoTest, AHeaderOfAnotherDatabaseOrAnUnreadableRecordIsLeftAlone)
{
    MarcasTraspaso deOtra = Marcas();
    deOtra.Cabecera = QStringLiteral("Ventas-Factura|2021-01-01T00:00:00.000");
    EXPECT_EQ(Terminar(deOtra.Texto()), FinTraspasoAnterior::Ajeno);
    for (const QByteArray& etiqueta : {QByteArray("marcas 1\ntraspaso x\n"), Marcas().Texto().left(30)})
        EXPECT_EQ(Terminar(etiqueta), FinTraspasoAnterior::Ilegible) << etiqueta.toStdString();
    EXPECT_EQ(Marcadas(), QString());
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 1").toInt(), 0);
}

} // namespace
