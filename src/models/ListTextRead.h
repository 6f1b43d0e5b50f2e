#pragma once
#include "models/BookingModel.h"
#include "models/DoctorModel.h"
#include "models/FinancialsModel.h"
#include "models/InvoiceModel.h"
#include "models/ReportModel.h"
#include "models/StaffDirectory.h"
#include "models/TestModel.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Readers of the large list answers (the test catalogue, the bookings, reports, invoices,
// doctors and staff lists) that walk the answer text once, straight into records, without
// building a QJsonDocument.
//
// They read every record exactly as its fromJson reads the decoded object. Where the text
// holds something they do not read themselves (a value kept as JSON, an object where text
// is wanted, a number or string the two decoders could take differently, text that is not
// JSON, lists and objects nested deeper than JsonWalk::kDepthLimit) they answer Undecided, and the caller reads the answer the usual way: the outcome
// is then the usual one by construction, failures included. Answers as the server writes
// them are never Undecided.
namespace ListTextRead {

enum class Outcome {
    Rows,               // the rows of a list answer
    NoList,             // not a list answer: not JSON, not an object, no list under "data"
    UnreadableElement,  // a list with an element that is no readable record
    Undecided,          // read it through QJsonDocument
};

template <typename Record>
struct Result {
    Outcome outcome = Outcome::Undecided;
    QList<Record> rows;
    // Where the list's own JSON text stands in the answer (catalogue answers only); the
    // caller cuts it out when it keeps a copy, so that reading does not copy it.
    qsizetype listFrom = 0;
    qsizetype listSize = 0;
    // The answer's "stats" (reports and invoices answers only): nothing when there is none
    // or it is not an object (counts not given are not known, never 0).
    std::optional<QJsonObject> stats;
};

// A tests list answer: {"success": true, "data": [...]} or, paged, {"data": {"data": [...]}}.
// Rows only when every element is an object that TestModel::fromJson reads.
Result<TestModel> catalogueTests(const QByteArray &answer);
// A JSON array of test objects (the local copy of the catalogue), by the same rule.
Result<TestModel> testArray(const QByteArray &text);
// A doctors list answer, by the catalogue's rule, each element as
// DoctorModel::fromListingJson reads it.
Result<DoctorModel> doctors(const QByteArray &answer);

// A bookings list answer: the list under "data". Elements that are not objects or that
// BookingModel::fromJson turns away are left out; "data" missing, null or of another
// kind is NoList.
Result<BookingModel> bookings(const QByteArray &answer);

// A reports or invoices list answer as the server writes it: an object whose "data" is the
// list, with "stats" beside it. Elements that are not objects, or that the record's
// fromJson turns away, are left out; the booking inside a report is read as the bookings
// list reads its rows. Only Rows or Undecided: any other shape (no "data", a list wrapped
// once more, "success" false) is read the usual way.
Result<ReportModel> reports(const QByteArray &answer);
Result<InvoiceModel> invoices(const QByteArray &answer);

// A financials answer ({"success": true, "data": {totals, "incomes": [...], "expenses": [...]}})
// as FinancialsModel::fromBody reads it: Rows with the one model in `rows`, or Undecided
// for any other shape.
Result<FinancialsModel> financials(const QByteArray &answer);

// A staff list answer ({"success": true, "data": [accounts], "all_permissions": [...]}) as
// StaffDirectory::readBody reads its body: Rows with the one answer in `rows`, or Undecided
// for an answer that is no success or that readBody turns away.
Result<StaffDirectory::Answer> staff(const QByteArray &answer);

// The simdjson kernels the readers run here: the copy of the walk over the text in use (one
// is compiled per kernel, and the one this computer runs best is chosen when first needed),
// and the kernel the library chose on this computer for finding the text's structure.
QString kernels();

// The copies of the walk compiled in that this computer can run, by simdjson's names of
// their kernels ("haswell", "fallback"), the quickest first.
QStringList walkKernels();
// Has every reader walk with the named copy from now on (tests and benchmarks compare
// them): false, and nothing changed, when that copy is not compiled in or this computer
// cannot run it. An empty name returns to the copy chosen for this computer.
bool useWalkKernel(const QString &name);

// The readers of whole answers as one compiled copy of the walk runs them
// (models/JsonWalkKernel.h, each copy in ListTextWalk.cpp): the functions above call the
// copy in use.
struct Kernel {
    // simdjson's name of the kernel the copy was compiled for.
    const char *name;
    Result<TestModel> (*catalogueTests)(const QByteArray &answer);
    Result<TestModel> (*testArray)(const QByteArray &text);
    Result<DoctorModel> (*doctors)(const QByteArray &answer);
    Result<BookingModel> (*bookings)(const QByteArray &answer);
    Result<ReportModel> (*reports)(const QByteArray &answer);
    Result<InvoiceModel> (*invoices)(const QByteArray &answer);
    Result<FinancialsModel> (*financials)(const QByteArray &answer);
    Result<StaffDirectory::Answer> (*staff)(const QByteArray &answer);
};

namespace Kernels {
// The front end simdjson.h compiles for the build's baseline: every computer runs it.
extern const Kernel builtin;
// The AVX2 copy, compiled where QUILLON_WALK_HASWELL is defined.
extern const Kernel haswell;
} // namespace Kernels

} // namespace ListTextRead
