/*
 * Implements the ConDatos fixture. The suite builds one TestDatabases, and each test copies the
 * gestion.sql database into its own folder, attaches fixtures to it and connects a TDatos module
 * to it.
 */
#include "DatosPrueba.h"

#include "db/IBSQL.h"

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
    // A copy per test keeps one test's writes away from the next.
    m_ruta = s_bases->copy(QStringLiteral("gestion.sql"), m_carpeta);
    m_db = fb::Database::attach(m_ruta, embeddedParams());
    m_fx = std::make_unique<GestionFixtures>(m_db);
    m_empresa = m_fx->empresa();
    Conectar();
}

void ConDatos::TearDown()
{
    // The data module is dropped before the fixtures, which hold the other attachment.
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

void ConDatos::CortarConexion()
{
    db::IBSQL q;
    q.SetDatabase(&m_datos->IBDatabase);
    q.SetTransaction(&m_datos->Transaccion);
    q.SQL().SetText(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    q.ExecQuery();
    // The module's own attachment id is read through its own transaction and then deleted from
    // MON$ATTACHMENTS over the fixtures' attachment, which in Firebird ends that connection.
    const int id = q.FieldByName(QStringLiteral("CURRENT_CONNECTION")).AsInteger();
    q.Close();
    m_fx->ejecutar(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :Id"),
                   {{QStringLiteral("Id"), id}});
}

QVariant ConDatos::Valor(const QString& sql, const Columnas& params)
{
    return m_fx->valor(sql, params);
}

QString ConDatos::OtraBase(const QString& nombre)
{
    return s_bases->copy(QStringLiteral("gestion.sql"), m_carpeta, nombre);
}

} // namespace test
