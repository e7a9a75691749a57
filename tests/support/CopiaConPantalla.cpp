/*
 * Runs selected cases of this same test program in a child process whose only screen has a given
 * size. It writes a one-screen JSON file into a temporary folder, points the offscreen platform at
 * it through QT_QPA_PLATFORM, and returns the child's exit code and merged output.
 */
#include "CopiaConPantalla.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace test {

SalidaCopia EjecutarConPantalla(QSize pantalla, const QString& filtro, const QProcessEnvironment& entorno)
{
    // The folder and its file are removed when the function returns, which happens only after the
    // child has ended or been killed.
    const QTemporaryDir carpeta;
    QFile configuracion(carpeta.filePath(QStringLiteral("pantalla.json")));
    if (!configuracion.open(QIODevice::WriteOnly))
        return {-1, QStringLiteral("no se pudo escribir ") + configuracion.fileName()};
    const QJsonObject unica{{QStringLiteral("name"), QStringLiteral("prueba")},
                            {QStringLiteral("width"), pantalla.width()},
                            {QStringLiteral("height"), pantalla.height()}};
    configuracion.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{unica}}}).toJson());
    configuracion.close();

    QProcessEnvironment todo = QProcessEnvironment::systemEnvironment();
    for (const QString& nombre : entorno.keys())
        todo.insert(nombre, entorno.value(nombre));
    // This is set after the caller's variables, so entorno cannot override the screen file.
    todo.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuracion.fileName());
    QProcess copia;
    copia.setProcessEnvironment(todo);
    copia.setProcessChannelMode(QProcess::MergedChannels);
    copia.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filtro});
    // The wait lasts up to 300000 ms, five minutes; on timeout the child is killed and the result
    // code is -1.
    const bool terminada = copia.waitForFinished(300000);
    if (!terminada) {
        copia.kill();
        copia.waitForFinished();
    }
    return {terminada ? copia.exitCode() : -1, QString::fromUtf8(copia.readAll())};
}

} // namespace test
