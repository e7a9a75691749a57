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
std::vector<InterruptedSet> recoverInterruptedDeliveries(const DeliveryLock& lock);

} // namespace os
