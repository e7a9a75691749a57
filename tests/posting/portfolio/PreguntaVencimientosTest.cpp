#include "CarteraFixture.h"
#include "PuestoContabilizacion.h"

#include "ModeloVencimientosPendientes.h"
#include "TestDatabases.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QPushButton>
#include <QTableView>

namespace {

using Columna = Asentra::ModeloVencimientosPendientes;

// The pending-maturities window waits for a person: it is shown while the library holds no lock
// and no write of the entry, and what the person chose is written with the entry afterwards. An
// invoice of three maturities of 100 whose first management maturity was renumbered after
// posting, so that its collection matches no maturity and the window opens.
class PreguntaVencimientos : public CarteraFixture {
protected:
    void SetUp() override
    {
        CarteraFixture::SetUp();
        const auto f = ventaContabilizada(1, {{247.93, 21.0}}, {100.0, 100.0, 100.0});
        m_vencimiento = f.vencimientos[0];
    }

    // The collection of the renumbered maturity raised to `importe`, in a transfer of its own.
    int transferenciaDeCobro(double importe)
    {
        fx->ejecutar("UPDATE LINEASGIROSFACTURAVENTA SET NUMEROVTO = 5, IMPORTEVTO = :IMPORTE "
                     "WHERE IDLINEASGIROSFACTURAVENTA = :ID",
                     {{"IMPORTE", importe}, {"ID", m_vencimiento}});
        test::DocumentoCobroData d;
        d.importe = importe;
        d.fechaVto = QDateTime(QDate(2022, 3, 15), QTime(0, 0));
        const int documento = fx->documentoCobro(d);
        fx->cobrarVencimientos({m_vencimiento}, documento);
        const int t = fx->traspaso();
        lineasCobro(t, documento, 1, importe, 0, QDate(2022, 3, 15));
        return t;
    }

    // Ticks rows of the window, each settling its whole maturity unless an amount is given.
    static void marcar(QDialog& d, const std::vector<std::pair<int, double>>& filas)
    {
        QAbstractItemModel& m = *d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"))->model();
        for (const auto& [fila, importe] : filas) {
            EXPECT_TRUE(m.setData(m.index(fila, Columna::Cobrar), Qt::Checked, Qt::CheckStateRole));
            if (importe > 0.0) {
                EXPECT_TRUE(m.setData(m.index(fila, Columna::ImporteACobrar), importe));
            }
        }
    }
    static int filas(QDialog& d)
    {
        return d.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"))->model()->rowCount();
    }

    // What one run leaves: the invoice's entry, the collection's, the counter where they end.
    QStringList asientos()
    {
        return conta("SELECT ORIGEN_DIA, NUMASIENTOREORDENADO_DIA, COUNT(*) FROM DIARIO GROUP BY 1, 2 "
                     "UNION ALL SELECT 'contador', NUMAPUNTE0_EMP, 0 FROM EMPRESAS ORDER BY 1, 2");
    }

