#pragma once

#include <QMap>
#include <QString>

namespace db {

// A database-engine session for dBase tables: a name, a private folder and named aliases that
// map to folders, so that code opening its tables by alias finds them wherever the folder is.
// Only the "STANDARD" (dBase) driver exists here. Not thread-safe; one per window.
class Session {
public:
    explicit Session(const QString& name = {}) : m_name(name) {}

    const QString& SessionName() const { return m_name; }
    void SetSessionName(const QString& name) { m_name = name; }
    bool AutoSessionName() const { return m_autoSessionName; }
    void SetAutoSessionName(bool value) { m_autoSessionName = value; }
    const QString& NetFileDir() const { return m_netFileDir; }
    void SetNetFileDir(const QString& folder) { m_netFileDir = folder; }
    const QString& PrivateDir() const { return m_privateDir; }
    void SetPrivateDir(const QString& folder) { m_privateDir = folder; }

    // Case-insensitive like the engine's alias names.
    bool IsAlias(const QString& name) const;
    // Adds the alias on `folder` with the dBase driver ("DBASE" or "STANDARD"); throws db::Error
    // when the alias exists already or the driver is another one.
    void AddStandardAlias(const QString& name, const QString& folder, const QString& driver);
    // Throws db::Error when there is no such alias.
    void DeleteAlias(const QString& name);
    // The folder of the alias; throws db::Error when there is no such alias.
    QString AliasPath(const QString& name) const;

private:
    QString m_name;
    bool m_autoSessionName = false;
    QString m_netFileDir;
    QString m_privateDir;
    QMap<QString, QString> m_aliases;   // upper-case name -> folder
};

} // namespace db
