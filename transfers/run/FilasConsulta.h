#pragma once

#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "db/IdBlock.h"

namespace db {
class IBSQL;
}

namespace consulta {

// One row of a select, by column name (any case). A missing column or NULL reads as "" or 0.
// (Its own namespace: the writers' row, ::Fila, is another class.)
class Fila {
public:
    // Column positions by upper-case name, shared by the rows of one select.
    using Columnas = std::shared_ptr<const QHash<QString, int>>;

    Fila(Columnas columnas, std::vector<QVariant> valores)
        : m_columnas(std::move(columnas)), m_valores(std::move(valores))
    {
    }
    QVariant Valor(const QString& columna) const;
    const Columnas& Nombres() const { return m_columnas; }
    // This row with `mas` after its own values, read through `columnas` (its own and theirs).
    Fila Unida(Columnas columnas, const std::vector<QVariant>& mas) &&;
    bool Nulo(const QString& columna) const { return Valor(columna).isNull(); }
    QString Texto(const QString& columna) const { return Valor(columna).toString(); }
    double Numero(const QString& columna) const { return Valor(columna).toDouble(); }
    int Entero(const QString& columna) const { return Valor(columna).toInt(); }

private:
    Columnas m_columnas;
    std::vector<QVariant> m_valores;
};

} // namespace consulta

// A select of the line builders on the management connection of TDatos (Datos), prepared once
// and run once per document with its ":Name" parameters.
class ConsultaFilas {
public:
    explicit ConsultaFilas(const QString& Sql);
    ~ConsultaFilas();
    ConsultaFilas(const ConsultaFilas&) = delete;
    ConsultaFilas& operator=(const ConsultaFilas&) = delete;

    std::vector<consulta::Fila> Leer(const std::vector<std::pair<QString, QVariant>>& Parametros);

private:
    std::unique_ptr<db::IBSQL> m_sql;
    consulta::Fila::Columnas m_columnas;
};

// A small table joined to every row of a select by one of its columns, read once instead of
// joined by Firebird (its index and page fetched again for every row): `Sql` reads the table,
// its first column the key, and a row whose `Columna` is null or not a key gets nulls for the
// table's columns, as a left join gives, or is left out when `Interna`, as an inner join does.
struct TablaUnida {
    QString Sql;
    QString Columna;
    bool Interna = false;
};

// A select of the line builders run for a block of documents at once: one statement instead
// of one per document. `Sql` takes the block's range of ids as ":Desde" and ":Hasta" and
// returns each row's document id in column `ColumnaId`; the `Unidas` are joined to its rows in
// their order. The rows of the block's documents read last are kept by document, each
// document's in the select's order, until the next block.
class ConsultaBloque {
public:
    ConsultaBloque(const QString& Sql, QString ColumnaId, std::vector<TablaUnida> Unidas = {});
    ~ConsultaBloque();
    ConsultaBloque(const ConsultaBloque&) = delete;
    ConsultaBloque& operator=(const ConsultaBloque&) = delete;

    void Leer(const db::IdBlock& Bloque);
    // The rows of document Id in the last block read; none when it has none or was not read.
    const std::vector<consulta::Fila>& Filas(int Id) const;
    // Whether document Id was in the last block read.
    bool Leido(int Id) const { return m_bloque.contains(Id); }

private:
    // A joined table: its values by key (read at the first block), the nulls of a row without
    // one, its column names, and the columns of a row joined up to it.
    struct Union {
        TablaUnida tabla;
        std::unique_ptr<std::unordered_map<int, std::vector<QVariant>>> filas;
        std::vector<QVariant> nulos;
        QStringList nombres;
        consulta::Fila::Columnas columnas;
    };
    static void leerTabla(Union& u);
    static void unir(Union& u, std::vector<consulta::Fila>& filas);

    ConsultaFilas m_consulta;
    QString m_columnaId;
    std::vector<Union> m_unidas;
    db::IdBlock m_bloque{1};
    std::unordered_map<int, std::vector<consulta::Fila>> m_filas;
};
