#include "providers/DashboardProvider.h"

#include "models/JsonRead.h"
#include "services/ApiService.h"
#include "services/Clock.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>
#include <cmath>

Q_LOGGING_CATEGORY(lcDashboard, "quillon.dashboard")

namespace {

const QChar rupee(0x20B9);

// Figures arrive as numbers or as formatted text ("2,500.50", "₹1,200", "12%").
QString cleanedNumberText(QString text)
{
    text.remove(QLatin1Char(','));
    text.remove(rupee);
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%'))) {
        text.chop(1);
        text = text.trimmed();
    }
    return text;
}

std::optional<qint64> truncatedToWhole(double d)
{
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(d));
}

qint64 intFromText(const QString &raw, qint64 defaultValue)
{
    const QString text = cleanedNumberText(raw);
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    if (ok)
        return n;
    const double d = text.toDouble(&ok);
    if (ok)
        return truncatedToWhole(d).value_or(defaultValue);
    return defaultValue;
}

// Amounts past the money limit are as unreadable as "n/a": turned into a whole number for
// display they would overflow.
double amountOrZero(double d) { return JsonRead::amountInRange(d).value_or(0.0); }

double doubleFromText(const QString &raw)
{
    bool ok = false;
    const double d = cleanedNumberText(raw).toDouble(&ok);
    return ok ? amountOrZero(d) : 0.0;
}

// A booking that cannot be turned into an entry.
struct UnreadableBooking {
    QString reason;
};

// The "name" (or another key) of a nested object: none when the object is absent or
// null or its value is null; an error when the object is something else.
std::optional<QJsonValue> nestedValue(const QJsonObject &owner, const char *objectKey, const char *key)
{
    const QJsonValue nested = owner.value(QLatin1String(objectKey));
    if (JsonRead::isMissing(nested))
        return std::nullopt;
    if (!nested.isObject())
        throw UnreadableBooking{QStringLiteral("\"%1\" is not an object").arg(QLatin1String(objectKey))};
    const QJsonValue value = nested.toObject().value(QLatin1String(key));
    if (JsonRead::isMissing(value))
        return std::nullopt;
    return value;
}

QString textOr(const QJsonValue &value, const QString &fallback)
{
    return JsonRead::isMissing(value) ? fallback : JsonRead::textOf(value);
}

QVariantMap sampleEntry(const QString &type, const QString &barcode)
{
    return QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("barcode"), barcode}};
}

} // namespace

DashboardProvider::DashboardProvider(QObject *parent) : QObject(parent) {}

DashboardProvider::~DashboardProvider() = default;

qint64 DashboardProvider::_toInt(const QVariant &value, qint64 defaultValue)
{
    if (!value.isValid() || value.isNull())
        return defaultValue;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return truncatedToWhole(value.toDouble()).value_or(defaultValue);
    default:
        return intFromText(value.toString(), defaultValue);
    }
}

double DashboardProvider::_toDouble(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return amountOrZero(value.toDouble());
    default:
        return doubleFromText(value.toString());
    }
}

qint64 DashboardProvider::_toInt(const QJsonValue &value, qint64 defaultValue)
{
    if (JsonRead::isMissing(value))
        return defaultValue;
    if (value.isDouble())
        return truncatedToWhole(value.toDouble()).value_or(defaultValue);
    return intFromText(JsonRead::textOf(value), defaultValue);
}

double DashboardProvider::_toDouble(const QJsonValue &value)
{
    if (JsonRead::isMissing(value))
        return 0.0;
    if (value.isDouble())
        return amountOrZero(value.toDouble());
    return doubleFromText(JsonRead::textOf(value));
}

QString DashboardProvider::amountText(double amount)
{
    // Rounding a value past the limit to an integer is undefined; no such amount is shown.
    const auto shown = JsonRead::amountInRange(amount);
    if (!shown)
        return QStringLiteral("---");
    return QString(rupee) + QString::number(std::llround(*shown));
}

QString DashboardProvider::paymentStatusFor(double paid, double total)
{
    if (paid <= 0.0)
        return total <= 0.0 ? QStringLiteral("paid") : QStringLiteral("unpaid");
    // Paise of rounding do not leave a booking partly paid.
    return paid + 0.005 >= total ? QStringLiteral("paid") : QStringLiteral("partial");
}

