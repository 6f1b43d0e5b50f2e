#pragma once
#include "widgets/list/ViewMode.h"
#include "models/ReportModel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class ListPage;
class ReportProvider;
class ReportsTableModel;
class RowActions;

// Page 4 of the main frame: the laboratory's queue of reports for result entry and
// approval. Status chips with the server's counts, a local search, the reports as a table
// or as cards (two per line from 1100), 50 a page, and every action on a report.
class ReportsListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsListScreen(ReportProvider &reports, QWidget *parent = nullptr);
    ~ReportsListScreen() override;

    // The report payment editor lives in another area; the page table registers how it
    // opens. `onUpdated` reloads this list. Without one, the list offers no payment edit.
    using PaymentEditorOpener =
        std::function<void(QWidget *context, const ReportModel &report, std::function<void()> onUpdated)>;
    static void setPaymentEditorOpener(PaymentEditorOpener opener);
    static bool hasPaymentEditor();

    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);
    static int cardColumns(int width) { return width >= 1100 ? 2 : 1; }

    ListPage *listPage() const { return m_list; }

    // Actions on one report (the row actions run these and the report's outputs).
    void openResultEntry(const ReportModel &report);
    QCoro::Task<void> handleApprove(ReportModel report);
    QCoro::Task<void> handleDelete(ReportModel report);
    void showIncludedTests(const ReportModel &report, const QList<TestModel> &tests, const std::optional<QString> &title);
    void openPaymentEditor(const ReportModel &report);

private:
    void refresh();
    // Before the first answer, or while a chip's load runs and what was loaded before holds
    // none of its reports, nothing is known to be empty yet.
    bool waitingForRows() const;
    const ReportModel *reportAt(const QModelIndex &pageIndex) const;

    ReportProvider &m_reports;
    ReportsTableModel *m_model;
    ListPage *m_list = nullptr;
    RowActions *m_actions = nullptr;
    // The list the model was last given: a search keystroke or a load under way announces
    // the same list again, which then needs no pass over its rows.
    QList<ReportModel> m_given;
    // Whether the chip pressed was already the chosen one (a press on it loads again).
    bool m_chipWasChosen = false;
};
