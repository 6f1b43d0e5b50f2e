/*
 * Builds the page that lists lab bookings as a table or as cards, and starts the actions a booking
 * offers. The provider's changed signal leads to refresh(), which puts the loaded bookings into
 * one model; the list page shows that model through its filter and pages, and bookingAt() maps a
 * shown index back to its record. One set of row actions serves the table and the cards, and the
 * summary dialog calls back into the same handlers. The list and its model must be set up before
 * the first refresh(), which writes to both.
 */
#include "screens/bookings/AllBookingsScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/BookingsTableModel.h"
#include "models/GivenText.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "providers/BookingsListProvider.h"
#include "screens/bookings/BookingCard.h"
#include "screens/bookings/BookingDispatch.h"
#include "screens/bookings/BookingDocuments.h"
#include "screens/bookings/BookingPaymentSheet.h"
#include "screens/bookings/BookingSummaryDialog.h"
#include "screens/bookings/BookingsTableViews.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/PageScroll.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

// The provider is held by reference and not owned, so it must outlive this screen. The model is a
// child of the screen.
AllBookingsScreen::AllBookingsScreen(BookingsListProvider &bookings, QWidget *parent)
    : QWidget(parent), m_bookings(bookings), m_model(new BookingsTableModel(this))
{
    setObjectName(QStringLiteral("allBookingsScreen"));
    // At most 1400 wide and centred. The page scrolls as a whole, so that the search and
    // the tabs leave the rows the height of the window once scrolled past.
    QWidget *page = PageScroll(this, QStringLiteral("bookings")).page;
    auto *outer = new QHBoxLayout(page);
    const QMargins padding = AdaptiveContainer::defaultPaddingFor(1400);
    outer->setContentsMargins(padding.left(), padding.top(), padding.right(), padding.bottom());
    // The list alone has a stretch factor, so it takes the width first, and the two spacers share
    // only what is left above its maximum. With 1600 pixels inside the margins the list gets 1400
    // and each side 100; with 1000 the list gets it all.
    outer->addStretch(0);
    m_list = new ListPage(page);
    m_list->setObjectName(QStringLiteral("bookingsColumn"));
    m_list->setMaximumWidth(1400);
    m_list->setGrowsWithRows(true);
    outer->addWidget(m_list, 1);
    outer->addStretch(0);

    m_list->searchField()->setObjectName(QStringLiteral("bookingsSearch"));
    m_list->setSearchHint(QStringLiteral("Search by Booking #, Patient name or phone..."), QStringLiteral("Search bookings"));
    // The first string of each pair is the key, the second the label. "all" must stay the same as
    // in refresh(), which replaces that chip's label with one that carries the count.
    m_list->setChips({{QStringLiteral("all"), QStringLiteral("All")},
                      {QStringLiteral("paid"), QStringLiteral("Paid")},
                      {QStringLiteral("partial"), QStringLiteral("Partial Due")},
                      {QStringLiteral("unpaid"), QStringLiteral("Unpaid")},
                      {QStringLiteral("approved"), QStringLiteral("Reports Approved")},
                      {QStringLiteral("pending"), QStringLiteral("Reports Pending")}},
                     QStringLiteral("Booking status"), QStringLiteral("statusChip_"));
    m_list->countLabel()->setObjectName(QStringLiteral("bookingsCount"));
    m_list->setCountText(&AllBookingsScreen::countText);
    m_list->stateView()->setObjectName(QStringLiteral("bookingsState"));
    m_list->setEmptyText(QStringLiteral("No matching lab bookings found.\nTap the + button to create a new booking."));
    // The error is placed as a sentence of its own before the next one, so the text reads well
    // only if the error brings its own full stop.
    m_list->setFailureText([](const QString &error) {
        return QStringLiteral("Could not refresh the bookings: %1 The bookings shown are from the last load.").arg(error);
    });
    m_list->pager()->setObjectName(QStringLiteral("bookingsPager"));
    m_list->setModel(m_model, BookingsTableModel::Position);
    // The server's search applies at load time; typing only narrows the rows loaded.
    m_list->setLoader([this] { auto load = m_bookings.fetchBookings(m_list->searchField()->text()); },
                      [this] {
                          // Loads only when there are no bookings yet and no load is under way, so
                          // bookings already held are not fetched again. A first load that failed
                          // leaves neither, so it is tried again. Unlike the loader above, this
                          // one does not pass on the search text.
                          if (!m_bookings.bookings().hasValue() && !m_bookings.isLoading())
                              auto load = m_bookings.fetchBookings();
                      });

    // "+" stands in the banner beside the view switch rather than floating over the list:
    // at the desk's common sizes a floating button hid the last row's actions and the
    // amounts of the cards under it.
    m_add = new QToolButton(m_list);
    m_add->setObjectName(QStringLiteral("addBookingButton"));
    m_add->setAccessibleName(QStringLiteral("New Booking"));
    m_add->setToolTip(QStringLiteral("New Booking"));
    m_add->setIcon(Icons::icon(QStringLiteral("add_circle"), AppTheme::onAccent));
    m_add->setIconSize(QSize(28, 28));
    m_add->setFixedSize(56, 56);
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QToolButton::clicked, this, [this] { Router::go(this, Page::bookingWizard); });
    m_list->toolRow()->addSpacing(4);
    m_list->toolRow()->addWidget(m_add);

    // Enter or a double click opens the summary; the context menu (or the menu key) offers
    // every action of the row, for those who do not use a pointer.
    // Each acts on a copy of the row's booking: it may reload the list under the row.
    const auto onBooking = [this](void (AllBookingsScreen::*act)(const BookingModel &)) {
        // The row is looked up when the action runs, not when it is set up. An index that no
        // longer leads to a booking does nothing. The temporary copy lives until the handler
        // returns.
        return [this, act](const QModelIndex &row) {
            if (const BookingModel *booking = bookingAt(row))
                (this->*act)(BookingModel(*booking));
        };
    };
    // View, report and invoice are not wrapped in needingId, so they stay on offer for a booking
    // without a usable id. The handlers are the same ones the summary dialog uses.
    m_actions = new RowActions({{QStringLiteral("view"), QStringLiteral("View Booking"), {}, QStringLiteral("visibility"), Tone::neutral,
                                 onBooking(&AllBookingsScreen::openSummary), BookingCard::view},
                                {QStringLiteral("report"), QStringLiteral("Report PDF"), {}, QStringLiteral("description"), Tone::info,
                                 onBooking(&AllBookingsScreen::openReport), BookingCard::report},
                                {QStringLiteral("invoice"), QStringLiteral("Invoice PDF"), {}, QStringLiteral("receipt_long"), Tone::info,
                                 onBooking(&AllBookingsScreen::openInvoice), BookingCard::invoice},
                                // These name the booking by its id: a booking without a usable one says why.
                                RowActions::needingId({QStringLiteral("payment"), QStringLiteral("Update Payment"), {},
                                                       QStringLiteral("currency_rupee"), Tone::success,
                                                       onBooking(&AllBookingsScreen::openPayment), BookingCard::payment}),
                                RowActions::needingId({QStringLiteral("whatsapp"), QStringLiteral("WhatsApp Dispatch"), {},
                                                       QStringLiteral("chat"), Tone::success, onBooking(&AllBookingsScreen::openWhatsApp),
                                                       BookingCard::whatsapp}),
                                RowActions::needingId({QStringLiteral("email"), QStringLiteral("Email Dispatch"), {}, QStringLiteral("mail"),
                                                       Tone::warning, onBooking(&AllBookingsScreen::openEmail), BookingCard::email})},
                               this);
    RecordTableView *table = m_list->table();
    table->setObjectName(QStringLiteral("bookingsTable"));
    BookingsTableViews::setUpTable(table);
    m_list->setRowActions(m_actions, BookingsTableModel::Actions);
    m_actions->setInertColumns({BookingsTableModel::Actions, BookingsTableModel::Payment});
    connect(table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // Goes through the shared action rather than calling openPayment() directly, so a click in
        // this column takes the same path as the payment entry of the row, needingId included.
        if (index.column() == BookingsTableModel::Payment)
            m_actions->trigger(m_actions->indexOf(BookingCard::payment), index);
    });

    // The cards and their scroll area are made when the cards first show.
    m_list->setCardsScrollName(QStringLiteral("bookingCardsScroll"));
    m_list->setCards(
        [this](QWidget *parent) -> QWidget * {
            // Each card keeps to the shared actions, so m_actions has to be created before the
            // cards are set up here.
            return new BookingCard(*m_actions, parent);
        },
        [this](QWidget *card, const QModelIndex &row) {
            // The cast holds because the function above makes nothing but BookingCard. When the
            // row has no booking, the card is left as it was.
            if (const BookingModel *booking = bookingAt(row))
                static_cast<BookingCard *>(card)->setBooking(*booking, row);
        },
        [](CardListView *cards) {
            cards->setObjectName(QStringLiteral("bookingCards"));
            cards->setColumnRule(&BookingCard::columnsFor);
        });

    connect(&m_bookings, &BookingsListProvider::changed, this, &AllBookingsScreen::refresh);
    // The provider may have loaded its bookings before this screen was built; without this call
    // they would not show until its next changed signal.
    refresh();
}

