// The lines a run stores carry their document's date and time exactly as the document stores
// them, to the tenth of a millisecond the engine keeps: a line equals its document by `=`,
// whichever window stored it (an invoice's date, a payment's date, a collection's due date).

#include "cash/TFormTraspasoContableCobrosDirectos.h"
#include "cash/TFormTraspasoContablePagos.h"
#include "invoices/TFormTraspasoContableCompras.h"
#include "invoices/TFormTraspasoContableVentas.h"

#include "DatosPrueba.h"
#include "Dialogos.h"
#include "Varios.h"

#include "fb/Timestamp.h"
#include "os/Folders.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The last instant of a day the engine can store: 23:59:59.9995, a value a millisecond clock
// cannot hold.
const fb::Timestamp UltimoInstante = fb::Timestamp::endOfDay(QDate(2022, 1, 31));

// The five windows a case can store its lines through; each one picks, in Traspasar, its own
// document table, date column, accounting program and confirmation button.
enum class Ventana { Ventas, Compras, Gastos, Pagos, Cobros };

struct CasoFecha {
    const char* nombre;
    Ventana ventana;
    bool iva; // an invoice: its party's line carries the VAT book's date too
};

// Each instance stores its lines through one window chosen by the CasoFecha parameter, on the data
// that ConDatos sets up.
class FechaGuardada : public test::ConDatos, public ::testing::WithParamInterface<CasoFecha> {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        // The program folder is made inside the test's folder and set for the run; TearDown sets
        // it back to an empty path.
        ASSERT_TRUE(QDir().mkpath(m_carpeta.file("programa")));
        os::setProgramFolder(m_carpeta.file("programa"));
    }
    void TearDown() override
    {
        // Only the Gastos case sets this process-wide flag, so it is cleared on every teardown to
        // keep later tests from seeing expense invoices enabled.
        Varios::Trabajar_con_Facturas_Gastos = false;
        os::setProgramFolder(QString());
        ConDatos::TearDown();
    }

    // Writes the program and link folder on every company row, then reopens the companies and
    // transfer datasets so the windows opened afterwards read the new values.
    void Programa(const char* programa)
    {
        m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P, RUTAENLACECONTABLE = :R",
                       {{"P", programa}, {"R", m_carpeta.path()}});
        m_datos->AbrirEmpresas();
        m_datos->AbrirDsTraspasos();
    }

    // Stores the lines of one invoice stamped `Fecha` through the case's window.
    void Traspasar(const fb::Timestamp& Fecha)
    {
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        switch (GetParam().ventana) {
        case Ventana::Ventas: {
            Programa("Tevla5");
            const int f = m_fx->facturaVenta().factura;
            // The date is written after the invoice is created, so the stored column holds the
            // full instant, fraction included, rather than whatever the fixture stored.
            m_fx->ejecutar("update FACTURASVENTA set FECHAALTAFACTURA = :F where IDFACTURASVENTA = :I",
                           {{"F", Fecha.toVariant()}, {"I", f}});
            TFormTraspasoContableVentas ventana;
            ventana.show();
            ventana.DirectoryEditEnlaceGeneral2->SetText(m_carpeta.path());
            // The answer for the dialog that opens on Accept is scripted before the click that
            // opens it.
            guion.ventana("FormFacturasTraspasoVentas").pulsar("ButtonTraspasoFichero");
            ventana.BitBtnAceptar->click();
            break;
        }
        case Ventana::Compras: {
            Programa("Tevla5");
            const int f = m_fx->facturaCompra().factura;
            m_fx->ejecutar("update FACTURASCOMPRA set FECHAALTAFACTURA = :F where IDFACTURASCOMPRA = :I",
                           {{"F", Fecha.toVariant()}, {"I", f}});
            TFormTraspasoContableCompras ventana;
            ventana.show();
            ventana.DirectoryEditEnlaceGeneral2->SetText(m_carpeta.path());
            guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtnTraspasoAFichero");
            ventana.BitBtnAceptar2->click();
            break;
        }
        case Ventana::Gastos: {
            // Expense invoices go straight to Tevla5 SQL; without the posting library the
            // run stops once their lines are stored.
            Varios::Trabajar_con_Facturas_Gastos = true;
            Programa("Tevla5 SQL");
            test::FacturaGastosData g;
            // The fixture only takes the day at midnight; the update below overwrites it with the
            // full instant.
            g.fecha = QDateTime(Fecha.date(), QTime(0, 0));
            const int f = m_fx->facturaGastos(g);
            m_fx->ejecutar("update FACTURASGASTOS set FECHA = :F where IDFACTURASGASTOS = :I",
                           {{"F", Fecha.toVariant()}, {"I", f}});
            TFormTraspasoContableCompras ventana;
            ventana.show();
            ventana.DirectoryEditEnlaceGeneral2->SetText(m_carpeta.path());
            // Accept works on the page shown, so the expense page must be current for the run to
            // take the expense invoices.
            ventana.PageControlDatosTraspaso->setCurrentWidget(ventana.Gastos.Pagina);
            guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtn1");
            ventana.BitBtnAceptar2->click();
            break;
        }
        case Ventana::Pagos: {
            Programa("Gextor");
            test::DocumentoPagoData d;
            d.importe = 121.0;
            // The payment pays the purchase invoice's due entries, 121.0 in all.
            d.previsiones = m_fx->facturaCompra().vencimientos;
            const int p = m_fx->documentoPago(d);
            m_fx->ejecutar("update DOCUMENTOSPAGO set FECHA = :F where IDDOCUMENTOSPAGO = :I",
                           {{"F", Fecha.toVariant()}, {"I", p}});
            TFormTraspasoContablePagos ventana;
            ventana.show();
            guion.ventana("FormFacturasTraspasoCompras").pulsar("Iniciar Traspaso a Fichero");
            ventana.BitBtnAceptar2->click();
            break;
        }
        case Ventana::Cobros: {
            Programa("Gextor");
            test::DocumentoCobroData d;
            d.importe = 100.0;
            const int c = m_fx->documentoCobro(d);
            test::MovimientoCobroData m;
            m.documentoOrigen = c;
            // The movement originates from document c, and the run stores lines for that
            // collection.
            m_fx->movimientoCobro(m);
            // For collections the stamped instant is the real due date, not the document's date.
            m_fx->ejecutar("update DOCUMENTOSCOBRO set FECHAVTOREAL = :F where IDDOCUMENTOSCOBRO = :I",
                           {{"F", Fecha.toVariant()}, {"I", c}});
            TFormTraspasoContableCobrosDirectos ventana;
            ventana.show();
            guion.ventana("FormFacturasTraspasoVentas").pulsar("Iniciar Traspaso a Fichero");
            ventana.BitBtnAceptar2->click();
            break;
        }
        }
        // Any notice saying a document is not transferred fails the case, and every notice shown
        // is printed.
        QStringList textos;
        for (const test::Notificacion& n : avisos.vistas)
            textos << n.texto;
        EXPECT_EQ(textos.filter("no se traspasa"), QStringList()) << textos.join('\n').toStdString();
    }

    // How many stored lines `Condicion` (on :F, the instant) holds for.
    int Lineas(const char* Condicion, const fb::Timestamp& Fecha)
    {
        // Condicion is pasted into the SQL as it is, and only :F is bound, to the instant.
        return Valor(QStringLiteral("select count(*) from LINEASTRASPASOCONTABLE where ") + QLatin1String(Condicion),
                     {{"F", Fecha.toVariant()}})
            .toInt();
    }
};

