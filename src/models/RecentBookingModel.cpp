/*
 * Turns a booking from the dashboard's JSON, or one just made on this client, into a record whose
 * texts are ready to show. fromJson() collects the samples first because the barcode text is
 * derived from them, then reads the amount, the patient and the statuses. A nested value of the
 * wrong shape is thrown as an exception that stays inside this code and ends as none plus a log
 * line. The current time is passed in by the caller, so the relative time texts do not read a
 * clock themselves.
 */
#include "models/RecentBookingModel.h"

#include "models/FieldRead.h"
#include "models/GivenText.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRecentBooking, "quillon.dashboard")

namespace {

// A booking that cannot be read.
struct UnreadableBooking {
    // Names the offending key for the log line that fromJson() writes.
    QString reason;
};

// The "name" (or another key) of a nested object: none when the object is absent or
// null or its value is null; an error when the object is something else.
std::optional<QJsonValue> nestedValue(const QJsonObject &owner, const char *objectKey, const char *key)
{
    const QJsonValue nested = owner.value(QLatin1String(objectKey));
    if (FieldRead::isMissing(nested))
        return std::nullopt;
    // None sends the caller on to its fallback, such as the flat "patient_name" key, whereas this
    // throw gives up the whole booking.
    if (!nested.isObject())
        throw UnreadableBooking{QStringLiteral("\"%1\" is not an object").arg(QLatin1String(objectKey))};
    const QJsonValue value = nested.toObject().value(QLatin1String(key));
    if (FieldRead::isMissing(value))
        return std::nullopt;
    return value;
}

QString textOr(const QJsonValue &value, const QString &fallback) { return FieldRead::Figures::text(value, fallback); }

QList<RecentBookingModel::Sample> samplesWithBarcode(const QJsonValue &list)
{
    // Entries that are not objects and samples without a barcode are dropped. The type is read
    // before the barcode, so a type of the wrong shape rejects the booking even when that sample
    // would have been dropped.
    QList<RecentBookingModel::Sample> samples;
    if (!list.isArray())
        return samples;
    for (const QJsonArray items = list.toArray(); const QJsonValue &s : items) {
        if (!s.isObject())
            continue;
        const QJsonObject sample = s.toObject();
        // The second spelling is tried only when the first gives nothing; a "sample_type" that is
        // not an object throws before "sampleType" is looked at.
        std::optional<QJsonValue> type = nestedValue(sample, "sample_type", "name");
        if (!type)
            type = nestedValue(sample, "sampleType", "name");
        const QString barcode = textOr(sample.value(QLatin1String("barcode")), QString());
        if (!barcode.isEmpty())
            samples.append({type ? FieldRead::textOf(*type) : QString(), barcode});
    }
    return samples;
}

} // namespace

QString RecentBookingModel::Sample::text() const { return GivenText::orDashes(type) + QStringLiteral(": ") + barcode; }

std::optional<RecentBookingModel> RecentBookingModel::fromJson(const QJsonObject &b, const QDateTime &now)
{
    try {
        RecentBookingModel booking;
        const QJsonValue id = b.value(QLatin1String("id"));
        booking.id = FieldRead::isMissing(id) ? QString() : FieldRead::textOf(id);

        booking.samples = samplesWithBarcode(b.value(QLatin1String("samples")));
        // No barcode is made up from the id: a booking that carries none has none, and no
        // sample to track.
        if (booking.samples.isEmpty()) {
            // The booking's own barcode counts only when no sample has one. It is stored without a
            // type, so "A100" is shown as "---: A100".
            const QString bookingBarcode = textOr(b.value(QLatin1String("barcode")), QString());
            if (!bookingBarcode.isEmpty())
                booking.samples.append({QString(), bookingBarcode});
        }
        if (!booking.samples.isEmpty()) {
            const Sample &first = booking.samples.first();
            booking.barcode = first.text();
        }

        // total_amount stands in only for a missing net_amount. A net amount that is present but
        // unreadable leaves the amount not known, without trying the total.
        const QJsonValue net = b.value(QLatin1String("net_amount"));
        // Amounts may come as formatted text ("₹1,499.40"); what cannot be read is not known.
        booking.amount =
            Money::ofRupees(FieldRead::Figures::knownMoney(FieldRead::isMissing(net) ? b.value(QLatin1String("total_amount")) : net));
        booking.amountText = amountTextOf(booking.amount);

        // Values inside "patient" win over the flat keys of the booking, which serve when the
        // object or the value is missing. A "patient" that is not an object throws at this first
        // call.
        const auto patientName = nestedValue(b, "patient", "name");
        const auto patientGender = nestedValue(b, "patient", "gender");
        const auto patientAge = nestedValue(b, "patient", "age");
        const QJsonValue bookingNo = b.value(QLatin1String("booking_no"));
        booking.bookingNo = FieldRead::isMissing(bookingNo) ? QString() : FieldRead::textOf(bookingNo);
        booking.patientName = patientName ? FieldRead::textOf(*patientName)
                                          : textOr(b.value(QLatin1String("patient_name")), QString());
        booking.gender = patientGender ? FieldRead::textOf(*patientGender)
                                       : textOr(b.value(QLatin1String("gender")), QString());
        const QJsonValue age = patientAge ? *patientAge : b.value(QLatin1String("age"));
        booking.age = FieldRead::Order::knownWhole(age);
        booking.paymentStatus = PaymentStatusText::read(textOr(b.value(QLatin1String("payment_status")), QStringLiteral("unpaid")));
        // Lower case matters: RecentBookingsTableModel::reportPill() compares against exact
        // lower-case words.
        booking.reportStatus = textOr(b.value(QLatin1String("report_status")), QStringLiteral("pending")).toLower();
        booking.timeText = timeTextOf(b.value(QLatin1String("created_at")), now);
        return booking;
    } catch (const UnreadableBooking &error) {
        // noquote() keeps the quotation marks inside the reason from being escaped.
        qCWarning(lcRecentBooking).noquote() << "recent booking left out:" << error.reason;
        return std::nullopt;
    }
}

