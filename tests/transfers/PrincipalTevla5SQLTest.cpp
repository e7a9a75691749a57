/*
 * Builds a temporary folder holding an accounting installation under c/Tevla5SQL/Administrador and
 * a copy of the management database with one "Tevla5 SQL" company whose central machine is "./c".
 * It then opens the main transfers window for that company from inside that folder. The test
 * checks that the first showing connects the accounting year, that the combos pick the company and
 * year, that choosing the company keeps them, and that closing disconnects Tevla5 SQL.
 */
#include "ModuloDatos.h"
#include "TFormPrincipalTraspasos.h"
#include "VentanasTraspaso.h"

#include "AccountingDatabases.h"
#include "GestionFixtures.h"
#include "TestDatabases.h"

#include "os/Folders.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A "Tevla5 SQL" company whose accounting installation is a folder of this machine, named
// relative to where the program starts (as the demo names it).
TEST(PrincipalTevla5SQLTest, TheFirstShowingOpensTheAccountingYearAndTheCombosChooseIt)
{
    test::TempFolder carpeta;
    test::TestDatabases bases;
    const QString instalacion = QDir(carpeta.path()).filePath("c");
    QDir().mkpath(instalacion + "/Tevla5SQL/Administrador");
    test::createAccountingInstallation(instalacion + "/Tevla5SQL/Administrador");
    const QString ruta = bases.copy("gestion.sql", carpeta, "gestion.fdb");
    test::EmpresaIds ids;
    {
        fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
        test::GestionFixtures fx(db);
        test::EmpresaData empresa;
        empresa.programaContable = QStringLiteral("Tevla5 SQL");
        empresa.maquinaCentralT5 = QStringLiteral("./c");
        ids = fx.empresa(empresa);
        // The fixture's connection is closed before the program opens its own on the same file.
        db.detach();
    }
    os::setProgramFolder(carpeta.path());
    const QString anterior = QDir::currentPath();
    // "./c" only resolves while the current folder is the temporary one; the previous folder is
    // restored at the end.
    QDir::setCurrent(carpeta.path());
    auto datos = std::make_unique<TDatos>();
    // The global Datos must point at the data module before the window is built, and is cleared
    // before that module is destroyed.
    Datos = datos.get();
    {
        TFormPrincipalTraspasos p(VentanasTraspaso(),
                                  {"Travesan", QString::number(ids.empresa), QString::number(ids.grupo),
                                   ruta, QString::number(ids.usuario), "SYSDBA", "masterkey", "", "",
                                   "0"});
        p.show();
        // Delivers the first-showing event now, so the checks below see its effects.
        QCoreApplication::sendPostedEvents(&p, CM_AFTERSHOW);
        EXPECT_TRUE(p.ImageTevla5sql->isVisibleTo(&p));
        EXPECT_FALSE(p.ImageContaplus->isVisibleTo(&p));
        EXPECT_TRUE(Datos->IBDEjercicio.Connected());
        EXPECT_EQ(p.DBLookupComboBoxEmpresa->currentText(), "EMPRESA DEMO");
        EXPECT_EQ(p.DBLookupComboBoxEjercicioT5->currentText(), "2022");

        p.EmpresaContableElegida("EMPRESA DEMO");
        EXPECT_TRUE(Datos->IBDEjercicio.Connected());
        EXPECT_EQ(Datos->UltimoEjercicioT5, "2022");
        EXPECT_EQ(Datos->UltimaBaseDatosT5, "EMPRESA DEMO");
        p.close();
        EXPECT_FALSE(Datos->IBDTevla5SQL.Connected());
    }
    Datos = nullptr;
    datos.reset();
    os::setProgramFolder(QString());
    QDir::setCurrent(anterior);
}

} // namespace
