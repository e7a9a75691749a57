/*
 * Builds the confirmation dialog for the sales invoices or collection documents of a transfer and
 * reports the choice through TraspasoDirecto. The constructor hands the base class two column
 * lists, one with invoice fields and one with document fields, then adds the three buttons to its
 * button row. Inicializar, called before the dialog runs, records which list is in use and shows
 * it over `Ds`. Either start button moves the shown data set to its first row, sets
 * TraspasoDirecto and accepts; Cancelar clears TraspasoDirecto and rejects.
 */
#include "FormFacturasTraspasoVentas.h"

#include "db/DataSet.h"
#include "ui/Guarded.h"

#include <QHBoxLayout>
#include <QPushButton>

// The first list has invoice columns (total, posted state, invoice date); the second has document
// columns (series, amount, the Procedencia column headed "Anticipos").
TFormFacturasTraspasoVentas::TFormFacturasTraspasoVentas(QWidget* parent)
    : TFormFacturasTraspaso(QStringLiteral("FormFacturasTraspasoVentas"),
                            {{"Codigo", 4, "Codigo"},
                             {"Numero", 6, "Número"},
                             {"NombreCliente", 35, "Cliente"},
                             {"TotalFactura", 10, "Total Factura"},
                             {"Contabilizado", 10, "Contabilizado"},
                             {"FechaAltaFactura", 10, "Fecha Factura"}},
                            {{"CodigoSerieFactura", 4, "Serie"},
                             {"Numero", 10, "Número"},
                             {"NombreCliente", 50, "Cliente"},
                             {"Importe", 10, "Importe"},
                             {"Procedencia", 10, "Anticipos"}},
                            parent)
{
    setWindowTitle(QStringLiteral("Facturas a traspasar"));
    resize(713, 481);
    ButtonTraspasoFichero = new QPushButton(QStringLiteral("Iniciar Traspaso a Fichero"), this);
    ButtonTraspasoFichero->setObjectName(QStringLiteral("ButtonTraspasoFichero"));
    ButtonTraspasoFichero->setDefault(true);
    ButtonTraspasoDirecto = new QPushButton(QStringLiteral("Iniciar Traspaso Directo"), this);
    ButtonTraspasoDirecto->setObjectName(QStringLiteral("ButtonTraspasoDirecto"));
    // Starts hidden, so only a caller that shows it can offer a direct transfer.
    ButtonTraspasoDirecto->hide();
    ButtonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    for (QPushButton* b : {ButtonTraspasoFichero, ButtonTraspasoDirecto, ButtonCancelar})
        botones()->addWidget(b);
    connect(ButtonTraspasoFichero, &QPushButton::clicked, this, ui::guarded([this] { iniciar(false); }));
    connect(ButtonTraspasoDirecto, &QPushButton::clicked, this, ui::guarded([this] { iniciar(true); }));
    // TraspasoDirecto is cleared before reject, so a caller reading it after a cancelled dialog
    // never sees a direct transfer left from an earlier run.
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] {
        TraspasoDirecto = false;
        reject();
    });
}

void TFormFacturasTraspasoVentas::Inicializar(bool CobrosDirectos, db::DataSource* Ds)
{
    Cobros_SN = CobrosDirectos;
    mostrar(CobrosDirectos, Ds);
    setWindowTitle(CobrosDirectos ? QStringLiteral("Documentos a Traspasar")
                                  : QStringLiteral("Facturas a Traspasar"));
}

void TFormFacturasTraspasoVentas::iniciar(bool directo)
{
    // The data set in use may be missing or closed, so First is only called on an active one; this
    // puts the caller's transfer loop on the first row.
    if (db::DataSet* ds = dataSetEnUso(); ds && ds->Active())
        ds->First();
    // Set before accept, so the value is in place once the dialog's exec returns.
    TraspasoDirecto = directo;
    accept();
}
