#pragma once
#include "models/InvoiceModel.h"

#include <QList>
#include <QString>
#include <QWidget>

class ElidedLabel;
class InvoiceCardGrid;
class ListFilterProxy;
class ListPageProxy;
class InvoicesProvider;
class InvoicesTableModel;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class RecordTableView;
class SettingsProvider;
class TablePaginationBar;

// Page 5 of the main frame: the laboratory's invoices with their collected, discounted and
// outstanding totals, narrowed by a status tab and a search text, fifty to a page, as a
// table or as cards. Each invoice offers its breakdown, the PDF (print or save), WhatsApp,
// a payment while something is due, and (from a card) the receipt preview.
//
// A tab reloads from the server with the tab's status and the search text as typed; typing
// filters the loaded list without reloading.
class InvoicesScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1400;

    InvoicesScreen(InvoicesProvider &invoices, SettingsProvider &settings, QWidget *parent = nullptr);
    ~InvoicesScreen() override;

    QString statusFilter() const { return m_statusFilter; }
    QString viewMode() const { return m_viewMode; }
    int currentPage() const { return m_currentPage; }
    // The width the blocks are laid out for.
    int contentWidth() const;

    // Arrangements by the width the content has.
    static bool metricsInOneRow(int width) { return width >= 640; }
    static int cardColumns(int width) { return width >= 1100 ? 2 : 1; }

    // Loads with the search text and the selected tab.
    void fetchInvoices();
    // The row and card actions: "breakdown", "print", "pay", "whatsapp", "receipt".
    void runAction(const QString &key, qint64 invoiceId);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    void refresh();
    void refreshContent();
    void selectTab(const QString &status);
    void setViewMode(const QString &mode);
    void showTableMenu(const QPoint &pos);
    QWidget *buildMetrics();
    QWidget *buildBanner();
    QWidget *buildTabs();
    QWidget *buildSearch();
    QWidget *buildCountLine();
    QWidget *buildLoadError();
    QWidget *buildContent();

    InvoicesProvider &m_invoices;
    SettingsProvider &m_settings;
    QString m_statusFilter = QStringLiteral("all");
    QString m_searchQuery;
    QString m_viewMode = QStringLiteral("table");
    int m_currentPage = 1;
    bool m_firstShown = false;
    bool m_arrangeScheduled = false;
    QString m_layoutKey;
    QString m_reportedError;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QGridLayout *m_metricGrid = nullptr;
    QList<QWidget *> m_metricCards;
    QList<ElidedLabel *> m_metricValues;
    QList<QPushButton *> m_tabs;
    QLabel *m_dueBadge = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_count = nullptr;
    QList<QPushButton *> m_modeButtons;
    QProgressBar *m_loadingBar = nullptr;
    QFrame *m_loadError = nullptr;
    QLabel *m_loadErrorText = nullptr;
    QWidget *m_loadingCard = nullptr;
    InvoicesTableModel *m_model = nullptr;
    ListFilterProxy *m_filter = nullptr;
    ListPageProxy *m_page = nullptr;
    RecordTableView *m_table = nullptr;
    InvoiceCardGrid *m_cards = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyText = nullptr;
    QLabel *m_emptyHint = nullptr;
    TablePaginationBar *m_pager = nullptr;
};
