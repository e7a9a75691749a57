#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace os {

class SetRecord;

// One file of a set about to take its name: its final and its temporary path.
struct PlacingFile {
    QString target;
    QString temporary;
};

// A run whose work goes on once its files stand in `folder` (its documents marked posted):
// while the object lives, every set this process puts in place there (commitAll) carries the
// run's tag in its record, asked of `tag` just before the set's first rename, and its record
// stays, locked and marked placed, once the set stands. finished() removes them: the run's
// work is done. Should the run end without it, the records stay as hints for the next delivery
// into the folder (recoverInterruptedDeliveries), which puts back a set that never stood whole.
// The run's key (`key`, asked after `tag`: a few lines that name the run) opens each record, so
// that a record damaged since still tells which run it was of.
// `placing` is told each set's files, written and finished, before the first of them takes its
// name (its failure fails the set, nothing renamed); `placed` once the whole set stands and the
// folder was synced (it must not throw).
// When several live at once for one folder (a window delivering while another waits), the one
// created last is the one running.
class TaggedSets {
public:
    TaggedSets(const QString& folder, std::function<QByteArray()> tag, std::function<QByteArray()> key = {},
               std::function<void(const std::vector<PlacingFile>&)> placing = {},
               std::function<void()> placed = {});
    ~TaggedSets();
    TaggedSets(const TaggedSets&) = delete;
    TaggedSets& operator=(const TaggedSets&) = delete;

    // Whether a set of the run was put in place.
    bool placed() const { return !m_records.empty(); }
    void finished() noexcept;

    const QString& folder() const { return m_folder; }
    QByteArray tag() const { return m_tag(); }
    QByteArray key() const { return m_key ? m_key() : QByteArray(); }
    void placing(const std::vector<PlacingFile>& files) const
    {
        if (m_placing)
            m_placing(files);
    }
    void keep(std::unique_ptr<SetRecord> record);

private:
    QString m_folder;
    std::function<QByteArray()> m_tag;
    std::function<QByteArray()> m_key;
    std::function<void(const std::vector<PlacingFile>&)> m_placing;
    std::function<void()> m_placed;
    std::vector<std::unique_ptr<SetRecord>> m_records;
};

// The TaggedSets of `folder` running now in this process, or null.
TaggedSets* taggedSetsFor(const QString& folder);

} // namespace os
