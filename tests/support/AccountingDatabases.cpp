/*
 * Builds the Firebird test databases of the accounting product: a fiscal-year database seeded with
 * its user, company, journal types and ledger accounts, and an administration database that
 * registers that fiscal year by its path and gives the user access to it. Each builder creates its
 * file from a script, runs all its inserts in one transaction, commits and detaches, so callers
 * get closed files. The helper run executes one parameterized statement and returns its first
 * value, which supplies the generator ids. createAccountingInstallation builds the fiscal year
 * first, because its path is stored in EJERCICIOS.RUTA.
 */
#include "AccountingDatabases.h"

#include "TestDatabases.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDir>
#include <QDateTime>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace test {

namespace {

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// Binds every named parameter, executes, and returns the first column of the first row: fetched
// from the cursor when the statement opened one, read directly when it has output columns but no
// cursor, otherwise a null QVariant, which is what the INSERTs give.
QVariant run(fb::Database& db, fb::Transaction& tr, const QString& sql, Values values)
{
    fb::Statement st(db, tr, sql);
    for (const auto& [name, value] : values)
        st.setParameter(QString::fromLatin1(name), value);
    st.execute(tr);
    QVariant first;
    if (st.hasOpenCursor()) {
        if (st.fetch())
            first = st.value(0);
        // The cursor is closed here, once the single row has been read.
        st.closeCursor();
    } else if (!st.columns().empty()) {
        first = st.value(0);
    }
    return first;
}

// Upper-cases the company name and turns only its blanks into underscores; other characters stay.
// For example, "Empresa Demo" with year 2022 gives "EMPRESA_DEMO_2022.GDB".
QString fileNameOf(const FiscalYearOptions& options)
{
    QString name = options.companyName.toUpper();
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name + QLatin1Char('_') + QString::number(options.year) + QStringLiteral(".GDB");
}

} // namespace

QString createFiscalYearDatabase(const TempFolder& folder, const FiscalYearOptions& options)
{
    return createFiscalYearDatabase(folder.path(), options);
}

QString createFiscalYearDatabase(const QString& folder, const FiscalYearOptions& options)
{
    // The file name comes from the company and year, so a second call with the same options in the
    // same folder targets the same path.
    const QString path = QDir(folder).filePath(fileNameOf(options));
    fb::Database db = createFromScripts(path, {QStringLiteral("ejercicio.sql")});
    fb::Transaction tr(db);
    tr.start();
    // The user id is taken from the options so that it matches the SYSDBA row written into the
    // administration database.
    run(db, tr,
        QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU, NOMBRE_USU) "
                       "VALUES (:ID, 'SYSDBA', 'ADMINISTRADOR')"),
        {{"ID", options.userId}});
    // The fiscal year is passed as text, and both period ends are passed as midnight timestamps: 1
    // January and 31 December of options.year.
    run(db, tr,
        QStringLiteral(
            "INSERT INTO EMPRESAS (NOMBRE_EMP, EJERCICIO_EMP, FECHAINICIO_EMP, FECHAFIN_EMP, "
            "NUMERODIGITOSCTA__EMP, NUMDECIMALES_EMP, ID_USUARIOALTA_EMP, FECHAALTA_EMP) "
            "VALUES (:NOMBRE, :EJERCICIO, :INICIO, :FIN, :DIGITOS, 2, :USUARIO, :ALTA)"),
        {{"NOMBRE", options.companyName},
         {"EJERCICIO", QString::number(options.year)},
         {"INICIO", QDateTime(QDate(options.year, 1, 1), QTime(0, 0))},
         {"FIN", QDateTime(QDate(options.year, 12, 31), QTime(0, 0))},
         {"DIGITOS", options.accountDigits},
         {"USUARIO", options.userId},
         {"ALTA", QDateTime(QDate(options.year, 1, 1), QTime(0, 0))}});
    // One statement text is reused for both journal types, with only the parameters changing.
    const QString journal = QStringLiteral(
        "INSERT INTO TIPODIARIO (CODIGO_TDIA, NOMBRE_TDIA, TIPODIARIO_TDIA) "
        "VALUES (:CODIGO, :NOMBRE, :TIPO)");
    run(db, tr, journal,
        {{"CODIGO", QStringLiteral("1")}, {"NOMBRE", QStringLiteral("DIARIO GENERAL")},
         {"TIPO", 0}});
    run(db, tr, journal,
        {{"CODIGO", QStringLiteral("9")}, {"NOMBRE", QStringLiteral("DIARIO DE CIERRE")},
         {"TIPO", 9}});
    const std::pair<const char*, const char*> ledger[] = {
        {"400", "PROVEEDORES"},      {"410", "ACREEDORES"},
        {"430", "CLIENTES"},         {"440", "DEUDORES"},
        {"472", "H.P. IVA SOPORTADO"}, {"473", "H.P. RETENCIONES Y PAGOS A CUENTA"},
        {"477", "H.P. IVA REPERCUTIDO"}, {"4751", "H.P. ACREEDORA POR RETENCIONES"},
        {"570", "CAJA"},             {"572", "BANCOS"},
        {"600", "COMPRAS"},          {"700", "VENTAS"}};
    for (const auto& [code, name] : ledger)
        run(db, tr,
            QStringLiteral("INSERT INTO CUENTASMAYOR (CODIGO_MAY, NOMBRE_MAY) VALUES (:C, :N)"),
            {{"C", QString::fromLatin1(code)}, {"N", QString::fromLatin1(name)}});
    // All the seed rows share this one transaction; the commit comes before detach, so the rows
    // are written before the file is closed.
    tr.commit();
    db.detach();
    return path;
}

