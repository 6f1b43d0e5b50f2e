#pragma once
#include "widgets/list/ViewMode.h"
#include "models/StockItemModel.h"
#include "models/StockMovementDraft.h"
#include "models/StockMovementModel.h"

#include <QList>
#include <QString>
#include <QWidget>

class InventoryProvider;
class ListPage;
class MovementsTableModel;
class QBoxLayout;
class QFrame;
class QLabel;
class QScrollArea;
class RowActions;
class StockTableModel;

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

    ViewMode viewInEffect() const;
    void setViewMode(ViewMode mode);
    void setStockFilter(const QString &filter);
    int movementsPage() const;
    void setMovementsPage(int page);
    ListPage *list() const { return m_list; }

    void fetchStock();
    // The writes of a row: each says why, and opens nothing, for a record the server sent
    // without a usable id.
    void openMovement(const StockItemModel &item, StockMovementDraft::Direction direction);
    void openEditItem(const StockItemModel &item);
    void confirmDeleteItem(const StockItemModel &item);
    void confirmDeleteMovement(const StockMovementModel &movement);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void refreshLog(bool newStock);
    QWidget *buildHeader();
    QWidget *buildBanner();
    QWidget *buildStockList();
    QWidget *buildMovements();
    const StockItemModel *itemAt(const QModelIndex &index) const;

    InventoryProvider &m_inventory;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;

    QBoxLayout *m_headerLayout = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    StockTableModel *m_model = nullptr;
    // The version of the stock the lists took in last (Loadable::valueVersion).
    quint64 m_shownStock = 0;
    RowActions *m_actions = nullptr;
    ListPage *m_list = nullptr;
    QLabel *m_logCount = nullptr;
    MovementsTableModel *m_logModel = nullptr;
    RowActions *m_logActions = nullptr;
    ListPage *m_log = nullptr;
};
