#include "ContaPlusCampos.h"
#include "EntornoEscritores.h"
#include "ContaPlusEscritor.h"
#include "DiscoPequeno.h"

#include "TempFolder.h"

#include "db/DbfTable.h"
#include "os/AtomicFileSet.h"
#include "os/Reloj.h"
#include "seam/SilentAbort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include "ui/DirectoryEdit.h"

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

int registros(const QString& ruta)
{
    db::DbfTable t(QStringLiteral("lectura"));
    t.SetTableName(ruta);
    t.Open();
    return t.RecordCount();
}

class ContaPlusEscritor : public test::EntornoEscritores {
protected:
    void SetUp() override
    {
        EntornoEscritores::SetUp();
        test::TraspasoData t;
        t.programaEnlace = QStringLiteral("Conta Plus");
        m_traspaso = m_fx->traspaso(t);
        for (const char* cuenta : {"4300001", "7000000", "4770000"}) {
            test::LineaTraspasoData d;
            d.traspaso = m_traspaso;
            d.cuentaContable = cuenta;
            m_fx->lineaTraspaso(d);
        }
        QFile anterior(QDir(m_enlace).filePath(QStringLiteral("XDiario.dbf")));
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior");
    }
    // Runs the writer for the sales window with the layout `version`.
    void generar(int version)
    {
        auto ventana = Ventana(TipoVentanaTraspaso::Ventas, m_traspaso, QStringLiteral("XDiario.dbf"));
        if (!m_otroEnlace.isEmpty())
            ventana->DirectoryEditEnlaceGeneral2->SetText(m_otroEnlace);
        ventana->LabelSubCtas->setText(QStringLiteral("XSubCta.dbf"));
        ventana->SetVersionContaPlus(version);
        Exportacion::GenerarTraspasoContaPlus(*ventana, TipoVentanaTraspaso::Ventas,
                                             AjustesExportacion{});
    }
    QString datos() const { return QDir(m_programa).filePath(QStringLiteral("Datos")); }

    int m_traspaso = 0;
    QString m_otroEnlace;
};

