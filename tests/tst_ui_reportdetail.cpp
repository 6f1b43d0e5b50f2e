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

namespace {

QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QByteArray samplePdf()
{
    return "%PDF-1.4\n" + QByteArray(400, 'x') + "\n%%EOF\n";
}

const char *kDetail = R"({"success": true,
  "report": {"id": 7, "status": "approved", "technician_name": "Sneha Patil",
    "booking": {"booking_no": "BK-1042",
      "patient": {"name": "Asha Rao", "phone": "9876501234", "email": "asha@example.in"},
      "doctor": {"name": "Dr. Kavita Rao"},
      "invoice": {"total_amount": 1000, "paid_amount": 400, "due_amount": 600, "status": "partial"},
      "tests": [{"name": "Haemoglobin"}, {"name": "ESR"}, {"name": "TLC"}]},
    "results": [{"test": {"name": "Haemoglobin", "package_name": "CBC"}, "result_value": "18.2", "flag": "high",
                 "unit": "g/dL", "normal_range": "12-16"},
                {"test": {"name": "ESR"}, "result_value": "9"}]},
  "pathology": {"name": "City Lab", "report_letterhead_top_margin": 250, "footer_text": "Results relate to the sample."}})";

const char *kPaymentDetails = R"({"success": true, "data": {
  "patient_name": "Asha Rao", "booking_no": "BK-1042",
  "packages": [{"id": 3, "name": "CBC", "current_price": 600, "catalog_price": 700, "tests_count": 5}],
  "unassigned_tests": [{"id": 11, "name": "ESR", "price": 400}],
  "discount": 0, "tax": 0, "paid_amount": 400,
  "payments": [{"amount": 400, "payment_mode": "Cash", "created_at": "2026-03-09 10:00"}]}})";

ReportModel listed(bool withBooking = true, std::optional<qint64> invoiceId = 301)
{
    ReportModel r;
    r.id = 7;
    r.bookingId = 41;
    r.status = QStringLiteral("approved");
    if (withBooking) {
        BookingModel b;
        b.id = 41;
        b.bookingNo = QStringLiteral("BK-1042");
        b.patientName = QStringLiteral("Asha Rao");
        b.invoiceId = invoiceId;
        r.booking = b;
    }
    return r;
}

template <typename T = QWidget>
T *child(QWidget *w, const QString &name)
{
    return w->findChild<T *>(name);
}

} // namespace

class TestUiReportDetail : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(200, kDetail, "application/json"));
        dialogs = FakeFileDialogs();
        dialogs.answer = dir.filePath(QStringLiteral("saved.pdf"));
        handler = FakeDocumentHandler();
        FileDialogs::setInstance(&dialogs);
        DocumentHandler::setInstance(&handler);
    }
    void finish() override
    {
        FileDialogs::setInstance(nullptr);
        DocumentHandler::setInstance(nullptr);
    }
    FakeFileDialogs dialogs;
    FakeDocumentHandler handler;
    QTemporaryDir dir;

    std::unique_ptr<ReportDetailScreen> openPage(const ReportModel &report = listed())
    {
        auto screen = std::make_unique<ReportDetailScreen>(new ReportDetailProvider(report, StateRegistry::instance().settings()));
        screen->resize(1100, 900);
        screen->show();
        if (!QTest::qWaitFor([&] { return !screen->state().isLoading(); }, 5000))
            return nullptr;
        return screen;
    }

    // The bar's actions on a report that it offers now, by their names.
    static QStringList offeredOutputs(ReportDetailScreen *screen)
    {
        QStringList offered;
        for (const char *name : {"Send WhatsApp", "Send Email", "Edit Pricing & Payment", "Print / Download Invoice",
                                 "Print / Download PDF"})
            if (QToolButton *b = barAction(screen, QString::fromUtf8(name)); b && b->isEnabled() && !b->isHidden())
                offered << b->accessibleName();
        return offered;
    }

    static QToolButton *barAction(ReportDetailScreen *screen, const QString &name)
    {
        for (auto *b : screen->findChildren<QToolButton *>("reportBarAction"))
            if (b->accessibleName() == name)
                return b;
        return nullptr;
    }

    QString label(ReportDetailScreen *screen, const QString &name) const
    {
        auto *l = child<QLabel>(screen, name);
        return l ? l->text() : QStringLiteral("<none>");
    }

    // The editor's payment details answered with `details`, and its save taken.
    void serveEditor(const QByteArray &details)
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, details, "application/json"));
        server().onJson("POST", "/api/pathology/reports/7/payment", 200, QJsonObject{{"success", true}});
    }

    ReportPaymentEditorSheet *openEditor(ReportDetailScreen *screen)
    {
        child<CustomButton>(screen, "billingEditButton")->click();
        auto *sheet = screen->findChild<ReportPaymentEditorSheet *>();
        if (!sheet || !QTest::qWaitFor([sheet] { return !sheet->isLoading(); }, 5000))
            return nullptr;
        return sheet;
    }

