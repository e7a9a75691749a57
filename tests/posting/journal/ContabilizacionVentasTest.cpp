#include "AsentraAbi.h"
#include "PostingFixture.h"
#include "TestDatabases.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace {

using ContabilizacionVentas = PostingFixture;

const QString DiarioSql = QStringLiteral(
    "SELECT NUMASIENTOREORDENADO_DIA, LINEA_DIA, LINEAIVA_DIA, CUENTA_DIA, DEBEHABER_DIA, "
    "IMPORTEDEBE_DIA, IMPORTEHABER_DIA, DOCUMENTO_DIA, SOPOR_REPER_DIA, DOCUMENTOENLAZADO_DIA, "
    "IIF(ID_DIARIOIVA_DIA IS NULL, '', IIF(ID_DIARIOIVA_DIA = (SELECT D2.IDDIARIO_DIA FROM DIARIO D2 "
    "WHERE D2.NUMASIENTOREORDENADO_DIA = DIARIO.NUMASIENTOREORDENADO_DIA AND D2.LINEA_DIA = 1), 'L1', 'OTRA')), "
    "ORIGEN_DIA, FECHAASIENTO_DIA, TIPOGASTOINGRESO_DIA "
    "FROM DIARIO ORDER BY NUMASIENTOREORDENADO_DIA, LINEA_DIA");

TEST_F(ContabilizacionVentas, EachInvoiceBecomesOneBalancedEntryWithItsVatRecordAndIsMarked)
{
    const int t = fx->traspaso();
    const int f1 = ventaConLineas(t, 1);
    const int f2 = ventaConLineas(t, 2, QDate(2022, 2, 15));

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta(DiarioSql),
              (QStringList{
                  "1|1|1|4300001|D|121.00|0.00|FV/1|R|I|L1|V|2022-01-31|I",
                  "1|2|1|7000000|H|0.00|100.00|FV/1|||L1|V|2022-01-31|I",
                  "1|3|1|4770000|H|0.00|21.00|FV/1|||L1|V|2022-01-31|I",
                  "2|1|1|4300001|D|121.00|0.00|FV/2|R|I|L1|V|2022-02-15|I",
                  "2|2|1|7000000|H|0.00|100.00|FV/2|||L1|V|2022-02-15|I",
                  "2|3|1|4770000|H|0.00|21.00|FV/2|||L1|V|2022-02-15|I"}));
    EXPECT_EQ(conta("SELECT SOPOR_REPER_LIVA, CONTADOR_LIVA, SERIE_LIVA, NUMERO_LIVA, TOTALFACTURA_LIVA, "
                    "SUMBASEIMPONIBLE_LIVA, SUMIMPORTEIVA_LIVA, CLAVEOPERACION_LIVA, "
                    "CLAVE_REG_ESPECIAL_TRANSC_LIVA, TIPOFACTURA_LIVA, PERIODOLIQUIDACION_LIVA, NIF_LIVA, "
                    "NOMBRE_LIVA, MODELO347SN_LIVA, IDDOCUMENTO_LIVA - " + QString::number(f1)
                    + " FROM LIBROIVA ORDER BY CONTADOR_LIVA"),
              (QStringList{"R|1|FV|000001|121.00|100.00|21.00|M|01|F1|1|A12345678|CLIENTE DEMO S.A.|1|0",
                           "R|2|FV|000002|121.00|100.00|21.00|M|01|F1|1|A12345678|CLIENTE DEMO S.A.|1|"
                               + QString::number(f2 - f1)}));
    EXPECT_EQ(conta("SELECT L.CONTADOR_LIVA, B.LINEA_BIVA, B.BASEIMPONIBLE_BIVA, B.PORCENTAJEIVA_BIVA, "
                    "B.IMPORTEIVA_BIVA, B.CLASEIVA_BIVA, B.CUENTAIVABASE_BIVA, B.CAUSAEXENCION_BIVA "
                    "FROM BASESLIBROIVA B JOIN LIBROIVA L ON L.IDLIBROIVA_LIVA = B.ID_LIBROIVA_BIVA "
                    "ORDER BY 1, 2"),
              (QStringList{"1|1|100.00|21.00|21.00|1|4770000|", "2|1|100.00|21.00|21.00|1|4770000|"}));
    // The record points at the client row of its entry.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM LIBROIVA L JOIN DIARIO D ON D.IDDIARIO_DIA = L.ID_DIARIO_LIVA "
                    "WHERE D.LINEA_DIA = 1 AND D.CUENTA_DIA = '4300001'"),
              QStringList{"2"});
    EXPECT_EQ(conta("SELECT CODIGO_CTA, NOMBRE_CTA FROM CUENTASAUXILIARES ORDER BY CODIGO_CTA"),
              (QStringList{"4300001|CLIENTE DEMO", "4770000|IVA REPERCUTIDO", "7000000|VENTAS DE MERCADERIAS"}));
    EXPECT_EQ(conta("SELECT C.CODIGO_CTA, D.NOMBRE_DAT, D.NIF_DAT, D.DOMICILIO_VIAPUBLICA_DAT, D.POBLACION_DAT "
                    "FROM DATOSAUXILIARES D JOIN CUENTASAUXILIARES C "
                    "ON C.IDCUENTASAUXILIARES_CTA = D.ID_CUENTASAUXILIARES_DAT"),
              QStringList{"4300001|CLIENTE DEMO S.A.|A12345678|CALLE MAYOR 1|MADRID"});
    EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE"), QStringList{"1"});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM FACTURASVENTA ORDER BY IDFACTURASVENTA"),
              (QStringList{"1", "1"}));
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos().last().contains("desde el Asiento nº.  1  al Asiento nº.  2"));
}

