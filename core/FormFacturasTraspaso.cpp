#include "FormFacturasTraspaso.h"

#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/Field.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TFormFacturasTraspaso::TFormFacturasTraspaso(const QString& nombre,
                                             const QList<ColumnaConfirmacion>& facturas,
                                             const QList<ColumnaConfirmacion>& documentos,
                                             QWidget* parent)
    : QDialog(parent), m_facturas(facturas), m_documentos(documentos)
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

QTableView* TFormFacturasTraspaso::nuevaRejilla(QWidget* panel, const QString& nombre,
                                                const QList<ColumnaConfirmacion>& columnas)
{
    auto* grid = new QTableView(panel);
    grid->setObjectName(nombre);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* modelo = new QStandardItemModel(0, static_cast<int>(columnas.size()), grid);
    const int anchoLetra = grid->fontMetrics().averageCharWidth();
    for (int i = 0; i < columnas.size(); ++i)
        modelo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(columnas[i].titulo));
    grid->setModel(modelo);
    for (int i = 0; i < columnas.size(); ++i)
        grid->setColumnWidth(i, (columnas[i].ancho + 1) * anchoLetra);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

QTableView* TFormFacturasTraspaso::gridEnUso() const
{
    return m_documentosEnUso ? wwDBGridDocumentos : wwDBGridFacturas;
}

void TFormFacturasTraspaso::mostrar(bool Documentos, db::DataSource* Ds)
{
    m_documentosEnUso = Documentos;
    Paneles->setCurrentWidget(Documentos ? PanelDocumentos : PanelFacturas);
    m_dataSet = Ds ? Ds->GetDataSet() : nullptr;
    auto* modelo = static_cast<QStandardItemModel*>(gridEnUso()->model());
    modelo->setRowCount(0);
    if (!m_dataSet || !m_dataSet->Active())
        return;
    const QList<ColumnaConfirmacion>& columnas = Documentos ? m_documentos : m_facturas;
    // The rows as they are now, leaving the dataset on the row it was on.
    const db::Bookmark marca = m_dataSet->GetBookmark();
    m_dataSet->DisableControls();
    m_dataSet->First();
    while (!m_dataSet->Eof()) {
        QList<QStandardItem*> fila;
        for (const ColumnaConfirmacion& c : columnas) {
            const db::Field* f = m_dataSet->FindField(QString::fromUtf8(c.campo));
            fila << new QStandardItem(f ? f->AsString() : QString());
        }
        modelo->appendRow(fila);
        m_dataSet->Next();
    }
    if (marca.isValid())
        m_dataSet->GotoBookmark(marca);
    m_dataSet->EnableControls();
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
