#include "models/BookingPaymentDraft.h"
#include "models/InvoicePaymentDraft.h"
#include "models/LabSettingsDraft.h"
#include "models/PatientItem.h"
#include "models/RecordId.h"
#include "models/TestEditorDraft.h"
#include "models/ReportPaymentChanges.h"
#include "models/ReportResultsDraft.h"
#include "services/ApiService.h"
#include "services/UnconfirmedPayments.h"

#include "LabFixture.h"

#include <QCoroTask>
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
using IdWriteCall = std::function<QCoro::Task<WriteOutcome>(qint64)>;
Q_DECLARE_METATYPE(IdWriteCall)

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
        // Sends answer as the writes do: sent, refused with the server's words, or not known.
        {"report e-mail", "POST", "/api/pathology/reports/8/email",
         [] { return ApiService::sendReportEmail(8, QStringLiteral("ravi@example.test")); }},
        {"booking e-mail", "POST", "/api/pathology/bookings/41/email",
         [] { return ApiService::sendBookingEmail(41, QStringLiteral("ravi@example.test")); }},
        {"password reset code", "POST", "/api/password/send-otp",
         [] { return ApiService::sendPasswordResetOtp(QStringLiteral("ravi@example.test")); }},
        {"password reset", "POST", "/api/password/reset",
         [] { return ApiService::resetPasswordWithOtp(QStringLiteral("ravi@example.test"), QStringLiteral("123456"),
                                                      QStringLiteral("secret1"), QStringLiteral("secret1")); }},
    };
}

// Each write that names a record by its id, for an id given.
using IdWrite = IdWriteCall;

QCoro::Task<WriteOutcome> invoicePaymentTo(qint64 id)
{
    co_return (co_await ApiService::recordPayment(id, InvoicePaymentDraft{120.0, QStringLiteral("UPI")})).outcome;
}

QCoro::Task<WriteOutcome> doctorSave(qint64 id)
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
        {"doctor payout", [](qint64 id) { return ApiService::payDoctorCommission(id, QStringLiteral("cash"), 100); }},
        {"doctor update", &doctorSave},
        {"doctor deletion", &ApiService::removeDoctor},
        {"staff update", [body](qint64 id) { return ApiService::changeStaff(id, body); }},
        {"staff deletion", &ApiService::removeStaff},
        {"staff status", &ApiService::switchStaffStatus},
        {"staff password", [](qint64 id) { return ApiService::setStaffPassword(id, QStringLiteral("secret12")); }},
        {"staff permissions", [](qint64 id) { return ApiService::setStaffPermissions(id, {1, 2}); }},
        {"stock item update", [body](qint64 id) { return ApiService::changeItem(id, body); }},
        {"stock item deletion", &ApiService::removeItem},
        {"stock in", [body](qint64 id) { return ApiService::addMovement(id, true, body); }},
        {"stock movement deletion", &ApiService::removeMovement},
        {"test update", [body](qint64 id) { return ApiService::changeTest(id, body); }},
        {"test save", [](qint64 id) {
             TestEditorDraft draft;
             draft.editedId = id;
             draft.name = QStringLiteral("Hb");
             return ApiService::saveTest(draft);
         }},
        {"test deletion", &ApiService::removeTest},
        {"profile update", [body](qint64 id) { return ApiCatalogCalls::saveEntry(Entry::TestProfile, id, body); }},
        {"master deletion", [](qint64 id) { return ApiService::removeEntry(Entry::TestMaster, id); }},
        {"calculation switch", &ApiService::flipCalculation},
        {"test order", [](qint64 id) { return ApiService::storeTestOrder(id, {3, 4}); }},
        {"income update", [](qint64 id) { return ApiFinanceCalls::saveEntry(Ledger::income, id, FinanceEntryDraft{"Rent", "10", ""}); }},
        {"expense deletion", [](qint64 id) { return ApiService::deleteEntry(Ledger::expense, id); }},
        {"booking payment", [](qint64 id) { return ApiService::updateBookingPayment(id, BookingPaymentDraft{"paid", 500.0, "Cash"}); }},
        {"invoice payment", &invoicePaymentTo},
        {"report payment", [](qint64 id) { return ApiService::updateReportPayment(id, ReportPaymentChanges{}); }},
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
    const InvoicePaymentDraft draft{220, QStringLiteral("upi")};
    auto sending = ApiService::recordPayment(7, draft, key);
    co_await std::move(sending);
}

