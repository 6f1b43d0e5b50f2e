#pragma once
#include <QSortFilterProxyModel>

// One page of the rows of its source (usually a ListFilterProxy). The page asked for is
// kept as asked: when the list shrinks below it the last page shows, and when it grows
// again the page asked for comes back. The position column, when set, numbers each row by
// its place in the whole source, so the numbers run on across pages (page 2 begins at 51).
class ListPageProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    static constexpr int defaultPageSize = 50;

    explicit ListPageProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    void setPageSize(int size);
    int pageSize() const { return m_pageSize; }
    // The column that shows the row's number (-1: none).
    void setPositionColumn(int column) { m_positionColumn = column; }
    int positionColumn() const { return m_positionColumn; }

    int requestedPage() const { return m_requested; }
    // 1-based; out of range pages are shown clamped.
    void setRequestedPage(int page);
    // The page shown: the requested one within 1..pageCount().
    int shownPage() const;
    int pageCount() const;
    // The rows of the source: all the pages together.
    int filteredCount() const;
    // The 0-based place in the source of a row of this model.
    int positionOf(int row) const { return m_first + row; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The rows of the page changed (another page, another filter, new rows).
    void pageChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void recompute();

    int m_pageSize = defaultPageSize;
    int m_positionColumn = -1;
    int m_requested = 1;
    int m_first = 0;
    int m_end = 0;
};
