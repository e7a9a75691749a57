/*
 * Builds a fresh database file in a temporary folder with the MOVIMIENTOS table, then attaches to
 * it a second time through fbclient's own interface to turn forced writes off. The steps run in a
 * fixed order: create, run the script, detach, then reattach with the setting.
 */
#include "BenchDatabase.h"

#include <firebird/Interface.h>

#include "fb/Database.h"

#include <stdexcept>

BenchDatabase::BenchDatabase(const QStringList& params, const QString& fileName)
{
    // QTemporaryDir is invalid when the folder could not be made, and then there is nowhere to put
    // the file.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_path = m_dir.filePath(fileName);
    fb::Database db = fb::Database::create(m_path, params);
    db.executeScript(QStringLiteral(
        "CREATE TABLE MOVIMIENTOS (ID INTEGER NOT NULL PRIMARY KEY, CUENTA VARCHAR(12), "
        "IMPORTE NUMERIC(15,2), FECHA DATE, CONCEPTO VARCHAR(40));"));
    // Detached first, so that setForcedWritesOff's own attachment is the only one when it changes
    // the setting.
    db.detach();
    setForcedWritesOff();
}

void BenchDatabase::setForcedWritesOff()
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr,
                                                                  0);
    // This DPB carries only a user name, with no password.
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    // A force_write of 0 in the DPB switches forced writes off for this database file.
    dpb->insertInt(&st, isc_dpb_force_write, 0);
    IProvider* prov = master->getDispatcher();
    const QByteArray path = m_path.toLatin1();
    IAttachment* att = prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                            dpb->getBuffer(&st));
    att->detach(&st);
    prov->release();
    dpb->dispose();
    st.dispose();
}
