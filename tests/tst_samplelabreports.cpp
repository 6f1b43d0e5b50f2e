#include "models/ReportModel.h"
#include "services/ApiService.h"

#include "AwaitAnswer.h"
#include "LabFixture.h"
#include "SampleLab.h"

#include <QCoroTask>
#include <QTest>

// The sample laboratory holds pending reports whose results can be entered, read back,
// approved and fetched as a PDF: the road a new user takes on the reports page.
class TestSampleLabReports : public QObject {
    Q_OBJECT

    std::optional<LabFixture> lab;
    FakeLabServer &server() const { return lab->server(); }
    std::unique_ptr<SampleLab> sample;

    std::optional<ReportModel> firstWithStatus(const QString &status)
    {
        ApiAnswer<ReportListPage> page = waitForAnswer(ApiService::loadReportList(QString(), status));
        if (!page.ok() || page.value().reports.isEmpty())
            return std::nullopt;
        return page.value().reports.first();
    }

private Q_SLOTS:
    void init()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        SampleLab::Options options;
        options.fixturesDir = QStringLiteral(QUILLON_FIXTURES_DIR);
        sample = std::make_unique<SampleLab>(server(), options);
    }
    void cleanup()
    {
        sample.reset();
        lab.reset();
    }

    void pendingReportThroughToItsPdf()
    {
        ApiAnswer<ReportListPage> all = waitForAnswer(ApiService::loadReportList());
        QVERIFY(all.ok());
        QVERIFY(all.value().stats);
        QVERIFY(all.value().stats->value("pending") >= 1);

        const std::optional<ReportModel> pending = firstWithStatus("pending");
        QVERIFY(pending && pending->booking);
        ApiAnswer<ResultEntryModel> entry = waitForAnswer(
            ApiService::loadResultEntry(pending->id, pending->booking->gender, pending->booking->age));
        QVERIFY(entry.ok());
        QVERIFY(!entry.value().rows.isEmpty());
        QMap<qint64, QString> typed;
        for (const ResultEntryRow &row : entry.value().rows)
            typed.insert(row.testId, QStringLiteral("42"));
        QVERIFY(QCoro::waitFor(ApiService::storeReportResults(pending->id, {ResultEntryModel::valuesToSend(entry.value().rows, typed)})).done());

        // The values come back as the entry reads them.
        ApiAnswer<ResultEntryModel> again = waitForAnswer(ApiService::loadResultEntry(pending->id, std::nullopt, std::nullopt));
        QVERIFY(again.ok());
        for (const ResultEntryRow &row : again.value().rows)
            QCOMPARE(row.prefill, QStringLiteral("42"));

        QVERIFY(QCoro::waitFor(ApiService::approveReport(pending->id)).done());
        const ApiAnswer<ReportListPage> approved = waitForAnswer(ApiService::loadReportList(QString(), "approved"));
        QVERIFY(approved.ok());
        bool found = false;
        for (const ReportModel &r : approved.value().reports)
            found = found || r.id == pending->id;
        QVERIFY(found);

        const std::optional<QByteArray> pdf = QCoro::waitFor(ApiService::fetchReportPdfBytes(pending->id, "with_header_footer"));
        QVERIFY(pdf && ApiService::isPdfDocument(*pdf));
    }
};

QTEST_GUILESS_MAIN(TestSampleLabReports)
#include "tst_samplelabreports.moc"
