/*
 * Helps route handlers build success and refusal answers, find ids in paths and rows, and read
 * texts and numbers from loosely typed JSON.
 */
#include "SampleLabRoutes.h"

#include "FakeLabServer.h"

#include <algorithm>

namespace SampleLabRoutes {

QJsonObject message(bool success, const QString &text) { return QJsonObject{{"success", success}, {"message", text}}; }

FakeResponse refused(int status, const QString &text) { return FakeResponse::json(status, message(false, text)); }

// The leading slash yields an empty first part, so in /api/pathology/reports/7 the id is at index
// 4.
qint64 idAt(const RecordedRequest &r, int index)
{
    const QStringList parts = r.path.split(QLatin1Char('/'));
    bool ok = false;
    const qint64 id = index < parts.size() ? parts[index].toLongLong(&ok) : -1;
    return ok ? id : -1;
}

// No rows give 0, so one above the result is unused even for an empty list.
qint64 maxId(const QList<QJsonObject> &rows)
{
    qint64 top = 0;
    for (const auto &row : rows)
        top = std::max<qint64>(top, row.value("id").toInteger());
    return top;
}

qsizetype indexOfId(const QList<QJsonObject> &rows, qint64 id)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].value("id").toInteger() == id)
            return i;
    return -1;
}

QString trimmedText(const QJsonObject &body, const char *key) { return body.value(QLatin1String(key)).toString().trimmed(); }

std::optional<double> number(const QJsonValue &value)
{
    // A number may also arrive as text: " 12.5 " gives 12.5, while null or blank text gives no
    // value.
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace SampleLabRoutes
