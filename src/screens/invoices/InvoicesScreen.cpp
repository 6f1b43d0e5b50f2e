#include "screens/invoices/InvoicesScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/InvoiceRules.h"
#include "models/InvoicesTableModel.h"
#include "models/ListPageProxy.h"
#include "providers/InvoicesProvider.h"
#include "providers/SettingsProvider.h"
#include "screens/invoices/InvoiceBreakdownDialog.h"
#include "screens/invoices/InvoiceCard.h"
#include "screens/invoices/InvoiceKit.h"
#include "screens/invoices/InvoiceOutputs.h"
#include "screens/invoices/InvoicesViews.h"
#include "screens/invoices/ReceiptPreviewDialog.h"
#include "screens/invoices/RecordPaymentSheet.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/AppStyle.h"
#include "widgets/FigureStrip.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/PageScroll.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A count written on a tab, after its words: the tab widens by it. Its colours are the style
// sheet's: red on a light red while the tab is not chosen, white on the chosen tab's fill.
class TabCount : public QLabel {
public:
    explicit TabCount(QAbstractButton *tab) : QLabel(tab), m_tab(tab)
    {
        setFont(AppTheme::font(11, QFont::ExtraBold));
        setAlignment(Qt::AlignCenter);
        setMinimumWidth(22);
        setContentsMargins(6, 0, 6, 0);
        setFixedHeight(20);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        tab->installEventFilter(this);
        QObject::connect(tab, &QAbstractButton::toggled, this, [this] { fit(); });
    }

    void setCount(int count)
    {
        setText(QString::number(count));
        const QString words = QStringLiteral("%1 invoices with a due amount").arg(count);
        setAccessibleName(words);
        m_tab->setAccessibleDescription(count > 0 ? words : QString());
        setVisible(count > 0);
        fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_tab && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange
                                 || event->type() == QEvent::StyleChange))
            fit();
        return QLabel::eventFilter(watched, event);
    }

private:
    // The tab's own width ends its words with its padding: the count stands where that
    // padding began, and the tab grows by the count's width and a little room after it.
    void fit()
    {
        AppStyle::setStyleProperty(this, "onChosenTab", m_tab->isChecked());
        const int words = m_tab->sizeHint().width();
        const int width = sizeHint().width();
        constexpr int gap = 6, padding = 14, after = 10;
        m_tab->setMinimumWidth(isHidden() ? 0 : words - padding + gap + width + after);
        move(words - padding + gap, (m_tab->height() - height()) / 2);
    }

    QAbstractButton *m_tab;
};

} // namespace

