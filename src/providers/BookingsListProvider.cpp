#include "providers/BookingsListProvider.h"

#include "services/ApiService.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcBookingsList, "quillon.bookings")

BookingsListProvider::BookingsListProvider(QObject *parent) : QObject(parent) {}

BookingsListProvider::~BookingsListProvider() = default;

QCoro::Task<void> BookingsListProvider::fetchBookings(QString search)
{
    const quint64 ticket = m_bookings.begin();
    m_lastSearch = search;
    Q_EMIT changed();

    QPointer<BookingsListProvider> self(this);
    ApiAnswer<QList<BookingModel>> answer = co_await ApiService::loadBookings(search);
    if (!self || !m_bookings.isCurrent(ticket))
        co_return;
    if (!answer.ok())
        qCWarning(lcBookingsList).noquote() << "fetchBookings error:" << answer.error();
    // A payment not confirmed is settled by the server's figures once they moved.
    if (answer.ok())
        for (const BookingModel &booking : answer.value())
            UnconfirmedPayments::observe(UnconfirmedPayments::Subject::ofBooking(booking), UnconfirmedPayments::Route::booking,
                                         UnconfirmedPayments::figuresOf(booking));
    m_bookings.finish(ticket, std::move(answer));
    Q_EMIT changed();
}

Money BookingsListProvider::amountToSend(const PaymentChange &change, const BookingModel &booking)
{
    if (change.status == PaymentStatus::paid)
        return booking.netAmount;
    // Past the limit a figure is no payment anyone took; below 0 neither.
    if (change.status == PaymentStatus::partial)
        return Money::parse(change.amountText);
    return Money::ofPaise(0);
}

std::optional<QString> BookingsListProvider::paymentProblem(const PaymentChange &change, const BookingModel &booking)
{
    // Without a readable net total "paid" would send an amount nobody knows (0 as paid in
    // full); a partial payment of the amount received can still be recorded.
    if (change.status == PaymentStatus::paid && !booking.netAmount.known())
        return QStringLiteral("The net total of this booking could not be read, so the full amount is not known. "
                              "Refresh the list, or record the amount received as a partial payment.");
    if (change.status != PaymentStatus::partial)
        return std::nullopt;
    const Money amount = amountToSend(change, booking);
    if (!amount.known())
        return QStringLiteral("Enter the amount paid so far, for example 500 or 120.50.");
    if (!amount.isPositive())
        return QStringLiteral("A partial payment must be more than ₹0. Choose \"Unpaid / Pending\" when nothing is paid.");
    if (amount.atLeast(booking.netAmount))
        return QStringLiteral("A partial payment must be less than the net total of %1. Choose \"Paid (Fully Cleared)\" for the whole amount.")
            .arg(booking.netAmount.text());
    return std::nullopt;
}

UnconfirmedPayments::Payment BookingsListProvider::paymentOf(const BookingModel &booking, const PaymentChange &change)
{
    const Money total = amountToSend(change, booking);
    const BookingPaymentDraft draft{change.status, total, change.mode};
    // What the payment adds to what the list showed as paid; all of the total when that
    // was not read, so that a payment in doubt is remembered by the most it may move.
    Money moves = total;
    if (booking.paidAmount.known()) {
        moves = total - booking.paidAmount;
        if (moves.isNegative())
            moves = Money::ofPaise(0);
    }
    return UnconfirmedPayments::prepare(UnconfirmedPayments::Route::booking, RecordId::of(booking.id), UnconfirmedPayments::Subject::ofBooking(booking),
                                        draft.toBody(), moves, change.mode, QString(), UnconfirmedPayments::figuresOf(booking));
}

QCoro::Task<WriteOutcome> BookingsListProvider::sendPayment(UnconfirmedPayments::Payment payment)
{
    QPointer<BookingsListProvider> self(this);
    const quint64 session = m_session;
    auto paying = ApiService::sendPayment(payment);
    const WriteOutcome outcome = co_await std::move(paying);
    // An answer from before the session ended belongs to nobody shown now.
    if (self && self->m_session == session)
        auto reload = self->fetchBookings(self->m_lastSearch);
    co_return outcome;
}

void BookingsListProvider::reset()
{
    m_bookings.reset();
    m_lastSearch.clear();
    ++m_session;
    Q_EMIT changed();
}

QCoro::Task<WriteOutcome> BookingsListProvider::emailBooking(std::optional<RecordId> bookingId, QString address)
{
    if (!bookingId)
        co_return RecordId::refused();
    co_return co_await ApiService::sendBookingEmail(*bookingId, address);
}
