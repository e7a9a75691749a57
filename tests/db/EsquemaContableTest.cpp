/*
 * Builds accounting databases and checks their stored procedures, triggers, generators and
 * statement files through the fb wrapper. EjercicioTest builds one fiscal-year database per suite.
 * Before each test it copies that database into the test's own temporary folder, so no test sees
 * another's writes. run and runIn execute one statement and return its first value. Thin wrappers
 * on top of them call the numbering procedures and insert journal rows. IntracomunitarioTest adds
 * purchase-record helpers on the same copy. SentenciasTest prepares every line of the statement
 * files against freshly built databases, and AdministradorTest follows the administration database
 * to the fiscal year it lists.
 */
#include "AccountingDatabases.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

namespace {

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// One fiscal year built per suite; each test writes to its own copy of it.
class EjercicioTest : public ::testing::Test {
protected:
    // Runs once for the suite: s_built points into s_folder, so the folder must outlive every
    // test, and only TearDownTestSuite releases it.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<test::TempFolder>();
        test::FiscalYearOptions options;
        // The fiscal year is built for this user id, which later tests expect as the creating user
        // of cost rows and as a holder of account permissions.
        options.userId = kUsuario;
        s_built = test::createFiscalYearDatabase(*s_folder, options);
    }

    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override
    {
        // m_folder is a fresh TempFolder for each test object, so this fixed file name never
        // clashes between tests.
        const QString copy = m_folder.file(QStringLiteral("EMPRESA_DEMO_2022.GDB"));
        // QFile::copy does not overwrite an existing file; ASSERT_TRUE ends SetUp here, so a
        // failed copy never gets attached.
        ASSERT_TRUE(QFile::copy(s_built, copy));
        // Gives the owner read and write access to the copy, whatever permissions it arrived with,
        // because the tests write to it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        m_db = std::make_unique<fb::Database>(fb::Database::attach(copy, test::embeddedParams()));
    }

    // Detaches explicitly before the fixture is destroyed, so the database is closed before
    // m_folder removes the file.
    void TearDown() override { m_db.reset(); }

    // Runs one statement in its own committed transaction; returns the first column of its
    // first row (or of the procedure's output), null when there is none.
    QVariant run(const QString& sql, Values values = {})
    {
        // If runIn throws, commit is skipped and the fb::Error reaches the caller, which is how
        // the EXPECT_THROW cases observe procedure failures.
        fb::Transaction tr(*m_db);
        tr.start();
        QVariant result = runIn(tr, sql, values);
        tr.commit();
        return result;
    }

    // Binds every named parameter, executes and reads column 0 without committing. Callers such as
    // the locking test can therefore keep two transactions open at once. It returns a null
    // QVariant when a SELECT yields no row or the statement has no output columns.
    QVariant runIn(fb::Transaction& tr, const QString& sql, Values values = {})
    {
        fb::Statement st(*m_db, tr, sql);
        // Parameter names are Latin-1 C strings turned into QString; values pass through as
        // QVariants.
        for (const auto& [name, value] : values)
            st.setParameter(QString::fromLatin1(name), value);
        st.execute(tr);
        QVariant first;
        // A SELECT opens a cursor. Only its first row is read, then the cursor is closed so the
        // transaction can commit.
        if (st.hasOpenCursor()) {
            if (st.fetch())
                first = st.value(0);
            st.closeCursor();
        } else if (!st.columns().empty()) {
            first = st.value(0);
        }
        return first;
    }

    // actualizar 1 takes the next entry number and advances the counter; 0 only peeks at it. A
    // null result becomes 0 through toInt.
    int numeroAsiento(int actualizar)
    {
        return run(QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROASIENTO (:PARACTUALIZARSN)"),
                   {{"PARACTUALIZARSN", actualizar}})
            .toInt();
    }

