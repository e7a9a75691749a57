#include "invoices/TFormTraspasoContableVentas.h"

#include "DatosPrueba.h"
#include "invoices/PanelLsConta.h"
#include "Dialogos.h"

#include "os/Folders.h"
#include "os/Lanzador.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The sales window on a "Tevla5 SQL" company, run to a direct posting through the stand-in of
// the posting library (it records its arguments), with the program folder in a temporary folder.
class VentanaVentasTest : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        os::setProgramFolder(m_programa.path());
        qputenv("ASENTRA_DOBLE_REGISTRO", m_programa.file("registro.txt").toLocal8Bit());
        test::FacturaData f;
        m_facturas = {m_fx->facturaVenta(f).factura};
        f.numero = 2;
        m_facturas.push_back(m_fx->facturaVenta(f).factura);
        m_datos->AbrirDsTraspasos();
    }
    void TearDown() override
    {
        os::setProgramFolder(QString());
        qunsetenv("ASENTRA_DOBLE_REGISTRO");
        ConDatos::TearDown();
    }

    // Runs the window with the direct choice (or to file); returns the notices shown.
    QList<test::Notificacion> Traspasar(const QString& boton = "ButtonTraspasoDirecto")
    {
        TFormTraspasoContableVentas ventana;
        ventana.show();
        ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormFacturasTraspasoVentas").pulsar(boton);
        ventana.BitBtnAceptar->click();
        return avisos.vistas;
    }
    int Pendientes()
    {
        return Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt();
    }

    test::TempFolder m_programa;
    test::TempFolder m_enlace;
    std::vector<int> m_facturas;
};

TEST_F(VentanaVentasTest, ADirectPostingHandsTheStoredTransferToTheLibrary)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(ASENTRA_DOBLE), m_programa.file("Asentra.so")));
    EXPECT_TRUE(Traspasar().isEmpty());

    const int cabecera = Valor("select max(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt();
    QFile registro(m_programa.file("registro.txt"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QStringList argumentos = QString::fromUtf8(registro.readAll()).split('\n');
    ASSERT_GE(argumentos.size(), 13);
    EXPECT_EQ(argumentos[0].toInt(), m_empresa.empresa);
    EXPECT_EQ(argumentos[4].toInt(), cabecera);
    EXPECT_EQ(argumentos[5], m_ruta);
    EXPECT_EQ(argumentos.mid(9, 4), (QStringList{"SYSDBA", "", "V", "V"}));
    // Six lines stored, left to the library to post and mark.
    EXPECT_EQ(Pendientes(), 6);
    EXPECT_EQ(Valor("select NOTAS from TRASPASOCONTABLE where IDTRASPASOCONTABLE = :Id",
                    {{"Id", cabecera}}),
              "Traspaso Directo a Tevla5");
}

TEST_F(VentanaVentasTest, AMissingLibraryIsToldAndNothingIsMarked)
{
    const QList<test::Notificacion> avisos = Traspasar();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].texto.contains("No se ha podido cargar la librería"));
    EXPECT_FALSE(avisos[0].texto.contains("masterkey"));
    EXPECT_EQ(Pendientes(), 6);
    for (int f : m_facturas)
        EXPECT_EQ(Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id",
                        {{"Id", f}}).toInt(), 0);
}

// Records the programs started instead of starting them.
class LanzadorPrueba : public os::Lanzador {
public:
    void start(const QString& programa, const QStringList& argumentos,
               const QString& carpeta) override
    {
        iniciados << QStringList{programa, argumentos.join('|'), carpeta};
    }
    QList<QStringList> iniciados;
};

