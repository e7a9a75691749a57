// The ranges of every selection page, typed on the demo company as a bookkeeper may type them:
// a code longer than its column selects what it names (no stored code is longer, so it is
// past every code it begins with), and an invoice number that is no whole number gets the same
// Spanish answer from "Traspasar" and from "Vista Previa".

#include "RecorridoDemo.h"

#include "TFormTraspasoContable.h"
#include "TvxDBGrid.h"

#include "ui/GuionDialogos.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

using T = TipoVentanaTraspaso;

class RangosSeleccionTest : public RecorridoDemoTest {
protected:
    // The window from the menu on a fresh demo delivering to Tevla5 SQL (the only program the
    // expense invoices go to), on its expense tab when `gastos`, in the mode `modo` ("" its own).
    TFormTraspasoContable& abrir(T tipo, bool gastos, const char* modo)
    {
        cerrar();
        restaurar();
        ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5 SQL'"));
        const QString aduanas = programa() + QStringLiteral("/Aduvex.dll");
        if (gastos)
            QFile(aduanas).open(QIODevice::WriteOnly);
        else
            QFile::remove(aduanas);
        TFormTraspasoContable* v = abrirVentana(tipo, false);
        EXPECT_NE(v, nullptr);
        if (gastos)
            v->findChild<QTabWidget*>(QStringLiteral("PageControlDatosTraspaso"))->setCurrentIndex(1);
        if (*modo)
            v->findChild<QAbstractButton*>(QLatin1String(modo))->click();
        QCoreApplication::processEvents();
        return *v;
    }

    // Clicks `boton` with the confirmation list answered "Cancelar": the rows it listed (none
    // when it did not come) and every notice shown.
    static std::pair<std::optional<int>, QStringList> pulsar(TFormTraspasoContable& v, const char* boton)
    {
        const test::VentanaDemo& datos = test::DatosVentana(v.Descripcion().Tipo);
        ui::GuionDialogos guion;
        QStringList avisos;
        registrarAvisos(guion, avisos);
        std::optional<int> filas;
        guion.ventana(QLatin1String(datos.confirmacion))
            .alMostrar([&filas](QDialog& d) {
                int n = 0;
                for (const TvxDBGrid* rejilla : d.findChildren<TvxDBGrid*>())
                    if (rejilla->isVisible())
                        n += rejilla->model()->rowCount();
                filas = n;
            })
            .rechazar()
            .siempre();
        v.findChild<QAbstractButton*>(QLatin1String(*boton ? boton : datos.boton))->click();
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();
        return {filas, avisos};
    }
};

// Every code range of every window: its "all" box, its two edits and the width of the code
// column it compares. (The expense tab's series are the ends of its walk, compared with no
// column.)
struct CampoRango {
    T ventana;
    bool gastos;
    const char* modo;
    const char* todas;
    const char* desde;
    const char* hasta;
    int ancho;
};

const CampoRango kCampos[] = {
    {T::Ventas, false, "", "SeriesTodas", "vxDBEditLookupSeriesDesde", "vxDBEditLookupSeriesHasta", 4},
    {T::Compras, false, "", "SeriesTodas", "vxDBEditLookupSeriesDesde", "vxDBEditLookupSeriesHasta", 4},
    {T::Compras, false, "", "ProveedoresTodos", "vxDBEditLookupProveedorDesde", "vxDBEditLookupProveedorHasta", 7},
    {T::Compras, true, "", "ProveedoresGastosTodos", "vxDBEditLookupProveedorGastosDesde",
     "vxDBEditLookupProveedorGastosHasta", 7},
    {T::Pagos, false, "", "SeriesTodas", "vxDBEditLookupSeriesDesde", "vxDBEditLookupSeriesHasta", 4},
    {T::Pagos, false, "", "CarterasTodas", "vxDBEditLookupCarteraDesde", "vxDBEditLookupCarteraHasta", 4},
    {T::Pagos, false, "", "ProveedoresTodos", "vxDBEditLookupProveedorDesde", "vxDBEditLookupProveedorHasta", 7},
    {T::CobrosDirectos, false, "", "SeriesTodas", "vxDBEditLookupSeriesDesde", "vxDBEditLookupSeriesHasta", 4},
    {T::CobrosDirectos, false, "", "ClientesTodos", "vxDBEditLookupClientesDesde", "vxDBEditLookupClientesHasta", 7},
    {T::CobrosDirectos, false, "", "CarterasTodas", "vxDBEditLookupCarterasDesde", "vxDBEditLookupCarterasHasta", 4},
    {T::CobrosDirectos, false, "RadioButtonAnticipos", "ClientesTodosAnticipos", "vxDBEditLookupClientesDesdeAnticipos",
     "vxDBEditLookupClientesHastaAnticipos", 7},
    {T::CobrosDirectos, false, "RadioButtonAnticipos", "BancosTodos", "vxDBEditLookupBancoDesde",
     "vxDBEditLookupBancoHasta", 4},
};