    // tipo chooses the VAT book; the tests use 'S' and 'R', accept lower case and expect other
    // values to raise fb::Error.
    int numeroLibroIva(const QString& tipo, int actualizar)
    {
        return run(QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROLIBROIVA "
                                  "(:PARTIPO, :PARACTUALIZARSN)"),
                   {{"PARTIPO", tipo}, {"PARACTUALIZARSN", actualizar}})
            .toInt();
    }

    // A null result, from an empty SELECT, comes back as 0.
    int count(const QString& sql, Values values = {}) { return run(sql, values).toInt(); }

    // The id doubles as the line number, and asiento fills both the original and the reordered
    // entry number. Rows with distinct ids therefore never collide on the line-uniqueness rule
    // checked below.
    void insertarApunte(int id, int asiento, const QString& cuenta, double debe, double haber)
    {
        run(QStringLiteral("INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOORIGINAL_DIA, "
                           "NUMASIENTOREORDENADO_DIA, LINEA_DIA, CUENTA_DIA, IMPORTEDEBE_DIA, "
                           "IMPORTEHABER_DIA) VALUES (:ID, :ASIENTO, :ASIENTO, :ID, :CUENTA, "
                           ":DEBE, :HABER)"),
            {{"ID", id}, {"ASIENTO", asiento}, {"CUENTA", cuenta}, {"DEBE", debe},
             {"HABER", haber}});
    }

    // The user id passed to the fiscal-year builder and compared against in the permission and
    // cost tests.
    static constexpr int kUsuario = 7;
    // Holds the suite's built database; shared by every test and released only in
    // TearDownTestSuite.
    static std::unique_ptr<test::TempFolder> s_folder;
    static QString s_built;
    test::TempFolder m_folder;
    std::unique_ptr<fb::Database> m_db;
};

std::unique_ptr<test::TempFolder> EjercicioTest::s_folder;
QString EjercicioTest::s_built;

TEST_F(EjercicioTest, NumeroAsientoAvanzaSoloAlTomarlo)
{
    // Trace: peek 1, peek 1, take 1, peek 2, take 2, take 3, peek 4. Peeking never moves the
    // counter, and each take returns the number a peek would have shown.
    const int consultas[] = {0, 0, 1, 0, 1, 1, 0};
    const int esperados[] = {1, 1, 1, 2, 2, 3, 4};
    for (size_t i = 0; i < std::size(consultas); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(numeroAsiento(consultas[i]), esperados[i]);
    }
    // The company row stores the last number taken (3), one less than the next peek.
    EXPECT_EQ(run(QStringLiteral("SELECT NUMAPUNTE0_EMP FROM EMPRESAS")), QVariant(3));
}

TEST_F(EjercicioTest, NumeroAsientoTomadoNoSeRepiteEntreUsuarios)
{
    // Nowait transactions: the second user to take a number meets the first one's lock and
    // fails instead of receiving the same number.
    fb::Transaction primero(*m_db);
    primero.start();
    const QString sql = QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROASIENTO (1)");
    EXPECT_EQ(runIn(primero, sql), QVariant(1));
    fb::Transaction segundo(*m_db);
    segundo.start();
    EXPECT_THROW(runIn(segundo, sql), fb::Error);
    // The failing transaction is rolled back before the first commits, so only the first user's
    // take survives.
    segundo.rollback();
    primero.commit();
    // After the commit the next take is 2, so number 1 was handed out exactly once.
    EXPECT_EQ(numeroAsiento(1), 2);
}

TEST_F(EjercicioTest, ActualizarContadoresSaltaLosAsientosDelDiario)
{
    EXPECT_EQ(numeroAsiento(1), 1);
    // Entry 57 goes straight into the journal without touching the company counter.
    insertarApunte(1, 57, QStringLiteral("5720000001"), 10, 0);
    EXPECT_EQ(numeroAsiento(0), 2);   // the counter alone does not know the journal
    // The refresh raises the counter to the highest entry already in the journal, so the next take
    // returns 58.
    run(QStringLiteral("EXECUTE PROCEDURE PRACTUALIZARCONTADORESEMPRESA"));
    EXPECT_EQ(numeroAsiento(1), 58);

    // Counters never go back to an earlier entry of the journal.
    insertarApunte(2, 3, QStringLiteral("5720000001"), 10, 0);
    run(QStringLiteral("EXECUTE PROCEDURE PRACTUALIZARCONTADORESEMPRESA"));
    // The counter stays at 58, the number last taken, rather than dropping to entry 3, so the next
    // peek is 59.
    EXPECT_EQ(numeroAsiento(0), 59);
}

