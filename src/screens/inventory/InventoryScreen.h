#pragma once
#include "models/StockItemModel.h"
#include "models/StockMovementModel.h"

#include <QList>
#include <QString>
#include <QWidget>

class CardListView;
class InventoryProvider;
class MovementsTableModel;
class QAbstractButton;
class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class RecordTableView;
class RowActions;
class StateView;
class StockTableModel;
class TablePaginationBar;

// Page 8 of the main frame: the laboratory's stock items with their stock and reorder level,
// the low-stock warning, a search and a low-stock filter, fifty to a page as a table
// (windows from 850 wide) or as cards; the item forms, stock in and out, the stock report;
// and below, the recent movement log with its own paging.
//
// A failed reload keeps the items, the log and the low-stock warning and says so.
class InventoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1400;
    static constexpr int tableMinWindowWidth = 850;

    explicit InventoryScreen(InventoryProvider &inventory, QWidget *parent = nullptr);

    QString viewInEffect() const;
    void setViewMode(const QString &mode);
    void setStockFilter(const QString &filter);
    int stockPage() const { return m_stockPage; }
    int movementsPage() const { return m_movementsPage; }
    void setStockPage(int page);
    void setMovementsPage(int page);

    void fetchStock();
    // "in", "out", "edit", "delete".
    void runAction(const QString &key, const StockItemModel &item);
    void confirmDeleteMovement(const StockMovementModel &movement);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void refreshLog(bool table);
    QWidget *buildHeader();
    QWidget *buildBanner();
    QWidget *buildToolbar();
    QWidget *buildStockList();
    QWidget *buildMovements();

    InventoryProvider &m_inventory;
    QString m_searchQuery;
    QString m_stockFilter = QStringLiteral("all");
    QString m_viewMode;   // empty: the width decides
    int m_stockPage = 1;
    int m_movementsPage = 1;
    bool m_firstShown = false;
    struct VisibleKey {
        const void *data = nullptr;
        qsizetype size = -1;
        QString query;
        QString filter;
    } m_visibleFor;
    QList<qsizetype> m_visible;   // positions in the stock's items

    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_headerLayout = nullptr;
    QBoxLayout *m_toolbarLayout = nullptr;
    QPushButton *m_refresh = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QLineEdit *m_search = nullptr;
    QAbstractButton *m_allChip = nullptr;
    QAbstractButton *m_lowChip = nullptr;
    QLabel *m_showing = nullptr;
    QList<QAbstractButton *> m_modeButtons;
    QLabel *m_loadError = nullptr;
    StateView *m_state = nullptr;
    StockTableModel *m_model = nullptr;
    RowActions *m_actions = nullptr;
    RecordTableView *m_table = nullptr;
    CardListView *m_cards = nullptr;
    TablePaginationBar *m_pager = nullptr;
    QLabel *m_logCount = nullptr;
    QLabel *m_logEmpty = nullptr;
    MovementsTableModel *m_logModel = nullptr;
    RowActions *m_logActions = nullptr;
    RecordTableView *m_logTable = nullptr;
    CardListView *m_logCards = nullptr;
    TablePaginationBar *m_logPager = nullptr;
};
