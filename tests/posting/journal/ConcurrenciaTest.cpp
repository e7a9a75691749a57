#include "PuestosFixture.h"

#include "TestDatabases.h"

#include "fb/Database.h"

#include <QFile>

#include <memory>

namespace {

// Two bookkeepers post the same transfers at once from two workstations, on a company whose
// accounting fiscal year holds no auxiliary account yet: sales (a cash-basis invoice and two
// more of two series), cash-basis collections (one of them of an invoice of the previous fiscal
// year, whose VAT base is in that year's database) and a remittance of two collection documents
// of two series, written as the remittance window writes it (every line carries the
// remittance's number). Whichever way the two runs meet, the databases must end as one run
// alone leaves them: every document posted once, no entry number used up, no error notice.
class DosPuestos : public PuestosFixture {
protected:
    void SetUp() override
    {
        PuestosFixture::SetUp();
        const int tVentas = fx->traspaso();
        criterioCaja = true;
        const test::FacturaIds caja = ventaEnTraspaso(tVentas, 1, {{100.0, 21.0}}, {121.0});
        criterioCaja = false;
        const test::FacturaIds remesadaFV = ventaEnTraspaso(tVentas, 2, {{200.0, 21.0}}, {242.0});
        usarSerieRectificativas();
        const test::FacturaIds remesadaFR = ventaEnTraspaso(tVentas, 3, {{300.0, 21.0}}, {363.0});

        // The cash-basis invoice of last year: its base is in last year's book, not yet collected.
        const test::FacturaIds deAnterior = facturaCajaAnterior();

        const int tCobros = fx->traspaso();
        m_cobroCaja = cobro({tCobros}, 10, 10, 121.0, caja, 1);
        m_cobroAnterior = cobro({tCobros}, 11, 11, 121.0, deAnterior, 1);

        test::RemesaData r;
        r.numero = 1;
        r.total = 605.0;
        m_remesa = fx->remesa(r);
        test::TraspasoData cabecera;
        cabecera.remesaInicio = m_remesa;
        const int tRemesa = fx->traspaso(cabecera);
        cobro({tRemesa}, 12, 1, 242.0, remesadaFV, 0, 0, QStringLiteral("FV"), m_remesa);
        cobro({tRemesa}, 13, 1, 363.0, remesadaFR, 0, serieVentas, QStringLiteral("FR"), m_remesa);

        m_traspasos = {QStringLiteral("%1:V:V").arg(tVentas), QStringLiteral("%1:CO:CO").arg(tCobros),
                       QStringLiteral("%1:CO:RC").arg(tRemesa)};
        // The copies are made of closed files.
        cerrar();
    }

    // What the rules give for the run of the fixture, whoever wrote it: each document in the
    // journal once and in one entry, each entry balanced, the six entry numbers 1 to 6 with
    // nothing taken beyond them, both cash-basis collections in the cash book and in the
    // collected amount of their bases, last year's in last year's database.
    void comprobarReglas(const QString& carpeta, const QStringList& e)
    {
        fb::Database conta = fb::Database::attach(carpeta + QStringLiteral("/EMPRESA_DEMO_2022.GDB"),
                                                  test::embeddedParams());
        EXPECT_EQ(filas(conta, "SELECT ORIGEN_DIA, IDDOCUMENTO_DIA FROM DIARIO GROUP BY ORIGEN_DIA, IDDOCUMENTO_DIA "
                               "HAVING COUNT(DISTINCT NUMASIENTOREORDENADO_DIA) <> 1"),
                  QStringList{});
        EXPECT_EQ(filas(conta, "SELECT NUMASIENTOREORDENADO_DIA FROM DIARIO GROUP BY NUMASIENTOREORDENADO_DIA "
                               "HAVING ABS(SUM(IMPORTEDEBE_DIA) - SUM(IMPORTEHABER_DIA)) > 0.005"),
                  QStringList{});
        EXPECT_TRUE(e.contains("asientos:6|1|6")) << e.join('\n').toStdString();
        EXPECT_TRUE(e.contains("contadores:6|3")) << e.join('\n').toStdString();
        EXPECT_TRUE(e.contains("bases anteriores:100.00|121.00|1")) << e.join('\n').toStdString();
        EXPECT_TRUE(e.contains("registros de caja:2|1|2")) << e.join('\n').toStdString();
        EXPECT_TRUE(e.contains("caja anterior:0")) << e.join('\n').toStdString();
        EXPECT_EQ(filas(conta, QStringLiteral("SELECT ID_DOCUMENTO_LCAJA, TOTALIMPORTE_LCAJA FROM LIBROCAJA "
                                              "ORDER BY ID_DOCUMENTO_LCAJA")),
                  (QStringList{QStringLiteral("%1|121.00").arg(m_cobroCaja),
                               QStringLiteral("%1|121.00").arg(m_cobroAnterior)}));
        for (const char* cuenta : {"4300001", "4770000", "5720001", "7000000"})
            EXPECT_EQ(e.filter(QStringLiteral("cuentas:") + QString::fromLatin1(cuenta)).size(), 1) << cuenta;
        // The invoices of the run and the collection documents posted on their own are marked; the
        // remittance marks itself and its documents' lines.
        for (const char* marca : {"marcas:FV|1|1", "marcas:FV|2|1", "marcas:FV|3|1", "marcas:DC|1|1", "marcas:DC|2|1",
                                  "marcas:RE|1|1", "marcas:LT|1|1"})
            EXPECT_TRUE(e.contains(QString::fromUtf8(marca))) << marca;
    }

