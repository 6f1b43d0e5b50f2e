/*
 * Answers the analytics and dashboard requests with calculated figures. registerAnalyticsRoutes
 * loads the seed into one const SampleFigures object that both handlers share; they check the
 * request, settle the date range and hand it on. Booking counts and revenue for a range are sums
 * of bookingsOn and revenueOn over its days, and the splits by test, doctor and staff member are
 * shares of those sums. The analytics reply is put together partly as text, because its trends
 * need a fixed key order; the dashboard reply is an ordinary JSON object.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>

// The sample laboratory's figures are made up from a weekly booking pattern in the seed
// (tests/fixtures/analytics.json), so that any date range the client asks for has
// plausible, repeatable numbers that add up across the analytics and the dashboard.
namespace {

// Rounds to two decimals, halves away from zero. Amounts are rounded before others are derived
// from them, so that income and pending payments add up to the revenue shown.
double cents(double amount) { return std::round(amount * 100.0) / 100.0; }
qint64 rounded(double value) { return static_cast<qint64>(std::llround(value)); }

QByteArray jsonText(const QJsonValue &value)
{
    // QJsonDocument takes an array or an object at its top level, so a bare value is wrapped in an
    // array and the two brackets are cut off again. Qt does the quoting and escaping.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// An object in the order given: decoded objects sort their keys, but a trend must reach
// the client in calendar order.
QByteArray orderedObject(const QList<QPair<QString, QJsonValue>> &entries)
{
    QByteArrayList parts;
    // Entries are written one after another without a look for repeated keys, so callers must pass
    // distinct labels. An empty list gives {}.
    for (const auto &[key, value] : entries)
        parts << jsonText(key) + ':' + jsonText(value);
    return '{' + parts.join(',') + '}';
}

FakeResponse refusal(int status, const QString &message)
{
    return FakeResponse::json(status, QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

// Turns the seed into figures. Nothing changes after construction, and an open day's numbers
// follow from its date and the seed alone, so two ranges that share a day count it alike.
class SampleFigures {
public:
    explicit SampleFigures(QJsonObject seed) : m_seed(std::move(seed))
    {
        // The average price is weighted by how often a test is booked. Prices 100 and 300 with
        // weights 3 and 1 give 600 / 4 = 150; at two tests per booking, a booking is worth 300.
        const QJsonArray tests = m_seed.value(QLatin1String("tests")).toArray();
        double weighted = 0.0;
        for (const QJsonValue &t : tests) {
            const QJsonObject test = t.toObject();
            weighted += test.value(QLatin1String("price")).toDouble() * test.value(QLatin1String("weight")).toDouble();
            m_weights += test.value(QLatin1String("weight")).toDouble();
        }
        // Without weights the average stays 0 and revenue with it, instead of a division by zero.
        if (m_weights > 0)
            m_avgValue = weighted / m_weights * testsPerBooking();
    }

    QDate openedOn() const
    {
        // Counted back from today, so the opening day moves along with the calendar; 365 days
        // apply when the seed gives no number.
        return QDate::currentDate().addDays(-m_seed.value(QLatin1String("opened_days_ago")).toInt(365));
    }
    double testsPerBooking() const { return m_seed.value(QLatin1String("tests_per_booking")).toDouble(1.0); }

    qint64 bookingsOn(const QDate &day) const
    {
        // Closed days count as nothing here, so a caller that passes an unclamped range still gets
        // the right sum.
        if (day < openedOn() || day > QDate::currentDate())
            return 0;
        const QJsonArray pattern = m_seed.value(QLatin1String("weekday_bookings")).toArray();
        // The pattern starts on Monday, and a shorter one repeats within the week. The lower bound
        // of 1 keeps the remainder from dividing by zero when the pattern is empty.
        const qint64 base = pattern.at((day.dayOfWeek() - 1) % std::max<qsizetype>(1, pattern.size())).toInt();
        // The day number shifts the base by -2 to 2, in a cycle of five days: -2, 0, 2, -1, 1. A
        // base of 10 thus gives 8 to 12, and a base of 0 never falls below 0.
        return std::max<qint64>(0, base + (day.toJulianDay() * 7) % 5 - 2);
    }
    double revenueOn(const QDate &day) const
    {
        // A factor from 0.90 to 1.10 taken from the day number, so that revenue does not simply
        // mirror the booking count yet stays the same on every call.
        const double spread = 0.9 + double((day.toJulianDay() * 13) % 21) / 100.0;
        return cents(double(bookingsOn(day)) * m_avgValue * spread);
    }

    // The range limited to the days on which the laboratory was open.
    std::pair<QDate, QDate> clamp(QDate from, QDate to) const
    {
        // A range wholly before the opening or after today comes back with its start later than
        // its end. The loops over days then do not run, and the totals are 0.
        return {std::max(from, openedOn()), std::min(to, QDate::currentDate())};
    }

    qint64 bookings(QDate from, QDate to) const
    {
        qint64 total = 0;
        for (QDate d = from; d <= to; d = d.addDays(1))
            total += bookingsOn(d);
        return total;
    }
    double revenue(QDate from, QDate to) const
    {
        double total = 0.0;
        for (QDate d = from; d <= to; d = d.addDays(1))
            total += revenueOn(d);
        // Rounded once more because adding many doubles leaves small binary remainders.
        return cents(total);
    }

    QByteArray analytics(QDate from, QDate to) const
    {
        // The reply repeats the dates the client asked for, while the figures cover the clamped
        // range.
        const QDate askedFrom = from, askedTo = to;
        std::tie(from, to) = clamp(from, to);
        const qint64 totalBookings = bookings(from, to);
        const double totalRevenue = revenue(from, to);
        // With revenue 1000, a pending share of 0.1 and an expense ratio of 0.6, pending is 100,
        // income 900, expenses 600 and profit 300, a margin of 33.3 percent. Expenses are taken
        // from the whole revenue, not from the income.
        const double pending = cents(totalRevenue * m_seed.value(QLatin1String("pending_share")).toDouble());
        const double income = cents(totalRevenue - pending);
        const double expenses = cents(totalRevenue * m_seed.value(QLatin1String("expense_ratio")).toDouble());
        const double profit = cents(income - expenses);
        // Both ends count, hence the 1; a reversed range has no days and leaves the two date
        // trends empty.
        const qint64 days = from <= to ? from.daysTo(to) + 1 : 0;

        QJsonObject data;
        data.insert(QStringLiteral("start_date"), askedFrom.toString(Qt::ISODate));
        data.insert(QStringLiteral("end_date"), askedTo.toString(Qt::ISODate));
        data.insert(QStringLiteral("total_revenue"), totalRevenue);
        data.insert(QStringLiteral("total_bookings"), totalBookings);
        // The server formats this one as text, as real ones often do.
        data.insert(QStringLiteral("avg_booking_value"),
                    QString::number(totalBookings ? totalRevenue / double(totalBookings) : 0.0, 'f', 2));
        data.insert(QStringLiteral("total_income"), income);
        data.insert(QStringLiteral("total_expenses"), expenses);
        data.insert(QStringLiteral("net_profit"), profit);
        data.insert(QStringLiteral("profit_margin"), income > 0 ? std::round(profit / income * 1000.0) / 10.0 : 0.0);
        data.insert(QStringLiteral("pending_payments"), pending);

        QList<QPair<QString, QJsonValue>> revenueTrend, dailyTrend, testVolume;
        // Up to 31 days get one point per day. Within that length no day and month label can occur
        // twice, which matters because the label is the key.
        if (days <= 31) {
            for (QDate d = from; d <= to; d = d.addDays(1)) {
                const QString label = QLocale::c().toString(d, QStringLiteral("dd MMM"));
                revenueTrend.append({label, revenueOn(d)});
                dailyTrend.append({label, bookingsOn(d)});
            }
        } else if (days > 0) {
            // Longer ranges get one revenue point per month, cut at both ends. From 20 January to
            // 5 March the points cover 20 to 31 January, the whole of February and 1 to 5 March.
            QDate month(from.year(), from.month(), 1);
            for (; month <= to; month = month.addMonths(1)) {
                const QDate last = std::min(to, month.addMonths(1).addDays(-1));
                revenueTrend.append({QLocale::c().toString(month, QStringLiteral("MMM yyyy")),
                                     revenue(std::max(from, month), last)});
            }
            // For long ranges the daily trend holds the sum for each weekday, Monday first, not an
            // average.
            qint64 perWeekday[7] = {};
            for (QDate d = from; d <= to; d = d.addDays(1))
                perWeekday[d.dayOfWeek() - 1] += bookingsOn(d);
            for (int w = 0; w < 7; ++w)
                dailyTrend.append({QLocale::c().dayName(w + 1, QLocale::ShortFormat), perWeekday[w]});
        }

        QJsonArray testRows;
        const QJsonArray tests = m_seed.value(QLatin1String("tests")).toArray();
        for (int i = 0; i < tests.size(); ++i) {
            const QJsonObject test = tests.at(i).toObject();
            // The test's share of the tests conducted: 10 bookings at two tests each and a weight
            // of 3 out of 4 give 15. Rows are rounded separately, so their sum can differ slightly
            // from the total.
            const qint64 count = rounded(double(totalBookings) * testsPerBooking()
                                         * test.value(QLatin1String("weight")).toDouble() / m_weights);
            const double price = test.value(QLatin1String("price")).toDouble();
            testVolume.append({test.value(QLatin1String("name")).toString(), count});
            // The rank is the position in the seed; nothing is sorted by count here.
            testRows.append(QJsonObject{{QStringLiteral("rank"), i + 1},
                                        {QStringLiteral("name"), test.value(QLatin1String("name"))},
                                        {QStringLiteral("category"), test.value(QLatin1String("category"))},
                                        {QStringLiteral("price"), price},
                                        {QStringLiteral("bookings_count"), count},
                                        {QStringLiteral("revenue"), cents(double(count) * price)}});
        }
        data.insert(QStringLiteral("tests"), testRows);

        QJsonArray doctorRows;
        for (const QJsonValue &v : m_seed.value(QLatin1String("doctors")).toArray()) {
            const QJsonObject doctor = v.toObject();
            const double share = doctor.value(QLatin1String("share")).toDouble();
            // Revenue of 10000, a share of 0.2 and 10 percent commission earn 200. With a paid
            // share of 0.75, 150 is paid and 50 due.
            const double earned = cents(totalRevenue * share * doctor.value(QLatin1String("commission_percent")).toDouble() / 100.0);
            const double paid = cents(earned * doctor.value(QLatin1String("paid_share")).toDouble());
            doctorRows.append(QJsonObject{{QStringLiteral("name"), doctor.value(QLatin1String("name"))},
                                          {QStringLiteral("specialization"), doctor.value(QLatin1String("specialization"))},
                                          {QStringLiteral("clinic"), doctor.value(QLatin1String("clinic"))},
                                          {QStringLiteral("bookings_count"), rounded(double(totalBookings) * share)},
                                          {QStringLiteral("earned"), earned},
                                          {QStringLiteral("paid"), paid},
                                          {QStringLiteral("due"), cents(earned - paid)}});
        }
        data.insert(QStringLiteral("doctors"), doctorRows);

        QJsonArray staffRows;
        for (const QJsonValue &v : m_seed.value(QLatin1String("staff")).toArray()) {
            const QJsonObject member = v.toObject();
            const double share = member.value(QLatin1String("share")).toDouble();
            staffRows.append(QJsonObject{{QStringLiteral("name"), member.value(QLatin1String("name"))},
                                         {QStringLiteral("email"), member.value(QLatin1String("email"))},
                                         {QStringLiteral("role"), member.value(QLatin1String("role"))},
                                         {QStringLiteral("bookings_count"), rounded(double(totalBookings) * share)},
                                         {QStringLiteral("percentage"), rounded(share * 100.0)}});
        }
        data.insert(QStringLiteral("staff"), staffRows);

        QJsonArray stockRows;
        for (const QJsonValue &v : m_seed.value(QLatin1String("stock")).toArray()) {
            QJsonObject item = v.toObject();
            // Stock exactly at its reorder level already counts as low.
            item.insert(QStringLiteral("is_low_stock"), item.value(QLatin1String("current_stock")).toInt()
                                                            <= item.value(QLatin1String("reorder_level")).toInt());
            stockRows.append(item);
        }
        data.insert(QStringLiteral("stock"), stockRows);

        QByteArray dataText = QJsonDocument(data).toJson(QJsonDocument::Compact);
        // Removes the closing brace so that the three ordered trends can follow as further
        // members. The comma that comes next relies on data already having members, which the
        // inserts above ensure.
        dataText.chop(1);
        dataText += ",\"revenue_trend\":" + orderedObject(revenueTrend) + ",\"test_volume_data\":"
            + orderedObject(testVolume) + ",\"daily_bookings_trend\":" + orderedObject(dailyTrend) + '}';
        return "{\"success\":true,\"data\":" + dataText + '}';
    }

    QJsonObject dashboard(const QString &period, QDate from) const
    {
        const QDate today = QDate::currentDate();
        std::tie(from, std::ignore) = clamp(from, today);
        const qint64 total = bookings(from, today);
        // About two fifths of today's bookings wait for a report, plus three older ones when the
        // range began before today: 12 bookings today give 5, or 8 for a longer range. The cap at
        // the total keeps completed bookings from going negative.
        const qint64 pending = std::min(total, rounded(double(bookingsOn(today)) * 0.4) + (from < today ? 3 : 0));

        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime since = from.startOfDay();
        QJsonArray recent;
        for (const QJsonValue &v : m_seed.value(QLatin1String("recent_bookings")).toArray()) {
            QJsonObject booking = v.toObject();
            // The seed stores an age in minutes, which is taken out of the row and replaced by a
            // time, so the list looks recent on whatever day it is asked for.
            const QDateTime created = now.addSecs(-60 * booking.take(QLatin1String("minutes_ago")).toInteger());
            // Shortly after midnight this drops bookings from the evening before: at 01:00, one
            // made 90 minutes ago is not part of today.
            if (created < since)
                continue;
            booking.insert(QStringLiteral("created_at"), created.toString(Qt::ISODate));
            recent.append(booking);
        }

        return QJsonObject{
            {QStringLiteral("period"), period},
            {QStringLiteral("total_patients"), rounded(double(total) * m_seed.value(QLatin1String("patients_per_booking")).toDouble(1.0))},
            {QStringLiteral("tests_conducted"), rounded(double(total) * testsPerBooking())},
            {QStringLiteral("total_revenue"), revenue(from, today)},
            {QStringLiteral("total_bookings"), total},
            {QStringLiteral("completed_bookings"), total - pending},
            {QStringLiteral("pending_reports"), pending},
            {QStringLiteral("recent_bookings"), recent},
        };
    }

private:
    QJsonObject m_seed;
    // Sum of the test weights, the divisor for a test's share.
    double m_weights = 0.0;
    // Average revenue of one booking, before the daily spread.
    double m_avgValue = 0.0;
};

} // namespace

void SampleLab::registerAnalyticsRoutes()
{
    const auto figures = std::make_shared<const SampleFigures>(fixture(QStringLiteral("analytics.json")));

    m_server.onHandler(QStringLiteral("GET"), QStringLiteral("/api/pathology/analytics"), [figures](const RecordedRequest &request) {
        const QUrlQuery query = request.queryItems();
        const QDate today = QDate::currentDate();
        const QString startText = query.queryItemValue(QStringLiteral("start_date"), QUrl::FullyDecoded);
        const QString endText = query.queryItemValue(QStringLiteral("end_date"), QUrl::FullyDecoded);
        // Without dates the range runs from 30 days ago to today, 31 days with both ends, which is
        // just short enough for a daily trend.
        const QDate start = startText.isEmpty() ? today.addDays(-30) : QDate::fromString(startText, Qt::ISODate);
        const QDate end = endText.isEmpty() ? today : QDate::fromString(endText, Qt::ISODate);
        if (!start.isValid() || !end.isValid())
            return refusal(422, QStringLiteral("Dates must be given as YYYY-MM-DD."));
        if (start > end)
            return refusal(422, QStringLiteral("The start date must not be after the end date."));
        // Checked on the dates as asked, before clamping, so a long range is refused even if the
        // laboratory was open for a small part of it.
        if (start.daysTo(end) > 730)
            return refusal(422, QStringLiteral("Choose a range of at most two years."));
        return FakeResponse::raw(200, figures->analytics(start, end), "application/json");
    });

    m_server.onHandler(QStringLiteral("GET"), QStringLiteral("/api/pathology/dashboard"), [figures](const RecordedRequest &request) {
        const QString period = request.queryItems().queryItemValue(QStringLiteral("period"), QUrl::FullyDecoded);
        const QDate today = QDate::currentDate();
        // A missing period reads as empty text and is refused like an unknown one.
        QDate from;
        if (period == QLatin1String("today"))
            from = today;
        else if (period == QLatin1String("month"))
            from = QDate(today.year(), today.month(), 1);
        else if (period == QLatin1String("all"))
            from = figures->openedOn();
        else
            return refusal(422, QStringLiteral("Unknown period."));
        return FakeResponse::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                   {QStringLiteral("data"), figures->dashboard(period, from)}});
    });
}
