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

QString itemPath(const char *resource, qint64 id)
{
    return QLatin1String(resource) + QLatin1Char('/') + QString::number(id);
}

QCoro::Task<ApiResult> readBody(QString path)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(path));
    co_return ApiRequest::bodyResult(reply, {200});
}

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

QJsonArray idArray(const QList<qint64> &ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    return array;
}

// The name goes into the part's Content-Disposition header: keep only the last path
// component and nothing that could end the quoted value or the header line.
QByteArray safeFileName(const QString &name)
{
    QString base = name;
    const qsizetype cut = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        base = base.mid(cut + 1);
    for (QChar &c : base)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return base.toUtf8();
}

ApiResult failureWith(const QString &message) { return ApiResult::failure(message); }

const QString kUnconfirmedOrder = QStringLiteral("The server did not confirm the new order; please reload and check it.");

// A 2xx answer to a reorder with an empty or plain-text body is the server saying yes; a
// JSON object is taken at its word, and only its boolean "success": true is a yes.
bool isAcceptedStatus(const HttpReply &reply) { return reply.answered && reply.status >= 200 && reply.status < 300; }

ApiResult reorderAcceptedAnswer(const HttpReply &reply, const QString &successText)
{
    const auto decoded = ApiRequest::safeJsonDecode(reply.body);
    if (!decoded || !decoded->isObject())
        return ApiResult(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("message"), successText}});
    QJsonObject body = decoded->toObject();
    const QJsonValue success = body.value(QLatin1String("success"));
    const bool saved = success == QJsonValue(true);
    body.insert(QStringLiteral("success"), saved);
    if (FieldRead::isMissing(body.value(QLatin1String("message"))))
        body.insert(QStringLiteral("message"), saved ? successText : kUnconfirmedOrder);
    return ApiResult(body);
}

// The server's own "message" of a refused reorder, when it sent one.
std::optional<QString> refusalMessage(const HttpReply &reply)
{
    const auto decoded = ApiRequest::safeJsonDecode(reply.body);
    if (!decoded || !decoded->isObject())
        return std::nullopt;
    const QJsonValue message = decoded->toObject().value(QLatin1String("message"));
    if (FieldRead::isMissing(message))
        return std::nullopt;
    return FieldRead::textOf(message);
}

// The server's own words in a write's answer ("message", else "error").
QString confirmedWriteWords(const QJsonObject &body)
{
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
    WriteOutcome outcome = ApiRequest::writeOutcome(reply);
    if (!outcome.done())
        return outcome;
    if (reply.body.trimmed().isEmpty()) {
        if (!emptyIsDone)
            outcome.kind = WriteOutcome::Kind::Unknown;
        return outcome;
    }
    const QJsonObject body = ApiRequest::decodeObject(reply.body).value_or(QJsonObject());
    if (body.value(QLatin1String("success")) != QJsonValue(true)) {
        outcome.kind = WriteOutcome::Kind::Refused;
        outcome.message = confirmedWriteWords(body);
    }
    return outcome;
}

} // namespace

// Reading calls.

QCoro::Task<ApiResult> ApiCatalogCalls::fetchSampleTypes()
{
    co_return co_await readBody(QStringLiteral("/pathology/sample-types"));
}
QCoro::Task<ApiResult> ApiCatalogCalls::fetchDepartments()
{
    co_return co_await readBody(QStringLiteral("/pathology/departments"));
}
QCoro::Task<ApiResult> ApiCatalogCalls::fetchCalculations()
{
    co_return co_await readBody(QStringLiteral("/pathology/calculations"));
}
QCoro::Task<ApiResult> ApiCatalogCalls::fetchTestPackages()
{
    co_return co_await readBody(QStringLiteral("/pathology/test-packages"));
}

