#pragma once
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// One booked test of a report as the result entry shows it.
struct ResultEntryRow {
    qint64 testId = 0;
    QString name;                 // empty when the test has none: shown "---"
    QString unit;                 // empty when the test has none
    // For this patient as the booking's age and gender choose it, or the ranges they leave
    // possible, each with its band (TestModel::resolveNormalRange); "---" when unknown.
    QString range = QStringLiteral("---");
    // The value the server holds, exactly as it holds it; none when nothing is stored.
    std::optional<QString> stored;
    // What the input starts with: the stored value without surrounding blanks, empty for
    // nothing stored and for the server's "pending" placeholder.
    QString prefill;

    bool operator==(const ResultEntryRow &) const = default;
};

// The booked tests of a report with their stored values, read from the report's detail.
struct ResultEntryModel {
    // One row per booked test id, in booked order; a test booked twice keeps the later
    // entry's details. Tests without an id cannot take a value and are left out.
    QList<ResultEntryRow> rows;
    // The detail came from the local copy because the server could not be reached: the
    // values may be out of date, so nothing is saved over them.
    bool offlineCopy = false;
    // The stored results could not be read ("results" present but not a list, or one of
    // them not an object naming its test): nothing is prefilled, and since a save sends a
    // value for every booked test, saving could wipe what is stored, so nothing is saved.
    bool resultsUnreadable = false;

    // `detail` is the detail answer ({"report": {...}}); gender and age are the booking's,
    // for the reference range.
    static std::optional<ResultEntryModel> fromDetail(const QJsonObject &detail, const std::optional<QString> &gender,
                                                      std::optional<qint64> age);

    // The values to send for every row: the typed text without surrounding blanks where the
    // input was changed from its prefill; an untouched input sends back what the server
    // holds (empty where it holds nothing), so that saving never wipes a stored result.
    static QMap<qint64, QString> valuesToSend(const QList<ResultEntryRow> &rows, const QMap<qint64, QString> &typed);

    bool operator==(const ResultEntryModel &) const = default;
};
