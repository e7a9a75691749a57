#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace os {

class SetRecord;

// A run whose work goes on once its files stand in `folder` (its documents marked posted):
// while the object lives, every set this process puts in place there (commitAll) carries the
// run's tag in its record, asked of `tag` just before the set's first rename, and its record
// stays, locked and marked placed, once the set stands. finished() removes them: the run's
// work is done. Should the run end without it (killed, its connection gone, its commit failed),
// the records stay, and the next delivery into the folder finds the sets standing and the run
// they belong to (recoverInterruptedDeliveries), to finish its work.
// The run's key (`key`, asked after `tag`: a few lines that name the run) opens each record and
// is carried by each file of its sets until finished() (PendingRun): a run whose record is
// damaged since it died is still known by its files.
// When several live at once for one folder (a window delivering while another waits), the one
// created last is the one running.
class TaggedSets {
public:
    TaggedSets(const QString& folder, std::function<QByteArray()> tag, std::function<QByteArray()> key = {});
    ~TaggedSets();
    TaggedSets(const TaggedSets&) = delete;
    TaggedSets& operator=(const TaggedSets&) = delete;

    // Whether a set of the run was put in place.
    bool placed() const { return !m_records.empty(); }
    void finished() noexcept;

    const QString& folder() const { return m_folder; }
    QByteArray tag() const { return m_tag(); }
    QByteArray key() const { return m_key ? m_key() : QByteArray(); }
    void keep(std::unique_ptr<SetRecord> record);

private:
    QString m_folder;
    std::function<QByteArray()> m_tag;
    std::function<QByteArray()> m_key;
    std::vector<std::unique_ptr<SetRecord>> m_records;
};

// The TaggedSets of `folder` running now in this process, or null.
TaggedSets* taggedSetsFor(const QString& folder);

} // namespace os
