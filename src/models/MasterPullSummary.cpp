/*
 * Turns the body of a pull's answer into the text of the result dialog: first the message, then
 * one line per kind of entry in the order of the table below. A missing message gets a stock
 * sentence and a missing count reads 0, so a sparse answer still gives a full summary.
 */
#include "models/MasterPullSummary.h"

#include "models/FieldRead.h"

MasterPullSummary MasterPullSummary::fromAnswer(const QJsonObject &body)
{
    MasterPullSummary summary;
    const QJsonValue message = body.value(QLatin1String("message"));
    summary.message = FieldRead::isMissing(message)
                          ? QStringLiteral("All Test Management data refreshed successfully from Super Admin!")
                          : FieldRead::textOf(message);
    const QJsonValue stats = body.value(QLatin1String("stats"));
    // Lines stay empty here, which differs from an empty "stats" object: that one gives four lines
    // of zeros.
    if (!stats.isObject())
        return summary;
    const QJsonObject counts = stats.toObject();
    const auto count = [&counts](const char *key) {
        const QJsonValue value = counts.value(QLatin1String(key));
        return FieldRead::isMissing(value) ? QStringLiteral("0") : FieldRead::textOf(value);
    };
    // Labels and keys differ for two kinds: Test Masters are counted under departments_ and
    // Formulas under calculations_. With tests_added 3 and no tests_updated, the first line reads
    // "3 added, 0 refreshed".
    const struct {
        const char *label;
        const char *added;
        const char *updated;
    } kinds[] = {
        {"Tests", "tests_added", "tests_updated"},
        {"Profiles", "profiles_added", "profiles_updated"},
        {"Test Masters", "departments_added", "departments_updated"},
        {"Formulas", "calculations_added", "calculations_updated"},
    };
    for (const auto &kind : kinds)
        summary.lines.append({QString::fromLatin1(kind.label),
                              count(kind.added) + QStringLiteral(" added, ") + count(kind.updated) + QStringLiteral(" refreshed")});
    return summary;
}
