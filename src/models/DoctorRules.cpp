/*
 * Decides what the doctor screens show and allow for a referring doctor: filtering and totals,
 * commission wording, the photo's source, payouts, and the messages after a save, delete or
 * payout. The functions keep no state between calls and work on the values passed in. For a
 * payout, canPay gates the action, prefillAmount fills the field, checkPayout turns the typed text
 * into a rounded amount or a refusal, and payoutWords reports the result. An owed figure that is
 * not known is kept apart from 0 throughout, since a made-up balance would let a wrong payout
 * pass.
 */
#include "models/DoctorRules.h"

#include "models/Overpayment.h"
#include "models/RecordId.h"

#include "config/ApiConfig.h"
#include "models/WriteOutcome.h"

#include <QLocale>
#include <cmath>

namespace DoctorRules {

namespace {
// The rate as stored, in its shortest exact form: 12.5 stays "12.5", 15 is "15".
QString storedRate(double percent) { return QString::number(percent, 'f', QLocale::FloatingPointShortest); }
// The commission's figure followed by the words of its type, or "---" when not known.
QString commissionFigure(const DoctorModel &doctor, const QString &rateAfter, const QString &flatAfter)
{
    if (doctor.isPercentage())
        return doctor.commissionRate ? storedRate(*doctor.commissionRate) + rateAfter : kMoneyNotKnown;
    return doctor.commissionAmount.known() ? doctor.commissionAmount.text() + flatAfter : kMoneyNotKnown;
}
} // namespace

bool matchesChip(const DoctorModel &doctor, const QString &chip)
{
    // A chip is matched as part of the specialization, so Cardio also finds Cardiology; All lets
    // every doctor through, even one without a specialization.
    return chip == QLatin1String("All") || doctor.specialization.contains(chip, Qt::CaseInsensitive);
}

bool matchesSearch(const DoctorModel &doctor, const QString &query)
{
    if (query.isEmpty())
        return true;
    return doctor.name.contains(query, Qt::CaseInsensitive)
        || doctor.specialization.contains(query, Qt::CaseInsensitive)
        || doctor.clinic.value_or(QString()).contains(query, Qt::CaseInsensitive) || doctor.phone.contains(query);
}

QList<DoctorModel> filtered(const QList<DoctorModel> &doctors, const QString &chip, const QString &query)
{
    QList<DoctorModel> rows;
    for (const DoctorModel &doctor : doctors)
        if (matchesChip(doctor, chip) && matchesSearch(doctor, query))
            rows.append(doctor);
    return rows;
}

Totals totals(const QList<DoctorModel> &doctors)
{
    Totals sum;
    sum.doctors = doctors.size();
    for (const DoctorModel &doctor : doctors) {
        sum.referrals += doctor.bookingsCount;
        // One figure not known leaves the total not known: the rest alone would understate it.
        sum.unpaid += doctor.unpaidCommission;
        sum.paid += doctor.paidCommission;
    }
    return sum;
}

QString countLine(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Doctor") : QStringLiteral(" Doctors"))
         + QStringLiteral(" Registered");
}

// A balance of a single paisa counts as settled: 1 paisa is not due, 2 paise are. An unknown
// balance is not due either, so a caller that must tell it from settled checks known first, as
// unpaidText does.
bool isDue(const DoctorModel &doctor) { return doctor.unpaidCommission.known() && doctor.unpaidCommission.paise() > 1; }

QString commissionText(const DoctorModel &doctor)
{
    // Checked first, or the type word would stand before the placeholder, as in Percentage: ---.
    if (!commissionKnown(doctor))
        return kMoneyNotKnown;
    return (doctor.isPercentage() ? QStringLiteral("Percentage: ") : QStringLiteral("Flat: ")) + commissionFigure(doctor, QStringLiteral("%"), QString());
}

QString unpaidText(const DoctorModel &doctor)
{
    if (!doctor.unpaidCommission.known())
        return kMoneyNotKnown;
    return isDue(doctor) ? doctor.unpaidCommission.text() + QStringLiteral(" Due") : QStringLiteral("Settled");
}

QString cardCommission(const DoctorModel &doctor)
{
    return commissionFigure(doctor, QStringLiteral("% Comm."), QStringLiteral(" Flat"));
}

QString profileRate(const DoctorModel &doctor) { return commissionFigure(doctor, QStringLiteral("%"), QStringLiteral(" Flat")); }

QString commissionFieldText(const DoctorModel &doctor)
{
    // The bare figure, without a percent sign, so that the edit form's text can be read back
    // through DoctorDraft; an unknown rate leaves the field empty, which a save then sends as no
    // figure.
    if (doctor.isPercentage())
        return doctor.commissionRate ? storedRate(*doctor.commissionRate) : QString();
    return doctor.commissionAmount.plainText();
}

bool commissionKnown(const DoctorModel &doctor)
{
    return doctor.isPercentage() ? doctor.commissionRate.has_value() : doctor.commissionAmount.known();
}

std::optional<QString> payButtonText(const DoctorModel &doctor)
{
    if (!doctor.unpaidCommission.isPositive())
        return std::nullopt;
    return QStringLiteral("Pay Commission (") + doctor.unpaidCommission.text() + QLatin1Char(')');
}

// The forms are tried in order: web address, inline image, then a path for ApiConfig to resolve.
// Blank text leaves the source as constructed.
PhotoSource photoSource(const std::optional<QString> &value)
{
    PhotoSource source;
    const QString text = value.value_or(QString()).trimmed();
    if (text.isEmpty())
        return source;
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))) {
        source.kind = PhotoSource::Kind::web;
        source.url = QUrl(text);
        return source;
    }
    if (text.startsWith(QLatin1String("data:image"))) {
        // Base64 has no comma, so what follows the last one is the image data, whatever the header
        // before it holds.
        const QByteArray encoded = text.mid(text.lastIndexOf(QLatin1Char(',')) + 1).toLatin1();
        // Strict decoding fails on a stray character instead of skipping it, so damaged data is
        // not passed on as an image; it falls through to the address step below.
        auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && !decoded.decoded.isEmpty()) {
            source.kind = PhotoSource::Kind::inlineImage;
            source.bytes = decoded.decoded;
            return source;
        }
    }
    const QString address = ApiConfig::resolveMediaUrl(text);
    if (!address.isEmpty()) {
        source.kind = PhotoSource::Kind::web;
        source.url = QUrl(address);
    }
    return source;
}

