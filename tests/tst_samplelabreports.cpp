/*
 * Takes reports and payments through ApiService against a server filled with sample data, and
 * checks the effect by asking the server again. Results, approval and PDF run on one pending
 * report in that order, since each step uses what the one before left behind. The payment test
 * runs once through the invoice and once through the report, and reads the paid amount from the
 * invoice list both times. The records come from the lists loaded, so no record id is written into
 * the tests.
 */
#include "models/InvoicePaymentDraft.h"
#include "models/ReportModel.h"
#include "models/ReportPaymentChanges.h"
#include "services/ApiService.h"
#include "services/FileDialogs.h"

#include "AwaitAnswer.h"
#include "FakeFileDialogs.h"
#include "SignedInCase.h"
#include "SampleLab.h"
#include "SettledPayment.h"

#include <QCoroTask>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The sample laboratory holds pending reports whose results can be entered, read back,
// approved and fetched as a PDF: the road a new user takes on the reports page.
class TestSampleLabReports : public LabCase {
    Q_OBJECT

    void prepare() override
    {
        SampleLab::Options options;
        options.fixturesDir = QStringLiteral(QUILLON_FIXTURES_DIR);
        sample = std::make_unique<SampleLab>(server(), options);
    }
    // The sample was built on server(), so it is let go here and not left until the test object
    // itself is destroyed.
    void finish() override { sample.reset(); }
    std::unique_ptr<SampleLab> sample;

    // Gives nothing both for a failed request and for an empty list, so a caller cannot tell the
    // two apart. The report is returned by value and outlives the page it came from.
    std::optional<ReportModel> firstWithStatus(const QString &status)
    {
        ApiAnswer<ReportListPage> page = waitForAnswer(ApiService::loadReportList(QString(), status));
        if (!page.ok() || page.value().reports.isEmpty())
            return std::nullopt;
        return page.value().reports.first();
    }

private Q_SLOTS:
    void pendingReportThroughToItsPdf()
    {
        ApiAnswer<ReportListPage> all = waitForAnswer(ApiService::loadReportList());
        QVERIFY(all.ok());
        QVERIFY(all.value().stats);
        QVERIFY(all.value().stats->value("pending") >= 1);

        const std::optional<ReportModel> pending = firstWithStatus("pending");
        QVERIFY(pending && pending->booking);
        // The booking's gender and age go with this load; the second load, after the save, passes
        // neither and must still bring the stored values back.
        ApiAnswer<ResultEntryModel> entry = waitForAnswer(
            ApiService::loadResultEntry(*RecordId::of(pending->id), pending->booking->gender, pending->booking->age));
        QVERIFY(entry.ok());
        QVERIFY(!entry.value().rows.isEmpty());
        QMap<qint64, QString> typed;
        for (const ResultEntryRow &row : entry.value().rows)
            typed.insert(row.testId, QStringLiteral("42"));
        QVERIFY(QCoro::waitFor(ApiService::storeReportResults(*RecordId::of(pending->id), *ReportResultsDraft::of(ResultEntryModel::valuesToSend(entry.value().rows, typed)))).done());

        // The values come back as the entry reads them.
        ApiAnswer<ResultEntryModel> again = waitForAnswer(ApiService::loadResultEntry(*RecordId::of(pending->id), std::nullopt, std::nullopt));
        QVERIFY(again.ok());
        for (const ResultEntryRow &row : again.value().rows)
            QCOMPARE(row.prefill, QStringLiteral("42"));

        QVERIFY(QCoro::waitFor(ApiService::approveReport(*RecordId::of(pending->id))).done());
        const ApiAnswer<ReportListPage> approved = waitForAnswer(ApiService::loadReportList(QString(), "approved"));
        QVERIFY(approved.ok());
        // Other reports may be approved as well, so the list is searched for this id.
        bool found = false;
        for (const ReportModel &r : approved.value().reports)
            found = found || r.id == pending->id;
        QVERIFY(found);

        // Saved as the report page saves it.
        FakeFileDialogs dialogs;
        QTemporaryDir folder;
        dialogs.answer = folder.filePath("Report.pdf");
        FileDialogs::setInstance(&dialogs);
        // A failed QVERIFY returns from the function at once. The guard still resets the instance
        // then, and being declared after dialogs it runs before dialogs is destroyed, so no
        // pointer to a dead object stays behind.
        const auto restore = qScopeGuard([] { FileDialogs::setInstance(nullptr); });
        const std::optional<QString> saved =
            QCoro::waitFor(ApiService::saveReportPdfWithPicker(*RecordId::of(pending->id), "Report", "with_header_footer"));
        QVERIFY(saved);
        QFile pdf(*saved);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(ApiService::isPdfDocument(pdf.readAll()));
    }

