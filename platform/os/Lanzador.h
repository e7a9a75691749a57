#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <system_error>

namespace os {

// A program could not be started; what() names it and gives the reason, reason() the system's
// text alone, code() the system's error code when the system gave one (a missing program file:
// ENOENT).
class LaunchError : public std::runtime_error {
public:
    LaunchError(const QString& program, const QString& reason, std::error_code code = {});
    const QString& reason() const { return m_reason; }
    const std::error_code& code() const { return m_code; }

private:
    QString m_reason;
    std::error_code m_code;
};

// Starts companion programs without waiting for them. The windows reach it through lanzador(),
// so a test installs a recording double and no real program starts.
class Lanzador {
public:
    virtual ~Lanzador() = default;

    // Starts `program` detached with `arguments` (each one reaches the program as one argument,
    // blanks included) in `workingFolder`. A program named without a folder is taken from the
    // working folder when it is there, else from the PATH. Throws LaunchError when it does not
    // start; once started, the program's fate is its own.
    virtual void start(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) = 0;
};

// The real one: the program inherits no file of this process but the standard three
// (startDetachedProcess).
class ProcessLanzador : public Lanzador {
public:
    void start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override;
};

// The Lanzador in force: the installed one, or a ProcessLanzador.
Lanzador& lanzador();
// Installs `replacement` (not owned; it must outlive its use); nullptr restores the real one.
void setLanzador(Lanzador* replacement);

} // namespace os