bool hasRecordId(const DoctorModel &doctor) { return doctor.recordId().has_value(); }

QString noRecordIdText(const DoctorModel &doctor)
{
    // An empty name would leave the sentence without a subject.
    return (doctor.name.isEmpty() ? QStringLiteral("This doctor") : doctor.name)
         + QStringLiteral(" came from the server without a record id, so it cannot be paid, edited or deleted here.");
}

QString unavailableActionText(const QString &action) { return RecordId::unavailableText(action); }

// A known balance of 0 passes here; checkPayout then refuses every amount against it.
bool canPay(const DoctorModel &doctor) { return hasRecordId(doctor) && doctor.unpaidCommission.known(); }

QString unpaidNotKnownText(const DoctorModel &doctor)
{
    return (doctor.name.isEmpty() ? QStringLiteral("This doctor") : doctor.name)
         + QStringLiteral("'s unpaid commission is not known, so no payout can be checked against it. Reload the doctors first.");
}

QString payUnavailableText(const DoctorModel &doctor, const QString &action)
{
    // These tests mirror canPay, so an empty text means the payout is possible; change both
    // together. The missing id is named first when both are lacking.
    if (!hasRecordId(doctor))
        return unavailableActionText(action);
    if (!doctor.unpaidCommission.known())
        return action + QStringLiteral(" (not possible: unpaid commission not known)");
    return QString();
}

QString saveButtonText(bool editing)
{
    return editing ? QStringLiteral("Update Doctor") : QStringLiteral("Save Referring Doctor");
}

