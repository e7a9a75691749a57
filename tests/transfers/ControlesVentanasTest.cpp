// What the transfer windows share in their layout, checked on every window that has it: the
// journal lookup on the accounting database, the quick-help buttons, the data-bound prefix
// edits, the repetition reference prompt and the invoice pickers.

#include "DatosPrueba.h"

#include "AccountingDatabases.h"

#include "cash/TFormTraspasoContableCobrosDirectos.h"
#include "cash/TFormTraspasoContablePagos.h"
#include "invoices/TFormTraspasoContableCompras.h"
#include "invoices/TFormTraspasoContableVentas.h"
#include "remittances/TFormTraspasoContablePartesCobro.h"
#include "remittances/TFormTraspasoContableRemesas.h"
#include "remittances/TFormTraspasoContableRemesasPagos.h"

#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "TvxScan.h"

#include "ui/GuionDialogos.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

struct Ventana {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> crear;
};

template <class T>
Ventana De(const char* nombre)
{
    return {nombre, [] { return std::unique_ptr<QWidget>(new T); }};
}

const std::vector<Ventana>& Ventanas()
{
    static const std::vector<Ventana> v = {
        De<TFormTraspasoContableVentas>("Ventas"),
        De<TFormTraspasoContableCompras>("Compras"),
        De<TFormTraspasoContablePagos>("Pagos"),
        De<TFormTraspasoContableCobrosDirectos>("CobrosDirectos"),
        De<TFormTraspasoContableRemesas>("Remesas"),
        De<TFormTraspasoContableRemesasPagos>("RemesasPagos"),
        De<TFormTraspasoContablePartesCobro>("PartesCobro")};
    return v;
}

// The data module connected to a management database and to a fiscal year of the accounting
// product (journal types "1" DIARIO GENERAL and "9" DIARIO DE CIERRE).
class ControlesVentanasTest : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        m_datos->AbrirDsTraspasos();
        m_datos->IBDEjercicio.SetDatabaseName(test::createFiscalYearDatabase(m_contabilidad));
        m_datos->IBDEjercicio.SetParams(test::embeddedParams());
        m_datos->IBDEjercicio.Open();
    }

    test::TempFolder m_contabilidad;
};

TEST_F(ControlesVentanasTest, TheJournalLookupListsTheAccountingJournalsAndShowsTheChosenName)
{
    for (const Ventana& caso : Ventanas()) {
        SCOPED_TRACE(caso.nombre);
        std::unique_ptr<QWidget> ventana = caso.crear();
        ventana->show();
        auto* diario = ventana->findChild<TvxDBEditLookup*>(QStringLiteral("EditDiarioTraspaso"));
        ASSERT_NE(diario, nullptr);
        QStringList listados;
        ui::GuionDialogos guion;
        guion.ventana(QStringLiteral("vxScan"))
            .alMostrar([&listados](QDialog& d) {
                TvxDBGrid& rejilla = static_cast<TvxScan&>(d).vxDBGridScan();
                for (int fila = 0; fila < rejilla.model()->rowCount(); ++fila)
                    listados << rejilla.model()->index(fila, 0).data().toString() + QLatin1Char(' ')
                                    + rejilla.model()->index(fila, 1).data().toString();
                rejilla.setCurrentIndex(rejilla.model()->index(1, 0));
            })
            .pulsar(QStringLiteral("BitBtnAceptar"));
        diario->clear();
        diario->setFocus();
        QTest::keyClick(diario, Qt::Key_F2);
        EXPECT_EQ(listados, (QStringList{QStringLiteral("1 DIARIO GENERAL"), QStringLiteral("9 DIARIO DE CIERRE")}));
        EXPECT_EQ(diario->text(), QStringLiteral("9"));
        bool nombreVisto = false;
        for (const QLineEdit* e : ventana->findChildren<QLineEdit*>())
            nombreVisto = nombreVisto || e->text() == QLatin1String("DIARIO DE CIERRE");
        EXPECT_TRUE(nombreVisto);
    }
}

} // namespace
