/*
 * Runs fb::Database against databases set up by FbFixture, using its folder, path, base copy and
 * scalar helpers. The tests cover the dialect and character set of created databases, and folder
 * names with Spanish letters both in this process and from a child program under several locale
 * settings. They also cover how engine messages carry such names, double-quoted literals, and the
 * script runner: terminators, SET TERM, commit and rollback steps, and error lines. The rest check
 * error details for a missing file, that a password never appears in error text, and that drop
 * deletes the file.
 */
#include "FbFixture.h"

#include "fb/Error.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <cerrno>

namespace {

using test::FbFixture;

constexpr long kMissingDatabase = 335544344;   // I/O error opening the file

class DatabaseTest : public FbFixture {};

TEST_F(DatabaseTest, CreatesDialectOneIso88591Databases)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")), QVariant(1));
    // RDB$CHARACTER_SET_NAME is a fixed-width CHAR column, so trailing blanks are trimmed before
    // comparing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE"))
                  .toString()
                  .trimmed(),
              QStringLiteral("ISO8859_1"));
}

TEST_F(DatabaseTest, FoldersWithSpanishLettersOpenLikeAnyOther)
{
    const QString carpeta = m_folder.file(QStringLiteral("Gestión Año ñ · Ç"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + QStringLiteral("/gestión.fdb");
    {
        // nueva goes out of scope at the end of this block, before the file is checked and
        // attached again.
        fb::Database nueva = fb::Database::create(ruta, test::embeddedParams());
        // In this dialect the double-quoted "Año" is a string literal, as
        // DoubleQuotedLiteralIsAString also checks.
        nueva.executeScript(QStringLiteral("CREATE TABLE T (TEXTO VARCHAR(10));\n"
                                           "INSERT INTO T VALUES (\"Año\");"));
    }
    EXPECT_TRUE(QFile::exists(ruta));
    fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT TEXTO FROM T")), QVariant(QStringLiteral("Año")));
    db.drop();
    EXPECT_FALSE(QFile::exists(ruta));
}

// A login without a UTF-8 locale (LANG unset: `su -`, a system installed without one) opens a
// company in a folder named with Spanish letters as any other login does: another program,
// started in each kind of login, reads the database there.
TEST_F(DatabaseTest, AnyLoginsLocaleOpensFoldersWithSpanishLetters)
{
    const QString carpeta = m_folder.file(QStringLiteral("Compañía Traspasán · «Núñez» & Cía"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + QStringLiteral("/gestión.fdb");
    ASSERT_TRUE(QFile::copy(s_base, ruta));
    struct Sesion {
        const char* nombre;
        QStringList variables;
    };
    const Sesion sesiones[] = {
        {"no locale (POSIX)", {}},
        {"LC_ALL=C", {QStringLiteral("LC_ALL=C")}},
        // Handed over by a remote login, but never generated here: the C library falls back to C.
        {"LANG of a locale not installed", {QStringLiteral("LANG=es_ES.UTF-8@sinInstalar")}},
        {"LANG=C.UTF-8", {QStringLiteral("LANG=C.UTF-8")}},
    };
    for (const Sesion& sesion : sesiones) {
        SCOPED_TRACE(sesion.nombre);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // Every locale variable is removed first, so the only ones the child sees are those its
        // session lists.
        for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
            entorno.remove(QString::fromLatin1(variable));
        for (const QString& variable : sesion.variables)
            entorno.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        QProcess otro;
        otro.setProcessEnvironment(entorno);
        // The program path comes from the TRAVESAN_PROGRAMA_COMPARTIDO macro. It receives the
        // copied database and "leer"; the test only checks its exit code and the "filas=2" line in
        // its output, within a 60-second wait.
        otro.start(QStringLiteral(TRAVESAN_PROGRAMA_COMPARTIDO), {ruta, QStringLiteral("leer")});
        ASSERT_TRUE(otro.waitForFinished(60000));
        EXPECT_EQ(otro.exitCode(), 0) << otro.readAllStandardError().toStdString();
        EXPECT_TRUE(otro.readAllStandardOutput().contains("filas=2"));
    }
}

TEST_F(DatabaseTest, EngineMessagesSpellSpanishNamesAsTheyAre)
{
    const QString carpeta = m_folder.file(QStringLiteral("Gestión Año ñ"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // Before there is an attachment the engine names the file as the client passed it (UTF-8)...
    const QString falta = carpeta + QStringLiteral("/falta.fdb");
    try {
        fb::Database::attach(falta, test::embeddedParams());
        ADD_FAILURE() << "attached a missing file";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), kMissingDatabase);
        // The message must carry the path exactly as passed, inside double quotes, right after the
        // operation name.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("I/O error during \"open\" operation for file \"") + falta + QLatin1Char('"')))
            << e.message().toStdString();
    }
    // ...inside one, the texts it raises come in the connection's ISO8859-1.
    const QString ruta = carpeta + QStringLiteral("/gestión.fdb");
    fb::Database db = fb::Database::create(ruta, test::embeddedParams());
    // SET TERM ^ lets the procedure body keep its own semicolon. The second SET TERM restores ';'.
    db.executeScript(QStringLiteral("CREATE EXCEPTION E_ANO 'El Año ñ no está abierto';\n"
                                    "SET TERM ^ ;\n"
                                    "CREATE PROCEDURE P_ANO AS BEGIN EXCEPTION E_ANO; END^\n"
                                    "SET TERM ; ^"));
    try {
        db.executeImmediate(QStringLiteral("EXECUTE PROCEDURE P_ANO"));
        ADD_FAILURE() << "the exception was not raised";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("El Año ñ no está abierto"))) << e.message().toStdString();
    }
    db.drop();
}

TEST_F(DatabaseTest, DoubleQuotedLiteralIsAString)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"hola\" FROM RDB$DATABASE")),
              QVariant(QStringLiteral("hola")));
    // The double-quoted values are inserted as strings: the row is read back with NOMBRE "Doble".
    m_db.executeImmediate(QStringLiteral("INSERT INTO CLIENTES VALUES (5, \"Doble\", \"B\")"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM CLIENTES WHERE CODIGO = 5")),
              QVariant(QStringLiteral("Doble")));
}

