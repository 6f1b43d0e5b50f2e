#pragma once
#include "models/BookingModel.h"
#include "models/TestModel.h"

#include <QByteArray>
#include <QList>

// Readers of the large list answers (the test catalogue, the bookings list) that walk the
// answer text once, straight into records, without building a QJsonDocument.
//
// They read every record exactly as its fromJson reads the decoded object. Where the text
// holds something they do not read themselves (a value kept as JSON, an object where text
// is wanted, a number or string the two decoders could take differently, text that is not
// JSON) they answer Undecided, and the caller reads the answer the usual way: the outcome
// is then the usual one by construction, failures included. Answers as the server writes
// them are never Undecided.
namespace ListTextRead {

enum class Outcome {
    Rows,               // the rows of a list answer
    NoList,             // not a list answer: not JSON, not an object, no list under "data";
                        // also an answer that nests too deep to be read (see ListTextRead.cpp)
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
};

// A tests list answer: {"success": true, "data": [...]} or, paged, {"data": {"data": [...]}}.
// Rows only when every element is an object that TestModel::fromJson reads.
Result<TestModel> catalogueTests(const QByteArray &answer);
// A JSON array of test objects (the local copy of the catalogue), by the same rule.
Result<TestModel> testArray(const QByteArray &text);

// A bookings list answer: the list under "data". Elements that are not objects or that
// BookingModel::fromJson turns away are left out; "data" missing, null or of another
// kind is NoList.
Result<BookingModel> bookings(const QByteArray &answer);

} // namespace ListTextRead
