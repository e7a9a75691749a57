#pragma once

#include "GestionFixtures.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "fb/Database.h"

#include <gtest/gtest.h>

#include <memory>

// A management database of its own per test (copied from one built per suite) with a company,
// its fixture builder, and a connection through the dataset layer for the writers.
class GestionPrueba : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Two entries of a cash window in a new transfer, whose id it returns: a fixed counterpart
    // (credit 150,00, document 27) for documents 27 (100,00) and 31 (50,00), then document 40
    // alone (80,00 each side); with `marcas` the last line of each entry carries the mark the
    // windows store (ULTIMA_LINEA_APUNTE "S", the others "N").
    int DosAsientosDeCaja(const QString& origenDatos, bool marcas);

    test::TempFolder m_carpeta;
    QString m_ruta;
    fb::Database m_db;
    std::unique_ptr<test::GestionFixtures> m_fx;
    test::EmpresaIds m_empresa;
    db::IBDatabase m_database;
    db::IBTransaction m_transaction;

private:
    static test::TestDatabases* s_bases;
};
