#pragma once
#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>

// One page of the rows of its source (usually a ListFilterProxy): a window of pageSize()
// rows over the source, read through without a filter of its own, so another page costs
// the rows of the page and never a pass over the whole source. The page asked for is kept
// as asked: when the list shrinks below it the last page shows, and when it grows again
// the page asked for comes back. The position column, when set, numbers each row by its
// place in the whole source, so the numbers run on across pages (page 2 begins at 51).
class ListPageProxy : public QAbstractProxyModel {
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

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The rows of the page changed (another page, another filter, new rows).
    void pageChanged();

private:
    // The window [first, end) of source rows the current page asks for.
    std::pair<int, int> window() const;
    // Another page over unchanged source rows: the old rows go and the new come.
    void moveWindow();
    // The source's rows move, come or go: the page is laid out again, and the rows chosen
    // in a view follow their source rows (or go when these leave the page).
    void sourceLayoutAboutToChange();
    void sourceLayoutChanged();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    int m_pageSize = defaultPageSize;
    int m_positionColumn = -1;
    int m_requested = 1;
    int m_first = 0;
    int m_end = 0;
    // Across a change of the source's rows: this model's persistent indexes and the
    // source rows they stood on.
    QModelIndexList m_heldProxy;
    QList<QPersistentModelIndex> m_heldSource;
    bool m_layoutPending = false;
};
