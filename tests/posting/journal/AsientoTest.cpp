#include "Asiento.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace Asentra;

// A line as the table writes it: "D 5720001 A/7 100" (side, account, series/number, amount),
// with " S" at the end when the window marked it as its entry's last.
LineaTraspaso Linea(int id, const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char(' '));
    LineaTraspaso l;
    l.IdLinea = id;
    l.NumeroLinea = id;
    l.Haber = partes[0] == u"H";
    l.Cuenta = partes[1];
    const QStringList documento = partes[2].split(QLatin1Char('/'));
    l.Serie = documento[0];
    l.Documento = documento[1];
    l.IdDocumento = documento[1].toInt();
    l.OrigenDatos = QStringLiteral("CO");
    l.Importe = partes[3].toDouble();
    l.UltimaLineaApunte = partes.size() > 4 && partes[4] == u"S";
    return l;
}

// Entries separated by " / ", their documents by " | ", each document its line ids.
QString Agrupacion(const std::vector<AsientoTraspaso>& asientos)
{
    QStringList textoAsientos;
    for (const AsientoTraspaso& asiento : asientos) {
        QStringList textoDocumentos;
        for (const DocumentoTraspaso& documento : asiento.documentos) {
            QStringList ids;
            for (const LineaTraspaso* l : documento.lineas)
                ids << QString::number(l->IdLinea);
            textoDocumentos << ids.join(QLatin1Char(','));
        }
        textoAsientos << textoDocumentos.join(QStringLiteral(" | "));
    }
    return textoAsientos.join(QStringLiteral(" / "));
}

TEST(Asiento, CashTransfersPostTheEntriesTheWindowBuilt)
{
    const struct {
        const char* caso;
        std::vector<const char*> lineas;
        bool unSoloAsiento;
        const char* esperado;
    } casos[] = {
        // Without marks a bank or cash line of another document number starts an entry.
        {"bank line first, per document",
         {"D 5720001 A/1 100", "H 4300001 A/1 100", "D 5720001 A/2 50", "H 4300001 A/2 50"}, false, "1,2 / 3,4"},
        {"party line first: the next party line is not a bank line",
         {"H 4300001 A/1 100", "D 5720001 A/1 100", "H 4300001 A/2 50", "D 5720001 A/2 50"}, false, "1,2,3,4"},
        {"one counterpart for several documents",
         {"H 5700000 A/1 150", "D 4000001 A/1 100", "D 4000001 A/2 50"}, false, "1,2,3"},
        {"a remittance of two series",
         {"D 5720001 A/7 150", "H 4300001 A/7 100", "H 4300002 B/7 50"}, false, "1,2,3"},
        {"a line without amount neither starts an entry nor counts as the previous number",
         {"D 5720001 A/1 100", "H 4300001 A/1 100", "D 5720001 A/2 0", "D 5720001 A/1 30", "H 4300001 A/1 30"},
         false, "1,2,3,4,5"},
        // Marks decide alone: entries of one number stay apart, a party account of group 5
        // does not cut its entry.
        {"two bank groups whose bank lines carry the same number",
         {"D 5720001 A/3 100", "H 4300001 A/3 100 S", "D 5720001 A/3 40", "H 4300002 A/4 40 S"}, false,
         "1,2 / 3,4"},
        {"a party account of group 5",
         {"D 5720001 A/1 100", "H 5510001 A/2 100 S", "D 5720001 A/3 10", "H 4300001 A/3 10 S"}, false,
         "1,2 / 3,4"},
        // One entry for the transfer, numbered by the caller from 1: the window's entries are
        // its documents.
        {"single entry",
         {"D 5720001 A/3 100", "H 4300001 A/3 100 S", "D 5720001 A/3 40", "H 4300002 A/4 40 S"}, true,
         "1,2 | 3,4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<LineaTraspaso> lineas;
        for (const char* texto : c.lineas)
            lineas.push_back(Linea(static_cast<int>(lineas.size()) + 1, QString::fromLatin1(texto)));
        EXPECT_EQ(Agrupacion(AgruparAsientos(lineas, c.unSoloAsiento, true)), QString::fromLatin1(c.esperado));
    }
}

TEST(Asiento, InvoiceTransfersGroupByDocumentWhateverTheMarks)
{
    std::vector<LineaTraspaso> lineas;
    for (const char* texto : {"D 4300001 FV/1 121 S", "H 7000000 FV/1 100", "D 4300001 FV/2 60",
                              "H 7000000 FV/1 21", "H 7000000 FV/2 60"}) {
        lineas.push_back(Linea(static_cast<int>(lineas.size()) + 1, QString::fromLatin1(texto)));
        lineas.back().OrigenDatos = QStringLiteral("V");
    }
    EXPECT_EQ(Agrupacion(AgruparAsientos(lineas, false, false)), "1,2,4 / 3,5");
}

} // namespace
