#include "models/BookingModel.h"
#include "models/BookingPaymentDraft.h"
#include "models/InvoiceModel.h"
#include "models/InvoicePaymentDraft.h"
#include "models/LabSettingsDraft.h"
#include "models/PatientItem.h"
#include "models/RecordId.h"
#include "models/TestEditorDraft.h"
#include "models/ReportPaymentChanges.h"
#include "models/ReportResultsDraft.h"
#include "models/FieldRead.h"
#include "services/ApiService.h"
#include "services/StorageService.h"
#include "providers/AuthProvider.h"
#include "providers/StateRegistry.h"
#include "services/UnconfirmedPayments.h"

#include "LabFixture.h"
#include "SettledPayment.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <atomic>
#include <cmath>
#include <functional>

using Write = std::function<QCoro::Task<WriteOutcome>()>;
Q_DECLARE_METATYPE(Write)
using KeyedWrite = std::function<QCoro::Task<void>(QString)>;
Q_DECLARE_METATYPE(KeyedWrite)
Q_DECLARE_METATYPE(WriteOutcome)
using IdWriteCall = std::function<QCoro::Task<WriteOutcome>(RecordId)>;
Q_DECLARE_METATYPE(IdWriteCall)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

using Kind = WriteOutcome::Kind;

Money rs(double rupees) { return Money::ofRupees(rupees); }
// What the desk saw, each figure read by the money rule (none or negative: not known).
UnconfirmedPayments::Figures seen(std::optional<double> paid, std::optional<double> due)
{
    return {Money::ofRupees(paid), Money::ofRupees(due)};
}

QCoro::Task<WriteOutcome> invoicePayment()
{
    co_return (co_await payInvoice(*RecordId::of(7), InvoicePaymentDraft{Money::ofRupees(120.456), QStringLiteral("UPI")})).outcome;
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
         [] { return payBooking(*RecordId::of(41), BookingPaymentDraft{PaymentStatus::paid, Money::ofRupees(500.0), "Cash"}); }},
        {"invoice payment", "POST", "/api/pathology/invoices/7/payment", [] { return invoicePayment(); }},
        {"report payment", "POST", "/api/pathology/reports/8/payment",
         [] { return payReport(*RecordId::of(8), ReportPaymentChanges{}); }},
        {"result save", "POST", "/api/pathology/reports/8/results",
         [] { return ApiService::storeReportResults(*RecordId::of(8), *ReportResultsDraft::of({{1, QStringLiteral("13.2")}})); }},
        {"approve", "POST", "/api/pathology/reports/8/approve", [] { return ApiService::approveReport(*RecordId::of(8)); }},
        {"report deletion", "DELETE", "/api/reports/8", [] { return ApiService::deleteReport(*RecordId::of(8)); }},
        {"patient change", "PUT", "/api/pathology/patients/15",
         [changes] { return ApiService::savePatientChanges(QStringLiteral("15"), changes); }},
        {"patient deletion", "DELETE", "/api/pathology/patients/15", [] { return ApiService::removePatient(QStringLiteral("15")); }},
        {"settings save", "POST", "/api/pathology/settings",
         [] { return ApiService::saveLabSettings(LabSettingsDraft{}); }},
        // Sends answer as the writes do: sent, refused with the server's words, or not known.
        {"report e-mail", "POST", "/api/pathology/reports/8/email",
         [] { return ApiService::sendReportEmail(*RecordId::of(8), QStringLiteral("ravi@example.test")); }},
        {"booking e-mail", "POST", "/api/pathology/bookings/41/email",
         [] { return ApiService::sendBookingEmail(*RecordId::of(41), QStringLiteral("ravi@example.test")); }},
        {"password reset code", "POST", "/api/password/send-otp",
         [] { return ApiService::sendPasswordResetOtp(QStringLiteral("ravi@example.test")); }},
        {"password reset", "POST", "/api/password/reset",
         [] { return ApiService::resetPasswordWithOtp(QStringLiteral("ravi@example.test"), QStringLiteral("123456"),
                                                      QStringLiteral("secret1"), QStringLiteral("secret1")); }},
    };
}

// Each write that names a record by its id, for an id given.
using IdWrite = IdWriteCall;

QCoro::Task<WriteOutcome> invoicePaymentTo(RecordId id)
{
    co_return (co_await payInvoice(id, InvoicePaymentDraft{Money::ofRupees(120.0), QStringLiteral("UPI")})).outcome;
}

QCoro::Task<WriteOutcome> doctorSave(RecordId id)
{
    DoctorDraft draft;
    draft.name = QStringLiteral("Dr. Rao");
    co_return (co_await ApiService::saveDoctor(id, draft)).outcome;
}

QList<std::pair<const char *, IdWrite>> idWrites()
{
    using Ledger = ApiService::Ledger;
    using Entry = ApiService::Entry;
    const QJsonObject body{{QStringLiteral("name"), QStringLiteral("X")}};
    return {
        {"doctor payout", [](RecordId id) { return ApiService::payDoctorCommission(id, QStringLiteral("cash"), Money::ofRupees(100.0)); }},
        {"doctor update", &doctorSave},
        {"doctor deletion", &ApiService::removeDoctor},
        {"staff update", [body](RecordId id) { return ApiService::changeStaff(id, body); }},
        {"staff deletion", &ApiService::removeStaff},
        {"staff status", &ApiService::switchStaffStatus},
        {"staff password", [](RecordId id) { return ApiService::setStaffPassword(id, QStringLiteral("secret12")); }},
        {"staff permissions", [](RecordId id) { return ApiService::setStaffPermissions(id, *RecordId::allOf({1, 2})); }},
        {"stock item update", [body](RecordId id) { return ApiService::changeItem(id, body); }},
        {"stock item deletion", &ApiService::removeItem},
        {"stock in", [body](RecordId id) { return ApiService::addMovement(id, true, body); }},
        {"stock movement deletion", &ApiService::removeMovement},
        // The editor's save of the test it edits (the one way a test is updated).
        {"test update", [](RecordId id) {
             TestEditorDraft draft;
             draft.editedId = id;
             draft.name = QStringLiteral("Hb");
             return ApiService::saveTest(draft);
         }},
        {"test deletion", &ApiService::removeTest},
        {"profile update", [body](RecordId id) { return ApiService::saveEntry(Entry::TestProfile, id, body); }},
        {"master deletion", [](RecordId id) { return ApiService::removeEntry(Entry::TestMaster, id); }},
        {"calculation switch", &ApiService::flipCalculation},
        {"test order", [](RecordId id) { return ApiService::storeTestOrder(id, *RecordId::allOf({3, 4})); }},
        {"income update", [](RecordId id) { return ApiService::saveEntry(Ledger::income, id, FinanceEntryDraft{"Rent", "10", ""}); }},
        {"expense deletion", [](RecordId id) { return ApiService::deleteEntry(Ledger::expense, id); }},
        {"booking payment", [](RecordId id) { return payBooking(id, BookingPaymentDraft{PaymentStatus::paid, Money::ofRupees(500.0), "Cash"}); }},
        {"invoice payment", &invoicePaymentTo},
        {"report payment", [](RecordId id) { return payReport(id, ReportPaymentChanges{}); }},
        {"report approval", &ApiService::approveReport},
        {"report deletion", &ApiService::deleteReport},
    };
}

