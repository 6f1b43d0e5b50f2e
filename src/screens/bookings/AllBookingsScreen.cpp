#include "screens/bookings/AllBookingsScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/BookingsTableModel.h"
#include "models/ListRoles.h"
#include "providers/BookingsListProvider.h"
#include "screens/bookings/BookingCard.h"
#include "screens/bookings/BookingDispatch.h"
#include "screens/bookings/BookingDocuments.h"
#include "screens/bookings/BookingPaymentSheet.h"
#include "screens/bookings/BookingSummaryDialog.h"
#include "screens/bookings/BookingsTableViews.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/AppStyle.h"
#include "widgets/FormSheet.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/RecordTableView.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct Chip {
    QString label;
    QString value;
};

const QList<Chip> &chips()
{
    static const QList<Chip> list{
        {QStringLiteral("All"), QStringLiteral("all")},
        {QStringLiteral("Paid"), QStringLiteral("paid")},
        {QStringLiteral("Partial Due"), QStringLiteral("partial")},
        {QStringLiteral("Unpaid"), QStringLiteral("unpaid")},
        {QStringLiteral("Reports Approved"), QStringLiteral("approved")},
        {QStringLiteral("Reports Pending"), QStringLiteral("pending")},
    };
    return list;
}

QRadioButton *choice(const QString &text, const QString &objectName, const char *look, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(12.5, QFont::DemiBold));
    AppStyle::setStyleProperty(button, look, QStringLiteral("true"));
    return button;
}

} // namespace

AllBookingsScreen::AllBookingsScreen(BookingsListProvider &bookings, QWidget *parent)
    : QWidget(parent), m_bookings(bookings), m_model(new BookingsTableModel(this)), m_filter(new BookingsFilterModel(this)),
      m_page(new BookingsPageModel(this))
{
    setObjectName(QStringLiteral("allBookingsScreen"));
    m_filter->setSourceModel(m_model);
    m_page->setSourceModel(m_filter);

    auto *column = new QWidget();
    column->setObjectName(QStringLiteral("bookingsColumn"));
    auto *blocks = new QVBoxLayout(column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(12);

    // Search and refresh.
    auto *searchRow = new QHBoxLayout();
    searchRow->setSpacing(8);
    m_search = new QLineEdit(column);
    m_search->setObjectName(QStringLiteral("bookingsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search by Booking #, Patient name or phone..."));
    m_search->setAccessibleName(QStringLiteral("Search bookings"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    AppStyle::setStyleProperty(m_search, "field", QStringLiteral("sheet"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_filter->setSearch(text); });
    searchRow->addWidget(m_search, 1);
    m_refresh = new QToolButton(column);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    m_refresh->setToolTip(QStringLiteral("Refresh (F5)"));
    m_refresh->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::primary));
    m_refresh->setIconSize(QSize(20, 20));
    m_refresh->setFixedSize(44, 44);
    m_refresh->setCursor(Qt::PointingHandCursor);
    AppStyle::setStyleProperty(m_refresh, "variant", QStringLiteral("round"));
    // The server's search applies at load time; typing only narrows the rows loaded.
    connect(m_refresh, &QToolButton::clicked, this, [this] { auto load = m_bookings.fetchBookings(m_search->text()); });
    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, m_refresh, &QToolButton::click);
    searchRow->addWidget(m_refresh);
    blocks->addLayout(searchRow);

    blocks->addWidget(buildChips());
    blocks->addWidget(buildCountLine());
    blocks->addWidget(buildContent(), 1);

    // At most 1400 wide and centred; the whole height is the list's, whose rows scroll
    // under the table's fixed header.
    column->setMaximumWidth(1400);
    auto *outer = new QHBoxLayout(this);
    const QMargins padding = AdaptiveContainer::defaultPaddingFor(1400);
    outer->setContentsMargins(padding.left(), padding.top(), padding.right(), padding.bottom());
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);

    connect(&m_bookings, &BookingsListProvider::changed, this, &AllBookingsScreen::refresh);
    connect(&m_bookings, &BookingsListProvider::paymentSettled, this, &AllBookingsScreen::showPaymentSettled);
    connect(m_page, &BookingsPageModel::pageChanged, this, &AllBookingsScreen::refreshPage);
    setViewMode(m_viewMode);
    refresh();
}