TEST_F(ContaPlusEscritor, LasTablasLleganAlEnlaceAntesDeMarcar)
{
    os::setAhora(QDateTime(QDate(2026, 11, 30), QTime(18, 0)));
    generar(3);
    os::setAhora(std::nullopt);
    EXPECT_EQ(FicherosEnlace(), (QStringList{"XDiario.dbf", "XSubCta.dbf"}));
    for (const char* tabla : {"XDiario.dbf", "XSubCta.dbf"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(registros(QDir(m_enlace).filePath(tabla)), 3);
        // The header's date of last update (year since 1900, month, day) is the delivery's.
        EXPECT_EQ(Contenido(tabla).mid(1, 3), QByteArray("\x7e\x0b\x1e"));
    }
    EXPECT_EQ(Pendientes(m_traspaso), 0);
    // The templates were built beside the program on first use; the working copies were the
    // run's own and are gone.
    EXPECT_TRUE(QFile::exists(QDir(datos()).filePath("PlantillaDiarioV17.dbf")));
    EXPECT_EQ(QDir(datos()).entryList({"Copia*", "XSubC*"}, QDir::Files), QStringList{});
}

TEST_F(ContaPlusEscritor, PagosConLaVersion2017EntreganElDiarioAnteriorA2007)
{
    test::TraspasoData t;
    t.programaEnlace = QStringLiteral("Conta Plus");
    const int traspaso = m_fx->traspaso(t);
    const int pago = m_fx->documentoPago();
    test::LineaTraspasoData d;
    d.traspaso = traspaso;
    d.origenDatos = "PA";
    d.idDocumento = pago;
    d.documento = 1234567;
    d.cuentaContable = "4000001";
    m_fx->lineaTraspaso(d);

    auto ventana = Ventana(TipoVentanaTraspaso::Pagos, traspaso, QStringLiteral("XDiario.dbf"));
    ventana->LabelSubCtas->setText(QStringLiteral("XSubCta.dbf"));
    ventana->SetVersionContaPlus(3);
    Exportacion::GenerarTraspasoContaPlus(*ventana, TipoVentanaTraspaso::Pagos, AjustesExportacion{});

    db::DbfTable diario(QStringLiteral("lectura"));
    diario.SetTableName(QDir(m_enlace).filePath("XDiario.dbf"));
    diario.Open();
    EXPECT_EQ(diario.FieldList().size(), 32u);
    EXPECT_EQ(diario.FieldByName("ASIEN").AsInteger(), 234567);
    db::DbfTable subcta(QStringLiteral("lectura"));
    subcta.SetTableName(QDir(m_enlace).filePath("XSubCta.dbf"));
    subcta.Open();
    EXPECT_FALSE(subcta.FieldByName("NIF").AsString().isEmpty());
    EXPECT_EQ(Pendientes(traspaso), 0);
}

TEST_F(ContaPlusEscritor, UnFalloEsUnAvisoSinEntregaNiMarcas)
{
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString aviso;
        std::function<void()> comprobar = [] {};
    };
    const QString otroEnlace = m_carpeta.file(QStringLiteral("otro"));
    const Caso casos[] = {
        {"plantilla con un importe estrecho",
         [&] {
             QDir().mkpath(datos());
             const CampoContaPlus campos[] = {{"ASIEN", 'N', 6, 0},     {"FECHA", 'D', 8, 0},
                                              {"SUBCTA", 'C', 12, 0},   {"CONTRA", 'C', 12, 0},
                                              {"MONEDAUSO", 'C', 1, 0}, {"EURODEBE", 'N', 5, 2}};
             CrearTablaContaPlus(QDir(datos()).filePath("PlantillaDiario.dbf"), campos);
         },
         QStringLiteral("no cabe en el campo EURODEBE")},
        {"plantillas que no se pueden crear",
         [&] {
             QDir(datos()).removeRecursively();
             QFile(datos()).open(QIODevice::WriteOnly);
         },
         QStringLiteral("No se ha podido crear la carpeta de plantillas")},
        {"carpeta de enlace en la que no se puede escribir",
         [&] {
             QFile::remove(datos());
             // A file where the folder should be: nothing can be written under it.
             m_otroEnlace = QDir(m_enlace).filePath(QStringLiteral("XDiario.dbf"));
         },
         QStringLiteral("No se ha podido entregar la tabla XSubCta.dbf")},
        {"carpeta con el nombre del diario",
         [&] {
             QDir().mkpath(QDir(otroEnlace).filePath(QStringLiteral("XDiario.dbf")));
             m_otroEnlace = otroEnlace;
         },
         QStringLiteral("No se ha podido entregar la tabla XDiario.dbf"),
         [&] {
             // The subaccounts went first and were taken back when the journal could not follow.
             const QDir otro(otroEnlace);
             EXPECT_EQ(otro.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                       QStringList{"XDiario.dbf"});
             EXPECT_TRUE(QFileInfo(otro.filePath("XDiario.dbf")).isDir());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_avisos->vistas.clear();
        c.preparar();
        EXPECT_THROW(generar(0), ui::SilentAbort);
        ASSERT_EQ(m_avisos->vistas.size(), 1);
        const QString texto = m_avisos->vistas.front().texto;
        EXPECT_TRUE(texto.contains(c.aviso)) << texto.toStdString();
        EXPECT_FALSE(texto.contains("Proceso de traspaso terminado"));
        EXPECT_EQ(Pendientes(m_traspaso), 3);
        EXPECT_EQ(FicherosEnlace(), QStringList{"XDiario.dbf"});
        EXPECT_EQ(Contenido("XDiario.dbf"), "anterior");
        c.comprobar();
    }
}

// A link folder that fills up, before the first table or part-way through the journal after
// the subaccounts were written: the run fails naming the table with the full-disk cause, the
// link folder holds its old journal and nothing else, and nothing is marked.
TEST_F(ContaPlusEscritor, UnDiscoLlenoNoEntregaNiMarca)
{
    const struct {
        const char* nombre;
        qint64 libres;
        const char* tabla;
    } casos[] = {{"sin sitio", 0, "XSubCta.dbf"},
                 // The subaccounts take one page of the disk, the journal three.
                 {"sitio para las subcuentas y parte del diario", 2 * 4096, "XDiario.dbf"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        test::DiscoPequeno disco(m_carpeta.file(QStringLiteral("lleno")));
        if (!disco.Montado())
            GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        {
            QFile anterior(QDir(disco.Carpeta()).filePath(QStringLiteral("XDiario.dbf")));
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
            anterior.write("anterior");
        }
        ASSERT_TRUE(disco.Llenar(c.libres));
        m_otroEnlace = disco.Carpeta();
        m_avisos->vistas.clear();

        EXPECT_THROW(generar(3), ui::SilentAbort);
        ASSERT_EQ(m_avisos->vistas.size(), 1);
        const QString texto = m_avisos->vistas.front().texto;
        EXPECT_TRUE(texto.contains(QStringLiteral("No se ha podido entregar la tabla ") + c.tabla))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral(": No queda espacio libre en el disco.")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << texto.toStdString();
        EXPECT_EQ(Pendientes(m_traspaso), 3);
        const QDir lleno(disco.Carpeta());
        EXPECT_EQ(lleno.entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"relleno", "XDiario.dbf"}));
        QFile diario(lleno.filePath(QStringLiteral("XDiario.dbf")));
        ASSERT_TRUE(diario.open(QIODevice::ReadOnly));
        EXPECT_EQ(diario.readAll(), "anterior");
    }
}

// The working copies fill up their disk: the run fails naming the copy and the system's cause,
// nothing reaches the link folder and nothing is marked.
TEST_F(ContaPlusEscritor, UnDiscoLlenoParaLasCopiasDeTrabajoNoEntregaNiMarca)
{
    test::DiscoPequeno disco(m_carpeta.file(QStringLiteral("temporal")));
    if (!disco.Montado())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    for (int n = 0; n < 30; ++n) {
        test::LineaTraspasoData d;
        d.traspaso = m_traspaso;
        m_fx->lineaTraspaso(d);
    }
    // Room for the two templates, not for the records.
    ASSERT_TRUE(disco.Llenar(4 * 4096));
    const bool habia = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporal = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(disco.Carpeta()));
    EXPECT_THROW(generar(3), ui::SilentAbort);
    if (habia)
        qputenv("TMPDIR", temporal);
    else
        qunsetenv("TMPDIR");

    ASSERT_EQ(m_avisos->vistas.size(), 1);
    const QString texto = m_avisos->vistas.front().texto;
    EXPECT_TRUE(texto.contains("No se ha podido escribir la tabla de trabajo de Conta Plus "
                               + disco.Carpeta()))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(": No queda espacio libre en el disco."))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << texto.toStdString();
    EXPECT_EQ(Pendientes(m_traspaso), 33);
    EXPECT_EQ(FicherosEnlace(), QStringList{"XDiario.dbf"});
    EXPECT_EQ(Contenido("XDiario.dbf"), "anterior");
}

} // namespace

