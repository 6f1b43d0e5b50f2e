#include "providers/BookingsListProvider.h"

#include "services/ApiService.h"

#include <QLoggingCategory>
#include <QPointer>
#include <cmath>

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
    m_bookings.finish(ticket, std::move(answer));
    Q_EMIT changed();
}

std::optional<double> BookingsListProvider::amountToSend(const PaymentChange &change, const BookingModel &booking)
{
    if (change.status == QLatin1String("paid"))
        return booking.netAmount;
    if (change.status == QLatin1String("partial")) {
        bool ok = false;
        const double amount = change.amountText.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(amount))
            return std::nullopt;
        return amount;
    }
    return 0.0;
}

std::optional<QString> BookingsListProvider::paymentProblem(const PaymentChange &change, const BookingModel &booking)
{
    if (change.status != QLatin1String("partial"))
        return std::nullopt;
    const std::optional<double> amount = amountToSend(change, booking);
    if (!amount)
        return QStringLiteral("Enter the amount paid so far, for example 500 or 120.50.");
    if (*amount <= 0)
        return QStringLiteral("A partial payment must be more than ₹0. Choose \"Unpaid / Pending\" when nothing is paid.");
    if (*amount >= booking.netAmount)
        return QStringLiteral("A partial payment must be less than the net total of ₹%1. Choose \"Paid (Fully Cleared)\" for the whole amount.")
            .arg(booking.netAmount, 0, 'f', 2);
    return std::nullopt;
}

QCoro::Task<bool> BookingsListProvider::updatePayment(BookingModel booking, PaymentChange change)
{
    const std::optional<double> amount = amountToSend(change, booking);
    QPointer<BookingsListProvider> self(this);
    const bool ok = co_await ApiService::updateBookingPayment(booking.id, change.status, amount, change.mode);
    if (self) {
        auto reload = self->fetchBookings(self->m_lastSearch);
    }
    co_return ok;
}

void BookingsListProvider::reset()
{
    m_bookings.reset();
    m_lastSearch.clear();
    Q_EMIT changed();
}
