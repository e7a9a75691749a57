/*
 * Builds the modal picker that shows a data source's rows in a read-only, row-select grid, with
 * buttons to jump to the first or last row and to accept or cancel. The grid and the jump buttons
 * both move the same dataset cursor through Ds, so after accept the caller reads the chosen row
 * straight from that dataset.
 */
#include "DialogoDocumentos.h"

#include "TvxDBGrid.h"

#include "db/DataLink.h"
#include "db/DataSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DialogoDocumentos::DialogoDocumentos(db::DataSource* Ds, const QStringList& Columnas,
                                     QWidget* parent)
    : QDialog(parent), m_ds(Ds)
{
    setObjectName(QStringLiteral("wwLookupDialogFacturas"));
    setWindowTitle(QStringLiteral("Seleccione Facturas"));
    auto* raiz = new QVBoxLayout(this);
    Rejilla = new TvxDBGrid(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->SetSelected(Columnas);
    Rejilla->ApplySelected();
    Rejilla->SetReadOnly(true);
    Rejilla->SetRowSelect(true);
    Rejilla->SetGuardarColumnas(false);
    Rejilla->SetFiltrarRejillas(false);
    Rejilla->SetDataSource(Ds);
    raiz->addWidget(Rejilla, 1);
    auto* botones = new QHBoxLayout;
    // Each button joins the row in call order, so the order of the calls below is the order on
    // screen.
    const auto boton = [this, botones](const QString& texto, const char* nombre) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        botones->addWidget(b);
        return b;
    };
    BotonPrimero = boton(QStringLiteral("&Primero"), "BotonPrimero");
    BotonUltimo = boton(QStringLiteral("&Último"), "BotonUltimo");
    // The stretch pushes Aceptar and Cancelar to the right edge.
    botones->addStretch();
    BotonAceptar = boton(QStringLiteral("Aceptar"), "BotonAceptar");
    BotonCancelar = boton(QStringLiteral("Cancelar"), "BotonCancelar");
    raiz->addLayout(botones);
    resize(700, 420);
    connect(BotonPrimero, &QPushButton::clicked, this, [this] {
        // A data source with no dataset leaves the button doing nothing.
        if (db::DataSet* ds = m_ds->GetDataSet())
            ds->First();
    });
    connect(BotonUltimo, &QPushButton::clicked, this, [this] {
        if (db::DataSet* ds = m_ds->GetDataSet())
            ds->Last();
    });
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
}
