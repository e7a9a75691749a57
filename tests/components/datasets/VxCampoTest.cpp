/*
 * Checks the per-field display descriptors the datasets keep and the access-level list that feeds
 * them. TListaAccesoCampos maps a dataset name joined to a field name to a level, matching
 * ignoring case. At their first opening, the datasets create one TvxCampo per field and take
 * levels from the list installed in the global ListaAccesoCampos. SetvxCampo then changes type,
 * level and texts, and derives the display mask from type, decimals and thousands separator.
 * Descriptors survive closing and reopening, including those of a query built in code.
 */
#include "BaseDePrueba.h"

#include "TvxIBQuery.h"
#include "TvxMemoryTable.h"
#include "TvxRxMemoryData.h"
#include "VxCampo.h"

#include <gtest/gtest.h>

namespace {

// Installs an access list for one test and takes it away afterwards.
class ListaInstalada {
public:
    // Points the global ListaAccesoCampos at this object's list for its lifetime and clears it on
    // destruction, so datasets opened in later tests see no list.
    ListaInstalada() { ListaAccesoCampos = &lista; }
    ~ListaInstalada() { ListaAccesoCampos = nullptr; }
    ListaInstalada(const ListaInstalada&) = delete;
    ListaInstalada& operator=(const ListaInstalada&) = delete;
    // Adds one entry, whose ownership passes to the list.
    void agregar(const QString& campo, int nivel)
    {
        auto entrada = std::make_unique<TNivelAccesoCampo>();
        entrada->Campo = campo;
        entrada->NivelAcceso = nivel;
        lista.Agregar(std::move(entrada));
    }
    TListaAccesoCampos lista;
};

// Declares four fields covering text, small integer, float and date, the types the descriptor
// tests set masks on.
void declararLineas(db::DataSet& tabla)
{
    tabla.AddField(QStringLiteral("CONCEPTO"), db::FieldType::String, 40);
    tabla.AddField(QStringLiteral("DEBEHABER"), db::FieldType::SmallInt);
    tabla.AddField(QStringLiteral("IMPORTE"), db::FieldType::Float);
    tabla.AddField(QStringLiteral("FECHA"), db::FieldType::Date);
}

} // namespace

TEST(TListaAccesoCamposTest, FirstMatchIgnoringCaseWinsAndMissingIsTheLowestLevel)
{
    TListaAccesoCampos lista;
    // The first two entries differ only in case.
    for (const auto& [campo, nivel] : {std::pair{QStringLiteral("tLineasTraspasoContableDebeHaber"), 1},
                                       std::pair{QStringLiteral("TLINEASTRASPASOCONTABLEDEBEHABER"), 2},
                                       std::pair{QStringLiteral("TEmpresasAñoContable"), 3}}) {
        auto entrada = std::make_unique<TNivelAccesoCampo>();
        entrada->Campo = campo;
        entrada->NivelAcceso = nivel;
        lista.Agregar(std::move(entrada));
    }
    // NivelAcceso returns the level of the first entry matching ignoring case: 1, not 2.
    EXPECT_EQ(lista.NivelAcceso(QStringLiteral("TLineasTraspasoContableDEBEHABER")), 1);
    EXPECT_EQ(lista.NivelAcceso(QStringLiteral("TEMPRESASAÑOCONTABLE")), 3);
    // A name absent from the list gets vxMinimoNivelAcceso.
    EXPECT_EQ(lista.NivelAcceso(QStringLiteral("TLineasTraspasoContableIMPORTE")), vxMinimoNivelAcceso);
    lista.DestruirLista();
    EXPECT_EQ(lista.Count(), 0);
    // After DestruirLista every name is absent, and the lowest level reads as 4.
    EXPECT_EQ(lista.NivelAcceso(QStringLiteral("TLineasTraspasoContableDEBEHABER")), 4);
}

