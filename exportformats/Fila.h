#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class DataSet;
class IBSQL;
}

// One row a writer reads (a journal line with its invoice columns, a VAT base, a due date), as
// a snapshot of the values by column name, case-insensitive. Null reads as "" and 0 through
// the plain accessors; the optional ones tell null apart. Asking for a column the row does not
// have throws std::logic_error: a misspelt name never reads as null.
class Fila {
public:
    // Positions of a query's columns by upper-case name, shared by the rows read from it.
    using Columnas = std::shared_ptr<const QHash<QString, int>>;

    Fila() = default;
    // The current row of `datos`.
    static Fila DeLaFilaActual(const db::DataSet& datos);
    // The current row of `consulta`. `columnas` is taken from the first row read and shared by
    // the following rows of the same select (empty it when the select changes).
    static Fila DeLaFilaActual(const db::IBSQL& consulta, Columnas& columnas);

    // `fila` with the columns of `otra` after its own (on a clash `otra`'s value is read).
    // `columnas` is shared by the rows joined alike: made by the first join, reused after.
    static Fila Unir(Fila fila, const Fila& otra, Columnas& columnas);

    void Poner(const QString& columna, const QVariant& valor);
    bool Tiene(const QString& columna) const;

    bool EsNulo(const QString& columna) const;
    QString Texto(const QString& columna) const;
    int Entero(const QString& columna) const;
    std::optional<int> EnteroOpcional(const QString& columna) const;
    double Numero(const QString& columna) const;
    QDate Fecha(const QString& columna) const;
    QVariant Valor(const QString& columna) const;

private:
    const QVariant* buscar(const QString& columna) const;

    Columnas m_columnas;
    std::vector<QVariant> m_valores;   // by position
};
