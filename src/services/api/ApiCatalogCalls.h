#pragma once
#include "services/ProvidersOnly.h"
#include "models/CatalogEntry.h"
#include "models/BookingWizardData.h"
#include "models/CalculationDraft.h"
#include "models/CalculationModel.h"
#include "models/DepartmentModel.h"
#include "models/DoctorModel.h"
#include "models/MasterDraft.h"
#include "models/MasterPullSummary.h"
#include "models/RecordId.h"
#include "models/ProfileDraft.h"
#include "models/SampleTypeDraft.h"
#include "models/SampleTypeModel.h"
#include "models/ListTextRead.h"
#include "models/SampleTypeModel.h"
#include "models/TestCatalogCsv.h"
#include "models/TestEditorDraft.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

// The test catalogue: tests, profiles, masters, sample types, calculations, import and ordering.
class ApiCatalogCalls {
public:
    ApiCatalogCalls() = delete;

    // Typed getters; they never fail. A list with any unreadable element is not used at all.
    // getTests keeps a local copy of the last good list ("cached_tests") and answers it
    // when the server gives none; without a copy it answers the built-in tests.
    static QCoro::Task<QList<TestModel>> getTests();
    // What getTests answers, and whether the server gave it (rather than the local copy or
    // the built-in tests).
    struct TestsFetch {
        QList<TestModel> tests;
        bool fromServer = false;
    };
    static QCoro::Task<TestsFetch> fetchTests();
    static QCoro::Task<QList<DepartmentModel>> getDepartments();
    // The test profiles in the server's order. Any element that is not a readable profile
    // fails the whole list: a profile left out would misstate the catalogue.
    static QCoro::Task<ApiAnswer<QList<TestPackageModel>>> loadTestPackages();
    // Twelve placeholder rows, one per category, each marked isBuiltIn.
    static QList<TestModel> getFallbackTests();

    // The items of a list answer (200, "success" true, and "data" or, when the server pages
    // its answer, "data"."data" holding an array); nullopt when the answer holds no list.
    static std::optional<QJsonArray> catalogListItems(const HttpReply &reply);

    // The tests of a tests list answer, by the rules of catalogListItems and
    // convertCatalogList. The text is read in one walk; only what that walk leaves
    // undecided goes through QJsonDocument. `listText`, when given, receives the list's
    // JSON text for the local copy.
    static ListTextRead::Result<TestModel> readTestsAnswer(const HttpReply &reply, QByteArray *listText = nullptr);
    // The same for the local copy: a JSON array of tests.
    static ListTextRead::Result<TestModel> readTestsCopy(const QByteArray &text);

    // Every element read with Record::fromJson (or `read`), or nullopt when any element is
    // not an object or cannot be read.
    template <typename Record, typename Read>
    static std::optional<QList<Record>> convertCatalogList(const QJsonArray &items, Read read)
    {
        QList<Record> records;
        records.reserve(items.size());
        for (const QJsonValue &element : items) {
            if (!element.isObject())
                return std::nullopt;
            std::optional<Record> record = read(element.toObject());
            if (!record)
                return std::nullopt;
            records.append(std::move(*record));
        }
        return records;
    }
    template <typename Record>
    static std::optional<QList<Record>> convertCatalogList(const QJsonArray &items)
    {
        return convertCatalogList<Record>(items, [](const QJsonObject &o) { return Record::fromJson(o); });
    }

    // A list answer read by catalogListItems and convertCatalogList, or the message to show
    // (`what`: "test profiles", ...).
    template <typename Record, typename Read>
    static ApiAnswer<QList<Record>> catalogListAnswer(const HttpReply &reply, const QString &what, Read read)
    {
        const std::optional<QJsonArray> items = catalogListItems(reply);
        if (!items)
            return ApiAnswer<QList<Record>>::failure(ApiRequest::loadFailureText(reply, what));
        std::optional<QList<Record>> records = convertCatalogList<Record>(*items, read);
        if (!records)
            return ApiAnswer<QList<Record>>::failure(ApiRequest::unreadableAnswerText(what));
        return ApiAnswer<QList<Record>>::success(std::move(*records));
    }

