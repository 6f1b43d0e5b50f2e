/*
 * Shows one page of a flat source model as a window of its rows, from m_first up to but not
 * including m_end. Mapping either way is an addition or subtraction of m_first. Asking for another
 * page or size goes through moveWindow, which removes the old rows and inserts the new. Changes in
 * the source come in pairs of signals: row and layout changes become one layout change here,
 * column changes and resets a full reset. Both bounds must be set anew before a change is
 * announced as done, since views read the row count then.
 */
#include "models/ListPageProxy.h"

#include <algorithm>
#include <tuple>

ListPageProxy::ListPageProxy(QObject *parent) : QAbstractProxyModel(parent) {}

void ListPageProxy::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    // Drops every connection from the old source to this proxy, or its signals would go on moving
    // the window.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    // Indexes held for a change the old source had begun mean nothing in the new one.
    m_heldProxy.clear();
    m_heldSource.clear();
    m_layoutPending = false;
    if (source) {
        connect(source, &QAbstractItemModel::dataChanged, this, &ListPageProxy::sourceDataChanged);
        connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
        // A change of the source's rows moves the window's rows: one layout change of the
        // page, whatever the number of source rows that came, went or moved.
        for (auto about : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
            connect(source, about, this, &ListPageProxy::sourceLayoutAboutToChange);
        for (auto done : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(source, done, this, &ListPageProxy::sourceLayoutChanged);
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &ListPageProxy::sourceLayoutAboutToChange);
        connect(source, &QAbstractItemModel::rowsMoved, this, &ListPageProxy::sourceLayoutChanged);
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &ListPageProxy::sourceLayoutAboutToChange);
        connect(source, &QAbstractItemModel::layoutChanged, this, &ListPageProxy::sourceLayoutChanged);
        // Columns change the shape of every row: taken afresh.
        const auto begin = [this] { beginResetModel(); };
        // The window is worked out between the two reset calls, once the source has its new shape.
        const auto end = [this] {
            std::tie(m_first, m_end) = window();
            endResetModel();
            Q_EMIT pageChanged();
        };
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, begin);
        connect(source, &QAbstractItemModel::modelReset, this, end);
        connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, begin);
        connect(source, &QAbstractItemModel::columnsInserted, this, end);
        connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, begin);
        connect(source, &QAbstractItemModel::columnsRemoved, this, end);
        connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, begin);
        connect(source, &QAbstractItemModel::columnsMoved, this, end);
        // The source is already being torn down, so the window is emptied without asking it for a
        // count.
        connect(source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_first = m_end = 0;
            endResetModel();
        });
    }
    std::tie(m_first, m_end) = window();
    endResetModel();
    Q_EMIT pageChanged();
}

void ListPageProxy::setPageSize(int size)
{
    // At least 1, because pageCount divides by it.
    m_pageSize = std::max(1, size);
    moveWindow();
}

void ListPageProxy::setRequestedPage(int page)
{
    // Kept as asked, even past the last page; shownPage does the limiting. With 120 rows by 50, a
    // request for page 5 shows page 3, and page 5 itself once the source has 201 rows or more.
    m_requested = std::max(1, page);
    moveWindow();
}

int ListPageProxy::filteredCount() const { return sourceModel() ? sourceModel()->rowCount() : 0; }

// Rounds up: 101 rows by 50 give (101 + 49) / 50 = 3 pages. An empty list still has one page.
int ListPageProxy::pageCount() const { return std::max(1, (filteredCount() + m_pageSize - 1) / m_pageSize); }

int ListPageProxy::shownPage() const { return std::clamp(m_requested, 1, pageCount()); }

std::pair<int, int> ListPageProxy::window() const
{
    // Page 3 of 120 rows by 50 starts at 100 and ends at min(150, 120) = 120.
    const int first = (shownPage() - 1) * m_pageSize;
    return {first, std::min(first + m_pageSize, filteredCount())};
}