TEST_F(ContabilizacionVentas, SingleEntryModeKeepsTheCallersLineNumbersInOneEntry)
{
    const int t = fx->traspaso();
    ventaConLineas(t, 1);
    ventaConLineas(t, 2);

    ASSERT_EQ(contabilizar(t, "V", "V", 1), 1);

    EXPECT_EQ(conta("SELECT NUMASIENTOREORDENADO_DIA, LINEA_DIA, LINEAIVA_DIA, DOCUMENTOENLAZADO_DIA "
                    "FROM DIARIO ORDER BY LINEA_DIA"),
              (QStringList{"1|1|1|I", "1|2|1|", "1|3|1|", "1|4|4|I", "1|5|4|", "1|6|4|"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM LIBROIVA"), QStringList{"2"});
}

// A document the journal already holds was posted whole (its writes commit together): a later
// transfer of it, or a run after one that stopped before marking it, marks it and says so
// instead of posting it again or refusing it on every run.
TEST_F(ContabilizacionVentas, ADocumentPostedBeforeIsMarkedAndToldInTheClosingNotice)
{
    const int t1 = fx->traspaso();
    ventaConLineas(t1, 1);
    ASSERT_EQ(contabilizar(t1, "V", "V"), 1);
    fx->ejecutar("UPDATE FACTURASVENTA SET CONTABILIZADO = 0");
    // The same invoice in a later transfer.
    const int t2 = fx->traspaso();
    test::LineaTraspasoData l;
    l.traspaso = t2;
    l.idDocumento = gestion("SELECT IDFACTURASVENTA FROM FACTURASVENTA").first().toInt();
    l.documento = 1;
    fx->lineaTraspaso(l);
    l.cuentaContable = "7000000";
    l.debeHaber = 1;
    fx->lineaTraspaso(l);

    ASSERT_EQ(contabilizar(t2, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO"), QStringList{"3"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM LIBROIVA"), QStringList{"1"});
    EXPECT_EQ(avisosCon("ya ha sido traspasado"), QStringList{});
    const QStringList cierre = avisosCon("Proceso de traspaso terminado");
    ASSERT_EQ(cierre.size(), 2);
    EXPECT_EQ(cierre.last().mid(cierre.last().indexOf("\n\nEl Documento")),
              "\n\nEl Documento nº FV/1 ya estaba contabilizado en el Asiento nº 1; se marca como traspasado.");
    EXPECT_EQ(gestion("SELECT STATUS FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = "
                      + QString::number(t2)),
              (QStringList{"1", "1"}));
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM FACTURASVENTA"), QStringList{"1"});
}

struct Caso {
    const char* nombre;
    QDate fecha;
    const char* antes;       // statement on the accounting database
    const char* cuenta;      // account of the client line
    const char* respuesta;   // answer of the account window ("" cancels; null: not shown)
    const char* aviso;
};

class RechazoDeDocumento : public PostingFixture, public ::testing::WithParamInterface<Caso> {};

// A refused invoice leaves no row and no mark; the other invoice of the transfer is posted.
TEST_P(RechazoDeDocumento, LeavesNoRowAndNoMark)
{
    const Caso& c = GetParam();
    if (*c.antes)
        ejecutarConta(c.antes);
    if (c.respuesta)
        responderCuenta(c.respuesta);
    const int t = fx->traspaso();
    ventaConLineas(t, 1, QDate(2022, 1, 31));
    const int rechazada = ventaConLineas(t, 2, c.fecha);
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CUENTACONTABLE = :C WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '4300001'",
                 {{"C", QString::fromLatin1(c.cuenta)}, {"F", rechazada}});

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT DISTINCT DOCUMENTO_DIA FROM DIARIO"), QStringList{"FV/1"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM LIBROIVA"), QStringList{"1"});
    EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE WHERE IDDOCUMENTO = "
                      + QString::number(rechazada)),
              QStringList{"0"});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM FACTURASVENTA WHERE IDFACTURASVENTA = "
                      + QString::number(rechazada)),
              QStringList{"0"});
    EXPECT_EQ(avisosCon(c.aviso).size(), 1) << avisos().join("\n---\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RechazoDeDocumento,
    ::testing::Values(
        Caso{"FueraDelEjercicio", QDate(2021, 12, 31), "", "4300001", nullptr,
             "No corresponde con el Ejercicio Activo"},
        Caso{"MesBloqueado", QDate(2022, 3, 10), "UPDATE EMPRESAS SET BLOQUEADOSN_MES03_EMP = 1",
             "4300001", nullptr, "corresponde a un periodo Bloqueado"},
        Caso{"CuentaCortaVentanaCancelada", QDate(2022, 3, 10), "", "43001", "",
             "El Apunte con la Cuenta ( 43001 )"},
        Caso{"CuentaSigueCorta", QDate(2022, 3, 10), "", "43001", "430012",
             "El Apunte con la Cuenta ( 430012 )"}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

TEST_F(ContabilizacionVentas, AnUnbalancedDocumentIsRefusedBeforeAnyRow)
{
    const int t = fx->traspaso();
    const int f = ventaConLineas(t, 1);
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET IMPORTEAPUNTE = 20 WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '4770000'",
                 {{"F", f}});

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO"), QStringList{"0"});
    EXPECT_EQ(avisosCon("no cuadra (Debe: 121,00, Haber: 120,00)").size(), 1);
    EXPECT_TRUE(avisos().last().trimmed().endsWith("No se ha generado ningún asiento.")) << avisos().last().toStdString();
    EXPECT_FALSE(avisos().last().contains("Asiento nº")) << avisos().last().toStdString();
}

TEST_F(ContabilizacionVentas, AFailingConnectionIsToldOnceWithoutThePasswordAndMarksNothing)
{
    const int t = fx->traspaso();
    ventaConLineas(t, 1);
    // The accounting year shut down, in a folder with Spanish letters: the engine's text names
    // it as it is spelt.
    const QString cerrada = m_carpeta.file("Contabilidad Año ñ/EMPRESA_2022.GDB");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cerrada).path()));
    ASSERT_TRUE(QFile::copy(m_rutaConta, cerrada));
    test::shutDown(cerrada);
    const struct {
        const char* nombre;
        QString ruta;
        QString causa;
    } casos[] = {
        {"missing file", m_carpeta.file("NO_EXISTE_2022.GDB"),
         "No se encuentra el fichero de la base de datos: compruebe la ruta."},
        {"shut down", cerrada,
         "La base de datos está cerrada o en uso exclusivo por otro programa.\n\n"
         "Detalle: database " + cerrada + " shutdown"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_avisos.clear();
        // The library's notice is the one the user gets: the caller is told to add none, and that
        // nothing was posted.
        EXPECT_EQ(contabilizar(t, "V", "V", 0, "clave-secreta-mala", c.ruta), ASENTRA_NADA_CONTABILIZADO_AVISADO);

        ASSERT_EQ(avisos().size(), 1);
        EXPECT_TRUE(avisos().first().contains("No se ha podido abrir la base de datos de contabilidad"));
        EXPECT_TRUE(avisos().first().contains("Ruta: " + c.ruta));
        EXPECT_TRUE(avisos().first().contains(c.causa)) << avisos().first().toStdString();
        EXPECT_TRUE(avisos().first().contains("Usuario: SYSDBA"));
        EXPECT_FALSE(avisos().first().contains("clave-secreta-mala"));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO"), QStringList{"0"});
        EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE"), QStringList{"0"});
    }
}

} // namespace

