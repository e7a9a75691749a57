// A colleague's program holds what a run needs (an uncommitted change) and is killed while the
// run waits for it: the run takes what it held within seconds of the death and delivers whole,
// told nothing of another user; a later run of the same program meets nothing held.

#include "RecorridoDemo.h"

#include "EsperaEjecucion.h"
#include "TFormTraspasoContable.h"

#include "RetencionOtroProceso.h"
#include "VigiaEspera.h"

#include "ui/GuionDialogos.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace {

using T = TipoVentanaTraspaso;

struct CasoMuerte {
    const char* nombre;
    T tipo;
    TipoEspera espera;
    QStringList retener;   // what the colleague's program changes and keeps uncommitted
};

void PrintTo(const CasoMuerte& c, std::ostream* os) { *os << c.nombre; }

const CasoMuerte kCasos[] = {
    {"reclamo", T::Ventas, TipoEspera::Reclamo,
     {QStringLiteral("UPDATE FACTURASVENTA SET CONTABILIZADO = CONTABILIZADO")}},
    // Another run writing its header: the highest one held, and the first one's place.
    {"contador", T::Pagos, TipoEspera::Contador,
     {QStringLiteral("UPDATE TRASPASOCONTABLE SET NOTAS = NOTAS"),
      QStringLiteral("INSERT INTO TRASPASOCONTABLE (IDTRASPASOCONTABLE, GRUPOEMPRESAS) VALUES (0, 0)")}},
};

class ProgramaMuerto : public RecorridoDemoTest, public testing::WithParamInterface<CasoMuerte> {
protected:

    // Runs window `tipo` from the menu to Tevla5 files as a bookkeeper does; `alEsperar` runs when one of its
    // waits first shows. What the run ended with: a new transfer, every line of it delivered and
    // its documents marked; its notices; the waits it showed.
    struct Fin {
        QStringList avisos;
        QList<TipoEspera> esperas;
    };
    Fin correr(T tipo, const std::function<void()>& alEsperar = {})
    {
        TFormTraspasoContable* ventana = abrirDesdeMenu(*m_principal, tipo);
        EXPECT_NE(ventana, nullptr);
        if (!ventana)
            return {};
        const test::VentanaDemo& datos = test::DatosVentana(tipo);
        const int antes = traspasos();
        const QSet<int> marcadosAntes = ids(datos.marcados);
        Fin fin;
        ventana->ParametrosDeEjecucion.Esperas.AlMostrar = [&](TipoEspera t) { fin.esperas << t; };
        ui::GuionDialogos guion;
        registrarAvisos(guion, fin.avisos);
        std::optional<test::VigiaEspera> vigia;
        if (alEsperar)
            vigia.emplace([&](const QString&, QPushButton&) { alEsperar(); });
        lanzar(guion, *ventana, false);
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();

        EXPECT_EQ(traspasos(), antes + 1) << fin.avisos.join(QLatin1Char('\n')).toStdString();
        const int id = columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).value(0).toInt();
        EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                         "AND STATUS = 0"),
                          {{QStringLiteral("T"), id}})
                      .value(0)
                      .toInt(),
                  0);
        EXPECT_FALSE(ids(datos.traspasados, id).isEmpty());
        EXPECT_EQ(ids(datos.marcados), marcadosAntes + ids(datos.traspasados, id));
        return fin;
    }
    // The run's one notice is its closing one.
    static bool cerrado(const Fin& fin)
    {
        return fin.avisos.size() == 1 && fin.avisos.front().startsWith(QStringLiteral("Proceso de traspaso terminado"));
    }
};

TEST_P(ProgramaMuerto, ARunTakesWhatAKilledProgramHeldAndALaterRunMeetsNothingHeld)
{
    if (!test::RetencionOtroProceso::Disponible())
        GTEST_SKIP() << "isql-fb is not installed";
    const CasoMuerte& c = GetParam();
    cerrar();
    restaurar();
    ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5'"));
    abrirPrincipal();
    test::RetencionOtroProceso otro(m_gestion.name(), c.retener);
    ASSERT_TRUE(otro.Retiene()) << otro.Salida().toStdString();

    QElapsedTimer desdeLaMuerte;
    const Fin primero = correr(c.tipo, [&] {
        otro.Matar();
        desdeLaMuerte.start();
    });
    ASSERT_TRUE(desdeLaMuerte.isValid()) << "the run never waited";
    std::printf("[ medido ] %s: el traspaso termina %lld ms tras la muerte\n", c.nombre,
                static_cast<long long>(desdeLaMuerte.elapsed()));
    EXPECT_EQ(primero.esperas, QList<TipoEspera>{c.espera});
    // Within its patience: nothing is left for another user, the counter is not refused.
    EXPECT_TRUE(cerrado(primero)) << primero.avisos.join(QLatin1Char('\n')).toStdString();

    // The same program runs again, on another window's documents: nothing held, nothing awaited.
    const Fin despues = correr(T::Compras);
    EXPECT_TRUE(despues.esperas.isEmpty());
    EXPECT_TRUE(cerrado(despues)) << despues.avisos.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Esperas, ProgramaMuerto, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<CasoMuerte>& i) { return std::string(i.param.nombre); });

} // namespace