QCoro::Task<ApiResult> ApiCatalogCalls::fetchTestsList(QString search, std::optional<qint64> departmentId,
                                                       std::optional<qint64> sampleTypeId)
{
    QueryList query{{QStringLiteral("search"), search}};
    if (departmentId)
        query.append({QStringLiteral("department_id"), QString::number(*departmentId)});
    if (sampleTypeId)
        query.append({QStringLiteral("sample_type_id"), QString::number(*sampleTypeId)});
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/tests"), query);
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url);
    co_return ApiRequest::bodyResult(reply, {200});
}

// Typed getters.

std::optional<QJsonArray> ApiCatalogCalls::catalogListItems(const HttpReply &reply)
{
    if (!reply.statusIn({200}))
        return std::nullopt;
    const auto body = ApiRequest::decodeObject(reply.body);
    if (!body || body->value(QLatin1String("success")) != QJsonValue(true))
        return std::nullopt;
    QJsonValue items = body->value(QLatin1String("data"));
    if (FieldRead::isMissing(items))
        return std::nullopt;
    if (items.isObject()) {
        const QJsonValue inner = items.toObject().value(QLatin1String("data"));
        if (!FieldRead::isMissing(inner))
            items = inner;
    }
    if (!items.isArray())
        return std::nullopt;
    return items.toArray();
}

ListTextRead::Result<TestModel> ApiCatalogCalls::readTestsAnswer(const HttpReply &reply, QByteArray *listText)
{
    using ListTextRead::Outcome;
    ListTextRead::Result<TestModel> result;
    result.outcome = Outcome::NoList;
    if (!reply.statusIn({200}))
        return result;
    result = ListTextRead::catalogueTests(reply.body);
    if (result.outcome != Outcome::Undecided) {
        if (listText && result.outcome == Outcome::Rows)
            *listText = reply.body.mid(result.listFrom, result.listSize);
        return result;
    }

    result.outcome = Outcome::NoList;
    if (const auto items = catalogListItems(reply)) {
        result.outcome = Outcome::UnreadableElement;
        if (auto tests = convertCatalogList<TestModel>(*items)) {
            result.outcome = Outcome::Rows;
            result.rows = std::move(*tests);
            if (listText)
                *listText = QJsonDocument(*items).toJson(QJsonDocument::Compact);
        }
    }
    return result;
}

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

QCoro::Task<QList<TestModel>> ApiCatalogCalls::getTests()
{
    TestsFetch fetched = co_await fetchTests();
    co_return std::move(fetched.tests);
}

QCoro::Task<ApiCatalogCalls::TestsFetch> ApiCatalogCalls::fetchTests()
{
    using ListTextRead::Outcome;
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/tests")));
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
    if (answer.outcome == Outcome::Rows) {
        // The copy is replaced only once every element has been read, so an answer that
        // cannot be used never costs the last good catalogue.
        StorageService::cacheCatalog(StorageService::kCachedTests, read.listText);
        co_return TestsFetch{std::move(answer.rows), true};
    }
    if (answer.outcome == Outcome::UnreadableElement)
        qCWarning(lcCatalog) << "the tests list held an unreadable element; the local copy is kept";

    if (const auto copy = StorageService::getCachedCatalog(StorageService::kCachedTests)) {
        auto readingCopy = ApiRequest::readAnswer(copy->size(), [text = *copy] { return readTestsCopy(text); });
        ListTextRead::Result<TestModel> stored = co_await std::move(readingCopy);
        if (stored.outcome == Outcome::Rows)
            co_return TestsFetch{std::move(stored.rows), false};
        qCWarning(lcCatalog) << "the local copy of the tests cannot be read";
    }
    co_return TestsFetch{getFallbackTests(), false};
}

