#include "DocumentosPrevistos.h"

#include "db/DataSet.h"

#include <algorithm>

DocumentosPrevistos::DocumentosPrevistos(std::vector<int> Ids, std::size_t PorBloque)
    : m_ids(std::move(Ids)), m_bloque(PorBloque)
{
}

bool DocumentosPrevistos::Avanzar(int Id)
{
    if (m_bloque.contains(Id))
        return false;
    // Asked in the announced order, skipping some: look ahead of the last block first.
    const auto inicio = m_ids.begin();
    auto desde = std::find(inicio + static_cast<std::ptrdiff_t>(m_siguiente), m_ids.end(), Id);
    if (desde == m_ids.end())
        desde = std::find(inicio, m_ids.end(), Id);
    m_bloque.clear();
    m_bloque.add(Id);
    if (desde != m_ids.end()) {
        auto hasta = desde + 1;
        while (hasta != m_ids.end() && m_bloque.add(*hasta))
            ++hasta;
        m_siguiente = static_cast<std::size_t>(hasta - inicio);
    }
    return true;
}

void DocumentosPrevistos::Leer(int Id, const std::function<void(const db::IdBlock&)>& Leer)
{
    if (Avanzar(Id)) {
        m_fallo = nullptr;
        try {
            Leer(m_bloque);
        } catch (...) {
            m_fallo = std::current_exception();
        }
    }
    if (m_fallo)
        std::rethrow_exception(m_fallo);
}

std::vector<int> IdsDeSeleccion(db::DataSet& Seleccion, const QString& Campo)
{
    std::vector<int> Ids;
    Seleccion.DisableControls();
    const db::Field& Id = Seleccion.FieldByName(Campo);
    for (Seleccion.First(); !Seleccion.Eof(); Seleccion.Next())
        Ids.push_back(Id.AsInteger());
    Seleccion.First();
    Seleccion.EnableControls();
    return Ids;
}
