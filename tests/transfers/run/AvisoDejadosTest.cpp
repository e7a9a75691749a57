// The notice of the documents a run left out: each list counted when it names more than one,
// naming five and counting the rest, and the documents that went out with those posted
// elsewhere or gone told as left for the next run.
#include "run/AvisoDejados.h"

#include <gtest/gtest.h>

namespace {

// "Factura 1" to "Factura n".
QStringList facturas(int n)
{
    QStringList nombres;
    for (int i = 1; i <= n; ++i)
        nombres << QStringLiteral("Factura %1").arg(i);
    return nombres;
}

// The first five names exactly as the notice lists them: two spaces in front, each ended by CRLF.
// After them comes the count of the rest. For example, 68 names give "y 63 documentos más" (68 −
// 5), and 6 give the singular "y 1 documento más".
const char* const kCincoFacturas = "  Factura 1\r\n  Factura 2\r\n  Factura 3\r\n  Factura 4\r\n  Factura 5\r\n";

TEST(AvisoDejados, NamesAndCountsWhatWasLeftOutAndWhatGoesToTheNextRun)
{
    // One row per case, covering the three reasons a document is left out and the count of
    // documents that go with them to the next run.
    const struct {
        const char* caso;
        // Documents another workstation posted meanwhile; this list comes first in the notice.
        QStringList contabilizados;
        // Documents another user held. Their paragraph comes last, after the one about those that
        // went with them.
        QStringList enUso;
        // Documents that went out with the posted or gone ones. Zero gives no paragraph, 1 the
        // singular wording, and more the plural.
        int proximo;
        // The expected text. With empty lists and zero, the expected notice is an empty QString.
        QString aviso;
        // Documents no longer in the database, told after the posted ones. The default lets the
        // rows that have none leave it out.
        QStringList borrados = {};
    } casos[] = {
        {"nothing", {}, {}, 0, QString()},
        {"one posted", {"La factura FV/2 (Ana)"}, {}, 0,
         "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n"
         "  La factura FV/2 (Ana)"},
        {"three posted", {"A", "B", "C"}, {}, 0,
         "No se han traspasado estos 3 documentos, porque otro puesto los ha contabilizado mientras "
         "tanto:\r\n\r\n  A\r\n  B\r\n  C"},
        {"one posted, one with it", {"A"}, {}, 1,
         "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n  A\r\n\r\n"
         "Con él no se ha traspasado otro documento que iba en el mismo asiento; quedará para el "
         "próximo traspaso."},
        {"two posted, 298 with them", {"A", "B"}, {}, 298,
         "No se han traspasado estos 2 documentos, porque otro puesto los ha contabilizado mientras "
         "tanto:\r\n\r\n  A\r\n  B\r\n\r\n"
         "Con ellos no se han traspasado otros 298 documentos que iban en el mismo asiento; quedarán "
         "para el próximo traspaso."},
        {"one in use", {}, {"A"}, 0,
         "No se ha traspasado, porque otro usuario lo tenía en uso; quedará para el próximo "
         "traspaso:\r\n\r\n  A"},
        {"both", {"A"}, {"B", "C"}, 0,
         "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n  A\r\n\r\n"
         "No se han traspasado estos 2 documentos, porque otro usuario los tenía en uso; quedarán "
         "para el próximo traspaso:\r\n\r\n  B\r\n  C"},
        {"two gone", {}, {}, 0,
         "No se han traspasado estos 2 documentos, porque ya no están en la base de datos:\r\n\r\n  D\r\n  E",
         {"D", "E"}},
        // Those that went out with them follow both lists, counted with both.
        {"one posted, one gone, 3 with them, one in use", {"A"}, {"B"}, 3,
         "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n  A\r\n\r\n"
         "No se ha traspasado, porque ya no está en la base de datos:\r\n\r\n  D\r\n\r\n"
         "Con ellos no se han traspasado otros 3 documentos que iban en el mismo asiento; quedarán para el "
         "próximo traspaso.\r\n\r\n"
         "No se ha traspasado, porque otro usuario lo tenía en uso; quedará para el próximo traspaso:\r\n\r\n  B",
         {"D"}},
        // A list of many names five and counts the rest, each list on its own.
        {"68 posted", facturas(68), {}, 0,
         QStringLiteral("No se han traspasado estos 68 documentos, porque otro puesto los ha contabilizado "
                        "mientras tanto:\r\n\r\n")
             + kCincoFacturas + "  y 63 documentos más."},
        {"68 in use", {}, facturas(68), 0,
         QStringLiteral("No se han traspasado estos 68 documentos, porque otro usuario los tenía en uso; "
                        "quedarán para el próximo traspaso:\r\n\r\n")
             + kCincoFacturas + "  y 63 documentos más."},
        {"six gone, 2 with them", {}, {}, 2,
         QStringLiteral("No se han traspasado estos 6 documentos, porque ya no están en la base de datos:\r\n\r\n")
             + kCincoFacturas
             + "  y 1 documento más.\r\n\r\nCon ellos no se han traspasado otros 2 documentos que iban en el "
               "mismo asiento; quedarán para el próximo traspaso.",
         facturas(6)},
    };
    for (const auto& c : casos) {
        // Names the failing row in the assertion output, since every case shares one EXPECT.
        SCOPED_TRACE(c.caso);
        // The arguments go in the order posted, in use, count sent with them, then gone. Gone is
        // passed last even though it is told second.
        EXPECT_EQ(AvisoDocumentosDejados(c.contabilizados, c.enUso, c.proximo, c.borrados), c.aviso);
    }
}

} // namespace
