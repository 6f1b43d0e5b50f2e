/*
 * Checks the rules and writes behind the doctor and patient directories, from plain text and
 * amount checks up to requests sent to a fake server. The table-driven tests call DoctorRules,
 * PatientRules and DoctorDraft directly. The write tests first register answers on server(), then
 * run the coroutine to its end with QCoro::waitFor, and last compare the WriteOutcome and the
 * recorded requests. The provider test goes one step further and looks at the list that is left
 * after a write was refused or its result stayed unknown. Throughout, a figure that is not known
 * is kept apart from 0.
 */
#include "models/DoctorRules.h"
#include "models/DoctorsTableModel.h"
#include "models/ListFilterProxy.h"
#include "models/PatientRules.h"
#include "providers/CatalogueProvider.h"
#include "providers/DoctorsProvider.h"
#include "providers/StateRegistry.h"
#include "services/ApiService.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

// Lets WriteOutcome::Kind be a column of test data. The declaration has to stand at global scope
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(WriteOutcome::Kind)

namespace {

// Each doctor built here gets id 1, so a test that needs distinct or particular ids sets them on
// its own copy. Fields not passed in keep the model's defaults.
DoctorModel doctor(const QString &name, const QString &specialization, const QString &clinic = QString(),
                   const QString &phone = QString())
{
    DoctorModel d;
    d.id = 1;
    d.name = name;
    d.specialization = specialization;
    d.clinic = clinic;
    d.phone = phone;
    return d;
}

// Keeps order and duplicates, so comparing two results also checks the order of the doctors.
QStringList names(const QList<DoctorModel> &doctors)
{
    QStringList result;
    for (const DoctorModel &d : doctors)
        result.append(d.name);
    return result;
}

// The values are chosen for near matches: "Pathologist" in three spellings, a clinic whose name
// starts with "Dr", and phones that do or do not hold "98". Expected lists follow this order, so
// moving or editing an entry changes the results of filterChips. The first entry is also the base
// for the commission tests.
const QList<DoctorModel> kDoctors{
    doctor("Dr. Asha Rao", "Pathologist", "City Care", "+91 98450 11223"),
    doctor("Dr. Vikram Drona", "General Pathologist", "Drishti Clinic", "080 2233 4455"),
    doctor("Dr. Meena Iyer", "pathologist", "", "99001 12345"),
    doctor("Dr. Kiran Shah", "Cardiologist", "Heart Point", "98 765 43210"),
};

} // namespace

// The signIn override gives the session its token and its user, id 1 of pathology 4. The service
// and provider calls in the tests are made within that session.
class TestDirectoryRules : public SignedInCase {
    Q_OBJECT

    bool signIn() override { return lab->signIn(QStringLiteral("staff-token"), {{"id", 1}, {"name", "Admin"}, {"pathology_id", 4}}); }

private Q_SLOTS:
    // ---- Referring doctors: the chips and the search -------------------------------

