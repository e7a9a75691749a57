// A FIREBIRD set in the login that names no Firebird 3 installation: every database would be
// refused with the engine's English ("CHARACTER SET ISO8859_1 is not defined"). Travesan (at
// start-up, before it attaches anything) and travesan_firebird refuse with one Spanish sentence,
// the same for both.
#include "CausaErrorFirebird.h"
#include "TempFolder.h"

#include "fb/SharedAccess.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

TEST(FirebirdDeLaSesion, UnaCarpetaSinFirebird3SeRechazaConUnaFraseAntesDeAbrirNada)
{
    const QString sistema = fb::systemFirebirdRoot();
    ASSERT_FALSE(sistema.isEmpty());
    test::TempFolder raiz;
    const QString vacia = raiz.file(QStringLiteral("Firebird sin instalar"));
    ASSERT_TRUE(QDir().mkpath(vacia));
    const QString frase = QStringLiteral("No se puede abrir ninguna base de datos: la carpeta que indica FIREBIRD en "
                                         "esta sesión (%1) no es una instalación de Firebird 3. Quite FIREBIRD de "
                                         "la sesión para usar el Firebird 3 del equipo, o haga que indique una "
                                         "instalación de Firebird 3.")
                              .arg(vacia);
    EXPECT_EQ(TextoSinFirebird(vacia), frase);
    EXPECT_EQ(TextoSinFirebird(raiz.file(QStringLiteral("no existe"))).has_value(), true);
    // The system's root, or unset (the system's is found), or a shared root handed down: usable.
    EXPECT_EQ(TextoSinFirebird(sistema), std::nullopt);
    EXPECT_EQ(TextoSinFirebird(QString()), std::nullopt);
    const QString compartida = fb::prepareSharedAccessRoot(raiz.path());
    ASSERT_FALSE(compartida.isEmpty());
    EXPECT_EQ(TextoSinFirebird(compartida), std::nullopt);

    // The tool says the same sentence, alone, and starts nothing.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("FIREBIRD"), vacia);
    QProcess herramienta;
    herramienta.setProcessEnvironment(entorno);
    herramienta.start(QStringLiteral(TRAVESAN_FIREBIRD), {QStringLiteral("sh"), QStringLiteral("-c"),
                                                          QStringLiteral("echo iniciado")});
    ASSERT_TRUE(herramienta.waitForFinished(30000));
    EXPECT_EQ(herramienta.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(herramienta.readAllStandardError()).toStdString(), (frase + u'\n').toStdString());
    EXPECT_TRUE(herramienta.readAllStandardOutput().isEmpty());
}

} // namespace