    QStringList m_traspasos;
    int m_remesa = 0;
    int m_cobroCaja = 0;
    int m_cobroAnterior = 0;
};

TEST_F(DosPuestos, TwoProcessesPostingTheSameTransfersLeaveWhatOneRunAloneLeaves)
{
    // One run alone, as Travesan calls the library.
    const QString solo = copiar(QStringLiteral("solo"));
    for (const QString& t : m_traspasos) {
        const QStringList partes = t.split(QLatin1Char(':'));
        ASSERT_EQ(contabilizarEn(solo + QStringLiteral("/gestion.fdb"), solo + QStringLiteral("/EMPRESA_DEMO_2022.GDB"),
                                 m_empresa, m_usuario, partes[0].toInt(), partes[1], partes[2]),
                  1);
    }
    const QStringList esperado = estado(solo);
    comprobarReglas(solo, esperado);

    {
        SCOPED_TRACE("the second process posts each transfer between the first one's check and its write");
        const QString carpeta = copiar(QStringLiteral("intercalado"));
        QStringList nombrados;
        for (int i = 0; i < m_traspasos.size(); ++i) {
            const QString pausa = carpeta + QStringLiteral("/sigue%1").arg(i);
            QProcessEnvironment entorno;
            entorno.insert(QStringLiteral("TRAVESAN_PAUSE_BEFORE_ENTRY"), pausa);
            const std::unique_ptr<PuestoContabilizacion> primero = iniciar(carpeta, {m_traspasos[i]}, entorno);
            ASSERT_TRUE(primero->esperarQue([&] { return QFile::exists(pausa + QStringLiteral(".esperando")); }));
            const std::unique_ptr<PuestoContabilizacion> segundo = iniciar(carpeta, {m_traspasos[i]});
            segundo->terminar();
            QFile(pausa).open(QIODevice::WriteOnly);
            nombrados << recuperados(primero->terminar());
        }
        EXPECT_EQ(estado(carpeta), esperado);
        // The first process wrote nothing: it names each document it marks as its window
        // names it, once.
        EXPECT_EQ(nombrados, (QStringList{"El Documento nº FV/1", "El Documento nº FV/2", "El Documento nº FR/3",
                                          "El Documento nº 10", "El Documento nº 11", "El Documento nº FV/12",
                                          "El Documento nº FR/13"}));
    }
    {
        SCOPED_TRACE("the second process posts the remittance between the first one's lookups of its documents");
        const QString carpeta = copiar(QStringLiteral("entre_busquedas"));
        const QString pausa = carpeta + QStringLiteral("/sigue");
        QProcessEnvironment entorno;
        entorno.insert(QStringLiteral("TRAVESAN_PAUSE_BETWEEN_LOOKUPS"), pausa);
        const std::unique_ptr<PuestoContabilizacion> primero = iniciar(carpeta, m_traspasos, entorno);
        ASSERT_TRUE(primero->esperarQue([&] { return QFile::exists(pausa + QStringLiteral(".esperando")); }));
        const std::unique_ptr<PuestoContabilizacion> segundo = iniciar(carpeta, m_traspasos);
        segundo->terminar();
        QFile(pausa).open(QIODevice::WriteOnly);
        // The first one had found the remittance's first document absent and the second one
        // present: it takes the remittance as posted whole, not as posted in part elsewhere.
        EXPECT_EQ(recuperados(primero->terminar()),
                  (QStringList{"El Documento nº FV/12", "El Documento nº FR/13"}));
        EXPECT_EQ(estado(carpeta), esperado);
    }
    {
        SCOPED_TRACE("both processes run freely at once");
        const QString carpeta = copiar(QStringLiteral("libre"));
        const std::unique_ptr<PuestoContabilizacion> uno = iniciar(carpeta, m_traspasos);
        const std::unique_ptr<PuestoContabilizacion> otro = iniciar(carpeta, m_traspasos);
        const QStringList avisosUno = uno->terminar();
        const QStringList avisosOtro = otro->terminar();
        EXPECT_EQ(estado(carpeta), esperado);
        // Each document is written by one of them; the other, if it met it, names it once.
        QStringList nombrados = recuperados(avisosUno) + recuperados(avisosOtro);
        EXPECT_EQ(nombrados.removeDuplicates(), 0) << nombrados.join('\n').toStdString();
    }
}

} // namespace
