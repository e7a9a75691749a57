#pragma once

#include "os/ExclusiveFile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace os {

// The set standing at the fixed names of a set (an accounting program's import files) before a
// new set takes those names, kept whole where a person finds it: in a new subfolder of the
// folder, named after the run that delivered it. A set not yet imported is never lost to a
// later run. Only under the folder's DeliveryLock.
// The subfolder gets a second link to each earlier file before the new set is put in place, so
// that a failure or a crash in between (which puts the earlier set back at its names) loses
// nothing; on a file system without links the earlier files are moved there instead.
// Which run delivered a set is recorded on its files (an extended attribute, "user.travesan.
// traspaso"); where the folder's file system keeps none, a set's run is unknown and it is kept
// under the name given for that case.
class KeptSet {
public:
    // `names`: every fixed name of the set (bare names in `folder`); `run`: the run delivering now
    // (a key no other run has). Nothing is kept when no file stands at those names, or when they
    // hold the set this same run delivered there. Otherwise every file standing there goes into
    // a new subfolder named after the run recorded on those files, or `unknownRun`; a subfolder
    // of that name already there makes it " (2)", " (3)"... Throws FileError when the subfolder
    // cannot be made or a file cannot be kept (the folder is as it was then).
    KeptSet(const QString& folder, const QStringList& names, const QString& run, const QString& unknownRun);
    KeptSet(const KeptSet&) = delete;
    KeptSet& operator=(const KeptSet&) = delete;

    // The subfolder holding the earlier set; empty when nothing was kept.
    const QString& where() const { return m_where; }
    // The names whose files were kept, in the order given.
    const QStringList& kept() const { return m_kept; }
    // The new set failed (and the earlier set is back at its names): the subfolder goes.
    void putBack() noexcept;
    // The new set stands: an earlier file still at a name the new set did not take leaves it
    // (it is kept, and does not belong beside the new set), and each file now at the names is
    // recorded as delivered by the run (`label`: how its subfolder is named when a later set
    // keeps it). A file system that keeps no record leaves the set unknown; nothing fails.
    void finish(const QString& label) noexcept;

private:
    struct Kept {
        QString name;
        FileIdentity identity;
        bool linked = false;   // a second link in the subfolder; else moved there
    };

    QString m_folder;
    QStringList m_names;
    QString m_run;
    QString m_where;
    std::vector<Kept> m_files;
    QStringList m_kept;
};

} // namespace os