AllBookingsScreen::~AllBookingsScreen() = default;

QString AllBookingsScreen::countText(int count)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("Booking") : QStringLiteral("Bookings"));
}

QWidget *AllBookingsScreen::buildChips()
{
    auto *scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("statusChipsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *row = new QWidget(scroll);
    row->setObjectName(QStringLiteral("statusChips"));
    row->setAccessibleName(QStringLiteral("Booking status"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    m_chips = new QButtonGroup(this);
    m_chips->setExclusive(true);
    for (const Chip &chip : chips()) {
        QRadioButton *button = choice(chip.label, QStringLiteral("statusChip_") + chip.value, "statusChip", row);
        button->setProperty("chipValue", chip.value);
        m_chips->addButton(button);
        layout->addWidget(button);
        if (chip.value == QLatin1String("all")) {
            m_allChip = button;
            button->setChecked(true);
        }
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (on)
                m_filter->setStatus(button->property("chipValue").toString());
        });
    }
    layout->addStretch(1);
    scroll->setWidget(row);
    scroll->setFixedHeight(row->sizeHint().height() + 12);
    return scroll;
}

QWidget *AllBookingsScreen::buildCountLine()
{
    auto *line = new QWidget();
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    m_count = new QLabel(line);
    m_count->setObjectName(QStringLiteral("bookingsCount"));
    AppStyle::setTextRole(m_count, AppTheme::TextRole::title, 15, QFont::Bold);
    row->addWidget(m_count, 1);
    auto *toggle = new QFrame(line);
    toggle->setObjectName(QStringLiteral("viewModeSwitch"));
    toggle->setAccessibleName(QStringLiteral("View mode"));
    auto *toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(3, 3, 3, 3);
    toggleRow->setSpacing(2);
    m_tableMode = choice(QStringLiteral("Table View"), QStringLiteral("tableViewButton"), "viewMode", toggle);
    m_cardsMode = choice(QStringLiteral("Cards View"), QStringLiteral("cardsViewButton"), "viewMode", toggle);
    m_tableMode->setIcon(Icons::icon(QStringLiteral("table_rows"), AppTheme::slate));
    m_cardsMode->setIcon(Icons::icon(QStringLiteral("grid_view"), AppTheme::slate));
    auto *group = new QButtonGroup(toggle);
    group->addButton(m_tableMode);
    group->addButton(m_cardsMode);
    toggleRow->addWidget(m_tableMode);
    toggleRow->addWidget(m_cardsMode);
    connect(m_tableMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setViewMode(QStringLiteral("table"));
    });
    connect(m_cardsMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setViewMode(QStringLiteral("cards"));
    });
    row->addWidget(toggle, 0, Qt::AlignVCenter);

    // "+" stands in the banner beside the view switch rather than floating over the list:
    // at the desk's common sizes a floating button hid the last row's actions and the
    // amounts of the cards under it.
    m_add = new QToolButton(line);
    m_add->setObjectName(QStringLiteral("addBookingButton"));
    m_add->setAccessibleName(QStringLiteral("New Booking"));
    m_add->setToolTip(QStringLiteral("New Booking"));
    m_add->setIcon(Icons::icon(QStringLiteral("add_circle"), Qt::white));
    m_add->setIconSize(QSize(28, 28));
    m_add->setFixedSize(56, 56);
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QToolButton::clicked, this, [this] { Router::go(this, Page::bookingWizard); });
    row->addSpacing(4);
    row->addWidget(m_add);
    return line;
}

