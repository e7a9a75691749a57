#include "FormFacturasTraspaso.h"

#include "TvxDBGrid.h"

#include "db/DataLink.h"
#include "db/DataSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

TFormFacturasTraspaso::TFormFacturasTraspaso(const QString& nombre,
                                             const QList<ColumnaConfirmacion>& facturas,
                                             const QList<ColumnaConfirmacion>& documentos,
                                             QWidget* parent)
    : QDialog(parent)
{
    setObjectName(nombre);
    auto* raiz = new QVBoxLayout(this);
    RxLabelTitulo = new QLabel(QStringLiteral("Facturas a Traspasar"), this);
    RxLabelTitulo->setObjectName(QStringLiteral("RxLabelTitulo"));
    RxLabelTitulo->setStyleSheet(
        QStringLiteral("background: #298cd6; color: white; font-size: 21px; padding: 4px;"));
    raiz->addWidget(RxLabelTitulo);
    Paneles = new QStackedWidget(this);
    PanelFacturas = new QWidget(Paneles);
    PanelFacturas->setObjectName(QStringLiteral("PanelFacturas"));
    PanelDocumentos = new QWidget(Paneles);
    PanelDocumentos->setObjectName(QStringLiteral("PanelDocumentos"));
    wwDBGridFacturas = nuevaRejilla(PanelFacturas, QStringLiteral("wwDBGridFacturas"), facturas);
    wwDBGridDocumentos = nuevaRejilla(PanelDocumentos, QStringLiteral("wwDBGridDocumentos"), documentos);
    Paneles->addWidget(PanelFacturas);
    Paneles->addWidget(PanelDocumentos);
    raiz->addWidget(Paneles, 1);
    m_botones = new QHBoxLayout;
    m_botones->addStretch();
    raiz->addLayout(m_botones);
}

TvxDBGrid* TFormFacturasTraspaso::nuevaRejilla(QWidget* panel, const QString& nombre,
                                               const QList<ColumnaConfirmacion>& columnas)
{
    auto* grid = new TvxDBGrid(panel);
    grid->setObjectName(nombre);
    QStringList entradas;
    for (const ColumnaConfirmacion& c : columnas)
        entradas << QStringLiteral("%1\t%2\t%3\tT")
                        .arg(QString::fromUtf8(c.campo))
                        .arg(c.ancho)
                        .arg(QString::fromUtf8(c.titulo));
    grid->SetSelected(entradas);
    grid->ApplySelected();
    // The user only looks at the selection here: no editing, and neither stored layouts nor
    // column filters, which would change the rows the caller is about to transfer.
    grid->SetReadOnly(true);
    grid->SetRowSelect(true);
    grid->SetGuardarColumnas(false);
    grid->SetFiltrarRejillas(false);
    // Nor moving from cell to cell: Enter is the window's, which starts the default button,
    // and Tab goes on to the buttons, where Space presses the one it reaches.
    grid->SetEnterToTab(false);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

TvxDBGrid* TFormFacturasTraspaso::gridEnUso() const
{
    return m_documentosEnUso ? wwDBGridDocumentos : wwDBGridFacturas;
}

void TFormFacturasTraspaso::mostrar(bool Documentos, db::DataSource* Ds)
{
    m_documentosEnUso = Documentos;
    Paneles->setCurrentWidget(Documentos ? PanelDocumentos : PanelFacturas);
    m_dataSet = Ds ? Ds->GetDataSet() : nullptr;
    // Only the grid in front follows the caller's selection.
    (Documentos ? wwDBGridFacturas : wwDBGridDocumentos)->SetDataSource(nullptr);
    gridEnUso()->SetDataSource(Ds);
}

QStringList TFormFacturasTraspaso::TitulosEnUso() const
{
    QStringList titulos;
    const QAbstractItemModel* m = gridEnUso()->model();
    for (int i = 0; i < m->columnCount(); ++i)
        titulos << m->headerData(i, Qt::Horizontal).toString();
    return titulos;
}

int TFormFacturasTraspaso::FilasEnUso() const { return gridEnUso()->model()->rowCount(); }
