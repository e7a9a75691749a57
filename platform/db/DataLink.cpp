/*
 * Keeps the two-way registration between data links, data sources and datasets, and passes dataset
 * events on to the links. A link joins its source's list and a source joins its dataset's list.
 * Each destructor clears the back-pointers held by the other side, so neither side calls into an
 * object that has died. A dataset event reaches a source's notify, which calls the matching
 * virtual hook on every link and then the source's OnDataChange or OnStateChange callback.
 */
#include "db/DataLink.h"

#include "db/DataSet.h"

#include <algorithm>

namespace db {

// Leaving the source's list here keeps a later notify from calling a destroyed link.
DataLink::~DataLink()
{
    if (m_source)
        m_source->removeLink(this);
}

void DataLink::SetDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    // Sent even when the new source is null, so the link can show that it is no longer bound.
    activeChanged();
}

DataSet* DataLink::GetDataSet() const
{
    return m_source ? m_source->GetDataSet() : nullptr;
}

bool DataLink::Active() const
{
    DataSet* ds = GetDataSet();
    // Reaching m_source here is sound: GetDataSet returns non-null only when m_source is set.
    return ds && m_source->Enabled() && ds->Active();
}

DataSource::DataSource(DataSet* dataSet)
{
    SetDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->removeSource(this);
    // The back-pointer is cleared directly instead of through removeLink, so a link destroyed
    // later skips calling into this dead source.
    for (DataLink* link : m_links)
        link->m_source = nullptr;
}

void DataSource::SetDataSet(DataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addSource(this);
    // Active passes notify's enabled check, so links hear of the new dataset even while the source
    // is disabled.
    notify(Event::Active, nullptr, 0);
}

void DataSource::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Copied because an activeChanged hook may attach or detach links and so change m_links.
    const auto links = m_links;
    for (DataLink* link : links)
        link->activeChanged();
}

DataSetState DataSource::State() const
{
    return m_dataSet ? m_dataSet->State() : DataSetState::Inactive;
}

void DataSource::addLink(DataLink* link)
{
    m_links.push_back(link);
}

void DataSource::removeLink(DataLink* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void DataSource::notify(Event event, Field* field, int distance)
{
    if (!m_enabled && event != Event::Active)
        return;
    // A link may detach itself (or others) while being told: work on a copy and skip links
    // that left meanwhile.
    const auto links = m_links;
    for (DataLink* link : links) {
        if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
            continue;
        switch (event) {
        case Event::Active: link->activeChanged(); break;
        case Event::State: link->stateChanged(); break;
        case Event::DataSet: link->dataSetChanged(); break;
        case Event::Scrolled: link->dataSetScrolled(distance); break;
        case Event::Record: link->recordChanged(); break;
        case Event::Field: link->fieldChanged(*field); break;
        case Event::UpdateRecord: link->updateRecord(); break;
        case Event::Layout: link->layoutChanged(); break;
        }
    }
    // The callbacks run after every link has been told. UpdateRecord and Layout have no callback.
    switch (event) {
    case Event::State:
        if (OnStateChange)
            OnStateChange(*this);
        break;
    case Event::Field:
        if (OnDataChange)
            OnDataChange(*this, field);
        break;
    case Event::DataSet:
    case Event::Scrolled:
    case Event::Record:
    case Event::Active:
        if (OnDataChange)
            OnDataChange(*this, nullptr);
        break;
    default:
        break;
    }
}

} // namespace db
