/*
 * Tests three parts of the Conta Plus export: creating the empty template tables for each version,
 * writing records with TablaContaPlus, and the temporary working copies made by CopiasContaPlus.
 * AsegurarPlantillasContaPlus fills a data folder with one journal and one subaccount template per
 * version, leaves a template that is already there untouched, and throws ErrorContaPlus when the
 * folder cannot be made. A TablaContaPlus is opened empty, then each record is built with Nuevo,
 * the typed setters and Grabar, and the table is closed with Cerrar before the file is read back.
 * Values are fitted to the field definitions, and any misfit throws an error that names the
 * template and the current document.
 */
#include "ContaPlusCampos.h"
#include "ContaPlusCopias.h"
#include "ContaPlusTabla.h"
#include "ErrorContaPlus.h"

#include "TempFolder.h"

#include "db/DbfTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <memory>

#include <gtest/gtest.h>

namespace {

using V = VersionContaPlus;

const V kVersiones[] = {V::Anterior2007, V::V2007, V::V2008, V::V2017};

// Opens the dBase file at ruta under the name "lectura" and hands ownership to the caller, so each
// test reads back exactly what the code under test wrote.
std::unique_ptr<db::DbfTable> abierta(const QString& ruta)
{
    auto t = std::make_unique<db::DbfTable>(QStringLiteral("lectura"));
    t->SetTableName(ruta);
    t->Open();
    return t;
}

TEST(PlantillasContaPlus, SeCreanLasOchoConLosCamposDeCadaVersion)
{
    test::TempFolder carpeta;
    const QString datos = carpeta.file(QStringLiteral("Datos"));
    // Datos does not exist yet, so the call must create the folder as well as the templates.
    AsegurarPlantillasContaPlus(datos);

    struct Caso {
        V version;
        QString diario, subcta;
        int camposDiario, camposSubCta;
    };
    // Expected template names and field counts per version, e.g. the 2017 journal has 136 fields
    // and its subaccount table 48.
    const Caso casos[] = {
        {V::Anterior2007, "PlantillaDiario.dbf", "PlantillaSubCta.dbf", 32, 127},
        {V::V2007, "PlantillaDiarioV07.dbf", "PlantillaSubCtaV07.dbf", 39, 14},
        {V::V2008, "PlantillaDiarioV08.dbf", "PlantillaSubCtaV08.dbf", 47, 17},
        {V::V2017, "PlantillaDiarioV17.dbf", "PlantillaSubCtaV17.dbf", 136, 48},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.diario.toStdString());
        EXPECT_EQ(PlantillaDiarioContaPlus(c.version), c.diario);
        EXPECT_EQ(PlantillaSubCtaContaPlus(c.version), c.subcta);
        const auto diario = abierta(QDir(datos).filePath(c.diario));
        const auto subcta = abierta(QDir(datos).filePath(c.subcta));
        EXPECT_EQ(static_cast<int>(diario->FieldList().size()), c.camposDiario);
        EXPECT_EQ(static_cast<int>(subcta->FieldList().size()), c.camposSubCta);
        // Templates are created with their fields but no records.
        EXPECT_EQ(diario->RecordCount(), 0);
        // Every field of the description is in the file with its type and width.
        for (const CampoContaPlus& campo : CamposDiarioContaPlus(c.version)) {
            const db::Field* f = diario->FindField(QLatin1String(campo.nombre));
            ASSERT_NE(f, nullptr) << campo.nombre;
            // Width is only compared for character and numeric fields, since dBase dates and
            // logicals have fixed widths.
            if (campo.tipo == 'C' || campo.tipo == 'N') {
                EXPECT_EQ(f->Size(), campo.ancho) << campo.nombre;
            }
            if (campo.tipo == 'N') {
                EXPECT_EQ(f->Decimals(), campo.decimales) << campo.nombre;
            }
        }
    }
}

// A one-field PlantillaDiarioV08.dbf made beforehand must survive, while the missing templates are
// still created next to it.
TEST(PlantillasContaPlus, UnaPlantillaQueYaEstaNoSeToca)
{
    test::TempFolder carpeta;
    const QString propia = carpeta.file(QStringLiteral("PlantillaDiarioV08.dbf"));
    const CampoContaPlus campos[] = {{"ASIEN", 'N', 4, 0}};
    CrearTablaContaPlus(propia, campos);
    AsegurarPlantillasContaPlus(carpeta.path());
    // Still one field rather than the 47 of a freshly made 2008 journal, so the file was not
    // rewritten.
    EXPECT_EQ(abierta(propia)->FieldList().size(), 1u);
    EXPECT_TRUE(QFile::exists(carpeta.file(QStringLiteral("PlantillaSubCtaV17.dbf"))));
}

