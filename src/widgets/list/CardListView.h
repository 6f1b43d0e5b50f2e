#pragma once
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QGridLayout;

// One page of an item model's rows as cards, in as many columns as the width allows (one
// unless the page gives a rule), for narrow windows and for those who prefer cards to a
// table. The cards are made by the screen's factory and filled from the model index of
// their row; they are filled again, not made again, when the model changes, so a card's
// focus and the scroll around the cards survive a reload.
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
    // How many columns of cards a width holds.
    using ColumnRule = std::function<int(int width)>;
    void setColumnRule(ColumnRule rule);
    int columns() const { return m_columns; }

    // The cards shown, in row order.
    QList<QWidget *> cards() const { return m_shown; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void place();

    CardFactory m_make;
    CardFiller m_fill;
    QPointer<QAbstractItemModel> m_model;
    QGridLayout *m_grid;
    ColumnRule m_columnRule;
    int m_columns = 1;
    QList<QWidget *> m_shown;
    int m_page = 0;
    int m_pageSize = defaultPageSize;
    bool m_rebuildScheduled = false;
};
