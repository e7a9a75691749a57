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
// The earlier files are gathered first in a hidden folder of the folder's own (a second link to
// each, or, on a file system without links or for files that cannot be linked, the file moved
// there), which shows under the subfolder's name, in one rename, once the new set stands: the
// subfolder is whole or not there at all. A failure puts the earlier set back at its names; a
// crash leaves the hidden folder, which the next delivery finishes with the rest of what the
// crash left (finishInterruptedKeeping).
// The subfolder gets the folder's group and rights (shareFolderLikeFolder), whatever the umask
// of the user delivering: whoever could read the earlier files in the folder reads them there.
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

    // The subfolder holding the earlier set (once finished; its name until then); empty when
    // nothing was kept.
    const QString& where() const { return m_where; }
    // The names whose files were kept, in the order given.
    const QStringList& kept() const { return m_kept; }
    // The new set failed (and the earlier set is back at its names): the subfolder goes.
    void putBack() noexcept;
    // The new set stands: the subfolder shows (where() names it: the next free name when its own
    // was taken meanwhile), an earlier file still at a name the new set did not take leaves it
    // (it is kept, and does not belong beside the new set), and each file now at the names is
    // recorded as delivered by the run (`label`: how its subfolder is named when a later set
    // keeps it). A file system that keeps no record leaves the set unknown; nothing fails.
    void finish(const QString& label) noexcept;

private:
    struct Kept {
        QString name;
        FileIdentity identity;
        bool linked = false;   // a second link in the hidden folder; else moved there
    };

    QString m_folder;
    QStringList m_names;
    QString m_run;
    QString m_label;
    QString m_where;
    QString m_gathering;   // the hidden folder until the subfolder shows
    std::vector<Kept> m_files;
    QStringList m_kept;
};

// An earlier set whose keeping a crash interrupted once the delivery's own set stood: shown whole
// in a subfolder of its own (`where`), with its files.
struct InterruptedKeeping {
    QString where;
    QStringList files;
};

// Finishes what a crash left of KeptSets in `folder` (after the interrupted sets were finished,
// recoverInterruptedDeliveries, and before a new KeptSet; only under the folder's lock): an
// earlier set goes back to its names, as if nothing had been kept, when nothing else took them
// (its delivery's own set did not stand, and was taken away); else it is shown in a subfolder
// named after its run (or `unknownRun`), and returned so that a notice names where. Best effort:
// what cannot be moved stays hidden for the next time.
std::vector<InterruptedKeeping> finishInterruptedKeeping(const QString& folder, const QString& unknownRun);

} // namespace os