TEST_F(DatabaseTest, ScriptSeesEarlierObjectsAndKeepsTerminatorsInsideTextAndProcedures)
{
    // The suite's schema ran through the runner (SET GENERATOR, then GEN_ID in a later insert).
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM CLIENTES WHERE CODIGO = 11")),
              QVariant(QStringLiteral("Once")));

    m_db.executeScript(QStringLiteral(
        "CREATE TABLE NOTAS (TEXTO VARCHAR(30));\n"
        "INSERT INTO NOTAS VALUES ('uno; dos -- tres /* cuatro */');\n"
        "set term !! ;\n"
        "CREATE TRIGGER NOTAS_BI FOR NOTAS BEFORE INSERT AS\n"
        "BEGIN\n"
        "  NEW.TEXTO = UPPER(NEW.TEXTO);\n"
        "END!!\n"
        "set term ; !!\n"
        "INSERT INTO NOTAS VALUES ('cinco')"));
    fb::Transaction tr(m_db);
    tr.start();
    fb::Statement st(m_db, tr, QStringLiteral("SELECT TEXTO FROM NOTAS ORDER BY 1"));
    st.execute(tr);
    QStringList texts;
    while (st.fetch())
        texts << st.value(0).toString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("CINCO"),
                                  QStringLiteral("uno; dos -- tres /* cuatro */")}));
}

