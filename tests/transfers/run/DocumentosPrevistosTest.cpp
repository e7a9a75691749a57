// Which documents are read together, as a run asks for them.

#include "run/DocumentosPrevistos.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Paso {
    int id;
    bool leer;              // a new block must be read
    std::vector<int> bloque; // the current block after the step
};

struct Caso {
    const char* nombre;
    std::vector<int> previstas;
    std::vector<Paso> pasos;
};

TEST(DocumentosPrevistos, BloquesSegunElOrdenPedido)
{
    const std::vector<int> previstas = {10, 11, 12, 13, 50, 51};
    const Caso casos[] = {
        {"in the announced order, blocks of three close ids",
         previstas,
         {{10, true, {10, 11, 12}},
          {11, false, {10, 11, 12}},
          {12, false, {10, 11, 12}},
          {13, true, {13}},
          {50, true, {50, 51}},
          {51, false, {50, 51}}}},
        {"skipped documents are not read again",
         previstas,
         {{10, true, {10, 11, 12}}, {13, true, {13}}, {51, true, {51}}}},
        {"an unannounced document is read alone, the announced ones still by blocks",
         previstas,
         {{99, true, {99}}, {10, true, {10, 11, 12}}, {11, false, {10, 11, 12}}}},
        {"asked again after a later block",
         previstas,
         {{50, true, {50, 51}}, {11, true, {11, 12, 13}}}},
        {"ids in descending order", {5, 4, 3}, {{5, true, {5, 4, 3}}, {3, false, {5, 4, 3}}}},
        {"nothing announced", {}, {{7, true, {7}}, {7, false, {7}}, {8, true, {8}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DocumentosPrevistos d(c.previstas, 3);
        for (const Paso& p : c.pasos) {
            SCOPED_TRACE(p.id);
            EXPECT_EQ(d.Avanzar(p.id), p.leer);
            EXPECT_EQ(d.Bloque().ids(), p.bloque);
        }
    }
}

// A block whose reading fails fails every document of it with that failure, not only the one
// that asked first; the next block is read afresh.
TEST(DocumentosPrevistos, UnBloqueQueNoSePudoLeerFallaParaCadaUnoDeSusDocumentos)
{
    DocumentosPrevistos d({10, 11, 12, 13}, 3);
    int lecturas = 0;
    const auto leer = [&](const db::IdBlock& bloque) {
        ++lecturas;
        if (bloque.contains(10))
            throw std::runtime_error("columna");
    };
    for (const int id : {10, 11, 12}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(d.Leer(id, leer), std::runtime_error);
    }
    EXPECT_NO_THROW(d.Leer(13, leer));
    EXPECT_EQ(lecturas, 2);
}

} // namespace