namespace {

// Another program posts while this run does: it takes the number after each of this run's
// entries. The closing notice names this run's entries only.
// A run that fails after writing an entry tells it with nothing held: the marks it had not
// committed are given back before the notice waits for the person, and the next run finds the
// document posted and marks it.
TEST_F(ContabilizacionVentas, AFailureIsToldWithNothingHeld)
{
    const int t = fx->traspaso();
    ventaConLineas(t, 1);
    fx->ejecutar("CREATE EXCEPTION MARCA_RECHAZADA 'marca rechazada'");
    fx->ejecutar("CREATE TRIGGER RECHAZAR_MARCA FOR FACTURASVENTA BEFORE UPDATE AS BEGIN "
                 "EXCEPTION MARCA_RECHAZADA; END");
    m_alAvisar = [this](QDialog&) {
        EXPECT_NO_THROW(fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET STATUS = STATUS"));
    };

    EXPECT_EQ(contabilizar(t, "V", "V"), ASENTRA_NO_HECHO_AVISADO);
    ASSERT_EQ(avisosCon("Error en el traspaso directo a Tevla5 SQL.").size(), 1) << avisos().join("\n").toStdString();
    EXPECT_TRUE(avisos().last().contains("marca rechazada")) << avisos().last().toStdString();
    EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE"), QStringList{"0"});

    m_alAvisar = nullptr;
    fx->ejecutar("DROP TRIGGER RECHAZAR_MARCA");
    EXPECT_EQ(contabilizar(t, "V", "V"), ASENTRA_HECHO);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT NUMASIENTOREORDENADO_DIA), COUNT(*) FROM DIARIO"), QStringList{"1|3"});
    EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE"), QStringList{"1"});
    EXPECT_TRUE(avisos().last().contains("El Documento nº FV/1 ya estaba contabilizado en el Asiento nº 1"))
        << avisos().last().toStdString();
}

TEST_F(ContabilizacionVentas, TheClosingNoticeNamesOnlyTheEntriesOfThisRun)
{
    const int t = fx->traspaso();
    for (int numero : {1, 2, 3})
        ventaConLineas(t, numero);
    ejecutarConta("CREATE TRIGGER OTRO_PROGRAMA FOR DIARIO AFTER INSERT AS BEGIN "
                  "IF (NEW.LINEA_DIA = 1 AND NEW.NUMASIENTOREORDENADO_DIA = 2) THEN "
                  "UPDATE EMPRESAS SET NUMAPUNTE0_EMP = NUMAPUNTE0_EMP + 1; END");

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT DISTINCT NUMASIENTOREORDENADO_DIA FROM DIARIO ORDER BY 1"),
              (QStringList{"1", "2", "4"}));
    // The notice window shows its text as plain text: line breaks as "\n".
    EXPECT_TRUE(avisos().last().endsWith("  Asientos generados:  desde el Asiento nº.  1  al Asiento nº.  2;"
                                         "\n  desde el Asiento nº.  4  al Asiento nº.  4"))
        << avisos().last().toStdString();
}