InvoicesScreen::InvoicesScreen(InvoicesProvider &invoices, SettingsProvider &settings, QWidget *parent)
    : QWidget(parent), m_invoices(invoices), m_settings(settings), m_model(new InvoicesTableModel(this))
{
    setObjectName(QStringLiteral("invoicesScreen"));
    setAccessibleName(QStringLiteral("Invoices & Billing"));
    // At most 1400 wide and centred: the totals over the list. The page scrolls as a whole,
    // so that the totals, the search and the tabs leave the rows the height of the window
    // once scrolled past (a desk's 1366x768 screen kept three rows in view under them).
    QWidget *holder = PageScroll(this, QStringLiteral("invoices")).page;
    auto *outer = new QHBoxLayout(holder);
    const QMargins padding = AdaptiveContainer::defaultPaddingFor(maxContentWidth);
    outer->setContentsMargins(padding.left(), padding.top(), padding.right(), padding.bottom());
    outer->addStretch(0);
    m_column = new QWidget(holder);
    m_column->setObjectName(QStringLiteral("invoicesColumn"));
    m_column->setMaximumWidth(maxContentWidth);
    // A window narrower than the blocks still opens the page's dialogs at its own width.
    m_column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(m_column, 1);
    outer->addStretch(0);
    auto *blocks = new QVBoxLayout(m_column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(14);
    blocks->addWidget(buildMetrics());

    m_list = new ListPage(m_column);
    m_list->setObjectName(QStringLiteral("invoicesList"));
    m_list->setGrowsWithRows(true);
    blocks->addWidget(m_list, 1);
    m_list->setBanner(QStringLiteral("Invoices & Billing Directory"),
                      QStringLiteral("Track patient payments, partial dues & official tax receipts"));
    m_list->searchField()->setObjectName(QStringLiteral("invoiceSearch"));
    m_list->setSearchHint(QStringLiteral("Search invoice #, patient or phone..."), QStringLiteral("Search invoice #, patient or phone"));
    m_list->setChips({{QStringLiteral("all"), QStringLiteral("All Invoices")},
                      {QStringLiteral("due"), QStringLiteral("Due Payments")},
                      {QStringLiteral("paid"), QStringLiteral("Paid in Full")}},
                     QStringLiteral("Invoice status"), QStringLiteral("invoiceTab_"));
    addDueBadge();
    m_list->countLabel()->setObjectName(QStringLiteral("invoiceCount"));
    m_list->setCountText([](int n) { return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("Invoice") : QStringLiteral("Invoices")); });
    m_list->stateView()->setObjectName(QStringLiteral("invoicesState"));
    // With no list yet the failed face says what failed.
    m_list->stateView()->setFailedText([](const QString &error) { return QStringLiteral("Invoices could not be loaded. ") + error; });
    m_list->setEmptyText(QStringLiteral("No invoices found.\nInvoices generated from the 3-Step Wizard will automatically appear here."));
    // The empty face leads to where invoices come from.
    m_list->stateView()->addEmptyAction(wizardButton(QStringLiteral("Open 3-Step Wizard"), QStringLiteral("openWizardButton"), nullptr));
    m_list->setFailureText([](const QString &error) {
        return QStringLiteral("The invoices could not be refreshed; the list shown is from the last good load. ") + error;
    });
    m_list->pager()->setObjectName(QStringLiteral("invoicesPager"));
    m_list->setModel(m_model, InvoicesTableModel::Position);
    m_list->setLoader([this] { fetchInvoices(); });

    // A tab goes to the server with its status (and the search as typed); a tap on the
    // tab already chosen loads afresh too.
    connect(m_list, &ListPage::chipChanged, this, [this](const QString &key) {
        fetchInvoices();
        m_chipJustLoaded = key;
        QTimer::singleShot(0, this, [this] { m_chipJustLoaded.clear(); });
    });
    for (QAbstractButton *chip : m_list->chipStrip()->findChildren<QAbstractButton *>()) {
        const QString key = chip->property("chipKey").toString();
        connect(chip, &QAbstractButton::clicked, this, [this, key] { chipClicked(key); });
    }

    m_list->toolRow()->addSpacing(4);
    m_list->toolRow()->addWidget(wizardButton(QStringLiteral("New Invoice"), QStringLiteral("newInvoiceButton"), m_list));

    // Enter or a double click on a row, or a click on its patient, opens the breakdown;
    // the context menu (or the menu key) offers every action of the row.
    // Each acts on a copy of the row's invoice: it may reload the list under the row. The
    // table offers a payment only where more than a paisa is due.
    const auto onInvoice = [this](void (InvoicesScreen::*act)(const InvoiceModel &)) {
        return [this, act](const QModelIndex &row) {
            if (const InvoiceModel *invoice = invoiceAt(row))
                (this->*act)(InvoiceModel(*invoice));
        };
    };
    const auto owing = [this](const QModelIndex &row) {
        const InvoiceModel *invoice = invoiceAt(row);
        return invoice && InvoiceRules::offersPayment(*invoice, 0.01);
    };
    m_actions = new RowActions({{QStringLiteral("breakdown"), QStringLiteral("View Financial Breakdown"), {}, QStringLiteral("visibility"),
                                 Tone::info, onInvoice(&InvoicesScreen::openBreakdown)},
                                // These name the invoice by its id: an invoice without a usable one says why.
                                RowActions::needingId({QStringLiteral("print"), QStringLiteral("Print Receipt"), {}, QStringLiteral("print"),
                                                       Tone::neutral, onInvoice(&InvoicesScreen::choosePrintFormat), InvoiceCard::print}),
                                RowActions::needingId({QStringLiteral("pay"), QStringLiteral("Record Payment"), {}, QStringLiteral("payments"),
                                                       Tone::warning, onInvoice(&InvoicesScreen::openPayment), InvoiceCard::pay, owing}),
                                RowActions::needingId({QStringLiteral("whatsapp"), QStringLiteral("WhatsApp Receipt"), {}, QStringLiteral("chat"),
                                                       Tone::success, onInvoice(&InvoicesScreen::sendWhatsApp), InvoiceCard::whatsapp})},
                               this);
    RecordTableView *table = m_list->table();
    table->setObjectName(QStringLiteral("invoicesTable"));
    InvoicesViews::setUpTable(table);
    m_list->setRowActions(m_actions, InvoicesTableModel::Actions);
    m_actions->setInertColumns({InvoicesTableModel::Actions, InvoicesTableModel::Patient});
    connect(table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == InvoicesTableModel::Patient)
            m_actions->trigger(0, index);
    });

    // The cards and their scroll area are made when the cards first show.
    m_list->setCardsScrollName(QStringLiteral("invoiceCardsScroll"));
    m_list->setCards(
        [this](QWidget *parent) -> QWidget * {
            return new InvoiceCard(*m_actions, [this](const QModelIndex &row) {
                if (const InvoiceModel *invoice = invoiceAt(row))
                    openReceipt(InvoiceModel(*invoice));
            }, parent);
        },
        [this](QWidget *card, const QModelIndex &row) {
            if (const InvoiceModel *invoice = invoiceAt(row))
                static_cast<InvoiceCard *>(card)->setInvoice(*invoice, row);
        },
        [](CardListView *cards) {
            cards->setObjectName(QStringLiteral("invoiceCards"));
            cards->setSpacing(12);
            cards->setColumnRule(&InvoicesScreen::cardColumns);
        });

    connect(&m_invoices, &InvoicesProvider::changed, this, &InvoicesScreen::refresh);
    refresh();
}

