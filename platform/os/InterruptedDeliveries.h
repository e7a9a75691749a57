#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace os {

class DeliveryLock;

// A set of files whose delivery a crash (or a set that could not be put back) interrupted,
// as it was found and finished.
struct InterruptedSet {
    // Every final name of the set, in the set's order.
    QStringList targets;
    // true: every new file had already reached its final name, and the set was left standing;
    // false: the earlier set was put back (what lay at each name before the delivery).
    bool completed = false;
    // Not completed, and an earlier file went back to its name (else the names are as before the
    // delivery: nothing lay there).
    bool restoredEarlier = false;
    // The tag of the run whose set it is (TaggedSets), when the set stands and the run's work
    // after it was not done: its record then stays, at `record`, until the caller has done that
    // work (removeSetRecord). Empty otherwise (the record is gone).
    QByteArray runTag;
    QString record;
    // Why a record found could not be followed; the set is then left as it stands, and its
    // record stays, at `record`, for the caller to tell and remove (removeSetRecord). `targets`
    // then names what the record still shows of its files (maybe nothing).
    enum class Fault {
        None,
        Damaged,    // it does not read whole (cut, changed)
        TooLarge,   // far larger than any record of ours
        Unreadable, // another user's, and this user may not read it
        NotAFile    // a link, a pipe or a folder stands at its name
    };
    Fault fault = Fault::None;
    // The user the record belongs to (Unreadable).
    QString owner;
    // The key of the set's run, as the record gives it (SetRecord; maybe from a damaged one).
    QByteArray runKey;
};

// Finishes what deliveries of ours into the folder of `lock` left when they were interrupted,
// before anything else is delivered there; only the holder of the folder's lock may, so that no
// running delivery is taken for an interrupted one. Every set record (SetRecord) no running
// program holds is finished, whichever user of the folder wrote it: the earlier set put back
// whole, or the new set kept when all of it stood already (a record of an earlier version of the
// program, whose names carry no mark, is finished the same way). A set stood whole once every
// new file left its temporary name and no earlier file is back at its name: whatever lies at
// the names now (an accounting program may have taken the files, another delivery kept them
// aside). Another user's record replaces or removes only files of that user's.
// A record that cannot be followed (damaged, too large, unreadable) is returned untouched, with
// its fault: nothing it may list is touched, so that the caller can tell it.
// Then the leftovers of our interrupted deliveries are removed: files of the user's with the
// program's mark in their name (unpredictableName) that no running delivery holds or lists, and
// the starts of records that never became whole (of any user: nothing was put in place with
// them). A user's own hidden files are never removed, whatever their names look like.
// Returns the sets it found. A file it cannot put back throws FileError naming it: the record
// stays for the next time.
// A standing set of a run (runTag) is left at its names, and its record stays for the caller.
std::vector<InterruptedSet> recoverInterruptedDeliveries(const DeliveryLock& lock);

// The work of the run of a set that `recoverInterruptedDeliveries` found is done: its record
// goes (and the folder is synced); whatever stands at a record's name that is no file (a link,
// a pipe, an empty folder) goes too. Only the holder of the folder's lock may.
void removeSetRecord(const DeliveryLock& lock, const QString& record);

} // namespace os
