#include "screens/invoices/InvoicesScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/InvoiceRules.h"
#include "models/InvoicesTableModel.h"
#include "models/ListFilterProxy.h"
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
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomCard.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/RecordTableView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int outerSide = 32;
const QColor navy(0x0F, 0x17, 0x2A);
const QColor teal(0x0D, 0x94, 0x88);

QPushButton *actionButton(const QString &text, bool filled, const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::Bold));
    AppStyle::setStyleProperty(button, "variant", filled ? QStringLiteral("primary") : QStringLiteral("outline"));
    return button;
}

void setSegmentLook(QPushButton *button, bool on)
{
    const QString segment = on ? QStringLiteral("on") : QStringLiteral("off");
    if (button->property("segment").toString() == segment)
        return;
    button->setFont(AppTheme::font(13, on ? QFont::Bold : QFont::Medium));
    AppStyle::setStyleProperty(button, "segment", segment);
}

} // namespace

// The cards of one page in one or two columns, filled row by row; cards are reused when
// the page changes.
class InvoiceCardGrid : public QWidget {
public:
    InvoiceCardGrid(ListPageProxy *page, InvoicesTableModel *model, InvoiceCard::Handler handler, QWidget *parent)
        : QWidget(parent), m_page(page), m_model(model), m_handler(std::move(handler))
    {
        setObjectName(QStringLiteral("invoiceCards"));
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(12);
    }

    void setColumns(int columns)
    {
        if (columns == m_columns)
            return;
        m_columns = columns;
        refresh();
    }
    int columns() const { return m_columns; }
    QList<InvoiceCard *> cards() const { return m_cards.mid(0, m_shown); }

    void refresh()
    {
        const int rows = m_page->rowCount();
        while (m_cards.size() < rows)
            m_cards << new InvoiceCard(m_handler, this);
        for (InvoiceCard *card : std::as_const(m_cards))
            m_grid->removeWidget(card);
        for (int i = 0; i < m_cards.size(); ++i) {
            InvoiceCard *card = m_cards[i];
            if (i >= rows) {
                card->hide();
                continue;
            }
            const int sourceRow = m_page->mapToSource(m_page->index(i, 0)).row();
            const QModelIndex modelRow = static_cast<QSortFilterProxyModel *>(m_page->sourceModel())->mapToSource(
                m_page->sourceModel()->index(sourceRow, 0));
            if (modelRow.isValid() && modelRow.row() < m_model->rows().size())
                card->setInvoice(m_model->rows()[modelRow.row()]);
            m_grid->addWidget(card, i / m_columns, i % m_columns, Qt::AlignTop);
            card->show();
        }
        for (int c = 0; c < 2; ++c)
            m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
        m_shown = rows;
    }

private:
    ListPageProxy *m_page;
    InvoicesTableModel *m_model;
    InvoiceCard::Handler m_handler;
    QGridLayout *m_grid;
    QList<InvoiceCard *> m_cards;
    int m_columns = 1;
    int m_shown = 0;
};

