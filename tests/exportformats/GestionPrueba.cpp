/*
 * Gives each test its own copy of a management database. The suite builds the source once, and
 * each test copies it into its temporary folder. The fixtures are attached through one connection,
 * and a second is opened through the dataset layer for the writers. TearDown rolls back a
 * transaction left open and closes the connection before dropping the fixtures.
 */
#include "GestionPrueba.h"

test::TestDatabases* GestionPrueba::s_bases = nullptr;

void GestionPrueba::SetUpTestSuite()
{
    s_bases = new test::TestDatabases;
}

void GestionPrueba::TearDownTestSuite()
{
    delete s_bases;
    s_bases = nullptr;
}

void GestionPrueba::SetUp()
{
    m_ruta = s_bases->copy(QStringLiteral("gestion.sql"), m_carpeta);
    m_db = fb::Database::attach(m_ruta, test::embeddedParams());
    m_fx = std::make_unique<test::GestionFixtures>(m_db);
    m_empresa = m_fx->empresa();
    m_database.SetDatabaseName(m_ruta);
    m_database.SetParams(test::embeddedParams());
    m_transaction.SetDefaultDatabase(&m_database);
    m_database.Open();
}

void GestionPrueba::TearDown()
{
    if (m_transaction.InTransaction())
        m_transaction.Rollback();
    m_database.Close();
    m_fx.reset();
}

int GestionPrueba::DosAsientosDeCaja(const QString& origenDatos, bool marcas)
{
    const struct {
        int documento, debeHaber;
        double importe;
        bool ultima;
    } lineas[] = {{27, 1, 150, false}, {27, 0, 100, false}, {31, 0, 50, true}, {40, 1, 80, false}, {40, 0, 80, true}};
    const int traspaso = m_fx->traspaso();
    for (const auto& l : lineas) {
        test::LineaTraspasoData d;
        d.traspaso = traspaso;
        d.origenDatos = origenDatos;
        d.documento = l.documento;
        d.debeHaber = l.debeHaber;
        d.importe = l.importe;
        if (marcas)
            d.extra = {{"ULTIMA_LINEA_APUNTE", l.ultima ? "S" : "N"}};
        m_fx->lineaTraspaso(d);
    }
    return traspaso;
}