QWidget *AllBookingsScreen::buildContent()
{
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("bookingsContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_views = new QStackedWidget(content);
    m_table = BookingsTableViews::makeTable(m_page, m_views);
    m_table->verticalHeader()->setDefaultSectionSize(BookingsTableViews::rowHeight);
    auto *actions = qobject_cast<BookingActionsDelegate *>(m_table->itemDelegateForColumn(BookingsTableModel::Actions));
    connect(actions, &BookingActionsDelegate::actionClicked, this, [this](const QString &key, const QModelIndex &index) {
        if (const BookingModel *booking = bookingAt(index))
            runAction(key, *booking);
    });
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == BookingsTableModel::Payment)
            if (const BookingModel *booking = bookingAt(index))
                runAction(QStringLiteral("payment"), *booking);
    });
    // Enter or a double click opens the summary; the context menu (or the menu key) offers
    // every action of the row, for those who do not use a pointer.
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (index.column() == BookingsTableModel::Actions || index.column() == BookingsTableModel::Payment)
            return;
        if (const BookingModel *booking = bookingAt(index))
            runAction(QStringLiteral("view"), *booking);
    });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QModelIndex index = m_table->indexAt(pos);
        if (!index.isValid())
            index = m_table->currentIndex();
        const BookingModel *booking = bookingAt(index);
        if (!booking)
            return;
        const BookingModel chosen = *booking;
        QMenu menu(m_table);
        for (const auto &action : BookingsTableViews::rowActions()) {
            QAction *item = menu.addAction(Icons::icon(action.icon, action.color), action.tooltip);
            item->setObjectName(QStringLiteral("rowAction_") + action.key);
            const QString key = action.key;
            connect(item, &QAction::triggered, this, [this, key, chosen] { runAction(key, chosen); });
        }
        menu.exec(m_table->viewport()->mapToGlobal(pos));
    });
    m_views->addWidget(m_table);

    m_cardsScroll = new QScrollArea(m_views);
    m_cardsScroll->setObjectName(QStringLiteral("bookingCardsScroll"));
    m_cardsScroll->setFrameShape(QFrame::NoFrame);
    m_cardsScroll->setWidgetResizable(true);
    m_cardsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards = new BookingCardGrid([this](const QString &key, const BookingModel &booking) { runAction(key, booking); });
    auto *cardsHolder = new QWidget();
    auto *cardsColumn = new QVBoxLayout(cardsHolder);
    cardsColumn->setContentsMargins(0, 0, 4, 0);
    cardsColumn->addWidget(m_cards);
    cardsColumn->addStretch(1);
    m_cardsScroll->setWidget(cardsHolder);
    m_views->addWidget(m_cardsScroll);
    column->addWidget(m_views, 1);

    m_pager = new TablePaginationBar(content);
    m_pager->setObjectName(QStringLiteral("bookingsPager"));
    connect(m_pager, &TablePaginationBar::pageChanged, this, [this](int page) { m_page->setRequestedPage(page); });
    column->addWidget(m_pager);

    m_state = new StateView(content);
    m_state->setObjectName(QStringLiteral("bookingsState"));
    m_state->setEmptyText(QStringLiteral("No matching lab bookings found.\nTap the + button to create a new booking."));
    connect(m_state, &StateView::retry, this, [this] { auto load = m_bookings.fetchBookings(m_search->text()); });
    return m_state;
}

void AllBookingsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list loads once when the page first opens; the frame keeps the page alive, so
    // coming back shows what was loaded.
    if (!m_loadStarted) {
        m_loadStarted = true;
        if (!m_bookings.bookings().hasValue() && !m_bookings.isLoading())
            auto load = m_bookings.fetchBookings();
    }
}

void AllBookingsScreen::setViewMode(const QString &mode)
{
    m_viewMode = mode == QLatin1String("cards") ? QStringLiteral("cards") : QStringLiteral("table");
    const bool cards = m_viewMode == QLatin1String("cards");
    (cards ? m_cardsMode : m_tableMode)->setChecked(true);
    m_views->setCurrentWidget(cards ? static_cast<QWidget *>(m_cardsScroll) : m_table);
    if (cards && m_cardsStale)
        refreshPage();
}

QString AllBookingsScreen::statusFilter() const { return m_filter->status(); }

void AllBookingsScreen::setStatusFilter(const QString &status)
{
    for (QAbstractButton *button : m_chips->buttons())
        if (button->property("chipValue").toString() == status)
            button->setChecked(true);
}

