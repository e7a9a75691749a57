#include "CopiaCampos.h"

#include "db/DataSet.h"

#include <QLatin1String>

CopiaCampos::CopiaCampos(db::DataSet& Destino, const db::DataSet& Origen,
                         const std::vector<Par>& Pares)
{
    m_campos.reserve(Pares.size());
    for (const auto& [campo, columna] : Pares)
        m_campos.emplace_back(&Destino.FieldByName(campo),
                              &Origen.FieldByName(QLatin1String(columna)));
}

void CopiaCampos::operator()() const
{
    for (const auto& [campo, columna] : m_campos)
        campo->SetValue(columna->Value());
}
