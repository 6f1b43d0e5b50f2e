#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct FakeResponse;
struct RecordedRequest;

// What the sample laboratory's areas share in their route handlers: the JSON replies,
// ids read from the path, look-ups in rows kept in memory and the reading of sent fields.
namespace SampleLabRoutes {

QJsonObject message(bool success, const QString &text);
// A refusal with the given status and message.
FakeResponse refused(int status, const QString &text);

// The id at a fixed place of the path ("", "api", "pathology", area, id); -1 when it is
// missing or not a number.
qint64 idAt(const RecordedRequest &r, int index);

// The highest "id" of the rows, or 0.
qint64 maxId(const QList<QJsonObject> &rows);
// Where the row with this "id" stands, or -1.
qsizetype indexOfId(const QList<QJsonObject> &rows, qint64 id);

QString trimmedText(const QJsonObject &body, const char *key);
// A number sent as a JSON number or as text; nothing for words.
std::optional<double> number(const QJsonValue &value);

} // namespace SampleLabRoutes
