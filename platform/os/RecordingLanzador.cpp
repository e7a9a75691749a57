/*
 * Records each start in `starts` and can then throw, while installed in place of the previous
 * Lanzador.
 */
#include "os/RecordingLanzador.h"

namespace os {

RecordingLanzador::RecordingLanzador() : m_previous(&lanzador())
{
    setLanzador(this);
}

RecordingLanzador::~RecordingLanzador()
{
    setLanzador(m_previous);
}

void RecordingLanzador::start(const QString& program, const QStringList& arguments,
                              const QString& workingFolder)
{
    // Recorded before throwing, so a failed start still appears in `starts`.
    starts.append({program, arguments, workingFolder});
    if (failWith)
        throw LaunchError(program, *failWith, failCode);
}

} // namespace os