TEST_P(FechaGuardada, EveryLineCarriesItsDocumentsStoredInstant)
{
    Traspasar(UltimoInstante);

    // Storing at least two lines rules out a pass on a single line.
    const int lineas = Valor("select count(*) from LINEASTRASPASOCONTABLE").toInt();
    EXPECT_GT(lineas, 1);
    EXPECT_EQ(Lineas("FECHAFACTURA = :F", UltimoInstante), lineas);
    // Under SQL rules a line with a null FECHAIVA counts neither here nor under =, so payments and
    // collections with no VAT date pass; any stored VAT date must equal the instant.
    EXPECT_EQ(Lineas("FECHAIVA <> :F", UltimoInstante), 0);
    if (GetParam().iva) {
        // For invoices, at least one line must carry the VAT date, so this check cannot pass on
        // null VAT dates alone.
        EXPECT_GE(Lineas("FECHAIVA = :F", UltimoInstante), 1);
    }
}

// The empty prefix and the name generator give instance names such as
// FechaGuardada.EveryLineCarriesItsDocumentsStoredInstant/Ventas.
INSTANTIATE_TEST_SUITE_P(, FechaGuardada,
                         ::testing::Values(CasoFecha{"Ventas", Ventana::Ventas, true},
                                           CasoFecha{"Compras", Ventana::Compras, true},
                                           CasoFecha{"Gastos", Ventana::Gastos, true},
                                           CasoFecha{"Pagos", Ventana::Pagos, false},
                                           CasoFecha{"Cobros", Ventana::Cobros, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
