#pragma once
#include "models/BookingModel.h"
#include "widgets/FormSheet.h"

class BookingsListProvider;
class ModalOverlay;
class QComboBox;
class QLabel;
class QLineEdit;

// The payment of one booking: its status, the total paid so far (asked for only for a
// partial payment) and the mode, stored on the server in one request. Accepted with true
// when the server took the change, false when it refused or could not be reached; the
// list loads again either way.
class BookingPaymentSheet : public FormSheet {
    Q_OBJECT
public:
    BookingPaymentSheet(BookingsListProvider &bookings, BookingModel booking, QWidget *parent = nullptr);

    // Opens the sheet in a dialog over `context`.
    static ModalOverlay *open(QWidget *context, BookingsListProvider &bookings, const BookingModel &booking);
    // The status the dialog starts from: the booking's, with "due" and any unknown word
    // read as "unpaid".
    static QString initialStatus(const QString &paymentStatus);

    QString status() const;
    QString mode() const;
    QString amountText() const;

protected:
    void primaryAction() override;

private:
    QCoro::Task<void> save();
    void refreshAmount();

    BookingsListProvider &m_bookings;
    BookingModel m_booking;
    QComboBox *m_status;
    QComboBox *m_mode;
    QLineEdit *m_amount;
    QWidget *m_amountBlock;
};
