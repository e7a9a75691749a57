/*
 * Purchases confirmation dialog: gives the base its invoice and document column sets and adds the
 * three buttons to its row. "Iniciar Traspaso a Fichero" and "Iniciar Traspaso Directo" both
 * accept, setting TraspasoDirecto false or true; "Cancelar" rejects. Inicializar brings the chosen
 * panel to the front, binds its grid to the data source and sets the matching title.
 */
#include "FormFacturasTraspasoCompras.h"

#include "TvxDBGrid.h"

#include <QHBoxLayout>
#include <QPushButton>

// Each entry is field, width in characters and title; the base turns {"Numero", 6, "Número"} into
// the grid entry "Numero\t6\tNúmero\tT".
TFormFacturasTraspasoCompras::TFormFacturasTraspasoCompras(QWidget* parent)
    : TFormFacturasTraspaso(QStringLiteral("FormFacturasTraspasoCompras"),
                            {{"Codigo", 4, "Codigo"},
                             {"Numero", 6, "Número"},
                             {"NombreProveedor", 35, "Proveedor"},
                             {"TotalFactura", 10, "Total Factura"},
                             {"FechaAltaFactura", 10, "Fecha Factura"},
                             {"Contabilizado", 10, "Contabilizado"}},
                            {{"Codigo", 4, "Codigo"},
                             {"NumeroFactura", 10, "Factura"},
                             {"ImporteDocumento", 10, "Importe"},
                             {"Fecha", 10, "Fecha"},
                             {"NombreProveedor", 35, "Proveedor"},
                             {"Contabilizado", 10, "Contabilizado"},
                             {"Numero", 6, "Documento"},
                             {"Divisa", 10, "Divisa"},
                             {"Observaciones", 20, "Observaciones"},
                             {"Ampliacion", 20, "Ampliación"},
                             {"NumeroFacturaProveedor", 20, "Nº Factura Proveedor"},
                             {"TotalImporte", 10, "Importe Total"}},
                            parent)
{
    setWindowTitle(QStringLiteral("Facturas que finalmente se traspasan"));
    resize(606, 446);
    // Only the documents grid gets Contabilizado as its check box column.
    wwDBGridDocumentos->SetCheckBoxColumn(QStringLiteral("Contabilizado"));
    BitBtnTraspasoAFichero = new QPushButton(QStringLiteral("Iniciar Traspaso a Fichero"), this);
    BitBtnTraspasoAFichero->setObjectName(QStringLiteral("BitBtnTraspasoAFichero"));
    // Enter, also from the grid, starts the delivery to file.
    BitBtnTraspasoAFichero->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Iniciar Traspaso Directo"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtnCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    // Added after the base's stretch, in this order, so the buttons sit at the right end of the
    // row.
    for (QPushButton* b : {BitBtnTraspasoAFichero, BitBtn1, BitBtnCancelar})
        botones()->addWidget(b);
    connect(BitBtnTraspasoAFichero, &QPushButton::clicked, this, [this] {
        // Set before accept: the caller reads TraspasoDirecto after the accepted result.
        TraspasoDirecto = false;
        accept();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        TraspasoDirecto = true;
        accept();
    });
    // Rejecting leaves TraspasoDirecto as it was, which the caller is not meant to read.
    connect(BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormFacturasTraspasoCompras::Inicializar(bool CobrosDirectos, db::DataSource* Ds)
{
    // True shows the documents panel, false the invoices panel; each call also replaces the title
    // set in the constructor.
    mostrar(CobrosDirectos, Ds);
    setWindowTitle(CobrosDirectos ? QStringLiteral("Documentos que finalmente se traspasan")
                                  : QStringLiteral("Facturas que finalmente se traspasan"));
}
