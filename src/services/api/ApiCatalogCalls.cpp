/*
 * Loads, changes and imports the test catalogue and its master data over HTTP. The plain test load
 * goes from the server's list to the stored copy and then to a built-in table, and it renews the
 * copy only from a list that was read in full; the filtered test load reports its failure instead.
 * Every write ends in a WriteOutcome. Most take ApiRequest's judgement of the reply as it is,
 * while the two reorderings and the master pull also look in the body for the server's own
 * confirmation.
 */
#include "services/api/ApiCatalogCalls.h"

#include "models/RecordId.h"

#include "models/FieldRead.h"
#include "services/StorageService.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCatalog, "quillon.api.catalog")

namespace {

// `resource` comes without a slash at its end: "/pathology/tests" and an id with the text 12 give
// "/pathology/tests/12".
QString itemPath(const char *resource, RecordId id)
{
    return QLatin1String(resource) + QLatin1Char('/') + id.text();
}

// The caller cannot tell a failed load from an empty list, since both come back as no records;
// only an unreadable element leaves a line in the log. loadDepartments asks the same route as
// getDepartments but returns an ApiAnswer, which can carry the failure.
template <typename Record>
QCoro::Task<QList<Record>> typedList(QString path)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(path));
    if (const auto items = ApiCatalogCalls::catalogListItems(reply)) {
        if (auto records = ApiCatalogCalls::convertCatalogList<Record>(*items)) {
            QList<Record> answer = std::move(*records);
            co_return answer;
        }
        qCWarning(lcCatalog).noquote() << path << "answered a list with an unreadable element";
    }
    co_return QList<Record>();
}

// The name goes into the part's Content-Disposition header: keep only the last path
// component and nothing that could end the quoted value or the header line.
QByteArray safeFileName(const QString &name)
{
    QString base = name;
    // Both separators are looked for on every platform, and the later one wins. lastIndexOf gives
    // -1 for one that is absent, so a plain name stays whole. In "C:\lists/tests.xlsx" the
    // backslash is at 2 and the slash at 8, which leaves "tests.xlsx".
    const qsizetype cut = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        base = base.mid(cut + 1);
    // Carriage return and line feed are control characters, so they become underscores as well. A
    // backslash needs no handling, because the cut above removed everything up to the last one.
    for (QChar &c : base)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return base.toUtf8();
}

// The server's own words in a write's answer ("message", else "error").
QString confirmedWriteWords(const QJsonObject &body)
{
    // A "message" of spaces only is passed over in favour of "error". The words are returned
    // untrimmed, and an empty text means that the server gave none.
    for (const char *key : {"message", "error"})
        if (const auto text = FieldRead::textForm(body.value(QLatin1String(key))); text && !text->trimmed().isEmpty())
            return *text;
    return {};
}

// What became of a write whose answer says itself whether it was made: a 2xx JSON object
// is done only with "success": true, and any other one is refused with its own words. A
// 2xx that is no JSON object says nothing either way (not known), except an empty body
// where `emptyIsDone` (a route that answers its yes with nothing).
WriteOutcome confirmedWriteOutcome(const HttpReply &reply, bool emptyIsDone)
{
    // The general judgement comes first. Whatever it does not call done is returned unchanged, so
    // the checks below can only lower a success, never raise a failure.
    WriteOutcome outcome = ApiRequest::writeOutcome(reply);
    if (!outcome.done())
        return outcome;
    // A body of nothing but white space counts as empty too.
    if (reply.body.trimmed().isEmpty()) {
        if (!emptyIsDone)
            outcome.kind = WriteOutcome::Kind::Unknown;
        return outcome;
    }
    const QJsonObject body = ApiRequest::decodeObject(reply.body).value_or(QJsonObject());
    // Only the boolean true confirms the write. {"success": 1, "message": "Locked"} is refused
    // with "Locked", and so is an object that lacks "success".
    if (body.value(QLatin1String("success")) != QJsonValue(true)) {
        outcome.kind = WriteOutcome::Kind::Refused;
        outcome.message = confirmedWriteWords(body);
    }
    return outcome;
}

} // namespace

