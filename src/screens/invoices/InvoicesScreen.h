#pragma once
#include "widgets/list/ViewMode.h"
#include "models/InvoiceModel.h"

#include <QList>
#include <QString>
#include <QWidget>

class FigureStrip;
class InvoicesProvider;
class InvoicesTableModel;
class ListPage;
class QLabel;
class QPushButton;
class RowActions;
class SettingsProvider;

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

    QString statusFilter() const;
    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);
    int currentPage() const;
    // The width the blocks are laid out for.
    int contentWidth() const;

    // Arrangements by the width the content has.
    static bool metricsInOneRow(int width) { return width >= 640; }
    static int cardColumns(int width) { return width >= 1100 ? 2 : 1; }

    // Loads with the search text and the selected tab.
    void fetchInvoices();
    // The breakdown (a row's first action) and the receipt preview (a tap on a card).
    void openBreakdown(const InvoiceModel &invoice);
    void openReceipt(const InvoiceModel &invoice);

    ListPage *listPage() const { return m_list; }

private:
    void refresh();
    void addDueBadge();
    void chipClicked(const QString &key);
    // Says why an invoice without a usable id is neither printed, paid nor sent; true then.
    bool refusedWithoutId(const InvoiceModel &invoice);
    void choosePrintFormat(const InvoiceModel &invoice);
    void openPayment(const InvoiceModel &invoice);
    void sendWhatsApp(const InvoiceModel &invoice);
    const InvoiceModel *invoiceAt(const QModelIndex &pageIndex) const;
    QWidget *buildMetrics();
    QPushButton *wizardButton(const QString &text, const QString &objectName, QWidget *parent);

    InvoicesProvider &m_invoices;
    SettingsProvider &m_settings;
    InvoicesTableModel *m_model = nullptr;
    ListPage *m_list = nullptr;
    RowActions *m_actions = nullptr;
    // The chip whose change has just loaded, so that the click that changed it does not
    // load a second time.
    QString m_chipJustLoaded;

    QWidget *m_column = nullptr;
    FigureStrip *m_metrics = nullptr;
    QLabel *m_dueBadge = nullptr;
};
