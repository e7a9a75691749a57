#include "PuestosFixture.h"

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kVentanas = 3;

// How the workstations reach the company: each process opening its files by bare path (the
// embedded engine of each, sharing them through the machine's lock folder, as two windows of one
// office machine do), or through the company's Firebird server, as the workstations of an office
// do (the one scripts/test started, else this program's own).
enum class Conexion { Embebida, Servidor };

const char* nombre(Conexion conexion)
{
    return conexion == Conexion::Embebida ? "Embebida" : "Servidor";
}

// Bookkeepers at two or three workstations post the same documents at once, each from a window
// of their own: every window stores its own transfer of them (its own header and lines), so the
// marks of one run reach the pending lines of the others' transfers while those runs mark them
// too. Sales (a cash-basis invoice, invoices of two series), cash-basis collections (one of an
// invoice of the previous fiscal year), payments (one of a posted purchase invoice), a
// remittance of two documents of two series, a collection part and a payment remittance.
// Each window's run is its whole run: the library's posting, then the window's own marking pass.
// However the runs meet, each ends without an error notice, and together they leave what one
// run alone leaves: every document posted once, every line of every transfer marked. Every case
// is met both ways the workstations reach the company (Conexion).
class CompaniaDeVariosPuestos : public PuestosFixture {
protected:
    virtual Conexion conexion() const = 0;

    void SetUp() override
    {
        PuestosFixture::SetUp();
        if (conexion() == Conexion::Servidor) {
            porServidor();
            if (IsSkipped())
                return;
        }
        const auto traspasos = [&](int remesaInicio = 0) {
            test::TraspasoData cabecera;
            cabecera.remesaInicio = remesaInicio;
            std::vector<int> t;
            for (int v = 0; v < kVentanas; ++v)
                t.push_back(fx->traspaso(cabecera));
            return t;
        };
        const test::FacturaIds compra = compraContabilizada(1, {{100.0, 21.0}}, {121.0});

        const std::vector<int> ventas = traspasos();
        criterioCaja = true;
        const test::FacturaIds caja = ventaEnTraspasos(ventas, 1, {{100.0, 21.0}}, {121.0});
        criterioCaja = false;
        const test::FacturaIds remesadaFV = ventaEnTraspasos(ventas, 2, {{200.0, 21.0}}, {242.0});
        const test::FacturaIds deParte = ventaEnTraspasos(ventas, 4, {{50.0, 21.0}}, {60.5});
        usarSerieRectificativas();
        const test::FacturaIds remesadaFR = ventaEnTraspasos(ventas, 3, {{300.0, 21.0}}, {363.0});

        // The cash-basis invoice of last year: its base is in last year's book, not yet collected.
        const test::FacturaIds deAnterior = facturaCajaAnterior();
        m_facturaAnterior = deAnterior.factura;
        const std::vector<int> cobros = traspasos();
        m_cobro10 = cobro(cobros, 10, 10, 121.0, caja, 1);
        cobro(cobros, 11, 11, 121.0, deAnterior, 1);

        const std::vector<int> pagos = traspasos();
        pago(pagos, 20, 20, 121.0, compra.vencimientos);
        pago(pagos, 21, 21, 50.0);

        test::RemesaData r;
        r.total = 605.0;
        const int remesa = fx->remesa(r);
        const std::vector<int> remesas = traspasos(remesa);
        cobro(remesas, 12, 1, 242.0, remesadaFV, 0, 0, QStringLiteral("FV"), remesa);
        cobro(remesas, 13, 1, 363.0, remesadaFR, 0, serieVentas, QStringLiteral("FR"), remesa);

        test::ParteCobroData p;
        p.total = 60.5;
        const std::vector<int> partes = traspasos(fx->parteCobro(p));
        cobro(partes, 14, 1, 60.5, deParte, 0);

        test::RemesaPagoData rp;
        rp.numero = 2;
        rp.total = 150.0;
        const int remesaPago = fx->remesaPago(rp);
        const std::vector<int> remesasPago = traspasos(remesaPago);
        pago(remesasPago, 22, 2, 70.0, {}, remesaPago);
        pago(remesasPago, 23, 2, 80.0, {}, remesaPago);

        // Each with the kind of documents its window marks after the posting (none for a
        // collection part).
        for (int v = 0; v < kVentanas; ++v)
            m_ventanas.push_back({QStringLiteral("%1:V:V:V").arg(ventas[v]), QStringLiteral("%1:CO:CO:CO").arg(cobros[v]),
                                  QStringLiteral("%1:PA:PA:PA").arg(pagos[v]),
                                  QStringLiteral("%1:CO:RC:CO").arg(remesas[v]),
                                  QStringLiteral("%1:CO:PC:").arg(partes[v]),
                                  QStringLiteral("%1:PA:RP:PA").arg(remesasPago[v])});
        cerrar();
    }