// Closing the progress window stops the run after the entry being posted: that entry is
// complete, the next documents stay pending.
TEST_F(ContabilizacionVentas, ClosingTheProgressWindowStopsBetweenEntries)
{
    const int t = fx->traspaso();
    ventaConLineas(t, 1);
    const int f2 = ventaConLineas(t, 2);
    ventaConLineas(t, 3);
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CUENTACONTABLE = '43001' WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '4300001'", {{"F", f2}});
    // The account window of the second invoice is where the user closes the progress window.
    m_guion->ventana("FormVentanaAviso")
        .alMostrar([](QDialog& d) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "FormProgreso" && w->isVisible())
                    w->close();
            }
            d.findChild<QLineEdit*>("vxDBEdittTexto")->setText("4300001");
        })
        .pulsar("vxButton1");

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT NUMASIENTOREORDENADO_DIA, COUNT(*), SUM(IMPORTEDEBE_DIA - IMPORTEHABER_DIA) "
                    "FROM DIARIO GROUP BY 1"),
              (QStringList{"1|3|0.00", "2|3|0.00"}));
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM FACTURASVENTA ORDER BY IDFACTURASVENTA"),
              (QStringList{"1", "1", "0"}));
    EXPECT_TRUE(avisos().last().contains("desde el Asiento nº.  1  al Asiento nº.  2"));
}