AllBookingsScreen::~AllBookingsScreen() = default;

// Only exactly one is singular: 0 gives "0 Bookings", 1 gives "1 Booking".
QString AllBookingsScreen::countText(int count)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("Booking") : QStringLiteral("Bookings"));
}

ListPageProxy *AllBookingsScreen::pageModel() const { return m_list->pages(); }

ViewMode AllBookingsScreen::viewMode() const { return m_list->viewMode(); }

void AllBookingsScreen::setViewMode(ViewMode mode) { m_list->setViewMode(mode); }

// The list holds the chosen chip and the screen keeps no copy, so the two cannot drift apart. The
// value is a key such as "partial", not the label "Partial Due".
QString AllBookingsScreen::statusFilter() const { return m_list->chip(); }

void AllBookingsScreen::setStatusFilter(const QString &status) { m_list->setChip(status); }

// Runs once at construction and again on every change of the provider. Without a value the model
// is left untouched, while the list is still given the new state.
void AllBookingsScreen::refresh()
{
    const auto &loadable = m_bookings.bookings();
    // The rows are kept by booking: selection, current row, cards and scroll stay on them.
    if (loadable.hasValue())
        m_model->setRows(loadable.value());
    // Before the bookings were ever given (loading, or the load failed) they are not counted.
    const QString all = QStringLiteral("All (%1)").arg(GivenText::countOr(loadable.hasValue(), m_model->rowCount()));
    // The count comes from the model beneath the filter and the pages: with 120 bookings loaded
    // and 8 matching, the chip still says 120. The label has to be built after setRows(), or it
    // would count the previous rows.
    m_list->setChipText(QStringLiteral("all"), all);
    m_list->setState(loadable);
}

