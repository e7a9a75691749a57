#include "PuestosFixture.h"

#include "AccountingDatabases.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/GuionDialogos.h"

#include <QDialog>
#include <QDir>
#include <QProcessEnvironment>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// A small mixed run posted by a child process that is killed right after its k-th database
// write (a statement, a prepare or a commit, in either fiscal year's database), for every k up to
// the run's last write, and then started again: a sales invoice with VAT and withholding (VAT
// book, withholding, portfolio), a cash-basis collection (maturity settled, cash book), a
// cash-basis collection of last year's invoice (this year's cash book, last year's VAT base) and
// a remittance of two collections (maturities settled, remittance marked). Each kill must leave
// every document whole or absent in both years and never marked without its posting (last
// year's half of an entry may wait, prepared, for the next run); the run after it must post
// every document once and mark it.
class Caida : public PuestosFixture {
protected:
    // A management document of the run and what a complete posting of it holds.
    struct Documento {
        QString nombre;        // as the closing notice names it
        QString origen;        // ORIGEN_DIA
        int id = 0;
        QString marca;         // management query of its mark: "1" when marked
        int filasDiario = 0;
        int facturaSaldada = 0;   // the invoice whose only maturity it settles (0: none)
        double caja = 0.0;        // its cash-book total
    };

    void SetUp() override
    {
        CarteraFixture::SetUp();
        criterioCaja = true;
        const test::FacturaIds caja = ventaContabilizada(1, {{100.0, 21.0}}, {121.0});
        criterioCaja = false;
        const test::FacturaIds remesadaB = ventaContabilizada(2, {{100.0, 21.0}}, {121.0});
        const test::FacturaIds remesadaC = ventaContabilizada(3, {{200.0, 21.0}}, {242.0});

        // The sales invoice: 100 + 21 % VAT − 15 % withholding.
        test::FacturaData f;
        f.numero = 4;
        f.porcentajeRetencion = 15.0;
        f.importeRetencion = 15.0;
        const int venta = fx->facturaVenta(f).factura;
        const int tVentas = fx->traspaso();
        bool primera = true;
        for (const auto& [cuenta, debeHaber, importe] :
             {std::tuple{"4300001", 0, 106.0}, {"4730000", 0, 15.0}, {"7000000", 1, 100.0}, {"4770000", 1, 21.0}}) {
            test::LineaTraspasoData l;
            l.traspaso = tVentas;
            l.idDocumento = venta;
            l.facturaVenta = venta;
            l.documento = 4;
            l.cuentaContable = QString::fromLatin1(cuenta);
            l.debeHaber = debeHaber;
            l.importe = importe;
            if (primera)
                l.extra = {{QStringLiteral("COBROSPAGOS"), QStringLiteral("C")},
                           {QStringLiteral("TIPOCARTERA"), QStringLiteral("TR")},
                           {QStringLiteral("NUMEROFACTURAIVA"), 4}};
            l.soportadoRepercutido = primera ? QStringLiteral("R") : QString();
            fx->lineaTraspaso(l);
            primera = false;
        }

        // The cash-basis collection of invoice 1.
        const int tCobros = fx->traspaso();
        const int cobro = cobroSinContabilizar(tCobros, 10, 121.0, caja.vencimientos, 1);
        const int cobroAnterior = cobroSinContabilizar(tCobros, 13, 121.0, facturaDelAnterior(), 1);

        // The remittance of invoices 2 and 3: each collection with its own bank line.
        test::RemesaData r;
        r.total = 363.0;
        const int remesa = fx->remesa(r);
        test::TraspasoData cabecera;
        cabecera.remesaInicio = remesa;
        const int tRemesa = fx->traspaso(cabecera);
        const int cobroB = cobroSinContabilizar(tRemesa, 11, 121.0, remesadaB.vencimientos, 0);
        const int cobroC = cobroSinContabilizar(tRemesa, 12, 242.0, remesadaC.vencimientos, 0);

        m_documentos = {
            {"FV/4", "V", venta, "SELECT CONTABILIZADO FROM FACTURASVENTA WHERE IDFACTURASVENTA = %1", 4, 0, 0.0},
            {"10", "CO", cobro, "SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO WHERE IDDOCUMENTOSCOBRO = %1", 2,
             caja.factura, 121.0},
            {"13", "CO", cobroAnterior, "SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO WHERE IDDOCUMENTOSCOBRO = %1", 2,
             0, 121.0},
            // The remittance marks its documents' lines, and itself once all are posted; its
            // documents are named by their own series and number.
            {"FV/11", "CO", cobroB, "SELECT MIN(STATUS) FROM LINEASTRASPASOCONTABLE WHERE IDDOCUMENTO = %1", 2,
             remesadaB.factura, 0.0},
            {"FV/12", "CO", cobroC, "SELECT MIN(STATUS) FROM LINEASTRASPASOCONTABLE WHERE IDDOCUMENTO = %1", 2,
             remesadaC.factura, 0.0},
        };
        m_remesa = remesa;
        m_cobroAnterior = cobroAnterior;
        m_traspasos = {{tVentas, "V", "V"}, {tCobros, "CO", "CO"}, {tRemesa, "CO", "RC"}};
        m_libroIvaPrevio = 3;
        // The copies are made of closed files: an attachment may still hold pages in its cache.
        cerrar();
    }