// While the run waits for a person (a notice, the account window), the progress window behind
// shows the document it stands at and how far the run got, never its placeholder.
TEST_F(ContabilizacionVentas, WhileAPersonIsAskedTheProgressWindowShowsTheDocumentItStandsAt)
{
    const int t = fx->traspaso();
    // The first invoice is dated outside the fiscal year, the second has a short account.
    ventaConLineas(t, 1, QDate(2023, 1, 31));
    const int f2 = ventaConLineas(t, 2);
    ventaConLineas(t, 3);
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CUENTACONTABLE = '43001' WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '4300001'", {{"F", f2}});
    QStringList vistos;
    const auto mirarProgreso = [&vistos] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "FormProgreso" && w->isVisible())
                vistos << w->findChild<QLabel*>("LabelMensaje")->text() + u'|'
                              + QString::number(w->findChild<QProgressBar*>()->value());
        }
    };
    m_alAvisar = [&](QDialog&) { mirarProgreso(); };
    m_guion->ventana("FormVentanaAviso")
        .alMostrar([&](QDialog& d) {
            mirarProgreso();
            d.findChild<QLineEdit*>("vxDBEdittTexto")->setText("4300001");
        })
        .pulsar("vxButton1");

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    // The first invoice's refusal is told when the run ends, with the other refusals of its cause.
    EXPECT_EQ(vistos, (QStringList{"\t\nTraspasando Documento Nº.  FV/2|3"})) << vistos.join(" / ").toStdString();
    EXPECT_EQ(conta("SELECT DISTINCT DOCUMENTO_DIA FROM DIARIO ORDER BY 1"), (QStringList{"FV/2", "FV/3"}));
}

