#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A new database file in a temporary folder (removed with the object) holding the table the
// insert benchmarks write to, MOVIMIENTOS (ID, CUENTA, IMPORTE, FECHA, CONCEPTO), with forced
// writes off so that the disk does not drown what is measured. `params` are the connection
// parameters (user, password, character set). Throws on failure.
class BenchDatabase {
public:
    BenchDatabase(const QStringList& params, const QString& fileName);
    const QString& path() const { return m_path; }

private:
    void setForcedWritesOff();

    QTemporaryDir m_dir;
    QString m_path;
};