QCoro::Task<QList<TestPackageModel>> ApiCatalogCalls::getTestPackages()
{
    co_return co_await typedList<TestPackageModel>(QStringLiteral("/pathology/test-packages"));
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

QCoro::Task<QList<DoctorModel>> ApiCatalogCalls::getDoctors()
{
    co_return co_await typedList<DoctorModel>(QStringLiteral("/pathology/doctors"));
}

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
        t.price = row.price;
        t.unit = row.unit;
        t.normalRange = QString::fromUtf8(row.normalRange);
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
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (!body)
        co_return ApiResult::failure(ApiRequest::loadFailureText(reply, QStringLiteral("the test catalogue")));
    const QJsonValue data = body->value(QLatin1String("data"));
    co_return ApiResult(QJsonObject{{QStringLiteral("success"), true},
                                    {QStringLiteral("data"), FieldRead::isMissing(data) ? QJsonValue(*body) : data}});
}

// Import, master pull and ordering.

QCoro::Task<ApiResult> ApiCatalogCalls::importTests(QJsonArray rows)
{
    const QJsonObject payload{{QStringLiteral("tests"), rows}};
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "POST", ApiRequest::apiUrl(QStringLiteral("/pathology/tests/import-json")), payload);
    const auto body = reply.statusIn({200, 201}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (body)
        co_return ApiResult(*body);
    co_return failureWith(QStringLiteral("Failed to import tests into catalog."));
}

QCoro::Task<ApiResult> ApiCatalogCalls::importTestsFile(QByteArray bytes, QString fileName, QString filePath)
{
    HeaderList headers = co_await ApiRequest::_getHeaders();
    headers.removeIf([](const auto &h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });

    QList<FormPart> form;
    const auto filePart = [&](const QString &name) {
        return FormPart{{{"Content-Type", "application/octet-stream"},
                         {"Content-Disposition", "form-data; name=\"file\"; filename=\"" + safeFileName(name) + '"'}},
                        {},
                        nullptr};
    };
    if (!bytes.isEmpty()) {
        FormPart part = filePart(fileName);
        part.body = bytes;
        form.append(part);
    } else if (!filePath.isEmpty()) {
        auto file = std::make_shared<QFile>(filePath);
        QString problem;
        if (!QFileInfo(filePath).isFile())
            problem = QStringLiteral("the chosen file is not a readable file");
        else if (!file->open(QIODevice::ReadOnly))
            problem = QStringLiteral("the chosen file cannot be read (%1)").arg(file->errorString());
        if (!problem.isEmpty())
            co_return failureWith(QStringLiteral("Upload error: ") + problem);
        FormPart part = filePart(fileName.isEmpty() ? QFileInfo(filePath).fileName() : fileName);
        part.device = std::move(file);
        form.append(part);
    }

    const HttpReply reply = co_await ApiRequest::send("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/tests/import-excel")),
                                                      headers, QByteArray(), ApiLimits::longMs, std::move(form),
                                                      ApiRequest::LimitUntil::Headers);
    if (!reply.answered)
        co_return failureWith(QStringLiteral("Upload error: ") + reply.errorText);
    QString decodeError;
    const auto body = ApiRequest::decodeObject(reply.body, &decodeError);
    if (reply.statusIn({200, 201})) {
        if (body)
            co_return ApiResult(*body);
        co_return failureWith(QStringLiteral("Upload error: ") + decodeError);
    }
    if (!body)
        co_return failureWith(QStringLiteral("Import failed (%1)").arg(reply.status));
    const QJsonValue message = body->value(QLatin1String("message"));
    if (!FieldRead::isMissing(message))
        co_return failureWith(FieldRead::textOf(message));
    co_return failureWith(QStringLiteral("Import failed with status %1").arg(reply.status));
}

QCoro::Task<ApiResult> ApiCatalogCalls::fetchFromSuperAdmin()
{
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "POST", ApiRequest::apiUrl(QStringLiteral("/pathology/tests/fetch-from-super-admin")), std::nullopt,
        ApiLimits::longMs);
    if (!reply.answered)
        co_return failureWith(QStringLiteral("Connection error: ") + reply.errorText);
    QString decodeError;
    const auto body = ApiRequest::decodeObject(reply.body, &decodeError);
    if (reply.status == 200) {
        if (body)
            co_return ApiResult(*body);
        co_return failureWith(QStringLiteral("Connection error: ") + decodeError);
    }
    if (body) {
        const QJsonValue message = body->value(QLatin1String("message"));
        if (!FieldRead::isMissing(message))
            co_return failureWith(FieldRead::textOf(message));
    }
    if (reply.status == 404)
        co_return failureWith(QStringLiteral(
            "Server route not updated. Please upload routes/api and ApiController to your server."));
    co_return failureWith(QStringLiteral("Failed to sync with Super Admin master catalog."));
}