// Typed getters.

std::optional<QJsonArray> ApiCatalogCalls::catalogListItems(const HttpReply &reply)
{
    // An empty optional means that there is no usable list. An empty array is a valid answer and
    // comes back as such, so callers can tell "no entries" from "not loaded".
    if (!reply.statusIn({200}))
        return std::nullopt;
    const auto body = ApiRequest::decodeObject(reply.body);
    if (!body || body->value(QLatin1String("success")) != QJsonValue(true))
        return std::nullopt;
    QJsonValue items = body->value(QLatin1String("data"));
    if (FieldRead::isMissing(items))
        return std::nullopt;
    // Accepts a list wrapped once more: {"data": [..]} and {"data": {"data": [..]}} give the same
    // items. An object without an inner "data" stays an object and fails the array check below.
    if (items.isObject()) {
        const QJsonValue inner = items.toObject().value(QLatin1String("data"));
        if (!FieldRead::isMissing(inner))
            items = inner;
    }
    if (!items.isArray())
        return std::nullopt;
    return items.toArray();
}

// Tries the reader that works on the body's text first and goes through a JSON document only where
// that one is undecided. The outcome tells the callers which failure to report: NoList when no
// list could be taken from the answer, UnreadableElement when the list was there but could not be
// converted.
ListTextRead::Result<TestModel> ApiCatalogCalls::readTestsAnswer(const HttpReply &reply, QByteArray *listText)
{
    using ListTextRead::Outcome;
    ListTextRead::Result<TestModel> result;
    result.outcome = Outcome::NoList;
    if (!reply.statusIn({200}))
        return result;
    result = ListTextRead::catalogueTests(reply.body);
    if (result.outcome != Outcome::Undecided) {
        // listFrom and listSize are positions in this same body, so the cut gives the bare array
        // in the server's own bytes, without the object around it. That is the form readTestsCopy
        // reads back.
        if (listText && result.outcome == Outcome::Rows)
            *listText = reply.body.mid(result.listFrom, result.listSize);
        return result;
    }

    // Undecided must not reach a caller. From here each step first sets the outcome that holds if
    // it fails: NoList, then UnreadableElement, and Rows only after the conversion.
    result.outcome = Outcome::NoList;
    if (const auto items = catalogListItems(reply)) {
        result.outcome = Outcome::UnreadableElement;
        if (auto tests = convertCatalogList<TestModel>(*items)) {
            result.outcome = Outcome::Rows;
            result.rows = std::move(*tests);
            // On this way there are no positions to cut by, so the array is written out again. It
            // is a bare array as well, and readTestsCopy needs no second format.
            if (listText)
                *listText = QJsonDocument(*items).toJson(QJsonDocument::Compact);
        }
    }
    return result;
}

// The counterpart of readTestsAnswer for stored text. It expects the array alone, with no
// "success" or "data" around it, and uses the same two steps and the same outcomes.
ListTextRead::Result<TestModel> ApiCatalogCalls::readTestsCopy(const QByteArray &text)
{
    using ListTextRead::Outcome;
    ListTextRead::Result<TestModel> result = ListTextRead::testArray(text);
    if (result.outcome != Outcome::Undecided)
        return result;
    result.outcome = Outcome::NoList;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (doc.isArray()) {
        result.outcome = Outcome::UnreadableElement;
        if (auto tests = convertCatalogList<TestModel>(doc.array())) {
            result.outcome = Outcome::Rows;
            result.rows = std::move(*tests);
        }
    }
    return result;
}

// Drops the flag that tells whether the rows came from the server. A caller that must know takes
// fetchTests.
QCoro::Task<QList<TestModel>> ApiCatalogCalls::getTests()
{
    TestsFetch fetched = co_await fetchTests();
    co_return std::move(fetched.tests);
}

