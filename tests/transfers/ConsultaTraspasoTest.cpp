// The per-document queries of a run, kept prepared from one document to the next.

#include "ConsultaTraspaso.h"

#include "DatosPrueba.h"

#include <gtest/gtest.h>

namespace {

using test::BaseIvaData;
using test::FacturaData;

class ConsultasDeEjecucion : public test::ConDatos {
protected:
    // The VAT bases of a purchase invoice, in the order they were stored.
    std::vector<double> Bases(int factura)
    {
        db::IBQuery& q = m_consultas.Abrir(
            QStringLiteral("qBases"),
            QStringLiteral("select BASEIMPONIBLE from BASESFACTURACOMPRA where FACTURA = :F\n"
                           "order by IDBASESFACTURACOMPRA"),
            QStringLiteral("F"), factura);
        m_ultima = &q;
        std::vector<double> bases;
        for (; !q.Eof(); q.Next())
            bases.push_back(Campos::Numero(q, "BASEIMPONIBLE"));
        return bases;
    }

    int Factura(std::initializer_list<double> bases)
    {
        FacturaData f;
        f.bases.clear();
        for (const double b : bases) {
            BaseIvaData base;
            base.baseImponible = b;
            f.bases.push_back(base);
        }
        return m_fx->facturaCompra(f).factura;
    }

    ConsultasPreparadas m_consultas;
    const db::IBQuery* m_ultima = nullptr;
};

TEST_F(ConsultasDeEjecucion, CadaDocumentoLeeSusFilasConLaMismaConsulta)
{
    const int a = Factura({100, 50});
    const int b = Factura({80});
    const int vacia = Factura({});
    EXPECT_EQ(Bases(a), (std::vector<double>{100, 50}));
    const db::IBQuery* preparada = m_ultima;
    EXPECT_EQ(Bases(b), std::vector<double>{80});
    EXPECT_EQ(Bases(vacia), std::vector<double>{});
    EXPECT_EQ(Bases(a), (std::vector<double>{100, 50}));
    // One query, prepared once, for every document.
    EXPECT_EQ(m_ultima, preparada);
    EXPECT_TRUE(m_ultima->Prepared());
}

// A run commits every document (retaining) and commits at the end: the queries kept stay
// usable and read what was committed meanwhile.
TEST_F(ConsultasDeEjecucion, SigueSirviendoTrasLosCommitsDeLaEjecucion)
{
    const int a = Factura({100, 50});
    EXPECT_EQ(Bases(a), (std::vector<double>{100, 50}));
    const db::IBQuery* preparada = m_ultima;

    m_datos->Transaccion.CommitRetaining();
    const int nueva = Factura({30, 20, 10}); // committed by another connection
    EXPECT_EQ(Bases(nueva), (std::vector<double>{30, 20, 10}));

    m_datos->Transaccion.Commit();
    EXPECT_FALSE(m_ultima->Active());
    EXPECT_EQ(Bases(a), (std::vector<double>{100, 50}));
    EXPECT_EQ(m_ultima, preparada);
}

} // namespace
