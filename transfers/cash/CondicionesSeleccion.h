#pragma once

#include "IntervaloDocumentos.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class IBQuery;
}

// The optional conditions of a selection query written once: each adds its SQL text to the
// query's lines and remembers its parameters, which Aplicar sets once the text is in place.
class CondicionesSeleccion {
public:
    explicit CondicionesSeleccion(QStringList& Sql) : m_sql(Sql) {}

    void Agregar(const QString& Texto, std::function<void(db::IBQuery&)> Parametros);
    // "AND Columna BETWEEN :<Nombre>Desde AND :<Nombre>Hasta" when the range is set, a code of
    // any length compared as typed (CondicionRangoCodigos).
    void Rango(const std::optional<std::pair<QString, QString>>& Rango, const QString& Columna,
               const QString& Nombre);
    // The documents from one (series, number) end to the other (IntervaloDocumentos).
    void Intervalo(const IntervaloDocumentos& Intervalo, const QString& ColumnaSerie,
                   const QString& ColumnaNumero);
    // Columna from the first day up to the last one (inclusive) when the dates are set.
    void Fechas(const std::optional<std::pair<QDate, QDate>>& Fechas, const QString& Columna);

    void Aplicar(db::IBQuery& Q) const;

private:
    QStringList& m_sql;
    std::vector<std::function<void(db::IBQuery&)>> m_parametros;
};
