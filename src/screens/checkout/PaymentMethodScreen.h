#pragma once
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class BookingProvider;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// How the patient will pay, and the booking sent. No payment is taken in the client: the
// booking goes to the server as unpaid with the chosen method's mode ("cash" for cash on
// collection, else "card"), and nothing here claims a payment or shows a transaction.
// A booking the server took replaces this page with the success page.
class PaymentMethodScreen : public QWidget {
    Q_OBJECT
public:
    // Makes the page shown once the booking is taken, for its booking number.
    using SuccessFactory = std::function<QWidget *(BookingProvider &booking, const QString &bookingNo)>;
    static void setSuccessFactory(SuccessFactory factory);

    explicit PaymentMethodScreen(BookingProvider &booking, QWidget *parent = nullptr);

    // The button that sends the booking: it is placed, not paid.
    static inline const QString kConfirmBooking = QStringLiteral("Confirm Booking");

    QRadioButton *methodButton(const QString &label) const;
    QPushButton *payButton() const { return m_pay; }
    bool cardPanelShown() const;

    void payNow();

private:
    void refresh();
    QCoro::Task<void> payNowTask();

    BookingProvider &m_booking;
    QList<QRadioButton *> m_methods;
    QList<QRadioButton *> m_cards;
    QWidget *m_cardPanel = nullptr;
    QLabel *m_detailName = nullptr;
    QLabel *m_detailPhone = nullptr;
    QLabel *m_detailAmount = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_fee = nullptr;
    QPushButton *m_pay = nullptr;
};