TEST(PlantillasContaPlus, UnaCarpetaQueNoSePuedeCrearEsUnAviso)
{
    test::TempFolder carpeta;
    // A plain file named Datos sits where the data folder should go, so creating the folder has to
    // fail.
    QFile fichero(carpeta.file(QStringLiteral("Datos")));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    try {
        AsegurarPlantillasContaPlus(carpeta.file(QStringLiteral("Datos")));
        // Only reached when no exception was thrown.
        FAIL() << "sin aviso";
    } catch (const ErrorContaPlus& e) {
        EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("Conta Plus"))) << e.what();
    }
}

// The values a table stores follow the template's own definition of each field.
class TablaContaPlusTest : public testing::Test {
protected:
    void SetUp() override
    {
        // EURODEBE is N 8,2, so the widest value it holds is 8 characters including sign and
        // point, e.g. -9999.99; ASIEN is N 6,0.
        const CampoContaPlus campos[] = {{"ASIEN", 'N', 6, 0},    {"CONCEPTO", 'C', 25, 0},
                                         {"EURODEBE", 'N', 8, 2}, {"CAMBIO", 'N', 12, 6},
                                         {"FECHA", 'D', 8, 0},    {"RECTIFICA", 'L', 1, 0}};
        CrearTablaContaPlus(ruta, campos);
        // The document set here must appear in every error message raised by the table.
        tabla.AbrirVacia();
        tabla.SetDocumento(QStringLiteral("Factura Nº: 12/45"));
    }
    // Declaration order matters: members are built in this order, ruta needs carpeta and tabla
    // needs ruta.
    test::TempFolder carpeta;
    QString ruta = carpeta.file(QStringLiteral("Diario.dbf"));
    // The second argument is the template name, which error messages report as
    // PlantillaDiario.dbf.
    TablaContaPlus tabla{ruta, QStringLiteral("PlantillaDiario.dbf")};
};

TEST_F(TablaContaPlusTest, TextosCortadosYNumerosRedondeadosAlCampo)
{
    tabla.Nuevo();
    // The lower-case name still reaches ASIEN, as the read-back value shows, so field lookup
    // ignores case.
    tabla.Numero("asien", 123456);
    // Cut to the field's 25 characters; the cut ends on a blank, and the value read back has no
    // trailing blank.
    tabla.Texto("CONCEPTO", QStringLiteral("Venta de mercaderías con ñ y más de 25"));
    // 2.675 as a double is slightly below 2.675, yet it must be stored as 2.68 at two decimals.
    tabla.Numero("EURODEBE", 2.675);
    // Rounded to the field's 6 decimals: 1.1234564 becomes 1.123456.
    tabla.Numero("CAMBIO", 1.1234564);
    tabla.Fecha("FECHA", QDate(2017, 6, 30));
    tabla.Logico("RECTIFICA", false);
    tabla.Grabar();
    tabla.Nuevo();
    // Fills all 8 characters of EURODEBE, the most negative value with two decimals that fits.
    tabla.Numero("EURODEBE", -9999.99);
    tabla.Grabar();
    tabla.Cerrar();

    const auto tabla = abierta(ruta);
    db::DbfTable& t = *tabla;
    EXPECT_EQ(t.FieldByName("ASIEN").AsInteger(), 123456);
    EXPECT_EQ(t.FieldByName("CONCEPTO").AsString(), QStringLiteral("Venta de mercaderías con"));
    EXPECT_DOUBLE_EQ(t.FieldByName("EURODEBE").AsFloat(), 2.68);
    EXPECT_DOUBLE_EQ(t.FieldByName("CAMBIO").AsFloat(), 1.123456);
    EXPECT_EQ(t.FieldByName("FECHA").AsDate(), QDate(2017, 6, 30));
    EXPECT_FALSE(t.FieldByName("RECTIFICA").AsBoolean());
    t.Next();
    EXPECT_DOUBLE_EQ(t.FieldByName("EURODEBE").AsFloat(), -9999.99);
    // A field not set on a record reads back as null.
    EXPECT_TRUE(t.FieldByName("ASIEN").IsNull());
}

