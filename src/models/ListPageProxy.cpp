#include "models/ListPageProxy.h"

#include <algorithm>

ListPageProxy::ListPageProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

void ListPageProxy::setSourceModel(QAbstractItemModel *source)
{
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QSortFilterProxyModel::setSourceModel(source);
    if (!source)
        return;
    // Which rows make the page depends on their places, which any change of the source's
    // rows moves: the window is worked out again after the proxy's own handling.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(source, signal, this, &ListPageProxy::recompute);
    connect(source, &QAbstractItemModel::modelReset, this, &ListPageProxy::recompute);
    connect(source, &QAbstractItemModel::layoutChanged, this, &ListPageProxy::recompute);
    recompute();
}

void ListPageProxy::setPageSize(int size)
{
    m_pageSize = std::max(1, size);
    recompute();
}

void ListPageProxy::setRequestedPage(int page)
{
    m_requested = std::max(1, page);
    recompute();
}

int ListPageProxy::filteredCount() const { return sourceModel() ? sourceModel()->rowCount() : 0; }

int ListPageProxy::pageCount() const { return std::max(1, (filteredCount() + m_pageSize - 1) / m_pageSize); }

int ListPageProxy::shownPage() const { return std::clamp(m_requested, 1, pageCount()); }

void ListPageProxy::recompute()
{
    const int first = (shownPage() - 1) * m_pageSize;
    const int end = std::min(first + m_pageSize, filteredCount());
    m_first = first;
    m_end = end;
    invalidateRowsFilter();
    Q_EMIT pageChanged();
}

bool ListPageProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return sourceRow >= m_first && sourceRow < m_end;
}

QVariant ListPageProxy::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == m_positionColumn && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return mapToSource(index).row() + 1;
    return QSortFilterProxyModel::data(index, role);
}