    // One run alone of the first window's transfers: it marks the other windows' lines of the
    // same documents too.
    QStringList soloUnaVentana()
    {
        const QString solo = copiar(QStringLiteral("solo"));
        iniciar(solo, m_ventanas[0])->terminar();
        return estado(solo);
    }

    // The transfers each window stored, in the order its bookkeeper posts them.
    std::vector<QStringList> m_ventanas;
    int m_facturaAnterior = 0;
    int m_cobro10 = 0;
};

class VentanasDeVariosPuestos : public CompaniaDeVariosPuestos, public ::testing::WithParamInterface<Conexion> {
protected:
    Conexion conexion() const override { return GetParam(); }
};

// How the windows' runs meet: two or three at once, each running freely, or each starting to
// mark each document at the same moment as the others.
struct Encuentro {
    const char* nombre;
    int puestos;
    bool juntos;  // every run starts marking each document at the same moment as the others
};

const Encuentro kEncuentros[] = {{"two_windows_running_freely", 2, false},
                                 {"three_windows_running_freely", 3, false},
                                 {"two_windows_marking_each_document_together", 2, true},
                                 {"three_windows_marking_each_document_together", 3, true}};

// How many times each case meets, each time on fresh copies of the databases: once in a suite
// run. A race that shows once in hundreds of meetings is looked for with
// TRAVESAN_WORKSTATION_ROUNDS=<n> (a few seconds a round), as scripts/rondas-puestos does.
int Rondas()
{
    return std::max(1, qEnvironmentVariableIntValue("TRAVESAN_WORKSTATION_ROUNDS"));
}

// Failures the running test has recorded so far.
int fallosDelTest()
{
    const ::testing::TestResult& resultado = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    int fallos = 0;
    for (int i = 0; i < resultado.total_part_count(); ++i)
        fallos += resultado.GetTestPartResult(i).failed() ? 1 : 0;
    return fallos;
}

