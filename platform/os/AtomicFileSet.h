#pragma once

#include "os/FileOperations.h"

#include <functional>
#include <vector>

namespace os {

class AtomicFile;

// Puts several files of one folder in place as one set: every file is finished first (the
// targets untouched if any fails); then a durable record of the set is written in the folder
// (SetRecord: its start, with the tag of a run, before the folder is taken; the set's entries
// once it is held); then, in the order given, what lies at each target is moved aside and the new
// file renamed there; then the folder is synced and the record removed, and the earlier files
// leave their names; their space is freed once the folder is let go, on a thread of its own
// (freeing a large file takes long: the folder's hold does not grow with the set). When the n-th rename
// fails, the n-1 targets already replaced get back what they held (a target that held nothing
// is removed again) and the rest were never touched: the folder holds the earlier set and no
// new or temporary file. A crash between the renames leaves the record, and the next delivery
// into the folder puts the earlier set back (recoverInterruptedDeliveries).
// The set is put in place under the folder's DeliveryLock (holdFolderForPlacing): the one this
// process holds, or the delivery's DeferredDeliveryLock taken now (its files are written by
// then), else one taken for the set alone (waiting up to a minute; FolderBusy when another
// delivery keeps the folder longer).
// Throws FileError naming the target that failed, or SetNotRestored when the earlier set could
// not be put back whole. Two targets that name one file (also when they differ only in case) are
// a caller's mistake: std::invalid_argument, before anything is written.
void commitAll(const std::vector<AtomicFile*>& files);

// What a final name of a set holds after a set that could not be put back.
enum class TargetHolds { NewFile, EarlierFile, Nothing, SomethingElse };
struct TargetState {
    QString target;
    TargetHolds holds = TargetHolds::Nothing;
    // Where the target's earlier file lies when it is not back at its name; empty otherwise.
    QString earlierFileAside;
};

// A set that failed and whose earlier files could not all be put back (the folder made
// read-only, renamed or replaced in between): the failure itself (path() and code() of the
// target that failed) and what every target of the set now holds. The record of the set stays
// in the folder, so the next delivery there tries again to put the earlier set back.
class SetNotRestored : public FileError {
public:
    SetNotRestored(const FileError& failure, std::vector<TargetState> states);
    const std::vector<TargetState>& states() const { return m_states; }

private:
    std::vector<TargetState> m_states;
};

// Tests only: called before every rename of a set and once after its last one (to crash the
// process there, or to change the folder in between). Empty in the program.
void setRenameHookForTests(std::function<void()> hook);

} // namespace os