    // A payment sent again with its first key is taken once, as a booking is; a payment
    // with a key of its own is taken again.
    void aPaymentSentAgainWithItsKeyIsTakenOnce_data()
    {
        QTest::addColumn<bool>("throughTheReport");
        QTest::newRow("invoice payment") << false;
        QTest::newRow("report payment") << true;
    }
    void aPaymentSentAgainWithItsKeyIsTakenOnce()
    {
        QFETCH(bool, throughTheReport);
        ApiAnswer<InvoiceList> invoices = waitForAnswer(ApiService::loadInvoiceList());
        QVERIFY(invoices.ok());
        // Takes the first invoice with a known paid amount and at least 5 due, which leaves room
        // for the two payments of 2 that count.
        std::optional<InvoiceModel> owing;
        for (const InvoiceModel &inv : invoices.value().invoices)
            if (!owing && inv.paidAmount.known() && inv.dueAmount.atLeast(Money::ofRupees(5)))
                owing = inv;
        QVERIFY(owing);
        std::optional<qint64> reportId;
        const ApiAnswer<ReportListPage> reports = waitForAnswer(ApiService::loadReportList());
        QVERIFY(reports.ok());
        for (const ReportModel &r : reports.value().reports)
            if (r.booking && r.booking->bookingNo == owing->bookingNo)
                reportId = r.id;
        // Only the report row needs a report with the same booking number; the invoice row goes on
        // without one.
        QVERIFY(!throughTheReport || reportId);

        const auto pay = [&](const QString &key) {
            if (throughTheReport) {
                ReportPaymentChanges changes;
                changes.addPayment = Money::ofRupees(2);
                changes.paymentMode = QStringLiteral("UPI");
                return QCoro::waitFor(payReport(*RecordId::of(reportId), changes, key));
            }
            return QCoro::waitFor(payInvoice(*RecordId::of(owing->id), InvoicePaymentDraft{Money::ofRupees(2), QStringLiteral("upi")}, key)).outcome;
        };
        // Loads the list afresh on each call. A missing invoice or an unknown amount gives -1,
        // which cannot match a sum built on a paid amount of 0 or more.
        const auto paidNow = [&]() -> double {
            const ApiAnswer<InvoiceList> now = waitForAnswer(ApiService::loadInvoiceList());
            for (const InvoiceModel &inv : now.value().invoices)
                if (inv.id == owing->id)
                    return inv.paidAmount.rupeesIfKnown().value_or(-1);
            return -1;
        };
        QVERIFY(pay(QStringLiteral("pay-first")).done());
        // The repeat must also answer done, yet add nothing: with 100 paid before, the list shows
        // 102 after both calls and 104 after the call with the new key.
        QVERIFY(pay(QStringLiteral("pay-first")).done());
        QCOMPARE(paidNow(), owing->paidAmount.rupees() + 2);
        QVERIFY(pay(QStringLiteral("pay-second")).done());
        QCOMPARE(paidNow(), owing->paidAmount.rupees() + 4);
    }
};

QTEST_GUILESS_MAIN(TestSampleLabReports)
#include "tst_samplelabreports.moc"
