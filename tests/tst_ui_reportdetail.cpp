/*
 * Drives the report detail page against a fake server and compares what it shows, speaks,
 * requests, saves and prints with fixed expectations. A test first registers its answers on
 * server(), then opens the page, which sends its request on its own, and then reads widgets by
 * object name. Answers arrive through the event loop, so a check after a click or a load() either
 * looks at once, to catch the busy state, or waits with a QTRY_ macro for the end state. Saved and
 * printed documents end in the fake dialogs and the fake handler, whose records are compared like
 * the server's. Slots ending in _data supply the rows for the slot of the same name without that
 * ending.
 */
#include "models/ReportResultsTableModel.h"
#include "providers/ReportDetailProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/reports/ReportDetailOutputs.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "services/ApiService.h"
#include "services/DocumentHandler.h"
#include "services/FileDialogs.h"
#include "services/UnconfirmedPayments.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/StatusPill.h"

#include "FakeDocumentHandler.h"
#include "FakeFileDialogs.h"
#include "SettledPayment.h"
#include "ReportDetailCase.h"
#include "SignedInCase.h"
#include "UiProbes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

using namespace ReportSample;

// Qt Test runs a private slot as a test unless its name ends in _data or is reserved, such as
// initTestCase. A helper put into this section would therefore be run as a test too.
class TestUiReportDetail : public ReportDetailCase {
    Q_OBJECT

private Q_SLOTS:
    // A report whose booking number nobody gave is named by none: its documents' file names
    // go without one, never with a "BK-" made from the report's or booking's id.
    void documentsWithoutABookingNumber_data()
    {
        // The rows reach the same missing number by two ways: no booking at all, and a booking
        // whose number is empty.
        QTest::addColumn<bool>("withBooking");
        QTest::newRow("no booking") << false;
        QTest::newRow("booking without a number") << true;
    }
    void documentsWithoutABookingNumber()
    {
        QFETCH(bool, withBooking);
        ReportModel report = listed(withBooking);
        // The booking is optional, so the "no booking" row must not reach through it.
        if (report.booking)
            report.booking->bookingNo.clear();
        // The second argument is the loaded detail, as the invoice test passes it. With null, the
        // names rest on the listed record alone.
        const auto subject = ReportDetailOutputs::Subject::of(report, nullptr);
        // A null and an empty QString compare equal, so either form of "no number" passes.
        QCOMPARE(subject.reportNumber(), QString());
        QCOMPARE(subject.invoiceNumber(), QString());
        using ReportDetailOutputs::Kind;
        // The number goes together with its underscore: "Report_a4_..." and not "Report__a4_...".
        QCOMPARE(ReportDetailOutputs::document(subject, Kind::report, "with_header_footer", "a4").fileName,
                 QStringLiteral("Report_a4_with_header_footer.pdf"));
        QCOMPARE(ReportDetailOutputs::document(subject, Kind::invoice, "with_header_footer", "a4").fileName,
                 QStringLiteral("Invoice_a4_with_header_footer.pdf"));
        // The counter-check: with a number the same call puts BK-1042 between the kind and the
        // paper. Without it, the checks above would also pass if the number were never used.
        const auto named = ReportDetailOutputs::Subject::of(listed(true), nullptr);
        QCOMPARE(ReportDetailOutputs::document(named, Kind::report, "with_header_footer", "a4").fileName,
                 QStringLiteral("Report_BK-1042_a4_with_header_footer.pdf"));
    }

    // Runs once before the first test, so pages are built with the application's style. The cast
    // is dereferenced unchecked and relies on QTEST_MAIN having made a QApplication.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }


    // The baseline for the other tests: one ordinary load, followed from the request through the
    // demographics, the result table and the bill.
    void showsTheLoadedReport()
    {
        auto screen = openPage();
        QVERIFY(screen);
        // Opening the page must cost exactly one detail request; a second load started by the page
        // itself would fail here.
        QCOMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 1);
        QCOMPARE(label(screen.get(), "reportDetailTitle"), "Diagnostic Report • BK-1042");
        QCOMPARE(label(screen.get(), "demographic0"), "Asha Rao");
        // Nothing on the report is made up: no age, no gender, no approver.
        QCOMPARE(label(screen.get(), "demographic1"), "--- | ---");
        QCOMPARE(label(screen.get(), "demographic3"), "9876501234");
        QCOMPARE(label(screen.get(), "demographic4"), "Dr. Kavita Rao");
        QCOMPARE(label(screen.get(), "demographic6"), "Sneha Patil");
        // The pathologist's place shows the approval itself when no approver is named;
        // theApproverDecidesTheSignature goes through the other cases.
        QCOMPARE(label(screen.get(), "demographic7"), "Approved");
        QCOMPARE(label(screen.get(), "letterheadName"), "CITY LAB");
        // isVisibleTo asks whether the widget would show if the page did, so the check speaks of
        // the widget's own hiding and not of the window's state.
        QVERIFY(!child(screen.get(), "letterheadTagline")->isVisibleTo(screen.get()));
        QCOMPARE(label(screen.get(), "reportFooterText"), "Results relate to the sample.");

