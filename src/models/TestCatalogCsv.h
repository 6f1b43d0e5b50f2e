#pragma once
#include "models/TestModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The 16-column comma-separated layout of the tests catalogue: what the export writes and
// the import reads back.
namespace TestCatalogCsv {

// "Test Master (Department),Test Profile,...,Interpretation"
QString headingLine();
// The three rows "Load Sample Template" puts into the paste field.
QString sampleTemplate();

// One cell as the export writes it: always between double quotes, inner quotes doubled,
// and a value a spreadsheet would run as a formula (one beginning with =, +, - or @), or
// one beginning with the apostrophe that guards such a value, led by an apostrophe. A
// line break inside the value becomes a blank, so that every record keeps to one line.
QString escapeCell(const QString &value);
// The export: the heading line and one line per test, each ended by a line feed. Every
// column holds the test's own value; the cost is its price with two decimals.
QString exportText(const QList<TestModel> &tests);

// The cells of one record, by the quoting rules of escapeCell read backwards: a doubled
// quote inside quotes is one quote, a comma inside quotes stays in the cell, blanks
// outside quotes are trimmed, and the apostrophe the export put before a value is taken
// off again. A quote out of place is read leniently here; parse marks such a row.
QStringList splitRecord(const QString &record);
// The text cut into records at every line feed: a record is one line, whatever quotes it
// holds. A carriage return before a line feed goes, and blank records are left out.
QStringList records(const QString &text);

// One test to import.
struct ImportRow {
    QString department;
    QString testProfile;
    QString name;
    QString shortName;
    QString code;
    QString priceText;            // as written
    Money price;                  // not known: the price cannot be read
    QString unit;
    QString normalRange;
    // False when a double quote stands out of place on the line (one left open, one
    // inside a bare cell, text after a closing one): the cells above are a guess then.
    bool cellsRead = true;

    // Only a valid row is sent.
    bool valid() const { return cellsRead && price.known(); }
    // The JSON the import route takes (only for a valid row).
    QJsonObject toJson() const;
    bool operator==(const ImportRow &) const = default;
};

// The price as written, not known when it cannot be read or is past what money can be:
// blanks, thousands commas and a leading rupee sign, "Rs" or "INR" are allowed around a
// plain decimal number. An empty cell is 0: a test the laboratory prices later.
Money readPrice(const QString &text);

// The rows of pasted or exported text, one per line. A record with an empty first cell is
// skipped, as is the heading row (3 cells at least, the first naming the test master and
// the third the test name). Short records are read by their cell count.
QList<ImportRow> parse(const QString &text);
// The valid rows only: a row that is not valid never goes out with a made-up price.
QJsonArray toJson(const QList<ImportRow> &rows);

} // namespace TestCatalogCsv