InvoicesScreen::~InvoicesScreen() = default;

QPushButton *InvoicesScreen::wizardButton(const QString &text, const QString &objectName, QWidget *parent)
{
    // Invoices come from bookings: both buttons lead to the booking wizard.
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::Bold));
    AppStyle::setStyleProperty(button, "variant", QStringLiteral("primary"));
    connect(button, &QPushButton::clicked, this, [this] { Router::go(this, Page::bookingWizard); });
    return button;
}

QString InvoicesScreen::statusFilter() const { return m_list->chip(); }

ViewMode InvoicesScreen::viewMode() const { return m_list->viewMode(); }

void InvoicesScreen::setViewMode(ViewMode mode) { m_list->setViewMode(mode); }

int InvoicesScreen::currentPage() const { return m_list->pages()->shownPage(); }

int InvoicesScreen::contentWidth() const { return m_column->width(); }

void InvoicesScreen::fetchInvoices() { auto load = m_invoices.fetchInvoices(m_list->searchField()->text(), m_list->chip()); }

void InvoicesScreen::chipClicked(const QString &key)
{
    // The click that changed the chip has loaded already.
    if (key == m_chipJustLoaded) {
        m_chipJustLoaded.clear();
        return;
    }
    fetchInvoices();
}

void InvoicesScreen::refresh()
{
    const InvoiceTotals &totals = m_invoices.totals();
    const QList<Money> values{totals.collected, totals.discount, totals.due};
    for (int i = 0; i < values.size(); ++i)
        m_metrics->figure(i)->setValue(values[i].text());

    int owing = 0;
    for (const InvoiceModel &inv : m_invoices.invoices())
        owing += InvoiceRules::owes(inv) ? 1 : 0;
    static_cast<TabCount *>(m_dueBadge)->setCount(owing);

    // The rows are kept by invoice: selection, current row, cards and scroll stay on them.
    if (m_invoices.hasLoaded())
        m_model->setRows(m_invoices.invoices());
    m_list->setState(m_invoices.listLoad());
}

