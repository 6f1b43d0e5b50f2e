#include "models/ListTextRead.h"
#include "models/RecordWalks.h"

#include <QJsonDocument>

// The readers of whole answers, as one copy of the walk runs them (ListTextRead.h says what
// each answers; ListTextRead.cpp picks the copy).
QUILLON_WALK_BEGIN

namespace {

using ListTextRead::Outcome;
using ListTextRead::Result;

// How one element of a list is read: into a default record, `readable` false where the
// record's fromJson turns the object away.
template <typename Record>
using ReadElement = bool (*)(od::object object, Record &row, bool &readable, Walk &w);

// What becomes of an element that is not a readable record object.
struct BadElement {
    // Left out, the rest kept (the order lists).
    static BadElement leftOut() { return {}; }
    // The whole list cannot be read: `spoilt` turns true (the catalogue, the staff list).
    static BadElement spoils(bool &spoilt) { return {&spoilt}; }

    bool *spoilt = nullptr;
};

// The elements of a list, each read by `read` into a row of its own; a bad element's row
// is never kept, and `bad` says what else it does.
template <typename Record, typename ReadElement>
bool readableRows(od::array array, QList<Record> &rows, size_t first, Walk &w, ReadElement read,
                  BadElement bad = BadElement::leftOut())
{
    bool sized = false;
    for (auto item : array) {
        od::value element;
        od::json_type type;
        if (item.get(element) || element.type().get(type))
            return w.stop();
        if (type != od::json_type::object) {
            if (bad.spoilt)
                *bad.spoilt = true;
            if (!skip(element, w))
                return false;
            continue;
        }
        od::object object;
        bool readable = false;
        const char *at = element.raw_json_token().data();
        if (!w.roomBelow() || element.get_object().get(object) || !read(object, rows.emplaceBack(), readable, w))
            return w.stop();
        if (!readable) {
            rows.removeLast();
            if (bad.spoilt)
                *bad.spoilt = true;
        } else if (!sized) {
            sized = true;
            roomForRest(rows, at, w, first);
        }
    }
    fitRows(rows);
    return true;
}

// The list under a catalogue answer's "data": the value itself, or the "data" of a paged
// object. `list` turns true when an array was found; `listFrom` and `listSize` place its text.
template <typename Record>
bool catalogueData(od::value v, Text &text, bool &list, QList<Record> &rows, bool &spoilt, size_t &listFrom,
                   size_t &listSize, Walk &w, ReadElement<Record> read)
{
    od::json_type type;
    if (v.type().get(type))
        return w.stop();
    list = false;
    rows.clear();
    spoilt = false;
    if (type == od::json_type::array) {
        const size_t start = text.offsetOf(v);
        od::array array;
        if (v.get_array().get(array)
            || !readableRows(array, rows, text.rowsFirst<Record>(), w, read, BadElement::spoils(spoilt)))
            return w.stop();
        size_t end = text.offsetHere();
        while (end > start && text.data()[end - 1] != ']')
            --end;
        listFrom = start;
        listSize = end - start;
        list = true;
        return true;
    }
    if (type != od::json_type::object)
        return skip(v, w);
    od::object paged;
    if (v.get_object().get(paged))
        return w.stop();
    return members(paged, w, [&](std::string_view key, od::value inner) {
        if (key != "data")
            return skip(inner, w);
        od::json_type innerType;
        if (inner.type().get(innerType))
            return w.stop();
        if (innerType == od::json_type::array)
            return catalogueData(inner, text, list, rows, spoilt, listFrom, listSize, w, read);
        // A null "data" inside leaves the paged object itself, which is no list.
        list = false;
        rows.clear();
        spoilt = false;
        return skip(inner, w);
    });
}

// A list answer by the catalogue's rule: {"success": true, "data": [...]} or, paged,
// {"data": {"data": [...]}}.
template <typename Record>
Result<Record> catalogueAnswer(const QByteArray &answer, ReadElement<Record> read)
{
    Result<Record> result;
    Text text(answer);
    od::object top;
    if (!text.ok || text.doc.get_object().get(top))
        return result;
    Walk w(text.doc);
    bool success = false;
    bool list = false;
    bool spoilt = false;
    QList<Record> rows;
    size_t listFrom = 0;
    size_t listSize = 0;
    const bool walked = members(top, w, [&](std::string_view key, od::value v) {
        if (key == "success") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            success = s.kind == Scalar::Bool && s.flag;
            return true;
        }
        if (key == "data")
            return catalogueData(v, text, list, rows, spoilt, listFrom, listSize, w, read);
        return skip(v, w);
    });
    if (!walked || w.undecided || !text.atEnd())
        return result;
    if (!success || !list) {
        result.outcome = Outcome::NoList;
        return result;
    }
    result.outcome = spoilt ? Outcome::UnreadableElement : Outcome::Rows;
    if (!spoilt) {
        result.rows = std::move(rows);
        result.listFrom = qsizetype(listFrom);
        result.listSize = qsizetype(listSize);
    }
    return result;
}


