/*
 * Opens the report detail screen on a report with id 7, with the server, file dialogs and document
 * handler replaced by fakes. signedIn registers the report's answer and installs the fakes, and
 * finish takes them out again. openPage waits for the load; openEditor then clicks through to the
 * payment editor, whose answers serveEditor must have registered by then. The other helpers read
 * what the screen shows, by object name or accessible name.
 */
#pragma once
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

#include "DocumentFakes.h"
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

// The report of one record as the sample server gives it: approved, with its booking, its
// invoice, three tests and two results; and the payment editor's details of it.
namespace ReportSample {

// Text that does not parse, or whose top level is not an object, gives an empty object without an
// error, so a typo in a literal shows up only as missing fields.
inline QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

inline QByteArray samplePdf()
{
    return "%PDF-1.4\n" + QByteArray(400, 'x') + "\n%%EOF\n";
}

// The figures agree with each other: 1000 in total less 400 paid leaves 600 due, hence partial.
// TLC has no result, and the ESR result has no flag, unit or range, so the sparse cases are
// covered too.
inline const char *kDetail = R"({"success": true,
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

// Matches the invoice in kDetail: the package at 600 and the test at 400 make its total of 1000,
// and the one payment makes its 400 paid.
inline const char *kPaymentDetails = R"({"success": true, "data": {
  "patient_name": "Asha Rao", "booking_no": "BK-1042",
  "packages": [{"id": 3, "name": "CBC", "current_price": 600, "catalog_price": 700, "tests_count": 5}],
  "unassigned_tests": [{"id": 11, "name": "ESR", "price": 400}],
  "discount": 0, "tax": 0, "paid_amount": 400,
  "payments": [{"amount": 400, "payment_mode": "Cash", "created_at": "2026-03-09 10:00"}]}})";

// The report as known before its detail is loaded. The id has to stay 7, since the routes below
// are registered for that report alone; passing no invoice id gives a booking without an invoice.
inline ReportModel listed(bool withBooking = true, std::optional<qint64> invoiceId = 301)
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
inline T *child(QWidget *w, const QString &name)
{
    return w->findChild<T *>(name);
}

} // namespace ReportSample

// The report detail page over that report, with the file dialogs and the document handler
// answered by fakes.
class ReportDetailCase : public SignedInCase {
protected:

    void signedIn() override
    {
        server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(200, ReportSample::kDetail, "application/json"));
        DocumentFakes::install(dialogs, handler);
        // The answer names a file in the temporary directory, which is deleted with this object,
        // so nothing a test saves there stays behind.
        dialogs.answer = dir.filePath(QStringLiteral("saved.pdf"));
    }
    void finish() override
    {
        DocumentFakes::remove();
    }
    FakeFileDialogs dialogs;
    FakeDocumentHandler handler;
    QTemporaryDir dir;

    // Null means the page was still loading after five seconds, so a test checks the result before
    // using it.
    std::unique_ptr<ReportDetailScreen> openPage(const ReportModel &report = ReportSample::listed())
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
        // Names come in the order of the array below, not the bar's. isHidden asks whether the
        // button itself was hidden, so a parent that is not on screen does not change the answer.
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
        // A missing label gives a text of its own, so a failing comparison tells it from a label
        // that is empty.
        auto *l = ReportSample::child<QLabel>(screen, name);
        return l ? l->text() : QStringLiteral("<none>");
    }

    // The editor's payment details answered with `details`, and its save taken.
    void serveEditor(const QByteArray &details)
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, details, "application/json"));
        server().onJson("POST", "/api/pathology/reports/7/payment", 200, QJsonObject{{"success", true}});
    }

    // The sheet is looked up once, so it must exist by the time click returns; only its loading is
    // waited for. It is a descendant of the screen and goes with it.
    ReportPaymentEditorSheet *openEditor(ReportDetailScreen *screen)
    {
        ReportSample::child<CustomButton>(screen, "billingEditButton")->click();
        auto *sheet = screen->findChild<ReportPaymentEditorSheet *>();
        if (!sheet || !QTest::qWaitFor([sheet] { return !sheet->isLoading(); }, 5000))
            return nullptr;
        return sheet;
    }
};
