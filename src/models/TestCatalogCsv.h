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
// one beginning with the apostrophe that guards such a value, led by an apostrophe.
QString escapeCell(const QString &value);
// The export: the heading line and one line per test, each ended by a line feed. Every
// column holds the test's own value; the cost is its price with two decimals.
QString exportText(const QList<TestModel> &tests);

// The cells of one record, by the quoting rules of escapeCell read backwards: a doubled
// quote inside quotes is one quote, a comma or line break inside quotes stays in the
// cell, blanks outside quotes are trimmed, and the apostrophe the export put before a
// value is taken off again.
QStringList splitRecord(const QString &record);
// The text cut into records at the line feeds that stand outside quotes; a carriage
// return before a line feed goes, and blank records are left out.
QStringList records(const QString &text);

// One test to import.
struct ImportRow {
    QString department;
    QString testProfile;
    QString name;
    QString shortName;
    QString code;
    QString priceText;            // as written
    std::optional<double> price;  // none: the price cannot be read, and the row is not sent
    QString unit;
    QString normalRange;

    bool valid() const { return price.has_value(); }
    // The JSON the import route takes (only for a valid row).
    QJsonObject toJson() const;
    bool operator==(const ImportRow &) const = default;
};

// The price as written, or none when it cannot be read: blanks, thousands commas and a
// leading rupee sign, "Rs" or "INR" are allowed around a plain decimal number; an empty
// or absent price is 0.
std::optional<double> readPrice(const QString &text);

// The rows of pasted or exported text. A record with an empty first cell is skipped, as
// is the heading row (3 cells at least, the first naming the test master and the third
// the test name). Short records are read by their cell count.
QList<ImportRow> parse(const QString &text);
QJsonArray toJson(const QList<ImportRow> &rows);

} // namespace TestCatalogCsv