void ListPageProxy::moveWindow()
{
    const auto [first, end] = window();
    if (first != m_first || end != m_end) {
        // The rows of the old page are not those of the new: a view lets go of what it held
        // on them rather than keeping it on whichever record now stands in their place.
        if (m_end > m_first) {
            beginRemoveRows(QModelIndex(), 0, m_end - m_first - 1);
            // rowCount is m_end - m_first, so the rows go by closing the window between the begin
            // and end calls. m_first may then move while no row is shown.
            m_end = m_first;
            endRemoveRows();
        }
        m_first = first;
        if (end > first) {
            beginInsertRows(QModelIndex(), 0, end - first - 1);
            m_end = end;
            endInsertRows();
        } else {
            m_end = first;
        }
    }
    // Sent even when the window stayed put, since the page count can change without it: 40 rows on
    // a page size going from 50 to 60 differ in nothing, 120 rows on their first page do.
    Q_EMIT pageChanged();
}

void ListPageProxy::sourceLayoutAboutToChange()
{
    // A second announcement before the change is done must not overwrite the indexes already held.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal, because a view may make persistent indexes while answering it.
    m_heldProxy = persistentIndexList();
    m_heldSource.clear();
    m_heldSource.reserve(m_heldProxy.size());
    // Mapped while m_first still belongs to the old rows. The source then keeps these persistent
    // indexes on their records as it moves them.
    for (const QModelIndex &index : std::as_const(m_heldProxy))
        m_heldSource << QPersistentModelIndex(mapToSource(index));
}

void ListPageProxy::sourceLayoutChanged()
{
    if (!m_layoutPending) {
        // Only the end of the change came: nothing of the old rows can be followed.
        m_layoutPending = true;
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        m_heldProxy = persistentIndexList();
        // Filled with invalid indexes, so each held one is let go below rather than left on a
        // wrong row.
        m_heldSource = QList<QPersistentModelIndex>(m_heldProxy.size());
    }
    // Comes before the mapping, as mapFromSource judges rows by the new window.
    std::tie(m_first, m_end) = window();
    QModelIndexList after;
    after.reserve(m_heldProxy.size());
    for (const QPersistentModelIndex &source : std::as_const(m_heldSource))
        after << mapFromSource(source);
    // The two lists pair by position. A record that left the page maps to an invalid index, which
    // ends the view's hold on it.
    changePersistentIndexList(m_heldProxy, after);
    m_heldProxy.clear();
    m_heldSource.clear();
    m_layoutPending = false;
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Q_EMIT pageChanged();
}

void ListPageProxy::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // Clips the change to the page. With a window of 50 to 100, source rows 40 to 60 become 50 to
    // 60, sent as page rows 0 to 10.
    const int top = std::max(topLeft.row(), m_first);
    const int bottom = std::min(bottomRight.row(), m_end - 1);
    if (topLeft.parent().isValid() || top > bottom)
        return;
    Q_EMIT dataChanged(index(top - m_first, topLeft.column()), index(bottom - m_first, bottomRight.column()), roles);
}

QModelIndex ListPageProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_end - m_first || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ListPageProxy::parent(const QModelIndex &) const { return {}; }

QModelIndex ListPageProxy::sibling(int row, int column, const QModelIndex &) const { return index(row, column); }

int ListPageProxy::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_end - m_first; }

int ListPageProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

bool ListPageProxy::hasChildren(const QModelIndex &parent) const { return !parent.isValid() && m_end > m_first; }

QModelIndex ListPageProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.model() != this)
        return {};
    return sourceModel()->index(m_first + proxyIndex.row(), proxyIndex.column());
}

QModelIndex ListPageProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel() || sourceIndex.parent().isValid())
        return {};
    const int row = sourceIndex.row();
    // A source row on another page has no index here.
    if (row < m_first || row >= m_end)
        return {};
    return createIndex(row - m_first, sourceIndex.column());
}

QVariant ListPageProxy::data(const QModelIndex &index, int role) const
{
    // The number runs on over the pages: the first row of page 2 by 50 is 50 + 0 + 1 = 51. It
    // replaces whatever the source would answer in that column.
    if (index.isValid() && index.column() == m_positionColumn && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return m_first + index.row() + 1;
    return QAbstractProxyModel::data(index, role);
}

QVariant ListPageProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    // Vertical sections are rows, so they shift by the window's start; columns are the same in
    // both models.
    return sourceModel()->headerData(orientation == Qt::Vertical ? m_first + section : section, orientation, role);
}
