#pragma once

#include "os/ExclusiveFile.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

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

// The small durable record of a set being put in place, written in the set's folder before the
// first rename and removed once the whole set stands: a crash between the renames leaves it
// behind, and the next delivery into the folder finds and finishes the set
// (recoverInterruptedDeliveries). While the object lives its file is locked, so no other
// program takes the set for an interrupted one.
// The set of a run whose work goes on once the set stands (its documents marked) carries the
// run's tag, and its record stays, marked placed, until that work is done: a run that dies
// before leaves it, and the next delivery finishes the run (TaggedSets).
class SetRecord {
public:
    // Writes the record and makes it durable (the file and the folder synced). Throws FileError
    // naming `folder`.
    SetRecord(const QString& folder, const std::vector<SetEntry>& entries, const QByteArray& runTag = {});
    // Closes the record; its file stays unless remove() was called.
    ~SetRecord();
    SetRecord(const SetRecord&) = delete;
    SetRecord& operator=(const SetRecord&) = delete;

    // The whole set stands, its run's work still to come: said in the record, durably (as far
    // as the folder allows: a record that cannot say it is still finished by the identities of
    // the files at their names).
    void markPlaced() noexcept;
    // The whole set stands (and its run's work is done): the record goes.
    void remove() noexcept;

private:
    QByteArray m_path;
    QString m_folder;
    int m_fd = -1;
};

// What a whole record says.
struct SetRecordContents {
    std::vector<SetEntry> entries;
    // The tag of the run the set belongs to; empty for a set of no run (or an earlier version's).
    QByteArray runTag;
    // The whole set stood once (markPlaced).
    bool placed = false;
};

// Whether a bare name is one a SetRecord is written under.
bool isSetRecordName(const QByteArray& name);
// The contents of a record; nothing when they are not a whole record (cut short by a crash
// while being written, or not one of ours).
std::optional<SetRecordContents> parseSetRecord(const QByteArray& contents);

} // namespace os