TEST_F(TablaContaPlusTest, MuchosRegistrosQuedanEnSuOrden)
{
    // Enough records that the written order must survive beyond a small table.
    const int total = 2500;
    for (int i = 1; i <= total; ++i) {
        tabla.Nuevo();
        tabla.Numero("ASIEN", i);
        tabla.Grabar();
    }
    tabla.Cerrar();
    const auto t = abierta(ruta);
    EXPECT_EQ(t->RecordCount(), total);
    int esperado = 1;
    for (t->First(); !t->Eof(); t->Next())
        EXPECT_EQ(t->FieldByName("ASIEN").AsInteger(), esperado++);
}

TEST_F(TablaContaPlusTest, UnNumeroQueNoCabeOUnCampoQueFaltaEsUnAvisoConElDocumento)
{
    struct Caso {
        const char* campo;
        double valor;
        QString esperado;
    };
    // 100000.0 needs "100000.00", 9 characters for 8; -10000.0 needs "-10000.00", also 9; 1234567
    // has 7 digits for ASIEN's 6; BASEEURO is not a field of this table; CONCEPTO is a character
    // field.
    const Caso casos[] = {
        {"EURODEBE", 100000.0, QStringLiteral("no cabe en el campo EURODEBE")},
        {"EURODEBE", -10000.0, QStringLiteral("no cabe en el campo EURODEBE")},
        {"ASIEN", 1234567.0, QStringLiteral("no cabe en el campo ASIEN")},
        {"BASEEURO", 1.0, QStringLiteral("no tiene el campo BASEEURO")},
        {"CONCEPTO", 1.0, QStringLiteral("no es numérico")},
    };
    tabla.Nuevo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        try {
            tabla.Numero(c.campo, c.valor);
            FAIL() << "sin aviso";
        } catch (const ErrorContaPlus& e) {
            EXPECT_TRUE(e.Mensaje().contains(c.esperado)) << e.what();
            EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("PlantillaDiario.dbf"))) << e.what();
            EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("Factura Nº: 12/45"))) << e.what();
        }
    }
}

// The working tables' temporary folder: gone with the run; when the system's temporary folder
// cannot hold it, the notice names that folder and tells the cause in Spanish.
TEST(CopiasContaPlus, LaCarpetaTemporalSeVaConLaEjecucionYSuFalloSeDiceEnEspanol)
{
    test::TempFolder carpeta;
    const QString datos = carpeta.file(QStringLiteral("Datos"));
    QString copia;
    {
        // The copies live only inside this block; their destructor must remove the temporary
        // folder.
        const CopiasContaPlus copias(datos, V::V2008);
        copia = copias.Diario();
        EXPECT_TRUE(QFileInfo(copia).isFile());
    }
    // The folder that held the copy is gone once the copies are destroyed.
    EXPECT_FALSE(QFileInfo(QFileInfo(copia).path()).exists());

    // A regular file named fichero makes fichero/tmp impossible to create as a folder.
    QFile fichero(carpeta.file(QStringLiteral("fichero")));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    const struct {
        QString temporal;
        const char* causa;
    } casos[] = {
        {carpeta.file(QStringLiteral("fichero/tmp")), "Una parte de la ruta es un fichero y no una carpeta"},
        {carpeta.file(QStringLiteral("no/existe")), "No existe la carpeta o el fichero"},
    };
    // The temporary folder is steered through TMPDIR; the guard puts the previous value back even
    // when an expectation fails.
    const QByteArray anterior = qgetenv("TMPDIR");
    const auto restaurar = qScopeGuard([&] { qputenv("TMPDIR", anterior); });
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.causa);
        qputenv("TMPDIR", QFile::encodeName(caso.temporal));
        try {
            CopiasContaPlus copias(datos, V::V2008);
            FAIL() << "sin aviso";
        } catch (const ErrorContaPlus& e) {
            // The message shows the folder with native separators and the cause in Spanish, ending
            // with a period.
            EXPECT_EQ(e.Mensaje(), QStringLiteral("No se ha podido crear la carpeta temporal de las tablas de "
                                                  "Conta Plus en %1: %2.")
                                       .arg(QDir::toNativeSeparators(caso.temporal), QString::fromUtf8(caso.causa)));
        }
    }
}

} // namespace
