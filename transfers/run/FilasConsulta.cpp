#include "FilasConsulta.h"

#include "ModuloDatos.h"

#include "db/IBSQL.h"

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

Fila Fila::Unida(Columnas columnas, const std::vector<QVariant>& mas) &&
{
    m_valores.insert(m_valores.end(), mas.begin(), mas.end());
    return Fila(std::move(columnas), std::move(m_valores));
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

ConsultaBloque::ConsultaBloque(const QString& Sql, QString ColumnaId,
                               std::optional<TablaUnida> Unida)
    : m_consulta(Sql), m_columnaId(std::move(ColumnaId)), m_unida(std::move(Unida))
{
}

void ConsultaBloque::unir(std::vector<consulta::Fila>& filas)
{
    if (!m_tabla) {
        m_tabla = std::make_unique<std::unordered_map<int, std::vector<QVariant>>>();
        ConsultaFilas tabla(m_unida->Sql);
        const std::vector<consulta::Fila> leidas = tabla.Leer({});
        QStringList nombres;
        if (!leidas.empty()) {
            const auto& columnas = *leidas.front().Nombres();
            nombres.resize(columnas.size());
            for (auto it = columnas.constBegin(); it != columnas.constEnd(); ++it)
                nombres[it.value()] = it.key();
        }
        for (const consulta::Fila& f : leidas) {
            std::vector<QVariant> valores;
            for (const QString& n : nombres)
                valores.push_back(f.Valor(n));
            m_tabla->emplace(valores.front().toInt(), std::move(valores));
        }
        m_nulos.resize(static_cast<std::size_t>(nombres.size()));
        m_unidasNombres = nombres;
    }
    std::vector<consulta::Fila> unidas;
    unidas.reserve(filas.size());
    for (consulta::Fila& f : filas) {
        if (!m_columnasUnidas) {
            auto columnas = std::make_shared<QHash<QString, int>>(*f.Nombres());
            const int propias = static_cast<int>(columnas->size());
            for (qsizetype i = 0; i < m_unidasNombres.size(); ++i)
                columnas->insert(m_unidasNombres[i], propias + static_cast<int>(i));
            m_columnasUnidas = std::move(columnas);
        }
        const QVariant clave = f.Valor(m_unida->Columna);
        const auto fila = clave.isNull() ? m_tabla->end() : m_tabla->find(clave.toInt());
        if (fila == m_tabla->end() && m_unida->Interna)
            continue;
        unidas.push_back(
            std::move(f).Unida(m_columnasUnidas, fila == m_tabla->end() ? m_nulos : fila->second));
    }
    filas = std::move(unidas);
}

ConsultaBloque::~ConsultaBloque() = default;

void ConsultaBloque::Leer(const db::IdBlock& Bloque)
{
    m_filas.clear();
    m_bloque = Bloque;
    if (Bloque.empty())
        return;
    std::vector<consulta::Fila> filas = m_consulta.Leer(
        {{QStringLiteral("Desde"), Bloque.low()}, {QStringLiteral("Hasta"), Bloque.high()}});
    if (m_unida)
        unir(filas);
    for (consulta::Fila& f : filas) {
        const int id = f.Entero(m_columnaId);
        if (Bloque.contains(id))
            m_filas[id].push_back(std::move(f));
    }
}

const std::vector<consulta::Fila>& ConsultaBloque::Filas(int Id) const
{
    static const std::vector<consulta::Fila> ninguna;
    const auto it = m_filas.find(Id);
    return it == m_filas.end() ? ninguna : it->second;
}
