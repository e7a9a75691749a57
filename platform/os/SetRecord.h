#pragma once

#include "os/ExclusiveFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QCryptographicHash;

namespace os {

// One file of a set being put in place, by bare (encoded) names in the set's folder: the final
// name, the temporary file that replaces it, and where what lay there is set aside (empty when
// nothing lay there), with the identities that tell the new and the earlier file apart wherever
// a crash left them.
struct SetEntry {
    QByteArray target;
    QByteArray temporary;
    QByteArray aside;
    FileIdentity newFile;
    std::optional<FileIdentity> earlierFile;
};

// The small durable record of a set being put in place, in the set's folder from before the
// first rename until the whole set stands: a crash between the renames leaves it behind, and the
// next delivery into the folder finds and finishes the set (recoverInterruptedDeliveries). While
// the object lives its file is locked, so no other program takes the set for an interrupted one.
// The set of a run whose work goes on once the set stands (its documents marked) carries the
// run's tag, and its record stays, marked placed, until that work is done: a run that dies
// before leaves it, and the next delivery finishes the run (TaggedSets).
// The record opens with the set's final names and the run's key (what TaggedSets gives), each on
// a short line of its own, so that a record damaged since (cut, changed) still tells which files
// and which run it was of (readDamagedSetRecord).
// The record is written in two steps, so that the folder's hold does not grow with the tag: the
// names and the tag first, synced, before the folder is taken, under a name no recovery reads as a record
// (a crash then leaves a leftover that the next recovery removes); then, under the folder's lock,
// the set's entries and a checksum of the whole, and the record takes its name. A record is
// thus whole from the moment it bears its name: one that does not read whole was damaged since.
// It is readable by the folder's group (shareFileLikeFolder), so that another user of the folder
// can finish the run.
class SetRecord {
public:
    // Writes the record's start (the set's final names `targets`, bare; `runKey` and `runTag`,
    // when given) and makes it durable. Throws FileError naming `folder`.
    SetRecord(const QString& folder, const QList<QByteArray>& targets, const QByteArray& runTag = {},
              const QByteArray& runKey = {});
    // Closes the record; its file stays once complete unless remove() was called.
    ~SetRecord();
    SetRecord(const SetRecord&) = delete;
    SetRecord& operator=(const SetRecord&) = delete;

    // Under the folder's lock, before the first rename: the set's entries end the record, which
    // takes its name, durably. Throws FileError naming the folder.
    void complete(const std::vector<SetEntry>& entries);
    // The whole set stands, its run's work still to come: said in the record, durably (as far
    // as the folder allows: a record that cannot say it is still finished by what its renames
    // left in the folder).
    void markPlaced() noexcept;
    // The whole set stands (and its run's work is done): the record goes.
    void remove() noexcept;
    // The entries the record was completed with.
    const std::vector<SetEntry>& entries() const { return m_entries; }

private:
    QByteArray m_path;
    QString m_folder;
    std::unique_ptr<QCryptographicHash> m_checksum;
    std::vector<SetEntry> m_entries;
    bool m_complete = false;
    int m_fd = -1;
};

// What a whole record says.
struct SetRecordContents {
    std::vector<SetEntry> entries;
    // The tag of the run the set belongs to; empty for a set of no run (or an earlier version's).
    QByteArray runTag;
    // The key of the run (TaggedSets); empty when none was given (or an earlier version's).
    QByteArray runKey;
    // The whole set stood once (markPlaced).
    bool placed = false;
};

// What a record that does not read whole still tells, as far as it can be read.
struct DamagedSetRecord {
    QStringList targets;
    QByteArray runKey;
};

// Whether a bare name is one a SetRecord is written under, once complete.
bool isSetRecordName(const QByteArray& name);
// Whether a bare name is one a SetRecord starts under, before it is complete.
bool isUnfinishedSetRecordName(const QByteArray& name);
// The contents of a record; nothing when they are not a whole record of ours (cut, changed).
std::optional<SetRecordContents> parseSetRecord(const QByteArray& contents);
// What the start (or all) of a record that does not read whole still tells: the final names and
// the run's key from its opening lines, or, for an earlier version's record, the names of the
// entries that can be read.
DamagedSetRecord readDamagedSetRecord(const QByteArray& contents);

} // namespace os
