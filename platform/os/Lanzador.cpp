#include "os/Lanzador.h"

#include "os/DetachedProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace os {

LaunchError::LaunchError(const QString& program, const QString& reason, std::error_code code)
    : std::runtime_error((program + QStringLiteral(": ") + reason).toStdString()),
      m_reason(reason),
      m_code(code)
{
}

void ProcessLanzador::start(const QString& program, const QStringList& arguments,
                            const QString& workingFolder)
{
    // The shell the system was written for looks in the working folder before the search path.
    QString executable = program;
    if (!program.contains(u'/') && !workingFolder.isEmpty()) {
        const QFileInfo local(QDir(workingFolder).filePath(program));
        if (local.isFile() && local.isExecutable())
            executable = local.absoluteFilePath();
    }
    if (!executable.contains(u'/'))
        executable = QStandardPaths::findExecutable(program);

    const auto fail = [&program](std::errc cause) {
        const std::error_code code = std::make_error_code(cause);
        return LaunchError(program, QString::fromLocal8Bit(code.message()), code);
    };
    // A missing working folder would otherwise come back as the child's failed chdir.
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir())
        throw fail(std::errc::no_such_file_or_directory);
    // Checked first, for a cause the system names.
    const QFileInfo file(executable);
    if (executable.isEmpty() || !file.exists())
        throw fail(std::errc::no_such_file_or_directory);
    if (file.isDir() || !file.isExecutable())
        throw fail(std::errc::permission_denied);

    try {
        startDetachedProcess(file.absoluteFilePath(), arguments, workingFolder);
    } catch (const std::system_error& e) {
        throw LaunchError(program, QString::fromLocal8Bit(e.code().message()), e.code());
    }
}

namespace {

Lanzador*& installed()
{
    static Lanzador* replacement = nullptr;
    return replacement;
}

} // namespace

Lanzador& lanzador()
{
    static ProcessLanzador real;
    return installed() ? *installed() : real;
}

void setLanzador(Lanzador* replacement)
{
    installed() = replacement;
}

} // namespace os
