#pragma once
#include "models/BookingModel.h"
#include "providers/Loadable.h"
#include "models/WriteOutcome.h"
#include "services/UnconfirmedPayments.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

// The laboratory's bookings as the bookings list shows them, and the changes made from
// there (payments). Loaded when the list first opens, on a refresh and after a payment;
// a load that fails keeps the rows shown and says why. Only the newest load's answer is
// applied.
class BookingsListProvider : public QObject {
    Q_OBJECT
public:
    explicit BookingsListProvider(QObject *parent = nullptr);
    ~BookingsListProvider() override;

    const Loadable<QList<BookingModel>> &bookings() const { return m_bookings; }
    const QList<BookingModel> &rows() const { return m_bookings.value(); }
    bool isLoading() const { return m_bookings.isLoading(); }
    std::optional<QString> loadError() const { return m_bookings.error(); }

    // Loads the list; `search` goes to the server (empty: every booking).
    QCoro::Task<void> fetchBookings(QString search = QString());

    // What a payment update asks for, checked before anything is sent.
    struct PaymentChange {
        PaymentStatus status = PaymentStatus::unknown;   // paid, partial or unpaid
        QString mode;         // "cash", "upi", "card" or "online"
        QString amountText;   // what was typed; read only for "partial"
    };
    // The total paid that the change sends: the net amount for "paid", 0 for "unpaid", the
    // typed amount for "partial", rounded to paise; not known when the net amount is not
    // (for "paid") or the typed amount is no number between 0 and FieldRead::kAmountLimit.
    static Money amountToSend(const PaymentChange &change, const BookingModel &booking);
    // Why the change cannot be sent, or none: a partial payment must be a number above 0
    // and below the net amount (the whole amount is "paid", nothing is "unpaid"); "paid"
    // needs a readable net amount.
    static std::optional<QString> paymentProblem(const PaymentChange &change, const BookingModel &booking);
    // The payment a change is (UnconfirmedPayments::prepare): the booking's request, moving
    // the total it sets less the amount paid that the list showed (the whole total when that
    // was not read). Always a new payment with a key of its own: the route sets the total,
    // so what goes is the total saved now, never an older one sent again.
    static UnconfirmedPayments::Payment paymentOf(const BookingModel &booking, const PaymentChange &change);

    // Sends a payment the caller began sending (through the payment guard, which settles
    // what is remembered of it), and loads the list again.
    QCoro::Task<WriteOutcome> sendPayment(UnconfirmedPayments::Payment payment);

    // Back to a new object (end of a session); answers of loads under way are dropped.
    void reset();

    // The booking's report and invoice mailed, when it has an id to name; refused with
    // nothing sent otherwise. It touches no list state.
    static QCoro::Task<WriteOutcome> emailBooking(std::optional<RecordId> bookingId, QString address);

Q_SIGNALS:
    void changed();

private:
    Loadable<QList<BookingModel>> m_bookings;
    QString m_lastSearch;
    quint64 m_session = 0;
};
