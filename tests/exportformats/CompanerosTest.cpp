/*
 * Checks the companion programs that carry out A3 and Zorun transfers. With a recording launcher,
 * the writer starts the companion from the program folder with seven arguments and marks the
 * transfer's lines. With the real launcher and no companion present, it shows one notice without
 * the password, aborts silently and leaves both lines pending. SetUp creates one A3 Conta transfer
 * with two lines, the second with debeHaber 1 on account 7000000.
 */
#include "EntornoEscritores.h"
#include "Exportacion.h"

#include "os/RecordingLanzador.h"
#include "seam/SilentAbort.h"

#include <QDir>

namespace {

class Companeros : public test::EntornoEscritores {
protected:
    void SetUp() override
    {
        EntornoEscritores::SetUp();
        test::TraspasoData t;
        t.programaEnlace = QStringLiteral("A3 Conta");
        traspaso = m_fx->traspaso(t);
        test::LineaTraspasoData linea;
        linea.traspaso = traspaso;
        m_fx->lineaTraspaso(linea);
        linea.debeHaber = 1;
        linea.cuentaContable = QStringLiteral("7000000");
        m_fx->lineaTraspaso(linea);
    }
    int traspaso = 0;
};

TEST_F(Companeros, TheCompanionGetsSevenArgumentsFromTheProgramFolderAndTheLinesAreMarked)
{
    // While this recorder lives, starts are recorded instead of launched; the third test, without
    // one, meets the real launcher.
    os::RecordingLanzador lanzador;
    auto ventana = Ventana(TipoVentanaTraspaso::Remesas, traspaso, QString());
    Exportacion::GenerarFicheroA3(*ventana, TipoVentanaTraspaso::Remesas);

    ASSERT_EQ(lanzador.starts.size(), 1);
    const os::RecordingLanzador::Start& s = lanzador.starts.front();
    EXPECT_EQ(s.program, QDir(m_programa).filePath("Travesan_A3"));
    EXPECT_EQ(s.workingFolder, m_programa);
    // In order: company, group, m_ruta, user, database user name and password, and the transfer
    // number.
    EXPECT_EQ(s.arguments,
              (QStringList{QString::number(m_empresa.empresa), QString::number(m_empresa.grupo),
                           m_ruta, QString::number(m_empresa.usuario), "SYSDBA", "masterkey",
                           QString::number(traspaso)}));
    // Both lines are marked once the companion has been started.
    EXPECT_EQ(Pendientes(traspaso), 0);
}

TEST_F(Companeros, ZorunStartsItsOwnProgram)
{
    os::RecordingLanzador lanzador;
    auto ventana = Ventana(TipoVentanaTraspaso::Ventas, traspaso, QString());
    Exportacion::GenerarFicheroZorun(*ventana);
    ASSERT_EQ(lanzador.starts.size(), 1);
    EXPECT_EQ(lanzador.starts.front().program, QDir(m_programa).filePath("Travesan_Zorun"));
    EXPECT_EQ(lanzador.starts.front().arguments.size(), 7);
}

TEST_F(Companeros, AMissingCompanionIsANoticeWithoutThePasswordAndNothingIsMarked)
{
    // The real launcher, and no companion in the program folder.
    auto ventana = Ventana(TipoVentanaTraspaso::CobrosDirectos, traspaso, QString());
    EXPECT_THROW(Exportacion::GenerarFicheroA3(*ventana, TipoVentanaTraspaso::CobrosDirectos),
                 ui::SilentAbort);
    // Both lines from SetUp stay pending because the start failed.
    EXPECT_EQ(Pendientes(traspaso), 2);
    ASSERT_EQ(m_avisos->vistas.size(), 1);
    const QString texto = m_avisos->vistas.front().texto;
    EXPECT_EQ(texto, "No se ha podido iniciar el programa Travesan_A3.\r\nNo se realizará el traspaso.\r\n"
                     "No se encuentra el programa Travesan_A3 en la carpeta " + QDir::toNativeSeparators(m_programa)
                         + ". Instálelo en esa carpeta, junto a este programa, y vuelva a intentarlo.");
    EXPECT_FALSE(texto.contains("masterkey"));
    EXPECT_FALSE(texto.contains("Proceso de traspaso terminado"));
}

} // namespace
