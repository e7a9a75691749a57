#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {
class IBSQL;
}

// One row of a select, by column name (any case). A missing column or NULL reads as "" or 0.
class Fila {
public:
    explicit Fila(QHash<QString, QVariant> valores) : m_valores(std::move(valores)) {}
    QVariant Valor(const QString& columna) const { return m_valores.value(columna.toUpper()); }
    bool Nulo(const QString& columna) const { return Valor(columna).isNull(); }
    QString Texto(const QString& columna) const { return Valor(columna).toString(); }
    double Numero(const QString& columna) const { return Valor(columna).toDouble(); }
    int Entero(const QString& columna) const { return Valor(columna).toInt(); }

private:
    QHash<QString, QVariant> m_valores;
};

// A select of the line builders on the management connection of TDatos (Datos), prepared once
// and run once per document with its ":Name" parameters.
class ConsultaFilas {
public:
    explicit ConsultaFilas(const QString& Sql);
    ~ConsultaFilas();
    ConsultaFilas(const ConsultaFilas&) = delete;
    ConsultaFilas& operator=(const ConsultaFilas&) = delete;

    std::vector<Fila> Leer(const std::vector<std::pair<QString, QVariant>>& Parametros);

private:
    std::unique_ptr<db::IBSQL> m_sql;
};