// The accounting database refuses to create an account two documents need: their entries are
// not written, and both are told once, together, by their documents. The number an undone
// entry took went back with it and the next document written took it, so no notice names a
// number.
TEST_F(ContabilizacionVentas, AnEntryThatCannotBeWrittenIsToldOnceByItsDocument)
{
    const int t = fx->traspaso();
    const int f1 = ventaConLineas(t, 1);
    ventaConLineas(t, 2);
    const int f3 = ventaConLineas(t, 3);
    for (const int f : {f1, f3})
        fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CUENTACONTABLE = '4300009' WHERE IDDOCUMENTO = :F "
                     "AND CUENTACONTABLE = '4300001'",
                     {{"F", f}});
    ejecutarConta("CREATE EXCEPTION CUENTA_RECHAZADA 'cuenta rechazada'");
    ejecutarConta("CREATE TRIGGER RECHAZAR_CUENTA FOR CUENTASAUXILIARES BEFORE INSERT AS BEGIN "
                  "IF (NEW.CODIGO_CTA = '4300009') THEN EXCEPTION CUENTA_RECHAZADA; END");

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT DISTINCT NUMASIENTOREORDENADO_DIA, DOCUMENTO_DIA FROM DIARIO"), QStringList{"1|FV/2"});
    EXPECT_EQ(gestion("SELECT NUMERO, CONTABILIZADO FROM FACTURASVENTA ORDER BY NUMERO"),
              (QStringList{"1|0", "2|1", "3|0"}));
    // Both failed alike: one notice names them both, the engine's own text under its label.
    const QStringList fallos = avisosCon("No se han podido grabar en el Diario");
    ASSERT_EQ(fallos.size(), 1) << avisos().join("\n").toStdString();
    const QString cabecera = "No se han podido grabar en el Diario los Asientos de estos 2 documentos, y no serán "
                             "Importados:\n\n  FV/1\n  FV/3\n\nDetalle: ";
    ASSERT_TRUE(fallos.first().startsWith(cabecera)) << fallos.first().toStdString();
    EXPECT_TRUE(fallos.first().mid(cabecera.size()).contains("cuenta rechazada")) << fallos.first().toStdString();
    for (const QString& documento : {QStringLiteral("FV/1"), QStringLiteral("FV/3")})
        EXPECT_EQ(avisosCon(documento).size(), 1) << avisos().join("\n").toStdString();
    EXPECT_TRUE(avisosCon("Asiento nº ").isEmpty()) << avisos().join("\n").toStdString();
}

