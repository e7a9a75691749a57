// Numbered journal names in the windows that stay open between runs, as a bookkeeper delivers
// one remittance, part or set of payments after another: every run writes journal files of its
// own, named with its own transfer counter, and an earlier run's journal keeps its own lines;
// between runs the window shows the name the next run will write.

#include "RecorridoDemo.h"
#include "recorrido/CasosRecorrido.h"
#include "recorrido/Lectores.h"
#include "run/TablaEntregas.h"

#include "TFormTraspasoContable.h"
#include "TvxDBEditLookup.h"

#include "ui/GuionDialogos.h"

#include <QFileInfo>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using T = TipoVentanaTraspaso;

struct CasoConsecutivo {
    T ventana;
    QString programa;
};

// The journal file and, for Conta Plus, the subaccount table a run with counter `contador` is
// named after.
QStringList ficherosEsperados(const CasoConsecutivo& c, const QString& base, int contador)
{
    if (c.programa == ProgramaEntrega::ContaPlus)
        return {QStringLiteral("%1%2.dbf").arg(base).arg(contador), QStringLiteral("XSubC%1.dbf").arg(contador)};
    return {QStringLiteral("%1.%2").arg(base).arg(contador)};
}

class FicherosConsecutivosTest : public RecorridoDemoTest {
protected:
    // The amounts of a stored transfer's lines, in their order.
    QList<double> importesGuardados(int id)
    {
        QList<double> importes;
        for (const QVariant& v : columna(QStringLiteral("SELECT IMPORTEAPUNTE FROM LINEASTRASPASOCONTABLE "
                                                        "WHERE TRASPASOCONTABLE = :T ORDER BY IDLINEASTRASPASOCONTABLE"),
                                         {{QStringLiteral("T"), id}}))
            importes << std::abs(v.toDouble());
        return importes;
    }

    // The counter a stored transfer took.
    int contador(int id)
    {
        return columna(QStringLiteral("SELECT CONTADOR FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                       {{QStringLiteral("T"), id}})
            .value(0)
            .toInt();
    }

    // The amounts a journal in the link folder holds, in its order, read by its layout.
    static QList<double> importesLeidos(const CasoConsecutivo& c, const QStringList& ficheros)
    {
        const QString diario = enlace() + QLatin1Char('/') + ficheros.front();
        const recorrido::EntregaLeida leida =
            c.programa == ProgramaEntrega::ContaPlus
                ? recorrido::leerContaPlus(diario, enlace() + QLatin1Char('/') + ficheros.back())
                : recorrido::leerTevla5(diario);
        EXPECT_TRUE(leida.errores.isEmpty()) << leida.errores.join(QLatin1Char('\n')).toStdString();
        QList<double> importes;
        for (const recorrido::ApunteLeido& a : leida.apuntes)
            importes << std::abs(a.importe);
        return importes;
    }

    // The second run's documents: the next remittance or part, or the first run's first
    // payment given back as pending.
    void prepararSegundaEjecucion(TFormTraspasoContable& v, int primerTraspaso)
    {
        if (test::DatosVentana(v.Descripcion().Tipo).eligeRemesa) {
            auto* lookup = v.findChild<TvxDBEditLookup*>(QStringLiteral("vxDBEditLookupRemesa"));
            ASSERT_NE(lookup, nullptr);
            lookup->CargarDataSetResultadoSinVentana(QStringLiteral("2"), true, false, false);
            return;
        }
        ejecutar(QStringLiteral("UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = 0 WHERE IDDOCUMENTOSPAGO = "
                                "(SELECT MIN(IDDOCUMENTO) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T)"),
                 {{QStringLiteral("T"), primerTraspaso}});
    }
};

TEST_F(FicherosConsecutivosTest, EveryRunInAWindowKeptOpenWritesJournalsOfItsOwn)
{
    QList<CasoConsecutivo> casos;
    for (T tipo : {T::Pagos, T::Remesas, T::PartesCobro, T::RemesasPagos})
        for (const QString& programa : {ProgramaEntrega::Tevla5, ProgramaEntrega::ContaPlus})
            casos << CasoConsecutivo{tipo, programa};
    for (const CasoConsecutivo& c : casos) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.ventana)) + " → " + c.programa.toStdString());
        cerrar();
        restaurar();
        ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P"), {{QStringLiteral("P"), c.programa}});
        ui::GuionDialogos guion;
        QStringList avisos;
        registrarAvisos(guion, avisos);
        TFormTraspasoContable* ventana = abrirVentana(c.ventana, false);
        ASSERT_NE(ventana, nullptr);
        // Conta Plus: numbered names ("Consecutivo"), which the collection parts show already.
        if (c.programa == ProgramaEntrega::ContaPlus && !ventana->RadioButtonConsecutivo->isChecked())
            ventana->RadioButtonConsecutivo->click();
        const QString base = recorrido::ficheroVentana(c.ventana);

        QList<int> traspasos;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            if (run == 1) {
                prepararSegundaEjecucion(*ventana, traspasos.front());
                // The collection-part window closes itself; the menu shows it again.
                if (!ventana->isVisible()) {
                    ASSERT_EQ(abrirDesdeMenu(*m_principal, c.ventana), ventana);
                }
                // Between runs the window shows the names the next run writes, not the last run's.
                const QStringList siguientes = ficherosEsperados(c, base, contador(traspasos.front()) + 1);
                EXPECT_EQ(ventana->FicheroTraspaso(), siguientes.front());
                if (c.programa == ProgramaEntrega::ContaPlus) {
                    EXPECT_EQ(ventana->FicheroSubcuentas(), siguientes.back());
                }
            }
            lanzar(guion, *ventana, false);
            const int id = columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).value(0).toInt();
            ASSERT_TRUE(traspasos.isEmpty() || id != traspasos.back()) << avisos.join(QLatin1Char('\n')).toStdString();
            traspasos << id;
        }
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

        for (int id : traspasos) {
            SCOPED_TRACE(id);
            const QVariantMap traspaso{{QStringLiteral("T"), id}};
            const QStringList ficheros = ficherosEsperados(c, base, contador(id));
            EXPECT_EQ(columna(QStringLiteral("SELECT NOMBREFICHERO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                              traspaso)
                          .value(0)
                          .toString(),
                      ficheros.front());
            for (const QString& f : ficheros)
                ASSERT_TRUE(QFileInfo::exists(enlace() + QLatin1Char('/') + f))
                    << f.toStdString() << " in " << ficherosEnlace().join(QLatin1Char(' ')).toStdString();
            const QList<double> guardados = importesGuardados(id);
            ASSERT_FALSE(guardados.isEmpty());
            const QList<double> leidos = importesLeidos(c, ficheros);
            ASSERT_EQ(leidos.size(), guardados.size());
            for (qsizetype i = 0; i < leidos.size(); ++i)
                EXPECT_NEAR(leidos[i], guardados[i], 0.005) << "line " << i;
        }
    }
}

} // namespace
