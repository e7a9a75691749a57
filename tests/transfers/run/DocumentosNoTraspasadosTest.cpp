// The notices of the documents a run's walk left out: one per cause, in the order met; a cause
// of many documents counts them and names the first five.
#include "run/DocumentosNoTraspasados.h"

#include <gtest/gtest.h>

namespace {

QStringList Nombres(int n)
{
    QStringList nombres;
    for (int i = 1; i <= n; ++i)
        nombres << QStringLiteral("F%1").arg(i);
    return nombres;
}

TEST(DocumentosNoTraspasados, ACauseOfManyDocumentsCountsThemAndNamesTheFirstFive)
{
    const struct {
        const char* caso;
        int documentos;
        QString aviso;
    } casos[] = {
        {"one", 1, "F1 no se traspasa:\r\nno cuadra."},
        {"five, all named", 5,
         "No se traspasan estos 5 documentos:\r\nno cuadra.\r\n\r\n  F1\r\n  F2\r\n  F3\r\n  F4\r\n  F5"},
        {"six", 6,
         "No se traspasan estos 6 documentos:\r\nno cuadra.\r\n\r\n  F1\r\n  F2\r\n  F3\r\n  F4\r\n  F5\r\n"
         "  y 1 documento más."},
        {"sixty-eight", 68,
         "No se traspasan estos 68 documentos:\r\nno cuadra.\r\n\r\n  F1\r\n  F2\r\n  F3\r\n  F4\r\n  F5\r\n"
         "  y 63 documentos más."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DocumentosNoTraspasados dejados;
        for (const QString& nombre : Nombres(c.documentos))
            dejados.Anotar(nombre, QStringLiteral("no cuadra."));
        EXPECT_EQ(dejados.Avisos(), QStringList{c.aviso});
    }
}

// Documents go together by their key (the cause when none is given), each cause keeps the
// place it was first met at, and the detail told is its first document's.
TEST(DocumentosNoTraspasados, CausesKeepTheirOrderAndTheirFirstDetail)
{
    DocumentosNoTraspasados dejados;
    dejados.Anotar("A", "no se han podido grabar sus apuntes.", "clave 1", "PK");
    dejados.Anotar("B", "no cuadra.");
    dejados.Anotar("C", "no se han podido grabar sus apuntes.", "clave 2", "PK");
    dejados.Anotar("D", "no se han podido grabar sus apuntes.", "otra cosa", "otra");
    EXPECT_EQ(dejados.Avisos(),
              (QStringList{"No se traspasan estos 2 documentos:\r\nno se han podido grabar sus apuntes."
                           "\r\n\r\n  A\r\n  C\r\n\r\nDetalle: clave 1",
                           "B no se traspasa:\r\nno cuadra.",
                           "D no se traspasa:\r\nno se han podido grabar sus apuntes.\r\n\r\nDetalle: otra cosa"}));
}

} // namespace