// The VAT book's generator set back behind its rows (as after restoring a copy): every
// document's VAT row meets a stored row's key. The documents that failed alike are one notice
// that counts them and names the first few, with the Spanish cause before the engine's words;
// the closing notice counts them too. Nothing of them stays.
TEST_F(ContabilizacionVentas, DocumentsThatFailAlikeAreOneCountedNoticeWithTheirSpanishCause)
{
    const int t1 = fx->traspaso();
    for (int numero = 1; numero <= 7; ++numero)
        ventaConLineas(t1, numero);
    ASSERT_EQ(contabilizar(t1, "V", "V"), 1);
    ejecutarConta("SET GENERATOR GENIDLIBROIVA TO 0");
    const int t2 = fx->traspaso();
    for (int numero = 8; numero <= 14; ++numero)
        ventaConLineas(t2, numero);

    ASSERT_EQ(contabilizar(t2, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO WHERE CAST(SUBSTRING(DOCUMENTO_DIA FROM 4) AS INTEGER) > 7"),
              QStringList{"0"});
    EXPECT_EQ(gestion("SELECT COUNT(*) FROM FACTURASVENTA WHERE CONTABILIZADO = 0"), QStringList{"7"});
    const QStringList fallo = avisosCon("No se han podido grabar en el Diario");
    ASSERT_EQ(fallo.size(), 1) << avisos().join("\n").toStdString();
    EXPECT_EQ(fallo.first().section("\n\nDetalle: ", 0, 0),
              "No se han podido grabar en el Diario los Asientos de estos 7 documentos, y no serán Importados:\n\n"
              "  FV/8\n  FV/9\n  FV/10\n  FV/11\n  FV/12\n  y 2 documentos más.\n\n"
              "Error en la Insercción del Apunte en el Libro de Iva\n"
              "Ya existe en la tabla LIBROIVA un registro con la misma clave que el que se quería grabar.");
    EXPECT_TRUE(fallo.first().section("\n\nDetalle: ", 1).startsWith("violation of PRIMARY or UNIQUE KEY"))
        << fallo.first().toStdString();
    EXPECT_TRUE(avisosCon("No se ha podido grabar").isEmpty()) << avisos().join("\n").toStdString();
    // The motive's notice counted them: the closing notice does not count them again.
    EXPECT_TRUE(avisos().last().trimmed().endsWith("No se ha generado ningún asiento.")) << avisos().last().toStdString();
}

// The accounting database refuses the company's entry counter (a trigger on EMPRESAS, as a
// dealer's trigger or a database that cannot be written would): every entry would be refused
// alike, so the run stops at the first and tells it once, in Spanish, counting the documents
// it leaves and naming the first five, the engine's words once under the detail label. The
// library's notice said why and that it wrote no entry, so the caller adds none and gives the
// documents back without looking in the journal; nothing is posted or marked.
TEST_F(ContabilizacionVentas, ARefusedEntryCounterIsOneCountedSpanishNoticeAndPostsNothing)
{
    const int t = fx->traspaso();
    for (int numero = 1; numero <= 8; ++numero)
        ventaConLineas(t, numero);
    ejecutarConta("CREATE EXCEPTION CONTADOR_RECHAZADO 'contador rechazado'");
    ejecutarConta("CREATE TRIGGER RECHAZAR_CONTADOR FOR EMPRESAS BEFORE UPDATE AS BEGIN "
                  "EXCEPTION CONTADOR_RECHAZADO; END");

    EXPECT_EQ(contabilizar(t, "V", "V"), ASENTRA_NADA_CONTABILIZADO_AVISADO);

    ASSERT_EQ(avisos().size(), 1) << avisos().join("\n---\n").toStdString();
    const QString aviso = avisos().first();
    EXPECT_EQ(aviso.count("Detalle:"), 1) << aviso.toStdString();
    const QString antes = aviso.section("\n\nDetalle: ", 0, 0);
    EXPECT_TRUE(antes.startsWith("Error en el traspaso directo a Tevla5 SQL.\n\nNo se ha podido obtener el número de "
                                 "asiento de la contabilidad: "))
        << aviso.toStdString();
    EXPECT_TRUE(antes.contains("tabla EMPRESAS")) << aviso.toStdString();
    EXPECT_TRUE(antes.endsWith("\n\nNo se han contabilizado estos 8 documentos:\n\n"
                               "  FV/1\n  FV/2\n  FV/3\n  FV/4\n  FV/5\n  y 3 documentos más.\n\n"
                               "Cuando lo haya resuelto, repita el traspaso; lo ya contabilizado no se duplicará."))
        << aviso.toStdString();
    // The engine's words, after the label only.
    EXPECT_FALSE(antes.contains("contador rechazado")) << aviso.toStdString();
    EXPECT_TRUE(aviso.section("\n\nDetalle: ", 1).contains("contador rechazado")) << aviso.toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO"), QStringList{"0"});
    EXPECT_EQ(gestion("SELECT COUNT(*) FROM FACTURASVENTA WHERE CONTABILIZADO <> 0"), QStringList{"0"});
    EXPECT_EQ(gestion("SELECT DISTINCT STATUS FROM LINEASTRASPASOCONTABLE"), QStringList{"0"});
}

// A database gone while the run posts ends the run at the document that met it with one
// notice in Spanish, the same whichever database it was: what was posted before stays posted
// and marked, and the notice names it and says that the rest is left for a repeated run.
TEST_F(ContabilizacionVentas, ADatabaseGoneEndsTheRunWithOneSpanishNoticeThatNamesWhatWentThrough)
{
    const QString causa = QStringLiteral(
        "Error en el traspaso directo a Tevla5 SQL.\n\nSe ha cerrado la base de datos mientras el programa la "
        "usaba: cierre el programa y vuelva a entrar cuando la base de datos esté disponible.\n\n");
    const QString repetir = QStringLiteral(
        "Puede repetir el traspaso para contabilizar lo que queda; lo ya contabilizado no se duplicará.\n\n"
        "Detalle: connection shutdown");
    const QString cortar = QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                          "AND MON$SYSTEM_FLAG = 0");
    const struct {
        const char* nombre;
        bool contabilidad;  // the database that goes: the accounting one, or the management one
        int numero;         // of the first of the two invoices
        bool segunda;       // it goes at the second invoice (else at the first)
        QString resumen;
    } casos[] = {
        {"accounting at the second invoice", true, 1, true,
         "Antes de interrumpirse, el traspaso contabilizó y marcó el documento FV/1. Los demás documentos del "
         "traspaso quedan sin contabilizar. "},
        {"management at the second invoice", false, 3, true,
         "Antes de interrumpirse, el traspaso contabilizó y marcó el documento FV/3. Los demás documentos del "
         "traspaso quedan sin contabilizar. "},
        {"accounting at the first invoice", true, 5, false,
         "El traspaso se ha interrumpido sin contabilizar ningún documento. "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_avisos.clear();
        const int t = fx->traspaso();
        const int primera = ventaConLineas(t, caso.numero);
        const int segunda = ventaConLineas(t, caso.numero + 1);
        // The invoice's short client account asks for the whole one: the database goes while the
        // person answers.
        fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CUENTACONTABLE = '43001' WHERE IDDOCUMENTO = :F "
                     "AND CUENTACONTABLE = '4300001'",
                     {{"F", caso.segunda ? segunda : primera}});
        m_guion->ventana(QStringLiteral("FormVentanaAviso"))
            .alMostrar([&](QDialog& d) {
                if (caso.contabilidad)
                    ejecutarConta(cortar);
                else
                    fx->ejecutar(cortar);
                d.findChild<QLineEdit*>(QStringLiteral("vxDBEdittTexto"))->setText(QStringLiteral("4300001"));
            })
            .pulsar(QStringLiteral("vxButton1"));

        // A run that had written nothing says so: what it held is known unposted.
        EXPECT_EQ(contabilizar(t, "V", "V"), caso.segunda ? ASENTRA_NO_HECHO_AVISADO : ASENTRA_NADA_CONTABILIZADO_AVISADO);

        EXPECT_EQ(avisos(), QStringList{causa + caso.resumen + repetir});
        EXPECT_EQ(gestion(QStringLiteral("SELECT CONTABILIZADO FROM FACTURASVENTA WHERE IDFACTURASVENTA = %1")
                              .arg(primera)),
                  QStringList{caso.segunda ? "1" : "0"});
        EXPECT_EQ(gestion(QStringLiteral("SELECT CONTABILIZADO FROM FACTURASVENTA WHERE IDFACTURASVENTA = %1")
                              .arg(segunda)),
                  QStringList{"0"});
    }
}

// A stored transfer whose line has no date: its document is refused with one notice naming
// it, and the others are posted.
TEST_F(ContabilizacionVentas, ADocumentWithoutADateIsRefusedByName)
{
    const int t = fx->traspaso();
    const int sinFecha = ventaConLineas(t, 1);
    ventaConLineas(t, 2);
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET FECHAFACTURA = NULL WHERE IDDOCUMENTO = :F", {{"F", sinFecha}});

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(avisosCon("FV/1"), QStringList{"El Documento nº FV/1 no tiene fecha y no será Importado."});
    EXPECT_EQ(conta("SELECT DISTINCT DOCUMENTO_DIA FROM DIARIO"), QStringList{"FV/2"});
    EXPECT_EQ(gestion("SELECT NUMERO, CONTABILIZADO FROM FACTURASVENTA ORDER BY NUMERO"),
              (QStringList{"1|0", "2|1"}));
}

} // namespace