// Codes one character longer than the column: from "0" up to "ZZZZZ" takes every code of the
// demo (digits and capitals), from "ZZZZZ" on takes none; both run without an engine error.
TEST_F(RangosSeleccionTest, ACodeLongerThanItsColumnSelectsWhatItNames)
{
    for (const CampoRango& c : kCampos) {
        SCOPED_TRACE(std::string(c.desde) + (c.gastos ? " (gastos)" : "") + " " + c.modo);
        TFormTraspasoContable& v = abrir(c.ventana, c.gastos, c.modo);
        auto* todas = v.findChild<QCheckBox*>(QLatin1String(c.todas));
        auto* desde = v.findChild<QLineEdit*>(QLatin1String(c.desde));
        auto* hasta = v.findChild<QLineEdit*>(QLatin1String(c.hasta));
        ASSERT_TRUE(todas && desde && hasta);
        const QString largo(c.ancho + 1, QLatin1Char('Z'));

        todas->setChecked(true);
        const auto [todos, avisosTodos] = pulsar(v, "");
        ASSERT_TRUE(todos.has_value()) << avisosTodos.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(*todos, 0);

        todas->setChecked(false);
        desde->setText(QStringLiteral("0"));
        hasta->setText(largo);
        const auto [hastaLargo, avisosHasta] = pulsar(v, "");
        EXPECT_EQ(hastaLargo, todos) << avisosHasta.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(avisosHasta, QStringList());

        todas->setChecked(false);
        desde->setText(largo);
        hasta->setText(largo);
        const auto [ninguno, avisosNinguno] = pulsar(v, "");
        EXPECT_EQ(ninguno, std::nullopt);
        ASSERT_EQ(avisosNinguno.size(), 1);
        EXPECT_TRUE(avisosNinguno.front().contains(QLatin1String("No hay"))) << avisosNinguno.front().toStdString();
    }
}

// "abc" in an invoice-number range: both buttons read the range through one check and refuse it
// with the same sentence, before anything is selected or stored.
TEST_F(RangosSeleccionTest, BothButtonsRefuseAnInvoiceNumberThatIsNoWholeNumber)
{
    const struct {
        T ventana;
        bool gastos;
        const char* prefijo;   // of the number edits and the "all" box
        const char* vistaPrevia;
    } casos[] = {
        {T::Ventas, false, "Facturas", "SpeedButtonVistaPrevia"},
        {T::Compras, false, "Facturas", "SpeedButtonVistaPrevia"},
        {T::Compras, true, "FacturasGastos", "SpeedButtonVistaPreviaGastos"},
    };
    for (const auto& c : casos) {
        for (const char* boton : {"", c.vistaPrevia}) {
            SCOPED_TRACE(std::string(c.prefijo) + " " + (*boton ? boton : "Traspasar"));
            TFormTraspasoContable& v = abrir(c.ventana, c.gastos, "");
            const QString prefijo = QLatin1String(c.prefijo);
            v.findChild<QCheckBox*>(prefijo + QStringLiteral("Todas"))->setChecked(false);
            v.findChild<QLineEdit*>(prefijo + QStringLiteral("Desde"))->setText(QStringLiteral("abc"));
            const QString traspasos = QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE");
            const int antes = columna(traspasos).value(0).toInt();
            const auto [filas, avisos] = pulsar(v, boton);
            EXPECT_EQ(filas, std::nullopt);
            EXPECT_EQ(avisos, QStringList{QStringLiteral("Los números de factura desde y hasta deben ser números enteros.")});
            EXPECT_EQ(columna(traspasos).value(0).toInt(), antes);
        }
    }
}

} // namespace
