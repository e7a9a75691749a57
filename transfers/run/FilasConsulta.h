#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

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