QCoro::Task<void> reportPaymentWith(QString key)
{
    ReportPaymentChanges changes;
    changes.addPayment = 220;
    auto sending = ApiService::updateReportPayment(8, changes, key);
    co_await std::move(sending);
}

QCoro::Task<void> bookingPayment(QString key)
{
    Q_UNUSED(key);
    const BookingPaymentDraft draft{QStringLiteral("paid"), 500.0, QStringLiteral("Cash")};
    auto sending = ApiService::updateBookingPayment(41, draft);
    co_await std::move(sending);
}

QCoro::Task<void> invoicePaymentByAmount(QString key)
{
    Q_UNUSED(key);
    auto sending = ApiService::recordInvoicePayment(7, 220, QStringLiteral("UPI"));
    co_await std::move(sending);
}

QList<PaymentWrite> paymentWrites()
{
    return {{"invoice payment", "/api/pathology/invoices/7/payment", invoicePaymentWith},
            {"report payment", "/api/pathology/reports/8/payment", reportPaymentWith},
            {"booking payment", "/api/pathology/bookings/41/payment", bookingPayment},
            {"invoice payment by amount", "/api/pathology/invoices/7/payment", invoicePaymentByAmount}};
}

using Unconfirmed = UnconfirmedPayments;
constexpr auto invoiceRecord = UnconfirmedPayments::Record::invoice;
constexpr auto reportRecord = UnconfirmedPayments::Record::report;

const QJsonObject body220{{"amount", 220}, {"payment_mode", "upi"}};

