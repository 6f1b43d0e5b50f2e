#pragma once
#include "models/DoctorModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

struct OutcomeWords;

// What the referring doctors page, its form, profile and payout sheets show, worked out
// from the records without a window.
namespace DoctorRules {

// ---- List ------------------------------------------------------------------------------

// "All", or the specialization containing the chip's text in any letter case.
bool matchesChip(const DoctorModel &doctor, const QString &chip);
// Empty, or in the name, specialization or clinic in any letter case, or in the phone as
// typed.
bool matchesSearch(const DoctorModel &doctor, const QString &query);
QList<DoctorModel> filtered(const QList<DoctorModel> &doctors, const QString &chip, const QString &query);

struct Totals {
    qsizetype doctors = 0;
    qint64 referrals = 0;
    // Not known when any doctor's figure is not known.
    Money unpaid = Money::ofPaise(0);
    Money paid = Money::ofPaise(0);
};
Totals totals(const QList<DoctorModel> &doctors);

// "1 Doctor Registered", "3 Doctors Registered".
QString countLine(qsizetype count);
// More than a paisa is owed.
bool isDue(const DoctorModel &doctor);
// The commission as stored, never rounded: a rate in its shortest exact form, a flat
// amount as money. "Percentage: 12.5%" or "Flat: ₹150.00"; "---" when it is not known,
// here and in the badge and the profile's rate.
QString commissionText(const DoctorModel &doctor);
// "₹1,234.50 Due" or "Settled"; "---" when the unpaid figure is not known.
QString unpaidText(const DoctorModel &doctor);
// The cards' badge: "12.5% Comm." or "₹150.00 Flat".
QString cardCommission(const DoctorModel &doctor);
// The profile's rate: "12.5%" or "₹150.00 Flat".
QString profileRate(const DoctorModel &doctor);
// The commission field of the form for the stored figure: a rate in its shortest exact
// form ("12.5"), a flat amount to the paisa ("150.75"), each reading back as the very same
// figure, so a Save that leaves the field alone sends the stored one. Empty when it is not
// known.
QString commissionFieldText(const DoctorModel &doctor);
// The figure of the doctor's commission type is known.
bool commissionKnown(const DoctorModel &doctor);
// "Pay Commission (₹1,234.50)"; none when nothing is owed or the figure is not known.
std::optional<QString> payButtonText(const DoctorModel &doctor);

// ---- Photo -----------------------------------------------------------------------------

// Where a stored photo value is shown from. A stored value is never read as a local
// file: it came from the server, and only a file picked in the form is this computer's.
struct PhotoSource {
    enum class Kind { none, web, inlineImage };
    Kind kind = Kind::none;
    QUrl url;          // web
    QByteArray bytes;  // inlineImage
};
PhotoSource photoSource(const std::optional<QString> &value);

// ---- Form and writes -------------------------------------------------------------------

// Every write about a doctor (payout, update, delete) names the doctor's own id; a doctor
// the server sent without a usable one (RecordId) is shown, and not changed.
bool hasRecordId(const DoctorModel &doctor);
// Why such a doctor cannot be paid, edited or deleted.
QString noRecordIdText(const DoctorModel &doctor);
// A row action's words for such a doctor: "Edit (not possible: no record id)".
QString unavailableActionText(const QString &action);
// A payout is checked against the unpaid balance: a doctor without a record id, or whose
// unpaid figure is not known, cannot be paid here.
bool canPay(const DoctorModel &doctor);
// Why the payout of a doctor whose unpaid figure is not known is refused.
QString unpaidNotKnownText(const DoctorModel &doctor);
// A row action's words for a doctor who cannot be paid ("Pay Commission (not possible:
// unpaid commission not known)"); empty when the doctor can be.
QString payUnavailableText(const DoctorModel &doctor, const QString &action);

QString saveButtonText(bool editing);
OutcomeWords saveWords(const QString &name, bool editing);
OutcomeWords deleteWords(const QString &name);

// ---- Payout ----------------------------------------------------------------------------

struct PaymentMethod {
    QString label;
    QString value;
};
const QList<PaymentMethod> &paymentMethods();

// The amount field when the sheet opens: the unpaid commission with 2 decimals, or "".
QString prefillAmount(const Money &unpaid);
// The amount to send, or the message that refuses the text.
struct PayoutCheck {
    Money amount;   // known when the text passes
    QString message;
};
// A balance not known refuses every amount.
PayoutCheck checkPayout(const QString &amountText, const Money &unpaid);
// What the payout's outcome says, against the unpaid commission shown when the sheet opened:
// done and refused only. A payout whose answer did not say what became of it is worded by the
// payment guard, as every payment is.
OutcomeWords payoutWords(const Money &unpaid, const Money &amount, const QString &name);

} // namespace DoctorRules