Result<TestModel> catalogueTests(const QByteArray &answer)
{
    return catalogueAnswer<TestModel>(answer, &readTest);
}

Result<DoctorModel> doctors(const QByteArray &answer)
{
    return catalogueAnswer<DoctorModel>(answer, &readDoctorListing);
}

Result<TestModel> testArray(const QByteArray &bytes)
{
    Result<TestModel> result;
    Text text(bytes);
    od::array array;
    if (!text.ok || text.doc.get_array().get(array))
        return result;
    Walk w(text.doc);
    bool spoilt = false;
    QList<TestModel> rows;
    const bool walked = readableRows(array, rows, text.rowsFirst<TestModel>(), w, &readTest, BadElement::spoils(spoilt));
    if (!walked || w.undecided || !text.atEnd())
        return result;
    result.outcome = spoilt ? Outcome::UnreadableElement : Outcome::Rows;
    if (!spoilt)
        result.rows = std::move(rows);
    return result;
}

Result<BookingModel> bookings(const QByteArray &answer)
{
    Result<BookingModel> result;
    Text text(answer);
    od::object top;
    if (!text.ok || text.doc.get_object().get(top))
        return result;
    Walk w(text.doc);
    bool list = false;
    QList<BookingModel> rows;
    const bool walked = members(top, w, [&](std::string_view key, od::value v) -> bool {
        if (key != "data")
            return skip(v, w);
        rows.clear();
        list = false;
        od::json_type type;
        if (v.type().get(type))
            return w.stop();
        // A list wrapped once more ({"data": {"bookings": [...]}}) is read the usual way.
        if (type == od::json_type::object)
            return w.stop();
        if (type != od::json_type::array)
            return skip(v, w);
        od::array array;
        if (v.get_array().get(array))
            return w.stop();
        list = true;
        return readableRows(array, rows, text.rowsFirst<BookingModel>(), w,
                            [](od::object o, BookingModel &b, bool &readable, Walk &walk) {
                                return readBooking(o, b, readable, walk);
                            });
    });
    if (!walked || w.undecided || !text.atEnd())
        return result;
    result.outcome = list ? Outcome::Rows : Outcome::NoList;
    if (list)
        result.rows = std::move(rows);
    return result;
}

// The list of a reports or invoices answer as their calls read it in the common case: an
// object whose "data" is the list, with its "stats" object beside it. Any other shape
// (no "data", a list wrapped once more, "success" false) is Undecided and read the usual
// way. `readElement(object, row, readable, walk)` reads one element.
template <typename Record, typename ReadElement>
Result<Record> statsList(const QByteArray &answer, ReadElement readElement)
{
    Result<Record> result;
    Text text(answer);
    od::object top;
    if (!text.ok || text.doc.get_object().get(top))
        return result;
    Walk w(text.doc);
    bool list = false;
    QList<Record> rows;
    std::optional<QByteArray> statsText;
    bool statsObject = true; // absent stats read as none
    const bool walked = members(top, w, [&](std::string_view key, od::value v) -> bool {
        od::json_type type;
        if (v.type().get(type))
            return w.stop();
        if (key == "success") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            return !(s.kind == Scalar::Bool && !s.flag) || w.stop();
        }
        if (key == "stats") {
            statsText.reset();
            statsObject = type == od::json_type::object;
            if (!statsObject)
                return skip(v, w);
            const size_t start = text.offsetOf(v);
            if (!skip(v, w))
                return false;
            size_t end = text.offsetHere();
            while (end > start && text.data()[end - 1] != '}')
                --end;
            statsText = QByteArray(text.data() + start, qsizetype(end - start));
            return true;
        }
        if (key != "data")
            return skip(v, w);
        rows.clear();
        list = false;
        if (type != od::json_type::array)
            return w.stop();
        od::array array;
        if (v.get_array().get(array))
            return w.stop();
        list = true;
        return readableRows(array, rows, text.rowsFirst<Record>(), w, readElement);
    });
    if (!walked || w.undecided || !text.atEnd() || !list)
        return result;
    if (!statsObject) {
        result.stats.reset();
    } else if (statsText) {
        // A few counts: the usual decoder reads them, so they mean what they always meant.
        QJsonParseError error;
        const QJsonDocument stats = QJsonDocument::fromJson(*statsText, &error);
        if (error.error != QJsonParseError::NoError || !stats.isObject())
            return result;
        result.stats = stats.object();
    }
    result.outcome = Outcome::Rows;
    result.rows = std::move(rows);
    return result;
}