QCoro::Task<ApiCatalogCalls::TestsFetch> ApiCatalogCalls::fetchTests()
{
    using ListTextRead::Outcome;
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/tests")));
    // Carries the rows and the list's text out of the closure together. The closure holds its own
    // copy of the reply and writes to no local of this coroutine.
    struct Read {
        ListTextRead::Result<TestModel> answer;
        QByteArray listText;
    };
    // The reading is made before it is awaited: GCC 12 destroys a closure that stands in the
    // co_await expression itself twice.
    auto reading = ApiRequest::readAnswer(reply.body.size(), [reply] {
        Read r;
        r.answer = readTestsAnswer(reply, &r.listText);
        return r;
    });
    Read read = co_await std::move(reading);
    ListTextRead::Result<TestModel> &answer = read.answer;
    // The outcome decides, not the number of rows: a list that reads as Rows but is empty replaces
    // the copy too and does not lead to the fallback.
    if (answer.outcome == Outcome::Rows) {
        // The copy is replaced only once every element has been read, so an answer that
        // cannot be used never costs the last good catalogue.
        StorageService::cacheCatalog(StorageService::kCachedTests, read.listText);
        co_return TestsFetch{std::move(answer.rows), true};
    }
    if (answer.outcome == Outcome::UnreadableElement)
        qCWarning(lcCatalog) << "the tests list held an unreadable element; the local copy is kept";

    // Reached both without a usable answer and with an unreadable element. The stored text is
    // parsed anew on each such call, and the false in the result marks its rows as not fresh from
    // the server.
    if (const auto copy = StorageService::getCachedCatalog(StorageService::kCachedTests)) {
        auto readingCopy = ApiRequest::readAnswer(copy->size(), [text = *copy] { return readTestsCopy(text); });
        ListTextRead::Result<TestModel> stored = co_await std::move(readingCopy);
        if (stored.outcome == Outcome::Rows)
            co_return TestsFetch{std::move(stored.rows), false};
        qCWarning(lcCatalog) << "the local copy of the tests cannot be read";
    }
    // The last resort, so this method hands back tests even with no connection and no readable
    // copy.
    co_return TestsFetch{getFallbackTests(), false};
}

QCoro::Task<ApiAnswer<QList<TestPackageModel>>> ApiCatalogCalls::loadTestPackages()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/test-packages")));
    co_return catalogListAnswer<TestPackageModel>(reply, QStringLiteral("test profiles"), TestPackageModel::fromJson);
}

QCoro::Task<QList<DepartmentModel>> ApiCatalogCalls::getDepartments()
{
    co_return co_await typedList<DepartmentModel>(QStringLiteral("/pathology/departments"));
}

// Needs no request and no storage. The ids 1 to 12 are set here and not by the server, so
// `isBuiltIn` is what tells such a row from a server record with the same id.
QList<TestModel> ApiCatalogCalls::getFallbackTests()
{
    struct Row {
        qint64 id;
        const char *name;
        const char *shortName;
        double price;
        QString unit;
        const char *normalRange;
    };
    const Row rows[] = {
        {1, "Cardiac Profile", "CARD", 65, QStringLiteral("mg/dL"), "< 200"},
        {2, "Lungs Function (PFT)", "PFT", 45, QStringLiteral("%"), "80 - 120"},
        {3, "Thyroid Panel (T3, T4, TSH)", "THYR", 55, QStringLiteral("\u00B5IU/mL"), "0.4 - 4.0"},
        {4, "Child Health Screen", "CHLD", 75, QStringLiteral("Index"), "Normal"},
        {5, "Hormonal Assay", "HORM", 90, QStringLiteral("ng/mL"), "3.0 - 10.0"},
        {6, "Liver Function Test (LFT)", "LFT", 60, QStringLiteral("U/L"), "10 - 40"},
        {7, "Kidneys Function Test (KFT)", "KFT", 55, QStringLiteral("mg/dL"), "0.6 - 1.2"},
        {8, "Diabetes (HbA1c & Fasting)", "DIAB", 40, QStringLiteral("%"), "< 5.7"},
        {9, "Pregnancy Beta-HCG", "HCG", 50, QStringLiteral("mIU/mL"), "< 5"},
        {10, "Bones (Vitamin D3 & Calcium)", "BONE", 70, QStringLiteral("ng/mL"), "30 - 100"},
        {11, "Widal / Typhoid Titre", "WIDL", 30, QStringLiteral("Titre"), "< 1:80"},
        {12, "Covid-19 RT-PCR Test", "COV19", 35, QStringLiteral("Qualitative"), "Negative"},
    };
    QList<TestModel> tests;
    tests.reserve(std::size(rows));
    for (const Row &row : rows) {
        TestModel t;
        t.id = row.id;
        t.name = QString::fromUtf8(row.name);
        t.shortName = QString::fromUtf8(row.shortName);
        t.price = Money::ofRupees(row.price);
        t.unit = row.unit;
        t.normalRange = QString::fromUtf8(row.normalRange);
        // Derived from the name, so the name has to be set before this line.
        t.category = TestModel::detectCategory(t.name);
        t.isBuiltIn = true;
        tests.append(t);
    }
    return tests;
}