InvoicesScreen::InvoicesScreen(InvoicesProvider &invoices, SettingsProvider &settings, QWidget *parent)
    : QWidget(parent), m_invoices(invoices), m_settings(settings)
{
    setObjectName(QStringLiteral("invoicesScreen"));
    setAccessibleName(QStringLiteral("Invoices & Billing"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("invoicesScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(m_scroll, "surface", QStringLiteral("clear"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_scroll);

    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("invoicesPage"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(outerSide, 20, outerSide, 20);
    m_column = new QWidget(page);
    m_column->setObjectName(QStringLiteral("invoicesColumn"));
    m_column->setMaximumWidth(maxContentWidth - 2 * outerSide);
    m_column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *blocks = new QVBoxLayout(m_column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(14);
    centre->addWidget(m_column, 0, Qt::AlignTop);
    m_scroll->setWidget(page);

    m_model = new InvoicesTableModel(this);
    m_filter = new ListFilterProxy(this);
    m_filter->setSourceModel(m_model);
    m_page = new ListPageProxy(this);
    m_page->setPositionColumn(InvoicesTableModel::Position);
    m_page->setSourceModel(m_filter);

    blocks->addWidget(buildMetrics());
    blocks->addWidget(buildBanner());
    blocks->addWidget(buildTabs());
    blocks->addWidget(buildSearch());
    blocks->addWidget(buildCountLine());
    m_loadingBar = new QProgressBar();
    m_loadingBar->setObjectName(QStringLiteral("invoicesLoadingBar"));
    m_loadingBar->setAccessibleName(QStringLiteral("Loading"));
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedHeight(3);
    blocks->addWidget(m_loadingBar);
    blocks->addWidget(buildLoadError());
    blocks->addWidget(buildContent());
    blocks->addStretch(1);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, &InvoicesScreen::fetchInvoices);
    connect(&m_invoices, &InvoicesProvider::changed, this, &InvoicesScreen::refresh);
    arrange();
    refresh();
}

InvoicesScreen::~InvoicesScreen() = default;

void InvoicesScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame, so that the page shows with its loading state.
    QPointer<InvoicesScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->fetchInvoices();
    });
}

int InvoicesScreen::contentWidth() const
{
    const int viewport = m_scroll->viewport()->width();
    return std::max(0, std::min(viewport, maxContentWidth) - 2 * outerSide);
}

bool InvoicesScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && !m_arrangeScheduled) {
        m_arrangeScheduled = true;
        QMetaObject::invokeMethod(this, [this] {
            m_arrangeScheduled = false;
            arrange();
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void InvoicesScreen::arrange()
{
    const int width = contentWidth();
    const QString key = QStringLiteral("%1|%2").arg(metricsInOneRow(width)).arg(cardColumns(width));
    if (key == m_layoutKey)
        return;
    m_layoutKey = key;
    for (QWidget *card : std::as_const(m_metricCards))
        m_metricGrid->removeWidget(card);
    if (metricsInOneRow(width)) {
        for (int i = 0; i < m_metricCards.size(); ++i)
            m_metricGrid->addWidget(m_metricCards[i], 0, i);
        for (int c = 0; c < 3; ++c)
            m_metricGrid->setColumnStretch(c, 1);
    } else {
        m_metricGrid->addWidget(m_metricCards[0], 0, 0);
        m_metricGrid->addWidget(m_metricCards[1], 0, 1);
        m_metricGrid->addWidget(m_metricCards[2], 1, 0, 1, 2);
        m_metricGrid->setColumnStretch(2, 0);
    }
    m_cards->setColumns(cardColumns(width));
}

void InvoicesScreen::fetchInvoices() { auto load = m_invoices.fetchInvoices(m_searchQuery, m_statusFilter); }

void InvoicesScreen::selectTab(const QString &status)
{
    m_statusFilter = status;
    m_currentPage = 1;
    refresh();
    // Also a tap on the tab already chosen loads afresh.
    fetchInvoices();
}

void InvoicesScreen::setViewMode(const QString &mode)
{
    m_viewMode = mode;
    refresh();
}

void InvoicesScreen::refresh()
{
    const InvoiceTotals &totals = m_invoices.totals();
    const QList<double> values{totals.collected, totals.discount, totals.due};
    const QList<bool> known{totals.collectedKnown, true, totals.dueKnown};
    for (int i = 0; i < m_metricValues.size(); ++i) {
        m_metricValues[i]->setText(InvoiceRules::money(values[i], known[i]));
        m_metricCards[i]->setAccessibleName(m_metricCards[i]->property("label").toString() + QStringLiteral(": ") + m_metricValues[i]->text());
    }

    for (QPushButton *tab : std::as_const(m_tabs)) {
        const bool on = tab->property("status").toString() == m_statusFilter;
        tab->setChecked(on);
        setSegmentLook(tab, on);
    }
    int owing = 0;
    for (const InvoiceModel &inv : m_invoices.invoices())
        owing += InvoiceRules::owes(inv) ? 1 : 0;
    m_dueBadge->setVisible(owing > 0);
    m_dueBadge->setText(QString::number(owing));
    m_dueBadge->setAccessibleName(QStringLiteral("%1 invoices with a due amount").arg(owing));

    for (QPushButton *button : std::as_const(m_modeButtons)) {
        const bool on = button->property("mode").toString() == m_viewMode;
        button->setChecked(on);
        setSegmentLook(button, on);
        button->setIcon(Icons::icon(button->property("iconName").toString(), on ? QColor(Qt::white) : AppTheme::muted));
    }

    m_loadingBar->setVisible(m_invoices.isLoading() && m_invoices.hasLoaded());
    const std::optional<QString> error = m_invoices.loadError();
    m_loadError->setVisible(error.has_value() && !m_invoices.isLoading());
    if (error) {
        m_loadErrorText->setText((m_invoices.hasLoaded()
                                      ? QStringLiteral("The invoices could not be refreshed; the list shown is from the last good load. ")
                                      : QStringLiteral("The invoices could not be loaded. "))
                                 + *error);
        if (*error != m_reportedError && !m_invoices.isLoading() && isVisible())
            MessageBar::show(this, QStringLiteral("Invoices could not be loaded: ") + *error, MessageBar::Kind::failure);
        m_reportedError = *error;
    } else {
        m_reportedError.clear();
    }
    refreshContent();
}

void InvoicesScreen::refreshContent()
{
    if (m_model->rows() != m_invoices.invoices())
        m_model->setRows(m_invoices.invoices());
    m_filter->setFilter(m_searchQuery, m_statusFilter);
    m_page->setRequestedPage(m_currentPage);
    const int n = m_filter->rowCount();
    m_count->setText(QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("Invoice") : QStringLiteral("Invoices")));

    const bool firstLoad = m_invoices.isLoading() && !m_invoices.hasLoaded();
    m_loadingCard->setVisible(firstLoad);
    const bool rows = !firstLoad && n > 0;
    m_table->setVisible(rows && m_viewMode == QLatin1String("table"));
    m_cards->setVisible(rows && m_viewMode != QLatin1String("table"));
    if (m_cards->isVisibleTo(this))
        m_cards->refresh();
    m_pager->setVisible(rows);
    if (rows)
        m_pager->setState(n, m_page->shownPage(), m_page->pageSize());
    const bool empty = !firstLoad && n == 0;
    m_empty->setVisible(empty);
    if (empty) {
        const bool failed = m_invoices.loadError().has_value() && !m_invoices.hasLoaded();
        m_emptyText->setText(failed ? QStringLiteral("Invoices could not be loaded.") : QStringLiteral("No invoices found."));
        m_emptyHint->setText(failed ? QStringLiteral("Check the connection and press Retry above.")
                                    : QStringLiteral("Invoices generated from the 3-Step Wizard will automatically appear here."));
    }
}

void InvoicesScreen::runAction(const QString &key, qint64 invoiceId)
{
    const std::optional<InvoiceModel> found = m_invoices.invoice(invoiceId);
    if (!found)
        return;
    const InvoiceModel &inv = *found;
    QPointer<InvoicesScreen> self(this);
    const auto openPayment = [self](const InvoiceModel &invoice) {
        if (!self)
            return;
        RecordPaymentSheet::open(self, invoice, [self] {
            if (self)
                self->fetchInvoices();
        });
    };
    if (key == QLatin1String("breakdown"))
        InvoiceBreakdownDialog::open(this, inv, openPayment);
    else if (key == QLatin1String("print"))
        InvoiceOutputs::choosePrintFormat(this, inv, InvoiceOutputs::From::page);
    else if (key == QLatin1String("pay"))
        openPayment(inv);
    else if (key == QLatin1String("whatsapp"))
        auto send = InvoiceOutputs::sendWhatsApp(this, inv);
    else if (key == QLatin1String("receipt"))
        ReceiptPreviewDialog::open(this, inv, m_settings.settings());
}

QWidget *InvoicesScreen::buildMetrics()
{
    struct Metric {
        QString key, label, icon;
        QColor color;
    };
    const QList<Metric> metrics{
        {QStringLiteral("collected"), QStringLiteral("Total Paid Collection"), QStringLiteral("paid"), QColor(0x16, 0xA3, 0x4A)},
        {QStringLiteral("discount"), QStringLiteral("Discounts Granted"), QStringLiteral("label_important"), QColor(0xD9, 0x77, 0x06)},
        {QStringLiteral("due"), QStringLiteral("Outstanding Due"), QStringLiteral("pending"), QColor(0xDC, 0x26, 0x26)},
    };
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("invoiceMetrics"));
    m_metricGrid = new QGridLayout(block);
    m_metricGrid->setContentsMargins(0, 0, 0, 0);
    m_metricGrid->setSpacing(12);
    for (const Metric &m : metrics) {
        auto *inner = new QWidget();
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto *top = new QHBoxLayout();
        top->setSpacing(8);
        QColor tint = m.color;
        tint.setAlpha(30);
        auto *iconBox = new InvoiceKit::Box(tint, QColor(), 9, inner);
        iconBox->setFixedSize(34, 34);
        auto *iconLayout = new QHBoxLayout(iconBox);
        iconLayout->setContentsMargins(0, 0, 0, 0);
        iconLayout->addWidget(InvoiceKit::icon(m.icon, m.color, 20, iconBox), 0, Qt::AlignCenter);
        top->addWidget(iconBox);
        top->addWidget(InvoiceKit::line(m.label, 13, QFont::DemiBold, AppTheme::slate, inner), 1);
        column->addLayout(top);
        auto *value = InvoiceKit::line(QString(), 20, QFont::ExtraBold, m.color, inner);
        value->setObjectName(QStringLiteral("metricValue_") + m.key);
        column->addWidget(value);
        auto *card = new CustomCard(inner, QMargins(14, 14, 14, 14), block);
        card->setObjectName(QStringLiteral("metricCard_") + m.key);
        card->setProperty("label", m.label);
        m_metricCards << card;
        m_metricValues << value;
    }
    return block;
}

QWidget *InvoicesScreen::buildBanner()
{
    auto *banner = new InvoiceKit::Box(navy, QColor(), 16);
    banner->setObjectName(QStringLiteral("invoicesBanner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(20, 16, 16, 16);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto *title = InvoiceKit::line(QStringLiteral("Invoices & Billing Directory"), 19, QFont::ExtraBold, Qt::white, banner);
    title->setObjectName(QStringLiteral("invoicesTitle"));
    texts->addWidget(title);
    texts->addWidget(InvoiceKit::line(QStringLiteral("Track patient payments, partial dues & official tax receipts"), 12.5,
                                      QFont::Normal, QColor(0xCB, 0xD5, 0xE1), banner));
    row->addLayout(texts, 1);
    auto *newInvoice = actionButton(QStringLiteral("New Invoice"), true, QStringLiteral("newInvoiceButton"));
    connect(newInvoice, &QPushButton::clicked, this, [this] { Router::go(this, Page::bookingWizard); });
    row->addWidget(newInvoice);
    return banner;
}

QWidget *InvoicesScreen::buildTabs()
{
    auto *holder = new QScrollArea();
    holder->setObjectName(QStringLiteral("invoiceTabsScroll"));
    holder->setFrameShape(QFrame::NoFrame);
    holder->setWidgetResizable(true);
    holder->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    holder->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AppStyle::setStyleProperty(holder, "surface", QStringLiteral("clear"));
    holder->viewport()->setAutoFillBackground(false);
    auto *tabs = new QWidget();
    tabs->setObjectName(QStringLiteral("invoiceTabs"));
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QList<QPair<QString, QString>> entries{{QStringLiteral("all"), QStringLiteral("All Invoices")},
                                                 {QStringLiteral("due"), QStringLiteral("Due Payments")},
                                                 {QStringLiteral("paid"), QStringLiteral("Paid in Full")}};
    for (const auto &[status, label] : entries) {
        auto *tab = new QPushButton(label, tabs);
        tab->setObjectName(QStringLiteral("invoiceTab_") + status);
        tab->setAccessibleName(label);
        tab->setProperty("status", status);
        tab->setCheckable(true);
        tab->setAutoExclusive(true);
        tab->setCursor(Qt::PointingHandCursor);
        const QString value = status;
        connect(tab, &QPushButton::clicked, this, [this, value] { selectTab(value); });
        row->addWidget(tab);
        m_tabs << tab;
        if (status == QLatin1String("due")) {
            m_dueBadge = new QLabel(tabs);
            m_dueBadge->setObjectName(QStringLiteral("dueBadge"));
            m_dueBadge->setFont(AppTheme::font(11, QFont::ExtraBold));
            m_dueBadge->setAlignment(Qt::AlignCenter);
            m_dueBadge->setMinimumWidth(22);
            QPalette p = m_dueBadge->palette();
            p.setColor(QPalette::WindowText, AppTheme::danger);
            p.setColor(QPalette::Window, AppTheme::dangerSoft);
            m_dueBadge->setPalette(p);
            m_dueBadge->setAutoFillBackground(true);
            m_dueBadge->setContentsMargins(6, 0, 6, 0);
            m_dueBadge->setFixedHeight(20);
            row->addWidget(m_dueBadge, 0, Qt::AlignVCenter);
        }
    }
    row->addStretch(1);
    holder->setWidget(tabs);
    holder->setFixedHeight(tabs->sizeHint().height() + 4);
    return holder;
}

QWidget *InvoicesScreen::buildSearch()
{
    m_search = new QLineEdit();
    m_search->setObjectName(QStringLiteral("invoiceSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search invoice #, patient or phone..."));
    m_search->setAccessibleName(QStringLiteral("Search invoice #, patient or phone"));
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchQuery = text;
        m_currentPage = 1;
        refreshContent();
    });
    return m_search;
}

QWidget *InvoicesScreen::buildCountLine()
{
    auto *line = new QWidget();
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    m_count = new QLabel(line);
    m_count->setObjectName(QStringLiteral("invoiceCount"));
    AppStyle::setTextRole(m_count, AppTheme::TextRole::title, 15, QFont::Bold);
    row->addWidget(m_count, 1);
    auto *modes = new QFrame(line);
    modes->setObjectName(QStringLiteral("viewModeSwitch"));
    auto *modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(3, 3, 3, 3);
    modeRow->setSpacing(2);
    const QList<std::tuple<QString, QString, QString>> buttons{
        {QStringLiteral("Table View"), QStringLiteral("table"), QStringLiteral("table_rows")},
        {QStringLiteral("Cards View"), QStringLiteral("cards"), QStringLiteral("grid_view")}};
    for (const auto &[label, mode, icon] : buttons) {
        auto *button = new QPushButton(label, modes);
        button->setObjectName(QStringLiteral("viewMode_") + mode);
        button->setAccessibleName(label);
        button->setProperty("mode", mode);
        button->setProperty("iconName", icon);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(16, 16));
        const QString chosen = mode;
        connect(button, &QPushButton::clicked, this, [this, chosen] { setViewMode(chosen); });
        modeRow->addWidget(button);
        m_modeButtons << button;
    }
    row->addWidget(modes);
    return line;
}