RecentBookingModel RecentBookingModel::madeHere(qint64 id, std::optional<qint64> age, const QString &barcode, const QString &bookingNo,
                                                const QString &gender, const QString &patientName, const Money &paid, const Money &total)
{
    RecentBookingModel booking;
    booking.id = QString::number(id);
    booking.bookingNo = bookingNo;
    booking.patientName = patientName;
    booking.gender = gender;
    booking.age = age;
    if (!barcode.isEmpty()) {
        // Splits at the first colon only: "Serum: A100" gives type "Serum" and barcode "A100", and
        // "Serum:A:1" keeps "A:1" as the barcode.
        const qsizetype colon = barcode.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            booking.samples.append({barcode.left(colon).trimmed(), barcode.mid(colon + 1).trimmed()});
        else
            booking.samples.append({QString(), barcode});
    }
    // The text is kept as passed in, so a bare "A100" stays bare here, although its sample's
    // text() puts dashes in front.
    booking.barcode = barcode;
    // The amount shown is what was paid; the total serves only to decide the payment status.
    booking.amount = paid;
    booking.amountText = amountTextOf(paid);
    booking.paymentStatus = paymentStatusFor(paid, total);
    booking.reportStatus = QStringLiteral("in_process");
    booking.timeText = QStringLiteral("Just now");
    return booking;
}

QString RecentBookingModel::amountTextOf(const Money &amount)
{
    return amount.wholeText(Money::Grouping::none);
}

PaymentStatus RecentBookingModel::paymentStatusFor(const Money &paid, const Money &total)
{
    // Nothing paid, or a payment not known, ends here: 0 of 0 is paid, 0 of 500 is unpaid.
    if (!paid.isPositive())
        return total.isZero() ? PaymentStatus::paid : PaymentStatus::unpaid;
    // 200 of 500 is partial and 500 of 500 is paid. A total that is not known cannot be covered,
    // so a positive payment against it is partial.
    return paid.atLeast(total) ? PaymentStatus::paid : PaymentStatus::partial;
}

QString RecentBookingModel::timeTextOf(const QJsonValue &createdAt, const QDateTime &now)
{
    if (FieldRead::isMissing(createdAt))
        return QStringLiteral("---");
    const QString raw = FieldRead::textOf(createdAt);
    QString iso = raw.trimmed();
    // In "yyyy-MM-dd HH:mm:ss" the date fills positions 0 to 9, so position 10 is the separator;
    // it becomes the "T" of the ISO form.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    // A text without a zone or offset is taken as local time, one ending in "Z" as UTC.
    QDateTime created = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!created.isValid())
        created = QDateTime::fromString(iso, Qt::ISODate);
    // Hands back the text as it came, without the trimming or the "T" put in above.
    if (!created.isValid())
        return raw;
    // The difference to now is the same in either zone; the conversion matters for the calendar
    // date written at the end.
    created = created.toLocalTime();

    // A time ahead of this device's clock gives a negative difference, which is raised to 0 and
    // reads "1 min ago". Division drops the remainder, so 119 seconds is still 1 minute.
    const qint64 minutes = std::max<qint64>(0, created.msecsTo(now) / 60'000);
    if (minutes <= 1)
        return QStringLiteral("1 min ago");
    if (minutes < 60)
        return QStringLiteral("%1 mins ago").arg(minutes);
    // Hours and days are rounded down as well: 119 minutes is "1h ago" and 47 hours is "1d ago".
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1h ago").arg(hours);
    const qint64 days = hours / 24;
    if (days < 30)
        return QStringLiteral("%1d ago").arg(days);
    const QDate day = created.date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}