QByteArray compact(const QJsonObject &body) { return QJsonDocument(body).toJson(QJsonDocument::Compact); }

// Each write that moves money, with its route; `key` is the Idempotency-Key asked for
// (empty: the call's own).
struct PaymentWrite {
    const char *name;
    QString path;
    std::function<QCoro::Task<void>(QString key)> call;
};

// Each made as a named task first: GCC 12 mishandles temporaries inside co_await.
QCoro::Task<void> invoicePaymentWith(QString key)
{
    const InvoicePaymentDraft draft{Money::ofRupees(220), QStringLiteral("upi")};
    auto sending = payInvoice(*RecordId::of(7), draft, key);
    co_await std::move(sending);
}

QCoro::Task<void> reportPaymentWith(QString key)
{
    ReportPaymentChanges changes;
    changes.addPayment = Money::ofRupees(220);
    auto sending = payReport(*RecordId::of(8), changes, key);
    co_await std::move(sending);
}

QCoro::Task<void> bookingPayment(QString key)
{
    const BookingPaymentDraft draft{PaymentStatus::paid, Money::ofRupees(500.0), QStringLiteral("Cash")};
    auto sending = payBooking(*RecordId::of(41), draft, key);
    co_await std::move(sending);
}

QCoro::Task<void> doctorPayout(QString key)
{
    auto sending = ApiService::payDoctorCommission(*RecordId::of(5), QStringLiteral("upi"), Money::ofRupees(840.0), key);
    co_await std::move(sending);
}

// Without a key asked for: the call makes one of its own.
QCoro::Task<void> invoicePaymentByAmount(QString key)
{
    Q_UNUSED(key);
    const InvoicePaymentDraft draft{Money::ofRupees(220), QStringLiteral("UPI")};
    auto sending = payInvoice(*RecordId::of(7), draft);
    co_await std::move(sending);
}

QList<PaymentWrite> paymentWrites()
{
    return {{"invoice payment", "/api/pathology/invoices/7/payment", invoicePaymentWith},
            {"report payment", "/api/pathology/reports/8/payment", reportPaymentWith},
            {"booking payment", "/api/pathology/bookings/41/payment", bookingPayment},
            {"doctor payout", "/api/pathology/doctors/5/payout", doctorPayout},
            {"invoice payment by amount", "/api/pathology/invoices/7/payment", invoicePaymentByAmount}};
}

using Unconfirmed = UnconfirmedPayments;
using Route = UnconfirmedPayments::Route;
using Subject = UnconfirmedPayments::Subject;

const QJsonObject body220{{"amount", 220}, {"payment_mode", "upi"}};

// Booking 41 with its invoice 2 and its report 8, as each route knows them: an invoice
// names its booking, the report editor its booking and invoice, the booking its invoice and
// report.
const Subject ofInvoice2{RecordId::of(41), RecordId::of(2), std::nullopt, std::nullopt};
const Subject ofReport8{RecordId::of(41), RecordId::of(2), RecordId::of(8), std::nullopt};
const Subject ofBooking41{RecordId::of(41), RecordId::of(2), RecordId::of(8), std::nullopt};

// A payment of ₹220 on invoice 2 (₹300 of ₹520 paid) whose answer never came.
Unconfirmed::Payment remember220()
{
    const Unconfirmed::Payment sent = Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, body220, rs(220), "upi", QString(), seen(300.0, 220.0));
    Unconfirmed::beginSending(sent);
    Unconfirmed::settle(sent, WriteOutcome::unknownOutcome());
    return sent;
}

// What each route sends for a payment of ₹220 of booking 41, with the record it names.
struct PaymentRoute {
    Route route;
    std::optional<RecordId> record;
    Subject subject;
    QJsonObject body;
    QString path;
};

PaymentRoute routeOf(const QString &name)
{
    if (name == QLatin1String("invoice"))
        return {Route::invoice, RecordId::of(2), ofInvoice2, body220, "/api/pathology/invoices/2/payment"};
    if (name == QLatin1String("report"))
        return {Route::report, RecordId::of(8), ofReport8, QJsonObject{{"add_payment", 220}, {"payment_mode", "UPI"}}, "/api/pathology/reports/8/payment"};
    return {Route::booking, RecordId::of(41), ofBooking41, BookingPaymentDraft{PaymentStatus::partial, Money::ofRupees(520.0), "upi"}.toBody(), "/api/pathology/bookings/41/payment"};
}

