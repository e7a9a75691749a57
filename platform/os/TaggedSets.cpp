#include "os/TaggedSets.h"

#include "os/ExclusiveFile.h"
#include "os/PendingRun.h"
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
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

TaggedSets::TaggedSets(const QString& folder, std::function<QByteArray()> tag, std::function<QByteArray()> key)
    : m_folder(taggedSetsFolder(folder)), m_tag(std::move(tag)), m_key(std::move(key))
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
}

void TaggedSets::finished() noexcept
{
    if (m_records.empty())
        return;
    const QByteArray folder = QFile::encodeName(m_folder) + '/';
    for (const auto& record : m_records) {
        // The files first: a file still carrying the key names a run whose work is not done.
        for (const SetEntry& e : record->entries())
            if (identityAt(folder + e.target) == e.newFile)
                clearPendingRun(folder + e.target);
        record->remove();
    }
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
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if ((*it)->folder() == wanted)
            return *it;
    return nullptr;
}

} // namespace os
