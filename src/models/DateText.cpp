/*
 * Turns dates and times into the pages' fixed English text, whatever the locale. The overloads
 * taking server text parse it first and hand the result to the QDateTime ones, which check
 * validity, move it to this clock and share dayOf for the day part.
 */
#include "models/DateText.h"

#include "models/FieldRead.h"

#include <QRegularExpression>

namespace DateText {

namespace {

const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const QString unknown = QStringLiteral("---");

// Needs a valid date: an invalid one has month 0, which would index before the start of months.
QString dayOf(const QDate &date)
{
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year());
}

bool dateAlone(const QString &text)
{
    // Matches 2026-03-09 and 20260309 alike.
    static thread_local const QRegularExpression pattern(QStringLiteral("^[0-9]{4}-?[0-9]{2}-?[0-9]{2}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

} // namespace

QDateTime onThisClock(const QDateTime &when) { return when.timeSpec() == Qt::LocalTime ? when : when.toLocalTime(); }

QString day(const QDate &date) { return date.isValid() ? dayOf(date) : unknown; }

QString day(const QDateTime &when)
{
    if (!when.isValid())
        return unknown;
    return dayOf(onThisClock(when).date());
}

QString dayAndTime(const QDateTime &when)
{
    if (!when.isValid())
        return unknown;
    const QDateTime shown = onThisClock(when);
    const QTime t = shown.time();
    // Each half of the day runs 12, then 1 to 11: hour 0 becomes 12 AM, 12 becomes 12 PM and 14
    // becomes 2 PM.
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1, %2:%3 %4")
        .arg(dayOf(shown.date()))
        .arg(hour)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString day(const QString &serverText)
{
    const std::optional<QDateTime> when = FieldRead::parseIsoTime(serverText);
    return when ? day(*when) : unknown;
}

QString dayAndTime(const QString &serverText)
{
    const std::optional<QDateTime> when = FieldRead::parseIsoTime(serverText);
    if (!when)
        return unknown;
    return dateAlone(serverText) ? day(*when) : dayAndTime(*when);
}

} // namespace DateText