QByteArray fileText()
{
    QFile file(UnconfirmedPayments::filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestWrites : public SignedInCase {
    Q_OBJECT

private Q_SLOTS:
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

    // An id that is missing, not above 0 or beyond what an id can be names no record (or,
    // on a lenient server, another): it makes no record id, so no write can be given it.
    void noRecordIdForWhatIsNoId_data()
    {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::newRow("0") << std::optional<qint64>(0);
        QTest::newRow("negative") << std::optional<qint64>(-3);
        QTest::newRow("a record still being made") << std::optional<qint64>(-1);
        QTest::newRow("beyond the id limit") << std::optional<qint64>(FieldRead::kIdLimit + 1);
        QTest::newRow("missing") << std::optional<qint64>();
    }
    void noRecordIdForWhatIsNoId()
    {
        QFETCH(std::optional<qint64>, id);
        QVERIFY(!RecordId::of(id));
        // A list holding it makes no list: sent without it, the list would drop that record.
        if (id)
            QVERIFY(!RecordId::allOf({7, *id}));
    }

    // Each write that names a record puts the id it was given in its route, and only that.
    void aWriteNamesTheRecordItIsGiven_data()
    {
        QTest::addColumn<IdWrite>("call");
        for (const auto &[name, call] : idWrites())
            QTest::newRow(name) << call;
    }
    void aWriteNamesTheRecordItIsGiven()
    {
        QFETCH(IdWrite, call);
        for (const char *method : {"POST", "PUT", "DELETE"})
            server().onJson(method, "/api/*", 200, QJsonObject{{"success", true}});
        const WriteOutcome outcome = QCoro::waitFor(call(*RecordId::of(4242)));
        QVERIFY(outcome.done());
        const QList<RecordedRequest> sent = server().requests();
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().path.contains(QStringLiteral("/4242")), qPrintable(sent.first().path));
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

    // A send whose answer is later than its time limit may have gone: not known, never
    // failed and never sent.
    void aSendThatTimesOutIsNotKnown_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Write>("call");
        for (const WriteCase &w : writes())
            if (QByteArray(w.name).contains("e-mail") || QByteArray(w.name).contains("password"))
                QTest::newRow(w.name) << w.path << w.call;
    }
    void aSendThatTimesOutIsNotKnown()
    {
        QFETCH(QString, path);
        QFETCH(Write, call);
        const int limit = ApiLimits::defaultMs;
        ApiLimits::defaultMs = 200;
        server().on("POST", path, FakeResponse::json(200, QJsonObject{{"success", true}}, 1500));
        const WriteOutcome outcome = QCoro::waitFor(call());
        ApiLimits::defaultMs = limit;
        QVERIFY(outcome.unknown());
        QCOMPARE(outcome.status, 0);
        QCOMPARE(server().requests("POST", path).size(), 1);
    }

    // Every payment carries a key of its own, so that a server that took it answers a
    // resend with the first answer instead of taking the money twice.
    void eachPaymentCarriesAKeyOfItsOwn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<KeyedWrite>("call");
        for (const PaymentWrite &w : paymentWrites())
            QTest::newRow(w.name) << w.path << w.call;
    }
    void eachPaymentCarriesAKeyOfItsOwn()
    {
        QFETCH(QString, path);
        QFETCH(KeyedWrite, call);
        server().onJson("POST", path, 200, QJsonObject{{"success", true}});
        QCoro::waitFor(call(QString()));
        QCoro::waitFor(call(QString()));
        const QList<RecordedRequest> sent = server().requests("POST", path);
        QCOMPARE(sent.size(), 2);
        const QByteArray first = sent[0].header("Idempotency-Key");
        QVERIFY(first.size() >= 32);
        QVERIFY(sent[1].header("Idempotency-Key").size() >= 32);
        QVERIFY(sent[1].header("Idempotency-Key") != first);
    }

    // A payment sent again goes with its first key; the fake server, as the laboratory
    // server does, answers it with the first answer without taking it again.
    void aKeySentAgainIsAnsweredOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<KeyedWrite>("call");
        for (const PaymentWrite &w : paymentWrites().mid(0, 4))
            QTest::newRow(w.name) << w.path << w.call;
    }
    void aKeySentAgainIsAnsweredOnce()
    {
        QFETCH(QString, path);
        QFETCH(KeyedWrite, call);
        auto taken = std::make_shared<std::atomic<int>>(0);
        server().onHandler("POST", path, [taken](const RecordedRequest &) {
            ++*taken;
            return FakeResponse::json(200, QJsonObject{{"success", true}});
        });
        QCoro::waitFor(call(QStringLiteral("pay-7f3a")));
        QCoro::waitFor(call(QStringLiteral("pay-7f3a")));
        const QList<RecordedRequest> sent = server().requests("POST", path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].header("Idempotency-Key"), QByteArray("pay-7f3a"));
        QCOMPARE(sent[1].header("Idempotency-Key"), QByteArray("pay-7f3a"));
        QCOMPARE(taken->load(), 1);
        QCoro::waitFor(call(QStringLiteral("pay-9c01")));
        QCOMPARE(taken->load(), 2);
    }

    // What becomes of a payment after its answer: only one whose outcome is not known is
    // remembered, and only when it moves money.
    void onlyAPaymentNotKnownIsRemembered_data()
    {
        QTest::addColumn<WriteOutcome>("outcome");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("not known") << WriteOutcome::unknownOutcome() << 220.0 << true;
        QTest::newRow("done") << WriteOutcome::doneWith() << 220.0 << false;
        QTest::newRow("refused") << WriteOutcome::refusedWith("Invoice is closed", 422) << 220.0 << false;
        QTest::newRow("not known, no money: a change of prices only") << WriteOutcome::unknownOutcome() << 0.0 << false;
        QTest::newRow("not known, past the money limit: no amount") << WriteOutcome::unknownOutcome() << 2e12 << false;
    }
    void onlyAPaymentNotKnownIsRemembered()
    {
        QFETCH(WriteOutcome, outcome);
        QFETCH(double, amount);
        QFETCH(bool, remembered);
        const Unconfirmed::Payment sent = Unconfirmed::prepare(Route::report, RecordId::of(8), Subject{}, QJsonObject{{"add_payment", amount}},
                                                               rs(amount), "UPI", "ref 9", seen(400.0, std::nullopt));
        QVERIFY(Unconfirmed::beginSending(sent));
        // Under way it is not named yet; it is written down all the same.
        QVERIFY(Unconfirmed::of(Subject{.report = RecordId::of(8)}).isEmpty());
        QCOMPARE(fileText().contains(sent.key.toUtf8()), Money::ofRupees(amount).isPositive());
        Unconfirmed::settle(sent, outcome);
        const QList<Unconfirmed::Payment> held = Unconfirmed::of(Subject{.report = RecordId::of(8)});
        QCOMPARE(held.size(), remembered ? 1 : 0);
        QCOMPARE(fileText().contains(sent.key.toUtf8()), remembered);
        QVERIFY(Unconfirmed::of(Subject{.invoice = RecordId::of(8)}).isEmpty());
        if (remembered) {
            QCOMPARE(held[0].key, sent.key);
            QCOMPARE(held[0].notes, QStringLiteral("ref 9"));
        }
    }

    // The same money for the same booking is the payment sent again, its first request
    // with its first key; other money, or another booking, is a new payment with a key of
    // its own. The answer to the one sent again settles it.
    void theSameMoneySentAgainIsTheFirstPayment()
    {
        const Unconfirmed::Payment first = remember220();
        const Unconfirmed::Payment again = Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, body220, rs(220), "upi", QString(), seen(300.0, 220.0));
        QCOMPARE(again.key, first.key);
        QCOMPARE(again.sentAt, first.sentAt);
        QVERIFY(Unconfirmed::isResend(again));

        // Another mode, the same money: another payment, which goes as the desk chose it.
        const QJsonObject cash{{"amount", 220}, {"payment_mode", "cash"}};
        const Unconfirmed::Payment cashToo = Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, cash, rs(220), "cash", QString(), seen(300.0, 220.0));
        QVERIFY(cashToo.key != first.key);
        QCOMPARE(cashToo.body, cash);
        // The same money and mode through another route of the booking is another payment too.
        const Unconfirmed::Payment onReport = Unconfirmed::prepare(Route::report, RecordId::of(8), ofReport8, QJsonObject{{"add_payment", 220}},
                                                                   rs(220), "upi", QString(), seen(300.0, 220.0));
        QVERIFY(onReport.key != first.key);
        QVERIFY(!Unconfirmed::isResend(onReport));
        const Unconfirmed::Payment other = Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, QJsonObject{{"amount", 100}}, rs(100), "cash",
                                                                QString(), seen(300.0, 220.0));
        QVERIFY(other.key != first.key);
        QVERIFY(!Unconfirmed::isResend(other));
        const Unconfirmed::Payment elsewhere = Unconfirmed::prepare(Route::invoice, RecordId::of(3), Subject{.booking = RecordId::of(42)}, body220, rs(220), "upi", QString(), {});
        QVERIFY(elsewhere.key != first.key);

        // Not known once more: still one payment in doubt, not two.
        QVERIFY(Unconfirmed::beginSending(again));
        Unconfirmed::settle(again, WriteOutcome::unknownOutcome());
        QCOMPARE(Unconfirmed::of(ofInvoice2).size(), 1);
        QVERIFY(Unconfirmed::beginSending(again));
        Unconfirmed::settle(again, WriteOutcome::doneWith());
        QVERIFY(Unconfirmed::of(ofInvoice2).isEmpty());
    }

    // A payment sent again is forgotten only on an answer that settles it: done, or a
    // refusal of the payment itself. An ended session, a time-out, the key still being
    // processed, too many requests or a server error say nothing of the first try: the
    // payment stays named, and the next press sends it again under its first key.
    void aResendIsForgottenOnlyOnAnAnswerThatSettlesIt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("done") << 200 << true;
        QTest::newRow("refused: the invoice is closed") << 422 << true;
        QTest::newRow("refused: not allowed") << 403 << true;
        QTest::newRow("the session ended") << 401 << false;
        QTest::newRow("request time-out") << 408 << false;
        QTest::newRow("too early") << 425 << false;
        QTest::newRow("the key still being processed") << 409 << false;
        QTest::newRow("too many requests") << 429 << false;
        QTest::newRow("server error") << 503 << false;
    }
    void aResendIsForgottenOnlyOnAnAnswerThatSettlesIt()
    {
        QFETCH(int, status);
        QFETCH(bool, forgotten);
        const Unconfirmed::Payment first = remember220();
        server().onJson("POST", "/api/pathology/invoices/2/payment", status,
                        QJsonObject{{"success", status < 300}, {"message", "Answer"}});
        const Unconfirmed::Payment again = Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, body220, rs(220), "upi", QString(), seen(300.0, 220.0));
        QCOMPARE(again.key, first.key);
        QVERIFY(Unconfirmed::beginSending(again));
        payAndSettle(again);
        QCOMPARE(Unconfirmed::of(ofBooking41).isEmpty(), forgotten);
        Unconfirmed::close();
        QCOMPARE(Unconfirmed::of(ofBooking41).isEmpty(), forgotten);
        const Unconfirmed::Payment next = Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, body220, rs(220), "upi", QString(), {});
        QCOMPARE(next.key == first.key, !forgotten);
    }

    // A payment's first try answered so is not in doubt: nothing was taken before it.
    void aFirstTryRefusedIsNotRemembered_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("the session ended") << 401;
        QTest::newRow("too many requests") << 429;
        QTest::newRow("refused") << 422;
    }
    void aFirstTryRefusedIsNotRemembered()
    {
        QFETCH(int, status);
        server().onJson("POST", "/api/pathology/invoices/2/payment", status, QJsonObject{{"message", "No"}});
        const Unconfirmed::Payment sent = Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, body220, rs(220), "upi", QString(), seen(300.0, 220.0));
        QVERIFY(Unconfirmed::beginSending(sent));
        QVERIFY(payAndSettle(sent).refused());
        QVERIFY(Unconfirmed::of(ofBooking41).isEmpty());
    }

    // Only a record's payment goes out as one: a ledger entry handed to the payment call is
    // refused and sends nothing, never a doctor's payout under the entry's id.
    void aLedgerEntryIsNoPayment_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("income") << int(Route::income);
        QTest::newRow("expense") << int(Route::expense);
    }
    void aLedgerEntryIsNoPayment()
    {
        QFETCH(int, route);
        server().onJson("POST", "/api/pathology/doctors/5/payout", 200, QJsonObject{{"success", true}});
        server().onJson("POST", "/api/doctors/5/payout", 200, QJsonObject{{"success", true}});
        const Unconfirmed::Payment sent = Unconfirmed::prepare(Route(route), RecordId::of(5), Unconfirmed::Subject::ofLedger(Route(route)),
                                                               QJsonObject{{"amount", 220}}, rs(220), "cash", QString(), seen(0.0, 0.0));
        QVERIFY(Unconfirmed::beginSending(sent));
        QVERIFY(payAndSettle(sent).refused());
        QVERIFY(server().requests("POST", "/api/pathology/doctors/5/payout").isEmpty());
        QVERIFY(server().requests("POST", "/api/doctors/5/payout").isEmpty());
    }

    // A payment of a booking not confirmed on one route is named on every other route of
    // the booking; it is sent again, with its first key, only by a press on its own route
    // and record with the same meaning. Elsewhere the same money is another payment with a
    // key of its own, and the first stays in doubt. A booking's payment sets the total: a
    // press there always goes as the desk saves it, never as an older total.
    void aPaymentIsSentAgainOnlyOnItsOwnRoute_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        const QStringList routes{"invoice", "report", "booking"};
        for (const QString &first : routes)
            for (const QString &then : routes)
                QTest::addRow("%s, then %s", qPrintable(first), qPrintable(then)) << first << then;
    }
    void aPaymentIsSentAgainOnlyOnItsOwnRoute()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        for (const QString &name : {QStringLiteral("invoice"), QStringLiteral("report"), QStringLiteral("booking")})
            server().onHandler("POST", routeOf(name).path, [](const RecordedRequest &) {
                return FakeResponse::json(200, QJsonObject{{"success", true}}, 1500);
            });
        const int limit = ApiLimits::defaultMs;
        ApiLimits::defaultMs = 300;
        const PaymentRoute a = routeOf(first);
        const Unconfirmed::Payment sent = Unconfirmed::prepare(a.route, a.record, a.subject, a.body, rs(220), "upi", QString(), seen(300.0, 520.0));
        QVERIFY(Unconfirmed::beginSending(sent));
        QVERIFY(payAndSettle(sent).unknown());
        ApiLimits::defaultMs = limit;

        const PaymentRoute b = routeOf(then);
        const QList<Unconfirmed::Payment> named = Unconfirmed::of(b.subject);
        QCOMPARE(named.size(), 1);
        QCOMPARE(named[0].key, sent.key);
        if (first != then)
            QVERIFY(Unconfirmed::noticeText(named, b.route).startsWith(Unconfirmed::sentText(sent) + " "));
        const Unconfirmed::Payment press = Unconfirmed::prepare(b.route, b.record, b.subject, b.body, rs(220), "upi", QString(), seen(300.0, 520.0));
        const bool again = first == then && a.route != Route::booking;
        QCOMPARE(Unconfirmed::isResend(press), again);
        QCOMPARE(press.key == sent.key, again);
        QCOMPARE(press.body, b.body);
        QCOMPARE(bool(Unconfirmed::lastOwn(named, b.route, b.record)), again);
    }

    // A booking's payment in doubt is never sent as it first went: ₹400 of ₹1,000 went
    // without an answer, another desk then recorded ₹100, and the desk saves ₹500. What
    // goes is ₹500 under a new key; done, the older total can no longer move anything.
    void aBookingPaymentSendsTheTotalSavedNow()
    {
        server().onJson("POST", "/api/pathology/bookings/41/payment", 200, QJsonObject{{"success", true}});
        const QJsonObject first = BookingPaymentDraft{PaymentStatus::partial, Money::ofRupees(400.0), "cash"}.toBody();
        const Unconfirmed::Payment lost = Unconfirmed::prepare(Route::booking, RecordId::of(41), ofBooking41, first, rs(400), "cash",
                                                               QString(), seen(0.0, 1000.0));
        QVERIFY(Unconfirmed::beginSending(lost));
        Unconfirmed::settle(lost, WriteOutcome::unknownOutcome());

        // The list now shows the other desk's ₹100: the dialog's ₹500 moves ₹400 again.
        const QJsonObject now = BookingPaymentDraft{PaymentStatus::partial, Money::ofRupees(500.0), "cash"}.toBody();
        const Unconfirmed::Payment saved = Unconfirmed::prepare(Route::booking, RecordId::of(41), ofBooking41, now, rs(400), "cash",
                                                                QString(), seen(100.0, 900.0));
        QVERIFY(saved.key != lost.key);
        QVERIFY(Unconfirmed::beginSending(saved));
        QVERIFY(payAndSettle(saved).done());
        const QList<RecordedRequest> sentNow = server().requests("POST", "/api/pathology/bookings/41/payment");
        QCOMPARE(sentNow.size(), 1);
        QCOMPARE(sentNow[0].json().value("paid_amount").toDouble(), 500.0);
        QCOMPARE(sentNow[0].header("Idempotency-Key"), saved.key.toUtf8());
        QVERIFY(Unconfirmed::of(ofBooking41).isEmpty());
    }

    // What is remembered outlives the session and the run: a sign-out, and a new run
    // reading the file, name the same payment with the same key. The file holds ids,
    // money, mode, key and time, never the token or a name.
    void thePaymentOutlivesTheSessionAndTheRun()
    {
        const Unconfirmed::Payment first = remember220();
        QCoro::waitFor(StateRegistry::instance().auth().logout());
        QVERIFY(!StorageService::getUser());
        Unconfirmed::close();
        QVERIFY(lab->signIn());
        const QList<Unconfirmed::Payment> named = Unconfirmed::of(Subject{.booking = RecordId::of(41)});
        QCOMPARE(named.size(), 1);
        QCOMPARE(named[0].key, first.key);
        QCOMPARE(named[0].body, body220);
        QCOMPARE(named[0].amount.rupeesIfKnown(), std::optional<double>(220.0));
        QCOMPARE(named[0].sentAt, first.sentAt);
        QCOMPARE(named[0].seen.paid.rupeesIfKnown(), std::optional<double>(300));
        QVERIFY(Unconfirmed::isResend(Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, body220, rs(220), "UPI", QString(), {})));
        const QByteArray text = fileText();
        QVERIFY(!text.contains("tok-9"));
        QVERIFY(!text.contains("Desk"));

        // Another laboratory's desk is not told of it, and cannot send it.
        QVERIFY(lab->signIn("tok-other", QJsonObject{{"id", 2}, {"name", "Other"}, {"pathology_id", 13}}));
        QVERIFY(Unconfirmed::of(Subject{.booking = RecordId::of(41)}).isEmpty());
        QVERIFY(!Unconfirmed::isResend(Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, body220, rs(220), "upi", QString(), {})));
    }

    // A payment whose run ended before its answer (a crash, a closed window) was written
    // down before it went, and the next run names it.
    void aPaymentCutOffByTheEndOfTheRunIsRemembered()
    {
        const Unconfirmed::Payment sent = Unconfirmed::prepare(Route::booking, RecordId::of(41), ofBooking41, body220, rs(220), "cash", QString(), {});
        QVERIFY(Unconfirmed::beginSending(sent));
        QVERIFY(Unconfirmed::of(ofBooking41).isEmpty());
        Unconfirmed::close();
        const QList<Unconfirmed::Payment> named = Unconfirmed::of(ofInvoice2);
        QCOMPARE(named.size(), 1);
        QCOMPARE(named[0].key, sent.key);
    }

    // A file that cannot be read is kept beside itself and said on every payment form; what
    // can be read of it stays remembered, and the next payment writes a sound file.
    void anUnreadableFileIsKeptAsideAndSaid_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("readable");
        QTest::newRow("not JSON") << QByteArray("{\"payments\": [ {\"route\": \"inv") << 0;
        QTest::newRow("no list") << QByteArray(R"({"payments": 7})") << 0;
        QTest::newRow("one entry of two unreadable")
            << QByteArray(R"({"payments": [{"route": "invoice", "record": 2, "booking_id": 41, "lab_id": 12, "body": {"amount": 150},
                                            "key": "k-1", "amount": 150, "sent_at": 1750000000000},
                                           {"route": "elsewhere", "record": 2, "body": {}, "key": "k-2", "amount": 5, "sent_at": 0}]})")
            << 1;
        // Amounts follow the order amounts' rule: past the money limit is no amount.
        QTest::newRow("an amount past the money limit")
            << QByteArray(R"({"payments": [{"route": "invoice", "record": 2, "booking_id": 41, "lab_id": 12, "body": {"amount": 5e12},
                                            "key": "k-1", "amount": 5e12, "sent_at": 1750000000000}]})")
            << 0;
    }
    void anUnreadableFileIsKeptAsideAndSaid()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, readable);
        Unconfirmed::close();
        QDir().mkpath(QFileInfo(Unconfirmed::filePath()).absolutePath());
        QFile file(Unconfirmed::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        QCOMPARE(Unconfirmed::of(Subject{.booking = RecordId::of(41)}).size(), readable);
        const std::optional<QString> notice = Unconfirmed::storageNotice();
        QVERIFY(notice);
        const QStringList aside = QDir(QFileInfo(Unconfirmed::filePath()).absolutePath())
                                      .entryList({"unconfirmed_payments.unreadable-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(notice->contains(aside[0]), qPrintable(*notice));
        // Every payment form says it, with or without a payment to name.
        QCOMPARE(Unconfirmed::cautionText({}, Route::booking), notice);
        QFile kept(QFileInfo(Unconfirmed::filePath()).absoluteDir().filePath(aside[0]));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), text);

        remember220();
        Unconfirmed::close();
        QCOMPARE(Unconfirmed::of(Subject{.booking = RecordId::of(41)}).size(), readable + 1);
        QVERIFY(!Unconfirmed::storageNotice());
    }

    // A load settles the payment once its figures moved from those the desk saw when it
    // sent it by at least its amount, the way it moves them; figures that did not move so,
    // or could not be read, settle nothing. The paid
    // amount is the booking's on every route; a due is compared only on the route that sent.
    void movedFiguresSettleThePayment_data()
    {
        QTest::addColumn<int>("readOn");
        QTest::addColumn<std::optional<double>>("paid");
        QTest::addColumn<std::optional<double>>("due");
        QTest::addColumn<bool>("forgotten");
        const auto add = [](const char *name, Route route, std::optional<double> paid, std::optional<double> due, bool forgotten) {
            QTest::newRow(name) << int(route) << paid << due << forgotten;
        };
        add("the same figures: not stored yet", Route::invoice, 300, 220, false);
        add("paid moved", Route::invoice, 520, 0, true);
        add("only the due moved", Route::invoice, 300, 0, true);
        add("less than a paisa apart", Route::invoice, 300.004, 219.996, false);
        add("figures not read", Route::invoice, std::nullopt, std::nullopt, false);
        add("paid past the money limit is not known", Route::invoice, 1e15, 220, false);
        add("a negative due is not known", Route::invoice, 300, -5, false);
        add("the booking list: paid moved", Route::booking, 520, 0, true);
        add("the report: paid moved", Route::report, 520, std::nullopt, true);
        add("the booking list: only its due moved", Route::booking, 300, 0, false);
        // Moves this payment could not have made: another desk's ₹100, a discount, a refund.
        add("another desk recorded ₹100", Route::invoice, 400, 120, false);
        add("a ₹50 discount lowered only the due", Route::invoice, 300, 170, false);
        add("paid fell", Route::invoice, 80, 440, false);
        add("the report: another desk recorded ₹100", Route::report, 400, std::nullopt, false);
        add("this payment and another desk's ₹100", Route::invoice, 620, 0, true);
    }
    void movedFiguresSettleThePayment()
    {
        QFETCH(int, readOn);
        QFETCH(std::optional<double>, paid);
        QFETCH(std::optional<double>, due);
        QFETCH(bool, forgotten);
        remember220();
        const Subject seenBy = Route(readOn) == Route::invoice ? ofInvoice2 : Route(readOn) == Route::report ? ofReport8 : ofBooking41;
        QCOMPARE(Unconfirmed::observe(seenBy, Route(readOn), seen(paid, due)), forgotten);
        QCOMPARE(Unconfirmed::of(ofInvoice2).isEmpty(), forgotten);
        // Another booking's figures say nothing of this one.
        QVERIFY(!Unconfirmed::observe(Subject{RecordId::of(42), RecordId::of(3), RecordId::of(9), std::nullopt}, Route::invoice, seen(999.0, 0.0)));
        Unconfirmed::close();
        QCOMPARE(Unconfirmed::of(ofInvoice2).isEmpty(), forgotten);
    }

    // Only figures the server gave on both loads settle a payment: an invoice or a booking
    // read without its paid amount (shown as nothing paid yet) or its due (worked out here)
    // remembers those figures as not known, and a later load showing ₹300 paid settles
    // nothing of a ₹220 payment.
    void onlyFiguresGivenSettleAPayment_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QJsonObject>("then");
        QTest::addColumn<QJsonObject>("now");
        QTest::addColumn<bool>("forgotten");
        const QJsonObject invoice{{"id", 2}, {"booking_id", 41}, {"total_amount", 520}};
        const QJsonObject booking{{"id", 41}, {"net_amount", 520}, {"invoice_id", 2}, {"report_id", 8}};
        const auto with = [](QJsonObject o, const QJsonObject &more) {
            for (auto it = more.begin(); it != more.end(); ++it)
                o.insert(it.key(), it.value());
            return o;
        };
        const QJsonObject paid300{{"paid_amount", 300}, {"due_amount", 220}};
        QTest::newRow("invoice: nothing given, then ₹300 paid") << int(Route::invoice) << invoice << with(invoice, paid300) << false;
        QTest::newRow("invoice: only the due given, then it fell") << int(Route::invoice) << with(invoice, {{"due_amount", 520}})
                                                                  << with(invoice, paid300) << true;
        QTest::newRow("invoice: paid given, then it rose") << int(Route::invoice) << with(invoice, {{"paid_amount", 0}})
                                                          << with(invoice, paid300) << true;
        QTest::newRow("booking: nothing given, then ₹300 paid") << int(Route::booking) << booking << with(booking, paid300) << false;
        QTest::newRow("booking: paid given, then it rose") << int(Route::booking) << with(booking, {{"paid_amount", 0}})
                                                          << with(booking, paid300) << true;
    }
    void onlyFiguresGivenSettleAPayment()
    {
        QFETCH(int, route);
        QFETCH(QJsonObject, then);
        QFETCH(QJsonObject, now);
        QFETCH(bool, forgotten);
        const auto figures = [&](const QJsonObject &json) {
            return Route(route) == Route::invoice ? Unconfirmed::figuresOf(*InvoiceModel::fromJson(json))
                                                  : Unconfirmed::figuresOf(*BookingModel::fromJson(json));
        };
        const Subject subject = Route(route) == Route::invoice ? ofInvoice2 : ofBooking41;
        const Unconfirmed::Payment sent = Unconfirmed::prepare(Route(route), RecordId::of(Route(route) == Route::invoice ? 2 : 41), subject,
                                                               body220, rs(220), "upi", QString(), figures(then));
        QVERIFY(Unconfirmed::beginSending(sent));
        Unconfirmed::settle(sent, WriteOutcome::unknownOutcome());
        QCOMPARE(Unconfirmed::observe(subject, Route(route), figures(now)), forgotten);
        QCOMPARE(Unconfirmed::of(subject).isEmpty(), forgotten);
    }

    // One verdict for every keyed write: done; refused for an answer about the request;
    // open for an answer that says nothing of an earlier try under the same key. A first
    // try turned away by such a status took nothing and had no earlier try: refused.
    void oneVerdictForAKeyedWrite_data()
    {
        QTest::addColumn<WriteOutcome>("outcome");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("again");
        using V = WriteOutcome::Verdict;
        QTest::newRow("done") << WriteOutcome::doneWith() << int(V::done) << int(V::done);
        QTest::newRow("no answer, or unreadable") << WriteOutcome::unknownOutcome() << int(V::open) << int(V::open);
        QTest::newRow("422 about the request") << WriteOutcome::refusedWith("Closed", 422) << int(V::refused) << int(V::refused);
        QTest::newRow("403 not allowed") << WriteOutcome::refusedWith("No", 403) << int(V::refused) << int(V::refused);
        QTest::newRow("2xx saying it failed") << WriteOutcome::refusedWith("No", 200) << int(V::refused) << int(V::refused);
        for (const int status : {401, 408, 409, 425, 429})
            QTest::addRow("%d", status) << WriteOutcome::refusedWith("Wait", status) << int(V::refused) << int(V::open);
    }
    void oneVerdictForAKeyedWrite()
    {
        QFETCH(WriteOutcome, outcome);
        QFETCH(int, first);
        QFETCH(int, again);
        QCOMPARE(int(outcome.keyedVerdict(WriteOutcome::Try::first)), first);
        QCOMPARE(int(outcome.keyedVerdict(WriteOutcome::Try::again)), again);
    }

    // A payout in doubt is forgotten when the doctor's figures moved by at least its amount
    // the way it would move them: the paid commission up, or the unpaid down.
    void movedCommissionSettlesThePayout_data()
    {
        QTest::addColumn<std::optional<double>>("paid");
        QTest::addColumn<std::optional<double>>("unpaid");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("the same figures") << std::optional<double>(1000) << std::optional<double>(500) << false;
        QTest::newRow("a new booking added ₹150 unpaid") << std::optional<double>(1000) << std::optional<double>(650) << false;
        QTest::newRow("another payout of ₹100") << std::optional<double>(1100) << std::optional<double>(400) << false;
        QTest::newRow("the payout landed") << std::optional<double>(1220) << std::optional<double>(280) << true;
        QTest::newRow("the payout landed, paid not read") << std::optional<double>() << std::optional<double>(280) << true;
        QTest::newRow("the payout landed beside a new booking")
            << std::optional<double>(1220) << std::optional<double>(430) << true;
    }
    void movedCommissionSettlesThePayout()
    {
        QFETCH(std::optional<double>, paid);
        QFETCH(std::optional<double>, unpaid);
        QFETCH(bool, forgotten);
        const Subject doctor5{.doctor = RecordId::of(5)};
        const Unconfirmed::Payment sent = Unconfirmed::prepare(Route::payout, RecordId::of(5), doctor5, QJsonObject{{"amount", 220}}, rs(220), "cash",
                                                               QString(), seen(1000.0, 500.0));
        QVERIFY(Unconfirmed::beginSending(sent));
        Unconfirmed::settle(sent, WriteOutcome::unknownOutcome());
        QCOMPARE(Unconfirmed::observe(doctor5, Route::payout, seen(paid, unpaid)), forgotten);
        QCOMPARE(Unconfirmed::of(doctor5).isEmpty(), forgotten);
    }

    void theNoticeNamesThePayments()
    {
        lab->env().useManualClock();
        const QDateTime at(QDate::currentDate(), QTime(14, 2));
        lab->env().clock().setNow(at.toMSecsSinceEpoch());
        const Unconfirmed::Payment first = remember220();
        QCOMPARE(Unconfirmed::sentText(first), QStringLiteral("₹220.00 sent at 14:02"));
        QVERIFY(Unconfirmed::noticeText(Unconfirmed::of(ofInvoice2), Route::invoice)
                    .startsWith(QStringLiteral("₹220.00 sent at 14:02 was not confirmed by the server: it may have been recorded.")));

        lab->env().clock().advance(3 * 60 * 1000);
        const Unconfirmed::Payment other = Unconfirmed::prepare(Route::report, RecordId::of(8), ofReport8, QJsonObject{{"add_payment", 100.5}}, rs(100.5),
                                                                "Cash", QString(), seen(300.0, 220.0));
        Unconfirmed::settle(other, WriteOutcome::unknownOutcome());
        QVERIFY(Unconfirmed::noticeText(Unconfirmed::of(ofInvoice2), Route::invoice)
                    .startsWith(QStringLiteral("₹220.00 sent at 14:02 and ₹100.50 sent at 14:05 in the report's payment editor were "
                                               "not confirmed by the server: they may have been recorded.")));
        QVERIFY(Unconfirmed::noticeText(Unconfirmed::of(ofBooking41), Route::booking)
                    .startsWith(QStringLiteral("₹220.00 sent at 14:02 on the invoice and ₹100.50 sent at 14:05 in the report's "
                                               "payment editor were not confirmed")));
        // Sent on an earlier day, the day is named too.
        lab->env().clock().advance(24 * 3600 * 1000);
        QCOMPARE(Unconfirmed::sentText(first), QStringLiteral("₹220.00 sent at %1, 14:02").arg(at.toString("d MMM")));
        QCOMPARE(Unconfirmed::noticeText({}, Route::invoice), QString());
    }

    // A payment not confirmed is worded one way wherever it is said: the page's message
    // when the answer did not come, and every form's box that names it afterwards.
    void aPaymentNotConfirmedIsWordedOneWay_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("named");
        QTest::newRow("invoice") << int(Route::invoice) << "The payment of ₹220.00";
        QTest::newRow("report") << int(Route::report) << "The payment of ₹220.00";
        QTest::newRow("booking") << int(Route::booking) << "The payment of ₹220.00";
        QTest::newRow("payout") << int(Route::payout) << "The payout of ₹220.00";
        QTest::newRow("income") << int(Route::income) << "The income entry of ₹220.00";
        QTest::newRow("expense") << int(Route::expense) << "The expense entry of ₹220.00";
    }
    void aPaymentNotConfirmedIsWordedOneWay()
    {
        QFETCH(int, route);
        QFETCH(QString, named);
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate::currentDate(), QTime(14, 2)).toMSecsSinceEpoch());
        const QString said = Unconfirmed::unknownOutcomeText(Route(route), rs(220));
        QCOMPARE(said, named + " was not confirmed by the server: it may have been recorded. Check what stands before paying "
                               "again; the same payment sent again goes with its first reference, so a server that took it "
                               "does not record it twice.");
        const Unconfirmed::Payment sent = remember220();
        QCOMPARE(Unconfirmed::noticeText({sent}, Route::invoice), said.mid(named.size()).prepend("₹220.00 sent at 14:02"));
    }

    // What the desk is asked before money goes to a booking with a payment in doubt.
    void theQuestionBeforeSendingAgain_data()
    {
        QTest::addColumn<bool>("again");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("here");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("the same payment") << true << 220.0 << int(Route::invoice) << "Send the Payment Again?"
                                          << "₹220.00 sent at 14:02 was not confirmed by the server and may have been "
                                             "recorded. Send it again? It goes with its first reference, so a server that "
                                             "took it does not record it twice."
                                          << "Send ₹220.00 Again";
        QTest::newRow("another payment") << false << 100.5 << int(Route::invoice) << "A Payment Is Not Confirmed"
                                         << "₹220.00 sent at 14:02 was not confirmed by the server and may have been "
                                            "recorded. Record ₹100.50 as a further payment?"
                                         << "Record ₹100.50";
        QTest::newRow("the same payment, from the booking") << true << 220.0 << int(Route::booking) << "Send the Payment Again?"
                                                             << "₹220.00 sent at 14:02 on the invoice was not confirmed by the "
                                                                "server and may have been recorded. Send it again? It goes with its "
                                                                "first reference, so a server that took it does not record it twice."
                                                             << "Send ₹220.00 Again";
    }
    void theQuestionBeforeSendingAgain()
    {
        QFETCH(bool, again);
        QFETCH(double, amount);
        QFETCH(int, here);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, confirm);
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate::currentDate(), QTime(14, 2)).toMSecsSinceEpoch());
        remember220();
        const Unconfirmed::Question asked = Unconfirmed::question(Unconfirmed::of(ofInvoice2), again, rs(amount), Route(here));
        QCOMPARE(asked.title, title);
        QCOMPARE(asked.text, text);
        QCOMPARE(asked.confirm, confirm);
    }

    // One payment per booking under way at a time, whichever route sends it.
    void oneSendAtATimePerBooking()
    {
        const Unconfirmed::Payment report = Unconfirmed::prepare(Route::report, RecordId::of(8), ofReport8, {}, rs(0), "UPI", QString(), {});
        QVERIFY(Unconfirmed::beginSending(report));
        QVERIFY(Unconfirmed::isSending(ofInvoice2));
        QVERIFY(!Unconfirmed::beginSending(Unconfirmed::prepare(Route::invoice, RecordId::of(2), ofInvoice2, body220, rs(220), "upi", QString(), {})));
        QVERIFY(!Unconfirmed::beginSending(Unconfirmed::prepare(Route::booking, RecordId::of(41), ofBooking41, {}, rs(220), "upi", QString(), {})));
        const Unconfirmed::Payment otherBooking = Unconfirmed::prepare(Route::invoice, RecordId::of(3), Subject{.booking = RecordId::of(42)}, body220, rs(220), "upi", QString(), {});
        QVERIFY(Unconfirmed::beginSending(otherBooking));
        Unconfirmed::settle(report, WriteOutcome::doneWith());
        QVERIFY(!Unconfirmed::isSending(ofInvoice2));
        QVERIFY(Unconfirmed::isSending(Subject{.booking = RecordId::of(42)}));
        Unconfirmed::settle(otherBooking, WriteOutcome::doneWith());
        QVERIFY(!Unconfirmed::isSending(Subject{.booking = RecordId::of(42)}));
    }

    void draftBodies_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("booking payment: paise, mode in lower case")
            << BookingPaymentDraft{PaymentStatus::partial, Money::ofRupees(120.456), "UPI"}.toBody()
            << QByteArray(R"({"amount":120.46,"paid_amount":120.46,"payment_mode":"upi","payment_status":"partial"})");
        QTest::newRow("booking payment: none paid sends 0")
            << BookingPaymentDraft{PaymentStatus::unpaid, Money::ofPaise(0), "cash"}.toBody()
            << QByteArray(R"({"amount":0,"paid_amount":0,"payment_mode":"cash","payment_status":"unpaid"})");
        QTest::newRow("booking payment: an amount not known is not sent as 0")
            << BookingPaymentDraft{PaymentStatus::paid, Money::notKnown(), "cash"}.toBody()
            << QByteArray(R"({"payment_mode":"cash","payment_status":"paid"})");
        QTest::newRow("invoice payment: paise")
            << InvoicePaymentDraft{Money::ofRupees(99.995), "Card"}.toBody() << QByteArray(R"({"amount":100,"payment_mode":"Card"})");
        QTest::newRow("invoice payment: an amount not known is not sent")
            << InvoicePaymentDraft{Money::notKnown(), "Card"}.toBody() << QByteArray(R"({"payment_mode":"Card"})");
        QTest::newRow("results: every value as typed")
            << ReportResultsDraft::of({{1, " 13.1 "}, {3, ""}})->toBody() << QByteArray(R"({"results":{"1":" 13.1 ","3":""}})");
        ReportPaymentChanges changes;
        changes.testPrices.insert(*RecordId::of(11), Money::ofRupees(150.25));
        changes.discount = Money::ofPaise(0);
        changes.addPayment = Money::ofPaise(0);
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