class VentanasQueSeEncuentran : public CompaniaDeVariosPuestos,
                                public ::testing::WithParamInterface<std::tuple<Encuentro, Conexion>> {
protected:
    Conexion conexion() const override { return std::get<1>(GetParam()); }

    // The runs of the case meet once on a copy of the databases named `nombre`: each ends
    // without an error notice, naming each document another run posted once; together they
    // leave what one run alone leaves (`esperado`), and their closing notices name, once each,
    // the entries that are now in the journal and no other. A round that fails for any reason
    // keeps what it left (conservar).
    void Encontrarse(const Encuentro& caso, const QString& nombre, const QStringList& esperado)
    {
        constexpr int kDocumentos = 11;
        const int fallosAntes = fallosDelTest();
        const RegistrosDelMotor registros = registrosDelMotor();
        const QString carpeta = copiar(nombre);
        const QList<int> antes = asientos(carpeta);
        const QString encuentros = carpeta + QStringLiteral("/encuentros");
        QProcessEnvironment entorno;
        if (caso.juntos) {
            QDir().mkpath(encuentros);
            entorno.insert(QStringLiteral("TRAVESAN_PAUSE_AT_MARKS"),
                           QStringLiteral("%1:%2").arg(caso.puestos).arg(encuentros));
        }
        std::vector<std::unique_ptr<PuestoContabilizacion>> hijas;
        for (int v = 0; v < caso.puestos; ++v)
            hijas.push_back(iniciar(carpeta, m_ventanas[static_cast<std::size_t>(v)], entorno));
        std::vector<QStringList> avisos;
        QStringList todos;
        for (const auto& hija : hijas) {
            avisos.push_back(hija->terminar());
            todos << avisos.back();
            // A run that met a document another one posted names it once.
            QStringList nombrados = recuperados(avisos.back());
            EXPECT_EQ(nombrados.removeDuplicates(), 0) << nombrados.join('\n').toStdString();
        }
        try {
            const QStringList obtenido = estado(carpeta);
            QList<int> escritos;
            for (const int numero : asientos(carpeta)) {
                if (!antes.contains(numero))
                    escritos << numero;
            }
            EXPECT_EQ(obtenido.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(asientosNombrados(todos), escritos) << "entries the closing notices name";
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the company cannot be read back: " << e.what();
        }
        if (caso.juntos) {
            // Each run met the others before the marks of every document of its transfers.
            EXPECT_EQ(QDir(encuentros).entryList(QDir::Files).size(), kDocumentos * caso.puestos);
        }
        const bool fallida = fallosDelTest() > fallosAntes;
        if (fallida)
            ADD_FAILURE() << conservar(carpeta, avisos, registros).toStdString();
        else
            QDir(carpeta).removeRecursively();  // many rounds would fill the disk
        // The loop script counts the rounds run by these lines.
        if (qEnvironmentVariableIsSet("TRAVESAN_WORKSTATION_ROUNDS"))
            std::cout << "ronda " << nombre.toStdString() << (fallida ? ": fallida" : ": bien") << std::endl;
    }
};

TEST_P(VentanasQueSeEncuentran, EveryRunFinishesAndTogetherTheyLeaveWhatOneRunAloneLeaves)
{
    const QStringList esperado = soloUnaVentana();
    // Eleven entries besides the purchase invoice posted before: four invoices, two collections,
    // two payments, and one each for the remittance, the collection part and the payment remittance.
    EXPECT_TRUE(esperado.contains("asientos:12|1|12")) << esperado.join('\n').toStdString();
    // Every line of every window's transfer is marked; so are the invoices (but last year's, which
    // only a collection settles), the remittances and the collection part.
    const auto filtro = [&](const char* patron) {
        return esperado.filter(QRegularExpression(QString::fromLatin1(patron)))
            .join(QLatin1Char('\n'))
            .toStdString();
    };
    EXPECT_EQ(filtro("^lineas:\\d+\\|\\d+\\|[1-9]"), "");
    EXPECT_EQ(filtro("^marcas:(FV|RE|RP|PC)\\|\\d+\\|0$"),
              QStringLiteral("marcas:FV|%1|0").arg(m_facturaAnterior).toStdString());

    const Encuentro& caso = std::get<0>(GetParam());
    const QString nombreCaso = QStringLiteral("%1_%2").arg(QString::fromLatin1(caso.nombre), QString::fromLatin1(nombre(conexion())));
    const int rondas = Rondas();
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        SCOPED_TRACE(testing::Message() << "round " << ronda << " of " << rondas);
        Encontrarse(caso, rondas == 1 ? nombreCaso : QStringLiteral("%1-%2").arg(nombreCaso).arg(ronda), esperado);
    }
}

INSTANTIATE_TEST_SUITE_P(, VentanasQueSeEncuentran,
                         ::testing::Combine(::testing::ValuesIn(kEncuentros),
                                            ::testing::Values(Conexion::Embebida, Conexion::Servidor)),
                         [](const ::testing::TestParamInfo<std::tuple<Encuentro, Conexion>>& info) {
                             return std::string(std::get<0>(info.param).nombre) + '_' + nombre(std::get<1>(info.param));
                         });

