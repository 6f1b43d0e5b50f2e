#pragma once
#include "models/DepartmentModel.h"
#include "models/SampleTypeModel.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"

#include <QList>
#include <QString>
#include <optional>

struct OutcomeWords;

// The rules of the catalogue views that need no window: which rows a search lists, what a
// sample type's chip and container read, how a row moves.
namespace CatalogRules {

// Searches compare in lower case and are not trimmed: blanks typed take part.
bool profileListed(const TestPackageModel &profile, const QString &search, std::optional<qint64> masterFilter,
                   const QList<DepartmentModel> &masters);
bool masterListed(const DepartmentModel &master, const QString &search);
bool sampleTypeListed(const SampleTypeModel &type, const QString &search);

// The description of a master, or the standing sentence when the server sent none.
QString masterDescription(const DepartmentModel &master);

// The tone of a sample type's chip, by the first word of blood, urine, swab, serum in its
// name; the page maps it to a theme colour.
enum class SampleTone { Blood, Urine, Swab, Serum, Other };
SampleTone sampleTone(const SampleTypeModel &type);
// The container the sample type names; "---" when it names none (no tube is guessed from
// its name).
QString containerText(const SampleTypeModel &type);
// Tests of the list that use the sample type (each once).
int associatedTests(const SampleTypeModel &type, const QList<TestModel> &tests);
// Tests that use any sample type.
int testsWithSpecimen(const QList<TestModel> &tests);

// What a delete of the entry `name` says: `done` as the view words it ("Formula deleted.").
OutcomeWords deleteWords(const QString &name, const QString &done);
// What a calculation's active switch says. Done says nothing: the switch itself moves when
// the reload brings the stored state.
OutcomeWords switchWords();

// What a price the catalogue did not give reads.
inline const QString kPriceNotKnown = QStringLiteral("Price not known");
// A profile's price to the paisa, not grouped ("₹1250.00"), or kPriceNotKnown.
QString priceText(const Money &price);

// What a test of a profile's list says of its price: its own when it has one above 0, to
// the paisa; else "Included" (paid through the profile) only while the profile's own
// price is known; else "Price not known".
QString profileTestPrice(const TestModel &test, const TestPackageModel &profile);

// A row dragged from `from` and dropped before the slot `to` (counted before it is taken
// out) ends at the slot's place; up and down swap with the neighbour. Out-of-range moves
// change nothing; every function answers whether the order changed.
template <typename T>
bool dropRow(QList<T> &rows, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= rows.size() || to < 0 || to > rows.size())
        return false;
    if (from < to)
        --to;
    if (to == from)
        return false;
    rows.move(from, to);
    return true;
}
template <typename T>
bool moveRowBy(QList<T> &rows, qsizetype at, int step)
{
    const qsizetype to = at + step;
    if (at < 0 || at >= rows.size() || to < 0 || to >= rows.size())
        return false;
    rows.move(at, to);
    return true;
}

} // namespace CatalogRules