    // Typed loads of the test management page: the records in the server's order, or the
    // message to show. A list with an unreadable element is not used at all. The tests
    // list is narrowed on the server by the search and ids that are set (an empty search
    // is not sent, and is sent untrimmed otherwise).
    static QCoro::Task<ApiAnswer<QList<TestModel>>> loadTestsList(QString search = QString(),
                                                                  std::optional<qint64> departmentId = std::nullopt,
                                                                  std::optional<qint64> sampleTypeId = std::nullopt);
    static QCoro::Task<ApiAnswer<QList<SampleTypeModel>>> loadSampleTypes();
    static QCoro::Task<ApiAnswer<QList<DepartmentModel>>> loadDepartments();
    static QCoro::Task<ApiAnswer<QList<CalculationModel>>> loadCalculations();

    // Writes of the test management page, read as WriteOutcome: done, refused with the
    // server's words, or not known.
    // The editor's test: added, or changed when the draft names the test it edits (a draft
    // is made for the edit of a test with an id only).
    static QCoro::Task<WriteOutcome> saveTest(TestEditorDraft draft);
    static QCoro::Task<WriteOutcome> removeTest(RecordId id);
    // {"tests": rows} to the JSON import route.
    static QCoro::Task<WriteOutcome> importTestRows(QJsonArray rows);
    static QCoro::Task<WriteOutcome> importTestRows(QList<TestCatalogCsv::ImportRow> rows);
    // The spreadsheet the user picked, its bytes as they are, to the spreadsheet route.
    static QCoro::Task<WriteOutcome> uploadTestsSpreadsheet(QByteArray bytes, QString fileName);
    // The master catalogue merged into the laboratory's. Done only when the answer says
    // "success": true, and then with the server's "message" and "stats" read into the
    // summary; a 2xx object without it is refused with its words, any other 2xx body is
    // not known.
    using MasterPullAnswer = ::MasterPullAnswer;
    static QCoro::Task<MasterPullAnswer> pullMasterCatalogue();

    using Entry = CatalogEntry;
    // Typed writes: done, refused with the server's words, or not known (WriteOutcome).
    // Without an id the entry is created, with one it is changed.
    static QCoro::Task<WriteOutcome> saveEntry(Entry entry, std::optional<RecordId> id, QJsonObject body);
    // The same for each entry's draft, which builds the body and names the record it edits
    // (a draft edits only a record with an id: its forEdit answers none for one without).
    static QCoro::Task<WriteOutcome> saveEntry(const MasterDraft &draft);
    static QCoro::Task<WriteOutcome> saveEntry(const SampleTypeDraft &draft);
    static QCoro::Task<WriteOutcome> saveEntry(const ProfileDraft &draft);
    static QCoro::Task<WriteOutcome> saveEntry(const CalculationDraft &draft);
    static QCoro::Task<WriteOutcome> removeEntry(Entry entry, RecordId id);
    static QCoro::Task<WriteOutcome> flipCalculation(RecordId id);
    // The profile's tests in their new order. The next route is tried only when the server
    // does not know one (404); any other answer is the outcome. A 2xx JSON object is done
    // only with "success": true (refused with its words otherwise); an empty 2xx is done,
    // another body that is no JSON object is not known.
    static QCoro::Task<WriteOutcome> storeTestOrder(RecordId packageId, QList<RecordId> testIds);
    static QCoro::Task<WriteOutcome> storeProfileOrder(RecordId departmentId, QList<RecordId> profileIds);

    // The wizard's four lists read into records (BookingWizardData's rules); a failure
    // when the server gave no wizard data at all.
    static QCoro::Task<ApiAnswer<BookingWizardData>> getBookingWizardData();

private:
    // {"success": true, "data": the body's "data", else the whole body} for a 200 answer
    // that is a JSON object; {"success": false} otherwise.
    static QCoro::Task<ApiResult> fetchBookingWizardData();
    static QCoro::Task<WriteOutcome> addTest(QJsonObject payload);
    static QCoro::Task<WriteOutcome> changeTest(RecordId id, QJsonObject payload);
};
