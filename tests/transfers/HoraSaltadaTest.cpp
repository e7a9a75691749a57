// With the machine in Spain's time zone, an invoice stamped in the hour its clocks skip (02:30
// on 29/03/2026) is listed with its date and time and transferred like any other, from the
// sales window and from the purchases window.

#include "invoices/TFormTraspasoContableCompras.h"
#include "invoices/TFormTraspasoContableVentas.h"

#include "DatosPrueba.h"
#include "Dialogos.h"
#include "FormFacturasTraspaso.h"
#include "TvxDBGrid.h"
#include "ZonaHorariaPrueba.h"

#include "fb/Timestamp.h"
#include "os/Folders.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

const fb::Timestamp Saltada(QDate(2026, 3, 29), (2 * 60 + 30) * 60 * 10'000);

class HoraSaltada : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        os::setProgramFolder(m_programa.path());
    }
    void TearDown() override
    {
        os::setProgramFolder(QString());
        ConDatos::TearDown();
    }

    // Runs a window to a file through its confirmation list `lista` and its button `boton`,
    // with `Aceptar` pressing the window's own run button; returns the texts of the list's
    // invoice dates and the notices shown.
    std::pair<QStringList, QStringList> Traspasar(const char* lista, const char* boton,
                                                  const std::function<void()>& Aceptar)
    {
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        QStringList fechas;
        guion.ventana(QLatin1String(lista))
            .alMostrar([&](QDialog& d) {
                auto& dialogo = static_cast<TFormFacturasTraspaso&>(d);
                const TvxDBGrid* rejilla = dialogo.Paneles->currentWidget()->findChild<TvxDBGrid*>();
                const QAbstractItemModel& m = *rejilla->model();
                for (int c = 0; c < m.columnCount(); ++c)
                    if (const db::Field* f = rejilla->ColumnField(c); f && f->FieldName() == "FechaAltaFactura")
                        for (int r = 0; r < m.rowCount(); ++r)
                            fechas << m.index(r, c).data().toString();
            })
            .pulsar(QLatin1String(boton));
        Aceptar();
        QStringList textos;
        for (const test::Notificacion& n : avisos.vistas)
            textos << n.texto;
        return {fechas, textos};
    }

    // The date of the lines stored for a document, as the engine keeps it.
    QVariant FechaDeSusLineas(int Documento)
    {
        return Valor("select max(FECHAFACTURA) from LINEASTRASPASOCONTABLE where IDDOCUMENTO = :D",
                     {{"D", Documento}});
    }

    test::TempFolder m_programa;
    test::TempFolder m_enlace;
};

TEST_F(HoraSaltada, LaFacturaDeVentaSeListaYSeTraspasa)
{
    const test::ZonaHorariaPrueba espana("Europe/Madrid");
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Tevla5"}});
    m_datos->AbrirEmpresas();
    m_datos->AbrirDsTraspasos();
    test::FacturaData f;
    const int factura = m_fx->facturaVenta(f).factura;
    m_fx->ejecutar("update FACTURASVENTA set FECHAALTAFACTURA = :F", {{"F", Saltada.toVariant()}});

    TFormTraspasoContableVentas ventana;
    ventana.show();
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    const auto [fechas, avisos] = Traspasar("FormFacturasTraspasoVentas", "ButtonTraspasoFichero",
                                            [&] { ventana.BitBtnAceptar->click(); });

    EXPECT_EQ(fechas, QStringList{"29/03/2026 02:30"});
    EXPECT_EQ(avisos.filter("no se traspasa"), QStringList()) << avisos.join('\n').toStdString();
    EXPECT_EQ(FechaDeSusLineas(factura).value<fb::Timestamp>().date(), Saltada.date());
}

TEST_F(HoraSaltada, LaFacturaDeCompraSeListaYSeTraspasa)
{
    const test::ZonaHorariaPrueba espana("Europe/Madrid");
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Otros"}});
    m_datos->AbrirEmpresas();
    test::FacturaData f;
    const int factura = m_fx->facturaCompra(f).factura;
    m_fx->ejecutar("update FACTURASCOMPRA set FECHAALTAFACTURA = :F", {{"F", Saltada.toVariant()}});

    TFormTraspasoContableCompras ventana;
    ventana.show();
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    const auto [fechas, avisos] = Traspasar("FormFacturasTraspasoCompras", "BitBtnTraspasoAFichero",
                                            [&] { ventana.BitBtnAceptar2->click(); });

    EXPECT_EQ(fechas, QStringList{"29/03/2026"});
    EXPECT_EQ(avisos.filter("no se traspasa"), QStringList()) << avisos.join('\n').toStdString();
    EXPECT_EQ(FechaDeSusLineas(factura).value<fb::Timestamp>().date(), Saltada.date());
}

} // namespace
