#include "cash/MarcadoCaja.h"

#include "DatosPrueba.h"
#include "ModuloDatos.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// The sources of a run are marked by runs of consecutive ids: only the ids given may be marked,
// whatever lies between them, and a free advance's id names a movement, never a document.
class MarcadoCajaTest : public test::ConDatos {
protected:
    std::set<int> Ids(const QString& sql)
    {
        std::set<int> ids;
        fb::Transaction tr(m_db);
        tr.start();
        fb::Statement q(m_db, tr, sql);
        for (q.execute(tr); q.fetch();)
            ids.insert(q.value(0).toInt());
        tr.commit();
        return ids;
    }
};

TEST_F(MarcadoCajaTest, CollectionsMarkExactlyTheDocumentsAndAdvancesGiven)
{
    // Free advances first, so that movement ids and document ids do not coincide.
    std::vector<int> anticipos;
    for (int n = 1; n <= 3; ++n) {
        test::MovimientoCobroData m;
        m.numero = n;
        m.estado = QStringLiteral("AL");
        anticipos.push_back(m_fx->movimientoCobro(m));
    }
    std::vector<int> documentos;
    std::map<int, std::vector<int>> movimientos;
    for (int n = 1; n <= 8; ++n) {
        test::DocumentoCobroData d;
        d.numero = n;
        const int id = m_fx->documentoCobro(d);
        documentos.push_back(id);
        test::MovimientoCobroData m;
        m.documentoOrigen = id;
        m.numero = n;
        movimientos[id].push_back(m_fx->movimientoCobro(m));
        if (n == 2)   // collected twice
            movimientos[id].push_back(m_fx->movimientoCobro(m));
    }
    // Gaps, a run of three, an unordered list, a repeat and one free advance.
    const std::vector<int> marcados = {documentos[7], documentos[0], documentos[1], documentos[2],
                                       documentos[4], documentos[1]};
    std::vector<DocumentoTraspasado> fuentes;
    for (const int id : marcados)
        fuentes.push_back({id, 0, 1});
    fuentes.push_back({anticipos[1], 1, 2});

    MarcadoCaja::MarcarCobros(fuentes, Datos->Transaccion);
    Datos->Commit();

    const std::set<int> esperadosDocumentos(marcados.begin(), marcados.end());
    std::set<int> esperadosMovimientos = {anticipos[1]};
    for (const int id : esperadosDocumentos)
        esperadosMovimientos.insert(movimientos[id].begin(), movimientos[id].end());
    EXPECT_EQ(Ids(QStringLiteral("select IDDOCUMENTOSCOBRO from DOCUMENTOSCOBRO where CONTABILIZADO = 1")),
              esperadosDocumentos);
    EXPECT_EQ(Ids(QStringLiteral("select IDMOVIMIENTOSCOBRO from MOVIMIENTOSCOBRO where CONTABILIZADO = 'C'")),
              esperadosMovimientos);
}

TEST_F(MarcadoCajaTest, PaymentsMarkExactlyTheDocumentsGiven)
{
    std::vector<int> documentos;
    for (int n = 1; n <= 6; ++n) {
        test::DocumentoPagoData d;
        d.numero = n;
        documentos.push_back(m_fx->documentoPago(d));
    }
    const std::set<int> marcados = {documentos[0], documentos[1], documentos[3], documentos[5]};
    std::vector<DocumentoTraspasado> fuentes;
    for (const int id : marcados)
        fuentes.push_back({id, 0, 1});

    MarcadoCaja::MarcarPagos(fuentes, Datos->Transaccion);
    Datos->Commit();

    EXPECT_EQ(Ids(QStringLiteral("select IDDOCUMENTOSPAGO from DOCUMENTOSPAGO where CONTABILIZADO = 1")),
              marcados);
}

} // namespace