QCoro::Task<ApiResult> ApiCatalogCalls::fetchBookingWizardData()
{
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "GET", ApiRequest::apiUrl(QStringLiteral("/pathology/bookings/wizard-data")));
    // A status other than 200 and a body that is no JSON object both leave this empty, so one
    // failure branch serves both.
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (!body)
        co_return ApiResult::failure(ApiRequest::loadFailureText(reply, QStringLiteral("the test catalogue")));
    const QJsonValue data = body->value(QLatin1String("data"));
    // Brings both shapes of answer into one. If "data" is missing, the whole body takes its place,
    // and getBookingWizardData can read result.data() either way.
    co_return ApiResult(QJsonObject{{QStringLiteral("success"), true},
                                    {QStringLiteral("data"), FieldRead::isMissing(data) ? QJsonValue(*body) : data}});
}

// Import, master pull and ordering.

// Typed loads.

QCoro::Task<ApiAnswer<BookingWizardData>> ApiCatalogCalls::getBookingWizardData()
{
    const ApiResult result = co_await fetchBookingWizardData();
    if (!result.success())
        co_return ApiAnswer<BookingWizardData>::failure(result.message());
    co_return ApiAnswer<BookingWizardData>::success(BookingWizardData::fromJson(result.data()));
}


// Typed writes and loads of the test management views.

namespace {
// The routes do not follow the enumerator names: a TestProfile is kept under test-packages and a
// TestMaster under departments. Calculation leaves the switch for the last return, so every path
// returns a value. Without a default label, a compiler can still warn when Entry gains a value
// that has no case.
QString entryPath(ApiCatalogCalls::Entry entry)
{
    switch (entry) {
    case ApiCatalogCalls::Entry::TestProfile:
        return QStringLiteral("/pathology/test-packages");
    case ApiCatalogCalls::Entry::TestMaster:
        return QStringLiteral("/pathology/departments");
    case ApiCatalogCalls::Entry::SampleType:
        return QStringLiteral("/pathology/sample-types");
    case ApiCatalogCalls::Entry::Calculation:
        break;
    }
    return QStringLiteral("/pathology/calculations");
}
} // namespace

// The id alone decides between adding and changing. For a TestMaster with the id 7 it sends PUT to
// /pathology/departments/7, without an id POST to /pathology/departments. The arguments are taken
// by value because the coroutine still needs them after the caller has moved on.
QCoro::Task<WriteOutcome> ApiCatalogCalls::saveEntry(Entry entry, std::optional<RecordId> id, QJsonObject body)
{
    const QString path = id ? entryPath(entry) + QLatin1Char('/') + id->text() : entryPath(entry);
    const HttpReply reply = co_await ApiRequest::sendStandard(id ? "PUT" : "POST", ApiRequest::apiUrl(path), body);
    co_return ApiRequest::writeOutcome(reply);
}