    int m_vencimiento = 0;
};

// Another workstation posts while the person looks at the window: it takes the company's entry
// counter and the maturities shown without waiting (a transaction that does not wait fails at
// once on a row another holds).
TEST_F(PreguntaVencimientos, WhileThePersonChoosesNothingIsLocked)
{
    const int t = transferenciaDeCobro(150.0);
    int mostrada = 0;
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([&](QDialog& d) {
            ++mostrada;
            EXPECT_NO_THROW(ejecutarConta(QStringLiteral("UPDATE EMPRESAS SET NUMAPUNTE0_EMP = NUMAPUNTE0_EMP")));
            EXPECT_NO_THROW(ejecutarConta(QStringLiteral("UPDATE VTOSCARTERA SET ESTADO_VTO = ESTADO_VTO")));
            marcar(d, {{0, 0.0}, {1, 50.0}});
        })
        .pulsar(QStringLiteral("suitempBitBtnAceptar"));

    ASSERT_EQ(contabilizar(t, QStringLiteral("CO"), QStringLiteral("CO")), 1);

    EXPECT_EQ(mostrada, 1);
    EXPECT_EQ(vencimientos(),
              (QStringList{"FV/1|1|100.00|C", "FV/1|2|50.00|C", "FV/1|3|100.00|I", "FV/1|4|50.00|I"}));
    // The number the entry took before the question was given back with its undone writes.
    EXPECT_EQ(asientos(), (QStringList{"CO|2|2", "V|1|3", "contador|2|0"}));
    EXPECT_EQ(gestion("SELECT MIN(STATUS) FROM LINEASTRASPASOCONTABLE"), QStringList{"1"});
    EXPECT_TRUE(avisosCon("Error").isEmpty()) << avisos().join("\n").toStdString();
}

// The accounting database's connection dies while the person chooses: the entry, written again,
// fails before it takes a number, and the run ends there with one notice in Spanish; no notice
// names the number the undone attempt had taken and given back.
TEST_F(PreguntaVencimientos, AnEntryThatFailsBeforeTakingANumberIsToldByItsDocuments)
{
    const int t = transferenciaDeCobro(150.0);
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([&](QDialog& d) {
            ejecutarConta(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                         "AND MON$SYSTEM_FLAG = 0"));
            marcar(d, {{0, 0.0}, {1, 50.0}});
        })
        .pulsar(QStringLiteral("suitempBitBtnAceptar"));
    m_avisos.clear();

    contabilizar(t, QStringLiteral("CO"), QStringLiteral("CO"));

    EXPECT_EQ(avisos(), QStringList{"Error en el traspaso directo a Tevla5 SQL.\n\nSe ha cerrado la base de datos "
                                    "mientras el programa la usaba: cierre el programa y vuelva a entrar cuando la "
                                    "base de datos esté disponible.\n\nEl traspaso se ha interrumpido sin "
                                    "contabilizar ningún documento. Puede repetir el traspaso para contabilizar lo "
                                    "que queda; lo ya contabilizado no se duplicará.\n\nDetalle: connection shutdown"});
}

// What the person chose no longer holds when the entry is written (another workstation settled
// a ticked maturity meanwhile): nothing of it is written, the person is told and asked again
// over the maturities as they stand.
TEST_F(PreguntaVencimientos, AChoiceOvertakenByAnotherWorkstationIsAskedAgain)
{
    const int t = transferenciaDeCobro(150.0);
    QList<int> listadas;
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([&](QDialog& d) {
            listadas << filas(d);
            marcar(d, {{0, 0.0}, {1, 50.0}});
            ejecutarConta(QStringLiteral("UPDATE VTOSCARTERA SET ESTADO_VTO = 'C' WHERE PAGARENUMERO_VTO = 1"));
        })
        .pulsar(QStringLiteral("suitempBitBtnAceptar"));
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([&](QDialog& d) {
            listadas << filas(d);
            marcar(d, {{0, 0.0}, {1, 50.0}});
        })
        .pulsar(QStringLiteral("suitempBitBtnAceptar"));

    ASSERT_EQ(contabilizar(t, QStringLiteral("CO"), QStringLiteral("CO")), 1);

    EXPECT_EQ(listadas, (QList<int>{3, 2}));
    EXPECT_EQ(avisosCon("otro puesto"),
              QStringList{"\t\n\t\nLos vencimientos de la Cuenta  \"4300001\"  han cambiado en otro puesto mientras "
                          "se seleccionaban.\t\nVuelva a seleccionar los que se cobran."});
    EXPECT_EQ(vencimientos(),
              (QStringList{"FV/1|1|100.00|C", "FV/1|2|100.00|C", "FV/1|3|50.00|C", "FV/1|4|50.00|I"}));
    EXPECT_EQ(asientos(), (QStringList{"CO|2|2", "V|1|3", "contador|2|0"}));
}