void AllBookingsScreen::refresh()
{
    const auto &loadable = m_bookings.bookings();
    if (loadable.hasValue()) {
        // Keep the selected booking selected across a reload.
        const QString current = m_table->currentIndex().data(ListRoles::RowKey).toString();
        m_model->setRows(loadable.value());
        if (!current.isEmpty()) {
            for (int row = 0; row < m_page->rowCount(); ++row) {
                const QModelIndex index = m_page->index(row, 0);
                if (index.data(ListRoles::RowKey).toString() == current) {
                    m_table->setCurrentIndex(index);
                    break;
                }
            }
        }
    }
    m_allChip->setText(QStringLiteral("All (%1)").arg(m_model->rowCount()));
    m_allChip->setAccessibleName(m_allChip->text());

    // A failed load keeps the rows shown and says so; a first load that failed shows the
    // failure with "Retry" in place of the rows.
    const bool failed = loadable.status() == LoadStatus::failed;
    if (failed && loadable.hasValue() && !m_failureShown)
        MessageBar::show(this, QStringLiteral("Could not refresh the bookings: %1 The bookings shown are from the last load.")
                                   .arg(loadable.error().value_or(StateView::defaultErrorText())),
                         MessageBar::Kind::failure);
    m_failureShown = failed;
    m_refresh->setEnabled(!loadable.isLoading());
    refreshPage();
}

void AllBookingsScreen::refreshPage()
{
    const auto &loadable = m_bookings.bookings();
    const int filtered = m_page->filteredCount();
    m_count->setText(countText(filtered));
    // The rows stay while a reload runs; the spinner shows only while there are none yet.
    if (loadable.isLoading() && m_model->rowCount() == 0)
        m_state->setState(LoadStatus::loading, false, std::nullopt);
    else
        m_state->setState(loadable.status(), loadable.hasValue(), loadable.error(), filtered == 0);
    m_pager->setState(filtered, m_page->shownPage(), BookingsPageModel::pageSize);
    m_pager->setVisible(filtered > 0);
    if (m_viewMode == QLatin1String("cards")) {
        m_cards->setBookings(pageBookings());
        m_cardsStale = false;
        m_cardsScroll->verticalScrollBar()->setValue(0);
    } else {
        m_cardsStale = true;
    }
}

QList<BookingModel> AllBookingsScreen::pageBookings() const
{
    QList<BookingModel> list;
    for (int row = 0; row < m_page->rowCount(); ++row)
        if (const BookingModel *booking = bookingAt(m_page->index(row, 0)))
            list << *booking;
    return list;
}

const BookingModel *AllBookingsScreen::bookingAt(const QModelIndex &pageIndex) const
{
    if (!pageIndex.isValid() || pageIndex.model() != m_page)
        return nullptr;
    const QModelIndex source = m_filter->mapToSource(m_page->mapToSource(pageIndex));
    if (!source.isValid() || source.row() >= m_model->rowCount())
        return nullptr;
    return &m_model->booking(source.row());
}

void AllBookingsScreen::runAction(const QString &key, const BookingModel &booking)
{
    if (key == QLatin1String("view")) {
        BookingSummaryDialog::open(this, booking, [self = QPointer<AllBookingsScreen>(this)](const QString &k, const BookingModel &b) {
            if (self)
                self->runAction(k, b);
        });
    } else if (key == QLatin1String("report")) {
        BookingDocuments::openChoice(this, BookingDocuments::Kind::report, booking);
    } else if (key == QLatin1String("invoice")) {
        BookingDocuments::openChoice(this, BookingDocuments::Kind::invoice, booking);
    } else if (key == QLatin1String("payment")) {
        openPayment(booking);
    } else if (key == QLatin1String("whatsapp")) {
        BookingDispatch::openWhatsAppSheet(this, booking);
    } else if (key == QLatin1String("email")) {
        BookingDispatch::openEmailDialog(this, booking);
    }
}

void AllBookingsScreen::openPayment(const BookingModel &booking)
{
    // The outcome comes back through the provider (see the constructor), not through the
    // dialog, which may have been closed by then.
    BookingPaymentSheet::open(this, m_bookings, booking);
}

void AllBookingsScreen::showPaymentSettled(const BookingsListProvider::PaymentSettled &settled)
{
    const MessageBar::Kind kind = settled.outcome.done()      ? MessageBar::Kind::success
                                  : settled.outcome.refused() ? MessageBar::Kind::failure
                                                              : MessageBar::Kind::plain;
    // A payment that may have been made stays up long enough to be read.
    MessageBar::show(this, BookingsListProvider::settledText(settled), kind,
                     settled.outcome.unknown() ? 8000 : MessageBar::defaultDurationMs);
}