    // A cash-basis sales invoice of 100 + 21 % of last December, in last year's VAT book;
    // returns its management maturities.
    std::vector<int> facturaDelAnterior()
    {
        test::FiscalYearOptions opciones;
        opciones.year = 2021;
        opciones.accountDigits = 7;
        fb::Database anterior =
            fb::Database::attach(test::createFiscalYearDatabase(m_carpeta.path(), opciones), test::embeddedParams());
        test::FacturaData f;
        f.numero = 5;
        f.fecha = QDateTime(QDate(2021, 12, 1), QTime(0, 0));
        f.vencimientos.front().fecha = QDate(2021, 12, 31);
        f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
        const test::FacturaIds ids = fx->facturaVenta(f);
        fb::Transaction tr(anterior);
        tr.start();
        for (const QString& sql :
             {QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, IDDOCUMENTO_LIVA, SOPOR_REPER_LIVA, FECHAFACTURA_LIVA) "
                             "VALUES (5, %1, 'R', '2021-12-01')")
                  .arg(ids.factura),
              QStringLiteral("INSERT INTO BASESLIBROIVA (ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, "
                             "IMPORTEIVA_BIVA) VALUES (5, 100, 21, 21)")}) {
            fb::Statement st(anterior, tr, sql);
            st.execute(tr);
        }
        tr.commit();
        return ids.vencimientos;
    }

    int cobroSinContabilizar(int traspaso, int numero, double importe, const std::vector<int>& vencimientos,
                             int criterio)
    {
        test::DocumentoCobroData d;
        d.numero = numero;
        d.importe = importe;
        d.fechaVto = QDateTime(QDate(2022, 3, 15), QTime(0, 0));
        const int documento = fx->documentoCobro(d);
        fx->cobrarVencimientos(vencimientos, documento);
        lineasCobro(traspaso, documento, numero, importe, criterio, QDate(2022, 3, 15), QStringLiteral("CO"), true);
        return documento;
    }

    // How a run of the transfers ended, in a child or in this process.
    using Ejecucion = PuestoContabilizacion::Fin;

    // Runs a child on the databases of each folder at once, the one of carpetas[i] killed after
    // write desde + i.
    std::vector<Ejecucion> matarTras(const QStringList& carpetas, int desde)
    {
        QStringList valores;
        for (int i = 0; i < carpetas.size(); ++i)
            valores << QString::number(desde + i);
        return ejecutarHijas(carpetas, QStringLiteral("TRAVESAN_KILL_AFTER_WRITES"), valores);
    }

    // Runs a child on the databases of each folder at once, carpetas[i]'s with `variable` set to
    // valores[i].
    std::vector<Ejecucion> ejecutarHijas(const QStringList& carpetas, const QString& variable, const QStringList& valores)
    {
        QStringList traspasos;
        for (const Traspaso& t : m_traspasos)
            traspasos << QStringLiteral("%1:%2:%3").arg(t.id).arg(QString::fromLatin1(t.origen), QString::fromLatin1(t.tipo));
        std::vector<std::unique_ptr<PuestoContabilizacion>> hijas;
        for (qsizetype i = 0; i < carpetas.size(); ++i) {
            QProcessEnvironment entorno;
            entorno.insert(variable, valores.at(i));
            hijas.push_back(iniciar(carpetas.at(i), traspasos, entorno));
        }
        std::vector<Ejecucion> r;
        for (const auto& hija : hijas)
            r.push_back(hija->esperarFin());
        return r;
    }

    // The same run in this process, as Travesan calls the library.
    Ejecucion contabilizarEnCarpeta(const QString& carpeta)
    {
        m_avisos.clear();
        Ejecucion e;
        for (const Traspaso& t : m_traspasos) {
            if (contabilizarEn(gestionEn(carpeta), contaEn(carpeta), m_empresa, m_usuario, t.id,
                               QString::fromLatin1(t.origen), QString::fromLatin1(t.tipo))
                != 1)
                e.salida = 1;
        }
        e.avisos = m_avisos;
        return e;
    }

    static QString gestionEn(const QString& carpeta) { return carpeta + QStringLiteral("/gestion.fdb"); }
    static QString contaEn(const QString& carpeta) { return carpeta + QStringLiteral("/EMPRESA_DEMO_2022.GDB"); }
    static QString anteriorEn(const QString& carpeta) { return carpeta + QStringLiteral("/EMPRESA_DEMO_2021.GDB"); }

    static QString uno(fb::Database& db, const QString& sql)
    {
        const QStringList r = filas(db, sql);
        return r.isEmpty() ? QString() : r.front();
    }

    // What a document has in accounting: journal rows, entries, and the state of the maturity
    // it settles.
    struct Estado {
        int filas = 0;
        int asientos = 0;
        bool marcado = false;
        QString vencimiento;   // ESTADO_VTO of the settled invoice's maturity
        double caja = 0.0;
    };
    Estado estadoDocumento(fb::Database& gestion, fb::Database& conta, const Documento& d)
    {
        Estado e;
        const QString donde = QStringLiteral(" FROM DIARIO WHERE ORIGEN_DIA = '%1' AND IDDOCUMENTO_DIA = %2")
                                  .arg(d.origen)
                                  .arg(d.id);
        e.filas = uno(conta, QStringLiteral("SELECT COUNT(*)") + donde).toInt();
        e.asientos = uno(conta, QStringLiteral("SELECT COUNT(DISTINCT NUMASIENTOREORDENADO_DIA)") + donde).toInt();
        e.marcado = uno(gestion, d.marca.arg(d.id)) == u"1";
        if (d.facturaSaldada)
            e.vencimiento = uno(conta, QStringLiteral("SELECT V.ESTADO_VTO FROM VTOSCARTERA V "
                                                      "JOIN CARTERA C ON V.ID_CARTERA_VTO = C.IDCARTERA_CAR "
                                                      "WHERE C.IDDOCUMENTO_CAR = %1 AND C.ORIGEN_CAR = 'V'")
                                           .arg(d.facturaSaldada));
        e.caja = uno(conta, QStringLiteral("SELECT COALESCE(SUM(TOTALIMPORTE_LCAJA), 0) FROM LIBROCAJA "
                                           "WHERE ID_DOCUMENTO_LCAJA = %1")
                                .arg(d.id))
                     .toDouble();
        return e;
    }

    // Every document whole or absent, never marked without its posting; every entry balanced;
    // nothing in the books that hangs from no journal row. Returns the documents posted.
    std::vector<bool> comprobar(const QString& carpeta)
    {
        fb::Database gestion = fb::Database::attach(gestionEn(carpeta), test::embeddedParams());
        fb::Database conta = fb::Database::attach(contaEn(carpeta), test::embeddedParams());
        std::vector<bool> contabilizados;
        for (const Documento& d : m_documentos) {
            SCOPED_TRACE(d.nombre.toStdString());
            const Estado e = estadoDocumento(gestion, conta, d);
            const bool contabilizado = e.filas > 0;
            contabilizados.push_back(contabilizado);
            EXPECT_EQ(e.filas, contabilizado ? d.filasDiario : 0);
            EXPECT_EQ(e.asientos, contabilizado ? 1 : 0);
            if (e.marcado) {
                EXPECT_TRUE(contabilizado);
            }
            if (d.facturaSaldada) {
                EXPECT_EQ(e.vencimiento, contabilizado ? QStringLiteral("C") : QStringLiteral("I"));
            }
            EXPECT_EQ(QString::number(e.caja, 'f', 2), QString::number(contabilizado ? d.caja : 0.0, 'f', 2));
        }
        const bool venta = contabilizados.front();
        const int idVenta = m_documentos.front().id;
        // The sales invoice's VAT record with its base, its withholding and its portfolio row.
        EXPECT_EQ(filas(conta, QStringLiteral("SELECT COUNT(*) FROM LIBROIVA")),
                  QStringList{QString::number(m_libroIvaPrevio + (venta ? 1 : 0))});
        EXPECT_EQ(filas(conta, QStringLiteral("SELECT B.BASEIMPONIBLE_BIVA, B.IMPORTEIVA_BIVA FROM BASESLIBROIVA B "
                                              "JOIN LIBROIVA L ON B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA "
                                              "WHERE L.IDDOCUMENTO_LIVA = %1")
                                   .arg(idVenta)),
                  venta ? QStringList{"100.00|21.00"} : QStringList{});
        EXPECT_EQ(filas(conta, QStringLiteral("SELECT IMPORTERETENCION_IRPF FROM RETENCIONESIRPF")),
                  venta ? QStringList{"15.00"} : QStringList{});
        EXPECT_EQ(filas(conta, QStringLiteral("SELECT V.IMPORTEVTO_VTO, V.ESTADO_VTO FROM VTOSCARTERA V "
                                              "JOIN CARTERA C ON V.ID_CARTERA_VTO = C.IDCARTERA_CAR "
                                              "WHERE C.IDDOCUMENTO_CAR = %1")
                                   .arg(idVenta)),
                  venta ? QStringList{"106.00|I"} : QStringList{});
        EXPECT_EQ(filas(conta, QStringLiteral("SELECT COUNT(*) FROM VTOSCARTERA")),
                  QStringList{QString::number(3 + (venta ? 1 : 0))});
        // Every entry balances, and no book row points at a journal row that is not there.
        EXPECT_EQ(filas(conta, QStringLiteral("SELECT NUMASIENTOREORDENADO_DIA FROM DIARIO "
                                              "GROUP BY NUMASIENTOREORDENADO_DIA "
                                              "HAVING ABS(SUM(IMPORTEDEBE_DIA) - SUM(IMPORTEHABER_DIA)) > 0.005")),
                  QStringList{});
        for (const auto& [tabla, columna] : {std::pair{"LIBROIVA", "ID_DIARIO_LIVA"}, {"CARTERA", "ID_DIARIO_CAR"},
                                             {"LIBROCAJA", "ID_DIARIO_LCAJA"}, {"RETENCIONESIRPF", "ID_DIARIO_IRPF"}})
            EXPECT_EQ(filas(conta, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT EXISTS (SELECT 1 FROM DIARIO "
                                                  "WHERE IDDIARIO_DIA = %2)")
                                       .arg(QString::fromLatin1(tabla), QString::fromLatin1(columna))),
                      QStringList{"0"})
                << tabla;
        // The cash book and the collected amount of the bases it settles agree: this year's
        // bases, and last year's of the collection of last year's invoice.
        EXPECT_EQ(filas(conta, QStringLiteral("SELECT COALESCE(SUM(IMPORTE_COBRADO_PAGADO_BIVA), 0) FROM BASESLIBROIVA")),
                  filas(conta, QStringLiteral("SELECT COALESCE(SUM(TOTALIMPORTE_LCAJA), 0) FROM LIBROCAJA "
                                              "WHERE ID_DOCUMENTO_LCAJA <> %1")
                                   .arg(m_cobroAnterior)));
        comprobarAnterior(carpeta, conta);
        return contabilizados;
    }

    // Last year's base holds what this year's cash book collected of it, unless a kill left
    // last year's half of the entry prepared: then it waits in limbo, the only one, for the next
    // run, and its rows cannot be read until then.
    void comprobarAnterior(const QString& carpeta, fb::Database& conta)
    {
        fb::Database anterior = fb::Database::attach(anteriorEn(carpeta), test::embeddedParams());
        const QStringList limbo =
            filas(anterior, QStringLiteral("SELECT COUNT(*) FROM RDB$TRANSACTIONS WHERE RDB$TRANSACTION_STATE = 1"));
        ASSERT_EQ(limbo.size(), 1);
        if (limbo.front() != u"0") {
            EXPECT_EQ(limbo.front(), QStringLiteral("1"));
            ++m_enLimbo;
            return;
        }
        const double cobrado =
            uno(conta, QStringLiteral("SELECT COALESCE(SUM(TOTALIMPORTE_LCAJA), 0) FROM LIBROCAJA WHERE ID_DOCUMENTO_LCAJA = %1")
                           .arg(m_cobroAnterior))
                .toDouble();
        EXPECT_EQ(filas(anterior, QStringLiteral("SELECT IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA FROM BASESLIBROIVA")),
                  QStringList{QString::number(cobrado, 'f', 2) + (cobrado > 0.0 ? QStringLiteral("|1") : QStringLiteral("|0"))});
    }

    // After a complete run: everything posted once, marked, and the remittance marked.
    void comprobarCompleto(const QString& carpeta)
    {
        const std::vector<bool> contabilizados = comprobar(carpeta);
        EXPECT_EQ(contabilizados, std::vector<bool>(m_documentos.size(), true));
        fb::Database gestion = fb::Database::attach(gestionEn(carpeta), test::embeddedParams());
        for (const Documento& d : m_documentos)
            EXPECT_EQ(uno(gestion, d.marca.arg(d.id)), QStringLiteral("1")) << d.nombre.toStdString();
        EXPECT_EQ(filas(gestion, QStringLiteral("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE")), QStringList{"1"});
        EXPECT_EQ(filas(gestion, QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM REMESAS WHERE IDREMESAS = %1")
                                     .arg(m_remesa)),
                  QStringList{"1"});
        // Last year's half of every entry was committed or rolled back at the run's start.
        fb::Database anterior = fb::Database::attach(anteriorEn(carpeta), test::embeddedParams());
        EXPECT_EQ(filas(anterior, QStringLiteral("SELECT COUNT(*) FROM RDB$TRANSACTIONS WHERE RDB$TRANSACTION_STATE = 1")),
                  QStringList{"0"});
    }

    struct Traspaso {
        int id = 0;
        const char* origen;
        const char* tipo;
    };
    std::vector<Documento> m_documentos;
    std::vector<Traspaso> m_traspasos;
    int m_remesa = 0;
    int m_cobroAnterior = 0;
    int m_enLimbo = 0;   // checks that found last year's half of an entry prepared
    int m_libroIvaPrevio = 0;
};

