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
    // The tag of the run whose set it is (TaggedSets), when the set stands and the run's work
    // after it was not done: its record then stays, at `record`, until the caller has done that
    // work (removeSetRecord). Empty otherwise (the record is gone).
    QByteArray runTag;
    QString record;
};

// Finishes what deliveries of ours into the folder of `lock` left when they were interrupted,
// before anything else is delivered there; only the holder of the folder's lock may, so that no
// running delivery is taken for an interrupted one. Every set record (SetRecord) no running
// program holds is finished: the earlier set put back whole, or the new set kept when all of it
// stood already (a record of an earlier version of the program, whose names carry no mark, is
// finished the same way); then the temporary files of our interrupted deliveries are removed:
// files of the user's with the program's mark in their name (unpredictableName) that no running
// delivery holds or lists. A user's own hidden files are never removed, whatever their names
// look like, nor a record too large to be one of ours.
// Returns the sets it finished. A file it cannot put back throws FileError naming it: the
// record stays for the next time.
// A standing set of a run (runTag) is left at its names, whatever lies there now when its
// record says it stood whole (an accounting program may have taken its files since).
std::vector<InterruptedSet> recoverInterruptedDeliveries(const DeliveryLock& lock);

// The work of the run of a set that `recoverInterruptedDeliveries` found is done: its record
// goes (and the folder is synced). Only the holder of the folder's lock may.
void removeSetRecord(const DeliveryLock& lock, const QString& record);

} // namespace os
