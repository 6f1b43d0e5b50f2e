#pragma once
#include "models/BookingModel.h"
#include "providers/BookingsListProvider.h"
#include "widgets/FormSheet.h"

class ModalOverlay;
class PaymentGuard;
class QComboBox;
class QLabel;
class QLineEdit;

// The payment of one booking: its status, the total paid so far (asked for only for a
// partial payment) and the mode, stored on the server in one request. A total below the
// one recorded ("unpaid" over payments among them) asks first, naming what it removes
// (PaidTotal::question), and so does a total paid past the net total or against a net
// total that could not be read (Overpayment::question). Closed once the
// answer comes (accepted with true when the change was done); the outcome itself is the
// list's to show, so it is shown also when the dialog was closed while the request ran.
//
// A payment of the booking whose outcome is not known, sent from here, its invoice or its
// report (UnconfirmedPayments), is named and the dialog starts from the total it would
// make; a change that moves money asks first, and sends the total saved now under a key of
// its own (a total set again cannot take money twice). Nothing is sent while a payment of
// the booking is under way.
class BookingPaymentSheet : public FormSheet {
    Q_OBJECT
public:
    BookingPaymentSheet(BookingsListProvider &bookings, BookingModel booking, QWidget *parent = nullptr);

    // Opens the sheet in a dialog over `context`.
    static ModalOverlay *open(QWidget *context, BookingsListProvider &bookings, const BookingModel &booking);
    // The status the dialog starts from: the booking's, with "due" and any unknown word
    // read as "unpaid".
    static PaymentStatus initialStatus(PaymentStatus paymentStatus);

    PaymentStatus status() const;
    QString mode() const;
    QString amountText() const;

protected:
    void primaryAction() override;

private:
    QCoro::Task<void> save(BookingsListProvider::PaymentChange change);
    void startFromUnconfirmed();
    void refreshAmount();

    BookingsListProvider &m_bookings;
    BookingModel m_booking;
    QComboBox *m_status;
    QComboBox *m_mode;
    QLineEdit *m_amount;
    QWidget *m_amountBlock;
    PaymentGuard *m_guard = nullptr;
};
