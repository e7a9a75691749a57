#pragma once

#include "os/Lanzador.h"

#include <QList>

#include <optional>
#include <system_error>

namespace os {

// Test double: records every start instead of starting anything. With `failWith` set, a start
// is recorded and then throws LaunchError with that text as its reason (and `failCode` as its
// code: ENOENT for a missing program), as a missing companion would.
// Installs itself for its lifetime and restores the previous Lanzador afterwards.
class RecordingLanzador : public Lanzador {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool operator==(const Start&) const = default;
    };

    RecordingLanzador();
    ~RecordingLanzador() override;
    RecordingLanzador(const RecordingLanzador&) = delete;
    RecordingLanzador& operator=(const RecordingLanzador&) = delete;

    void start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override;

    QList<Start> starts;
    std::optional<QString> failWith;
    std::error_code failCode;

private:
    Lanzador* m_previous;
};

} // namespace os
