/*
 * Holds one result row as a vector of values plus a map from upper-case column names to positions,
 * shared between rows of the same shape so that each row does not carry its own copy. Rows are
 * built from a data set's current record, from a query's current record, or by appending one row
 * to another. Poner adds or overwrites a value. The typed readers throw when a column is absent,
 * and turn a null value into an empty or zero result.
 */
#include "Fila.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "db/IBSQL.h"

#include <QDateTime>

#include <stdexcept>

Fila Fila::DeLaFilaActual(const db::DataSet& datos)
{
    // The map is built fresh for each row. A repeated name keeps its first position but takes the
    // later field's value: for fields ID, NOMBRE, id, the row holds two values and ID reads the
    // third field.
    auto columnas = std::make_shared<QHash<QString, int>>();
    Fila f;
    for (const db::Field* campo : datos.FieldList()) {
        const QString nombre = campo->FieldName().toUpper();
        const auto it = columnas->constFind(nombre);
        if (it != columnas->constEnd()) {
            f.m_valores[static_cast<std::size_t>(*it)] = campo->Value();
            continue;
        }
        columnas->insert(nombre, static_cast<int>(f.m_valores.size()));
        f.m_valores.push_back(campo->Value());
    }
    f.m_columnas = std::move(columnas);
    return f;
}

Fila Fila::DeLaFilaActual(const db::IBSQL& consulta, Columnas& columnas)
{
    const int cuantas = consulta.FieldCount();
    // The map is built from the first row and reused for every later row passed the same
    // `columnas`. Values are read by position, so those rows must share the query's column order.
    if (!columnas) {
        // A later column of the same name wins, as with Poner.
        auto nuevas = std::make_shared<QHash<QString, int>>();
        nuevas->reserve(cuantas);
        for (int i = 0; i < cuantas; ++i)
            nuevas->insert(consulta.Fields(i).Name().toUpper(), i);
        columnas = std::move(nuevas);
    }
    Fila f;
    f.m_columnas = columnas;
    f.m_valores.reserve(static_cast<std::size_t>(cuantas));
    for (int i = 0; i < cuantas; ++i)
        f.m_valores.push_back(consulta.Fields(i).Value());
    return f;
}

Fila Fila::Unir(Fila fila, const Fila& otra, Columnas& columnas)
{
    const int propias = static_cast<int>(fila.m_valores.size());
    // The map is built once from the first pair and reused, so later pairs must have the same
    // widths. The other row's positions shift by this row's count: with 3 own values, its column 0
    // lands at 3. On a shared name the other row's position wins.
    if (!columnas) {
        auto unidas = fila.m_columnas ? std::make_shared<QHash<QString, int>>(*fila.m_columnas)
                                      : std::make_shared<QHash<QString, int>>();
        if (otra.m_columnas)
            for (auto it = otra.m_columnas->constBegin(); it != otra.m_columnas->constEnd(); ++it)
                unidas->insert(it.key(), propias + it.value());
        columnas = std::move(unidas);
    }
    fila.m_columnas = columnas;
    fila.m_valores.insert(fila.m_valores.end(), otra.m_valores.begin(), otra.m_valores.end());
    return fila;
}

void Fila::Poner(const QString& columna, const QVariant& valor)
{
    const QString nombre = columna.toUpper();
    if (m_columnas) {
        const auto it = m_columnas->constFind(nombre);
        if (it != m_columnas->constEnd()) {
            m_valores[static_cast<std::size_t>(*it)] = valor;
            return;
        }
    }
    // Positions shared with other rows are copied before this row adds its own column; they
    // are always made mutable (make_shared of a non-const hash).
    std::shared_ptr<QHash<QString, int>> propias =
        !m_columnas                      ? std::make_shared<QHash<QString, int>>()
        : m_columnas.use_count() == 1    ? std::const_pointer_cast<QHash<QString, int>>(m_columnas)
                                         : std::make_shared<QHash<QString, int>>(*m_columnas);
    propias->insert(nombre, static_cast<int>(m_valores.size()));
    m_columnas = std::move(propias);
    m_valores.push_back(valor);
}

const QVariant* Fila::buscar(const QString& columna) const
{
    if (!m_columnas)
        return nullptr;
    // The writers name columns in upper case: look the name up as given first.
    auto it = m_columnas->constFind(columna);
    if (it == m_columnas->constEnd())
        it = m_columnas->constFind(columna.toUpper());
    // A position beyond this row's values counts as absent rather than being read out of range.
    if (it == m_columnas->constEnd() || static_cast<std::size_t>(*it) >= m_valores.size())
        return nullptr;
    return &m_valores[static_cast<std::size_t>(*it)];
}

bool Fila::Tiene(const QString& columna) const { return buscar(columna) != nullptr; }

QVariant Fila::Valor(const QString& columna) const
{
    const QVariant* v = buscar(columna);
    if (!v)
        throw std::logic_error("Column not in the row: " + columna.toStdString());
    return *v;
}

// Like the other readers, throws on an absent column; only a present null answers true.
bool Fila::EsNulo(const QString& columna) const { return !Valor(columna).isValid(); }

QString Fila::Texto(const QString& columna) const
{
    const QVariant v = Valor(columna);
    return v.isValid() ? v.toString() : QString();
}

int Fila::Entero(const QString& columna) const { return EnteroOpcional(columna).value_or(0); }

std::optional<int> Fila::EnteroOpcional(const QString& columna) const
{
    const QVariant v = Valor(columna);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    // Text that does not convert also gives nullopt, so Entero returns 0 for both null and
    // unconvertible values.
    const int n = v.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

double Fila::Numero(const QString& columna) const
{
    const QVariant v = Valor(columna);
    return v.isValid() ? v.toDouble() : 0.0;
}

QDate Fila::Fecha(const QString& columna) const
{
    const QVariant v = Valor(columna);
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Any other type goes through toDateTime, and a value that does not convert yields an invalid
    // date.
    return v.toDateTime().date();
}