        // The result rows, not the three booked tests, under their headings.
        auto *table = child<QTableView>(screen.get(), "reportResults");
        QAbstractItemModel *model = table->model();
        // Headings are rows of the model as well: rows 0 and 2 are headings and row 1 is a result,
        // so this count is not the number of results.
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->index(0, 0).data().toString(), "TEST PROFILE: CBC");
        QCOMPARE(model->index(1, 1).data().toString(), "18.2");
        QCOMPARE(model->index(2, 0).data().toString(), "GENERAL PATHOLOGY");
        // A heading runs across columns 0 to 3 as one cell.
        QCOMPARE(table->columnSpan(0, 0), 4);
        QVERIFY(!child(screen.get(), "noResults")->isVisibleTo(screen.get()));

        // The pill and the three figures belong together: 1,000 billed less 400 paid leaves 600
        // due, hence PARTIAL.
        QCOMPARE(label(screen.get(), "billingPill"), "PARTIAL");
        QCOMPARE(label(screen.get(), "billingTotal"), "₹1,000.00");
        QCOMPARE(label(screen.get(), "billingPaid"), "₹400.00");
        QCOMPARE(label(screen.get(), "billingDue"), "₹600.00");
        // A loaded report offers all five outputs; the failed load and the report without an id
        // are held to an empty list.
        QCOMPARE(offeredOutputs(screen.get()).size(), 5);
    }

    // Only a named approver signs: without a name the sheet says when the report was
    // approved and shows neither the stamp nor "Digitally Signed".
    // The spinner's face is for the first load only: a reload keeps the report shown and
    // marks the bar busy until its answer came.
    void aReloadKeepsTheReportShown()
    {
        server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(200, kDetail, "application/json", 300));
        // Built by hand and not with openPage(), which returns a page that has finished loading.
        // This test has to see the first load while it is still under way.
        auto screen = std::make_unique<ReportDetailScreen>(new ReportDetailProvider(listed(), StateRegistry::instance().settings()));
        screen->resize(1100, 900);
        // isVisible() is true only inside a shown window, so the checks below need show().
        screen->show();
        auto *state = child<StateView>(screen.get(), "reportDetailState");
        QVERIFY(state);
        // No event loop has been run by the test since show(), so the page is caught before its
        // answer.
        QCOMPARE(state->face(), StateView::Face::loading);
        QVERIFY(!child(screen.get(), "reportDetailScroll")->isVisible());
        // The macro keeps running the event loop until the condition holds or its time is up; a
        // plain QVERIFY would fail here.
        QTRY_VERIFY(!screen->state().isLoading());
        QVERIFY(child(screen.get(), "reportDetailScroll")->isVisible());
        QVERIFY(!child(screen.get(), "reportDetailBusy")->isVisible());

        // The second load goes through the same state object, which already holds a report. That
        // is what must keep the spinner's face away.
        auto reload = screen->state().load();
        QVERIFY(screen->state().isLoading());
        QVERIFY(child(screen.get(), "reportDetailScroll")->isVisible());
        // This is the difference from the first load: the state is loading in both cases, but the
        // face stays on the content.
        QCOMPARE(state->face(), StateView::Face::content);
        QVERIFY(child(screen.get(), "reportDetailBusy")->isVisible());
        QCOMPARE(label(screen.get(), "demographic0"), "Asha Rao");
        QTRY_VERIFY(!screen->state().isLoading());
        // The busy mark has to go again with the answer, or the page would look as if it were
        // loading for good.
        QVERIFY(!child(screen.get(), "reportDetailBusy")->isVisible());
        QVERIFY(child(screen.get(), "reportDetailScroll")->isVisible());
    }

    void theApproverDecidesTheSignature_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QJsonValue>("approver");
        QTest::addColumn<QJsonValue>("approvedAt");
        QTest::addColumn<QString>("pathologist");
        QTest::addColumn<bool>("signedTag");
        // Undefined leaves a member out of the answer, while Null sends it as null. The rows use
        // both for the approver, and both must count as nobody named.
        const QJsonValue none = QJsonValue::Undefined;
        QTest::newRow("approver named") << "approved" << QJsonValue(QJsonObject{{"name", "Dr. Meera Iyer"}})
                                        << QJsonValue("2026-03-09 17:45:00") << "Dr. Meera Iyer" << true;
        // The time of day is dropped: "2026-03-09 17:45:00" becomes "Approved on 09 Mar 2026".
        QTest::newRow("no approver, approval time") << "approved" << none << QJsonValue("2026-03-09 17:45:00")
                                                    << "Approved on 09 Mar 2026" << false;
        // Three variations in one row: a name of one space counts as no name, the status comes
        // with a capital letter, and the approval is a date without a time.
        QTest::newRow("blank approver name") << "Approved" << QJsonValue(QJsonObject{{"name", " "}})
                                             << QJsonValue("2026-03-10") << "Approved on 10 Mar 2026" << false;
        QTest::newRow("no approver, no time") << "approved" << QJsonValue(QJsonValue::Null) << none << "Approved" << false;
        // Without an approval the place is not left empty, and no tag is shown either.
        QTest::newRow("pending") << "pending" << none << none << "Pending Verification" << false;
    }
    void theApproverDecidesTheSignature()
    {
        QFETCH(QString, status);
        QFETCH(QJsonValue, approver);
        QFETCH(QJsonValue, approvedAt);
        QFETCH(QString, pathologist);
        QFETCH(bool, signedTag);
        // Works on a parsed copy of the sample, so a row changes just the members it is about.
        QJsonObject body = obj(kDetail);
        QJsonObject report = body.value("report").toObject();
        report.insert("status", status);
        // Inserting an undefined value into a QJsonObject removes the key. The guard leaves the
        // sample's own member, if there is one, as it is.
        if (!approver.isUndefined())
            report.insert("approver", approver);
        if (!approvedAt.isUndefined())
            report.insert("approved_at", approvedAt);
        // toObject() returned a copy, so the changed report must be put back into the body;
        // without this the server would answer with the unchanged sample. The same holds for the
        // pathology object below.
        body.insert("report", report);
        // A stamp in the branding is the laboratory's, not a signature of this report.
        QJsonObject pathology = body.value("pathology").toObject();
        pathology.insert("signature_stamp_url", "storage/stamp.png");
        body.insert("pathology", pathology);
        // Has to stand before openPage(), whose load takes this answer.
        server().onJson("GET", "/api/pathology/reports/7", 200, body);
        auto screen = openPage();
        QVERIFY(screen);
        QCOMPARE(label(screen.get(), "demographic7"), pathologist);
        QCOMPARE(label(screen.get(), "pathologistName"), pathologist);
        QLabel *tag = nullptr;
        // The tag is picked by its text among the labels of that name. It must carry the text even
        // while hidden, since it is looked up before it may be shown.
        for (QLabel *l : screen->findChildren<QLabel *>("signatureTag"))
            if (l->text() == QLatin1String("Digitally Signed"))
                tag = l;
        QVERIFY(tag);
        QVERIFY(!tag->isVisibleTo(screen.get()));   // a stamp stands in for the tag
        // Compares two truths: the image reference is empty exactly when nobody signed. For
        // "approver named", signedTag is true, so isEmpty() must be false.
        QCOMPARE(child(screen.get(), "pathologistImage")->property("imageRef").toString().isEmpty(), !signedTag);

        // Without a stamp, the tag speaks for the named approver alone.
        pathology.remove("signature_stamp_url");
        body.insert("pathology", pathology);
        server().onJson("GET", "/api/pathology/reports/7", 200, body);
        auto reload = screen->state().load();
        QTRY_VERIFY(!screen->state().isLoading());
        // The same label is read after the reload, so the page has to update its labels in place;
        // rebuilding them would leave this pointer dangling.
        QCOMPARE(tag->isVisibleTo(screen.get()), signedTag);
        QCOMPARE(label(screen.get(), "pathologistName"), pathologist);
    }

    // A value is read with its caption: "Patient Name: Asha Rao", never the caption alone.
    void valuesAreReadWithTheirCaptions()
    {
        // Needed for the payment editor opened at the end of the test, which shows these details.
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        ReportModel report = listed();
        report.booking->createdAt = QDateTime(QDate(2026, 3, 9), QTime(9, 15), Qt::LocalTime);
        report.reportDate = QStringLiteral("2026-03-09");
        auto screen = openPage(report);
        QVERIFY(screen);
        // The accessible name is what a screen reader speaks. The label's text is the bare value,
        // as showsTheLoadedReport checks, so the caption has to be in this name.
        const auto spoken = [&](const QString &name) { return child(screen.get(), name)->accessibleName(); };
        QCOMPARE(spoken("demographic0"), "Patient Name: Asha Rao");
        QCOMPARE(spoken("demographic3"), "Contact: 9876501234");
        QCOMPARE(spoken("demographic5"), "Reporting Date: 09 Mar 2026");
        // The caption is joined with whatever stands in the place, here the approval standing in
        // for a name.
        QCOMPARE(spoken("demographic7"), "Pathologist: Approved");
        QCOMPARE(spoken("billingTotal"), "Total Bill: ₹1,000.00");
        QCOMPARE(spoken("billingDue"), "Due: ₹600.00");
        QCOMPARE(spoken("technicianName"), "Lab Technician / Incharge: Sneha Patil");
        QCOMPARE(spoken("pathologistName"), "Consultant Pathologist, MD: Approved");

        // The payment editor's figures likewise, and its history in the pages' date form.
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        // A failed QVERIFY returns from the test, so the sheet is not used when the editor did not
        // open.
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->accessibleName(), "DUE: ₹600.00");
        QCOMPARE(sheet->findChild<QLabel *>("paymentHistoryDate")->text(), "09 Mar 2026, 10:00 AM");
    }

    // The payment editor's chips name the patient and the booking as the details give them,
    // else as the page did; given blank, "---" (once a blank chip, or the word "Patient").
    void paymentChipsSayWhatWasGiven_data()
    {
        // The column holds a piece of JSON text, closing comma included, because it is swapped
        // into the sample's text and not into a parsed object.
        QTest::addColumn<QByteArray>("names");   // the details' patient_name and booking_no members
        QTest::addColumn<bool>("listedNames");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("booking");
        // The listed names are cleared in this row, so the chips can have them from the details
        // alone.
        QTest::newRow("from the details") << QByteArray(R"("patient_name": "Asha Rao", "booking_no": "BK-1042",)") << false
                                          << "Asha Rao" << "Booking: BK-1042";
        // The empty piece removes both members from the details, which leaves the listed record as
        // the source.
        QTest::newRow("from the list") << QByteArray() << true << "Asha Rao" << "Booking: BK-1042";
        // A member that is present but blank still outranks the list: the listed record names Asha
        // Rao, yet the chip says "---".
        QTest::newRow("given blank") << QByteArray(R"("patient_name": "", "booking_no": " ",)") << true << "---" << "Booking: ---";
    }
    void paymentChipsSayWhatWasGiven()
    {
        QFETCH(QByteArray, names);
        QFETCH(bool, listedNames);
        QFETCH(QString, patient);
        QFETCH(QString, booking);
        QByteArray details = kPaymentDetails;
        // The searched text must match the sample byte for byte. If the sample's spacing or order
        // changes, nothing is replaced and the rows no longer test what they are named for.
        details.replace(R"("patient_name": "Asha Rao", "booking_no": "BK-1042",)", names);
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, details, "application/json"));
        ReportModel report = listed();
        // Clearing reaches through the booking unchecked, which relies on listed() giving one by
        // default.
        if (!listedNames) {
            report.booking->patientName.clear();
            report.booking->bookingNo.clear();
        }
        auto screen = openPage(report);
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        // The chips share one object name and are told apart by position: the patient first, then
        // the booking.
        const QList<QLabel *> chips = sheet->findChildren<QLabel *>("paymentChip");
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[0]->text(), patient);
        QCOMPARE(chips[1]->text(), booking);
    }

    // A left-aligned column's heading starts where its values start.
    void headingsStandOverTheirValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("TEST NAME") << 0;
        QTest::newRow("NORMAL RANGE") << 3;
    }
    void headingsStandOverTheirValues()
    {
        QFETCH(int, column);
        auto screen = openPage();
        QVERIFY(screen);
        auto *table = child<QTableView>(screen.get(), "reportResults");
        // The table must be on screen and laid out, as the positions below are measured from its
        // picture.
        QVERIFY(table && table->isVisible());
        // The picture covers the whole table, header included, with its origin at the table's top
        // left corner. Both areas below are therefore brought into the table's coordinates.
        const QImage picture = table->grab().toImage();
        // The first column of pixels in `area` with any that stand out from its ground.
        const auto inkStart = [&picture](const QRect &area) {
            // The ground is sampled one pixel inside the corner, clear of a line on the edge
            // itself. That pixel must be free of text.
            const QColor ground = picture.pixelColor(area.left() + 1, area.top() + 1);
            // Goes column by column from the left, so the first hit is the leftmost ink at
            // whatever height it lies.
            for (int x = area.left(); x <= area.right(); ++x)
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    const QColor c = picture.pixelColor(x, y);
                    // Adds up the three colour differences, at most 765. Black on white gives 765
                    // and counts as ink; a pale grey of 230 on white gives 75 and does not, so
                    // faint lines are passed over.
                    if (qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 150)
                        return x;
                }
            // No x inside the table is negative, so -1 can stand for "nothing found".
            return -1;
        };
        QHeaderView *header = table->horizontalHeader();
        // The section's position is relative to the header, hence the header's own position is
        // added.
        const QRect heading(header->pos().x() + header->sectionViewportPosition(column), header->pos().y(), header->sectionSize(column),
                            header->height());
        // Row 1 is the first result under the profile's heading.
        const QRect cell = table->visualRect(table->model()->index(1, column)).translated(table->viewport()->pos());
        const int headingStart = inkStart(heading);
        const int valueStart = inkStart(cell);
        // Without this check two empty areas would give -1 and -1, a difference of 0, and pass as
        // aligned.
        QVERIFY(headingStart >= 0 && valueStart >= 0);
        // The two pixels allow for letters that begin at slightly different distances from their
        // left edge.
        QVERIFY2(qAbs(headingStart - valueStart) <= 2, qPrintable(QStringLiteral("heading at %1, value at %2").arg(headingStart).arg(valueStart)));
    }

    // A first load that fails shows no report made of the list's record: the failure in
    // the server's words with "Retry", which asks again and shows the report it brings. The
    // bar offers nothing to send, bill or print until a report is shown; the way back stays.
    void aFailedLoadIsSaidWithRetry()
    {
        // The answers are given in order: the first load fails, and the request made by "Retry"
        // gets the report.
        server().onSequence("GET", "/api/pathology/reports/7",
                            {FakeResponse::json(500, QJsonObject{{"message", "Report store is down"}}),
                             FakeResponse::raw(200, kDetail, "application/json")});
        auto screen = openPage();
        QVERIFY(screen);
        // The title can still name the booking, since the listed record is known without the
        // detail.
        QCOMPARE(label(screen.get(), "reportDetailTitle"), "Diagnostic Report • BK-1042");
        auto *state = child<StateView>(screen.get(), "reportDetailState");
        QVERIFY(state);
        QCOMPARE(state->face(), StateView::Face::failed);
        // Asks for the server's words within the text, so the page may put its own around them.
        QVERIFY(state->errorText().contains("Report store is down"));
        QVERIFY(!child(screen.get(), "reportSheet")->isVisible());
        QVERIFY(!child(screen.get(), "billingCard")->isVisible());
        QCOMPARE(offeredOutputs(screen.get()), QStringList());
        QVERIFY(barAction(screen.get(), "Back")->isEnabled());

        // Searched for inside the state view, so it is that view's own button that gets pressed.
        auto *retry = child<CustomButton>(state, "stateRetry");
        QVERIFY(retry && retry->isVisible());
        retry->click();
        QTRY_COMPARE(state->face(), StateView::Face::content);
        // Two in all, the failed load and the retry; the page must not ask again on its own.
        QCOMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 2);
        QCOMPARE(label(screen.get(), "demographic0"), "Asha Rao");
        QCOMPARE(label(screen.get(), "billingDue"), "₹600.00");
    }

    // A report listed without an id names no route: its detail is not asked for (never
    // /reports/0), and the page says why beside the listed record.
    void aReportWithoutAnIdAsksForNothing()
    {
        ReportModel report = listed();
        // An id of 0 stands for a report that came without one.
        report.id = 0;
        // The forbidden route is given a good answer, so a page that asked for it would load
        // without complaint and be caught by the count below.
        server().onJson("GET", "/api/pathology/reports/0", 200, obj(R"({"success": true, "report": {"id": 0}})"));
        auto screen = openPage(report);
        QVERIFY(screen);
        // The error is optional; value_or turns a missing one into an empty string, which fails
        // the comparison without reaching into nothing.
        QCOMPARE(screen->state().state().error().value_or(QString()),
                 QStringLiteral("The server sent this report without an id, so it cannot be opened here."));
        QCOMPARE(label(screen.get(), "reportDetailTitle"), "Diagnostic Report • BK-1042");
        QCOMPARE(server().requests("GET", "/api/pathology/reports/0").size(), 0);
        QCOMPARE(offeredOutputs(screen.get()), QStringList());
    }

    // Follows the branding member by member through its sources: the tagline is found in the
    // booking's branding, while the name and the footer, missing there, come from the settings.
    void theLaboratorySettingsFillWhatTheBrandingLacks()
    {
        // No "pathology" beside the report: the booking's own branding, then the settings.
        server().onJson("GET", "/api/pathology/reports/7", 200,
                        obj(R"({"success": true, "report": {"id": 7, "status": "pending",
                                 "booking": {"booking_no": "BK-1042", "pathology": {"tagline": "Since 1998"}}}})"));
        server().onJson("GET", "/api/pathology/settings", 200,
                        obj(R"({"success": true, "data": {"name": "Settings Lab", "footer_text": "From settings",
                                                           "report_letterhead_top_margin": 20}})"));
        // The settings belong to the shared registry and not to the page, so they are fetched and
        // waited for before the page opens.
        SettingsProvider &settings = StateRegistry::instance().settings();
        auto fetch = settings.fetchSettings();
        QTRY_VERIFY(settings.settings().has_value());
        auto screen = openPage();
        QVERIFY(screen);
        // The letterhead writes the name in capitals: "Settings Lab" becomes "SETTINGS LAB".
        QCOMPARE(label(screen.get(), "letterheadName"), "SETTINGS LAB");
        QCOMPARE(label(screen.get(), "letterheadTagline"), "Since 1998");
        QCOMPARE(label(screen.get(), "reportFooterText"), "From settings");
        QCOMPARE(label(screen.get(), "demographic7"), "Pending Verification");
        screen->setFormat("without_header_footer");
        // The placeholder's height is not the setting itself: a margin of 20 gives 40 here, and
        // the sample's 250 gives 180 in the next test.
        QCOMPARE(child(screen.get(), "letterheadPlaceholder")->height(), 40);
    }

    void theLetterheadToggleLeavesTheMarginBlank()
    {
        auto screen = openPage();
        QVERIFY(screen);
        // Counted after the load, so the comparison at the end shows that switching the format
        // asks the server for nothing.
        const int before = server().requestCount();
        QVERIFY(child(screen.get(), "drawnLetterhead")->isVisibleTo(screen.get()));
        QVERIFY(!child(screen.get(), "letterheadPlaceholder")->isVisibleTo(screen.get()));

        // The order matters: segment 1 is the one without the header, and
        // downloadUsesThePageFormat picks it by that index.
        auto segments = screen->findChildren<QRadioButton *>("reportFormatSegment");
        QCOMPARE(segments.size(), 2);
        QCOMPARE(segments[1]->accessibleName(), "Without Header (Letterhead)");
        segments[1]->click();
        QCOMPARE(screen->selectedFormat(), "without_header_footer");
        QVERIFY(!child(screen.get(), "drawnLetterhead")->isVisibleTo(screen.get()));
        QWidget *placeholder = child(screen.get(), "letterheadPlaceholder");
        QVERIFY(placeholder->isVisibleTo(screen.get()));
        QCOMPARE(placeholder->height(), 180);   // a top margin of 250, held to 180
        // Leaving out the letterhead must not take the signatures with it.
        QVERIFY(child(screen.get(), "signatureRow")->isVisibleTo(screen.get()));
        QCOMPARE(server().requestCount(), before);
    }

    void downloadUsesThePageFormat_data()
    {
        // letterhead decides whether the segment is clicked; format is what must then turn up in
        // the file name and in the query.
        QTest::addColumn<bool>("letterhead");
        QTest::addColumn<QString>("format");
        QTest::newRow("complete") << false << "with_header_footer";
        QTest::newRow("letterhead") << true << "without_header_footer";
    }
    void downloadUsesThePageFormat()
    {
        QFETCH(bool, letterhead);
        QFETCH(QString, format);
        // The route is built by the application's own service and its first entry is used, so the
        // test follows a change of path. The query is left out here and compared on the recorded
        // request.
        const QUrl route = ApiService::reportPdfRoutes(*RecordId::of(7), format, QStringLiteral("a4")).first();
        server().on("GET", route.path(), FakeResponse::raw(200, samplePdf(), "application/pdf"));
        auto screen = openPage();
        QVERIFY(screen);
        if (letterhead)
            screen->findChildren<QRadioButton *>("reportFormatSegment")[1]->click();

        child<CustomButton>(screen.get(), "downloadPdfButton")->click();
        // Read straight after the click, before the test waits for anything, so the button must
        // turn busy within the click itself.
        QCOMPARE(child<CustomButton>(screen.get(), "downloadPdfButton")->shownText(), "Saving...");
        // A disabled button cannot start a second save while the first is running.
        QVERIFY(!child<CustomButton>(screen.get(), "downloadPdfButton")->isEnabled());
        // The document is handed over for opening once it is saved, so waiting for this makes it
        // sound to read the file below.
        QTRY_COMPARE(handler.opened.size(), 1);
        // Comparing the whole list also proves that a name was suggested just once.
        QCOMPARE(dialogs.suggested, QStringList{"Report_BK-1042_a4_" + format + ".pdf"});
        const auto sent = server().requests("GET", route.path());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].queryItems().queryItemValue("format"), format);
        QCOMPARE(sent[0].queryItems().queryItemValue("paper"), "a4");
        // The answer is the path the fake dialog gave back, so the file is looked for where the
        // page was told to put it.
        QFile saved(*dialogs.answer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // A PDF begins with these characters, so an error page saved under the PDF's name would
        // fail.
        QVERIFY(saved.readAll().startsWith("%PDF-"));
        // The message and the button's caption may follow the opening of the file, so both are
        // waited for.
        QTRY_COMPARE(barText(screen.get()), "Saved: " + *dialogs.answer);
        QTRY_COMPARE(child<CustomButton>(screen.get(), "downloadPdfButton")->shownText(), "Download PDF");
    }

    void printSpoolsTheReport()
    {
        const QUrl route = ApiService::reportPdfRoutes(*RecordId::of(7), "with_header_footer", "a4").first();
        server().on("GET", route.path(), FakeResponse::raw(200, samplePdf(), "application/pdf"));
        auto screen = openPage();
        QVERIFY(screen);
        child<CustomButton>(screen.get(), "printReportButton")->click();
        // The message comes with the click, before the document has arrived.
        QCOMPARE(barText(screen.get()), "Opening printer / spooling Report PDF (A4)...");
        QCOMPARE(child<CustomButton>(screen.get(), "printReportButton")->shownText(), "Printing...");
        QTRY_COMPARE(handler.printed.size(), 1);
        QTRY_COMPARE(child<CustomButton>(screen.get(), "printReportButton")->shownText(), "Print Report");
        // Printing must not ask where to save: the file dialog was never used.
        QVERIFY(dialogs.suggested.isEmpty());
    }

    // Printing, saving and the format change their buttons and the letterhead; the rows
    // are laid out again only when a new detail came.
    void busyOutputsLeaveTheRowsAlone()
    {
        const QUrl route = ApiService::reportPdfRoutes(*RecordId::of(7), "with_header_footer", "a4").first();
        server().on("GET", route.path(), FakeResponse::raw(200, samplePdf(), "application/pdf"));
        auto screen = openPage();
        QVERIFY(screen);
        QAbstractItemModel *model = child<QTableView>(screen.get(), "reportResults")->model();
        // Set up after the first load, so the reset belonging to that load is not counted.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        child<CustomButton>(screen.get(), "printReportButton")->click();
        QTRY_COMPARE(handler.printed.size(), 1);
        // Waits until the button is back to normal, so both of its changes, to busy and back, lie
        // within the counted stretch.
        QTRY_COMPARE(child<CustomButton>(screen.get(), "printReportButton")->shownText(), "Print Report");
        screen->setFormat(QString::fromLatin1(ReportSheet::withoutHeaderFooter));
        QVERIFY(child(screen.get(), "letterheadPlaceholder")->isVisibleTo(screen.get()));
        // A reset would lay the rows out again. A count of 0 shows that printing and the change of
        // format went round the model.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(model->rowCount(), 4);

        auto reload = screen->state().load();
        QTRY_VERIFY(!screen->state().isLoading());
        // The reload brings the same number of rows and still resets the model, once and not
        // several times.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->rowCount(), 4);
    }

    void theInvoiceIsAskedForByTheRightId_data()
    {
        QTest::addColumn<bool>("withBooking");
        QTest::addColumn<qint64>("invoiceId");   // 0: none
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        // Only the path is kept from the route, so "x" may stand in for the format. The flag is
        // false for a real invoice id and true when another id takes its place.
        QTest::newRow("invoice id") << true << qint64(301) << ApiService::invoicePdfRoutes(*RecordId::of(301), "x", false, "a5").first().path()
                                    << "Invoice_BK-1042_a5_with_header_footer.pdf";
        // Without an invoice id the booking's id, 41, is used, and the file is still named after
        // the booking number.
        QTest::newRow("booking id stands in") << true << qint64(0)
                                              << ApiService::invoicePdfRoutes(*RecordId::of(41), "x", true, "a5").first().path()
                                              << "Invoice_BK-1042_a5_with_header_footer.pdf";
        // The last resort is the report's own id, 7. It serves the route alone and must not appear
        // in the file name.
        QTest::newRow("no booking: the report id") << false << qint64(0)
                                                   << ApiService::invoicePdfRoutes(*RecordId::of(7), "x", true, "a5").first().path()
                                                   << "Invoice_a5_with_header_footer.pdf";   // no number made up
    }
    void theInvoiceIsAskedForByTheRightId()
    {
        QFETCH(bool, withBooking);
        QFETCH(qint64, invoiceId);
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        server().on("GET", path, FakeResponse::raw(200, samplePdf(), "application/pdf"));
        // The table writes "no invoice" as 0; here it becomes an empty optional, so the listed
        // record has no invoice id instead of one that is 0.
        auto screen = openPage(listed(withBooking, invoiceId ? std::optional<qint64>(invoiceId) : std::nullopt));
        QVERIFY(screen);
        // Calls save() directly, as the page's bar would not let the test choose A5 here; the
        // subject is still made from the page's listed record and loaded detail.
        auto task = ReportDetailOutputs::save(screen.get(), ReportDetailOutputs::Kind::invoice,
                                              ReportDetailOutputs::Subject::of(screen->state().listed(), screen->state().detail()),
                                              "with_header_footer", "a5");
        QCOMPARE(barText(screen.get()), "Downloading Invoice PDF Receipt (A5)...");
        QTRY_COMPARE(handler.opened.size(), 1);
        QCOMPARE(server().requests("GET", path).size(), 1);
        // The name is checked apart from the path, since the id that finds the invoice and the
        // number that names the file come from different members.
        QCOMPARE(dialogs.suggested, QStringList{fileName});
    }

    void emailSendsTheTypedAddress()
    {
        server().onJson("POST", "/api/pathology/reports/7/email", 200,
                        QJsonObject{{"success", true}, {"message", "Report mailed to x@y.in"}});
        auto screen = openPage();
        QVERIFY(screen);
        QToolButton *send = barAction(screen.get(), "Send Email");
        QVERIFY(send);
        send->click();
        QLineEdit *field = nullptr;
        // The dialog may open after the click, so the search is repeated until the field exists.
        // The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((field = screen->findChild<QLineEdit *>("recipientEmail")));
        // The field opens already filled in, so the user can send without typing.
        QCOMPARE(field->text(), "asha@example.in");
        // The spaces on both sides must be gone from the request below.
        field->setText("  x@y.in ");
        screen->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/email").size(), 1);
        const auto sent = server().requests("POST", "/api/pathology/reports/7/email");
        // The whole body is compared, so an extra member would fail too. The outer parentheses
        // keep the macro from splitting its arguments at the commas within the braces.
        QCOMPARE(sent[0].json(), (QJsonObject{{"email", "x@y.in"}, {"format", "with_header_footer"}}));
        // On success the bar repeats the server's message and not a sentence of the page's own.
        QTRY_COMPARE(barText(screen.get()), "Report mailed to x@y.in");
    }

    void aRefusedEmailSaysWhy()
    {
        server().onJson("POST", "/api/pathology/reports/7/email", 422, QJsonObject{{"success", false}, {"message", "SMTP is not set up"}});
        auto screen = openPage();
        QVERIFY(screen);
        barAction(screen.get(), "Send Email")->click();
        QTRY_VERIFY(screen->findChild<QPushButton *>("dialogPrimary"));
        // Sends with the address the dialog was opened with, as the refusal is what matters here.
        screen->findChild<QPushButton *>("dialogPrimary")->click();
        // The page's own advice comes first and the server's reason is added at its end.
        const QString said = QStringLiteral("Could not deliver email. Please verify laboratory SMTP settings and patient email "
                                            "address. SMTP is not set up");
        QTRY_COMPARE(barText(screen.get()), said);
        // The dialog stays with the address for a corrected send.
        QCOMPARE(screen->findChild<QLabel *>("errorText")->text(), said);
        QVERIFY(screen->findChild<QLineEdit *>("recipientEmail"));
    }

    // The copy stored at the last good load is shown when the server cannot be reached,
    // and the page says it is a stored copy; a fresh answer takes the notice away.
    void aStoredCopySaysSo()
    {
        // This good load leaves the stored copy behind; without it the second page would have
        // nothing to fall back on.
        auto fresh = openPage();
        QVERIFY(fresh);
        QVERIFY(!child(fresh.get(), "reportStoredCopyNotice")->isVisibleTo(fresh.get()));
        // The first page is destroyed before the second opens, so the report cannot be taken from
        // it.
        fresh.reset();

        // A gateway's 502 with an HTML body counts as a server out of reach, although an answer
        // did come.
        server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(502, "<html>Bad gateway</html>"));
        auto screen = openPage();
        QVERIFY(screen);
        QVERIFY(screen->state().isStoredCopy());
        QWidget *notice = child(screen.get(), "reportStoredCopyNotice");
        QVERIFY(notice->isVisibleTo(screen.get()));
        QCOMPARE(label(screen.get(), "reportStoredCopyText"), ReportDetailScreen::storedCopyText());
        // Fixes the opening sentence and leaves the rest of the notice free to change.
        QVERIFY(ReportDetailScreen::storedCopyText().startsWith(
            "Showing a copy stored on this computer: the server could not be reached."));
        QCOMPARE(child<QLabel>(screen.get(), "billingPill")->text(), "PARTIAL");
        // A stored copy is a shown report, so all its outputs stay on offer, unlike after a failed
        // load.
        QCOMPARE(offeredOutputs(screen.get()).size(), 5);

        // A later answer for the same route takes the place of the 502.
        server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(200, kDetail, "application/json"));
        auto reload = screen->state().load();
        QTRY_VERIFY(!screen->state().isLoading());
        QVERIFY(!screen->state().isStoredCopy());
        // Checks the same notice widget as before, so the page has to hide it rather than replace
        // it.
        QVERIFY(!notice->isVisibleTo(screen.get()));
    }

};

// Makes the QApplication that initTestCase relies on and runs the slots. The moc file included
// after it is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestUiReportDetail)
#include "tst_ui_reportdetail.moc"
