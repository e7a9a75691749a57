/*
 * Builds the test database once per suite, by running the schema script into a new embedded
 * Firebird file in a suite-wide temporary folder, and gives every test its own file copy of it.
 * SetUp needs SetUpTestSuite to have run first, since it copies builtPath. The copy lives in the
 * test's own folder, so one test's writes never reach the built file or another test. desdeFuera
 * attaches a second time to that same copy, to read what a separate attachment sees.
 */
#include "BaseDePrueba.h"

#include "TestDatabases.h"

#include "db/IBQuery.h"
#include "fb/Database.h"

#include <QFile>

namespace {

// Lines of a transfer with audit columns; a commit of a line named "FALLO" is refused by the
// server, which is how a failing commit is produced.
const char* const kEsquema = R"(
CREATE EXCEPTION E_FALLO 'Confirmación rechazada por el servidor';
CREATE TABLE LINEAS (
  ID INTEGER NOT NULL PRIMARY KEY,
  CONCEPTO VARCHAR(40),
  CUENTA VARCHAR(12),
  IMPORTE DOUBLE PRECISION,
  DEBEHABER SMALLINT,
  USUARIOALTA INTEGER,
  FECHAALTA TIMESTAMP,
  USUARIOMODIFICACION INTEGER,
  FECHAMODIFICACION TIMESTAMP
);
CREATE TABLE SIMPLE (
  ID INTEGER NOT NULL PRIMARY KEY,
  NOMBRE VARCHAR(20),
  USUARIOALTA INTEGER
);
CREATE GENERATOR GEN_LINEAS;
SET TERM ^ ;
CREATE TRIGGER LINEAS_COMMIT ON TRANSACTION COMMIT AS
BEGIN
  IF (EXISTS(SELECT 1 FROM LINEAS WHERE CONCEPTO = 'FALLO')) THEN
    EXCEPTION E_FALLO;
END^
CREATE PROCEDURE DOBLAR (A INTEGER) RETURNS (B INTEGER) AS
BEGIN
  IF (A < 0) THEN EXCEPTION E_FALLO;
  INSERT INTO SIMPLE (ID, NOMBRE) VALUES (:A, 'Procedimiento');
  B = A * 2;
END^
SET TERM ; ^
INSERT INTO LINEAS (ID, CONCEPTO, CUENTA, IMPORTE, DEBEHABER) VALUES (1, 'Factura 1', '430000001', 121, 0);
INSERT INTO LINEAS (ID, CONCEPTO, CUENTA, IMPORTE, DEBEHABER) VALUES (2, 'Factura 1', '700000000', 100, 1);
INSERT INTO LINEAS (ID, CONCEPTO, CUENTA, IMPORTE, DEBEHABER) VALUES (3, 'Factura 1', '477000000', 21, 1);
)";

} // namespace

test::TempFolder* BaseDePrueba::suiteFolder = nullptr;
QString BaseDePrueba::builtPath;

void BaseDePrueba::SetUpTestSuite()
{
    suiteFolder = new test::TempFolder;
    builtPath = suiteFolder->file(QStringLiteral("base.fdb"));
    // Detaching ends the building attachment before any test copies the file.
    fb::Database db = fb::Database::create(builtPath, test::embeddedParams());
    db.executeScript(QString::fromUtf8(kEsquema));
    db.detach();
}

void BaseDePrueba::TearDownTestSuite()
{
    delete suiteFolder;
    suiteFolder = nullptr;
}

void BaseDePrueba::SetUp()
{
    path = folder.file(QStringLiteral("prueba.fdb"));
    // QFile::copy returns false rather than overwrite an existing file, and a failed copy stops
    // SetUp before anything is connected.
    ASSERT_TRUE(QFile::copy(builtPath, path));
    conectar(database, transaction);
}

// Fills both objects the same way for the fixture and for desdeFuera, so both point at the same
// copy with the same parameters.
void BaseDePrueba::conectar(db::IBDatabase& d, db::IBTransaction& t) const
{
    d.SetDatabaseName(path);
    d.SetParams(test::embeddedParams());
    t.SetDefaultDatabase(&d);
}

QVariant BaseDePrueba::desdeFuera(const QString& sql) const
{
    db::IBDatabase other;
    db::IBTransaction otherTransaction;
    conectar(other, otherTransaction);
    db::IBQuery q;
    q.SetDatabase(&other);
    q.SQL().Add(sql);
    q.Open();
    // An empty result gives a null QVariant; otherwise the value is the first column of the first
    // row.
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}