TEST_F(VentanaVentasTest, ATevla5RunWritesTheFileThenMarksAndADirectOneStartsTheImporter)
{
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Tevla5"}});
    m_datos->AbrirEmpresas();
    LanzadorPrueba lanzador;
    os::setLanzador(&lanzador);
    const QList<test::Notificacion> avisos = Traspasar("ButtonTraspasoDirecto");
    os::setLanzador(nullptr);

    const int contador = Valor("select max(CONTADOR) from TRASPASOCONTABLE").toInt();
    const QString fichero = m_enlace.file(QString("VENTAS.%1").arg(contador));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    const QList<QByteArray> registros = f.readAll().split('\n');
    EXPECT_EQ(registros.size(), 7);  // six records and the end after the last CRLF
    EXPECT_EQ(registros[0].size(), 711);
    EXPECT_EQ(Pendientes(), 0);
    for (int id : m_facturas)
        EXPECT_EQ(Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id",
                        {{"Id", id}}).toInt(), 1);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].texto.startsWith("Proceso de traspaso terminado\r\nFichero de Traspaso"));
    ASSERT_EQ(lanzador.iniciados.size(), 1);
    EXPECT_EQ(lanzador.iniciados[0][0], m_enlace.file("runcobol.exe"));
    EXPECT_EQ(lanzador.iniciados[0][1], "VOLCATEV.COB|A=|" + fichero);
    EXPECT_EQ(lanzador.iniciados[0][2], m_enlace.path());
}

TEST_F(VentanaVentasTest, AFailedFileDeliveryMarksNothing)
{
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Tevla5"}});
    m_datos->AbrirEmpresas();
    const int contador = Valor("select max(CONTADOR) from TRASPASOCONTABLE").toInt() + 1;
    // A folder where the file should go: it cannot be written.
    ASSERT_TRUE(QDir(m_enlace.path()).mkdir(QString("VENTAS.%1").arg(contador)));
    const QList<test::Notificacion> avisos = Traspasar("ButtonTraspasoFichero");
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(Pendientes(), 6);
    for (int id : m_facturas)
        EXPECT_EQ(Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id",
                        {{"Id", id}}).toInt(), 0);
}

TEST_F(VentanaVentasTest, TheLsContaPanelShowsTheCompanysDataAndTheRunWritesWhatItHoldsThen)
{
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = 'Otros', PROGRAMACONTABLE_OTROS = 'Ls-Conta', "
                   "FICHEROTRASPASOVENTAS = 'LSVEN', EJERCICIOT5 = '2024', CODIGO_EMPRESACONTABLE = '0007'");
    m_datos->AbrirEmpresas();
    TFormTraspasoContableVentas ventana;
    ventana.show();
    PanelLsConta& ls = *ventana.LsConta;
    ASSERT_FALSE(ls.PanelPantillaLsConta->isHidden());
    EXPECT_FALSE(ls.GroupBoxDatosLsConta->isHidden());
    EXPECT_EQ(ls.EditNombreFicheroLsConta->text(), "LSVEN");
    EXPECT_EQ(ventana.EditFicheroTraspaso->text(), "LSVEN");
    EXPECT_EQ(ls.LabelEjercicicioLsConta->text(), "2024");
    EXPECT_EQ(ls.CurrencyEditCodigoEmpresaLsConta->text(), "0007");
    EXPECT_EQ(ls.DBComboBoxEjercicioLsConta->count(), 11 + (qAbs(QDate::currentDate().year() - 2024) > 5));
    EXPECT_TRUE(ventana.CheckBoxTraspasoCtaAbono->isHidden());

    // Changed for this transfer only: the file and its header record take them.
    ls.EditNombreFicheroLsConta->setText("PRUEBA");
    const QString anio = QString::number(QDate::currentDate().year() + 1);
    ls.DBComboBoxEjercicioLsConta->setCurrentText(anio);
    EXPECT_EQ(ls.LabelNombreFicheroLsConta->text(), "PRUEBA");
    EXPECT_EQ(ls.LabelEjercicicioLsConta->text(), anio);
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoVentas").pulsar("ButtonTraspasoFichero");
    ventana.BitBtnAceptar->click();

    QFile f(m_enlace.file("PRUEBA.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << avisos.vistas.size();
    const QByteArray cabecera = f.readLine();
    EXPECT_TRUE(cabecera.trimmed().endsWith("PENDIENTE0007" + anio.toLatin1())) << cabecera.toStdString();
    EXPECT_EQ(Valor("select EJERCICIOT5 from EMPRESAS").toString(), "2024");
}

} // namespace