TEST(TvxDescriptoresTest, NoneBeforeTheFirstOpeningThenOnePerFieldWithTheDefaults)
{
    TvxRxMemoryData tabla(QStringLiteral("TLineas"));
    declararLineas(tabla);
    db::Field& importe = tabla.FieldByName(QStringLiteral("IMPORTE"));
    // Before the first opening no descriptors exist, so GetvxCampo returns null, and SetvxCampo
    // has no effect, as the defaults after Open show.
    EXPECT_EQ(tabla.GetvxCampo(&importe), nullptr);
    tabla.SetvxCampo(&importe, vxTipoImporte, 0, QStringLiteral("?"), 1, 2, true, {}, {}, true);
    EXPECT_EQ(tabla.ListaCampos(), nullptr);

    tabla.Open();
    ASSERT_NE(tabla.ListaCampos(), nullptr);
    EXPECT_EQ(tabla.ListaCampos()->Count(), 4);
    // A null field pointer finds no descriptor.
    EXPECT_EQ(tabla.GetvxCampo(nullptr), nullptr);
    TvxCampo* campo = tabla.GetvxCampo(&importe);
    ASSERT_NE(campo, nullptr);
    EXPECT_EQ(campo->Field, &importe);
    // The earlier SetvxCampo left no trace: the descriptor carries the defaults.
    EXPECT_EQ(campo->Tipo, vxTipoNulo);
    EXPECT_EQ(campo->AccesoVisualizacion, vxMinimoNivelAcceso);
    EXPECT_EQ(campo->TextoNoAccesoVisualizacion, QStringLiteral("*"));
    EXPECT_EQ(campo->CambioMoneda, 0.0);
    EXPECT_EQ(campo->Decimales, 2);
    EXPECT_EQ(campo->SeparadorMiles, true);
    EXPECT_EQ(campo->MascaraVisualizacion, QString());
    EXPECT_EQ(campo->GetText, false);
}