TEST_F(Caida, AKilledRunLeavesEachDocumentWholeOrAbsentAndTheNextRunPostsWhatIsMissingOnce)
{
    {
        SCOPED_TRACE("without a kill");
        const QString carpeta = copiar(QStringLiteral("k0"));
        const Ejecucion e = contabilizarEnCarpeta(carpeta);
        ASSERT_EQ(e.salida, 0) << e.avisos.join(QStringLiteral("\n--\n")).toStdString();
        comprobarCompleto(carpeta);
    }

    int sinMarcar = 0;   // kills that left a posted document unmarked
    int ultima = 0;      // the first k past the run's last write
    // Children run side by side: each on its own copy.
    const int lote = std::clamp(QThread::idealThreadCount(), 1, 4);
    for (int desde = 1; ultima == 0; desde += lote) {
        QStringList carpetas;
        for (int i = 0; i < lote; ++i)
            carpetas << copiar(QStringLiteral("k%1").arg(desde + i));
        const std::vector<Ejecucion> matadas = matarTras(carpetas, desde);
        for (int i = 0; i < lote; ++i) {
            const int k = desde + i;
            const QString& carpeta = carpetas[i];
            SCOPED_TRACE("killed after write " + std::to_string(k));
            const Ejecucion& matada = matadas[static_cast<std::size_t>(i)];
            if (ultima == 0 && !matada.matado) {
                // Past the run's last write: it finished.
                EXPECT_EQ(matada.salida, 0);
                ultima = k;
            }
            if (ultima != 0) {
                QDir(carpeta).removeRecursively();
                continue;
            }
            const std::vector<bool> contabilizados = comprobar(carpeta);
            std::vector<bool> marcados;
            {
                fb::Database gestion = fb::Database::attach(gestionEn(carpeta), test::embeddedParams());
                for (const Documento& d : m_documentos)
                    marcados.push_back(uno(gestion, d.marca.arg(d.id)) == u"1");
            }

            const Ejecucion otra = contabilizarEnCarpeta(carpeta);
            EXPECT_EQ(otra.salida, 0);
            comprobarCompleto(carpeta);
            // The run goes through the whole transfer again: what it finds posted (left unmarked
            // by the kill, or marked already) it marks, and says so.
            const QString cierre =
                otra.avisos.filter(QStringLiteral("se marca como traspasado")).join(QLatin1Char('\n'));
            for (std::size_t j = 0; j < m_documentos.size(); ++j) {
                const Documento& d = m_documentos[j];
                EXPECT_EQ(cierre.contains(QStringLiteral("El Documento nº ") + d.nombre
                                          + QStringLiteral(" ya estaba contabilizado")),
                          contabilizados[j])
                    << d.nombre.toStdString() << "\n" << cierre.toStdString();
                if (contabilizados[j] && !marcados[j])
                    ++sinMarcar;
            }
            QDir(carpeta).removeRecursively();
        }
    }
    // The run writes more than a handful of rows: the kills went through all of it, and some
    // fell between a document's accounting commit and its marks, and between the prepare of last
    // year's half of an entry and its commit.
    EXPECT_GT(ultima, 20);
    EXPECT_GT(sinMarcar, 0);
    EXPECT_GT(m_enLimbo, 0);
}

