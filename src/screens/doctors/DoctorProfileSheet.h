#pragma once
#include "models/DoctorModel.h"
#include "widgets/FormSheet.h"

#include <functional>

class BottomSheet;

// A doctor's contact, commission terms and ledger (unpaid, settled, referrals) as they
// stood when the sheet opened, with the way to the payout while something is owed.
class DoctorProfileSheet : public FormSheet {
    Q_OBJECT
public:
    // `onPay` opens the payout sheet for the same doctor once this one has closed.
    DoctorProfileSheet(DoctorModel doctor, std::function<void()> onPay, QWidget *parent = nullptr);
    static BottomSheet *open(QWidget *page, const DoctorModel &doctor, std::function<void()> onPay);

private:
    DoctorModel m_doctor;
    std::function<void()> m_onPay;
};
