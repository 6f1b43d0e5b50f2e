#include "models/DoctorRules.h"

#include "models/RecordId.h"

#include "config/ApiConfig.h"
#include "models/MoneyText.h"
#include "models/WriteOutcome.h"

#include <QLocale>
#include <cmath>

namespace DoctorRules {

namespace {
const QString kRupee = QStringLiteral("\u20B9");
const QString kDoctorNotKnown = QStringLiteral("---");

bool isPercentage(const DoctorModel &doctor) { return doctor.commissionType == QLatin1String("percentage"); }
QString whole(double value) { return QString::number(std::round(value), 'f', 0); }
// The rate as stored, in its shortest exact form: 12.5 stays "12.5", 15 is "15".
QString storedRate(double percent) { return QString::number(percent, 'f', QLocale::FloatingPointShortest); }
} // namespace

bool matchesChip(const DoctorModel &doctor, const QString &chip)
{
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

bool isDue(const DoctorModel &doctor) { return doctor.unpaidCommission.known() && doctor.unpaidCommission.paise() > 1; }

QString rupees(double amount, int decimals) { return kRupee + QString::number(amount, 'f', decimals); }

QString rupees(const Money &amount, int decimals)
{
    return amount.known() ? rupees(amount.rupees(), decimals) : kDoctorNotKnown;
}

QString commissionText(const DoctorModel &doctor)
{
    if (!doctor.commissionValue)
        return kDoctorNotKnown;
    return isPercentage(doctor) ? QStringLiteral("Percentage: ") + storedRate(*doctor.commissionValue) + QLatin1Char('%')
                                : QStringLiteral("Flat: ") + MoneyText::rupees(*doctor.commissionValue);
}

QString unpaidText(const DoctorModel &doctor)
{
    if (!doctor.unpaidCommission.known())
        return kDoctorNotKnown;
    return isDue(doctor) ? rupees(doctor.unpaidCommission, 2) + QStringLiteral(" Due") : QStringLiteral("Settled");
}

QString cardCommission(const DoctorModel &doctor)
{
    if (!doctor.commissionValue)
        return kDoctorNotKnown;
    return isPercentage(doctor) ? storedRate(*doctor.commissionValue) + QStringLiteral("% Comm.")
                                : MoneyText::rupees(*doctor.commissionValue) + QStringLiteral(" Flat");
}

QString profileRate(const DoctorModel &doctor)
{
    if (!doctor.commissionValue)
        return kDoctorNotKnown;
    return isPercentage(doctor) ? storedRate(*doctor.commissionValue) + QLatin1Char('%')
                                : MoneyText::rupees(*doctor.commissionValue) + QStringLiteral(" Flat");
}

QString commissionFieldText(const std::optional<double> &value) { return value ? storedRate(*value) : QString(); }

std::optional<QString> payButtonText(const DoctorModel &doctor)
{
    if (!doctor.unpaidCommission.isPositive())
        return std::nullopt;
    return QStringLiteral("Pay Commission (") + kRupee + whole(doctor.unpaidCommission.rupees()) + QLatin1Char(')');
}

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
        const QByteArray encoded = text.mid(text.lastIndexOf(QLatin1Char(',')) + 1).toLatin1();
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

bool hasRecordId(const DoctorModel &doctor) { return RecordId::usable(doctor.id); }

QString noRecordIdText(const DoctorModel &doctor)
{
    return (doctor.name.isEmpty() ? QStringLiteral("This doctor") : doctor.name)
         + QStringLiteral(" came from the server without a record id, so it cannot be paid, edited or deleted here.");
}

QString unavailableActionText(const QString &action) { return RecordId::unavailableText(action); }

bool canPay(const DoctorModel &doctor) { return hasRecordId(doctor) && doctor.unpaidCommission.known(); }

QString unpaidNotKnownText(const DoctorModel &doctor)
{
    return (doctor.name.isEmpty() ? QStringLiteral("This doctor") : doctor.name)
         + QStringLiteral("'s unpaid commission is not known, so no payout can be checked against it. Reload the doctors first.");
}

QString payUnavailableText(const DoctorModel &doctor, const QString &action)
{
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
    return unpaid.isPositive() ? QString::number(unpaid.rupees(), 'f', 2) : QString();
}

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
    if (!ok || !std::isfinite(typed) || amount <= 0)
        return {Money(), QStringLiteral("Please enter a valid payout amount.")};
    const Money paying = Money::ofRupees(amount);
    // The balance is shown (and prefilled) in paise too: 12.376 owed reads 12.38, and
    // that amount is the whole balance, not more than it.
    if (!paying.known() || paying.paise() > unpaid.paise())
        return {Money(), QStringLiteral("Payout amount cannot exceed unpaid balance of ") + rupees(unpaid, 2)
                             + QLatin1Char('.')};
    return {paying, QString()};
}

OutcomeWords payoutWords(const Money &unpaid, const Money &amount, const QString &name)
{
    const Money remaining = unpaid - amount;
    const QString done = !remaining.known() ? QStringLiteral("Payout of ") + rupees(amount, 2)
                                                  + QStringLiteral(" recorded for ") + name + QLatin1Char('.')
                         : remaining.isPositive()
                             ? QStringLiteral("Partial payout of ") + rupees(amount, 2)
                                   + QStringLiteral(" processed. Remaining balance: ") + rupees(remaining, 2) + QLatin1Char('.')
                             : QStringLiteral("Full payout of ") + rupees(amount, 2) + QStringLiteral(" settled for ") + name
                                   + QLatin1Char('.');
    return {done, QStringLiteral("Failed to record payout. Please try again."), QString()};
}

} // namespace DoctorRules
