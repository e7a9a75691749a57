/*
 * Calls one stored procedure by name. The name is trimmed, upper-cased and checked, and the
 * parameter list is read once from the procedure's metadata rows. Prepare builds an EXECUTE
 * PROCEDURE text with a placeholder for each non-output parameter. ExecProc fills those
 * placeholders from the parameter values, executes, and copies each non-input parameter from the
 * result column of the same name. Changing the name, or losing the transaction or its statements,
 * frees the prepared statement.
 */
#include "db/IBStoredProc.h"

#include "db/Error.h"
#include "db/IBDatabase.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QRegularExpression>

namespace db {

namespace {

// The procedure name is written into the statement text, so only plain identifiers pass.
bool isIdentifier(const QString& name)
{
    // A letter first, then letters, digits, underscore or $; names arrive upper-cased, so
    // 'get_rate' passes as GET_RATE while a quoted or spaced name is refused.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch();
}

} // namespace

IBStoredProc::IBStoredProc() = default;

IBStoredProc::~IBStoredProc()
{
    m_statement.reset();
}

void IBStoredProc::SetStoredProcName(const QString& name)
{
    const QString upper = name.trimmed().toUpper();
    // Compared after trimming and upper-casing, so ' proc ' after 'PROC' keeps the prepared
    // statement and the parameters.
    if (upper == m_name)
        return;
    // An empty name is accepted and leaves no procedure set.
    if (!upper.isEmpty() && !isIdentifier(upper))
        throw Error(QStringLiteral("Invalid procedure name '%1'").arg(name));
    UnPrepare();
    m_name = upper;
    // The values go with the list; the next GetParams reads the list again from metadata.
    m_params.Clear();
    m_paramsBuilt = false;
}

Params& IBStoredProc::GetParams()
{
    if (!m_paramsBuilt && !m_name.isEmpty())
        buildParams();
    return m_params;
}

void IBStoredProc::buildParams()
{
    IBTransaction* transaction = activeTransaction();
    fb::Statement query(Database()->handle(), transaction->handle(),
                        QStringLiteral("SELECT RDB$PARAMETER_NAME, RDB$PARAMETER_TYPE "
                                       "FROM RDB$PROCEDURE_PARAMETERS "
                                       "WHERE RDB$PROCEDURE_NAME = :NAME "
                                       "ORDER BY RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"));
    query.setParameter(QStringLiteral("NAME"), m_name);
    query.execute(transaction->handle());
    Params built;
    while (query.fetch()) {
        // Trimmed because the name column may carry trailing blanks.
        const QString name = query.value(0).toString().trimmed();
        // Type 1 is taken as an output; any other value as an input.
        const bool output = query.value(1).toInt() == 1;
        Param& p = built.Add(name, output ? ParamDirection::Output : ParamDirection::Input);
        // A value already held under a name that remains is carried over.
        if (const Param* existing = m_params.FindParam(name))
            p.SetValue(existing->Value());
    }
    // Swapped in only after the whole read succeeded, so a failing query leaves the old list in
    // place.
    m_params.Clear();
    for (int i = 0; i < built.Count(); ++i)
        m_params.Add(built[i].Name(), built[i].Direction()).SetValue(built[i].Value());
    m_paramsBuilt = true;
}

void IBStoredProc::Prepare()
{
    IBTransaction* transaction = activeTransaction();
    if (m_statement)
        return;
    if (m_name.isEmpty())
        throw Error(QStringLiteral("Stored procedure name is missing"));
    // Builds the parameters if needed, so the input list below is complete.
    GetParams();
    QStringList inputs;
    for (int i = 0; i < m_params.Count(); ++i) {
        if (m_params[i].Direction() != ParamDirection::Output)
            inputs.append(QLatin1Char(':') + m_params[i].Name());
    }
    QString sql = QStringLiteral("EXECUTE PROCEDURE ") + m_name;
    if (!inputs.isEmpty())
        sql += QLatin1Char('(') + inputs.join(QStringLiteral(", ")) + QLatin1Char(')');
    m_statement = std::make_unique<fb::Statement>(Database()->handle(), transaction->handle(), sql);
}

void IBStoredProc::UnPrepare()
{
    m_statement.reset();
}

bool IBStoredProc::Prepared() const
{
    return m_statement && m_statement->isPrepared();
}

void IBStoredProc::ExecProc()
{
    Prepare();
    IBTransaction* transaction = activeTransaction();
    for (int i = 0; i < m_params.Count(); ++i) {
        const Param& p = m_params[i];
        // Any direction but Output is sent here, and any but Input is read back below, so a
        // direction that is neither goes both ways.
        if (p.Direction() != ParamDirection::Output)
            m_statement->setParameter(p.Name(), p.Value());
    }
    m_statement->execute(transaction->handle());
    for (int i = 0; i < m_params.Count(); ++i) {
        Param& p = m_params[i];
        if (p.Direction() == ParamDirection::Input)
            continue;
        const int column = m_statement->columnIndex(p.Name());
        // A parameter without a matching result column keeps its old value; a null column gives an
        // empty QVariant.
        if (column >= 0)
            p.SetValue(m_statement->isNull(column) ? QVariant() : m_statement->value(column));
    }
    m_statement->closeCursor();
}

void IBStoredProc::transactionLost()
{
    m_statement.reset();
    unregister();
}

void IBStoredProc::statementsInvalid()
{
    m_statement.reset();
}

} // namespace db