// One workstation takes the remittance's entry number, and with it the company's counter row,
// while two others come to the counter to post the same remittance and wait there. Once it has
// written the entry, each of the others takes the next number, finds the remittance in that
// entry and gives its number back: the journal ends as after one run alone, consecutive, and only
// the entry written is named, by the workstation that wrote it.
TEST_P(VentanasDeVariosPuestos, WorkstationsQueuedAtTheCounterGiveBackTheNumberOfAnEntryPostedMeanwhile)
{
    const auto remesa = [&](int ventana) { return QStringList{m_ventanas[static_cast<std::size_t>(ventana)][3]}; };
    const QString solo = copiar(QStringLiteral("remesa_sola"));
    iniciar(solo, remesa(0))->terminar();
    const QStringList esperado = estado(solo);

    const QString carpeta = copiar(QStringLiteral("cola_en_el_contador"));
    const QList<int> antes = asientos(carpeta);
    const QString pausa = carpeta + QStringLiteral("/sigue");
    QProcessEnvironment entorno;
    entorno.insert(QStringLiteral("TRAVESAN_PAUSE_AFTER_NUMBER"), pausa);
    const std::unique_ptr<PuestoContabilizacion> primero = iniciar(carpeta, remesa(0), entorno);
    ASSERT_TRUE(primero->esperarQue([&] { return QFile::exists(pausa + QStringLiteral(".esperando")); }));
    std::vector<std::unique_ptr<PuestoContabilizacion>> otros;
    for (int v = 1; v < kVentanas; ++v) {
        otros.push_back(iniciar(carpeta, remesa(v)));
        ASSERT_TRUE(otros.back()->esperarVentana(QStringLiteral(
            "ESPERA: Esperando a que otro usuario termine de usar estos datos…\nEn uso: el documento FV/12.")));
    }
    QFile(pausa).open(QIODevice::WriteOnly);

    const QStringList escritos = primero->terminar();
    EXPECT_EQ(estado(carpeta).join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
    const QList<int> despues = asientos(carpeta);
    ASSERT_EQ(despues.size(), antes.size() + 1);
    EXPECT_EQ(asientosNombrados(escritos), QList<int>{despues.back()});
    for (const auto& otro : otros) {
        const QStringList avisos = otro->terminar();
        EXPECT_EQ(asientosNombrados(avisos), QList<int>{}) << avisos.join('\n').toStdString();
        EXPECT_EQ(recuperados(avisos), (QStringList{"El Documento nº FV/12", "El Documento nº FR/13"}));
    }
}

// The management program's user holds collection document 10 while a window posts: the marks
// of its entry wait, told with "Detener"; stopped there, the run names the document as posted
// but not marked and says what the stop left, with no error notice. Once the user is done, the
// window's run repeated ends as one run alone.
TEST_P(VentanasDeVariosPuestos, ADocumentHeldByAnotherUserIsWaitedForAndLeftForTheNextRun)
{
    const QStringList esperado = soloUnaVentana();
    const QString carpeta = copiar(QStringLiteral("retenido"));
    fb::Database otro = abrir(carpeta, QStringLiteral("gestion.fdb"));
    fb::Transaction retencion(otro);
    retencion.start();
    fb::Statement(otro, retencion,
                  QStringLiteral("UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = CONTABILIZADO WHERE IDDOCUMENTOSCOBRO = %1")
                      .arg(m_cobro10))
        .execute(retencion);

    QProcessEnvironment detener;
    detener.insert(QStringLiteral("TRAVESAN_STOP_WAITS"), QStringLiteral("1"));
    const PuestoContabilizacion::Fin fin = iniciar(carpeta, m_ventanas[0], detener)->esperarFin();
    const std::string todos = fin.avisos.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_EQ(fin.salida, 0) << todos;
    EXPECT_EQ(fin.avisos.filter(QStringLiteral("ESPERA:")),
              QStringList{QStringLiteral("ESPERA: Esperando a que otro usuario termine de usar estos datos…\n"
                                         "En uso: el documento 10.")})
        << todos;
    EXPECT_EQ(fin.avisos.filter(QStringLiteral("no se ha podido marcar")),
              QStringList{QStringLiteral("Este documento está contabilizado, pero no se ha podido marcar como "
                                         "contabilizado en la gestión porque otro usuario lo tenía en uso:\n\n"
                                         "  10\n\nSe reconocerá como contabilizado en el próximo traspaso.")})
        << todos;
    EXPECT_EQ(fin.avisos.filter(QStringLiteral("El traspaso se ha detenido. Queda sin contabilizar el documento 11.")).size(),
              1)
        << todos;
    for (const char* error : {"Error", "No se ha podido", "FALLO"})
        EXPECT_TRUE(fin.avisos.filter(QString::fromLatin1(error)).isEmpty()) << todos;

    retencion.rollback();
    iniciar(carpeta, m_ventanas[0])->terminar();
    EXPECT_EQ(estado(carpeta).join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(, VentanasDeVariosPuestos, ::testing::Values(Conexion::Embebida, Conexion::Servidor),
                         [](const ::testing::TestParamInfo<Conexion>& info) { return std::string(nombre(info.param)); });

} // namespace