const InvoiceModel *InvoicesScreen::invoiceAt(const QModelIndex &pageIndex) const
{
    const QModelIndex source = m_list->sourceIndex(pageIndex);
    return source.isValid() ? m_model->recordAt(source.row()) : nullptr;
}

void InvoicesScreen::openBreakdown(const InvoiceModel &invoice)
{
    QPointer<InvoicesScreen> self(this);
    InvoiceBreakdownDialog::open(this, invoice, [self](const InvoiceModel &shown) {
        if (self)
            self->openPayment(shown);
    });
}

bool InvoicesScreen::refusedWithoutId(const InvoiceModel &invoice)
{
    return WriteOutcomeBar::refusedWithoutId(this, RecordId::usable(invoice.id),
                                             RecordId::reason(QStringLiteral("invoice"), QStringLiteral("printed, paid or sent")));
}

void InvoicesScreen::choosePrintFormat(const InvoiceModel &invoice)
{
    if (refusedWithoutId(invoice))
        return;
    InvoiceOutputs::choosePrintFormat(this, invoice, InvoiceOutputs::From::page);
}

void InvoicesScreen::openPayment(const InvoiceModel &invoice)
{
    if (refusedWithoutId(invoice))
        return;
    QPointer<InvoicesScreen> self(this);
    RecordPaymentSheet::open(this, invoice, [self] {
        if (self)
            self->fetchInvoices();
    });
}

void InvoicesScreen::sendWhatsApp(const InvoiceModel &invoice)
{
    if (!refusedWithoutId(invoice))
        auto send = InvoiceOutputs::sendWhatsApp(this, invoice);
}

void InvoicesScreen::openReceipt(const InvoiceModel &invoice) { ReceiptPreviewDialog::open(this, invoice, m_settings.settings()); }

void InvoicesScreen::addDueBadge()
{
    // The count of invoices owing stands on the "Due Payments" tab.
    auto *due = m_list->chipStrip()->findChild<QAbstractButton *>(QStringLiteral("invoiceTab_due"));
    m_dueBadge = new TabCount(due);
    m_dueBadge->setObjectName(QStringLiteral("dueBadge"));
    m_dueBadge->hide();
}

QWidget *InvoicesScreen::buildMetrics()
{
    struct Metric {
        QString key, label, icon;
        QColor color;
    };
    const QList<Metric> metrics{
        {QStringLiteral("collected"), QStringLiteral("Total Paid Collection"), QStringLiteral("paid"), AppTheme::success},
        {QStringLiteral("discount"), QStringLiteral("Discounts Granted"), QStringLiteral("label_important"), AppTheme::warningIcon},
        {QStringLiteral("due"), QStringLiteral("Outstanding Due"), QStringLiteral("pending"), AppTheme::danger},
    };
    m_metrics = new FigureStrip();
    m_metrics->setObjectName(QStringLiteral("invoiceMetrics"));
    m_metrics->setTextSizes(13, 20);
    m_metrics->setColumnRule([](int width) { return metricsInOneRow(width) ? 3 : 2; });
    for (const Metric &m : metrics) {
        FigureCard *card = m_metrics->addFigure(m.label, m.color);
        card->setObjectName(QStringLiteral("metricCard_") + m.key);
        card->setIcon(m.icon);
        card->valueLabel()->setObjectName(QStringLiteral("metricValue_") + m.key);
    }
    return m_metrics;
}
