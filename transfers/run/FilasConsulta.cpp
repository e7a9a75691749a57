#include "FilasConsulta.h"

#include "ModuloDatos.h"

#include "db/IBSQL.h"
#include "db/Param.h"

#include <algorithm>

ConsultaFilas::ConsultaFilas(const QString& Sql) : m_sql(std::make_unique<db::IBSQL>())
{
    m_sql->SetDatabase(&Datos->IBDatabase);
    m_sql->SetTransaction(&Datos->Transaccion);
    m_sql->SQL().SetText(Sql);
}

ConsultaFilas::~ConsultaFilas() = default;

namespace consulta {

QVariant Fila::Valor(const QString& columna) const
{
    if (!m_columnas)
        return {};
    // The builders name columns in upper case: look the name up as given first.
    auto it = m_columnas->constFind(columna);
    if (it == m_columnas->constEnd())
        it = m_columnas->constFind(columna.toUpper());
    if (it == m_columnas->constEnd() || static_cast<std::size_t>(*it) >= m_valores.size())
        return {};
    return m_valores[static_cast<std::size_t>(*it)];
}

} // namespace consulta

std::vector<consulta::Fila> ConsultaFilas::Leer(
    const std::vector<std::pair<QString, QVariant>>& Parametros)
{
    for (const auto& [nombre, valor] : Parametros)
        m_sql->ParamByName(nombre).SetValue(valor);
    std::vector<consulta::Fila> filas;
    for (m_sql->ExecQuery(); !m_sql->Eof(); m_sql->Next()) {
        const int cuantas = m_sql->FieldCount();
        if (!m_columnas) {
            // A later column of the same name wins.
            auto columnas = std::make_shared<QHash<QString, int>>();
            for (int i = 0; i < cuantas; ++i)
                columnas->insert(m_sql->Fields(i).Name().toUpper(), i);
            m_columnas = std::move(columnas);
        }
        std::vector<QVariant> valores;
        valores.reserve(static_cast<std::size_t>(cuantas));
        for (int i = 0; i < cuantas; ++i)
            valores.push_back(m_sql->Fields(i).Value());
        filas.emplace_back(m_columnas, std::move(valores));
    }
    m_sql->Close();
    return filas;
}

ConsultaBloque::ConsultaBloque(QString Sql, QString ColumnaId)
    : m_sql(std::move(Sql)), m_columnaId(std::move(ColumnaId))
{
}

ConsultaBloque::~ConsultaBloque() = default;

void ConsultaBloque::Leer(const std::vector<int>& Ids, std::size_t Parametros)
{
    m_filas.clear();
    if (Ids.empty())
        return;
    const std::size_t cuantos = std::max(Ids.size(), Parametros);
    auto& consulta = m_consultas[cuantos];
    if (!consulta)
        consulta = std::make_unique<ConsultaFilas>(
            m_sql.arg(db::parameterList(QStringLiteral("Id"), static_cast<int>(cuantos))));
    std::vector<std::pair<QString, QVariant>> parametros;
    parametros.reserve(cuantos);
    for (std::size_t i = 0; i < cuantos; ++i)
        parametros.emplace_back(QStringLiteral("Id") + QString::number(i),
                                Ids[std::min(i, Ids.size() - 1)]);
    for (consulta::Fila& f : consulta->Leer(parametros))
        m_filas[f.Entero(m_columnaId)].push_back(std::move(f));
}

const std::vector<consulta::Fila>& ConsultaBloque::Filas(int Id) const
{
    static const std::vector<consulta::Fila> ninguna;
    const auto it = m_filas.find(Id);
    return it == m_filas.end() ? ninguna : it->second;
}