// A commit that fails as a lost connection makes it fail, before the engine committed or after
// (its reply lost on the way), of this year's entry that decides last year's half or of that half
// itself: the call decides the half at once the way the entry went, so nothing is left in limbo
// when it ends; a document is marked exactly when it is posted, and the next run posts what is
// missing once.
TEST_F(Caida, AFailedCommitOfEitherYearIsDecidedWithinTheCall)
{
    struct Caso {
        const char* fallo;
        bool cobroAnteriorContabilizado;   // the collection of last year's invoice
    };
    const Caso casos[] = {
        {"coordinator:before", false},
        {"coordinator:after", true},
        {"prepared:before", true},
        {"prepared:after", true},
    };
    QStringList carpetas;
    QStringList fallos;
    for (const Caso& c : casos) {
        carpetas << copiar(QStringLiteral("k%1").arg(carpetas.size() + 1));
        fallos << QString::fromLatin1(c.fallo);
    }
    const std::vector<Ejecucion> ejecuciones =
        ejecutarHijas(carpetas, QStringLiteral("TRAVESAN_FAIL_COMMIT"), fallos);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        const QString& carpeta = carpetas[static_cast<qsizetype>(i)];
        SCOPED_TRACE(c.fallo);
        EXPECT_FALSE(ejecuciones[i].matado);
        const std::vector<bool> contabilizados = comprobar(carpeta);
        EXPECT_EQ(m_enLimbo, 0);
        std::vector<bool> esperados(m_documentos.size(), true);
        esperados[2] = c.cobroAnteriorContabilizado;
        EXPECT_EQ(contabilizados, esperados);
        {
            fb::Database gestion = fb::Database::attach(gestionEn(carpeta), test::embeddedParams());
            for (std::size_t j = 0; j < m_documentos.size(); ++j)
                EXPECT_EQ(uno(gestion, m_documentos[j].marca.arg(m_documentos[j].id)) == u"1", esperados[j])
                    << m_documentos[j].nombre.toStdString();
        }
        const Ejecucion otra = contabilizarEnCarpeta(carpeta);
        EXPECT_EQ(otra.salida, 0);
        comprobarCompleto(carpeta);
    }
}

