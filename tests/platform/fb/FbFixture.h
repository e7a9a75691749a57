/*
 * Gives the Firebird client tests a database that is built once per suite and then copied fresh
 * for every test. SetUpTestSuite creates the base file in a suite-wide temporary folder and runs
 * kFbSchema through the script runner. SetUp copies that file into the test's own folder and
 * attaches m_db to the copy, so it relies on SetUpTestSuite having already run. scalar runs one
 * query in a private transaction and returns the first column of its first row.
 */
#pragma once

#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace test {

// A small schema for the client layer, built once per suite through the script runner; every
// test attaches to its own copy of the file.
inline const char* const kFbSchema = R"(
SET SQL DIALECT 1;
SET NAMES ISO8859_1;
/* Clients: the table most cases use; "; inside a comment" must not split */
CREATE TABLE CLIENTES (
  CODIGO INTEGER NOT NULL PRIMARY KEY,
  NOMBRE VARCHAR(40),
  TIPO CHAR(3)
);
-- One column of each type the system stores (dialect 1: DATE holds date and time).
CREATE TABLE TIPOS (
  ID INTEGER NOT NULL PRIMARY KEY,
  C_SMALL SMALLINT,
  C_INT INTEGER,
  C_FLOAT FLOAT,
  C_DOUBLE DOUBLE PRECISION,
  C_NUM NUMERIC(9,2),
  C_NUM4 NUMERIC(4,1),
  C_CHAR CHAR(10),
  C_VARCHAR VARCHAR(60),
  C_DATE DATE,
  C_MEMO BLOB SUB_TYPE 1,
  C_BIN BLOB SUB_TYPE 0
);
CREATE GENERATOR GEN_CLIENTES;
SET GENERATOR GEN_CLIENTES TO 10;
SET TERM ^ ;
CREATE PROCEDURE DOBLE (X INTEGER) RETURNS (Y INTEGER, TEXTO VARCHAR(20)) AS
BEGIN
  Y = X * 2; -- a comment; with terminators ^
  TEXTO = 'doble; de ' || X;
END^
CREATE PROCEDURE SERIE (N INTEGER) RETURNS (I INTEGER) AS
BEGIN
  I = 1;
  WHILE (I <= N) DO
  BEGIN
    SUSPEND;
    I = I + 1;
  END
END^
SET TERM ; ^
INSERT INTO CLIENTES VALUES (1, 'Año', 'A');
INSERT INTO CLIENTES VALUES (GEN_ID(GEN_CLIENTES, 1), 'Once', 'B');
COMMIT;
)";

class FbFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_suite = std::make_unique<TempFolder>();
        s_base = s_suite->file(QStringLiteral("base.fdb"));
        // Only the base file is created with force_write=0; the per-test copies attach with the
        // plain embedded parameters.
        fb::Database db = fb::Database::create(s_base, embeddedParams() << QStringLiteral("force_write=0"));
        db.executeScript(QString::fromUtf8(kFbSchema));
    }
    static void TearDownTestSuite() { s_suite.reset(); }

    void SetUp() override
    {
        m_path = m_folder.file(QStringLiteral("test.fdb"));
        // QFile::copy refuses an existing target, so the copy succeeds only because m_folder is
        // new for each test object.
        ASSERT_TRUE(QFile::copy(s_base, m_path));
        m_db = fb::Database::attach(m_path, embeddedParams());
    }

    // The first column of the first row of `sql`, read in a transaction of its own.
    QVariant scalar(fb::Database& db, const QString& sql)
    {
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(db, tr, sql);
        st.execute(tr);
        // A marker string instead of an empty QVariant makes a missing row show up plainly in a
        // failed comparison.
        if (!st.fetch())
            return QVariant(QStringLiteral("<no row>"));
        return st.value(0);
    }
    QVariant scalar(const QString& sql) { return scalar(m_db, sql); }

    // Kept from SetUpTestSuite until TearDownTestSuite resets it.
    inline static std::unique_ptr<TempFolder> s_suite;
    inline static QString s_base;
    TempFolder m_folder;
    QString m_path;
    // Declared after m_folder, so it is destroyed before the folder that holds its file.
    fb::Database m_db;
};

} // namespace test
