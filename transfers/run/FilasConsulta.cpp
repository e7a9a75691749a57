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

std::vector<Fila> ConsultaFilas::Leer(const std::vector<std::pair<QString, QVariant>>& Parametros)
{
    for (const auto& [nombre, valor] : Parametros)
        m_sql->ParamByName(nombre).SetValue(valor);
    std::vector<Fila> filas;
    for (m_sql->ExecQuery(); !m_sql->Eof(); m_sql->Next()) {
        QHash<QString, QVariant> valores;
        for (int i = 0; i < m_sql->FieldCount(); ++i)
            valores.insert(m_sql->Fields(i).Name().toUpper(), m_sql->Fields(i).Value());
        filas.emplace_back(std::move(valores));
    }
    m_sql->Close();
    return filas;
}
