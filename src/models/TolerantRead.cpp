/*
 * Reads single fields of a JSON object without failing on odd input: each reader first folds null
 * and missing into one undefined value, then converts what is left through the JsonRead helpers.
 * What cannot be converted comes back as nullopt, or as the caller's fallback in the plain
 * variants. Times go through their text form into parseIsoTime, which can also be called on its
 * own.
 */
#include "models/TolerantRead.h"

#include "models/JsonRead.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace TolerantRead {

namespace {
QJsonValue present(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return JsonRead::isMissing(value) ? QJsonValue(QJsonValue::Undefined) : value;
}
} // namespace

QString text(const QJsonObject &json, const char *key, const QString &fallback)
{
    const QJsonValue value = present(json, key);
    return value.isUndefined() ? fallback : JsonRead::textOf(value);
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue value = present(json, key);
    if (value.isUndefined())
        return std::nullopt;
    return JsonRead::textOf(value);
}

std::optional<qint64> optionalInteger(const QJsonObject &json, const char *key)
{
    // JsonRead::integer gives the text of a whole-valued number without its fraction,
    // so a number with a real fraction is turned away here first.
    const QJsonValue value = present(json, key);
    // A number such as 12.5 ends here as absent; text values skip this test and go straight to the
    // parser below.
    if (value.isDouble() && !JsonRead::strictInteger(value))
        return std::nullopt;
    return JsonRead::integer(value);
}

qint64 integer(const QJsonObject &json, const char *key, qint64 fallback)
{
    return optionalInteger(json, key).value_or(fallback);
}

std::optional<double> optionalDecimal(const QJsonObject &json, const char *key)
{
    return JsonRead::number(present(json, key));
}

std::optional<QDateTime> optionalTime(const QJsonObject &json, const char *key)
{
    const QJsonValue value = present(json, key);
    if (value.isUndefined())
        return std::nullopt;
    return parseIsoTime(JsonRead::textOf(value));
}

std::optional<QDateTime> parseIsoTime(const QString &text)
{
    // Groups 1 to 3 hold the date, 4 to 7 hour, minute, second and fraction, 8 the whole zone, 9
    // to 11 an offset's sign, hours and minutes. The zone sits inside the time part, so a date
    // followed by a zone alone does not match.
    static const QRegularExpression pattern(QStringLiteral(
        "^([0-9]{4})-?([0-9][0-9])-?([0-9][0-9])"
        "(?:[ T]([0-9][0-9])(?::?([0-9][0-9])(?::?([0-9][0-9])(?:[.,]([0-9]+))?)?)?"
        "( ?[zZ]| ?([-+])([0-9][0-9])(?::?([0-9][0-9]))?)?)?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;

    // The pattern checks only digit counts, so a month 13 or a 30 February is caught here.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    int msec = 0;
    // Cut or padded to three digits: ".5" gives 500 ms and ".123456" gives 123.
    if (m.hasCaptured(7))
        msec = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(m.hasCaptured(4) ? m.captured(4).toInt() : 0, m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
    if (!time.isValid())
        return std::nullopt;

    if (!m.hasCaptured(8))
        return QDateTime(date, time, Qt::LocalTime);

    int offsetSeconds = 0;
    if (m.hasCaptured(9)) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.hasCaptured(11) ? m.captured(11).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    // Local time minus its offset is UTC: 14:30+05:30 has 19800 seconds and becomes 09:00 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

} // namespace TolerantRead