TEST_F(EjercicioTest, ActualizarContadoresAlcanzaLosLibrosDeIva)
{
    // A charged-book record numbered 30 is inserted directly, bypassing the counter.
    run(QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, CONTADOR_LIVA) "
                       "VALUES (1, 'R', 30)"));
    run(QStringLiteral("EXECUTE PROCEDURE PRACTUALIZARCONTADORESEMPRESA"));
    // The refresh lifts the charged-book counter to the book's highest number; the supported-book
    // counter is left at 0.
    EXPECT_EQ(run(QStringLiteral("SELECT CONTADORIVAREPERCUTIDO_EMP FROM EMPRESAS")), QVariant(30));
    EXPECT_EQ(run(QStringLiteral("SELECT CONTADORIVASOPORTADO_EMP FROM EMPRESAS")), QVariant(0));
}

TEST_F(EjercicioTest, NumeroLibroIvaCuentaCadaLibroPorSeparado)
{
    struct Caso {
        const char* tipo;
        int actualizar;
        int esperado;
    };
    // Trace: S peeks 1, takes 1 and 2; R peeks 1 and takes 1 on its own counter; S then peeks 3;
    // lower-case 'r' takes R's 2; S takes 3.
    const Caso casos[] = {{"S", 0, 1}, {"S", 1, 1}, {"S", 1, 2}, {"R", 0, 1}, {"R", 1, 1},
                          {"S", 0, 3}, {"r", 1, 2}, {"S", 1, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo + QString::number(c.actualizar).toStdString());
        EXPECT_EQ(numeroLibroIva(QString::fromLatin1(c.tipo), c.actualizar), c.esperado);
    }
}

TEST_F(EjercicioTest, NumeroLibroIvaNoDevuelveUnNumeroYaEnElLibro)
{
    // Number 40 already sits in the supported book with its counter still at 0, yet the take
    // returns 41. The procedure therefore looks past numbers already in the book, and the charged
    // book still starts at 1.
    run(QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, CONTADOR_LIVA) "
                       "VALUES (1, 'S', 40)"));
    EXPECT_EQ(numeroLibroIva(QStringLiteral("S"), 1), 41);
    EXPECT_EQ(numeroLibroIva(QStringLiteral("R"), 1), 1);
}

TEST_F(EjercicioTest, NumeroLibroIvaRechazaTiposDesconocidos)
{
    // Both an unknown letter and an empty type must raise fb::Error.
    for (const char* tipo : {"X", ""}) {
        SCOPED_TRACE(tipo);
        EXPECT_THROW(numeroLibroIva(QString::fromLatin1(tipo), 1), fb::Error);
    }
    // The rejected calls did not advance the supported book: a peek still returns 1.
    EXPECT_EQ(numeroLibroIva(QStringLiteral("S"), 0), 1);
}

TEST_F(EjercicioTest, VerificarDiarioCostesSigueALasCuentasDeGastosEIngresos)
{
    // Two rows land on accounts starting with 6 and 7 and one on a 43 account. Only the first two
    // get a cost row, so the count below is 2.
    insertarApunte(1, 1, QStringLiteral("6000000001"), 100, 0);
    insertarApunte(2, 1, QStringLiteral("7000000001"), 0, 80);
    insertarApunte(3, 1, QStringLiteral("4300000001"), 20, 0);
    const QString verificar = QStringLiteral("EXECUTE PROCEDURE PRVERIFICARDIARIOCOSTES (7)");
    run(verificar);
    const QString importe =
        QStringLiteral("SELECT IMPORTE_DCOS FROM DIARIOCOSTES WHERE (ID_DIARIO_DCOS = :ID)");
    // Amounts are signed debit minus credit: 100 debit stays 100, and 80 credit becomes -80.
    EXPECT_EQ(run(importe, {{"ID", 1}}), QVariant(100.0));
    EXPECT_EQ(run(importe, {{"ID", 2}}), QVariant(-80.0));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DIARIOCOSTES")), 2);
    // The creating user recorded on the cost row equals the procedure's argument 7, which is also
    // kUsuario.
    EXPECT_EQ(run(QStringLiteral("SELECT ID_USUARIOALTA_DCOS FROM DIARIOCOSTES "
                                 "WHERE (ID_DIARIO_DCOS = 1)")),
              QVariant(7));

    // A changed amount is followed; a row moved off those accounts loses its share; running
    // again adds nothing twice.
    run(QStringLiteral("UPDATE DIARIO SET IMPORTEDEBE_DIA = 150 WHERE (IDDIARIO_DIA = 1)"));
    // Moving row 2 to an account outside 6 and 7 must remove its cost row on the next run.
    run(QStringLiteral("UPDATE DIARIO SET CUENTA_DIA = '5720000001' WHERE (IDDIARIO_DIA = 2)"));
    run(verificar);
    // The second run in a row must leave the same rows, proving the procedure does not add
    // duplicates.
    run(verificar);
    EXPECT_EQ(run(importe, {{"ID", 1}}), QVariant(150.0));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DIARIOCOSTES")), 1);
}