QString DashboardProvider::timeText(const QJsonValue &createdAt, const QDateTime &now)
{
    if (JsonRead::isMissing(createdAt))
        return QStringLiteral("Recent");
    const QString raw = JsonRead::textOf(createdAt);
    QString iso = raw.trimmed();
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime created = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!created.isValid())
        created = QDateTime::fromString(iso, Qt::ISODate);
    if (!created.isValid())
        return raw;
    created = created.toLocalTime();

    const qint64 minutes = std::max<qint64>(0, created.msecsTo(now) / 60'000);
    if (minutes <= 1)
        return QStringLiteral("1 min ago");
    if (minutes < 60)
        return QStringLiteral("%1 mins ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1h ago").arg(hours);
    const qint64 days = hours / 24;
    if (days < 30)
        return QStringLiteral("%1d ago").arg(days);
    const QDate day = created.date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

std::optional<QVariantMap> DashboardProvider::entryFromBooking(const QJsonObject &b, const QDateTime &now)
{
    try {
        const QJsonValue id = b.value(QLatin1String("id"));
        const QString idText = JsonRead::isMissing(id) ? QString() : JsonRead::textOf(id);
        const QString bookingBarcode = textOr(b.value(QLatin1String("barcode")), QString());

        QVariantList samples;
        const QJsonValue sampleList = b.value(QLatin1String("samples"));
        if (sampleList.isArray()) {
            for (const QJsonValue &s : sampleList.toArray()) {
                if (!s.isObject())
                    continue;
                const QJsonObject sample = s.toObject();
                std::optional<QJsonValue> type = nestedValue(sample, "sample_type", "name");
                if (!type)
                    type = nestedValue(sample, "sampleType", "name");
                const QString barcode = textOr(sample.value(QLatin1String("barcode")), QString());
                if (!barcode.isEmpty())
                    samples.append(sampleEntry(type ? JsonRead::textOf(*type) : QStringLiteral("Sample"), barcode));
            }
        }
        if (samples.isEmpty()) {
            const QString barcode = !bookingBarcode.isEmpty()
                ? bookingBarcode
                : QStringLiteral("BC-") + (idText.isNull() ? QStringLiteral("000") : idText);
            samples.append(sampleEntry(QStringLiteral("Sample"), barcode));
        }
        const QVariantMap first = samples.first().toMap();

        QJsonValue amountValue = b.value(QLatin1String("net_amount"));
        if (JsonRead::isMissing(amountValue))
            amountValue = b.value(QLatin1String("total_amount"));
        const double amount = _toDouble(amountValue);

        const auto patientName = nestedValue(b, "patient", "name");
        const auto patientGender = nestedValue(b, "patient", "gender");
        const auto patientAge = nestedValue(b, "patient", "age");
        const QJsonValue bookingNo = b.value(QLatin1String("booking_no"));

        QVariantMap entry;
        entry.insert(QStringLiteral("id"), JsonRead::isMissing(id) ? QVariant() : id.toVariant());
        entry.insert(QStringLiteral("booking_no"), JsonRead::isMissing(bookingNo) ? QStringLiteral("BK-") + idText
                                                                                  : JsonRead::textOf(bookingNo));
        entry.insert(QStringLiteral("patient_name"), patientName ? JsonRead::textOf(*patientName)
                                                                 : textOr(b.value(QLatin1String("patient_name")), QStringLiteral("Patient")));
        entry.insert(QStringLiteral("gender"), patientGender ? JsonRead::textOf(*patientGender)
                                                             : textOr(b.value(QLatin1String("gender")), QStringLiteral("Other")));
        entry.insert(QStringLiteral("age"), _toInt(patientAge ? *patientAge : b.value(QLatin1String("age")), 30));
        entry.insert(QStringLiteral("samples"), samples);
        entry.insert(QStringLiteral("barcode"), first.value(QStringLiteral("type")).toString() + QStringLiteral(": ")
                                                    + first.value(QStringLiteral("barcode")).toString());
        entry.insert(QStringLiteral("amount"), amount);
        entry.insert(QStringLiteral("amount_formatted"), amountText(amount));
        entry.insert(QStringLiteral("payment_status"),
                     textOr(b.value(QLatin1String("payment_status")), QStringLiteral("unpaid")).toLower());
        entry.insert(QStringLiteral("report_status"),
                     textOr(b.value(QLatin1String("report_status")), QStringLiteral("pending")).toLower());
        entry.insert(QStringLiteral("time"), timeText(b.value(QLatin1String("created_at")), now));
        return entry;
    } catch (const UnreadableBooking &error) {
        qCWarning(lcDashboard).noquote() << "DashboardProvider recent_booking parse error:" << error.reason;
        return std::nullopt;
    }
}

void DashboardProvider::applySummary(const QJsonObject &data)
{
    m_totalPatients = _toInt(data.value(QLatin1String("total_patients")));
    const QJsonValue conducted = data.value(QLatin1String("tests_conducted"));
    m_testsConducted = _toInt(JsonRead::isMissing(conducted) ? data.value(QLatin1String("total_tests")) : conducted);
    m_totalRevenue = _toDouble(data.value(QLatin1String("total_revenue")));
    m_totalBookings = _toInt(data.value(QLatin1String("total_bookings")));
    m_completedBookings = _toInt(data.value(QLatin1String("completed_bookings")));
    m_pendingReports = _toInt(data.value(QLatin1String("pending_reports")));

    const QJsonValue recent = data.value(QLatin1String("recent_bookings"));
    if (recent.isArray()) {
        const QDateTime now = Clock::instance().now();
        QVariantList entries;
        for (const QJsonValue &b : recent.toArray()) {
            if (!b.isObject())
                continue;
            if (auto entry = entryFromBooking(b.toObject(), now))
                entries.append(*entry);
        }
        m_recentBookings = entries;
    }
}

QCoro::Task<void> DashboardProvider::fetchDashboardMetrics(bool force)
{
    if (m_isLoading && !force)
        co_return;
    const quint64 generation = m_generation;
    const quint64 request = ++m_requests;
    m_latestRequest = request;
    const QString period = m_period;
    m_isLoading = true;
    Q_EMIT changed();

    QPointer<DashboardProvider> self(this);
    const ApiResult answer = co_await ApiService::fetchDashboardSummary(period);
    if (!self || generation != m_generation)
        co_return;
    // Only the newest load speaks: an older answer (another period, or overtaken by a
    // refresh) would show figures that are no longer asked for.
    if (request != m_latestRequest)
        co_return;

    const QJsonValue data = answer.data();
    if (answer.success() && data.isObject()) {
        applySummary(data.toObject());
        m_figuresPeriod = period;
        m_loadError.reset();
    } else {
        const QString message = answer.message().isEmpty() ? QStringLiteral("The dashboard could not be loaded.")
                                                           : answer.message();
        qCWarning(lcDashboard).noquote() << "DashboardProvider fetch error:" << message;
        m_loadError = message;
    }
    m_hasLoaded = true;
    m_isLoading = false;
    Q_EMIT changed();
}

void DashboardProvider::setPeriod(const QString &period)
{
    if (period == m_period && m_hasLoaded)
        return;
    const bool changedPeriod = period != m_period;
    m_period = period;
    Q_EMIT changed();
    // A load of the previous period that is still running must not stand for this one.
    auto load = fetchDashboardMetrics(changedPeriod && m_isLoading);
}

void DashboardProvider::addNewBookingDynamically(int age, const QString &barcode, const QString &bookingNo,
                                                 const QString &gender, const QString &patientName, double amount,
                                                 double totalAmount)
{
    ++m_totalBookings;
    ++m_totalPatients;
    m_totalRevenue += amount;
    ++m_pendingReports;

    QVariantList samples;
    if (!barcode.isEmpty()) {
        const qsizetype colon = barcode.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            samples.append(sampleEntry(barcode.left(colon).trimmed(), barcode.mid(colon + 1).trimmed()));
        else
            samples.append(sampleEntry(QStringLiteral("Sample"), barcode));
    }

    QVariantMap entry;
    entry.insert(QStringLiteral("id"), Clock::instance().nowMs());
    entry.insert(QStringLiteral("booking_no"), bookingNo);
    entry.insert(QStringLiteral("patient_name"), patientName);
    entry.insert(QStringLiteral("gender"), gender);
    entry.insert(QStringLiteral("age"), age);
    entry.insert(QStringLiteral("samples"), samples);
    entry.insert(QStringLiteral("barcode"), barcode);
    entry.insert(QStringLiteral("amount"), amount);
    entry.insert(QStringLiteral("amount_formatted"), amountText(amount));
    entry.insert(QStringLiteral("payment_status"), paymentStatusFor(amount, totalAmount));
    entry.insert(QStringLiteral("report_status"), QStringLiteral("in_process"));
    entry.insert(QStringLiteral("time"), QStringLiteral("Just now"));
    m_recentBookings.prepend(entry);
    Q_EMIT changed();
}

void DashboardProvider::reset()
{
    ++m_generation;
    m_period = QStringLiteral("today");
    m_isLoading = false;
    m_hasLoaded = false;
    m_figuresPeriod.reset();
    m_loadError.reset();
    m_totalPatients = m_testsConducted = m_totalBookings = m_completedBookings = m_pendingReports = 0;
    m_totalRevenue = 0.0;
    m_recentBookings.clear();
    Q_EMIT changed();
}
