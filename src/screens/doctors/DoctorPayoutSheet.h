#pragma once
#include "models/DoctorModel.h"
#include "services/UnconfirmedPayments.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>

class BottomSheet;
class CustomButton;
class DoctorsProvider;
class PaymentGuard;
class QComboBox;
class QLineEdit;

// Records a payout of a doctor's unpaid commission: the amount (the unpaid balance to
// start with) and how it was paid. Amounts that are no number, nothing or above the
// balance are refused before anything is sent, and so is any payout for a doctor the
// server sent without a record id. The outcome shows on the page when the
// server has answered, also when the sheet was closed meanwhile: a payout done (full or
// partial), refused (red, the server's words) or not known (the list reloads; no second
// payout is invited).
//
// Each payout carries a key of its own. One whose outcome is not known is remembered for
// the doctor (UnconfirmedPayments), across sign-out and restart, until a load shows the
// commission figures moved or it is sent again and answered: the sheet names it, starts
// from it rather than the whole balance, asks before paying, and the same amount sent
// again is that payout with its first key.
class DoctorPayoutSheet : public FormSheet {
    Q_OBJECT
public:
    DoctorPayoutSheet(DoctorsProvider &doctors, DoctorModel doctor, QWidget *parent = nullptr);
    static BottomSheet *open(QWidget *page, DoctorsProvider &doctors, const DoctorModel &doctor);

    QLineEdit *amountField() const { return m_amount; }
    QComboBox *methodField() const { return m_method; }
    void confirm() { auto run = pay(); }

private:
    QCoro::Task<void> pay();
    UnconfirmedPayments::Subject subject() const;
    void startFromUnconfirmed();

    DoctorsProvider &m_doctors;
    DoctorModel m_doctor;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_method = nullptr;
    CustomButton *m_confirm = nullptr;
    PaymentGuard *m_guard = nullptr;
};