// A journal line and a VAT-book number are given once: a number taken twice fails loudly.
TEST_F(EjercicioTest, LineaDeAsientoYNumeroDeLibroIvaSonUnicos)
{
    const QString diario = QStringLiteral(
        "INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOREORDENADO_DIA, LINEA_DIA) VALUES (:ID, 5, :L)");
    run(diario, {{"ID", 1}, {"L", 1}});
    EXPECT_THROW(run(diario, {{"ID", 2}, {"L", 1}}), fb::Error);
    run(diario, {{"ID", 3}, {"L", 2}});
    const QString libro = QStringLiteral(
        "INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, CONTADOR_LIVA) VALUES (:ID, :SR, 1)");
    // Number 1 may exist once in the charged book and once in the supported book; uniqueness is
    // per book type.
    run(libro, {{"ID", 1}, {"SR", "R"}});
    EXPECT_THROW(run(libro, {{"ID", 2}, {"SR", "R"}}), fb::Error);
    run(libro, {{"ID", 3}, {"SR", "S"}});
}

// Adds helpers to build purchase records and to run the procedure that copies their qualifying
// bases into a charged-book record.
class IntracomunitarioTest : public EjercicioTest {
protected:
    // A purchase record (keyed by its generator, as the posting does) on journal row `idDiario`
    // with one base of the given class and one ordinary base; returns the record id.
    int compra(int idDiario, int clase)
    {
        // The id comes from GENIDLIBROIVA and is reused as CONTADOR_LIVA, so consecutive records
        // never clash on the per-book number.
        const int id =
            run(QStringLiteral("SELECT GEN_ID(GENIDLIBROIVA, 1) FROM RDB$DATABASE")).toInt();
        run(QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, "
                           "CONTADOR_LIVA, NOMBRE_LIVA, NIF_LIVA, ID_DIARIO_LIVA) "
                           "VALUES (:ID, 'S', :ID, 'PROVEEDOR UE', 'DE123', :DIARIO)"),
            {{"ID", id}, {"DIARIO", idDiario}});
        const QString base = QStringLiteral(
            "INSERT INTO BASESLIBROIVA (ID_LIBROIVA_BIVA, LINEA_BIVA, BASEIMPONIBLE_BIVA, "
            "PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA, CLASEIVA_BIVA) "
            "VALUES (:ID, :LINEA, :BASE, 21, :IVA, :CLASE)");
        // The base of the chosen class: 100 at 21% with 21 of VAT. The next line adds an ordinary
        // class-1 base of 50 at 21% with 10.5, which the copy must ignore.
        run(base, {{"ID", id}, {"LINEA", 1}, {"BASE", 100.0}, {"IVA", 21.0}, {"CLASE", clase}});
        run(base, {{"ID", id}, {"LINEA", 2}, {"BASE", 50.0}, {"IVA", 10.5}, {"CLASE", 1}});
        return id;
    }

    // Runs the copy procedure for one purchase record in its own committed transaction.
    void insertarIntracomunitario(int idLibro)
    {
        run(QStringLiteral("EXECUTE PROCEDURE PRINSERTARIVAINTRACOMUNITARIO (:PARIDLIBROIVA)"),
            {{"PARIDLIBROIVA", idLibro}});
    }

    // Counts records whose origin is idLibro, that is the copies made from it.
    int copias(int idLibro)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM LIBROIVA "
                                    "WHERE (ID_LIBROIVAORIGEN_LIVA = :ID)"),
                     {{"ID", idLibro}});
    }
};