    void filterChips_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("All shows everyone") << "All" << "" << names(kDoctors);
        // The chip is looked for inside the specialization without regard to case: "General
        // Pathologist" and "pathologist" both pass, "Cardiologist" does not.
        QTest::newRow("a chip takes any letter case and longer names")
            << "Pathologist" << "" << QStringList{"Dr. Asha Rao", "Dr. Vikram Drona", "Dr. Meena Iyer"};
        QTest::newRow("a chip of one") << "Cardiologist" << "" << QStringList{"Dr. Kiran Shah"};
        QTest::newRow("a chip whose doctors are gone shows none") << "Dermatologist" << "" << QStringList{};
        QTest::newRow("search in capitals finds names in any case")
            << "All" << "DR" << names(kDoctors);
        QTest::newRow("search finds the clinic") << "All" << "drishti" << QStringList{"Dr. Vikram Drona"};
        // "98" is found in "+91 98450 11223" and "98 765 43210", but not in "080 2233 4455" or
        // "99001 12345".
        QTest::newRow("digits find phones") << "All" << "98" << QStringList{"Dr. Asha Rao", "Dr. Kiran Shah"};
        // The query is not trimmed, and no blank follows "Iyer" in the name. A search text that
        // put a blank right after the name would break this row.
        QTest::newRow("a trailing blank must be matched too") << "All" << "Iyer " << QStringList{};
        // The chip leaves three doctors, and "city" then keeps only the one whose clinic is "City
        // Care".
        QTest::newRow("chip and search both apply") << "Pathologist" << "city" << QStringList{"Dr. Asha Rao"};
    }
    void filterChips()
    {
        QFETCH(QString, chip);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        // The plain function and the model with its proxy are held to the same expected list, so
        // the two ways of filtering cannot drift apart unnoticed.
        QCOMPARE(names(DoctorRules::filtered(kDoctors, chip, query)), shown);

        // The page's rows: the model's search text and chips through the list's filter.
        QList<DoctorModel> doctors = kDoctors;
        // The fixtures share id 1, so the copy is numbered 1 to 4 before it becomes table rows.
        for (int i = 0; i < doctors.size(); ++i)
            doctors[i].id = i + 1;
        DoctorsTableModel model;
        model.setRows(doctors);
        // "Dermatologist" is left out here on purpose of the data: the row that chooses it asks
        // for a chip no doctor carries and must list nobody, not fall back to everyone.
        model.setChips({"Pathologist", "General Pathologist", "Cardiologist"});
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        // "All" is only a label in the test data. The proxy has its own allChip value for it, and
        // passing the word itself would make it an ordinary chip.
        filter.setFilter(query, chip == "All" ? ListFilterProxy::allChip : chip);
        model.setSearch(query);
        QStringList listed;
        // Reads the names through the proxy's own indexes, so both which rows pass and their order
        // are compared.
        for (int row = 0; row < filter.rowCount(); ++row)
            listed << filter.index(row, DoctorsTableModel::Name).data().toString();
        QCOMPARE(listed, shown);
    }

    void countAndBadges()
    {
        QCOMPARE(DoctorRules::countLine(0), QStringLiteral("0 Doctors Registered"));
        QCOMPARE(DoctorRules::countLine(1), QStringLiteral("1 Doctor Registered"));
        DoctorModel d = kDoctors.first();
        // Half a paisa is too little to be shown as due, so the badge must say settled and not
        // print an amount.
        d.unpaidCommission = Money::ofRupees(0.005);
        QCOMPARE(DoctorRules::unpaidText(d), QStringLiteral("Settled"));
        d.unpaidCommission = Money::ofRupees(1234.4);
        QCOMPARE(DoctorRules::unpaidText(d), QStringLiteral("₹1,234.40 Due"));
        // The button text is optional because a doctor whose balance is not known gets none, as
        // unpaidNotKnown checks.
        QCOMPARE(DoctorRules::payButtonText(d), std::optional<QString>(QStringLiteral("Pay Commission (₹1,234.40)")));
    }

    // An unpaid or paid figure not known is neither settled nor a 0 in a total, a prefill or
    // a check: one such doctor leaves the totals not known.
    void unpaidNotKnown_data()
    {
        QTest::addColumn<std::optional<double>>("unpaid");
        QTest::addColumn<std::optional<double>>("paid");
        QTest::addColumn<QString>("unpaidText");
        QTest::addColumn<QString>("unpaidTotal");
        QTest::addColumn<QString>("paidTotal");
        QTest::addColumn<QString>("prefill");
        QTest::addColumn<bool>("payable");
        using D = std::optional<double>;
        // Both totals include a second doctor with 100 unpaid and 100 paid, so 300 and 50 become
        // ₹400.00 and ₹150.00.
        QTest::newRow("both given") << D(300.0) << D(50.0) << "₹300.00 Due" << "₹400.00" << "₹150.00" << "300.00" << true;
        // A known balance of 0 is settled and leaves the prefill empty, yet payable stays true:
        // canPay asks whether the balance is known, not whether it is above 0.
        QTest::newRow("given as 0") << D(0.0) << D(0.0) << "Settled" << "₹100.00" << "₹100.00" << "" << true;
        // Each total stands by itself: an unknown unpaid figure spoils the unpaid total only, and
        // paid still adds up to 50 + 100 = ₹150.00.
        QTest::newRow("unpaid not known") << D() << D(50.0) << "---" << "---" << "₹150.00" << "" << false;
        QTest::newRow("paid not known") << D(300.0) << D() << "₹300.00 Due" << "₹400.00" << "---" << "300.00" << true;
        QTest::newRow("neither known") << D() << D() << "---" << "---" << "---" << "" << false;
    }
    void unpaidNotKnown()
    {
        QFETCH(std::optional<double>, unpaid);
        QFETCH(std::optional<double>, paid);
        QFETCH(QString, unpaidText);
        QFETCH(QString, unpaidTotal);
        QFETCH(QString, paidTotal);
        QFETCH(QString, prefill);
        QFETCH(bool, payable);
        DoctorModel d = kDoctors.first();
        d.id = 3;
        d.unpaidCommission = Money::ofRupees(unpaid);
        d.paidCommission = Money::ofRupees(paid);
        // This doctor's figures are both known, so a total that shows "---" can only owe it to the
        // doctor under test.
        DoctorModel other = kDoctors.first();
        other.unpaidCommission = Money::ofRupees(100.0);
        other.paidCommission = Money::ofRupees(100.0);
        QCOMPARE(DoctorRules::unpaidText(d), unpaidText);
        const DoctorRules::Totals totals = DoctorRules::totals({other, d});
        QCOMPARE(totals.unpaid.text(), unpaidTotal);
        QCOMPARE(totals.paid.text(), paidTotal);
        QCOMPARE(DoctorRules::prefillAmount(d.unpaidCommission), prefill);
        QCOMPARE(DoctorRules::canPay(d), payable);
        // The explanation is empty exactly when paying is possible, so the page has either a
        // working button or a reason.
        QCOMPARE(DoctorRules::payUnavailableText(d, "Pay Commission").isEmpty(), payable);
        // A payout of 1 passes only against a known balance of at least 1. With 300 it is
        // accepted; with 0 it is refused as too much although payable is true; with no balance
        // there is nothing to compare it with. The test for a value must come before *unpaid is
        // read.
        QCOMPARE(DoctorRules::checkPayout("1", d.unpaidCommission).amount.known(), payable && unpaid && *unpaid >= 1);
        if (!unpaid)
            QVERIFY(!DoctorRules::payButtonText(d));
    }

    // The commission as stored, on the table, the card and the profile: a rate never
    // rounded, a flat amount as money.
    void commissionIsShownAsStored_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("field");
        using Rate = std::optional<double>;
        // A rate keeps the decimals it has and gains none: 12.5 stays 12.5, 15 does not become
        // 15.00, and 7.125 is not cut to two places.
        QTest::newRow("rate with a half") << "percentage" << Rate(12.5) << "Percentage: 12.5%" << "12.5% Comm." << "12.5%" << "12.5";
        QTest::newRow("whole rate") << "percentage" << Rate(15.0) << "Percentage: 15%" << "15% Comm." << "15%" << "15";
        QTest::newRow("rate with three decimals") << "percentage" << Rate(7.125) << "Percentage: 7.125%" << "7.125% Comm." << "7.125%"
                                                  << "7.125";
        // Money has two decimals in each place it is shown. The field text leaves out the rupee
        // sign and the grouping comma, so 1250.75 can be edited as a plain number.
        QTest::newRow("flat") << "flat" << Rate(200.0) << "Flat: ₹200.00" << "₹200.00 Flat" << "₹200.00 Flat" << "200.00";
        QTest::newRow("flat with paise") << "flat" << Rate(1250.75) << "Flat: ₹1,250.75" << "₹1,250.75 Flat" << "₹1,250.75 Flat"
                                         << "1250.75";
        // A commission the server did not give is not known, never a rate of the record's own.
        QTest::newRow("rate not known") << "percentage" << Rate() << "---" << "---" << "---" << "";
        QTest::newRow("flat not known") << "flat" << Rate() << "---" << "---" << "---" << "";
        // A flat commission is money: below 0 it is not known, shown as such and written
        // back as null, never as the figure read.
        QTest::newRow("flat negative") << "flat" << Rate(-150.0) << "---" << "---" << "---" << "";
    }
    void commissionIsShownAsStored()
    {
        QFETCH(QString, type);
        QFETCH(std::optional<double>, value);
        // Read as the server sends it: the figure is a rate or an amount by the type.
        QJsonObject json{{"id", 3}, {"name", "Dr. A"}, {"commission_type", type}};
        // A figure that is not known is modelled by leaving the key out of the record, not by
        // sending 0.
        if (value)
            json.insert("commission_value", *value);
        const std::optional<DoctorModel> d = DoctorModel::fromJson(json);
        QVERIFY(d);
        // QTEST compares with the column named in its second argument, so the four text columns
        // need no QFETCH.
        QTEST(DoctorRules::commissionText(*d), "table");
        QTEST(DoctorRules::cardCommission(*d), "card");
        QTEST(DoctorRules::profileRate(*d), "profile");
        QTEST(DoctorRules::commissionFieldText(*d), "field");
        // The record written back carries the figure as it was read, or null.
        const bool shown = !DoctorRules::commissionFieldText(*d).isEmpty();
        // An empty field text means the figure is not known. For the flat -150 a value was read,
        // but null must go back. *value is evaluated only when the field has text, so an empty
        // optional is never dereferenced.
        QCOMPARE(d->toJson().value("commission_value"), shown ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
    }

    // ---- Payout: the checks before anything is sent, then the bar of the answer ----

    void payoutChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("unpaid");
        QTest::addColumn<double>("amount");   // -1: refused
        QTest::addColumn<QString>("message");

        // Text that is not a number and amounts that come to nothing share this message; amounts
        // above the balance get one that names the limit.
        const QString invalid = "Please enter a valid payout amount.";
        QTest::newRow("zero") << "0" << 1000.0 << -1.0 << invalid;
        QTest::newRow("negative") << "-5" << 1000.0 << -1.0 << invalid;
        QTest::newRow("a word") << "ten" << 1000.0 << -1.0 << invalid;
        QTest::newRow("empty") << "" << 1000.0 << -1.0 << invalid;
        // 0.004 is above zero as typed, but in whole paise it is 0.00, so it is refused like a
        // zero.
        QTest::newRow("below a paisa") << "0.004" << 1000.0 << -1.0 << invalid;
        QTest::newRow("above unpaid") << "1000.01" << 1000.0 << -1.0
                                      << "Payout amount cannot exceed unpaid balance of ₹1,000.00.";
        // With nothing due, 5 is a valid amount but over the limit, so the message names the ₹0.00
        // balance instead of calling the amount invalid.
        QTest::newRow("anything when nothing is due") << "5" << 0.0 << -1.0
                                                      << "Payout amount cannot exceed unpaid balance of ₹0.00.";
        // The balance is shown and prefilled in paise: the prefilled amount is the whole
        // balance, whichever way its last paisa rounded, and a paisa more is refused.
        QTest::newRow("prefilled balance rounded up") << DoctorRules::prefillAmount(Money::ofRupees(12.376)) << 12.376 << 12.38 << "";
        // Both sides are compared in paise. 12.376 is prefilled as 12.38, which lies above the raw
        // balance, so comparing with the raw figure would refuse the form's own prefill. 12.374
        // gives 12.37, and 12.38 is then a paisa too much.
        QTest::newRow("prefilled balance rounded down") << DoctorRules::prefillAmount(Money::ofRupees(12.374)) << 12.374 << 12.37 << "";
        QTest::newRow("a paisa above a balance rounded up") << "12.39" << 12.376 << -1.0
                                                            << "Payout amount cannot exceed unpaid balance of ₹12.38.";
        QTest::newRow("a paisa above a balance rounded down") << "12.38" << 12.374 << -1.0
                                                              << "Payout amount cannot exceed unpaid balance of ₹12.37.";
        QTest::newRow("equal to unpaid") << "1000" << 1000.0 << 1000.0 << "";
        QTest::newRow("blanks around") << "  250 " << 1000.0 << 250.0 << "";
        // The typed amount is rounded before it is compared, so 999.995 becomes 1000.00 and equals
        // the balance.
        QTest::newRow("a half paisa rounds up to paise") << "999.995" << 1000.0 << 1000.0 << "";
    }
    void payoutChecks()
    {
        QFETCH(QString, text);
        QFETCH(double, unpaid);
        QFETCH(double, amount);
        QFETCH(QString, message);
        const DoctorRules::PayoutCheck check = DoctorRules::checkPayout(text, Money::ofRupees(unpaid));
        QCOMPARE(check.message, message);
        // A refused check carries a message and an amount that is not known, so the rupees are
        // read only after known() holds.
        QCOMPARE(check.amount.known(), amount >= 0);
        if (check.amount.known())
            QCOMPARE(check.amount.rupees(), amount);
    }

    void payoutBars_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<WriteOutcome::Kind>("kind");

        const QByteArray ok = R"({"success":true,"message":"Commission payout recorded"})";
        QTest::newRow("1000 of 1000 is full") << 201 << ok << "1000"
                                              << "Full payout of ₹1,000.00 settled for Dr. Asha Rao."
                                              << WriteOutcome::Kind::Done;
        // Full or partial is decided on the amount in paise: 1000.00 - 999.99 leaves 0.01, so even
        // a single paisa makes the payout partial.
        QTest::newRow("999.99 leaves a paisa") << 201 << ok << "999.99"
                                               << "Partial payout of ₹999.99 processed. Remaining balance: ₹0.01."
                                               << WriteOutcome::Kind::Done;
        QTest::newRow("999.995 is sent as 1000.00, full") << 201 << ok << "999.995"
                                                          << "Full payout of ₹1,000.00 settled for Dr. Asha Rao."
                                                          << WriteOutcome::Kind::Done;
        QTest::newRow("refused says the server's words in red")
            << 422 << QByteArray(R"({"success":false,"message":"The payout is more than the unpaid commission."})")
            << "1000" << "Failed to record payout. Please try again. The payout is more than the unpaid commission." << WriteOutcome::Kind::Refused;
        // The status alone does not decide: a 200 whose body says success is false is refused just
        // like a 422, and the server's message follows the fixed words.
        QTest::newRow("a 2xx saying no is refused")
            << 200 << QByteArray(R"({"success":false,"message":"Ledger closed"})") << "1000" << "Failed to record payout. Please try again. Ledger closed"
            << WriteOutcome::Kind::Refused;
    }
    void payoutBars()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, amountText);
        QFETCH(QString, bar);
        QFETCH(WriteOutcome::Kind, kind);

        // The path carries the same id, 7, that the call below passes.
        server().on("POST", "/api/pathology/doctors/7/payout", FakeResponse::raw(status, answer, "application/json"));
        const DoctorRules::PayoutCheck check = DoctorRules::checkPayout(amountText, Money::ofRupees(1000.0));
        // Ends the row here if the check refused the amount, so an unknown amount is never sent.
        QVERIFY(check.amount.known());
        const WriteOutcome outcome = QCoro::waitFor(ApiService::payDoctorCommission(*RecordId::of(7), "upi", check.amount));
        // payoutWords is given the balance as it was before the payout and the rounded amount.
        // From these come the full or partial wording and the remaining balance; the outcome then
        // chooses between success and failure.
        QCOMPARE(outcome.said(DoctorRules::payoutWords(Money::ofRupees(1000.0), check.amount, "Dr. Asha Rao")), bar);
        QCOMPARE(outcome.kind, kind);

        // Sent once, in paise, to the first route only.
        const QList<RecordedRequest> sent = server().requests();
        // requests() is not narrowed to one route here, so a retry or a second route tried after a
        // refusal would raise the count and fail the row.
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        QCOMPARE(body.value("amount").toDouble(), check.amount.rupees());
        QCOMPARE(body.value("payment_mode").toString(), QStringLiteral("upi"));
    }

    // ---- What the catalogue state shows after each outcome ------------------------------

    void doctorWriteOutcomes_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("listed");   // the names once the outcome has come
        QTest::addColumn<int>("reloads");          // list loads after the write

        const int refused = 422;
        const int unknown = 503;
        // A refusal is a clear no, so the list is put back from what the provider already holds,
        // without a new load.
        QTest::newRow("add refused takes the new row away") << "add" << refused << QStringList{"Dr. One", "Dr. Two"} << 0;
        // A 503 leaves open whether the write took effect, so the list must come from the server.
        // "Dr. Three" exists only in the second answer, which proves that the names shown are from
        // the reload.
        QTest::newRow("add not known reloads") << "add" << unknown << QStringList{"Dr. One", "Dr. Two", "Dr. Three"} << 1;
        QTest::newRow("delete refused puts the doctor back") << "delete" << refused << QStringList{"Dr. One", "Dr. Two"} << 0;
        QTest::newRow("delete not known reloads") << "delete" << unknown << QStringList{"Dr. One", "Dr. Two", "Dr. Three"} << 1;
        // Unlike a refused add or delete, a refused payout also loads the list again.
        QTest::newRow("payout refused restores the balance and reloads") << "pay" << refused << QStringList{"Dr. One", "Dr. Two", "Dr. Three"} << 1;
    }
    void doctorWriteOutcomes()
    {
        QFETCH(QString, write);
        QFETCH(int, status);
        QFETCH(QStringList, listed);
        QFETCH(int, reloads);

        // The catalogue's own first load is over before the doctors' routes are set.
        DoctorsProvider &doctors = StateRegistry::instance().doctors();
        // Keeps the event loop running until the first load has finished. Otherwise a late request
        // of that load could take one of the answers queued below or upset the request count.
        QTRY_VERIFY(!StateRegistry::instance().catalogue().isLoading());
        // Each doctor owes 500, so a payout of 200 that was not undone would show up as 300.
        const auto row = [](qint64 id, const QString &name) {
            return QJsonObject{{"id", id}, {"name", name}, {"specialization", "Pathologist"}, {"unpaid_commission", 500}};
        };
        // The first answer serves the fetch this test makes itself, the second a reload after the
        // write.
        server().onSequence("GET", "/api/pathology/doctors",
                            {FakeResponse::json(200, QJsonObject{{"success", true}, {"data", QJsonArray{row(1, "Dr. One"), row(2, "Dr. Two")}}}),
                             FakeResponse::json(200, QJsonObject{{"success", true}, {"data", QJsonArray{row(1, "Dr. One"), row(2, "Dr. Two"), row(3, "Dr. Three")}}})});
        // All three write routes answer with the row's status, but each row uses only one of them.
        server().on("POST", "/api/pathology/doctors", FakeResponse::json(status, QJsonObject{{"message", "No"}}));
        server().on("DELETE", "/api/pathology/doctors/2", FakeResponse::json(status, QJsonObject{{"message", "No"}}));
        server().on("POST", "/api/pathology/doctors/2/payout", FakeResponse::json(status, QJsonObject{{"message", "No"}}));

        QCoro::waitFor(doctors.fetchDoctors());
        QCOMPARE(names(doctors.doctors()), (QStringList{"Dr. One", "Dr. Two"}));
        // Counted after the first fetch, so the difference taken later holds only the loads that
        // the write caused.
        const int before = int(server().requests("GET", "/api/pathology/doctors").size());
        WriteOutcome outcome;
        if (write == "add") {
            DoctorDraft draft;
            draft.name = "Dr. New";
            // No id means a new doctor, which goes out as a POST to the list route.
            outcome = QCoro::waitFor(doctors.saveDoctor(std::nullopt, draft));
        } else if (write == "delete") {
            outcome = QCoro::waitFor(doctors.removeDoctor(*RecordId::of(2)));
        } else {
            outcome = QCoro::waitFor(doctors.payCommission(*RecordId::of(2), "cash", Money::ofRupees(200.0)));
        }
        QCOMPARE(outcome.refused(), status == 422);
        QCOMPARE(outcome.unknown(), status == 503);
        QCOMPARE(names(doctors.doctors()), listed);
        QCOMPARE(int(server().requests("GET", "/api/pathology/doctors").size()) - before, reloads);
        // Index 1 is the doctor with id 2 in both answers. 500 is the balance before the payout
        // and also the one the reload brings, so the 200 may not stay deducted.
        if (write == "pay")
            QCOMPARE(doctors.doctors().at(1).unpaidCommission.rupeesIfKnown(), std::optional<double>(500.0));
    }

    // ---- Doctor photo and body ---------------------------------------------------------

    // The commission goes out as typed, or not at all: never a rate the form made up.
    void doctorDraftCommission_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QJsonValue>("sent");   // undefined: no key
        const QString rate = QStringLiteral("percentage");
        const QString flat = QStringLiteral("flat");
        // Undefined stands for a key that is absent from the body, which is not the same as a key
        // holding null. Empty text is readable: leaving the commission out is allowed.
        QTest::newRow("left empty") << rate << "" << true << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("blanks") << rate << "  " << true << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("a word") << rate << "ten" << false << QJsonValue(QJsonValue::Undefined);
        // Number parsing can accept "inf", and JSON cannot write an infinity, so being a number is
        // not enough: the figure must be finite too.
        QTest::newRow("not finite") << rate << "inf" << false << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("a rate with a half") << rate << " 12.5 " << true << QJsonValue(12.5);
        QTest::newRow("a rate with three decimals") << rate << "7.125" << true << QJsonValue(7.125);
        // A typed 0 is a real rate and is sent, unlike an empty field.
        QTest::newRow("zero") << rate << "0" << true << QJsonValue(0);
        // A flat commission is money: to the paisa, never below 0 or past the money limit.
        QTest::newRow("flat left empty") << flat << "" << true << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("flat amount") << flat << " 150.5 " << true << QJsonValue(150.5);
        QTest::newRow("flat negative") << flat << "-5" << false << QJsonValue(QJsonValue::Undefined);
        // 1e13 parses as a number, so only the limit on money turns it down. The rows for a rate
        // show no such limit.
        QTest::newRow("flat past the money limit") << flat << "1e13" << false << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("flat a word") << flat << "ten" << false << QJsonValue(QJsonValue::Undefined);
    }
    void doctorDraftCommission()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(bool, readable);
        QFETCH(QJsonValue, sent);
        QCOMPARE(DoctorDraft::commissionReadable(type, typed), readable);
        // The draft is made even when the commission cannot be read, and its body then has no
        // commission_value. commissionReadable is therefore what tells a form that the typed
        // figure would not be sent.
        const auto draft = DoctorDraft::fromForm("Dr. A", "", "", "", "", type, typed, std::nullopt, std::nullopt);
        QVERIFY(draft);
        const QJsonObject body = draft->toBody();
        QCOMPARE(body.value("commission_value"), sent);
        // commission_value is the eighth key. Counting the keys also catches a body that gained
        // any other key, which the comparison above would not notice.
        QCOMPARE(body.size(), sent.isUndefined() ? 7 : 8);
    }

    // Follows one local path through its two roles. As the stored value it is only text that
    // belongs to the server; as a file picked in the form it is read and uploaded.
    void photoNeverReadsAStoredPath()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath("doctor.jpg");
        QFile file(local);
        // The file has to exist with known bytes: if the stored path were ever opened, the read
        // would succeed and show up in the body.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not for the server");
        file.close();

        // A stored value naming a file that exists here is still the server's path.
        const DoctorRules::PhotoSource stored = DoctorRules::photoSource(local);
        QCOMPARE(stored.kind, DoctorRules::PhotoSource::Kind::web);
        QVERIFY(stored.url.scheme().startsWith("http"));
        // Blanks count as no photo, so no address is built from them.
        QCOMPARE(DoctorRules::photoSource(QStringLiteral("  ")).kind, DoctorRules::PhotoSource::Kind::none);
        QCOMPARE(DoctorRules::photoSource(QStringLiteral("data:image/png;base64,aGVsbG8=")).bytes, QByteArray("hello"));
        // Data that is not base64 gives no bytes to show, so the value is treated like any other
        // stored path.
        QCOMPARE(DoctorRules::photoSource(QStringLiteral("data:image/png;base64,@@@")).kind,
                 DoctorRules::PhotoSource::Kind::web);

        // Saved without a new pick: the stored value goes back as text and no file is read.
        server().onJson("PUT", "/api/pathology/doctors/5", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 5}, {"name", "Dr. A"}}}});
        // The last two arguments differ in meaning: first the stored photo, then the file picked
        // in this form. Nothing is picked here.
        auto draft = DoctorDraft::fromForm(" Dr. A ", "Pathologist", "", "", "", "flat", "12.5", local, std::nullopt);
        QVERIFY(draft);
        // A flat figure is held as Money in commissionAmount, while a percentage goes to
        // commissionRate.
        QCOMPARE(draft->commissionAmount, Money::ofRupees(12.5));
        const ApiService::DoctorWrite saved = QCoro::waitFor(ApiService::saveDoctor(*RecordId::of(5), *draft));
        QVERIFY(saved.outcome.done());
        QVERIFY(saved.doctor);
        QJsonObject body = QJsonDocument::fromJson(server().requests().last().body).object();
        QCOMPARE(body.value("image").toString(), local);
        QVERIFY(!body.contains("image_base64"));
        // The same number of keys as doctorDraftCommission expects for a draft with a figure, so a
        // stored photo adds none beyond those.
        QCOMPARE(body.keys().size(), 8);
        QCOMPARE(body.value("email").toString(), QString());   // an empty e-mail is a text, not null

        // Picked in this form: that file, and only it, is uploaded.
        auto picked = DoctorDraft::fromForm("Dr. A", "", "", "", "", "percentage", "", local, local);
        // An empty percentage field leaves the rate without a value, not at 0.
        QVERIFY(!picked->commissionRate);
        QVERIFY(QCoro::waitFor(ApiService::saveDoctor(*RecordId::of(5), *picked)).outcome.done());
        body = QJsonDocument::fromJson(server().requests().last().body).object();
        // Only the end is compared, which leaves room for a prefix in front of the encoded bytes.
        QVERIFY(body.value("image_base64").toString().endsWith(QString::fromLatin1(QByteArray("not for the server").toBase64())));

        // A name of blanks alone gives no draft at all, so there is nothing a caller could send.
        QVERIFY(!DoctorDraft::fromForm("   ", "", "", "", "", "flat", "1", std::nullopt, std::nullopt));
    }

    // ---- Patients ------------------------------------------------------------------------

    void gender_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("offered");
        const QStringList three{"Male", "Female", "Other"};
        QTest::newRow("small letters match") << "female" << "Female" << three;
        QTest::newRow("capitals match") << "OTHER" << "Other" << three;
        QTest::newRow("exact") << "Male" << "Male" << three;
        // A value outside the three is chosen as it stands and added to the end of the choices.
        // Falling back to one of the three would change the patient's record on the next save.
        QTest::newRow("unknown is kept, not Male") << "Transgender" << "Transgender"
                                                   << QStringList{"Male", "Female", "Other", "Transgender"};
    }
    void gender()
    {
        QFETCH(QString, stored);
        QFETCH(QString, chosen);
        QFETCH(QStringList, offered);
        QCOMPARE(PatientRules::genderChoice(stored), chosen);
        QCOMPARE(PatientRules::genderChoices(stored), offered);
    }

    // The expected bodies list their keys in alphabetical order because QJsonObject writes them
    // that way; a new row has to do the same, as the comparison is made on the bytes.
    void patientEditBody_data()
    {
        QTest::addColumn<bool>("known");        // the server gave an age (30) and an address
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("body");   // empty: refused before sending
        QTest::addColumn<QString>("ageError");

        // The patient has an e-mail on record, but blanks in the field drop the key. The address
        // is handled differently: it was known, so clearing it sends an empty text.
        QTest::newRow("e-mail cleared leaves the key out")
            << true << " 35 " << "Female" << "  " << "" << QByteArray(R"({"address":"","age":35,"gender":"Female","name":"Anil Kumar","phone":"98450 11223"})") << "";
        QTest::newRow("e-mail kept") << true << "150" << "Transgender" << "a@b.in" << " 4 Main Rd "
                                     << QByteArray(R"({"address":"4 Main Rd","age":150,"email":"a@b.in","gender":"Transgender","name":"Anil Kumar","phone":"98450 11223"})")
                                     << "";
        // 150 is accepted in the row above and 151 is not, which fixes the upper end of the range.
        QTest::newRow("151 is invalid") << true << "151" << "Male" << "" << "" << QByteArray() << "Invalid";
        QTest::newRow("-1 is invalid") << true << "-1" << "Male" << "" << "" << QByteArray() << "Invalid";
        QTest::newRow("a word is invalid") << true << "ten" << "Male" << "" << "" << QByteArray() << "Invalid";
        QTest::newRow("empty is required") << true << " " << "Male" << "" << "" << QByteArray() << "Required";
        // An age and address the server did not give, left empty, are neither required nor sent.
        QTest::newRow("not known, left empty")
            << false << " " << "Male" << "" << " " << QByteArray(R"({"gender":"Male","name":"Anil Kumar","phone":"98450 11223"})") << "";
        QTest::newRow("not known, typed") << false << "40" << "Male" << "" << "Hill Rd"
                                          << QByteArray(R"({"address":"Hill Rd","age":40,"gender":"Male","name":"Anil Kumar","phone":"98450 11223"})")
                                          << "";
        // A patient whose age is not known may leave the field empty, but whatever is typed is
        // held to the same check.
        QTest::newRow("not known, a word is invalid") << false << "ten" << "Male" << "" << "" << QByteArray() << "Invalid";
    }
    void patientEditBody()
    {
        QFETCH(bool, known);
        QFETCH(QString, age);
        QFETCH(QString, gender);
        QFETCH(QString, email);
        QFETCH(QString, address);
        QFETCH(QByteArray, body);
        QFETCH(QString, ageError);

        PatientItem patient;
        patient.id = 41;
        // Set in each row, known or not, so the rows with an empty e-mail field show that the old
        // address does not slip into the body.
        patient.email = QStringLiteral("old@lab.in");
        if (known) {
            patient.age = 30;
            patient.address = QStringLiteral("Old Rd");
        }
        const PatientRules::EditCheck check =
            PatientRules::checkEdit(patient, " Anil Kumar ", age, gender, " 98450 11223 ", email, address);
        QCOMPARE(check.ageError, ageError);
        // Changes exist only when the edit passed, so an error text and a body to send never come
        // together.
        QCOMPARE(check.changes.has_value(), !body.isEmpty());
        // A refused edit ends here, before a route is set or anything is sent.
        if (!check.changes)
            return;
        server().onJson("PUT", "/api/pathology/patients/41", 200, QJsonObject{{"success", true}});
        const WriteOutcome outcome = QCoro::waitFor(ApiService::savePatientChanges(*patient.serverKey(), *check.changes));
        QVERIFY(outcome.done());
        const RecordedRequest sent = server().requests().last();
        QCOMPARE(sent.method, QStringLiteral("PUT"));
        // The body is parsed and written again in compact form, so spacing in the request cannot
        // fail the row while a changed key or value does.
        QCOMPARE(QJsonDocument::fromJson(sent.body).toJson(QJsonDocument::Compact), body);
    }

    void patientBars_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::newRow("done") << 200 << QByteArray(R"({"success":true})") << "Patient record updated successfully!"
                              << WriteOutcome::Kind::Done;
        QTest::newRow("refused in red with the server's words")
            << 422 << QByteArray(R"({"message":"Phone already registered"})") << "Failed to update patient: Phone already registered"
            << WriteOutcome::Kind::Refused;
        // The answer is no JSON and says nothing about the record, so the bar must not claim a
        // failure. It asks for a check first, since the update may already be stored.
        QTest::newRow("no readable answer is not known")
            << 502 << QByteArray("bad gateway")
            << "No answer came: the patient record may have been updated. The directory is reloaded; check it before saving again."
            << WriteOutcome::Kind::Unknown;
    }
    void patientBars()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, bar);
        QFETCH(WriteOutcome::Kind, kind);
        // The wildcard lets the route answer whatever form the key takes in the path; the exact
        // path is compared afterwards.
        server().on("PUT", "/api/pathology/patients/*", FakeResponse::raw(status, answer, "application/json"));
        PatientChanges changes;
        changes.name = "A";
        const WriteOutcome outcome = QCoro::waitFor(ApiService::savePatientChanges("PAT 7/1", changes));
        // The key holds a blank and a slash. Encoded as %20 and %2F they stay inside one path
        // segment; a bare slash would split the key in two and address another route.
        QCOMPARE(server().requests().last().target, QStringLiteral("/api/pathology/patients/PAT%207%2F1"));
        QCOMPARE(outcome.said(PatientRules::updateWords()), bar);
        QCOMPARE(outcome.kind, kind);
    }

    void registeredOn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // In a zone ahead of universal time this moment already falls on 8 March, so turning it
        // into local time would show a day too late.
        QTest::newRow("Z late at night keeps the universal date") << "2025-03-07T23:30:00Z" << "07 Mar 2025";
        // 02:00 at +05:30 is 20:30 universal time on the day before, which makes it 7 March.
        QTest::newRow("an offset is read as universal time") << "2025-03-08T02:00:00+05:30" << "07 Mar 2025";
        QTest::newRow("milliseconds and Z") << "2025-03-07T23:30:00.000000Z" << "07 Mar 2025";
        QTest::newRow("no zone keeps the written date") << "2025-03-07 23:30:00" << "07 Mar 2025";
        QTest::newRow("a date alone") << "2024-12-01" << "01 Dec 2024";
        // Text that holds no date is passed through unchanged, so what the server sent stays
        // visible.
        QTest::newRow("no date is shown as it is") << "last week" << "last week";
        QTest::newRow("empty") << "" << "---";
    }
    void registeredOn()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(PatientRules::registeredOn(text), shown);
        // A date that was not given reads the same as an empty one.
        QCOMPARE(PatientRules::registeredOn(std::nullopt), QStringLiteral("---"));
    }

    // first counts from 0 and end is one past the last row, so a page holds end - first rows.
    void paging_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("pager");
        // An empty list still has one page, which keeps the shown page at 1 instead of 0.
        QTest::newRow("none") << 0 << 1 << 1 << 1 << 0 << 0 << false;
        QTest::newRow("50 on one page, no pager") << 50 << 1 << 1 << 1 << 0 << 50 << false;
        // A page takes 50 rows: 51 rows need a second page, which runs from 50 to 51 and holds a
        // single row.
        QTest::newRow("51 on two pages") << 51 << 2 << 2 << 2 << 50 << 51 << true;
        // The chosen page is brought back into range, 3 to 2, so a list that has become shorter
        // does not leave the page blank.
        QTest::newRow("a page past the end shows the last") << 51 << 3 << 2 << 2 << 50 << 51 << true;
    }
    void paging()
    {
        QFETCH(int, rows);
        QFETCH(int, chosen);
        QFETCH(int, pages);
        QFETCH(int, shown);
        QFETCH(int, first);
        QFETCH(int, end);
        QFETCH(bool, pager);
        const PatientRules::PageSlice slice = PatientRules::pageOf(rows, chosen);
        QCOMPARE(slice.pageCount, pages);
        QCOMPARE(slice.shownPage, shown);
        QCOMPARE(slice.first, first);
        QCOMPARE(slice.end, end);
        // The pager depends on the number of rows alone and appears only once a second page
        // exists.
        QCOMPARE(PatientRules::showsPager(rows), pager);
    }
};

// Starts the tests under a QCoreApplication, whose event loop the awaited requests need, without
// opening a display.
QTEST_GUILESS_MAIN(TestDirectoryRules)
#include "tst_directoryrules.moc"
