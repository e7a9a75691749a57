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

// How a run gathers five invoices (by their place in the order of ids) into documents.
struct Agrupacion {
    const char* nombre;
    std::vector<std::vector<int>> documentos;
};

const Agrupacion kAgrupaciones[] = {
    {"one invoice each, ascending", {{0}, {1}, {2}, {3}, {4}}},
    {"one invoice each, descending", {{4}, {3}, {2}, {1}, {0}}},
    {"entries of several invoices", {{4, 0}, {2}, {1, 3}}},
};

// A claim that meets a held invoice keeps, while it waits, only the invoices before it in the
// order of ids, whatever the order of its documents and however they gather the invoices:
// another run waiting there too never holds what this one waits for while waiting for what
// this one holds. Once the holder lets go, the claim takes every invoice.
TEST_F(ReclamoDocumentosTest, AWaitingClaimHoldsNothingFromTheHeldInvoiceOnHoweverItsDocumentsGatherThem)
{
    std::vector<int> facturas;
    for (int numero = 1; numero <= 5; ++numero) {
        test::FacturaData f;
        f.numero = numero;
        facturas.push_back(m_fx->facturaVenta(f).factura);
    }
    std::sort(facturas.begin(), facturas.end());
    const int retenida = facturas[2];
    for (const Agrupacion& agrupacion : kAgrupaciones) {
        SCOPED_TRACE(agrupacion.nombre);
        const auto documento = [&](std::size_t k) {
            DocumentoReclamado d;
            for (const int f : agrupacion.documentos[k])
                d.Fuentes.push_back({kReclamo, facturas[f]});
            d.Nombre = QStringLiteral("Documento %1").arg(k);
            return d;
        };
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
        const std::size_t cantidad = agrupacion.documentos.size();
        const ResultadoReclamo resultado = reclamo.ReclamarDocumentos(cantidad, documento);

        std::size_t conRetenida = 0;
        while (std::count(agrupacion.documentos[conRetenida].begin(), agrupacion.documentos[conRetenida].end(), 2) == 0)
            ++conRetenida;
        EXPECT_EQ(texto, QStringLiteral("Esperando a que otro usuario termine de usar estos datos…\nEn uso: ")
                             + documento(conRetenida).Nombre + QLatin1Char('.'));
        EXPECT_EQ(retenidas, (std::vector<bool>{true, true, false, false, false}));
        EXPECT_FALSE(resultado.Detenida);
        EXPECT_EQ(resultado.Estados, std::vector<EstadoReclamo>(cantidad, EstadoReclamo::Reclamado));
        for (const int f : facturas)
            EXPECT_TRUE(Retenida(f)) << f;
    }
}

} // namespace