// A payment of ₹220 on invoice 2 (₹300 of ₹520 paid) whose answer never came.
Unconfirmed::Payment remember220()
{
    const Unconfirmed::Payment sent = Unconfirmed::prepare(invoiceRecord, 2, body220, 220, "upi", QString(), {300.0, 220.0});
    Unconfirmed::settle(invoiceRecord, 2, sent, WriteOutcome::unknownOutcome());
    return sent;
}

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
    void cleanup()
    {
        lab.reset();
        UnconfirmedPayments::clear();
    }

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

    // An id that is not above 0 names no record (or, on a lenient server, another): the
    // write is refused before anything is sent, whichever page or form asked for it.
    void aWriteWithoutAUsableIdSendsNothing_data()
    {
        QTest::addColumn<IdWrite>("call");
        QTest::addColumn<qint64>("id");
        for (const auto &[name, call] : idWrites())
            for (qint64 id : {qint64(0), qint64(-3)})
                QTest::addRow("%s to %lld", name, qlonglong(id)) << call << id;
    }
    void aWriteWithoutAUsableIdSendsNothing()
    {
        QFETCH(IdWrite, call);
        QFETCH(qint64, id);
        const qsizetype before = server().requests().size();
        const WriteOutcome outcome = QCoro::waitFor(call(id));
        QVERIFY(outcome.refused());
        QCOMPARE(outcome.message, RecordId::kRefusal);
        QCOMPARE(server().requests().size(), before);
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
        for (const PaymentWrite &w : paymentWrites().mid(0, 2))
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
    }
    void onlyAPaymentNotKnownIsRemembered()
    {
        QFETCH(WriteOutcome, outcome);
        QFETCH(double, amount);
        QFETCH(bool, remembered);
        const Unconfirmed::Payment sent = Unconfirmed::prepare(reportRecord, 8, QJsonObject{{"add_payment", amount}}, amount,
                                                               "UPI", "ref 9", {400.0, std::nullopt});
        Unconfirmed::settle(reportRecord, 8, sent, outcome);
        const QList<Unconfirmed::Payment> held = Unconfirmed::of(reportRecord, 8);
        QCOMPARE(held.size(), remembered ? 1 : 0);
        QVERIFY(Unconfirmed::of(invoiceRecord, 8).isEmpty());
        if (remembered) {
            QCOMPARE(held[0].key, sent.key);
            QCOMPARE(held[0].notes, QStringLiteral("ref 9"));
            QCOMPARE(Unconfirmed::records(reportRecord), QList<qint64>{8});
        }
    }

    // The same body to the same record is the payment sent again, with its first key; any
    // other is a new payment with a key of its own. The answer to the one sent again
    // settles it.
    void theSamePaymentSentAgainKeepsItsKey()
    {
        const Unconfirmed::Payment first = remember220();
        const Unconfirmed::Payment again = Unconfirmed::prepare(invoiceRecord, 2, body220, 220, "upi", QString(), {300.0, 220.0});
        QCOMPARE(again.key, first.key);
        QCOMPARE(again.sentAt, first.sentAt);
        QVERIFY(Unconfirmed::isResend(invoiceRecord, 2, again));

        const QJsonObject cash{{"amount", 220}, {"payment_mode", "cash"}};
        const Unconfirmed::Payment other = Unconfirmed::prepare(invoiceRecord, 2, cash, 220, "cash", QString(), {300.0, 220.0});
        QVERIFY(other.key != first.key);
        QVERIFY(!Unconfirmed::isResend(invoiceRecord, 2, other));
        const Unconfirmed::Payment elsewhere = Unconfirmed::prepare(invoiceRecord, 3, body220, 220, "upi", QString(), {});
        QVERIFY(elsewhere.key != first.key);

        // Not known once more: still one payment in doubt, not two.
        Unconfirmed::settle(invoiceRecord, 2, again, WriteOutcome::unknownOutcome());
        QCOMPARE(Unconfirmed::of(invoiceRecord, 2).size(), 1);
        Unconfirmed::settle(invoiceRecord, 2, again, WriteOutcome::doneWith());
        QVERIFY(Unconfirmed::of(invoiceRecord, 2).isEmpty());
    }

    // A load of the record settles the payment once its figures moved from those the desk
    // saw when it sent it; figures that did not move, or could not be read, settle nothing.
    void movedFiguresSettleThePayment_data()
    {
        QTest::addColumn<std::optional<double>>("paid");
        QTest::addColumn<std::optional<double>>("due");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("the same figures: not stored yet") << std::optional<double>(300) << std::optional<double>(220) << false;
        QTest::newRow("paid moved") << std::optional<double>(520) << std::optional<double>(0) << true;
        QTest::newRow("only the due moved") << std::optional<double>(300) << std::optional<double>(0) << true;
        QTest::newRow("less than a paisa apart") << std::optional<double>(300.004) << std::optional<double>(219.996) << false;
        QTest::newRow("figures not read") << std::optional<double>() << std::optional<double>() << false;
    }
    void movedFiguresSettleThePayment()
    {
        QFETCH(std::optional<double>, paid);
        QFETCH(std::optional<double>, due);
        QFETCH(bool, forgotten);
        remember220();
        QCOMPARE(Unconfirmed::observe(invoiceRecord, 2, {paid, due}), forgotten);
        QCOMPARE(Unconfirmed::of(invoiceRecord, 2).isEmpty(), forgotten);
        // Another record's figures say nothing of this one.
        QVERIFY(!Unconfirmed::observe(invoiceRecord, 3, {999.0, 0.0}));
        QVERIFY(!Unconfirmed::observe(reportRecord, 2, {999.0, 0.0}));
    }

    void theNoticeNamesThePayments()
    {
        lab->env().useManualClock();
        const QDateTime at(QDate::currentDate(), QTime(14, 2));
        lab->env().clock().setNow(at.toMSecsSinceEpoch());
        const Unconfirmed::Payment first = remember220();
        QCOMPARE(Unconfirmed::sentText(first), QStringLiteral("₹220.00 sent at 14:02"));
        QVERIFY(Unconfirmed::noticeText(Unconfirmed::of(invoiceRecord, 2))
                    .startsWith(QStringLiteral("₹220.00 sent at 14:02 was not confirmed by the server: it may have been recorded.")));

        lab->env().clock().advance(3 * 60 * 1000);
        const Unconfirmed::Payment other = Unconfirmed::prepare(invoiceRecord, 2, QJsonObject{{"amount", 100.5}}, 100.5, "cash",
                                                                QString(), {300.0, 220.0});
        Unconfirmed::settle(invoiceRecord, 2, other, WriteOutcome::unknownOutcome());
        QVERIFY(Unconfirmed::noticeText(Unconfirmed::of(invoiceRecord, 2))
                    .startsWith(QStringLiteral("₹220.00 sent at 14:02 and ₹100.50 sent at 14:05 were not confirmed by the "
                                               "server: they may have been recorded.")));
        // Sent on an earlier day, the day is named too.
        lab->env().clock().advance(24 * 3600 * 1000);
        QCOMPARE(Unconfirmed::sentText(first), QStringLiteral("₹220.00 sent at %1, 14:02").arg(at.toString("d MMM")));
        QCOMPARE(Unconfirmed::noticeText({}), QString());
    }

    // What the desk is asked before money goes to a record with a payment in doubt.
    void theQuestionBeforeSendingAgain_data()
    {
        QTest::addColumn<bool>("again");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("the same payment") << true << 220.0 << "Send the Payment Again?"
                                          << "₹220.00 sent at 14:02 was not confirmed by the server and may have been "
                                             "recorded. Send it again? It goes with its first reference, so a server that "
                                             "took it does not record it twice."
                                          << "Send ₹220.00 Again";
        QTest::newRow("another payment") << false << 100.5 << "A Payment Is Not Confirmed"
                                         << "₹220.00 sent at 14:02 was not confirmed by the server and may have been "
                                            "recorded. Record ₹100.50 as a further payment?"
                                         << "Record ₹100.50";
    }
    void theQuestionBeforeSendingAgain()
    {
        QFETCH(bool, again);
        QFETCH(double, amount);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, confirm);
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate::currentDate(), QTime(14, 2)).toMSecsSinceEpoch());
        remember220();
        const Unconfirmed::Question asked = Unconfirmed::question(Unconfirmed::of(invoiceRecord, 2), again, amount);
        QCOMPARE(asked.title, title);
        QCOMPARE(asked.text, text);
        QCOMPARE(asked.confirm, confirm);
    }

    // One payment per record under way at a time; the end of a session forgets what is in
    // doubt.
    void oneSendAtATimeAndNothingAfterTheSession()
    {
        QVERIFY(Unconfirmed::beginSending(reportRecord, 8));
        QVERIFY(!Unconfirmed::beginSending(reportRecord, 8));
        QVERIFY(Unconfirmed::beginSending(invoiceRecord, 8));
        QVERIFY(Unconfirmed::isSending(reportRecord, 8));
        Unconfirmed::endSending(reportRecord, 8);
        QVERIFY(!Unconfirmed::isSending(reportRecord, 8));
        QVERIFY(Unconfirmed::beginSending(reportRecord, 8));
        Unconfirmed::endSending(reportRecord, 8);
        Unconfirmed::endSending(invoiceRecord, 8);

        remember220();
        Unconfirmed::clear();
        QVERIFY(Unconfirmed::of(invoiceRecord, 2).isEmpty());
        QVERIFY(Unconfirmed::records(invoiceRecord).isEmpty());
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