// The three texts are for success, refusal and no answer. The last claims neither outcome, since a
// write whose answer was lost may still have reached the server, and saving again could add the
// doctor twice.
OutcomeWords saveWords(const QString &name, bool editing)
{
    return {QStringLiteral("Doctor ") + name + (editing ? QStringLiteral(" updated") : QStringLiteral(" added"))
                + QStringLiteral(" successfully."),
            editing ? QStringLiteral("The changes to the doctor were refused.") : QStringLiteral("The doctor was not added."),
            QStringLiteral("No answer came for doctor ") + name
                + QStringLiteral(": the change may have been saved. The list is reloaded; check it before saving again.")};
}

OutcomeWords deleteWords(const QString &name)
{
    return {name + QStringLiteral(" deleted successfully."), QStringLiteral("The doctor was not deleted."),
            QStringLiteral("No answer came: ") + name
                + QStringLiteral(" may have been deleted. The list is reloaded to show the server's copy.")};
}

const QList<PaymentMethod> &paymentMethods()
{
    static const QList<PaymentMethod> methods{
        {QStringLiteral("Cash Payment"), QStringLiteral("cash")},
        {QStringLiteral("UPI / Online Gateway"), QStringLiteral("upi")},
        {QStringLiteral("Bank Transfer / NEFT / IMPS"), QStringLiteral("bank_transfer")},
        {QStringLiteral("Cheque"), QStringLiteral("cheque")},
    };
    return methods;
}

QString prefillAmount(const Money &unpaid)
{
    // A balance that is not positive leaves the field empty rather than offering 0, which
    // checkPayout would refuse.
    return unpaid.isPositive() ? unpaid.plainText() : QString();
}

// Gives the amount with an empty message when it may be paid, or a default Money with the reason
// when not.
PayoutCheck checkPayout(const QString &amountText, const Money &unpaid)
{
    // Without the balance no amount can be checked against it: nothing goes out.
    if (!unpaid.known())
        return {Money(), QStringLiteral("The unpaid commission balance is not known. Reload the doctors before paying.")};
    bool ok = false;
    const double typed = amountText.trimmed().toDouble(&ok);
    // Money goes out in paise, and is checked and shown as it goes out. The nudge keeps a
    // typed half paisa (999.995) from rounding down through its binary form.
    const double amount = ok && std::isfinite(typed) ? std::round(typed * 100.0 + (typed >= 0 ? 1e-6 : -1e-6)) / 100.0 : 0;
    // Tested after rounding, so an amount below half a paisa is refused too: 0.004 gives 0.4 paise
    // and rounds to 0, while 0.005 rounds up to 1 paisa.
    if (!ok || !std::isfinite(typed) || amount <= 0)
        return {Money(), QStringLiteral("Please enter a valid payout amount.")};
    const Money paying = Money::ofRupees(amount);
    // The balance is shown (and prefilled) in paise too: 12.376 owed reads 12.38, and
    // that amount is the whole balance, not more than it. A payout past the unpaid
    // commission is refused outright, where a payment past a patient's due is asked about.
    if (!paying.known() || Overpayment::beyond(paying, unpaid).isPositive())
        return {Money(), QStringLiteral("Payout amount cannot exceed unpaid balance of ") + unpaid.text()
                             + QLatin1Char('.')};
    return {paying, QString()};
}

OutcomeWords payoutWords(const Money &unpaid, const Money &amount, const QString &name)
{
    // Here unpaid is the balance before this payout: 500 less 200 leaves 300 and reads as partial,
    // 500 less 500 leaves 0 and reads as full. When the remainder is not known, the text claims
    // neither.
    const Money remaining = unpaid - amount;
    const QString done = !remaining.known() ? QStringLiteral("Payout of ") + amount.text()
                                                  + QStringLiteral(" recorded for ") + name + QLatin1Char('.')
                         : remaining.isPositive()
                             ? QStringLiteral("Partial payout of ") + amount.text()
                                   + QStringLiteral(" processed. Remaining balance: ") + remaining.text() + QLatin1Char('.')
                             : QStringLiteral("Full payout of ") + amount.text() + QStringLiteral(" settled for ") + name
                                   + QLatin1Char('.');
    return {done, QStringLiteral("Failed to record payout. Please try again."), QString()};
}

} // namespace DoctorRules
