// The targets each window kind is offered, and what the direct choice changes.

#include "run/TablaEntregas.h"

#include "ContextoEjecucion.h"

#include <gtest/gtest.h>

namespace {

// Building the table calls nothing of the window.
class SinVentana : public AnfitrionTraspaso {
public:
    // Each override answers with an empty string, zero, null, true or nothing at all, so
    // differences between the tables compared come from the PerfilEntregas passed in. Par reports
    // Ventas whatever window kind is under test.
    QString DirectorioEnlace() const override { return {}; }
    QString FicheroTraspaso() const override { return {}; }
    bool TraspasoDirecto() const override { return false; }
    ParTraspaso Par() const override { return ParTraspaso::Ventas; }
    int IdTraspasoContable() const override { return 0; }
    int ExtensionFichero() const override { return 0; }
    int VersionContaPlus() const override { return 0; }
    bool FicheroFijo() const override { return true; }
    QString FicheroSubcuentas() const override { return {}; }
    QStringList FicherosNumerados() const override { return {}; }
    db::DataSet* DatosTerceros() override { return nullptr; }
    void ActualizarContabilizado(const LineasEntregadas&) override {}
    void CerrarDataset() override {}
    void OcultarVentana() override {}
    void Progreso(const QString&) override {}
    void FinProgreso() override {}
    bool Esperando(const QString&) override { return true; }
    void FinEspera() override {}
    ContextoEjecucion& Ejecucion() override { return m_ejecucion; }

private:
    ContextoEjecucion m_ejecucion;
};

// Collects the target names in the order the table iterates them. Comparing them with a list
// written in key order therefore checks both which targets are offered and their sequence.
QStringList claves(const EntregasTraspaso& e)
{
    QStringList c;
    for (const auto& [programa, entrega] : e)
        c << programa;
    return c;
}

TEST(TablaEntregas, EachWindowKindIsOfferedTheTargetsItsWritersKnow)
{
    using T = TipoVentanaTraspaso;
    // The five targets shared by every collection and payment window kind. Compras adds Gextor to
    // them, and Ventas adds Gextor, Ls-Conta and Zorun.
    const QStringList caja = {"A3 Conta", "Conta Plus", "Golden", "Tevla5", "Tevla5 SQL"};
    const struct {
        T ventana;
        QStringList programas;   // in key order
    } casos[] = {
        {T::Ventas, {"A3 Conta", "Conta Plus", "Gextor", "Golden", "Ls-Conta", "Tevla5",
                     "Tevla5 SQL", "Zorun"}},
        {T::Compras, {"A3 Conta", "Conta Plus", "Gextor", "Golden", "Tevla5", "Tevla5 SQL"}},
        {T::Pagos, caja},
        {T::CobrosDirectos, caja},
        {T::Remesas, caja},
        {T::PartesCobro, caja},
        {T::RemesasPagos, caja},
    };
    SinVentana ventana;
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.ventana));
        // A fresh profile for each case, so the Directo set on the previous pass does not carry
        // over.
        PerfilEntregas p;
        p.Ventana = c.ventana;
        EXPECT_EQ(claves(TablaEntregas(ventana, p)), c.programas);
        // With the default Programas, the direct choice must not change which targets are offered.
        p.Directo = true;
        EXPECT_EQ(claves(TablaEntregas(ventana, p)), c.programas);
    }
}

TEST(TablaEntregas, AWindowCanNarrowItsTargetsToTheDirectPosting)
{
    SinVentana ventana;
    PerfilEntregas p;
    p.Ventana = TipoVentanaTraspaso::Compras;
    p.Programas = {ProgramaEntrega::Tevla5Sql};
    p.Tevla5SqlAFichero = false;
    // Narrowed to Tevla5 SQL with its file output off, nothing is left to offer until Directo is
    // set.
    EXPECT_TRUE(TablaEntregas(ventana, p).empty());
    p.Directo = true;
    EXPECT_EQ(claves(TablaEntregas(ventana, p)), QStringList{"Tevla5 SQL"});
}

} // namespace
