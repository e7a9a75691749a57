#include "os/Lanzador.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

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
    // The shell the system was written for looks in the working folder before the search path;
    // QProcess looks only in the PATH.
    QString executable = program;
    if (!program.contains(u'/') && !workingFolder.isEmpty()) {
        const QFileInfo local(QDir(workingFolder).filePath(program));
        if (local.isFile() && local.isExecutable())
            executable = local.absoluteFilePath();
    }

    // A missing working folder would otherwise come back as the child's raw "chdir: ..." text.
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir()) {
        const std::error_code code = std::make_error_code(std::errc::no_such_file_or_directory);
        throw LaunchError(program, QString::fromLocal8Bit(code.message()), code);
    }

    // A program named by its path is checked first, for a cause the system names.
    if (executable.contains(u'/')) {
        const QFileInfo file(executable);
        const std::error_code code =
            !file.exists()                          ? std::make_error_code(std::errc::no_such_file_or_directory)
            : file.isDir() || !file.isExecutable() ? std::make_error_code(std::errc::permission_denied)
                                                    : std::error_code();
        if (code)
            throw LaunchError(program, QString::fromLocal8Bit(code.message()), code);
    }

    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    if (!process.startDetached()) {
        const QString reason = process.errorString();
        throw LaunchError(program, reason.isEmpty() ? QStringLiteral("the program could not be started")
                                                    : reason);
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
