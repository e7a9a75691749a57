#include "run/ReclamoDocumentos.h"

#include "ContextoEjecucion.h"

#include "DatosPrueba.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QString kReclamo =
    QStringLiteral("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id with lock");

// A wait display that does what a test says when the wait first shows.
class PantallaQueActua : public ui::WaitDisplay {
public:
    explicit PantallaQueActua(std::function<void(const QString&)> AlMostrar) : m_alMostrar(std::move(AlMostrar)) {}
    void showWait(const QString& text) override
    {
        if (m_alMostrar)
            std::exchange(m_alMostrar, nullptr)(text);
    }
    void endWait() override {}
    bool stopRequested() const override { return false; }

private:
    std::function<void(const QString&)> m_alMostrar;
};

class ReclamoDocumentosTest : public test::ConDatos {
protected:
    // Whether another transaction holds the invoice; tried without waiting and undone.
    bool Retenida(int factura)
    {
        fb::Transaction tr(m_db);
        tr.start();
        fb::Statement q(m_db, tr, kReclamo);
        q.setParameter("Id", factura);
        try {
            q.execute(tr);
            q.fetch();
        } catch (const fb::Error& e) {
            if (!e.lockConflict())
                throw;
            return true;
        }
        return false;
    }
};

// A claim that meets a held invoice keeps, while it waits, only the invoices before it in the
// order of ids, whatever the order of its own documents: another run, waiting there too, never
// holds what this one waits for while waiting for what this one holds. Once the holder lets go,
// the claim takes every invoice.
TEST_F(ReclamoDocumentosTest, AWaitingClaimHoldsNothingFromTheHeldDocumentOnInAnyOrderOfItsDocuments)
{
    std::vector<int> facturas;
    for (int numero = 1; numero <= 5; ++numero) {
        test::FacturaData f;
        f.numero = numero;
        facturas.push_back(m_fx->facturaVenta(f).factura);
    }
    std::sort(facturas.begin(), facturas.end());
    const int retenida = facturas[2];
    for (const bool inverso : {false, true}) {
        SCOPED_TRACE(inverso ? "documents in descending order" : "documents in ascending order");
        std::vector<int> orden = facturas;
        if (inverso)
            std::reverse(orden.begin(), orden.end());
        fb::Transaction otro(m_db);
        otro.start();
        fb::Statement retener(m_db, otro, "update FACTURASVENTA set CONTABILIZADO = 0 where IDFACTURASVENTA = :Id");
        retener.setParameter("Id", retenida);
        retener.execute(otro);

        QString texto;
        std::vector<bool> retenidas;
        PantallaQueActua pantalla([&](const QString& t) {
            texto = t;
            for (const int f : facturas)
                retenidas.push_back(f != retenida && Retenida(f));
            otro.rollback();
        });
        ContextoEjecucion contexto({}, [&] { return &pantalla; });
        ReclamoDocumentos reclamo(m_datos->IBDatabase, contexto);
        const ResultadoReclamo resultado = reclamo.ReclamarDocumentos(orden.size(), [&](std::size_t k) {
            return DocumentoReclamado{QStringLiteral("Factura %1").arg(orden[k]), {{kReclamo, orden[k]}}};
        });

        EXPECT_EQ(texto, QStringLiteral("Esperando a que otro usuario termine de usar estos datos…\nEn uso: "
                                        "Factura %1.")
                             .arg(retenida));
        EXPECT_EQ(retenidas, (std::vector<bool>{true, true, false, false, false}));
        EXPECT_FALSE(resultado.Detenida);
        EXPECT_EQ(resultado.Estados, std::vector<EstadoReclamo>(orden.size(), EstadoReclamo::Reclamado));
        for (const int f : facturas)
            EXPECT_TRUE(Retenida(f)) << f;
    }
}

} // namespace
