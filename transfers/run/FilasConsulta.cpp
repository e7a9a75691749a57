/*
 * Runs the line builders' selects on the management connection and returns their rows as
 * consulta::Fila values that share one column map. ConsultaFilas runs a statement with named
 * parameters and copies each row's values. ConsultaBloque runs one such statement for a range of
 * document ids and joins small tables, each read once into memory, onto its rows in the given
 * order. It then keeps the rows grouped by document id, so a later join sees the columns of
 * earlier ones too.
 */
#include "FilasConsulta.h"

#include "ColumnaQueFalta.h"
#include "ModuloDatos.h"

#include "db/Error.h"
#include "db/IBSQL.h"
#include "fb/Error.h"

// Bound to Datos's connection and transaction, so Datos must exist when this is built.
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

// Callable only on an rvalue: the row's own values are taken and the joined ones appended, so 3
// own values and 2 more give a row of 5, read through the widened map.
Fila Fila::Unida(Columnas columnas, const std::vector<QVariant>& mas) &&
{
    m_valores.insert(m_valores.end(), mas.begin(), mas.end());
    return Fila(std::move(columnas), std::move(m_valores));
}

} // namespace consulta

std::vector<consulta::Fila> ConsultaFilas::Leer(
    const std::vector<std::pair<QString, QVariant>>& Parametros)
{
    try {
        for (const auto& [nombre, valor] : Parametros)
            m_sql->ParamByName(nombre).SetValue(valor);
        m_sql->ExecQuery();
    } catch (const fb::Error& e) {
        // A database older than the program: told by the column it lacks and its table.
        if (std::optional<db::FieldNotFound> columna = ColumnaQueFalta(e, m_sql->SQL().Text()))
            throw *columna;
        throw;
    }
    std::vector<consulta::Fila> filas;
    for (; !m_sql->Eof(); m_sql->Next()) {
        const int cuantas = m_sql->FieldCount();
        // The map is built at the first row ever read and kept for every later Leer of this
        // statement, so all its rows share it; names are stored upper-cased, which Valor's second
        // lookup relies on.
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

ConsultaBloque::ConsultaBloque(const QString& Sql, QString ColumnaId, std::vector<TablaUnida> Unidas)
    : m_consulta(Sql), m_columnaId(std::move(ColumnaId))
{
    for (TablaUnida& t : Unidas)
        m_unidas.push_back(Union{std::move(t), nullptr, {}, {}, nullptr});
}

void ConsultaBloque::leerTabla(Union& u)
{
    // The table's column names are put in position order from the shared map, so columns ID and
    // NOMBRE give nombres [ID, NOMBRE]; an empty table leaves no names and no nulls.
    u.filas = std::make_unique<std::unordered_map<int, std::vector<QVariant>>>();
    ConsultaFilas tabla(u.tabla.Sql);
    const std::vector<consulta::Fila> leidas = tabla.Leer({});
    if (!leidas.empty()) {
        const auto& columnas = *leidas.front().Nombres();
        u.nombres.resize(columnas.size());
        for (auto it = columnas.constBegin(); it != columnas.constEnd(); ++it)
            u.nombres[it.value()] = it.key();
    }
    for (const consulta::Fila& f : leidas) {
        std::vector<QVariant> valores;
        for (const QString& n : u.nombres)
            valores.push_back(f.Valor(n));
        // The first column is the key, read as an integer; of two rows with one key, emplace keeps
        // the first.
        u.filas->emplace(valores.front().toInt(), std::move(valores));
    }
    u.nulos.resize(static_cast<std::size_t>(u.nombres.size()));
}

void ConsultaBloque::unir(Union& u, std::vector<consulta::Fila>& filas)
{
    if (!u.filas)
        leerTabla(u);
    std::vector<consulta::Fila> unidas;
    unidas.reserve(filas.size());
    for (consulta::Fila& f : filas) {
        // Built once from the first row joined: the table's columns follow the row's own, so with
        // 3 own columns ID and NOMBRE take positions 3 and 4, and a name the row already has then
        // points at the table's value.
        if (!u.columnas) {
            auto columnas = std::make_shared<QHash<QString, int>>(*f.Nombres());
            const int propias = static_cast<int>(columnas->size());
            for (qsizetype i = 0; i < u.nombres.size(); ++i)
                columnas->insert(u.nombres[i], propias + static_cast<int>(i));
            u.columnas = std::move(columnas);
        }
        const QVariant clave = f.Valor(u.tabla.Columna);
        // A null key matches nothing, so such a row is dropped only by an inner join.
        const auto fila = clave.isNull() ? u.filas->end() : u.filas->find(clave.toInt());
        if (fila == u.filas->end() && u.tabla.Interna)
            continue;
        unidas.push_back(
            std::move(f).Unida(u.columnas, fila == u.filas->end() ? u.nulos : fila->second));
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
    for (Union& u : m_unidas)
        unir(u, filas);
    // Rows whose id lies between the bounds but outside the block are dropped.
    for (consulta::Fila& f : filas) {
        const int id = f.Entero(m_columnaId);
        if (Bloque.contains(id))
            m_filas[id].push_back(std::move(f));
    }
}

const std::vector<consulta::Fila>& ConsultaBloque::Filas(int Id) const
{
    // Static, so the returned reference stays valid when Id has no rows.
    static const std::vector<consulta::Fila> ninguna;
    const auto it = m_filas.find(Id);
    return it == m_filas.end() ? ninguna : it->second;
}