QCoro::Task<ApiResult> ApiCatalogCalls::reorderPackageTests(qint64 packageId, QList<qint64> testIds)
{
    if (!RecordId::usable(packageId))
        co_return ApiResult::failure(RecordId::kRefusal);
    const QString id = QString::number(packageId);
    const QStringList routes{
        QStringLiteral("/pathology/test-packages/%1/reorder-tests").arg(id),
        QStringLiteral("/test-packages/%1/reorder-tests").arg(id),
        QStringLiteral("/test-profile/%1/reorder-tests").arg(id),
        QStringLiteral("/pathology/test-profile/%1/reorder-tests").arg(id),
    };
    const QJsonObject payload{{QStringLiteral("test_ids"), idArray(testIds)}};
    for (const QString &route : routes) {
        const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(route), payload);
        // Only a route the server does not know, or no answer at all, moves on.
        if (!reply.answered || reply.status == 404)
            continue;
        if (isAcceptedStatus(reply))
            co_return reorderAcceptedAnswer(reply, QStringLiteral("Test parameters reordered successfully!"));
        if (const auto message = refusalMessage(reply))
            co_return failureWith(*message);
        if (reply.status == 403)
            co_return failureWith(QStringLiteral(
                "Permission denied (403): Staff or unauthorized user cannot modify test sequence."));
        co_return failureWith(QStringLiteral("Failed to save test order (%1)").arg(reply.status));
    }
    co_return failureWith(QStringLiteral("Failed to save test order across endpoints."));
}

QCoro::Task<ApiResult> ApiCatalogCalls::reorderDepartmentProfiles(qint64 departmentId, QList<qint64> profileIds)
{
    if (!RecordId::usable(departmentId))
        co_return ApiResult::failure(RecordId::kRefusal);
    const QJsonObject payload{{QStringLiteral("profile_ids"), idArray(profileIds)}};
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/departments/%1/reorder-profiles").arg(departmentId));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url, payload);
    if (!reply.answered)
        co_return failureWith(QStringLiteral("Connection error: ") + reply.errorText);
    if (isAcceptedStatus(reply))
        co_return reorderAcceptedAnswer(reply, QStringLiteral("Profiles reordered successfully!"));
    if (const auto message = refusalMessage(reply))
        co_return failureWith(*message);
    if (reply.status == 403)
        co_return failureWith(QStringLiteral(
            "Permission denied (403): Staff or unauthorized user cannot modify profile sequence."));
    co_return failureWith(QStringLiteral("Failed to reorder test profiles (%1)").arg(reply.status));
}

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

QCoro::Task<WriteOutcome> ApiCatalogCalls::saveEntry(Entry entry, std::optional<qint64> id, QJsonObject body)
{
    if (id && !RecordId::usable(*id))
        co_return RecordId::refused();
    const QString path = id ? entryPath(entry) + QLatin1Char('/') + QString::number(*id) : entryPath(entry);
    const HttpReply reply = co_await ApiRequest::sendStandard(id ? "PUT" : "POST", ApiRequest::apiUrl(path), body);
    co_return ApiRequest::writeOutcome(reply);
}

// Not coroutines: the body is built before the call returns, so the draft may go.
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

