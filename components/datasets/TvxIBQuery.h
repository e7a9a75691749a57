#pragma once

#include "VxDescriptoresDataSet.h"

#include "db/IBQuery.h"
#include "seam/WaitCursor.h"

#include <optional>

// The read query over the management and accounting databases. Every opening first commits
// (commit-retaining) the pending work of its transaction, shared with the data module's other
// datasets, and prepares the statement; an error of that stage is shown in a message box and
// the opening goes on, so a platform error of the opening itself then reaches the caller.
// Closing unprepares it. Carries field display descriptors and the XML data packet.
class TvxIBQuery : public db::IBQuery, public TvxDescriptoresDataSet {
public:
    explicit TvxIBQuery(const QString& name = {});
    ~TvxIBQuery() override;

    void PrepararQuery();
    bool EsParametroValido(const QString& NombreParametro) const;
    using TvxDescriptoresDataSet::EsCampoValido;
    using TvxDescriptoresDataSet::GuardarXML;

protected:
    void DoAfterClose() override;
    void DoAfterOpen() override;
    void DoBeforeOpen() override;
    // Also reached when an opening fails: the wait cursor of the opening ends there.
    void InternalClose() override;

private:
    std::optional<ui::WaitCursor> m_cursor;
};
