/*
 * Runs an isql-style script on an attached database in one transaction. COMMIT and ROLLBACK steps
 * end and restart it, and each DDL statement commits it at once. A failing statement is rethrown
 * with its script line and, unless it may hold a password, its first line. Whatever is still open
 * at the end is committed.
 */
#include <firebird/Interface.h>

#include "fb/Database.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/ScriptSplitter.h"
#include "fb/Transaction.h"

namespace fb {

using namespace Firebird;

namespace {

// Where a failing script statement is; its text is left out when it may carry a password
// (CREATE USER ... PASSWORD).
QString describe(const detail::ScriptStep& step)
{
    QString where = QStringLiteral("script line %1").arg(step.line);
    if (step.sql.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive))
        return where;
    QString first = step.sql.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (first.size() > 120)
        first = first.left(120) + QStringLiteral("...");
    return where + QStringLiteral(": ") + first;
}

void runStatement(IAttachment* att, Transaction& tr, const detail::ScriptStep& step)
{
    detail::StatusHolder holder;
    CheckStatusWrapper st(holder.get());
    const QByteArray text = detail::toDb(step.sql);
    // Length 0 has the engine read the text up to its terminating null; it is prepared in SQL
    // dialect 1, with its type fetched together with the prepare.
    detail::Ref<IStatement> stmt(att->prepare(&st, tr.impl()->transaction.get(), 0,
                                              text.constData(), 1,
                                              IStatement::PREPARE_PREFETCH_TYPE));
    detail::check(st);
    const unsigned type = stmt->getType(&st);
    detail::check(st);
    // Script statements are given no parameters and their output is not read, so neither metadata
    // nor buffers are passed.
    stmt->execute(&st, tr.impl()->transaction.get(), nullptr, nullptr, nullptr, nullptr);
    detail::check(st);
    detail::endWith(stmt, st, [](IStatement* p, CheckStatusWrapper* s) { p->free(s); });
    // Metadata changes take effect at commit: later statements must see the new objects.
    if (type == isc_info_sql_stmt_ddl) {
        tr.commit();
        tr.start();
    }
}

} // namespace

void Database::executeScript(const QString& script)
{
    if (!isAttached())
        throw UsageError(QStringLiteral("executeScript: database not attached"));
    Transaction tr(*this);
    tr.start();
    for (const detail::ScriptStep& step : detail::splitScript(script)) {
        try {
            switch (step.kind) {
            case detail::ScriptStep::Kind::Commit:
                tr.commit();
                tr.start();
                break;
            case detail::ScriptStep::Kind::Rollback:
                tr.rollback();
                tr.start();
                break;
            case detail::ScriptStep::Kind::Sql:
                runStatement(m_impl->attachment.get(), tr, step);
                break;
            }
        } catch (const Error& e) {
            // The code, arguments and system error of the failure are kept; only the message gains
            // the step's location.
            throw Error(e.code(), e.message() + QStringLiteral("\n(") + describe(step) + QLatin1Char(')'),
                        e.arguments(), e.systemError());
        }
    }
    tr.commit();
}

} // namespace fb
