// The management database's connection dying under an open transfer window (the database shut
// down, or the attachment ended by its administrator): whatever the bookkeeper does next is told
// once, in Spanish, and the window still closes.

#include "DatosPrueba.h"
#include "Dialogos.h"

#include "cash/TFormTraspasoContablePagos.h"
#include "remittances/TFormTraspasoContableRemesas.h"

#include "TvxBoton.h"
#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "Varios.h"

#include "os/Folders.h"
#include "ui/GuionDialogos.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString ConexionCerrada =
    QStringLiteral("Se ha cerrado la base de datos mientras el programa la usaba: cierre el programa y "
                   "vuelva a entrar cuando la base de datos esté disponible.\r\n\r\nDetalle: connection shutdown");

// A failed run's notice of a database error: the cause, then the engine's code and text.
const QString AvisoDeLaEjecucion =
    QStringLiteral("Aviso: Se ha cerrado la base de datos mientras el programa la usaba: cierre el programa y "
                   "vuelva a entrar cuando la base de datos esté disponible.\r\n\r\n"
                   "Error/Excepción FireBird: 335544856\r\n\r\nconnection shutdown");

class ConexionCerradaTest : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET RUTAENLACECONTABLE = :R"),
                       {{QStringLiteral("R"), m_enlace.path()}});
        m_datos->AbrirEmpresas();
        os::setProgramFolder(m_programa.path());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ASENTRA_DOBLE), Varios::FicheroAsentra()));
    }
    void TearDown() override
    {
        os::setProgramFolder(QString());
        ConDatos::TearDown();
    }

    // A remittance of collections of two documents.
    int Remesa() { return m_fx->remesaDeDosCobros(m_fx->cliente({})); }

    void Pago(int numero) { m_fx->pagoDeFactura(numero); }

    // Every message and notice shown, as "title: text".
    static QStringList Vistos(const ui::GuionDialogos& guion, const test::Notificaciones& avisos)
    {
        QStringList vistos;
        for (const ui::GuionDialogos::Mostrado& m : guion.mostrados()) {
            if (m.esMensaje)
                vistos << m.titulo + QStringLiteral(": ") + m.texto;
        }
        for (const test::Notificacion& n : avisos.vistas)
            vistos << n.titulo + QStringLiteral(": ") + n.texto;
        return vistos;
    }

    test::TempFolder m_enlace;
    test::TempFolder m_programa;
};

TEST_F(ConexionCerradaTest, WhatTheBookkeeperDoesNextIsToldOnceAndTheWindowStillCloses)
{
    const int remesa = Remesa();
    struct Caso {
        const char* nombre;
        std::function<void(TFormTraspasoContableRemesas&)> accion;
        QStringList vistos;
        QString ventana = {};   // a window the action opens, closed at once by the bookkeeper
    };
    const Caso casos[] = {
        {"Traspasar", [](auto& v) { v.BitBtnAceptar2->click(); },
         {QStringLiteral("Error: ") + ConexionCerrada}},
        {"Vista Previa", [](auto& v) { v.vxBotonDetalles->Click(); },
         {QStringLiteral("Error: ") + ConexionCerrada}},
        // The remittance's documents were read when it was chosen: the grid shows them.
        {"scroll the grid",
         [](auto& v) {
             v.vxDBGridGirosRemesas->setFocus();
             QTest::keyClick(v.vxDBGridGirosRemesas, Qt::Key_Down);
             QTest::keyClick(v.vxDBGridGirosRemesas, Qt::Key_Home);
         },
         {}},
        {"remittance look-up", [](auto& v) { v.vxDBEditLookupRemesa->ClickBoton(); },
         {QStringLiteral(" Búsqueda por Código de remesas de cobro: Error en el Scan, detalles:\r\n")
          + ConexionCerrada},
         QStringLiteral("vxScan")},
        {"Salir", [](auto&) {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_datos.reset();
        Conectar();
        m_datos->AbrirDsTraspasos();
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.aceptarAvisos();
        if (!caso.ventana.isEmpty())
            guion.ventana(caso.ventana).rechazar();
        {
            TFormTraspasoContableRemesas ventana;
            ventana.show();
            ASSERT_TRUE(ventana.ElegirRemesa(remesa));
            CortarConexion();
            caso.accion(ventana);
            ventana.SpeedButtonCerrar->click();
        }
        // Nothing more when the window and its datasets go; the data module connects afresh
        // for the next case.
        EXPECT_EQ(Vistos(guion, avisos), caso.vistos);
    }
}

// The run stores its header first: the commit of what the window had pending fails with the
// connection, and the run ends there with its one notice; nothing is stored.
TEST_F(ConexionCerradaTest, ARunStartedAfterTheConnectionDiedEndsWithOneNotice)
{
    Pago(1);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    guion.ventana(QStringLiteral("FormFacturasTraspasoCompras"))
        .alMostrar([this](QDialog&) { CortarConexion(); })
        .pulsar(QStringLiteral("Iniciar Traspaso Directo"));
    ventana.BitBtnAceptar2->click();
    ventana.SpeedButtonCerrar->click();
    EXPECT_EQ(Vistos(guion, avisos), QStringList{AvisoDeLaEjecucion});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE")).toInt(), 0);
    EXPECT_TRUE(guion.fallos().isEmpty());
}

} // namespace
