/*
 * Keeps a process-wide list of live TaggedSets, each added by its constructor and dropped by its
 * destructor, so that taggedSetsFor can find the run for a folder. Folders are compared after
 * conversion to a cleaned absolute path. keep marks a record placed and holds it, and finished
 * removes every held record and syncs the folder.
 */
#include "os/TaggedSets.h"

#include "os/ExclusiveFile.h"
#include "os/SetRecord.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace os {

namespace {

std::vector<TaggedSets*>& runningTaggedSets()
{
    static std::vector<TaggedSets*> runs;
    return runs;
}

QString taggedSetsFolder(const QString& folder)
{
    // Different spellings of one folder, such as "out/" and "x/../out", normalise to the same
    // absolute path and so compare equal.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

TaggedSets::TaggedSets(const QString& folder, std::function<QByteArray()> tag, std::function<QByteArray()> key,
                       std::function<void(const std::vector<PlacingFile>&)> placing, std::function<void()> placed)
    : m_folder(taggedSetsFolder(folder)), m_tag(std::move(tag)), m_key(std::move(key)), m_placing(std::move(placing)),
      m_placed(std::move(placed))
{
    runningTaggedSets().push_back(this);
}

TaggedSets::~TaggedSets()
{
    auto& runs = runningTaggedSets();
    runs.erase(std::remove(runs.begin(), runs.end(), this), runs.end());
}

void TaggedSets::keep(std::unique_ptr<SetRecord> record)
{
    record->markPlaced();
    m_records.push_back(std::move(record));
    if (m_placed)
        m_placed();
}

void TaggedSets::finished() noexcept
{
    if (m_records.empty())
        return;
    for (const auto& record : m_records)
        record->remove();
    m_records.clear();
    try {
        syncFolder(m_folder);
    } catch (...) {
        // A record the folder did not sync away is found again and seen finished.
    }
}

TaggedSets* taggedSetsFor(const QString& folder)
{
    const QString wanted = taggedSetsFolder(folder);
    const auto& runs = runningTaggedSets();
    // Searched from the back, so the one created most recently for the folder wins.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if ((*it)->folder() == wanted)
            return *it;
    return nullptr;
}

} // namespace os
