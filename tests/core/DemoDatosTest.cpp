// The demo data tool makes the demo company in whatever folder scripts/demo gives it (the clone's
// own demo/, in a folder the user named), in any login: a folder with Spanish letters in a login
// without a UTF-8 locale works as any other; a name that cannot be used (a character the
// accounting databases cannot keep, a ":") is told in one sentence.
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

TEST(DemoDatos, EnCualquierCarpetaYSesionSeCreaLaDemoOSeDiceEnUnaFrasePorQueNo)
{
    struct Caso {
        const char* carpeta;
        int salida;
        QString dicho;   // the whole standard error
    };
    const Caso casos[] = {
        {"Compañía Traspasán", 0, QString()},
        {"Facturación € 2024 — 📁", 1,
         QStringLiteral("No se pudo crear la demo: La ruta de la carpeta lleva caracteres que la contabilidad "
                        "no puede guardar en sus bases de datos («€», «—», «📁»): use una carpeta sin ellos.\n")},
        {"Cierre: 2024", 1,
         QStringLiteral("No se pudo crear la demo: La ruta de la base de datos lleva «:» en el nombre de una "
                        "carpeta o del fichero, y Firebird toma lo que va delante por el nombre de un "
                        "servidor: cambie ese nombre para que no lleve «:».\n")},
    };
    test::TempFolder raiz;
    // A login without a UTF-8 locale: LANG unset, the POSIX locale.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
        entorno.remove(QString::fromLatin1(variable));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.carpeta);
        const QString demo = raiz.file(QString::fromUtf8(caso.carpeta)) + QStringLiteral("/demo");
        ASSERT_TRUE(QDir().mkpath(demo));
        QProcess herramienta;
        herramienta.setProcessEnvironment(entorno);
        herramienta.start(QStringLiteral(TRAVESAN_DEMO_DATOS), {demo, QStringLiteral("Tevla5 SQL")});
        ASSERT_TRUE(herramienta.waitForFinished(120000));
        const QByteArray salida = herramienta.readAllStandardOutput();
        EXPECT_EQ(herramienta.readAllStandardError().toStdString(), caso.dicho.toStdString());
        EXPECT_EQ(herramienta.exitCode(), caso.salida);
        if (caso.salida != 0)
            continue;
        // The command line Travesan is started with names the management database made here.
        const QList<QByteArray> argumentos = salida.trimmed().split('\n');
        ASSERT_GE(argumentos.size(), 4) << salida.toStdString();
        EXPECT_EQ(QString::fromUtf8(argumentos[2]), demo + QStringLiteral("/gestion.fdb"));
        EXPECT_TRUE(QFileInfo::exists(demo + QStringLiteral("/gestion.fdb")));
    }
}

} // namespace