AccountingInstallation createAccountingInstallation(const TempFolder& folder,
                                                    const FiscalYearOptions& options)
{
    return createAccountingInstallation(folder.path(), options);
}

AccountingInstallation createAccountingInstallation(const QString& folder,
                                                    const FiscalYearOptions& options)
{
    AccountingInstallation result;
    // The fiscal-year file is built and closed before the administration database is opened, and
    // its path is stored below.
    result.fiscalYear = createFiscalYearDatabase(folder, options);
    // The administration file name is fixed, so each folder holds at most one installation.
    result.administration = QDir(folder).filePath(QStringLiteral("AdministradorTevla5SQL.GDB"));
    result.userId = options.userId;
    fb::Database db = createFromScripts(result.administration, {QStringLiteral("administrador.sql")});
    fb::Transaction tr(db);
    tr.start();
    run(db, tr,
        QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU, CLAVE_USU) "
                       "VALUES (:ID, 'SYSDBA', :CLAVE)"),
        {{"ID", options.userId}, {"CLAVE", options.sysdbaKey}});
    // The next generator value is drawn first and then inserted explicitly, so the same id can be
    // reused for the fiscal-year row and the access row.
    result.companyId =
        run(db, tr, QStringLiteral("SELECT GEN_ID(GENIDEMPRESAS, 1) FROM RDB$DATABASE"), {})
            .toInt();
    // CODIGO is the company id as text: for example, id 1 gives "1".
    run(db, tr,
        QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, CODIGO, NOMBRE, EJERCICIOACTIVO) "
                       "VALUES (:ID, :CODIGO, :NOMBRE, :EJERCICIO)"),
        {{"ID", result.companyId},
         {"CODIGO", QString::number(result.companyId)},
         {"NOMBRE", options.companyName},
         {"EJERCICIO", QString::number(options.year)}});
    // Like companyId, this value comes from its own generator before the row that uses it is
    // inserted.
    result.fiscalYearId =
        run(db, tr, QStringLiteral("SELECT GEN_ID(GENIDEJERCICIOS, 1) FROM RDB$DATABASE"), {})
            .toInt();
    run(db, tr,
        QStringLiteral(
            "INSERT INTO EJERCICIOS (IDEJERCICIOS, ID_EMPRESAS, NOMBRE, RUTA, EJERCICIO, "
            "FECHAINICIO, FECHAFINAL, MESAPERTURA) "
            "VALUES (:ID, :EMPRESA, :NOMBRE, :RUTA, :EJERCICIO, :INICIO, :FIN, 1)"),
        {{"ID", result.fiscalYearId},
         {"EMPRESA", result.companyId},
         {"NOMBRE", options.companyName + QLatin1Char(' ') + QString::number(options.year)},
         {"RUTA", result.fiscalYear},
         {"EJERCICIO", QString::number(options.year)},
         {"INICIO", QDateTime(QDate(options.year, 1, 1), QTime(0, 0))},
         {"FIN", QDateTime(QDate(options.year, 12, 31), QTime(0, 0))}});
    // This access row ties the user to the new company and fiscal year by the ids obtained above.
    run(db, tr,
        QStringLiteral("INSERT INTO USUARIOSACCESO (ID_USUARIO_USUA, ID_EMPRESA_USUA, "
                       "ID_EJERCICIO_USUA) VALUES (:USUARIO, :EMPRESA, :EJERCICIO)"),
        {{"USUARIO", options.userId},
         {"EMPRESA", result.companyId},
         {"EJERCICIO", result.fiscalYearId}});
    tr.commit();
    db.detach();
    return result;
}

// Uses its own transaction on a database the caller has already attached, and leaves that database
// attached afterwards.
int addAuxiliaryAccount(fb::Database& fiscalYear, const QString& code, const QString& name)
{
    fb::Transaction tr(fiscalYear);
    tr.start();
    // The id is reserved from the generator and returned to the caller, so it can be referenced
    // without a later lookup.
    const int id = run(fiscalYear, tr,
                       QStringLiteral("SELECT GEN_ID(GENIDCUENTASAUXILIARES, 1) FROM RDB$DATABASE"),
                       {})
                       .toInt();
    run(fiscalYear, tr,
        QStringLiteral("INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, "
                       "NOMBRE_CTA) VALUES (:ID, :CODIGO, :NOMBRE)"),
        {{"ID", id}, {"CODIGO", code}, {"NOMBRE", name}});
    tr.commit();
    return id;
}

} // namespace test
