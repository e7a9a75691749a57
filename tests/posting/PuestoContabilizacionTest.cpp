#include "PuestoContabilizacion.h"

#include <gtest/gtest.h>

namespace {

// A child that ends while the test waits for something else: the wait gives up, and the child's
// end is still read as it was, not as one that never came.
TEST(PuestoContabilizacion, AChildThatEndsWhileAwaitedIsToldWithItsOwnExitCode)
{
    // A transfer not written "transfer:origin:kind": the child refuses it, exit code 2, before
    // opening any database.
    PuestoContabilizacion puesto(QStringLiteral("/no-existe"), 1, 1, {QStringLiteral("mal")});
    EXPECT_FALSE(puesto.esperarQue([] { return false; }));
    const PuestoContabilizacion::Fin fin = puesto.esperarFin();
    EXPECT_FALSE(fin.matado);
    EXPECT_EQ(fin.salida, 2);
}

} // namespace