TEST_F(IntracomunitarioTest, AutorrepercuteLasBasesIntracomunitariasYDeInversion)
{
    // Each class gets its own journal row (its id equals the class), so the two purchase records
    // never share one.
    for (int clase : {5, 6}) {
        SCOPED_TRACE(clase);
        const int id = compra(clase, clase);
        insertarIntracomunitario(id);
        // Running twice must still leave one copy, with the earlier one replaced.
        insertarIntracomunitario(id);   // a second run replaces the copy
        EXPECT_EQ(copias(id), 1);
        const QString columna = QStringLiteral(
            "SELECT %1 FROM LIBROIVA WHERE (ID_LIBROIVAORIGEN_LIVA = :ID)");
        EXPECT_EQ(run(columna.arg(QStringLiteral("SOPOR_REPER_LIVA")), {{"ID", id}}),
                  QVariant(QStringLiteral("R")));
        EXPECT_EQ(run(columna.arg(QStringLiteral("NOMBRE_LIVA")), {{"ID", id}}),
                  QVariant(QStringLiteral("PROVEEDOR UE")));
        // 121 is the class base 100 plus its 21 of VAT; the ordinary 50 base is left out.
        EXPECT_EQ(run(columna.arg(QStringLiteral("TOTALFACTURA_LIVA")), {{"ID", id}}),
                  QVariant(121.0));
        // The copy stays out of the queries that find a record by its journal row.
        EXPECT_EQ(run(columna.arg(QStringLiteral("ID_DIARIO_LIVA")), {{"ID", id}}), QVariant());
    }
    // Each copy drew its own number of the charged book, the replaced ones included.
    EXPECT_EQ(numeroLibroIva(QStringLiteral("R"), 0), 5);
}

TEST_F(IntracomunitarioTest, SinBasesIntracomunitariasNoCopiaNada)
{
    // Only class-1 bases, so no copy is made and the charged-book counter is never touched (the
    // peek stays at 1).
    const int id = compra(1, 1);
    insertarIntracomunitario(id);
    // A record id that was never created must be accepted silently.
    insertarIntracomunitario(id + 99);   // no such record
    EXPECT_EQ(copias(id), 0);
    EXPECT_EQ(numeroLibroIva(QStringLiteral("R"), 0), 1);
}

TEST_F(IntracomunitarioTest, BorrarElRegistroBorraSusBasesYSuCopia)
{
    // A class-6 purchase is copied, and a withholding row is then attached to the original.
    const int id = compra(1, 6);
    insertarIntracomunitario(id);
    run(QStringLiteral("INSERT INTO RETENCIONESIRPF (ID_LIBROIVA_IRPF) VALUES (:ID)"),
        {{"ID", id}});
    // The delete matches only the original, since the copy has no journal row. The counts of 0
    // that follow show that bases, copy and withholding all go with it.
    run(QStringLiteral("DELETE FROM LIBROIVA WHERE (ID_DIARIO_LIVA = 1)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIBROIVA")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BASESLIBROIVA")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RETENCIONESIRPF")), 0);
}

TEST_F(EjercicioTest, GeneradoresDanValoresNuevos)
{
    const char* generadores[] = {"GENIDDIARIO",       "GENIDCUENTASAUXILIARES",
                                 "GENIDDATOSAUXILIARES", "GENIDLIBROIVA",
                                 "GENIDLIBROIVA_REC", "GENIDBASESLIBROIVA",
                                 "GENIDRETENCIONESIRPF", "GENIDCARTERA",
                                 "GENIDVTOSCARTERA",  "GENIDTIPOCARTERA",
                                 "GENIDLIBROCAJA"};
    for (const char* g : generadores) {
        SCOPED_TRACE(g);
        const QString sql =
            QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QString::fromLatin1(g));
        // Each call runs in its own committed transaction; the second must return exactly one more
        // than the first.
        const qlonglong primero = run(sql).toLongLong();
        EXPECT_EQ(run(sql).toLongLong(), primero + 1);
    }
}

TEST_F(EjercicioTest, FYearDaElAnoDeUnaFecha)
{
    // Covers midnight, the last second of a year, New Year's Day and a null date, which must give
    // a null year.
    const std::pair<QVariant, QVariant> casos[] = {
        {QDateTime(QDate(2022, 3, 7), QTime(0, 0)), 2022},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), 1999},
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 2024},
        {QVariant(), QVariant()}};
    for (const auto& [fecha, ano] : casos) {
        SCOPED_TRACE(fecha.toString().toStdString());
        // CAST gives the parameter a TIMESTAMP type so the function receives a timestamp argument.
        EXPECT_EQ(run(QStringLiteral("SELECT F_YEAR(CAST(:FECHA AS TIMESTAMP)) FROM RDB$DATABASE"),
                      {{"FECHA", fecha}}),
                  ano);
    }
}

