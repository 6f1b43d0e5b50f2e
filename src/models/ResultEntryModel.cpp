/*
 * Turns a report's detail answer into the rows of the result entry, and the typed texts back into
 * the values a save sends. Reading first gathers the stored results by test id, then walks the
 * booked tests and joins the two, choosing each reference range on the way. Sending works from
 * those rows: the prefill tells a changed input from an untouched one, and the stored text is what
 * an untouched one gives back.
 */
#include "models/ResultEntryModel.h"

#include "models/FieldRead.h"
#include "models/TestModel.h"

#include <QJsonArray>

namespace {

// The server writes "pending" where nothing has been entered yet.
QString prefillOf(const QString &stored)
{
    // Only the prefill loses the placeholder: for a stored " Pending " the input starts empty,
    // while the row's stored text stays " Pending ".
    const QString value = stored.trimmed();
    return value.compare(QLatin1String("pending"), Qt::CaseInsensitive) == 0 ? QString() : value;
}

QString rangeOf(const QJsonObject &test, const std::optional<QString> &gender, std::optional<qint64> age)
{
    const QJsonValue plain = test.value(QLatin1String("normal_range"));
    const QString fallback = FieldRead::isMissing(plain) || FieldRead::textOf(plain).isEmpty() ? QStringLiteral("---")
                                                                                               : FieldRead::textOf(plain);
    // The plain range stands in twice: when the test cannot be read as a TestModel, and when its
    // ranges resolve to no text.
    const std::optional<TestModel> model = TestModel::fromJson(test);
    if (!model)
        return fallback;
    const QString resolved = model->resolveNormalRange(gender, age);
    return resolved.isEmpty() ? fallback : resolved;
}

} // namespace

std::optional<ResultEntryModel> ResultEntryModel::fromDetail(const QJsonObject &detail, const std::optional<QString> &gender,
                                                             std::optional<qint64> age)
{
    const QJsonValue reportValue = detail.value(QLatin1String("report"));
    // Only a missing report fails the whole read; trouble inside the results sets a flag and the
    // rows are still built.
    if (!reportValue.isObject())
        return std::nullopt;
    const QJsonObject report = reportValue.toObject();

    ResultEntryModel model;
    model.offlineCopy = detail.value(QLatin1String("is_offline_cached")).toBool();

    QMap<qint64, QString> stored;
    // Absent or null: nothing stored yet.
    const QJsonValue results = report.value(QLatin1String("results"));
    // toArray() gives an empty array for any other kind, so without the flag an unreadable value
    // would pass for nothing stored.
    if (!FieldRead::isMissing(results) && !results.isArray())
        model.resultsUnreadable = true;
    for (const QJsonArray items = results.toArray(); const QJsonValue &item : items) {
        const QJsonObject result = item.toObject();
        const std::optional<qint64> id = FieldRead::id(result.value(QLatin1String("test_id")));
        if (!item.isObject() || !id) {
            model.resultsUnreadable = true;
            continue;
        }
        const QJsonValue value = result.value(QLatin1String("result_value"));
        // The last entry for a test wins, a null one included: "5.1" followed by null leaves
        // nothing stored.
        if (FieldRead::isMissing(value))
            stored.remove(*id);
        else
            stored.insert(*id, FieldRead::textOf(value));
    }

    // Maps a test id to its index in rows. Booked ids 7, 9, 7 give two rows, the first holding the
    // details of the third entry.
    QMap<qint64, qsizetype> position;
    for (const QJsonArray items = report.value(QLatin1String("booking")).toObject().value(QLatin1String("tests")).toArray(); const QJsonValue &item : items) {
        const QJsonObject test = item.toObject();
        const std::optional<qint64> id = FieldRead::id(test.value(QLatin1String("id")));
        if (!id)
            continue;
        ResultEntryRow row;
        row.testId = *id;
        const QJsonValue name = test.value(QLatin1String("name"));
        if (!FieldRead::isMissing(name))
            row.name = FieldRead::textOf(name);
        const QJsonValue unit = test.value(QLatin1String("unit"));
        if (!FieldRead::isMissing(unit))
            row.unit = FieldRead::textOf(unit);
        row.range = rangeOf(test, gender, age);
        // One unreadable result holds back all of them, even those already gathered in the map.
        if (!model.resultsUnreadable && stored.contains(*id)) {
            row.stored = stored.value(*id);
            row.prefill = prefillOf(*row.stored);
        }
        if (position.contains(*id))
            model.rows[position.value(*id)] = row;
        else {
            // The size is taken before the append, so it is the index the new row is about to get.
            position.insert(*id, model.rows.size());
            model.rows << row;
        }
    }
    return model;
}

QMap<qint64, QString> ResultEntryModel::valuesToSend(const QList<ResultEntryRow> &rows, const QMap<qint64, QString> &typed)
{
    QMap<qint64, QString> values;
    for (const ResultEntryRow &row : rows) {
        // The comparison comes before trimming, and a test missing from the typed map counts as
        // untouched. With a prefill of "5", typing "5 " is a change and sends "5"; clearing the
        // input sends an empty text.
        const QString text = typed.value(row.testId, row.prefill);
        if (text != row.prefill)
            values.insert(row.testId, text.trimmed());
        else
            values.insert(row.testId, row.stored.value_or(QString()));
    }
    return values;
}
