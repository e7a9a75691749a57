/*
 * Filters the rows of the source model by the grid's column filters. SetNombresCampos and
 * SetFiltros store their lists and then re-run the filter. filterAcceptsRow looks up each filter's
 * column through columnaDe and hides the row as soon as one value fails.
 */
#include "ProxyFiltroRejilla.h"

ProxyFiltroRejilla::ProxyFiltroRejilla(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ProxyFiltroRejilla::SetNombresCampos(const QStringList& nombres)
{
    m_nombres = nombres;
    invalidateFilter();
}

void ProxyFiltroRejilla::SetFiltros(const QList<FiltroCampo>& filtros)
{
    m_filtros = filtros;
    invalidateFilter();
}

int ProxyFiltroRejilla::columnaDe(const QString& campo) const
{
    const QAbstractItemModel* m = sourceModel();
    for (int c = 0; m && c < m->columnCount(); ++c) {
        // Names set with SetNombresCampos win for the first columns; any column past that list
        // falls back to its horizontal header title.
        const QString nombre = c < m_nombres.size()
                                   ? m_nombres[c]
                                   : m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (nombre.compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool ProxyFiltroRejilla::filterAcceptsRow(int fila, const QModelIndex& padre) const
{
    for (const FiltroCampo& f : m_filtros) {
        const int c = columnaDe(f.FieldName);
        // A filter on a field with no matching column hides nothing.
        if (c < 0)
            continue;
        const QVariant valor = sourceModel()->data(sourceModel()->index(fila, c, padre), Qt::EditRole);
        if (!f.Cumple(valor))
            return false;
    }
    return true;
}
