#pragma once

#include "TempFolder.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

// A small management-like database built once per suite; each test writes on its own copy,
// connected through `database` and its default transaction `transaction`.
class BaseDePrueba : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    void conectar(db::IBDatabase& d, db::IBTransaction& t) const;
    // A value read through an attachment of its own, as another program sees the database.
    QVariant desdeFuera(const QString& sql) const;

    static test::TempFolder* suiteFolder;
    static QString builtPath;
    test::TempFolder folder;
    QString path;
    db::IBDatabase database;
    db::IBTransaction transaction;
};
