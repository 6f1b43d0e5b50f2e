#pragma once
#include "models/InvoiceModel.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <functional>

class BottomSheet;
class CustomButton;
class PaymentGuard;
class QAbstractButton;
class QLineEdit;

// Takes one payment against the outstanding due of one invoice: the amount (the due to
// start with), how the patient paid, and a confirmation. The amount is rounded to paise
// before it is sent, and an amount above the due, or against a due that could not be read,
// is sent only once confirmed (Overpayment::question).
//
// A payment is never reported failed when its fate is unknown: without an answer (or with
// a server error, or a body that cannot be read) the sheet closes, the list is loaded
// again and the page says it in the payment guard's words; the sheet opened again names
// the payment, so that the same money is sent again only as that payment, with its first
// key. A sheet closed while its payment runs leaves the outcome to
// the page: the page's message bar says it, and the list reloads unless it was refused.
// Until that outcome has come, no sheet sends another payment for the same booking. A
// payment of the invoice's booking whose outcome is not known, sent here or through the
// booking's report or payment dialog, stays remembered (UnconfirmedPayments) until a load
// shows the figures changed or it is sent again and answered: a sheet opened for the
// invoice names it and asks before sending. It starts from one of this invoice's own, and
// the same payment again here (the same amount and mode) goes as it first went with its
// first try's key; a payment sent elsewhere is named, and money collected here is another.
//
// An invoice whose due could not be read shows "---" as its due, starts with no amount
// and says so; the desk is asked before any amount goes against it.
class RecordPaymentSheet : public FormSheet {
    Q_OBJECT
public:
    // The modes in the order of their tiles: value sent, label.
    static const QList<QPair<QString, QString>> &modes();

    // `onSuccess` reloads the list: after a payment done or whose fate is not known.
    RecordPaymentSheet(InvoiceModel invoice, std::function<void()> onSuccess, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`, which hears the outcome if the sheet
    // has gone by then; returns at once.
    static BottomSheet *open(QWidget *context, const InvoiceModel &invoice, std::function<void()> onSuccess);

    // What the page says of a payment of `amount` (as sent) that was done.
    static QString doneText(const Money &amount);

    QString selectedMode() const { return m_selectedMode; }
    void selectMode(const QString &mode);
    QLineEdit *amountField() const { return m_amount; }

private:
    QWidget *buildHeader();
    QWidget *buildModes();
    QCoro::Task<void> _submitPayment();

    InvoiceModel m_invoice;
    std::function<void()> m_onSuccess;
    QString m_selectedMode = QStringLiteral("upi");
    QLineEdit *m_amount = nullptr;
    QList<QAbstractButton *> m_tiles;
    CustomButton *m_confirm = nullptr;
    PaymentGuard *m_guard = nullptr;
};
