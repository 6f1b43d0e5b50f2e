/*
 * Shows one page of a source model by accepting only the source rows that fall within the page.
 * The bounds are worked out from the source's row count each time a row is tested, so the filter
 * must run again whenever the page or the number of rows changes.
 */
#include "models/PageRowsProxy.h"

#include <algorithm>

PageRowsProxy::PageRowsProxy(int positionColumn, QObject *parent)
    : QSortFilterProxyModel(parent), m_positionColumn(positionColumn)
{
    // The page's bounds follow how many rows stand beneath.
    const auto refilter = [this] { invalidateRowsFilter(); };
    connect(this, &QSortFilterProxyModel::sourceModelChanged, this, [this, refilter] {
        if (!sourceModel())
            return;
        // Queued, so the refilter runs from the event loop once the source's change has been fully
        // handled, not in the middle of it.
        connect(sourceModel(), &QAbstractItemModel::rowsInserted, this, refilter, Qt::QueuedConnection);
        connect(sourceModel(), &QAbstractItemModel::rowsRemoved, this, refilter, Qt::QueuedConnection);
        connect(sourceModel(), &QAbstractItemModel::modelReset, this, refilter, Qt::QueuedConnection);
        connect(sourceModel(), &QAbstractItemModel::layoutChanged, this, refilter, Qt::QueuedConnection);
    });
}

void PageRowsProxy::setPage(int page)
{
    // Kept as asked and clamped only in shownPage(): page 5 of a list that shrinks to 2 pages
    // shows page 2, and shows 5 again if the rows return.
    m_page = page;
    invalidateRowsFilter();
}

int PageRowsProxy::totalRows() const { return sourceModel() ? sourceModel()->rowCount() : 0; }

int PageRowsProxy::pageCount() const
{
    // Rounds up, so one row past a full page opens another; an empty list still has one page,
    // which keeps the clamp's range valid.
    return std::max(1, (totalRows() + defaultPageSize - 1) / defaultPageSize);
}

int PageRowsProxy::shownPage() const { return std::clamp(m_page, 1, pageCount()); }

bool PageRowsProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const int first = (shownPage() - 1) * defaultPageSize;
    return sourceRow >= first && sourceRow < first + defaultPageSize;
}

QVariant PageRowsProxy::data(const QModelIndex &index, int role) const
{
    // Numbers by source row, so the count runs on from page to page and does not restart at 1.
    if (index.isValid() && index.column() == m_positionColumn && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return QString::number(mapToSource(index).row() + 1);
    return QSortFilterProxyModel::data(index, role);
}