// A draft's save: an add without an id, a change of the record it edits with one. Not a
// coroutine: the body is built before the call returns, so the draft may go.
QCoro::Task<WriteOutcome> ApiCatalogCalls::saveEntry(const MasterDraft &draft)
{
    return saveEntry(Entry::TestMaster, draft.id, draft.toBody());
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::saveEntry(const SampleTypeDraft &draft)
{
    return saveEntry(Entry::SampleType, draft.id, draft.toBody());
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::saveEntry(const ProfileDraft &draft)
{
    return saveEntry(Entry::TestProfile, draft.id, draft.toBody());
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::saveEntry(const CalculationDraft &draft)
{
    return saveEntry(Entry::Calculation, draft.id, draft.toBody());
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::removeEntry(Entry entry, RecordId id)
{
    const QString path = entryPath(entry) + QLatin1Char('/') + id.text();
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(path));
    co_return ApiRequest::writeOutcome(reply);
}

// The request has no body and so names no wanted state: a caller cannot ask here for a calculation
// to be on or off, only for it to be switched over.
QCoro::Task<WriteOutcome> ApiCatalogCalls::flipCalculation(RecordId id)
{
    const QUrl url = ApiRequest::apiUrl(itemPath("/pathology/calculations", id) + QStringLiteral("/toggle"));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::storeTestOrder(RecordId packageId, QList<RecordId> testIds)
{
    const QString id = packageId.text();
    // Tried from top to bottom with the same payload until one answers with something other than
    // 404.
    const QStringList routes{
        QStringLiteral("/pathology/test-packages/%1/reorder-tests").arg(id),
        QStringLiteral("/test-packages/%1/reorder-tests").arg(id),
        QStringLiteral("/test-profile/%1/reorder-tests").arg(id),
        QStringLiteral("/pathology/test-profile/%1/reorder-tests").arg(id),
    };
    const QJsonObject payload{{QStringLiteral("test_ids"), RecordId::json(testIds)}};
    // Returned only when all four routes answer 404; any other reply overwrites it below.
    WriteOutcome outcome = WriteOutcome::refusedWith(QStringLiteral("The server offers no route to store a test order."), 404);
    for (const QString &route : routes) {
        const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(route), payload);
        // Only an answered 404 leads to the next route. With no answer, or with a status such as
        // 500, the search ends, since the server may already have acted on the request and another
        // attempt would hide that result.
        if (reply.answered && reply.status == 404)
            continue;
        // The true accepts an empty 2xx body as done. A body with content still has to confirm the
        // write itself.
        outcome = confirmedWriteOutcome(reply, true);
        break;
    }
    co_return outcome;
}

// Has a single route, so a 404 is judged like any other reply here instead of leading to another
// attempt. An empty 2xx body counts as done, as in storeTestOrder.
QCoro::Task<WriteOutcome> ApiCatalogCalls::storeProfileOrder(RecordId departmentId, QList<RecordId> profileIds)
{
    const QJsonObject payload{{QStringLiteral("profile_ids"), RecordId::json(profileIds)}};
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/departments/%1/reorder-profiles").arg(departmentId.text()));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url, payload);
    co_return confirmedWriteOutcome(reply, true);
}

// Test management loads and writes.

QCoro::Task<ApiAnswer<QList<TestModel>>> ApiCatalogCalls::loadTestsList(QString search, std::optional<qint64> departmentId,
                                                                        std::optional<qint64> sampleTypeId)
{
    using ListTextRead::Outcome;
    QueryList query{{QStringLiteral("search"), search}};
    // The filters are added only when set, so an id of 0 is still sent, while an absent one does
    // not appear in the query at all.
    if (departmentId)
        query.append({QStringLiteral("department_id"), QString::number(*departmentId)});
    if (sampleTypeId)
        query.append({QStringLiteral("sample_type_id"), QString::number(*sampleTypeId)});
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/tests"), query));
    // No list text is asked for and nothing is stored: this list may be narrowed by the filters,
    // and storing it would replace the full catalogue that fetchTests falls back on.
    auto reading = ApiRequest::readAnswer(reply.body.size(), [reply] { return readTestsAnswer(reply); });
    ListTextRead::Result<TestModel> answer = co_await std::move(reading);
    if (answer.outcome == Outcome::Rows)
        co_return ApiAnswer<QList<TestModel>>::success(std::move(answer.rows));
    // Keeps two failures apart. Here the list arrived but could not be read, so the reply's status
    // would explain nothing; below, the text is made from the reply itself.
    if (answer.outcome == Outcome::UnreadableElement)
        co_return ApiAnswer<QList<TestModel>>::failure(ApiRequest::unreadableAnswerText(QStringLiteral("tests")));
    co_return ApiAnswer<QList<TestModel>>::failure(ApiRequest::loadFailureText(reply, QStringLiteral("tests")));
}

QCoro::Task<ApiAnswer<QList<SampleTypeModel>>> ApiCatalogCalls::loadSampleTypes()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/sample-types")));
    co_return catalogListAnswer<SampleTypeModel>(reply, QStringLiteral("sample types"), SampleTypeModel::fromJson);
}

QCoro::Task<ApiAnswer<QList<DepartmentModel>>> ApiCatalogCalls::loadDepartments()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/departments")));
    co_return catalogListAnswer<DepartmentModel>(reply, QStringLiteral("test masters"), DepartmentModel::fromJson);
}

QCoro::Task<ApiAnswer<QList<CalculationModel>>> ApiCatalogCalls::loadCalculations()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/calculations")));
    co_return catalogListAnswer<CalculationModel>(reply, QStringLiteral("calculations"), CalculationModel::fromJson);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::addTest(QJsonObject payload)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/tests")), payload);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::changeTest(RecordId id, QJsonObject payload)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(itemPath("/pathology/tests", id)), payload);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::removeTest(RecordId id)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(itemPath("/pathology/tests", id)));
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::importTestRows(QJsonArray rows)
{
    const QJsonObject payload{{QStringLiteral("tests"), rows}};
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "POST", ApiRequest::apiUrl(QStringLiteral("/pathology/tests/import-json")), payload);
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::uploadTestsSpreadsheet(QByteArray bytes, QString fileName)
{
    HeaderList headers = co_await ApiRequest::_getHeaders();
    // The standard Content-Type does not describe a multipart form, so it is taken out before
    // sending. Header names are compared without regard to case, as HTTP treats them.
    headers.removeIf([](const auto &h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
    QList<FormPart> form{FormPart{{{"Content-Type", "application/octet-stream"},
                                   {"Content-Disposition", "form-data; name=\"file\"; filename=\"" + safeFileName(fileName) + '"'}},
                                  bytes,
                                  nullptr}};
    // The plain body stays empty because the file's bytes travel in `form`. The request also gets
    // the long time limit in place of the default one.
    const HttpReply reply = co_await ApiRequest::send("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/tests/import-excel")),
                                                      headers, QByteArray(), ApiLimits::longMs, std::move(form),
                                                      ApiRequest::LimitUntil::Headers);
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

QCoro::Task<ApiCatalogCalls::MasterPullAnswer> ApiCatalogCalls::pullMasterCatalogue()
{
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "POST", ApiRequest::apiUrl(QStringLiteral("/pathology/tests/fetch-from-super-admin")), std::nullopt,
        ApiLimits::longMs);
    // The false leaves an empty 2xx body as not known: without content there is neither a
    // confirmation nor a summary to show.
    MasterPullAnswer answer{confirmedWriteOutcome(reply, false), {}};
    // The summary keeps its default value unless the pull was confirmed. The body is decoded a
    // second time because the outcome does not carry it; being done here implies that it was an
    // object with "success": true.
    if (answer.outcome.done())
        answer.summary = MasterPullSummary::fromAnswer(ApiRequest::decodeObject(reply.body).value_or(QJsonObject()));
    co_return answer;
}

// The draft's `editedId` chooses between a change and an add. Both end in the same kind of
// outcome, so the caller need not know which request was sent.
QCoro::Task<WriteOutcome> ApiCatalogCalls::saveTest(TestEditorDraft draft)
{
    const QJsonObject body = draft.toBody();
    if (draft.editedId)
        co_return co_await changeTest(*draft.editedId, body);
    co_return co_await addTest(body);
}

// Turns the rows into JSON and passes them to the overload above, so both forms of import use the
// same route and the same reading of the reply.
QCoro::Task<WriteOutcome> ApiCatalogCalls::importTestRows(QList<TestCatalogCsv::ImportRow> rows)
{
    co_return co_await importTestRows(TestCatalogCsv::toJson(rows));
}
