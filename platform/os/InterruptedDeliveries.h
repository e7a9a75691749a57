#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace os {

// A set of files whose delivery a crash (or a set that could not be put back) interrupted,
// as it was found and finished.
struct InterruptedSet {
    // Every final name of the set, in the set's order.
    QStringList targets;
    // true: every new file had already reached its final name, and the set was left standing;
    // false: the earlier set was put back (what lay at each name before the delivery).
    bool completed = false;
};

// Finishes what deliveries of ours into `folder` left when they were interrupted, before
// anything else is delivered there: every set record (SetRecord) no running program holds is
// finished: the earlier set put back whole, or the new set kept when all of it stood already;
// then the hidden temporary files of our interrupted deliveries (ours: unpredictable names
// of files that belong to the user, and that no running delivery holds or lists) are removed.
// Returns the sets it finished. A file it cannot put back throws FileError naming it: the
// record stays for the next time.
std::vector<InterruptedSet> recoverInterruptedDeliveries(const QString& folder);

} // namespace os