QWidget *InvoicesScreen::buildLoadError()
{
    m_loadError = new InvoiceKit::Box(AppTheme::dangerSoft, AppTheme::dangerLine, 12);
    m_loadError->setObjectName(QStringLiteral("invoicesLoadError"));
    auto *row = new QHBoxLayout(m_loadError);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(InvoiceKit::icon(QStringLiteral("error"), AppTheme::danger, 20, m_loadError));
    m_loadErrorText = new QLabel(m_loadError);
    m_loadErrorText->setObjectName(QStringLiteral("invoicesLoadErrorText"));
    AppStyle::setTextRole(m_loadErrorText, AppTheme::TextRole::danger);
    m_loadErrorText->setWordWrap(true);
    row->addWidget(m_loadErrorText, 1);
    auto *retry = actionButton(QStringLiteral("Retry"), false, QStringLiteral("invoicesRetry"));
    connect(retry, &QPushButton::clicked, this, &InvoicesScreen::fetchInvoices);
    row->addWidget(retry);
    return m_loadError;
}

QWidget *InvoicesScreen::buildContent()
{
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("invoicesContent"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_loadingCard = new QWidget(holder);
    m_loadingCard->setObjectName(QStringLiteral("invoicesLoading"));
    {
        auto *row = new QHBoxLayout(m_loadingCard);
        row->setContentsMargins(16, 40, 16, 40);
        row->addStretch(1);
        row->addWidget(new BusySpinner(26, 2.6, teal, m_loadingCard));
        row->addStretch(1);
    }
    column->addWidget(m_loadingCard);

    m_table = InvoicesViews::makeTable(m_page, holder);
    auto *actions = static_cast<InvoiceActionsDelegate *>(m_table->itemDelegateForColumn(InvoicesTableModel::Actions));
    connect(actions, &InvoiceActionsDelegate::actionClicked, this, [this](const QString &key, const QModelIndex &index) {
        runAction(key, index.data(InvoicesTableModel::InvoiceIdRole).toLongLong());
    });
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == InvoicesTableModel::Patient)
            runAction(QStringLiteral("breakdown"), index.data(InvoicesTableModel::InvoiceIdRole).toLongLong());
    });
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        // Enter on a row; a click acts only on the patient cell and the action buttons.
        if (QApplication::mouseButtons() != Qt::NoButton)
            return;
        runAction(QStringLiteral("breakdown"), index.data(InvoicesTableModel::InvoiceIdRole).toLongLong());
    });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, &InvoicesScreen::showTableMenu);
    column->addWidget(m_table);

    m_cards = new InvoiceCardGrid(m_page, m_model, [this](const QString &key, qint64 id) { runAction(key, id); }, holder);
    column->addWidget(m_cards);

    m_empty = new InvoiceKit::Box(Qt::white, AppTheme::cardBorder, 16, holder);
    m_empty->setObjectName(QStringLiteral("invoicesEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(20, 32, 20, 32);
    empty->setSpacing(8);
    empty->addWidget(InvoiceKit::icon(QStringLiteral("receipt_long"), AppTheme::hint, 44, m_empty), 0, Qt::AlignHCenter);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setObjectName(QStringLiteral("invoicesEmptyText"));
    AppStyle::setTextRole(m_emptyText, AppTheme::TextRole::title, 15, QFont::Bold);
    m_emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyText);
    m_emptyHint = new QLabel(m_empty);
    AppStyle::setTextRole(m_emptyHint, AppTheme::TextRole::caption, 12.5);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    empty->addWidget(m_emptyHint);
    auto *wizard = actionButton(QStringLiteral("Open 3-Step Wizard"), true, QStringLiteral("openWizardButton"));
    connect(wizard, &QPushButton::clicked, this, [this] { Router::go(this, Page::bookingWizard); });
    empty->addWidget(wizard, 0, Qt::AlignHCenter);
    column->addWidget(m_empty);

    m_pager = new TablePaginationBar(holder);
    m_pager->setObjectName(QStringLiteral("invoicesPager"));
    connect(m_pager, &TablePaginationBar::pageChanged, this, [this](int page) {
        m_currentPage = page;
        refreshContent();
    });
    column->addWidget(m_pager);
    return holder;
}

void InvoicesScreen::showTableMenu(const QPoint &pos)
{
    QModelIndex row = m_table->indexAt(pos);
    if (!row.isValid())
        row = m_table->currentIndex();
    if (!row.isValid())
        return;
    m_table->setCurrentIndex(row);
    const qint64 id = row.data(InvoicesTableModel::InvoiceIdRole).toLongLong();
    const std::optional<InvoiceModel> inv = m_invoices.invoice(id);
    if (!inv)
        return;
    QMenu menu(m_table);
    for (const auto &[key, label] : InvoicesTableModel::actionsFor(*inv)) {
        QAction *item = menu.addAction(Icons::icon(InvoicesViews::actionIcon(key), AppTheme::slate), label);
        item->setObjectName(QStringLiteral("rowAction_") + key);
        const QString chosen = key;
        connect(item, &QAction::triggered, this, [this, chosen, id] { runAction(chosen, id); });
    }
    menu.exec(m_table->viewport()->mapToGlobal(pos));
}