private Q_SLOTS:
    // A report whose booking number nobody gave is named by none: its documents' file names
    // go without one, never with a "BK-" made from the report's or booking's id.
    void documentsWithoutABookingNumber_data()
    {
        QTest::addColumn<bool>("withBooking");
        QTest::newRow("no booking") << false;
        QTest::newRow("booking without a number") << true;
    }
    void documentsWithoutABookingNumber()
    {
        QFETCH(bool, withBooking);
        ReportModel report = listed(withBooking);
        if (report.booking)
            report.booking->bookingNo.clear();
        const auto subject = ReportDetailOutputs::Subject::of(report, nullptr);
        QCOMPARE(subject.reportNumber(), QString());
        QCOMPARE(subject.invoiceNumber(), QString());
        using ReportDetailOutputs::Kind;
        QCOMPARE(ReportDetailOutputs::document(subject, Kind::report, "with_header_footer", "a4").fileName,
                 QStringLiteral("Report_a4_with_header_footer.pdf"));
        QCOMPARE(ReportDetailOutputs::document(subject, Kind::invoice, "with_header_footer", "a4").fileName,
                 QStringLiteral("Invoice_a4_with_header_footer.pdf"));
        const auto named = ReportDetailOutputs::Subject::of(listed(true), nullptr);
        QCOMPARE(ReportDetailOutputs::document(named, Kind::report, "with_header_footer", "a4").fileName,
                 QStringLiteral("Report_BK-1042_a4_with_header_footer.pdf"));
    }

    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }


    void showsTheLoadedReport()
    {
        auto screen = openPage();
        QVERIFY(screen);
        QCOMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 1);
        QCOMPARE(label(screen.get(), "reportDetailTitle"), "Diagnostic Report • BK-1042");
        QCOMPARE(label(screen.get(), "demographic0"), "Asha Rao");
        // Nothing on the report is made up: no age, no gender, no approver.
        QCOMPARE(label(screen.get(), "demographic1"), "--- | ---");
        QCOMPARE(label(screen.get(), "demographic3"), "9876501234");
        QCOMPARE(label(screen.get(), "demographic4"), "Dr. Kavita Rao");
        QCOMPARE(label(screen.get(), "demographic6"), "Sneha Patil");
        QCOMPARE(label(screen.get(), "demographic7"), "Approved");
        QCOMPARE(label(screen.get(), "letterheadName"), "CITY LAB");
        QVERIFY(!child(screen.get(), "letterheadTagline")->isVisibleTo(screen.get()));
        QCOMPARE(label(screen.get(), "reportFooterText"), "Results relate to the sample.");

        // The result rows, not the three booked tests, under their headings.
        auto *table = child<QTableView>(screen.get(), "reportResults");
        QAbstractItemModel *model = table->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->index(0, 0).data().toString(), "TEST PROFILE: CBC");
        QCOMPARE(model->index(1, 1).data().toString(), "18.2");
        QCOMPARE(model->index(2, 0).data().toString(), "GENERAL PATHOLOGY");
        QCOMPARE(table->columnSpan(0, 0), 4);
        QVERIFY(!child(screen.get(), "noResults")->isVisibleTo(screen.get()));

        QCOMPARE(label(screen.get(), "billingPill"), "PARTIAL");
        QCOMPARE(label(screen.get(), "billingTotal"), "₹1,000.00");
        QCOMPARE(label(screen.get(), "billingPaid"), "₹400.00");
        QCOMPARE(label(screen.get(), "billingDue"), "₹600.00");
        QCOMPARE(offeredOutputs(screen.get()).size(), 5);
    }

    // Only a named approver signs: without a name the sheet says when the report was
    // approved and shows neither the stamp nor "Digitally Signed".
    // The spinner's face is for the first load only: a reload keeps the report shown and
    // marks the bar busy until its answer came.
    void aReloadKeepsTheReportShown()
    {
        server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(200, kDetail, "application/json", 300));
        auto screen = std::make_unique<ReportDetailScreen>(new ReportDetailProvider(listed(), StateRegistry::instance().settings()));
        screen->resize(1100, 900);
        screen->show();
        auto *state = child<StateView>(screen.get(), "reportDetailState");
        QVERIFY(state);
        QCOMPARE(state->face(), StateView::Face::loading);
        QVERIFY(!child(screen.get(), "reportDetailScroll")->isVisible());
        QTRY_VERIFY(!screen->state().isLoading());
        QVERIFY(child(screen.get(), "reportDetailScroll")->isVisible());
        QVERIFY(!child(screen.get(), "reportDetailBusy")->isVisible());

        auto reload = screen->state().load();
        QVERIFY(screen->state().isLoading());
        QVERIFY(child(screen.get(), "reportDetailScroll")->isVisible());
        QCOMPARE(state->face(), StateView::Face::content);
        QVERIFY(child(screen.get(), "reportDetailBusy")->isVisible());
        QCOMPARE(label(screen.get(), "demographic0"), "Asha Rao");
        QTRY_VERIFY(!screen->state().isLoading());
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
        const QJsonValue none = QJsonValue::Undefined;
        QTest::newRow("approver named") << "approved" << QJsonValue(QJsonObject{{"name", "Dr. Meera Iyer"}})
                                        << QJsonValue("2026-03-09 17:45:00") << "Dr. Meera Iyer" << true;
        QTest::newRow("no approver, approval time") << "approved" << none << QJsonValue("2026-03-09 17:45:00")
                                                    << "Approved on 09 Mar 2026" << false;
        QTest::newRow("blank approver name") << "Approved" << QJsonValue(QJsonObject{{"name", " "}})
                                             << QJsonValue("2026-03-10") << "Approved on 10 Mar 2026" << false;
        QTest::newRow("no approver, no time") << "approved" << QJsonValue(QJsonValue::Null) << none << "Approved" << false;
        QTest::newRow("pending") << "pending" << none << none << "Pending Verification" << false;
    }
    void theApproverDecidesTheSignature()
    {
        QFETCH(QString, status);
        QFETCH(QJsonValue, approver);
        QFETCH(QJsonValue, approvedAt);
        QFETCH(QString, pathologist);
        QFETCH(bool, signedTag);
        QJsonObject body = obj(kDetail);
        QJsonObject report = body.value("report").toObject();
        report.insert("status", status);
        if (!approver.isUndefined())
            report.insert("approver", approver);
        if (!approvedAt.isUndefined())
            report.insert("approved_at", approvedAt);
        body.insert("report", report);
        // A stamp in the branding is the laboratory's, not a signature of this report.
        QJsonObject pathology = body.value("pathology").toObject();
        pathology.insert("signature_stamp_url", "storage/stamp.png");
        body.insert("pathology", pathology);
        server().onJson("GET", "/api/pathology/reports/7", 200, body);
        auto screen = openPage();
        QVERIFY(screen);
        QCOMPARE(label(screen.get(), "demographic7"), pathologist);
        QCOMPARE(label(screen.get(), "pathologistName"), pathologist);
        QLabel *tag = nullptr;
        for (QLabel *l : screen->findChildren<QLabel *>("signatureTag"))
            if (l->text() == QLatin1String("Digitally Signed"))
                tag = l;
        QVERIFY(tag);
        QVERIFY(!tag->isVisibleTo(screen.get()));   // a stamp stands in for the tag
        QCOMPARE(child(screen.get(), "pathologistImage")->property("imageRef").toString().isEmpty(), !signedTag);

        // Without a stamp, the tag speaks for the named approver alone.
        pathology.remove("signature_stamp_url");
        body.insert("pathology", pathology);
        server().onJson("GET", "/api/pathology/reports/7", 200, body);
        auto reload = screen->state().load();
        QTRY_VERIFY(!screen->state().isLoading());
        QCOMPARE(tag->isVisibleTo(screen.get()), signedTag);
        QCOMPARE(label(screen.get(), "pathologistName"), pathologist);
    }

    // A value is read with its caption: "Patient Name: Asha Rao", never the caption alone.
    void valuesAreReadWithTheirCaptions()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        ReportModel report = listed();
        report.booking->createdAt = QDateTime(QDate(2026, 3, 9), QTime(9, 15), Qt::LocalTime);
        report.reportDate = QStringLiteral("2026-03-09");
        auto screen = openPage(report);
        QVERIFY(screen);
        const auto spoken = [&](const QString &name) { return child(screen.get(), name)->accessibleName(); };
        QCOMPARE(spoken("demographic0"), "Patient Name: Asha Rao");
        QCOMPARE(spoken("demographic3"), "Contact: 9876501234");
        QCOMPARE(spoken("demographic5"), "Reporting Date: 09 Mar 2026");
        QCOMPARE(spoken("demographic7"), "Pathologist: Approved");
        QCOMPARE(spoken("billingTotal"), "Total Bill: ₹1,000.00");
        QCOMPARE(spoken("billingDue"), "Due: ₹600.00");
        QCOMPARE(spoken("technicianName"), "Lab Technician / Incharge: Sneha Patil");
        QCOMPARE(spoken("pathologistName"), "Consultant Pathologist, MD: Approved");

        // The payment editor's figures likewise, and its history in the pages' date form.
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->accessibleName(), "DUE: ₹600.00");
        QCOMPARE(sheet->findChild<QLabel *>("paymentHistoryDate")->text(), "09 Mar 2026, 10:00 AM");
    }

    // The payment editor's chips name the patient and the booking as the details give them,
    // else as the page did; given blank, "---" (once a blank chip, or the word "Patient").
    void paymentChipsSayWhatWasGiven_data()
    {
        QTest::addColumn<QByteArray>("names");   // the details' patient_name and booking_no members
        QTest::addColumn<bool>("listedNames");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("booking");
        QTest::newRow("from the details") << QByteArray(R"("patient_name": "Asha Rao", "booking_no": "BK-1042",)") << false
                                          << "Asha Rao" << "Booking: BK-1042";
        QTest::newRow("from the list") << QByteArray() << true << "Asha Rao" << "Booking: BK-1042";
        QTest::newRow("given blank") << QByteArray(R"("patient_name": "", "booking_no": " ",)") << true << "---" << "Booking: ---";
    }
    void paymentChipsSayWhatWasGiven()
    {
        QFETCH(QByteArray, names);
        QFETCH(bool, listedNames);
        QFETCH(QString, patient);
        QFETCH(QString, booking);
        QByteArray details = kPaymentDetails;
        details.replace(R"("patient_name": "Asha Rao", "booking_no": "BK-1042",)", names);
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, details, "application/json"));
        ReportModel report = listed();
        if (!listedNames) {
            report.booking->patientName.clear();
            report.booking->bookingNo.clear();
        }
        auto screen = openPage(report);
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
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
        QVERIFY(table && table->isVisible());
        const QImage picture = table->grab().toImage();
        // The first column of pixels in `area` with any that stand out from its ground.
        const auto inkStart = [&picture](const QRect &area) {
            const QColor ground = picture.pixelColor(area.left() + 1, area.top() + 1);
            for (int x = area.left(); x <= area.right(); ++x)
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    const QColor c = picture.pixelColor(x, y);
                    if (qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 150)
                        return x;
                }
            return -1;
        };
        QHeaderView *header = table->horizontalHeader();
        const QRect heading(header->pos().x() + header->sectionViewportPosition(column), header->pos().y(), header->sectionSize(column),
                            header->height());
        // Row 1 is the first result under the profile's heading.
        const QRect cell = table->visualRect(table->model()->index(1, column)).translated(table->viewport()->pos());
        const int headingStart = inkStart(heading);
        const int valueStart = inkStart(cell);
        QVERIFY(headingStart >= 0 && valueStart >= 0);
        QVERIFY2(qAbs(headingStart - valueStart) <= 2, qPrintable(QStringLiteral("heading at %1, value at %2").arg(headingStart).arg(valueStart)));
    }

    // A first load that fails shows no report made of the list's record: the failure in
    // the server's words with "Retry", which asks again and shows the report it brings. The
    // bar offers nothing to send, bill or print until a report is shown; the way back stays.
    void aFailedLoadIsSaidWithRetry()
    {
        server().onSequence("GET", "/api/pathology/reports/7",
                            {FakeResponse::json(500, QJsonObject{{"message", "Report store is down"}}),
                             FakeResponse::raw(200, kDetail, "application/json")});
        auto screen = openPage();
        QVERIFY(screen);
        QCOMPARE(label(screen.get(), "reportDetailTitle"), "Diagnostic Report • BK-1042");
        auto *state = child<StateView>(screen.get(), "reportDetailState");
        QVERIFY(state);
        QCOMPARE(state->face(), StateView::Face::failed);
        QVERIFY(state->errorText().contains("Report store is down"));
        QVERIFY(!child(screen.get(), "reportSheet")->isVisible());
        QVERIFY(!child(screen.get(), "billingCard")->isVisible());
        QCOMPARE(offeredOutputs(screen.get()), QStringList());
        QVERIFY(barAction(screen.get(), "Back")->isEnabled());

        auto *retry = child<CustomButton>(state, "stateRetry");
        QVERIFY(retry && retry->isVisible());
        retry->click();
        QTRY_COMPARE(state->face(), StateView::Face::content);
        QCOMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 2);
        QCOMPARE(label(screen.get(), "demographic0"), "Asha Rao");
        QCOMPARE(label(screen.get(), "billingDue"), "₹600.00");
    }

    // A report listed without an id names no route: its detail is not asked for (never
    // /reports/0), and the page says why beside the listed record.
    void aReportWithoutAnIdAsksForNothing()
    {
        ReportModel report = listed();
        report.id = 0;
        server().onJson("GET", "/api/pathology/reports/0", 200, obj(R"({"success": true, "report": {"id": 0}})"));
        auto screen = openPage(report);
        QVERIFY(screen);
        QCOMPARE(screen->state().state().error().value_or(QString()),
                 QStringLiteral("The server sent this report without an id, so it cannot be opened here."));
        QCOMPARE(label(screen.get(), "reportDetailTitle"), "Diagnostic Report • BK-1042");
        QCOMPARE(server().requests("GET", "/api/pathology/reports/0").size(), 0);
        QCOMPARE(offeredOutputs(screen.get()), QStringList());
    }

    void theLaboratorySettingsFillWhatTheBrandingLacks()
    {
        // No "pathology" beside the report: the booking's own branding, then the settings.
        server().onJson("GET", "/api/pathology/reports/7", 200,
                        obj(R"({"success": true, "report": {"id": 7, "status": "pending",
                                 "booking": {"booking_no": "BK-1042", "pathology": {"tagline": "Since 1998"}}}})"));
        server().onJson("GET", "/api/pathology/settings", 200,
                        obj(R"({"success": true, "data": {"name": "Settings Lab", "footer_text": "From settings",
                                                           "report_letterhead_top_margin": 20}})"));
        SettingsProvider &settings = StateRegistry::instance().settings();
        auto fetch = settings.fetchSettings();
        QTRY_VERIFY(settings.settings().has_value());
        auto screen = openPage();
        QVERIFY(screen);
        QCOMPARE(label(screen.get(), "letterheadName"), "SETTINGS LAB");
        QCOMPARE(label(screen.get(), "letterheadTagline"), "Since 1998");
        QCOMPARE(label(screen.get(), "reportFooterText"), "From settings");
        QCOMPARE(label(screen.get(), "demographic7"), "Pending Verification");
        screen->setFormat("without_header_footer");
        QCOMPARE(child(screen.get(), "letterheadPlaceholder")->height(), 40);
    }

    void theLetterheadToggleLeavesTheMarginBlank()
    {
        auto screen = openPage();
        QVERIFY(screen);
        const int before = server().requestCount();
        QVERIFY(child(screen.get(), "drawnLetterhead")->isVisibleTo(screen.get()));
        QVERIFY(!child(screen.get(), "letterheadPlaceholder")->isVisibleTo(screen.get()));

        auto segments = screen->findChildren<QRadioButton *>("reportFormatSegment");
        QCOMPARE(segments.size(), 2);
        QCOMPARE(segments[1]->accessibleName(), "Without Header (Letterhead)");
        segments[1]->click();
        QCOMPARE(screen->selectedFormat(), "without_header_footer");
        QVERIFY(!child(screen.get(), "drawnLetterhead")->isVisibleTo(screen.get()));
        QWidget *placeholder = child(screen.get(), "letterheadPlaceholder");
        QVERIFY(placeholder->isVisibleTo(screen.get()));
        QCOMPARE(placeholder->height(), 180);   // a top margin of 250, held to 180
        QVERIFY(child(screen.get(), "signatureRow")->isVisibleTo(screen.get()));
        QCOMPARE(server().requestCount(), before);
    }

    void downloadUsesThePageFormat_data()
    {
        QTest::addColumn<bool>("letterhead");
        QTest::addColumn<QString>("format");
        QTest::newRow("complete") << false << "with_header_footer";
        QTest::newRow("letterhead") << true << "without_header_footer";
    }
    void downloadUsesThePageFormat()
    {
        QFETCH(bool, letterhead);
        QFETCH(QString, format);
        const QUrl route = ApiService::reportPdfRoutes(*RecordId::of(7), format, QStringLiteral("a4")).first();
        server().on("GET", route.path(), FakeResponse::raw(200, samplePdf(), "application/pdf"));
        auto screen = openPage();
        QVERIFY(screen);
        if (letterhead)
            screen->findChildren<QRadioButton *>("reportFormatSegment")[1]->click();

        child<CustomButton>(screen.get(), "downloadPdfButton")->click();
        QCOMPARE(child<CustomButton>(screen.get(), "downloadPdfButton")->shownText(), "Saving...");
        QVERIFY(!child<CustomButton>(screen.get(), "downloadPdfButton")->isEnabled());
        QTRY_COMPARE(handler.opened.size(), 1);
        QCOMPARE(dialogs.suggested, QStringList{"Report_BK-1042_a4_" + format + ".pdf"});
        const auto sent = server().requests("GET", route.path());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].queryItems().queryItemValue("format"), format);
        QCOMPARE(sent[0].queryItems().queryItemValue("paper"), "a4");
        QFile saved(*dialogs.answer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("%PDF-"));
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
        QCOMPARE(barText(screen.get()), "Opening printer / spooling Report PDF (A4)...");
        QCOMPARE(child<CustomButton>(screen.get(), "printReportButton")->shownText(), "Printing...");
        QTRY_COMPARE(handler.printed.size(), 1);
        QTRY_COMPARE(child<CustomButton>(screen.get(), "printReportButton")->shownText(), "Print Report");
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
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        child<CustomButton>(screen.get(), "printReportButton")->click();
        QTRY_COMPARE(handler.printed.size(), 1);
        QTRY_COMPARE(child<CustomButton>(screen.get(), "printReportButton")->shownText(), "Print Report");
        screen->setFormat(QString::fromLatin1(ReportSheet::withoutHeaderFooter));
        QVERIFY(child(screen.get(), "letterheadPlaceholder")->isVisibleTo(screen.get()));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(model->rowCount(), 4);

        auto reload = screen->state().load();
        QTRY_VERIFY(!screen->state().isLoading());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->rowCount(), 4);
    }

    void theInvoiceIsAskedForByTheRightId_data()
    {
        QTest::addColumn<bool>("withBooking");
        QTest::addColumn<qint64>("invoiceId");   // 0: none
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("invoice id") << true << qint64(301) << ApiService::invoicePdfRoutes(*RecordId::of(301), "x", false, "a5").first().path()
                                    << "Invoice_BK-1042_a5_with_header_footer.pdf";
        QTest::newRow("booking id stands in") << true << qint64(0)
                                              << ApiService::invoicePdfRoutes(*RecordId::of(41), "x", true, "a5").first().path()
                                              << "Invoice_BK-1042_a5_with_header_footer.pdf";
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
        auto screen = openPage(listed(withBooking, invoiceId ? std::optional<qint64>(invoiceId) : std::nullopt));
        QVERIFY(screen);
        auto task = ReportDetailOutputs::save(screen.get(), ReportDetailOutputs::Kind::invoice,
                                              ReportDetailOutputs::Subject::of(screen->state().listed(), screen->state().detail()),
                                              "with_header_footer", "a5");
        QCOMPARE(barText(screen.get()), "Downloading Invoice PDF Receipt (A5)...");
        QTRY_COMPARE(handler.opened.size(), 1);
        QCOMPARE(server().requests("GET", path).size(), 1);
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
        QTRY_VERIFY((field = screen->findChild<QLineEdit *>("recipientEmail")));
        QCOMPARE(field->text(), "asha@example.in");
        field->setText("  x@y.in ");
        screen->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/email").size(), 1);
        const auto sent = server().requests("POST", "/api/pathology/reports/7/email");
        QCOMPARE(sent[0].json(), (QJsonObject{{"email", "x@y.in"}, {"format", "with_header_footer"}}));
        QTRY_COMPARE(barText(screen.get()), "Report mailed to x@y.in");
    }

    void aRefusedEmailSaysWhy()
    {
        server().onJson("POST", "/api/pathology/reports/7/email", 422, QJsonObject{{"success", false}, {"message", "SMTP is not set up"}});
        auto screen = openPage();
        QVERIFY(screen);
        barAction(screen.get(), "Send Email")->click();
        QTRY_VERIFY(screen->findChild<QPushButton *>("dialogPrimary"));
        screen->findChild<QPushButton *>("dialogPrimary")->click();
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
        auto fresh = openPage();
        QVERIFY(fresh);
        QVERIFY(!child(fresh.get(), "reportStoredCopyNotice")->isVisibleTo(fresh.get()));
        fresh.reset();

        server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(502, "<html>Bad gateway</html>"));
        auto screen = openPage();
        QVERIFY(screen);
        QVERIFY(screen->state().isStoredCopy());
        QWidget *notice = child(screen.get(), "reportStoredCopyNotice");
        QVERIFY(notice->isVisibleTo(screen.get()));
        QCOMPARE(label(screen.get(), "reportStoredCopyText"), ReportDetailScreen::storedCopyText());
        QVERIFY(ReportDetailScreen::storedCopyText().startsWith(
            "Showing a copy stored on this computer: the server could not be reached."));
        QCOMPARE(child<QLabel>(screen.get(), "billingPill")->text(), "PARTIAL");
        QCOMPARE(offeredOutputs(screen.get()).size(), 5);

        server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(200, kDetail, "application/json"));
        auto reload = screen->state().load();
        QTRY_VERIFY(!screen->state().isLoading());
        QVERIFY(!screen->state().isStoredCopy());
        QVERIFY(!notice->isVisibleTo(screen.get()));
    }

    // Past the bill the due is 0 and says nothing: while the amount is typed the last tile
    // names what goes over the bill, and "Pay Full Due" is offered only while something is
    // owed before this payment.
    void theDueTileSaysWhatGoesPastTheBill_data()
    {
        QTest::addColumn<int>("paidBefore");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("last");     // the last tile as it is read out
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("fullDue");
        QTest::newRow("paid in full, nothing typed") << 520 << "0" << "" << "₹520.00" << "DUE: ₹0.00" << "success" << "body" << false;
        QTest::newRow("₹220 typed on a bill paid in full")
            << 520 << "0" << "220" << "₹740.00" << "OVER THE BILL: ₹220.00" << "" << "warning" << false;
        QTest::newRow("part paid, typed within") << 300 << "0" << "100" << "₹400.00" << "DUE: ₹120.00" << "danger" << "body" << true;
        QTest::newRow("part paid, typed past") << 300 << "0" << "300" << "₹600.00" << "OVER THE BILL: ₹80.00" << "" << "warning" << true;
        QTest::newRow("a discount takes the bill below what was paid")
            << 520 << "100" << "" << "₹520.00" << "OVER THE BILL: ₹100.00" << "" << "warning" << false;
    }
    void theDueTileSaysWhatGoesPastTheBill()
    {
        QFETCH(int, paidBefore);
        QFETCH(QString, discount);
        QFETCH(QString, typed);
        QFETCH(QString, paid);
        QFETCH(QString, last);
        QFETCH(QString, tone);
        QFETCH(QString, role);
        QFETCH(bool, fullDue);
        serveEditor(QStringLiteral(R"({"success": true, "data": {"packages": [], "unassigned_tests": [{"id": 11, "name": "ESR", "price": 520}],
            "discount": 0, "tax": 0, "paid_amount": %1}})").arg(paidBefore).toUtf8());
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("discountField")->setText(discount);
        sheet->findChild<QLineEdit *>("amountField")->setText(typed);
        QCOMPARE(sheet->findChild<QLabel *>("figure_paid")->text(), paid);
        auto *tile = sheet->findChild<QLabel *>("figure_due");
        QCOMPARE(tile->accessibleName(), last);
        QCOMPARE(tile->property("tone").toString(), tone);
        QCOMPARE(tile->property("textRole").toString(), role);
        QCOMPARE(sheet->findChild<QPushButton *>("payFullDueChip")->isVisibleTo(sheet), fullDue);
    }

    void theEditorFiguresFollowTheFields()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), "₹1,000.00");
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->text(), "₹600.00");
        QCOMPARE(sheet->findChild<QLineEdit *>("packagePrice_3")->text(), "600.00");

        sheet->findChild<QLineEdit *>("discountField")->setText("100");
        sheet->findChild<QLineEdit *>("amountField")->setText("50");
        QCOMPARE(sheet->findChild<QLabel *>("figure_net_payable")->text(), "₹900.00");
        QCOMPARE(sheet->findChild<QLabel *>("figure_paid")->text(), "₹450.00");
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->text(), "₹450.00");

        sheet->findChild<QPushButton *>("payFullDueChip")->click();
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), "500.00");
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->text(), "₹0.00");
        QVERIFY(sheet->findChild<QWidget *>("paymentHistory")->isVisibleTo(sheet));
    }

    void theEditorSavesWhatItShowsAndReloadsThePage()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().onJson("POST", "/api/pathology/reports/7/payment", 200, QJsonObject{{"success", true}, {"message", "Payment saved"}});
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("testPrice_11")->setText("450.5");
        sheet->findChild<QLineEdit *>("discountField")->clear();
        sheet->findChild<QLineEdit *>("amountField")->setText("200");
        auto *mode = sheet->findChild<QComboBox *>("paymentModeField");
        mode->setCurrentIndex(1);
        sheet->findChild<QLineEdit *>("notesField")->setText(" ref 9 ");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();

        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        const QJsonObject body = server().requests("POST", "/api/pathology/reports/7/payment")[0].json();
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact),
                 QJsonDocument(obj(R"({"package_prices": {"3": 600}, "test_prices": {"11": 450.5}, "discount": 0,
                                       "tax": 0, "add_payment": 200, "payment_mode": "UPI", "notes": "ref 9"})"))
                     .toJson(QJsonDocument::Compact));
        QTRY_VERIFY(!sheet || sheet->isClosed());
        QTRY_COMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 2);
        QTRY_COMPARE(barText(screen.get()), "Payment saved");
    }

    void theEditorStaysOpenWhenTheSaveIsRefused()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().onJson("POST", "/api/pathology/reports/7/payment", 422,
                        QJsonObject{{"success", false}, {"message", "The payment is more than the amount due."}});
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("amountField")->setText("900");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        // ₹300 past the due: sent once the desk confirms.
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_COMPARE(barText(screen.get()), "The payment was not recorded. The payment is more than the amount due.");
        QVERIFY(!sheet->isClosed());
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), "900");
        QTRY_VERIFY(!sheet->isBusy());
        QCOMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 1);
    }

    // A payment that takes the paid amount past the net payable says by how much before it
    // goes, and goes only once the desk says so; so does one against a due nobody can
    // tell. One within the due goes at once. (CBC 600 and ESR 400, ₹400 paid before.)
    void theEditorAsksBeforePayingPastTheDue_data()
    {
        QTest::addColumn<QByteArray>("paidBefore");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("asked");   // empty: nothing asked
        QTest::newRow("within the due") << QByteArray("400") << "0" << "600" << QString();
        QTest::newRow("past the due") << QByteArray("400") << "0" << "820"
                                      << "₹820.00 is ₹220.00 more than the ₹600.00 due. Record ₹820.00 all the same?";
        QTest::newRow("paid ₹740 on a net of ₹520") << QByteArray("400") << "480" << "340"
                                                   << "₹340.00 is ₹220.00 more than the ₹120.00 due. Record ₹340.00 all the same?";
        QTest::newRow("already paid beyond the net")
            << QByteArray("400") << "700" << "50"
            << "Nothing is owed: ₹100.00 was already paid beyond the bill, so all of ₹50.00 is more than is owed. "
               "Record ₹50.00 all the same?";
        QTest::newRow("the due not known") << QByteArray("null") << "0" << "100"
                                           << "The due is not known, so nobody can tell whether ₹100.00 is more than is owed. "
                                              "Record ₹100.00 all the same?";
    }
    void theEditorAsksBeforePayingPastTheDue()
    {
        QFETCH(QByteArray, paidBefore);
        QFETCH(QString, discount);
        QFETCH(QString, amount);
        QFETCH(QString, asked);
        QByteArray details = kPaymentDetails;
        details.replace("\"paid_amount\": 400", "\"paid_amount\": " + paidBefore);
        const QString paymentPath = QStringLiteral("/api/pathology/reports/7/payment");
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, details, "application/json"));
        server().onJson("POST", paymentPath, 200, QJsonObject{{"success", true}, {"message", "Payment saved"}});
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("discountField")->setText(discount);
        sheet->findChild<QLineEdit *>("amountField")->setText(amount);
        auto *save = sheet->findChild<CustomButton *>("savePaymentButton");
        save->click();
        if (!asked.isEmpty()) {
            // Declined: nothing goes, and the sheet keeps what was typed.
            StandardDialog *question = nullptr;
            QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
            QCOMPARE(question->findChild<QLabel *>("dialogMessage")->accessibleName(), asked);
            QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), "Record ₹" + QString::number(amount.toDouble(), 'f', 2));
            QTest::mouseClick(question->findChild<QPushButton *>("dialogSecondary"), Qt::LeftButton);
            QTRY_VERIFY(!screen->findChild<StandardDialog *>());
            QTest::qWait(100);
            QVERIFY(server().requests("POST", paymentPath).isEmpty());
            QVERIFY(sheet && !sheet->isClosed() && !sheet->isBusy());
            QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), amount);

            save->click();
            QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
            QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        }
        QTRY_COMPARE(server().requests("POST", paymentPath).size(), 1);
        QCOMPARE(server().requests("POST", paymentPath)[0].json().value("add_payment").toDouble(), amount.toDouble());
        QTRY_COMPARE(barText(screen.get()), "Payment saved");
    }

    // A save the server recorded, or whose outcome is not known, closes the sheet and
    // reloads the report (a second Save could pay twice); only a refusal keeps the sheet
    // open with what was typed, and nothing reloads.
    void theEditorReadsTheSaveOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("message");
        // Not known: said in the words the editor opened again names the payment in.
        const QString unconfirmed;
        QTest::newRow("recorded") << 200 << QByteArray(R"({"success": true, "message": "Payment saved"})") << 0 << false
                                  << "Payment saved";
        QTest::newRow("recorded, no message") << 200 << QByteArray() << 0 << false << "Payment and pricing updated successfully!";
        QTest::newRow("2xx saying it failed") << 200 << QByteArray(R"({"success": false, "message": "Report is locked"})") << 0
                                              << true << "The payment was not recorded. Report is locked";
        QTest::newRow("refused without words") << 409 << QByteArray("{}") << 0 << true
                                               << "The payment was not recorded. (HTTP 409)";
        QTest::newRow("server error") << 500 << QByteArray(R"({"message": "boom"})") << 0 << false << unconfirmed;
        QTest::newRow("unreadable 2xx") << 200 << QByteArray("<html>ok</html>") << 0 << false << unconfirmed;
        QTest::newRow("time-out") << 200 << QByteArray(R"({"success": true})") << 1500 << false << unconfirmed;
    }
    void theEditorReadsTheSaveOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(bool, stays);
        QFETCH(QString, message);
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().on("POST", "/api/pathology/reports/7/payment", FakeResponse::raw(status, body, "application/json", delayMs));
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        const auto restore = qScopeGuard([limit = ApiLimits::defaultMs] { ApiLimits::defaultMs = limit; });
        ApiLimits::defaultMs = 300;
        sheet->findChild<QLineEdit *>("amountField")->setText("100");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        if (message.isEmpty()) {
            const UnconfirmedPayments::Subject report7{.report = RecordId::of(7)};
            QTRY_VERIFY(!inDoubtText(report7).isEmpty());
            message = inDoubtText(report7);
            QVERIFY(message.startsWith(QStringLiteral("₹100.00 sent at ")));
        }
        QTRY_COMPARE(barText(screen.get()), message);
        QCOMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        if (stays) {
            QVERIFY(sheet && !sheet->isClosed());
            QCOMPARE(sheet->errorText(), std::optional<QString>(message));
            QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), "100");
            QTest::qWait(100);
            QCOMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 1);
            return;
        }
        QTRY_VERIFY(!sheet || sheet->isClosed());
        QTRY_COMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 2);
    }

    // A save with a payment whose answer came after the time limit: the editor opened again
    // names it and starts from it while the loaded figures have not moved, asks before
    // saving, and sends the same save with its first key. Figures that moved settle it.
    void theEditorNamesAPaymentNotConfirmed_data()
    {
        QTest::addColumn<bool>("figuresMoved");
        QTest::newRow("the server has not stored it yet") << false;
        QTest::newRow("the figures moved") << true;
    }
    void theEditorNamesAPaymentNotConfirmed()
    {
        QFETCH(bool, figuresMoved);
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate::currentDate(), QTime(14, 2)).toMSecsSinceEpoch());
        const QString paymentPath = QStringLiteral("/api/pathology/reports/7/payment");
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().on("POST", paymentPath, FakeResponse::raw(200, R"({"success": true, "message": "Payment saved"})", "application/json", 1500));
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        ApiLimits::defaultMs = 300;
        sheet->findChild<QLineEdit *>("amountField")->setText("220");
        sheet->findChild<QComboBox *>("paymentModeField")->setCurrentIndex(1);
        sheet->findChild<QLineEdit *>("notesField")->setText("ref 9");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        // Said on the page in the words the editor opened again says it in.
        QTRY_VERIFY2(barText(screen.get()).startsWith("₹220.00 sent at 14:02 was not confirmed by the server"), qPrintable(barText(screen.get())));
        const QString said = barText(screen.get());
        QTRY_VERIFY(!sheet || sheet->isClosed());
        ApiLimits::defaultMs = 10000;
        if (figuresMoved) {
            QByteArray paid = kPaymentDetails;
            paid.replace("\"paid_amount\": 400", "\"paid_amount\": 620");
            server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, paid, "application/json"));
        }
        QTRY_VERIFY(!screen->findChild<ReportPaymentEditorSheet *>());

        sheet = openEditor(screen.get());
        QVERIFY(sheet);
        auto *amount = sheet->findChild<QLineEdit *>("amountField");
        if (figuresMoved) {
            QVERIFY(!sheet->cautionText());
            QCOMPARE(amount->text(), QString());
            QVERIFY(UnconfirmedPayments::of(UnconfirmedPayments::Subject{.report = RecordId::of(7)}).isEmpty());
            return;
        }
        QVERIFY(sheet->cautionText());
        QCOMPARE(*sheet->cautionText(), said);
        // One event is said in one place: the box, no longer the bar behind the editor too.
        QVERIFY(barText(screen.get()) != said);
        QCOMPARE(amount->text(), "220.00");
        QCOMPARE(sheet->paymentMode(), "UPI");
        QCOMPARE(sheet->findChild<QLineEdit *>("notesField")->text(), "ref 9");

        if (MessageBar *bar = MessageBar::forWindow(screen.get(), false))
            bar->dismissCurrent();
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), "Send ₹220.00 Again");
        QCOMPARE(server().requests("POST", paymentPath).size(), 1);
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_COMPARE(barText(screen.get()), "Payment saved");
        const QList<RecordedRequest> sent = server().requests("POST", paymentPath);
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(sent[1].json(), sent[0].json());
        QVERIFY(UnconfirmedPayments::of(UnconfirmedPayments::Subject{.report = RecordId::of(7)}).isEmpty());
    }

    // ₹600 recorded on the booking's invoice whose answer came too late: the report's editor
    // names it but does not start from it. A save here is a payment of the report, asked
    // about first and sent under a key of its own, whatever money it moves: the invoice's
    // request never goes where the desk did not send it, and it stays in doubt.
    void theEditorNamesAPaymentOfItsBookingSentOnTheInvoice_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("asked");
        QTest::newRow("the same money") << "600" << "Record ₹600.00";
        QTest::newRow("other money") << "100" << "Record ₹100.00";
    }
    void theEditorNamesAPaymentOfItsBookingSentOnTheInvoice()
    {
        QFETCH(QString, amount);
        QFETCH(QString, asked);
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate::currentDate(), QTime(14, 2)).toMSecsSinceEpoch());
        const QString invoicePath = QStringLiteral("/api/pathology/invoices/301/payment");
        const QString reportPath = QStringLiteral("/api/pathology/reports/7/payment");
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().on("POST", invoicePath, FakeResponse::raw(200, R"({"success": true})", "application/json", 1500));
        server().on("POST", reportPath, FakeResponse::raw(200, R"({"success": true, "message": "Payment saved"})", "application/json"));
        using Unconfirmed = UnconfirmedPayments;
        const Unconfirmed::Payment first = Unconfirmed::prepare(Unconfirmed::Route::invoice, RecordId::of(301), Unconfirmed::Subject{.booking = RecordId::of(41)},
                                                                QJsonObject{{"amount", 600}, {"payment_mode", "upi"}}, Money::ofRupees(600), "upi",
                                                                QString(), {Money::ofRupees(400), Money::ofRupees(600)});
        QVERIFY(Unconfirmed::beginSending(first));
        ApiLimits::defaultMs = 300;
        QVERIFY(payAndSettle(first).unknown());
        ApiLimits::defaultMs = 10000;

        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        QVERIFY(sheet->cautionText());
        QVERIFY2(sheet->cautionText()->startsWith("₹600.00 sent at 14:02 on the invoice was not confirmed by the server"),
                 qPrintable(*sheet->cautionText()));
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), QString());
        sheet->findChild<QLineEdit *>("amountField")->setText(amount);
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), asked);
        QVERIFY(question->findChild<QLabel *>("dialogMessage")->accessibleName().contains("₹600.00 sent at 14:02 on the invoice"));
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_VERIFY(!sheet || sheet->isClosed());
        QTRY_COMPARE(server().requests("POST", reportPath).size(), 1);
        const RecordedRequest further = server().requests("POST", reportPath)[0];
        QCOMPARE(further.json().value("add_payment").toDouble(), amount.toDouble());
        QVERIFY(further.header("Idempotency-Key") != first.key.toUtf8());
        QCOMPARE(server().requests("POST", invoicePath).size(), 1);
        QCOMPARE(Unconfirmed::of(Unconfirmed::Subject{.booking = RecordId::of(41)}).size(), 1);
    }

    // Closed and opened again while its save runs, the editor sends no second save until
    // the first one's outcome came.
    void aSecondSaveWhileOneRunsSendsNothing()
    {
        const QString paymentPath = QStringLiteral("/api/pathology/reports/7/payment");
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        auto gate = std::make_shared<QSemaphore>();
        server().onHandler("POST", paymentPath, [gate](const RecordedRequest &) {
            gate->tryAcquire(1, 10000);
            return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Payment saved"}});
        });
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("amountField")->setText("220");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_COMPARE(server().requests("POST", paymentPath).size(), 1);
        QTest::mouseClick(sheet->findChild<QToolButton *>("closeButton"), Qt::LeftButton);
        QTRY_VERIFY(!screen->findChild<ReportPaymentEditorSheet *>());

        sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("amountField")->setText("220");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_VERIFY(sheet->errorText());
        QCOMPARE(*sheet->errorText(), "A payment of this report's booking is still under way: wait for its outcome before saving again.");
        QVERIFY(!sheet->isBusy());
        QTest::qWait(100);
        QCOMPARE(server().requests("POST", paymentPath).size(), 1);

        gate->release();
        QTRY_COMPARE(barText(screen.get()), "Payment saved");
        QCOMPARE(server().requests("POST", paymentPath).size(), 1);
    }

    void theEditorRefusesAPriceItCannotRead()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("packagePrice_3")->setText("abc");
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), "₹400.00");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QCOMPARE(sheet->errorText(), std::optional<QString>("Enter a valid price for CBC."));
        QTest::qWait(100);
        QCOMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 0);
    }

    // A figure that cannot be right (past the money limit, below 0) shows as "---", leaves
    // the sums it enters not known, and is never sent back: neither as null nor as a
    // number nobody typed.
    void theEditorShowsNoFigureItCouldNotRead_data()
    {
        QTest::addColumn<QByteArray>("profile");   // price and catalogue price
        QTest::addColumn<QByteArray>("discount");
        QTest::addColumn<QByteArray>("paid");
        QTest::addColumn<QStringList>("figures");  // subtotal, net payable, paid, due
        QTest::addColumn<QString>("catalog");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("count");   // the profile's tests_count
        QTest::newRow("a profile price past the money limit")
            << QByteArray(R"("current_price": 1e308, "catalog_price": 1e308)") << QByteArray("0") << QByteArray("100")
            << QStringList{"---", "---", "₹100.00", "---"} << "Catalog: --- • 4 parameters"
            << QByteArray(R"({"discount":0,"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        QTest::newRow("a negative profile price")
            << QByteArray(R"("current_price": -5, "catalog_price": 1000)") << QByteArray("0") << QByteArray("100")
            << QStringList{"---", "---", "₹100.00", "---"} << "Catalog: ₹1,000.00 • 4 parameters"
            << QByteArray(R"({"discount":0,"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        QTest::newRow("a negative paid amount")
            << QByteArray(R"("current_price": 900, "catalog_price": 1000)") << QByteArray("0") << QByteArray("-5")
            << QStringList{"₹1,050.00", "₹1,050.00", "---", "---"} << "Catalog: ₹1,000.00 • 4 parameters"
            << QByteArray(R"({"discount":0,"package_prices":{"202":900},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        QTest::newRow("no paid amount given")
            << QByteArray(R"("current_price": 900, "catalog_price": 1000)") << QByteArray("0") << QByteArray("null")
            << QStringList{"₹1,050.00", "₹1,050.00", "---", "---"} << "Catalog: ₹1,000.00 • 4 parameters"
            << QByteArray(R"({"discount":0,"package_prices":{"202":900},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        QTest::newRow("a discount past the money limit")
            << QByteArray(R"("current_price": 900, "catalog_price": 1000)") << QByteArray("1e308") << QByteArray("100")
            << QStringList{"₹1,050.00", "---", "₹100.00", "---"} << "Catalog: ₹1,000.00 • 4 parameters"
            << QByteArray(R"({"package_prices":{"202":900},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        // A count of tests nobody gave is not known, never a made-up 1.
        QTest::newRow("no count of tests")
            << QByteArray(R"("current_price": 900, "catalog_price": 1000)") << QByteArray("0") << QByteArray("null")
            << QStringList{"₹1,050.00", "₹1,050.00", "---", "---"} << "Catalog: ₹1,000.00 • --- parameters"
            << QByteArray(R"({"discount":0,"package_prices":{"202":900},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})")
            << QByteArray("null");
    }
    void theEditorShowsNoFigureItCouldNotRead()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArray, discount);
        QFETCH(QByteArray, paid);
        QFETCH(QStringList, figures);
        QFETCH(QString, catalog);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, count);
        const QByteArray details = R"({"success": true, "data": {"packages": [{"id": 202, "name": "Lipid Profile", )" + profile
            + R"(, "tests_count": )" + count + R"(}], "unassigned_tests": [{"id": 11, "name": "ESR", "price": 150}], "discount": )" + discount
            + R"(, "tax": 0, "paid_amount": )" + paid + R"(, "payments": [{"amount": -5, "payment_mode": "Cash"}]}})";
        serveEditor(details);
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        QStringList shown;
        for (const char *name : {"figure_subtotal", "figure_net_payable", "figure_paid", "figure_due"})
            shown << sheet->findChild<QLabel *>(name)->text();
        QCOMPARE(shown, figures);
        bool catalogShown = false;
        for (QLabel *l : sheet->findChildren<QLabel *>())
            catalogShown = catalogShown || l->text() == catalog;
        QVERIFY2(catalogShown, qPrintable(catalog));
        // Nothing made up stands in a field: a figure not known leaves it blank, a dash in
        // its place.
        for (QLineEdit *field : sheet->findChildren<QLineEdit *>()) {
            QVERIFY2(field->text().size() < 20, qPrintable(field->objectName() + ": " + field->text()));
            if (field->text().isEmpty() && field->objectName() != QLatin1String("amountField")
                && field->objectName() != QLatin1String("notesField"))
                QCOMPARE(field->placeholderText(), QStringLiteral("---"));
        }
        bool historyUnknown = false;
        for (QLabel *l : sheet->findChild<QWidget *>("paymentHistory")->findChildren<QLabel *>())
            historyUnknown = historyUnknown || l->text() == QStringLiteral("--- via Cash");
        QVERIFY(historyUnknown);

        // The full due is not known: nothing is filled in, and the sheet says why.
        sheet->findChild<QPushButton *>("payFullDueChip")->click();
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), QString());
        QVERIFY(sheet->errorText().value_or(QString()).startsWith(QStringLiteral("The amount due is not known")));

        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        QCOMPARE(QJsonDocument(server().requests("POST", "/api/pathology/reports/7/payment")[0].json()).toJson(QJsonDocument::Compact),
                 body);
    }

    // The price typed in a field is the one sent: one field per id however often the
    // server lists a test (the last listing's price shown), and a price typed over one
    // that was not known is the desk's. The figures and the full due follow the typed price.
    void theEditorSendsTheTypedPrice_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");          // the field's text before typing
        QTest::addColumn<QString>("subtotalBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("pricesKey");
        QTest::addColumn<QJsonObject>("prices");
        QTest::newRow("a test listed twice") << QByteArray(R"({"success": true, "data": {"packages": [],
            "unassigned_tests": [{"id": 11, "name": "ESR", "price": 400}, {"id": 12, "name": "CRP", "price": 100},
                                 {"id": 11, "name": "ESR", "price": 300}],
            "discount": 0, "tax": 0, "paid_amount": 0}})")
                                             << "testPrice_11" << "300.00" << "₹400.00" << "500" << "₹600.00" << "₹600.00"
                                             << "test_prices" << QJsonObject{{"11", 500}, {"12", 100}};
        QTest::newRow("over a profile price not known") << QByteArray(R"({"success": true, "data": {"packages": [{"id": 202,
            "name": "Lipid Profile", "current_price": 1e308, "catalog_price": 1000}],
            "unassigned_tests": [{"id": 11, "name": "ESR", "price": 150}], "discount": 0, "tax": 0, "paid_amount": 100}})")
                                                        << "packagePrice_202" << "" << "---" << "850" << "₹1,000.00" << "₹900.00"
                                                        << "package_prices" << QJsonObject{{"202", 850}};
    }
    void theEditorSendsTheTypedPrice()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, subtotalBefore);
        QFETCH(QString, typed);
        QFETCH(QString, subtotal);
        QFETCH(QString, due);
        QFETCH(QString, pricesKey);
        QFETCH(QJsonObject, prices);
        serveEditor(details);
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        const auto fields = sheet->findChildren<QLineEdit *>(field);
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields[0]->text(), shown);
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), subtotalBefore);
        fields[0]->setText(typed);
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), subtotal);
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->text(), due);
        sheet->findChild<QPushButton *>("payFullDueChip")->click();
        const QString fullDue = due.mid(1);
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), fullDue);
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        const QJsonObject sent = server().requests("POST", "/api/pathology/reports/7/payment")[0].json();
        QCOMPARE(sent.value(pricesKey).toObject(), prices);
        QCOMPARE(sent.value("add_payment").toDouble(), fullDue.toDouble());
    }

    // A profile or test the server listed without an id is billed, shown with the badge and
    // counted, but its price cannot be changed and is never sent: no "0" key goes out, and
    // two such rows stay two rows.
    void theEditorSendsNoPriceWithoutAnId_data()
    {
        QTest::addColumn<QByteArray>("lists");      // the "packages" and "unassigned_tests" members
        QTest::addColumn<QStringList>("names");     // the price fields' names, in order
        QTest::addColumn<int>("withoutId");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a profile without an id")
            << QByteArray(R"("packages": [{"name": "Lipid", "current_price": 900}, {"id": 3, "name": "CBC", "current_price": 600}],
                             "unassigned_tests": [])")
            << QStringList{"Price of Lipid", "Price of CBC"} << 1 << "₹1,500.00"
            << QByteArray(R"({"discount":0,"package_prices":{"3":600},"payment_mode":"Cash","tax":0})");
        QTest::newRow("two profiles without an id")
            << QByteArray(R"("packages": [{"name": "Lipid", "current_price": 900}, {"id": null, "name": "Thyroid", "current_price": 500}],
                             "unassigned_tests": [{"id": 11, "name": "ESR", "price": 150}])")
            << QStringList{"Price of Lipid", "Price of Thyroid", "Price of ESR"} << 2 << "₹1,550.00"
            << QByteArray(R"({"discount":0,"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})");
        QTest::newRow("two tests without an id, of one name")
            << QByteArray(R"("packages": [], "unassigned_tests": [{"name": "ESR", "price": 150}, {"name": "ESR", "price": 200},
                                                                  {"id": 12, "name": "CRP", "price": 300}])")
            << QStringList{"Price of ESR", "Price of ESR", "Price of CRP"} << 2 << "₹650.00"
            << QByteArray(R"({"discount":0,"payment_mode":"Cash","tax":0,"test_prices":{"12":300}})");
    }
    void theEditorSendsNoPriceWithoutAnId()
    {
        QFETCH(QByteArray, lists);
        QFETCH(QStringList, names);
        QFETCH(int, withoutId);
        QFETCH(QString, subtotal);
        QFETCH(QByteArray, body);
        const QByteArray details = R"({"success": true, "data": {)" + lists + R"(, "discount": 0, "tax": 0, "paid_amount": 0}})";
        serveEditor(details);
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        const QList<QLineEdit *> fields =
            sheet->findChildren<QLineEdit *>(QRegularExpression(QStringLiteral("^(packagePrice|testPrice)_")));
        QStringList shown;
        QList<QLineEdit *> locked;
        for (QLineEdit *field : fields) {
            shown << field->accessibleName();
            if (field->isReadOnly())
                locked << field;
        }
        QCOMPARE(shown, names);
        QCOMPARE(locked.size(), withoutId);
        QCOMPARE(sheet->findChildren<StatusPill *>("priceNoId").size(), withoutId);
        for (StatusPill *badge : sheet->findChildren<StatusPill *>("priceNoId"))
            QCOMPARE(badge->QLabel::text(), RecordId::kBadge);
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), subtotal);
        // Typing into such a price changes nothing.
        for (QLineEdit *field : std::as_const(locked)) {
            field->setFocus();
            QTest::keyClicks(field, "1");
        }
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), subtotal);

        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        QCOMPARE(QJsonDocument(server().requests("POST", "/api/pathology/reports/7/payment")[0].json()).toJson(QJsonDocument::Compact),
                 body);
    }

    void theEditorSaysWhyItCouldNotLoad_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data") << QByteArray(R"({"success": true, "data": null})") << "Failed to load report billing details.";
        QTest::newRow("refused with a reason") << QByteArray(R"({"success": false, "message": "Report locked"})") << "Report locked";
        QTest::newRow("price as text") << QByteArray(R"({"success": true, "data": {"unassigned_tests": [{"id": 1, "price": "9"}]}})")
                                       << "Error loading billing details: \"price\" is not a number";
    }
    void theEditorSaysWhyItCouldNotLoad()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, answer, "application/json"));
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        QCOMPARE(sheet->loadError(), std::optional<QString>(message));
        QCOMPARE(sheet->findChild<QLabel *>("paymentLoadError")->text(), message);

        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        sheet->findChild<CustomButton *>("tryAgainButton")->click();
        QTRY_VERIFY(!sheet->isLoading() && !sheet->loadError());
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), "₹1,000.00");
    }
};

QTEST_MAIN(TestUiReportDetail)
#include "tst_ui_reportdetail.moc"
