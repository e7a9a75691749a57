#pragma once

#include <vector>

namespace os {

class AtomicFile;

// Puts several files in place as one set: every file is finished first (the targets untouched
// if any fails), then, in the order given, what lies at each target is moved aside and the new
// file renamed there. When the n-th rename fails, the n-1 targets already replaced get back what
// they held (a target that held nothing is removed again) and the rest were never touched: the
// folder holds the earlier set and no new or temporary file. Throws FileError naming the target
// that failed. An earlier file that cannot be put back (a rare second failure) is kept under
// its hidden second name, never deleted.
void commitAll(const std::vector<AtomicFile*>& files);

} // namespace os