TEST_F(DatabaseTest, ScriptCommitAndRollbackStepsAndFailureUndoesSinceLastCommit)
{
    EXPECT_THROW(m_db.executeScript(QStringLiteral(
                     "SET AUTODDL ON;\n"
                     "INSERT INTO CLIENTES (CODIGO) VALUES (20);\n"
                     "ROLLBACK WORK;\n"
                     "INSERT INTO CLIENTES (CODIGO) VALUES (21);\n"
                     "commit;\n"
                     "INSERT INTO CLIENTES (CODIGO) VALUES (22);\n"
                     "INSERT INTO CLIENTES (CODIGO) VALUES (1);\n")),
                 fb::Error);
    // Trace: 20 is rolled back and 21 committed. 22 is inserted, but the insert of 1 makes the
    // script throw, and 22 is undone with it. LIST therefore returns only "21".
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(CODIGO) FROM CLIENTES WHERE CODIGO >= 20")),
              QVariant(QStringLiteral("21")));
}

TEST_F(DatabaseTest, ScriptErrorNamesTheLineAndKeepsTheCode)
{
    try {
        m_db.executeScript(QStringLiteral("CREATE TABLE A (X INTEGER);\n\n"
                                          "/* comment */ INSERT INTO NO_EXISTE VALUES (1);\n"));
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), 335544569L);   // dynamic SQL error
        EXPECT_TRUE(e.message().contains(QLatin1String("script line 3: INSERT INTO NO_EXISTE")))
            << e.message().toStdString();
    }
}

// The code, the operation and file it names, and the system's own number behind it.
TEST_F(DatabaseTest, MissingDatabaseGivesItsCodeFileAndSystemError)
{
    const QString falta = m_folder.file(QStringLiteral("no/existe.fdb"));
    try {
        fb::Database::attach(falta, test::embeddedParams());
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), kMissingDatabase);
        EXPECT_TRUE(e.message().contains(QLatin1String("existe.fdb"))) << e.what();
        // The arguments are the failed operation and the path as given. The folder "no" does not
        // exist either, so the system error is ENOENT.
        EXPECT_EQ(e.arguments(), (QStringList{QStringLiteral("open"), falta}));
        EXPECT_EQ(e.systemError(), ENOENT);
    }
}

// Whatever fails, neither the password nor the parameter list reaches the error text.
TEST_F(DatabaseTest, NoPasswordInAnyErrorText)
{
    const QString password = QStringLiteral("Cl4ve.Secreta.9");
    const QStringList params{QStringLiteral("USER_NAME=SYSDBA"),
                             QStringLiteral("PASSWORD=") + password};
    const QString server = QProcessEnvironment::systemEnvironment().value(
        QStringLiteral("TRAVESAN_FB_SERVER"), QStringLiteral("127.0.0.1/1"));
    struct Case {
        const char* name;
        QString database;
    };
    // All three attaches are expected to throw: a missing embedded file, a missing file through a
    // server, and an existing file through that server.
    const Case cases[] = {
        {"missing embedded file", m_folder.file(QStringLiteral("falta.fdb"))},
        {"server path", server + QLatin1Char(':') + m_folder.file(QStringLiteral("falta.fdb"))},
        {"server path, existing file", server + QLatin1Char(':') + m_path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fb::Database::attach(c.database, params);
            ADD_FAILURE() << "no error";
        } catch (const fb::Error& e) {
            EXPECT_NE(e.code(), 0L);
            // The password is searched for in message() and what(), and "PASSWORD=" in any letter
            // case.
            EXPECT_FALSE(e.message().contains(password)) << e.what();
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(password));
            EXPECT_FALSE(e.message().contains(QLatin1String("PASSWORD="), Qt::CaseInsensitive));
        }
    }
}

TEST_F(DatabaseTest, DropRemovesTheFile)
{
    const QString path = m_folder.file(QStringLiteral("borrar.fdb"));
    fb::Database db = fb::Database::create(path, test::embeddedParams());
    ASSERT_TRUE(QFile::exists(path));
    db.drop();
    // After drop the handle is no longer attached and the file is gone.
    EXPECT_FALSE(db.isAttached());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
