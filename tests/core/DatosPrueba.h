#pragma once

#include "ModuloDatos.h"

#include "GestionFixtures.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

// A management database of its own with a company (GestionFixtures), and the data module
// started for it as the command line would (company, group, path, user, "SYSDBA") and
// connected, its company row open.
class ConDatos : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts and connects the data module (already done by SetUp).
    void Conectar();
    // Ends the data module's attachment from another one, as an administrator does: what the
    // module does next meets "connection shutdown".
    void CortarConexion();
    // One value of the database, read outside the data module.
    QVariant Valor(const QString& sql, const Columnas& params = {});
    // Another management database as this test's starts (another company's), named `nombre`
    // in the test's folder.
    QString OtraBase(const QString& nombre);

    TempFolder m_carpeta;
    QString m_ruta;
    fb::Database m_db;
    std::unique_ptr<GestionFixtures> m_fx;
    EmpresaIds m_empresa;
    std::unique_ptr<TDatos> m_datos;

private:
    static TestDatabases* s_bases;
};

} // namespace test