TEST(TvxDescriptoresTest, MasksLevelsAndTexts)
{
    TvxMemoryTable tabla(QStringLiteral("TLineas"));
    declararLineas(tabla);
    tabla.Open();
    db::Field& importe = tabla.FieldByName(QStringLiteral("IMPORTE"));
    // Each SetvxCampo below changes this descriptor in place, so the checks read its latest state.
    const TvxCampo& campo = *tabla.GetvxCampo(&importe);

    struct Caso {
        int tipo, decimales;
        bool miles;
        const char* mascara;
    };
    // Types other than amounts, quantities and percentages keep the previous mask.
    const Caso casos[] = {{vxTipoImporte, 2, true, "#,##0.00"},   {vxTipoCadena, 5, false, "#,##0.00"},
                          {vxTipoCantidad, 3, false, "#0.000"},   {vxTipoPorcentaje, 0, true, "#,##0"},
                          {vxTipoFecha, 2, true, "#,##0"},        {vxTipoImporte, -1, false, "#0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mascara);
        // vxNoCambiarNivelAcceso keeps the level at its default of 4. An amount with 2 decimals
        // and a separator gets #,##0.00, and a quantity with 3 and none gets #0.000; an amount
        // with -1 decimals and no separator gets #0, with no decimal part.
        tabla.SetvxCampo(&importe, c.tipo, vxNoCambiarNivelAcceso, QStringLiteral("***"), 166.386,
                         c.decimales, c.miles, QStringLiteral("€ "), QStringLiteral(" -"), true);
        EXPECT_EQ(campo.MascaraVisualizacion, QString::fromUtf8(c.mascara));
        EXPECT_EQ(campo.Tipo, c.tipo);
        EXPECT_EQ(campo.AccesoVisualizacion, 4);
    }
    EXPECT_EQ(campo.TextoNoAccesoVisualizacion, QStringLiteral("***"));
    EXPECT_EQ(campo.CambioMoneda, 166.386);
    EXPECT_EQ(campo.TextoFijoAnterior, QStringLiteral("€ "));
    EXPECT_EQ(campo.TextoFijoPosterior, QStringLiteral(" -"));
    // vxMaximoNivelAcceso sets the level to 0.
    tabla.SetvxCampo(&importe, vxTipoImporte, vxMaximoNivelAcceso, {}, 0, 2, true, {}, {}, false);
    EXPECT_EQ(campo.AccesoVisualizacion, 0);

    // The in-memory table of the selection windows also masks dates; settings stay across
    // closing and reopening.
    TvxRxMemoryData rx(QStringLiteral("TSeleccion"));
    declararLineas(rx);
    rx.Open();
    db::Field& fecha = rx.FieldByName(QStringLiteral("FECHA"));
    // TvxRxMemoryData gives a date field the mask dd/mm/yyyy.
    rx.SetvxCampo(&fecha, vxTipoFecha, 2, {}, 0, 2, true, {}, {}, true);
    // Closing and reopening keeps the mask and the level set above.
    rx.Close();
    rx.Open();
    ASSERT_NE(rx.GetvxCampo(&fecha), nullptr);
    EXPECT_EQ(rx.GetvxCampo(&fecha)->MascaraVisualizacion, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(rx.GetvxCampo(&fecha)->AccesoVisualizacion, 2);
}

TEST(TvxDescriptoresTest, AccessListIsTakenAtTheFirstOpeningOnly)
{
    TvxRxMemoryData antes(QStringLiteral("TAntes"));
    declararLineas(antes);
    // Opened before any list is installed, so its descriptors take the lowest level.
    antes.Open();

    ListaInstalada lista;
    // Two entries for the same field differ only in case; the first, level 1, wins.
    lista.agregar(QStringLiteral("tlineastraspasocontabledebehaber"), 1);
    lista.agregar(QStringLiteral("TLineasTraspasoContableDEBEHABER"), 3);
    lista.agregar(QStringLiteral("TAntesDEBEHABER"), 0);
    TvxRxMemoryData lineas(QStringLiteral("TLineasTraspasoContable"));
    declararLineas(lineas);
    lineas.Open();
    EXPECT_EQ(lineas.GetvxCampo(&lineas.FieldByName(QStringLiteral("DEBEHABER")))->AccesoVisualizacion, 1);
    // IMPORTE has no entry and gets the lowest level, 4.
    EXPECT_EQ(lineas.GetvxCampo(&lineas.FieldByName(QStringLiteral("IMPORTE")))->AccesoVisualizacion, 4);

    antes.Close();
    // Reopening does not consult the list again, so the TAntes entry with level 0 never applies.
    antes.Open();
    EXPECT_EQ(antes.GetvxCampo(&antes.FieldByName(QStringLiteral("DEBEHABER")))->AccesoVisualizacion, 4);
}

class TvxDescriptoresQueryTest : public BaseDePrueba {};

// A query made in code has no declared fields: the fields of its first opening get
// descriptors, and those follow the fields through closing and reopening.
TEST_F(TvxDescriptoresQueryTest, FieldsOfTheFirstOpeningKeepTheirSettings)
{
    TvxIBQuery q(QStringLiteral("QLineas"));
    q.SetDatabase(&database);
    q.SQL().Add(QStringLiteral("select ID, IMPORTE from LINEAS order by ID"));
    q.Open();
    ASSERT_NE(q.ListaCampos(), nullptr);
    EXPECT_EQ(q.ListaCampos()->Count(), 2);
    // Sets level 1 on IMPORTE with an amount mask.
    q.SetvxCampo(&q.FieldByName(QStringLiteral("IMPORTE")), vxTipoImporte, 1, {}, 1, 2, true, {},
                 {}, true);
    q.Close();
    // Reopening finds the same fields and keeps their descriptors without adding new ones.
    q.Open();
    const TvxCampo* campo = q.GetvxCampo(&q.FieldByName(QStringLiteral("IMPORTE")));
    ASSERT_NE(campo, nullptr);
    EXPECT_EQ(campo->MascaraVisualizacion, QStringLiteral("#,##0.00"));
    EXPECT_EQ(campo->AccesoVisualizacion, 1);
    EXPECT_EQ(q.ListaCampos()->Count(), 2);
}
