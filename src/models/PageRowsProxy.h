#pragma once
#include <QSortFilterProxyModel>

// One page of the rows beneath it. The "#" column (when set) counts in the whole list
// beneath, so the numbers run on across pages (page 2 begins at 51).
class PageRowsProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    static constexpr int defaultPageSize = 50;

    explicit PageRowsProxy(int positionColumn = -1, QObject *parent = nullptr);
    // The page (from 1) to show; held to the range of pages the rows fill.
    void setPage(int page);
    int shownPage() const;
    int pageCount() const;
    int totalRows() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_positionColumn;
    int m_page = 1;
};