// One entry for two collections, the first of a cash-basis invoice: the entry is undone to ask
// about the second and written again whole, the first's cash-book row included.
TEST_F(PreguntaVencimientos, AnEntryUndoneToAskIsWrittenAgainWhole)
{
    criterioCaja = true;
    const auto caja = ventaContabilizada(2, {{100.0, 21.0}}, {121.0});
    const int t = transferenciaDeCobro(150.0);
    test::DocumentoCobroData d;
    d.numero = 2;
    d.fechaVto = QDateTime(QDate(2022, 3, 15), QTime(0, 0));
    const int documento = fx->documentoCobro(d);
    fx->cobrarVencimientos(caja.vencimientos, documento);
    lineasCobro(t, documento, 2, 121.0, 1, QDate(2022, 3, 15));
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET NUMEROLINEA = 5 - NUMEROLINEA WHERE TRASPASOCONTABLE = :T",
                 {{"T", t}});
    m_guion->ventana(QStringLiteral("FormInTroducirCarteraDiario"))
        .alMostrar([](QDialog& d) { marcar(d, {{0, 0.0}, {1, 50.0}}); })
        .pulsar(QStringLiteral("suitempBitBtnAceptar"));

    ASSERT_EQ(contabilizar(t, QStringLiteral("CO"), QStringLiteral("CO"), 1), 1);

    EXPECT_EQ(conta("SELECT ID_DOCUMENTO_LCAJA, TOTALIMPORTE_LCAJA, BASEIMPONIBLE_LCAJA FROM LIBROCAJA"),
              QStringList{QStringLiteral("%1|121.00|100.00").arg(documento)});
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|100.00|C", "FV/1|2|50.00|C", "FV/1|3|100.00|I", "FV/1|4|50.00|I",
                                           "FV/2|1|121.00|C"}));
    EXPECT_EQ(asientos(), (QStringList{"CO|3|4", "V|1|3", "V|2|3", "contador|3|0"}));
}

// Two workstations: one keeps the window open while the other posts a sales invoice of the same
// company, which neither waits nor fails; then the first accepts and its collection is written
// under the next number.
TEST_F(PreguntaVencimientos, AnotherWorkstationPostsWhileTheWindowIsOpen)
{
    const int tCobro = transferenciaDeCobro(200.0);
    const int tVentas = fx->traspaso();
    ventaEnTraspaso(tVentas, 2, {{100.0, 21.0}}, {121.0});
    const int empresa = fx->ids().empresa;
    const int usuario = fx->ids().usuario;
    // The other processes open closed files.
    fx.reset();
    m_conta.reset();
    m_gestion.reset();

    PuestoContabilizacion cobros(m_carpeta.path(), empresa, usuario, {QStringLiteral("%1:CO:CO").arg(tCobro)});
    ASSERT_TRUE(cobros.esperarVentana(QStringLiteral("FormInTroducirCarteraDiario")));
    PuestoContabilizacion ventas(m_carpeta.path(), empresa, usuario, {QStringLiteral("%1:V:V").arg(tVentas)});
    const QStringList avisosVentas = ventas.terminar();
    EXPECT_TRUE(cobros.activo());
    EXPECT_TRUE(avisosVentas.value(0).contains(QStringLiteral("desde el Asiento nº.  2  al Asiento nº.  2")))
        << avisosVentas.join("\n").toStdString();

    cobros.responder(QStringLiteral("0 1"));
    const QStringList avisosCobros = cobros.terminar();
    EXPECT_TRUE(avisosCobros.value(1).contains(QStringLiteral("desde el Asiento nº.  3  al Asiento nº.  3")))
        << avisosCobros.join("\n").toStdString();

    m_conta = std::make_unique<fb::Database>(fb::Database::attach(m_rutaConta, test::embeddedParams()));
    m_gestion = std::make_unique<fb::Database>(fb::Database::attach(m_rutaGestion, test::embeddedParams()));
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|100.00|C", "FV/1|2|100.00|C", "FV/1|3|100.00|I", "FV/2|1|121.00|I"}));
    EXPECT_EQ(asientos(), (QStringList{"CO|3|2", "V|1|3", "V|2|3", "contador|3|0"}));
    EXPECT_EQ(gestion("SELECT MIN(STATUS) FROM LINEASTRASPASOCONTABLE"), QStringList{"1"});
}

} // namespace