using DocumentoEntero = CarteraFixture;

// A step after the journal rows that fails takes the whole document back with it: no journal
// entry without its VAT record. The document stays unmarked, to be posted again, and the next
// document of the run is posted.
TEST_F(DocumentoEntero, AFailingStepLeavesNothingOfItsDocumentAndTheRunGoesOn)
{
    const int t = fx->traspaso();
    const int primera = ventaConLineas(t, 1);
    const int segunda = ventaConLineas(t, 2);
    ejecutarConta("CREATE EXCEPTION LIBRO_CERRADO 'Libro cerrado'");
    ejecutarConta(QStringLiteral("CREATE TRIGGER LIBROIVA_CERRADO FOR LIBROIVA BEFORE INSERT AS BEGIN "
                                 "IF (NEW.IDDOCUMENTO_LIVA = %1) THEN EXCEPTION LIBRO_CERRADO; END")
                      .arg(segunda));

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT DISTINCT IDDOCUMENTO_DIA FROM DIARIO"), QStringList{QString::number(primera)});
    EXPECT_EQ(conta("SELECT IDDOCUMENTO_LIVA FROM LIBROIVA"), QStringList{QString::number(primera)});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM CARTERA"), QStringList{"0"});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM FACTURASVENTA ORDER BY IDFACTURASVENTA"), (QStringList{"1", "0"}));
    EXPECT_EQ(gestion(QStringLiteral("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE WHERE IDDOCUMENTO = %1")
                          .arg(segunda)),
              QStringList{"0"});
    const QStringList fallo =
        avisosCon("No se ha podido grabar el Asiento del documento FV/2 en el Diario y no será Importado.");
    ASSERT_EQ(fallo.size(), 1) << avisos().join("\n").toStdString();
    // The step that failed, then the engine's own text under its label.
    const QString pasoYDetalle = QStringLiteral("no será Importado.\n\nError en la Insercción del Apunte en el Libro "
                                                "de Iva\n\nDetalle: ");
    ASSERT_TRUE(fallo.first().contains(pasoYDetalle)) << fallo.first().toStdString();
    EXPECT_TRUE(fallo.first().section(pasoYDetalle, 1).contains("LIBRO_CERRADO")) << fallo.first().toStdString();
}

