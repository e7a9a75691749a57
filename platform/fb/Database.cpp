#include <firebird/Interface.h>

#include "fb/Database.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/ScriptSplitter.h"

#include <QByteArray>

namespace fb {

using namespace Firebird;

namespace {

constexpr int kDialect = 1;

// Disposed holder of a parameter-block builder.
struct XpbHolder {
    IXpbBuilder* xpb;
    ~XpbHolder() noexcept { xpb->dispose(); }
};

// Builds the attachment parameter block from "NAME=value" entries. Only the entries this layer
// understands are used; the connection character set is always ISO8859_1 because that is how
// text crosses the boundary. The block's own strings (the file name passed beside it, user,
// password, role) are UTF-8 and say so: without isc_dpb_utf8_filename the client reads them in
// the process's locale, and a folder named "Gestión Año ñ" fails to transliterate. With it, the
// client still hands the file name on in the process's character type (fb/FileNameCharacters.h).
void fillDpb(IXpbBuilder* dpb, CheckStatusWrapper& st, const QStringList& params)
{
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    detail::check(st);
    for (const QString& entry : params) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = entry.left(eq).trimmed().toLower();
        const QByteArray value = entry.mid(eq + 1).toUtf8();
        if (key == QLatin1String("user_name") || key == QLatin1String("user"))
            dpb->insertString(&st, isc_dpb_user_name, value.constData());
        else if (key == QLatin1String("password"))
            dpb->insertString(&st, isc_dpb_password, value.constData());
        else if (key == QLatin1String("sql_role_name") || key == QLatin1String("role"))
            dpb->insertString(&st, isc_dpb_sql_role_name, value.constData());
        else if (key == QLatin1String("force_write"))
            dpb->insertInt(&st, isc_dpb_force_write, value.trimmed() == "0" ? 0 : 1);
        else
            continue;
        detail::check(st);
    }
    dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
    detail::check(st);
    dpb->insertInt(&st, isc_dpb_sql_dialect, kDialect);
    detail::check(st);
}

// fbclient reads "name:path" as a server's database wherever the ":" stands; a local path
// cannot have one.
void refuseColonInLocalPath(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')) && name.contains(QLatin1Char(':')))
        throw ColonInLocalPath(name);
}

} // namespace

Database::Database() = default;

Database::~Database() noexcept
{
    if (!m_impl)
        return;
    CheckStatusWrapper st(m_impl->status.get());
    detail::endQuietly(m_impl->attachment, st, [](IAttachment* a, CheckStatusWrapper* s) {
        a->detach(s);
    });
}

Database::Database(Database&&) noexcept = default;

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        Database old(std::move(*this));
        m_impl = std::move(other.m_impl);
        m_name = std::move(other.m_name);
    }
    return *this;
}

Database Database::attach(const QString& name, const QStringList& params)
{
    refuseColonInLocalPath(name);
    Database db;
    db.m_impl = std::make_unique<Impl>();
    db.m_name = name;
    CheckStatusWrapper st(db.m_impl->status.get());
    XpbHolder dpb{detail::master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB,
                                                                       nullptr, 0)};
    detail::check(st);
    fillDpb(dpb.xpb, st, params);
    IProvider* dispatcher = detail::master()->getDispatcher();
    const QByteArray path = name.toUtf8();
    IAttachment* att = dispatcher->attachDatabase(&st, path.constData(), dpb.xpb->getBufferLength(&st),
                                                  dpb.xpb->getBuffer(&st));
    dispatcher->release();
    detail::check(st);
    db.m_impl->attachment = detail::Ref<IAttachment>(att);
    return db;
}

Database Database::create(const QString& name, const QStringList& params, int pageSize)
{
    refuseColonInLocalPath(name);
    Database db;
    db.m_impl = std::make_unique<Impl>();
    db.m_name = name;
    CheckStatusWrapper st(db.m_impl->status.get());
    XpbHolder dpb{detail::master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB,
                                                                       nullptr, 0)};
    detail::check(st);
    fillDpb(dpb.xpb, st, params);
    dpb.xpb->insertInt(&st, isc_dpb_page_size, pageSize);
    detail::check(st);
    dpb.xpb->insertString(&st, isc_dpb_set_db_charset, "ISO8859_1");
    detail::check(st);
    IProvider* dispatcher = detail::master()->getDispatcher();
    const QByteArray path = name.toUtf8();
    IAttachment* att = dispatcher->createDatabase(&st, path.constData(), dpb.xpb->getBufferLength(&st),
                                                  dpb.xpb->getBuffer(&st));
    dispatcher->release();
    detail::check(st);
    db.m_impl->attachment = detail::Ref<IAttachment>(att);
    return db;
}

bool Database::isAttached() const
{
    return m_impl && m_impl->attachment;
}

void Database::detach()
{
    if (!isAttached())
        return;
    CheckStatusWrapper st(m_impl->status.get());
    detail::endWith(m_impl->attachment, st, [](IAttachment* a, CheckStatusWrapper* s) {
        a->detach(s);
    });
}

void Database::cancelOperation() const noexcept
{
    if (!isAttached())
        return;
    // A status of its own: the attachment's is the calling thread's.
    detail::StatusHolder status;
    CheckStatusWrapper st(status.get());
    m_impl->attachment->cancelOperation(&st, fb_cancel_raise);
    st.clearException();
}

void Database::drop()
{
    if (!isAttached())
        throw UsageError(QStringLiteral("drop: database not attached"));
    CheckStatusWrapper st(m_impl->status.get());
    detail::endWith(m_impl->attachment, st, [](IAttachment* a, CheckStatusWrapper* s) {
        a->dropDatabase(s);
    });
}

void Database::executeImmediate(const QString& sql)
{
    if (!isAttached())
        throw UsageError(QStringLiteral("executeImmediate: database not attached"));
    Transaction tr(*this);
    tr.start();
    CheckStatusWrapper st(m_impl->status.get());
    const QByteArray text = detail::toDb(sql);
    m_impl->attachment->execute(&st, tr.impl()->transaction.get(), 0, text.constData(), kDialect,
                                nullptr, nullptr, nullptr, nullptr);
    detail::check(st);
    tr.commit();
}

} // namespace fb
