/*
 * Builds the fixture for writer tests. The suite shares one set of test databases, and each test
 * copies the management database into its own temporary folder, creates a company whose accounting
 * link is the link folder, and starts TDatos on it. SetUp runs in dependency order: folders and
 * the program folder first, then the copy, the attach, the fixtures on that database, and TDatos
 * with the company ids. The helpers build transfer windows and read database values and
 * link-folder files back.
 */
#include "EntornoEscritores.h"

#include "EntregasVentas.h"

#include "os/Folders.h"
#include "ui/DirectoryEdit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace test {

// Shared by every test of the suite; it is non-null only between SetUpTestSuite and
// TearDownTestSuite.
TestDatabases* EntornoEscritores::s_bases = nullptr;

void EntornoEscritores::SetUpTestSuite() { s_bases = new TestDatabases; }

void EntornoEscritores::TearDownTestSuite()
{
    delete s_bases;
    s_bases = nullptr;
}

EmpresaData EntornoEscritores::DatosEmpresa() const
{
    EmpresaData e;
    e.programaContable = QStringLiteral("Tevla5");
    // Deliveries by this company's windows therefore land in the folder that Contenido and
    // FicherosEnlace read.
    e.rutaEnlaceContable = m_enlace;
    return e;
}

void EntornoEscritores::SetUp()
{
    m_programa = m_carpeta.file(QStringLiteral("programa"));
    m_enlace = m_carpeta.file(QStringLiteral("enlace"));
    QDir().mkpath(m_programa);
    QDir().mkpath(m_enlace);
    os::setProgramFolder(m_programa);
    m_ruta = s_bases->copy(QStringLiteral("gestion.sql"), m_carpeta);
    m_db = fb::Database::attach(m_ruta, embeddedParams());
    m_fx = std::make_unique<GestionFixtures>(m_db);
    m_empresa = m_fx->empresa(DatosEmpresa());
    m_datos = std::make_unique<TDatos>();
    m_datos->Iniciar(m_empresa.empresa, m_empresa.grupo, m_ruta, m_empresa.usuario,
                     QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    m_datos->Conectar();
    m_datos->AbrirEmpresas();
    m_avisos = std::make_unique<Notificaciones>(m_guion);
}

void EntornoEscritores::TearDown()
{
    m_datos.reset();
    m_fx.reset();
    // Clearing the program folder keeps the next test from seeing this test's temporary path.
    os::setProgramFolder(QString());
}

std::unique_ptr<TFormTraspasoContable> EntornoEscritores::Ventana(TipoVentanaTraspaso tipo,
                                                                  int traspaso,
                                                                  const QString& fichero)
{
    VentanaEscritor v = NuevaVentanaEscritor(*m_datos, tipo, traspaso, m_enlace, fichero);
    // The description stays alive in the fixture for the rest of the test, beside the returned
    // window.
    m_descripciones.push_back(std::move(v.descripcion));
    return std::move(v.ventana);
}

QVariant EntornoEscritores::Valor(const QString& sql, const Columnas& params)
{
    return m_fx->valor(sql, params);
}

int EntornoEscritores::Pendientes(int traspaso)
{
    return Valor(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE "
                                "WHERE STATUS = 0 AND TRASPASOCONTABLE = :T"),
                 {{QStringLiteral("T"), traspaso}})
        .toInt();
}

QByteArray EntornoEscritores::Contenido(const QString& fichero) const
{
    QFile f(QDir(m_enlace).filePath(fichero));
    // A missing or unreadable file gives an empty array, just like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList EntornoEscritores::FicherosEnlace() const
{
    // Hidden entries are listed too, so dot-named files left in the folder show up.
    return QDir(m_enlace).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace test
