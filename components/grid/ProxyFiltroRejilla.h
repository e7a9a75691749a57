#pragma once

#include "FiltroCampo.h"

#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>

// Shows the rows of any item model that pass the active column filters of a grid: the
// ready-made way to apply FiltrosRejilla to a QAbstractItemModel-backed grid (pass
// `[&](auto& f) { proxy.SetFiltros(f); }` as its callback). A filter reaches the column whose
// field name equals its FieldName (case-insensitive): the names set with SetNombresCampos, or
// else the column titles; a filter of a field the model lacks hides nothing.
class ProxyFiltroRejilla : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ProxyFiltroRejilla(QObject* parent = nullptr);

    void SetNombresCampos(const QStringList& nombres);
    void SetFiltros(const QList<FiltroCampo>& filtros);

protected:
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override;

private:
    int columnaDe(const QString& campo) const;

    QStringList m_nombres;
    QList<FiltroCampo> m_filtros;
};