// A notice raised while a document is written waits until the document is marked: a user
// leaving it open, or a crash while it is open, finds the document posted and marked.
TEST_F(DocumentoEntero, ANoticeOfTheWritingIsShownOnceItsDocumentIsMarked)
{
    test::FacturaData sinContabilizar;
    sinContabilizar.numero = 5;
    const auto factura = fx->facturaVenta(sinContabilizar);
    test::DocumentoCobroData d;
    d.importe = 121.0;
    const int documento = fx->documentoCobro(d);
    fx->cobrarVencimientos({factura.vencimientos[0]}, documento);
    QStringList alAvisar;
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("FormDialogoAviso"))
        .alMostrar([&](QDialog& aviso) {
            if (aviso.findChild<QTextEdit*>(QStringLiteral("MemoMensaje"))->toPlainText().contains("sin Cartera"))
                alAvisar << gestion("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO")
                         << conta("SELECT COUNT(*) FROM DIARIO WHERE ORIGEN_DIA = 'CO'");
        })
        .pulsar(QStringLiteral("BotonCancelar"))
        .siempre();

    ASSERT_EQ(contabilizarCobro(documento, 1, 121.0, 0, QDate(2022, 3, 15)), 1);

    EXPECT_EQ(alAvisar, (QStringList{"1", "2"}));
}

} // namespace
