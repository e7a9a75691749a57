#include "DatosPrueba.h"

namespace test {

TestDatabases* ConDatos::s_bases = nullptr;

void ConDatos::SetUpTestSuite()
{
    s_bases = new TestDatabases;
}

void ConDatos::TearDownTestSuite()
{
    delete s_bases;
    s_bases = nullptr;
}

void ConDatos::SetUp()
{
    m_ruta = s_bases->copy(QStringLiteral("gestion.sql"), m_carpeta);
    m_db = fb::Database::attach(m_ruta, embeddedParams());
    m_fx = std::make_unique<GestionFixtures>(m_db);
    m_empresa = m_fx->empresa();
    Conectar();
}

void ConDatos::TearDown()
{
    m_datos.reset();
    m_fx.reset();
}

void ConDatos::Conectar()
{
    m_datos = std::make_unique<TDatos>();
    m_datos->Iniciar(m_empresa.empresa, m_empresa.grupo, m_ruta, m_empresa.usuario,
                     QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    m_datos->Conectar();
    m_datos->AbrirEmpresas();
}

QVariant ConDatos::Valor(const QString& sql, const Columnas& params)
{
    return m_fx->valor(sql, params);
}

} // namespace test
