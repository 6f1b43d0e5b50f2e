#pragma once
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QVBoxLayout;

// One page of an item model's rows as a column of card widgets, for narrow windows and
// for those who prefer cards to a table. The cards are made by the screen's factory and
// filled from the model; they are reused when the model changes, so a card's focus
// survives a reload while its row is still on the page.
class CardListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultPageSize = 50;

    // Makes an empty card; fills a card with the row of the model's index (column 0).
    using CardFactory = std::function<QWidget *(QWidget *parent)>;
    using CardFiller = std::function<void(QWidget *card, const QModelIndex &row)>;

    CardListView(CardFactory make, CardFiller fill, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return m_model; }
    // Page `page` (from 0) of `pageSize` rows.
    void setPage(int page);
    int page() const { return m_page; }
    void setPageSize(int size);
    int pageSize() const { return m_pageSize; }
    int spacing() const;
    void setSpacing(int spacing);

    // The cards shown, in row order.
    QList<QWidget *> cards() const { return m_shown; }

private:
    void scheduleRebuild();
    void rebuild();

    CardFactory m_make;
    CardFiller m_fill;
    QPointer<QAbstractItemModel> m_model;
    QVBoxLayout *m_column;
    QList<QWidget *> m_shown;
    int m_page = 0;
    int m_pageSize = defaultPageSize;
    bool m_rebuildScheduled = false;
};
