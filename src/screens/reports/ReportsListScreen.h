#pragma once
#include "models/ReportModel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class RecordTableView;
class ReportCard;
class ReportProvider;
class ReportsTableModel;
class TablePaginationBar;

// Page 4 of the main frame: the laboratory's queue of reports for result entry and
// approval. Status chips with the server's counts, a local search, the reports as a table
// or as cards (two per line from 1100), 50 a page, and every action on a report.
class ReportsListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageSize = 50;

    explicit ReportsListScreen(ReportProvider &reports, QWidget *parent = nullptr);
    ~ReportsListScreen() override;

    // The report payment editor lives in another area; the page table registers how it
    // opens. `onUpdated` reloads this list. Without one, the list offers no payment edit.
    using PaymentEditorOpener =
        std::function<void(QWidget *context, const ReportModel &report, std::function<void()> onUpdated)>;
    static void setPaymentEditorOpener(PaymentEditorOpener opener);
    static bool hasPaymentEditor();

    QString viewMode() const { return m_viewMode; }
    void setViewMode(const QString &mode);
    int currentPage() const { return m_currentPage; }
    // The reports that pass the search and the status, and those of the page shown.
    QList<ReportModel> filteredReports() const;
    QList<ReportModel> pageReports() const;
    static int cardColumns(int width) { return width >= 1100 ? 2 : 1; }

    // The actions on one report, by key: "tests", "results", "payment", "approve", "print",
    // "whatsapp", "delete", "view", "pdf", "invoice", "email".
    void runAction(const QString &key, const ReportModel &report);
    void openResultEntry(const ReportModel &report);
    QCoro::Task<void> handleApprove(ReportModel report);
    QCoro::Task<void> handleDelete(ReportModel report);
    void showIncludedTests(const ReportModel &report, const QList<TestModel> &tests, const std::optional<QString> &title);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBanner();
    QWidget *buildChips();
    QWidget *buildSearch();
    QWidget *buildCountLine();
    QWidget *buildContent();
    void refresh();
    void refreshChips();
    void refreshContent();
    void arrangeCards();
    int contentWidth() const;

    ReportProvider &m_reports;
    QString m_viewMode = QStringLiteral("table");
    int m_currentPage = 1;
    bool m_firstShown = false;
    int m_cardColumns = 1;

    QScrollArea *m_scroll = nullptr;
    QList<QPushButton *> m_chips;
    QLineEdit *m_search = nullptr;
    QLabel *m_count = nullptr;
    QList<QPushButton *> m_modeButtons;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QFrame *m_empty = nullptr;
    QLabel *m_emptyText = nullptr;
    QLabel *m_emptyHint = nullptr;
    QFrame *m_tablePanel = nullptr;
    ReportsTableModel *m_model = nullptr;
    RecordTableView *m_table = nullptr;
    TablePaginationBar *m_tablePager = nullptr;
    QWidget *m_cardsPanel = nullptr;
    QGridLayout *m_cardGrid = nullptr;
    QList<ReportCard *> m_cards;
    TablePaginationBar *m_cardsPager = nullptr;
};
