#include "Fila.h"

#include "db/DataSet.h"
#include "db/Field.h"

#include <QDateTime>

#include <stdexcept>

Fila Fila::DeLaFilaActual(const db::DataSet& datos)
{
    Fila f;
    for (const db::Field* campo : datos.FieldList())
        f.m_valores.insert(campo->FieldName().toUpper(), campo->Value());
    return f;
}

void Fila::Poner(const QString& columna, const QVariant& valor)
{
    m_valores.insert(columna.toUpper(), valor);
}

bool Fila::Tiene(const QString& columna) const { return m_valores.contains(columna.toUpper()); }

QVariant Fila::Valor(const QString& columna) const
{
    const auto it = m_valores.constFind(columna.toUpper());
    if (it == m_valores.constEnd())
        throw std::logic_error("Column not in the row: " + columna.toStdString());
    return *it;
}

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
    return v.toDateTime().date();
}
