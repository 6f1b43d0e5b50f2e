#include "models/BookingPaymentDraft.h"
#include "models/InvoicePaymentDraft.h"
#include "models/LabSettingsDraft.h"
#include "models/PatientItem.h"
#include "models/ReportPaymentChanges.h"
#include "models/ReportResultsDraft.h"
#include "services/ApiService.h"

#include "LabFixture.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>
#include <cmath>
#include <functional>

using Write = std::function<QCoro::Task<WriteOutcome>()>;
Q_DECLARE_METATYPE(Write)

namespace {

using Kind = WriteOutcome::Kind;

QCoro::Task<WriteOutcome> invoicePayment()
{
    co_return (co_await ApiService::recordPayment(7, InvoicePaymentDraft{120.456, QStringLiteral("UPI")})).outcome;
}

// Each write a page sends, with its method and route.
struct WriteCase {
    const char *name;
    QString method;
    QString path;
    Write call;
};

QList<WriteCase> writes()
{
    PatientChanges changes;
    changes.name = QStringLiteral("Asha R");
    return {
        {"booking payment", "POST", "/api/pathology/bookings/41/payment",
         [] { return ApiService::updateBookingPayment(41, BookingPaymentDraft{"paid", 500.0, "Cash"}); }},
        {"invoice payment", "POST", "/api/pathology/invoices/7/payment", [] { return invoicePayment(); }},
        {"report payment", "POST", "/api/pathology/reports/8/payment",
         [] { return ApiService::updateReportPayment(8, ReportPaymentChanges{}); }},
        {"result save", "POST", "/api/pathology/reports/8/results",
         [] { return ApiService::storeReportResults(8, ReportResultsDraft{{{1, QStringLiteral("13.2")}}}); }},
        {"approve", "POST", "/api/pathology/reports/8/approve", [] { return ApiService::approveReport(8); }},
        {"report deletion", "DELETE", "/api/reports/8", [] { return ApiService::deleteReport(8); }},
        {"patient change", "PUT", "/api/pathology/patients/15",
         [changes] { return ApiService::savePatientChanges(QStringLiteral("15"), changes); }},
        {"patient deletion", "DELETE", "/api/pathology/patients/15", [] { return ApiService::removePatient(QStringLiteral("15")); }},
        {"settings save", "POST", "/api/pathology/settings",
         [] { return ApiService::saveLabSettings(LabSettingsDraft{}); }},
    };
}

QByteArray compact(const QJsonObject &body) { return QJsonDocument(body).toJson(QJsonDocument::Compact); }

} // namespace

class TestWrites : public QObject {
    Q_OBJECT