// A shown row is not the model's row: with 25 to a page and no filter or sorting, row 0 of the
// second page is record 25. Returns null for an index that maps to nothing. Don't keep the pointer
// across a reload, since refresh() gives the model new rows.
const BookingModel *AllBookingsScreen::bookingAt(const QModelIndex &pageIndex) const
{
    const QModelIndex source = m_list->sourceIndex(pageIndex);
    return source.isValid() ? m_model->recordAt(source.row()) : nullptr;
}

void AllBookingsScreen::openSummary(const BookingModel &booking)
{
    // The dialog may call back after this screen is gone, so the callbacks hold a guarded pointer
    // and then do nothing. They are handed the booking itself and need no row, so they still work
    // when the list has changed meanwhile.
    const auto later = [self = QPointer<AllBookingsScreen>(this)](void (AllBookingsScreen::*act)(const BookingModel &)) {
        return [self, act](const BookingModel &b) {
            if (self)
                (self->*act)(b);
        };
    };
    // The callbacks are matched by position: report, invoice, payment, WhatsApp, email. All have
    // the same type, so swapping two would still compile and start the wrong action.
    BookingSummaryDialog::open(this, booking,
                               {later(&AllBookingsScreen::openReport), later(&AllBookingsScreen::openInvoice),
                                later(&AllBookingsScreen::openPayment), later(&AllBookingsScreen::openWhatsApp),
                                later(&AllBookingsScreen::openEmail)});
}

void AllBookingsScreen::openReport(const BookingModel &booking)
{
    BookingDocuments::openChoice(this, BookingDocuments::Kind::report, booking);
}

void AllBookingsScreen::openInvoice(const BookingModel &booking)
{
    BookingDocuments::openChoice(this, BookingDocuments::Kind::invoice, booking);
}

// Returns true when the booking has no usable id, and the caller must then stop. The row actions
// check this as well, but the summary dialog calls the handlers directly, so they need a check of
// their own.
bool AllBookingsScreen::refusedWithoutId(const BookingModel &booking)
{
    return WriteOutcomeBar::refusedWithoutId(this, RecordId::usable(booking.id),
                                             RecordId::reason(QStringLiteral("booking"), QStringLiteral("paid or sent")));
}

void AllBookingsScreen::openWhatsApp(const BookingModel &booking)
{
    if (!refusedWithoutId(booking))
        BookingDispatch::openWhatsAppSheet(this, booking);
}

void AllBookingsScreen::openEmail(const BookingModel &booking)
{
    if (!refusedWithoutId(booking))
        BookingDispatch::openEmailDialog(this, booking);
}

// The sheet works on the same provider this screen listens to, so a change it signals comes back
// through refresh().
void AllBookingsScreen::openPayment(const BookingModel &booking)
{
    if (refusedWithoutId(booking))
        return;
    // This page says the outcome, also when the dialog was closed by then.
    BookingPaymentSheet::open(this, m_bookings, booking);
}
