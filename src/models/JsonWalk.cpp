#include "models/JsonWalk.h"

#include <charconv>

namespace JsonWalk {

// Plain decimal text ("450", "123.50"): the number QString::toDouble reads from it, both
// being correctly rounded. Anything else (blanks, signs, exponents, leading zeros, other
// digits) is left to QString::toDouble itself.
std::optional<double> plainDecimal(std::string_view text)
{
    if (text.empty() || text.size() > 24 || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (text[0] == '0' && i > 1)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != '.' || i + 1 == text.size())
            return std::nullopt;
        for (size_t j = i + 1; j < text.size(); ++j)
            if (text[j] < '0' || text[j] > '9')
                return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

namespace {

// QDateTime(date, time, Qt::LocalTime), the one made earlier in this answer when there is one.
QDateTime localTime(QDate date, QTime time)
{
    const qint64 day = date.toJulianDay();
    const int msecs = time.msecsSinceStartOfDay();
    auto &locals = textTable().locals;
    TextTable::Local &slot = locals[size_t(day + qint64(msecs / 1000) * 7919) % locals.size()];
    if (slot.msecs != msecs || slot.day != day)
        slot = TextTable::Local{day, msecs, QDateTime(date, time, Qt::LocalTime)};
    return slot.time;
}

} // namespace

// FieldRead::parseIsoTime, quick for the forms the server writes ("2026-03-14T09:30:00Z",
// with or without a fraction and the "Z", a blank for the "T", or "2026-03-14" alone); any
// other text goes through the full reader.
std::optional<QDateTime> isoTimeOf(std::string_view text)
{
    const auto digits = [&](size_t at, size_t count, int &value) {
        value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (i >= text.size() || text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour = 0, minute = 0, second = 0;
    const bool dated = text.size() >= 10 && digits(0, 4, year) && text[4] == '-' && digits(5, 2, month)
        && text[7] == '-' && digits(8, 2, day);
    if (dated && text.size() == 10) {
        const QDate date(year, month, day);
        return date.isValid() ? std::optional<QDateTime>(localTime(date, QTime(0, 0))) : std::nullopt;
    }
    const bool shaped = dated && text.size() >= 19 && (text[10] == 'T' || text[10] == ' ') && digits(11, 2, hour)
        && text[13] == ':' && digits(14, 2, minute) && text[16] == ':' && digits(17, 2, second);
    size_t at = 19;
    int msec = 0;
    if (shaped && at < text.size() && text[at] == '.') {
        ++at;
        const size_t start = at;
        int scale = 100;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (at - start < 3)
                msec += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start)
            return FieldRead::parseIsoTime(qstr(text));
    }
    bool utc = false;
    if (shaped && at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        utc = true;
        ++at;
    }
    if (!shaped || at != text.size())
        return FieldRead::parseIsoTime(qstr(text));
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return utc ? QDateTime(date, time, Qt::UTC) : localTime(date, time);
}

} // namespace JsonWalk