    std::optional<LabFixture> lab;
    FakeLabServer &server() const { return lab->server(); }

private Q_SLOTS:
    void init()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        QVERIFY(lab->signIn());
    }
    void cleanup() { lab.reset(); }

    // Done, refused with the server's words, or not known: never a bool that drops the
    // message, and never "failed" for an answer that may hide a change made.
    void threeOutcomes_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Write>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        for (const WriteCase &w : writes()) {
            const QByteArray name(w.name);
            QTest::newRow(name + ": done") << w.method << w.path << w.call << 200
                                           << QByteArray(R"({"success":true})") << int(Kind::Done) << QString();
            QTest::newRow(name + ": refused") << w.method << w.path << w.call << 422
                                              << QByteArray(R"({"success":false,"message":"Locked by the lab"})")
                                              << int(Kind::Refused) << "Locked by the lab";
            QTest::newRow(name + ": 200 saying no") << w.method << w.path << w.call << 200
                                                    << QByteArray(R"({"success":false,"message":"Already approved"})")
                                                    << int(Kind::Refused) << "Already approved";
            QTest::newRow(name + ": not known") << w.method << w.path << w.call << 502
                                                << QByteArray("<html>Bad gateway</html>") << int(Kind::Unknown) << QString();
        }
    }
    void threeOutcomes()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(Write, call);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        server().on(method, path, FakeResponse::raw(status, body, "application/json"));
        const WriteOutcome outcome = QCoro::waitFor(call());
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.message, message);
        QCOMPARE(server().requests(method, path).size(), 1);
    }

    // A write whose answer never comes may have been made.
    void noAnswerIsNotKnown()
    {
        const QList<WriteCase> all = writes();
        lab->stopServer();
        for (const WriteCase &w : all) {
            const WriteOutcome outcome = QCoro::waitFor(w.call());
            QVERIFY2(outcome.unknown(), w.name);
            QCOMPARE(outcome.status, 0);
        }
    }

    void draftBodies_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("booking payment: paise, mode in lower case")
            << BookingPaymentDraft{"partial", 120.456, "UPI"}.toBody()
            << QByteArray(R"({"amount":120.46,"paid_amount":120.46,"payment_mode":"upi","payment_status":"partial"})");
        QTest::newRow("booking payment: none paid sends 0")
            << BookingPaymentDraft{"unpaid", std::nullopt, "cash"}.toBody()
            << QByteArray(R"({"amount":0,"paid_amount":0,"payment_mode":"cash","payment_status":"unpaid"})");
        QTest::newRow("invoice payment: paise")
            << InvoicePaymentDraft{99.995, "Card"}.toBody() << QByteArray(R"({"amount":100,"payment_mode":"Card"})");
        QTest::newRow("results: every value as typed")
            << ReportResultsDraft{{{1, " 13.1 "}, {3, ""}}}.toBody() << QByteArray(R"({"results":{"1":" 13.1 ","3":""}})");
        ReportPaymentChanges changes;
        changes.testPrices.insert(11, 150.25);
        changes.discount = 0;
        changes.addPayment = 0;
        changes.paymentMode = QStringLiteral("UPI");
        QTest::newRow("report payment: only what is given; no payment of 0")
            << changes.toBody() << QByteArray(R"({"discount":0,"payment_mode":"UPI","test_prices":{"11":150.25}})");
        QTest::newRow("report payment: nothing") << ReportPaymentChanges{}.toBody() << QByteArray("{}");
        PatientChanges patient{QStringLiteral("Asha"), 33, QStringLiteral("Female"), QStringLiteral("98450 12345"),
                               std::nullopt, QString()};
        QTest::newRow("patient: no e-mail key without one")
            << patient.toBody()
            << QByteArray(R"({"address":"","age":33,"gender":"Female","name":"Asha","phone":"98450 12345"})");
        patient.email = QStringLiteral("asha@example.test");
        QTest::newRow("patient: e-mail when given")
            << patient.toBody()
            << QByteArray(R"({"address":"","age":33,"email":"asha@example.test","gender":"Female","name":"Asha","phone":"98450 12345"})");
        LabSettingsDraft settings;
        settings.name = QStringLiteral("  Sunrise Labs ");
        settings.defaultTax = std::nan("");
        settings.maxDiscountPercentage = 12.345;
        settings.notificationReportReady = QStringLiteral("Dear {name},\n");
        QTest::newRow("settings: trimmed text, paise figures, no figure that is not a number")
            << settings.toBody()
            << QByteArray(R"({"max_discount_percentage":12.35,"name":"Sunrise Labs","notification_report_ready":"Dear {name},\n"})");
        LabSettingsModel loaded = LabSettingsModel::fromJson({{"name", "Sunrise"}, {"default_tax", 5}});
        const QJsonObject whole = LabSettingsDraft::of(loaded).toBody();
        QTest::newRow("settings: a draft of the loaded settings sends every field it holds")
            << QJsonObject{{"name", whole.value("name")}, {"default_tax", whole.value("default_tax")},
                           {"fields", whole.size()}}
            << QByteArray(R"({"default_tax":5,"fields":9,"name":"Sunrise"})");
    }
    void draftBodies()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QByteArray, expected);
        QCOMPARE(compact(body), expected);
    }
};

QTEST_GUILESS_MAIN(TestWrites)
#include "tst_writes.moc"