QCoro::Task<WriteOutcome> ApiCatalogCalls::removeEntry(Entry entry, qint64 id)
{
    if (!RecordId::usable(id))
        co_return RecordId::refused();
    const QString path = entryPath(entry) + QLatin1Char('/') + QString::number(id);
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(path));
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::flipCalculation(qint64 id)
{
    if (!RecordId::usable(id))
        co_return RecordId::refused();
    const QUrl url = ApiRequest::apiUrl(itemPath("/pathology/calculations", id) + QStringLiteral("/toggle"));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::storeTestOrder(qint64 packageId, QList<qint64> testIds)
{
    if (!RecordId::usable(packageId))
        co_return RecordId::refused();
    const QString id = QString::number(packageId);
    const QStringList routes{
        QStringLiteral("/pathology/test-packages/%1/reorder-tests").arg(id),
        QStringLiteral("/test-packages/%1/reorder-tests").arg(id),
        QStringLiteral("/test-profile/%1/reorder-tests").arg(id),
        QStringLiteral("/pathology/test-profile/%1/reorder-tests").arg(id),
    };
    const QJsonObject payload{{QStringLiteral("test_ids"), idArray(testIds)}};
    WriteOutcome outcome = WriteOutcome::refusedWith(QStringLiteral("The server offers no route to store a test order."), 404);
    for (const QString &route : routes) {
        const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(route), payload);
        if (reply.answered && reply.status == 404)
            continue;
        outcome = confirmedWriteOutcome(reply, true);
        break;
    }
    co_return outcome;
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::storeProfileOrder(qint64 departmentId, QList<qint64> profileIds)
{
    if (!RecordId::usable(departmentId))
        co_return RecordId::refused();
    const QJsonObject payload{{QStringLiteral("profile_ids"), idArray(profileIds)}};
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/departments/%1/reorder-profiles").arg(departmentId));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url, payload);
    co_return confirmedWriteOutcome(reply, true);
}

// Test management loads and writes.

QCoro::Task<ApiAnswer<QList<TestModel>>> ApiCatalogCalls::loadTestsList(QString search, std::optional<qint64> departmentId,
                                                                        std::optional<qint64> sampleTypeId)
{
    using ListTextRead::Outcome;
    QueryList query{{QStringLiteral("search"), search}};
    if (departmentId)
        query.append({QStringLiteral("department_id"), QString::number(*departmentId)});
    if (sampleTypeId)
        query.append({QStringLiteral("sample_type_id"), QString::number(*sampleTypeId)});
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/tests"), query));
    auto reading = ApiRequest::readAnswer(reply.body.size(), [reply] { return readTestsAnswer(reply); });
    ListTextRead::Result<TestModel> answer = co_await std::move(reading);
    if (answer.outcome == Outcome::Rows)
        co_return ApiAnswer<QList<TestModel>>::success(std::move(answer.rows));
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

QCoro::Task<WriteOutcome> ApiCatalogCalls::changeTest(qint64 id, QJsonObject payload)
{
    if (!RecordId::usable(id))
        co_return RecordId::refused();
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(itemPath("/pathology/tests", id)), payload);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::removeTest(qint64 id)
{
    if (!RecordId::usable(id))
        co_return RecordId::refused();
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
    headers.removeIf([](const auto &h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
    QList<FormPart> form{FormPart{{{"Content-Type", "application/octet-stream"},
                                   {"Content-Disposition", "form-data; name=\"file\"; filename=\"" + safeFileName(fileName) + '"'}},
                                  bytes,
                                  nullptr}};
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
    MasterPullAnswer answer{confirmedWriteOutcome(reply, false), {}};
    if (answer.outcome.done())
        answer.summary = MasterPullSummary::fromAnswer(ApiRequest::decodeObject(reply.body).value_or(QJsonObject()));
    co_return answer;
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::saveTest(TestEditorDraft draft)
{
    const QJsonObject body = draft.toBody();
    if (draft.editedId)
        co_return co_await changeTest(*draft.editedId, body);
    co_return co_await addTest(body);
}

QCoro::Task<WriteOutcome> ApiCatalogCalls::importTestRows(QList<TestCatalogCsv::ImportRow> rows)
{
    co_return co_await importTestRows(TestCatalogCsv::toJson(rows));
}