TEST_F(EjercicioTest, CadaUsuarioVeCadaCuentaNueva)
{
    // This account exists before user 8 is added, yet user 8 ends up with permissions on both
    // accounts. Permission rows therefore follow new users as well as new accounts.
    test::addAuxiliaryAccount(*m_db, QStringLiteral("4300000001"), QStringLiteral("CLIENTE"));
    run(QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU) VALUES (8, 'ANA')"));
    test::addAuxiliaryAccount(*m_db, QStringLiteral("4000000001"), QStringLiteral("PROVEEDOR"));
    const QString permisos = QStringLiteral(
        "SELECT COUNT(*) FROM PERMUSUARIO_CTAS WHERE (ID_USUARIO_PCTAS = :U) "
        "AND (TIPOPERMISO_PCTAS = 0)");
    EXPECT_EQ(count(permisos, {{"U", kUsuario}}), 2);
    EXPECT_EQ(count(permisos, {{"U", 8}}), 2);

    // Renaming the account code must move both users' permission rows to the new code.
    run(QStringLiteral("UPDATE CUENTASAUXILIARES SET CODIGO_CTA = '4300000002' "
                       "WHERE (CODIGO_CTA = '4300000001')"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERMUSUARIO_CTAS "
                                   "WHERE (CUENTA_PCTAS = '4300000002')")),
              2);
    // Deleting the accounts must leave no permission rows behind.
    run(QStringLiteral("DELETE FROM CUENTASAUXILIARES"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERMUSUARIO_CTAS")), 0);
}

TEST_F(EjercicioTest, ContadoresSonLosDeLaEmpresaNoLosDeLaFilaDeSistema)
{
    // Adds a second company row with creating user -100 and counters at 500, which the procedures
    // must not use.
    run(QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, ID_USUARIOALTA_EMP, NUMAPUNTE0_EMP, "
                       "CONTADORIVASOPORTADO_EMP) VALUES ('AAA SISTEMA', -100, 500, 500)"));
    // Numbers still start at 1 from the real company, and the extra row keeps its 500.
    EXPECT_EQ(numeroAsiento(1), 1);
    EXPECT_EQ(numeroLibroIva(QStringLiteral("S"), 1), 1);
    EXPECT_EQ(run(QStringLiteral("SELECT NUMAPUNTE0_EMP FROM EMPRESAS "
                                 "WHERE (ID_USUARIOALTA_EMP = -100)")),
              QVariant(500));
}

TEST_F(EjercicioTest, ProcedimientosSinEmpresaFallan)
{
    // With no company row left, both numbering procedures must raise fb::Error instead of
    // returning a number.
    run(QStringLiteral("DELETE FROM EMPRESAS"));
    EXPECT_THROW(numeroAsiento(1), fb::Error);
    EXPECT_THROW(numeroLibroIva(QStringLiteral("S"), 1), fb::Error);
}

// The statements in the two files beside this test are those the programs run on each
// database; a renamed or missing column shows up here, not in the middle of a posting.
class SentenciasTest : public ::testing::TestWithParam<const char*> {
protected:
    // Databases are built once for the suite and shared by both parameter values.
    static void SetUpTestSuite() { s_databases = std::make_unique<test::TestDatabases>(); }
    static void TearDownTestSuite() { s_databases.reset(); }
    static std::unique_ptr<test::TestDatabases> s_databases;
};

std::unique_ptr<test::TestDatabases> SentenciasTest::s_databases;

