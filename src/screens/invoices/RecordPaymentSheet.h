#pragma once
#include "models/InvoiceModel.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QList>
#include <functional>

class BottomSheet;
class CustomButton;
class QAbstractButton;
class QLineEdit;

// Takes one payment against the outstanding due of one invoice: the amount (the due to
// start with), how the patient paid, and a confirmation. The amount is rounded to paise
// before it is sent, and an amount above the due is sent only once confirmed (the
// difference is the patient's credit).
//
// A payment is never reported failed when its fate is unknown: without an answer (or with
// a server error) the sheet closes, the list is loaded again and the message asks to look
// at the invoice before collecting again, so the same money is not taken twice.
class RecordPaymentSheet : public FormSheet {
    Q_OBJECT
public:
    // The modes in the order of their tiles: value sent, label.
    static const QList<QPair<QString, QString>> &modes();

    RecordPaymentSheet(InvoiceModel invoice, std::function<void()> onSuccess, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; returns at once.
    static BottomSheet *open(QWidget *context, const InvoiceModel &invoice, std::function<void()> onSuccess);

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
    bool m_confirming = false;
};
