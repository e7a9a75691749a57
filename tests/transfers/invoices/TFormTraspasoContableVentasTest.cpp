#include "invoices/TFormTraspasoContableVentas.h"

#include "DatosPrueba.h"
#include "Dialogos.h"

#include "os/Folders.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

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

    // Runs the window with the direct choice; returns the notices shown.
    QList<test::Notificacion> Traspasar()
    {
        TFormTraspasoContableVentas ventana;
        ventana.show();
        ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormFacturasTraspasoVentas").pulsar("ButtonTraspasoDirecto");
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

} // namespace