TEST_P(SentenciasTest, TodasSePreparan)
{
    // The parameter names both files: "Ejercicio" reads EjercicioSentencias.sql and attaches the
    // database built from ejercicio.sql.
    const QString nombre = QString::fromLatin1(GetParam());
    QFile file(QStringLiteral(TRAVESAN_DB_TESTS_DIR "/") + nombre + QStringLiteral("Sentencias.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    fb::Database db = fb::Database::attach(
        s_databases->built(nombre.toLower() + QStringLiteral(".sql")), test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    int preparadas = 0;
    while (!file.atEnd()) {
        // Each line holds one whole statement; trimming drops the newline, and blank or "--" lines
        // are skipped.
        const QString sql = QString::fromLatin1(file.readLine()).trimmed();
        if (sql.isEmpty() || sql.startsWith(QStringLiteral("--")))
            continue;
        SCOPED_TRACE(sql.toStdString());
        // A statement that fails to prepare is recorded and the loop goes on, so one run reports
        // every broken statement.
        try {
            fb::Statement st(db, tr, sql);
            EXPECT_TRUE(st.isPrepared());
            ++preparadas;
        } catch (const fb::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // Guards against an empty or comment-only file passing without preparing anything.
    EXPECT_GT(preparadas, 0);
    // Statements were only prepared, never executed, so rolling back leaves the shared database
    // unchanged.
    tr.rollback();
}

INSTANTIATE_TEST_SUITE_P(BasesContables, SentenciasTest,
                         ::testing::Values("Ejercicio", "Administrador"));

TEST(AdministradorTest, ListaElEjercicioConSuRutaParaElAdministrador)
{
    test::TempFolder folder;
    test::FiscalYearOptions options;
    // The same key must come back below as the SYSDBA user's stored key.
    options.sysdbaKey = QStringLiteral("clave5");
    const test::AccountingInstallation inst = test::createAccountingInstallation(folder, options);
    // The installation names the fiscal-year file like the copy EjercicioTest makes.
    EXPECT_EQ(QFileInfo(inst.fiscalYear).fileName(), QStringLiteral("EMPRESA_DEMO_2022.GDB"));

    fb::Database db = fb::Database::attach(inst.administration, test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    fb::Statement usuario(db, tr,
                          QStringLiteral("SELECT IDUSUARIOS_USU, CLAVE_USU FROM USUARIOS "
                                         "WHERE (USUARIO_USU = \"SYSDBA\")"));
    usuario.execute(tr);
    ASSERT_TRUE(usuario.fetch());
    EXPECT_EQ(usuario.value(0), QVariant(options.userId));
    EXPECT_EQ(usuario.value(1), QVariant(QStringLiteral("clave5")));
    usuario.closeCursor();

    fb::Statement ejercicios(
        db, tr,
        QStringLiteral("SELECT E.RUTA, E.EJERCICIO FROM EJERCICIOS E "
                       "LEFT OUTER JOIN USUARIOSACCESO U ON (E.IDEJERCICIOS = U.ID_EJERCICIO_USUA) "
                       "AND (E.ID_EMPRESAS = U.ID_EMPRESA_USUA) "
                       "WHERE (ID_EMPRESAS = :ParIdEmpresa) AND (U.ID_USUARIO_USUA = :ParIdUsuario) "
                       "ORDER BY EJERCICIO"));
    // The company and user ids the installation reports are bound as the listing query's
    // parameters.
    ejercicios.setParameter(QStringLiteral("ParIdEmpresa"), inst.companyId);
    ejercicios.setParameter(QStringLiteral("ParIdUsuario"), inst.userId);
    ejercicios.execute(tr);
    ASSERT_TRUE(ejercicios.fetch());
    EXPECT_EQ(ejercicios.value(0), QVariant(inst.fiscalYear));
    EXPECT_EQ(ejercicios.value(1), QVariant(QStringLiteral("2022")));
    // Exactly one fiscal year is registered for that company and user.
    EXPECT_FALSE(ejercicios.fetch());
    tr.rollback();

    // The registered path opens the fiscal year, whose company is ready to post.
    fb::Database ejercicio = fb::Database::attach(inst.fiscalYear, test::embeddedParams());
    fb::Transaction tr2(ejercicio);
    tr2.start();
    fb::Statement empresa(ejercicio, tr2,
                          QStringLiteral("SELECT NUMERODIGITOSCTA__EMP, EJERCICIO_EMP, "
                                         "NUMAPUNTE0_EMP FROM EMPRESAS"));
    empresa.execute(tr2);
    ASSERT_TRUE(empresa.fetch());
    // Ten-digit accounts, year 2022 and an entry counter at 0, so the first entry taken there
    // would be 1.
    EXPECT_EQ(empresa.value(0), QVariant(10));
    EXPECT_EQ(empresa.value(1), QVariant(QStringLiteral("2022")));
    EXPECT_EQ(empresa.value(2), QVariant(0));
    empresa.closeCursor();
    tr2.rollback();
}

} // namespace