namespace {

// A journal typed with the subaccount table's name, also in other case or with spaces around
// it: refused before anything is written, with one notice naming both; the link folder keeps its
// journal and nothing is marked.
TEST_F(ContaPlusEscritor, UnDiarioConElNombreDeLasSubcuentasNoSeEntrega)
{
    for (const QString& diario : {QStringLiteral("XSubCta.dbf"), QStringLiteral("XSUBCTA.DBF"),
                                  QStringLiteral("XSubCta.dbf "), QStringLiteral("  xsubcta.dbf")}) {
        SCOPED_TRACE(diario.toStdString());
        m_avisos->vistas.clear();
        auto ventana = Ventana(TipoVentanaTraspaso::Ventas, m_traspaso, diario);
        ventana->LabelSubCtas->setText(QStringLiteral("XSubCta.dbf"));
        ventana->SetVersionContaPlus(3);
        EXPECT_THROW(Exportacion::GenerarTraspasoContaPlus(*ventana, TipoVentanaTraspaso::Ventas,
                                                           AjustesExportacion{}),
                     ui::SilentAbort);
        ASSERT_EQ(m_avisos->vistas.size(), 1);
        EXPECT_EQ(m_avisos->vistas.front().texto,
                  QStringLiteral("El fichero de traspaso (%1) tiene el mismo nombre que el fichero de "
                                 "subcuentas (XSubCta.dbf): el diario borraría la tabla de subcuentas.\r\n"
                                 "Escriba otro nombre en el campo Fichero. No se ha traspasado nada.")
                      .arg(diario.trimmed()));
        EXPECT_EQ(FicherosEnlace(), QStringList{"XDiario.dbf"});
        EXPECT_EQ(Contenido("XDiario.dbf"), "anterior");
        EXPECT_EQ(Pendientes(m_traspaso), 3);
    }
}

// A journal name typed with spaces around it is the name without them: the run replaces the
// journal of that name instead of leaving a second table beside it.
TEST_F(ContaPlusEscritor, LosEspaciosAlrededorDelNombreNoDanOtraTabla)
{
    auto ventana = Ventana(TipoVentanaTraspaso::Ventas, m_traspaso, QStringLiteral(" XDiario.dbf  "));
    ventana->LabelSubCtas->setText(QStringLiteral("XSubCta.dbf"));
    ventana->SetVersionContaPlus(3);
    Exportacion::GenerarTraspasoContaPlus(*ventana, TipoVentanaTraspaso::Ventas, AjustesExportacion{});
    EXPECT_EQ(FicherosEnlace(), (QStringList{"XDiario.dbf", "XSubCta.dbf"}));
    EXPECT_EQ(registros(QDir(m_enlace).filePath("XDiario.dbf")), 3);
    EXPECT_EQ(Pendientes(m_traspaso), 0);
}

// The link folder turns read-only once the new subaccounts stand and the old journal was set
// aside: the earlier pair cannot be put back. The notice says what each name holds and where the
// earlier tables lie, nothing is marked, and the next delivery puts the earlier pair back first
// (and says so), then delivers.
TEST_F(ContaPlusEscritor, UnDeshacerQueFallaDiceQueQuedaEnCadaNombre)
{
    test::writeFile(QDir(m_enlace).filePath(QStringLiteral("XSubCta.dbf")), "anteriores");
    int renombres = 0;
    os::setRenameHookForTests([&] {
        if (++renombres == 4) {
            ASSERT_TRUE(test::freezeFolder(m_enlace, true));
        }
    });
    EXPECT_THROW(generar(3), ui::SilentAbort);
    os::setRenameHookForTests({});
    ASSERT_TRUE(test::freezeFolder(m_enlace, false));

    // The unplaced new journal may still lie under a hidden name of the same form (the folder was
    // read-only when it was to be removed): each earlier table is told apart by its content.
    QString apartado[2];
    const char* const anteriores[2] = {"anteriores", "anterior"};
    for (const QString& f : QDir(m_enlace).entryList(QDir::Files | QDir::Hidden))
        for (int i = 0; i < 2; ++i) {
            if (f.startsWith(i == 0 ? QStringLiteral(".XSubCta.dbf.") : QStringLiteral(".XDiario.dbf."))
                && test::readFile(QDir(m_enlace).filePath(f)) == anteriores[i]) {
                EXPECT_TRUE(apartado[i].isEmpty()) << f.toStdString();
                apartado[i] = QDir(m_enlace).filePath(f);
            }
        }
    ASSERT_FALSE(apartado[0].isEmpty());
    ASSERT_FALSE(apartado[1].isEmpty());
    // Root meets the folder's immutable mark, anyone else its rights: the same sentence.
    ASSERT_EQ(m_avisos->vistas.size(), 1);
    EXPECT_EQ(m_avisos->vistas.front().texto,
              QStringLiteral("Error al generar las tablas de Conta Plus\r\n"
                             "No se ha podido entregar la tabla XDiario.dbf en %1: No tiene permiso para "
                             "escribir en esa carpeta o sobre ese fichero.\r\n"
                             "No se han podido volver a dejar los ficheros anteriores:\r\n"
                             "  - XSubCta.dbf tiene el fichero nuevo; el anterior está en %2\r\n"
                             "  - XDiario.dbf no existe; el anterior está en %3.\r\n"
                             "No se ha marcado nada como contabilizado. El próximo traspaso a esta "
                             "carpeta volverá a dejar los ficheros anteriores.")
                  .arg(m_enlace, apartado[0], apartado[1]));
    EXPECT_EQ(Pendientes(m_traspaso), 3);

    m_avisos->vistas.clear();
    generar(3);
    ASSERT_GE(m_avisos->vistas.size(), 1);
    EXPECT_EQ(m_avisos->vistas.front().texto,
              QStringLiteral("En la carpeta de enlace %1 se ha encontrado un traspaso anterior que no llegó "
                             "a terminar (XSubCta.dbf, XDiario.dbf).\r\nSe han vuelto a dejar los ficheros "
                             "que había antes de ese traspaso.\r\nSus documentos no se marcaron como "
                             "contabilizados.")
                  .arg(m_enlace));
    EXPECT_EQ(FicherosEnlace(), (QStringList{"XDiario.dbf", "XSubCta.dbf"}));
    EXPECT_EQ(registros(QDir(m_enlace).filePath("XDiario.dbf")), 3);
    EXPECT_EQ(Pendientes(m_traspaso), 0);
}

} // namespace