Result<ReportModel> reports(const QByteArray &answer)
{
    return statsList<ReportModel>(answer, [](od::object object, ReportModel &row, bool &readable, Walk &w) {
        return readReport(object, row, readable, w);
    });
}

Result<InvoiceModel> invoices(const QByteArray &answer)
{
    return statsList<InvoiceModel>(answer, [](od::object object, InvoiceModel &row, bool &readable, Walk &w) {
        return readInvoice(object, row, readable, w);
    });
}

Result<FinancialsModel> financials(const QByteArray &answer)
{
    Result<FinancialsModel> result;
    Text text(answer);
    od::object top;
    if (!text.ok || text.doc.get_object().get(top))
        return result;
    Walk w(text.doc);
    bool success = false;
    bool data = false;
    FinancialsModel model;
    const bool walked = members(top, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "success") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            success = s.kind == Scalar::Bool && s.flag;
            return true;
        }
        if (key != "data")
            return skip(v, w);
        model = FinancialsModel();
        od::json_type type;
        if (v.type().get(type))
            return w.stop();
        data = type == od::json_type::object;
        if (!data)
            return skip(v, w);
        od::object object;
        if (!w.roomBelow() || v.get_object().get(object))
            return w.stop();
        return readFinancialsData(object, model, w);
    });
    if (!walked || w.undecided || !text.atEnd() || !success || !data)
        return result;
    result.outcome = Outcome::Rows;
    result.rows.append(std::move(model));
    return result;
}

Result<StaffDirectory::Answer> staff(const QByteArray &answer)
{
    Result<StaffDirectory::Answer> result;
    Text text(answer);
    od::object top;
    if (!text.ok || text.doc.get_object().get(top))
        return result;
    Walk w(text.doc);
    bool success = false;
    // Whether each list came, and read; the last of a key given twice counts.
    bool staffReadable = true;
    bool permissionsReadable = true;
    StaffDirectory::Answer read;
    const bool walked = members(top, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "success") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            success = s.kind == Scalar::Bool && s.flag;
            return true;
        }
        if (key == "all_permissions") {
            Scalar::Kind kind = Scalar::Missing;
            QList<PermissionModel> permissions;
            if (!permissionList(v, kind, permissions, permissionsReadable, w, text.rowsFirst<PermissionModel>()))
                return false;
            read.permissions.reset();
            if (kind == Scalar::Array)
                read.permissions = std::move(permissions);
            return true;
        }
        if (key != "data")
            return skip(v, w);
        read.staff.reset();
        staffReadable = true;
        od::json_type type;
        if (v.type().get(type))
            return w.stop();
        if (type != od::json_type::array)
            return skip(v, w);
        od::array array;
        if (!w.roomBelow() || v.get_array().get(array))
            return w.stop();
        QList<StaffModel> rows;
        bool spoilt = false;
        if (!readableRows(array, rows, text.rowsFirst<StaffModel>(), w, &readStaffAccount, BadElement::spoils(spoilt)))
            return false;
        staffReadable = !spoilt;
        read.staff = std::move(rows);
        return true;
    });
    const bool readable = staffReadable && permissionsReadable;
    // A failure, or an answer StaffDirectory::readBody turns away, is read the usual way,
    // which says why.
    if (!walked || w.undecided || !text.atEnd() || !success || !readable)
        return result;
    result.outcome = Outcome::Rows;
    result.rows.append(std::move(read));
    return result;
}

} // namespace

QUILLON_WALK_END

const ListTextRead::Kernel ListTextRead::Kernels::QUILLON_WALK_KERNEL = {
    QUILLON_WALK_NAME,
    &JsonWalk::QUILLON_WALK_KERNEL::catalogueTests,
    &JsonWalk::QUILLON_WALK_KERNEL::testArray,
    &JsonWalk::QUILLON_WALK_KERNEL::doctors,
    &JsonWalk::QUILLON_WALK_KERNEL::bookings,
    &JsonWalk::QUILLON_WALK_KERNEL::reports,
    &JsonWalk::QUILLON_WALK_KERNEL::invoices,
    &JsonWalk::QUILLON_WALK_KERNEL::financials,
    &JsonWalk::QUILLON_WALK_KERNEL::staff,
};
