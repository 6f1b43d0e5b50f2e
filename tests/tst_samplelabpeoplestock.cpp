/*
 * Runs the staff, doctor, patient, stock and ledger calls of ApiService against the sample
 * laboratory and checks changes by reading the data again. The helpers staff(), stockNow(),
 * stockItem() and ledgersNow() send a new request per call, so they show what the sample holds at
 * that moment and not an earlier answer. Within a case the steps build on one another: counts, ids
 * and sums follow from the starting data and the changes made so far, so a step added or moved
 * shifts the numbers after it.
 */
#include "models/DoctorModel.h"
#include "models/ExpenseModel.h"
#include "models/IncomeModel.h"
#include "models/StaffModel.h"
#include "models/StockItemModel.h"
#include "models/StockMovementModel.h"
#include "models/FinanceEntryDraft.h"
#include "models/FinancialsModel.h"
#include "models/PatientItem.h"
#include "models/StaffDirectory.h"
#include "models/StockSnapshot.h"
#include "services/ApiService.h"
#include "services/api/ApiRequest.h"

#include "AwaitAnswer.h"
#include "SignedInCase.h"
#include "SampleLab.h"

#include <QCoroTask>
#include <QTest>

// The sample laboratory answers the staff, doctor, patient, stock and ledger calls the way
// the client reads them, and keeps what they change.
class TestSampleLabPeopleStock : public LabCase {
    Q_OBJECT

    void prepare() override
    {
        SampleLab::Options options;
        options.fixturesDir = QStringLiteral(QUILLON_FIXTURES_DIR);
        sample = std::make_unique<SampleLab>(server(), options);
    }
    void finish() override { sample.reset(); }
    std::unique_ptr<SampleLab> sample;

    // A failed load and an answer without a staff list both give an empty list, so the size has to
    // be checked before indexing into it.
    QList<StaffModel> staff()
    {
        const ApiAnswer<StaffDirectory::Answer> answer = waitForAnswer(ApiService::loadStaff());
        return answer.ok() ? answer.value().staff.value_or(QList<StaffModel>()) : QList<StaffModel>();
    }
    StockSnapshot stockNow()
    {
        const ApiAnswer<StockSnapshot> answer = waitForAnswer(ApiService::loadStock());
        return answer.ok() ? answer.value() : StockSnapshot();
    }
    StockItemModel stockItem(qint64 id)
    {
        // items belongs to a temporary snapshot, and the range-for keeps that whole temporary
        // alive until the loop ends.
        for (const StockItemModel &item : stockNow().items)
            if (item.id == id)
                return item;
        // An unknown id gives a default item and no error.
        return {};
    }
    FinancialsModel ledgersNow()
    {
        const ApiAnswer<FinancialsModel> answer = waitForAnswer(ApiService::loadFinancials());
        return answer.ok() ? answer.value() : FinancialsModel();
    }
    // Dereferences without a check, so the id must be one RecordId::of accepts; an id searched for
    // by name or description is checked to be above 0 first.
    static RecordId idOf(qint64 id) { return *RecordId::of(id); }
    // The rows sit two levels down, in "data" inside the answer's data. Qt's JSON getters give
    // empty values for a wrong type, so an answer of another shape yields an empty array.
    QJsonArray patients(const QString &search)
    {
        return QCoro::waitFor(ApiService::fetchPatients(search)).data().toObject().value("data").toArray();
    }

private Q_SLOTS:
    void staffAccounts()
    {
        const ApiAnswer<StaffDirectory::Answer> list = waitForAnswer(ApiService::loadStaff());
        QVERIFY(list.ok());
        QCOMPARE(list.value().permissions.value_or(QList<PermissionModel>()).size(), 8);
        QList<StaffModel> rows = staff();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].permissions.size(), 3);
        QVERIFY(!rows[2].isActive());

        // The name is sent with blanks around it and must come back as "Kiran Shah"; the second,
        // identical request is refused for its email.
        const QJsonObject account{{"name", " Kiran Shah "}, {"email", "kiran@sample-lab.test"}, {"password", "Lab-pass-2025"},
                                  {"phone", QJsonValue::Null}, {"role", "pathology_staff"}, {"permissions", QJsonArray{1, 2}}};
        QVERIFY(QCoro::waitFor(ApiService::addStaff(account)).done());
        const WriteOutcome again = QCoro::waitFor(ApiService::addStaff(account));
        QVERIFY(again.refused());
        QCOMPARE(again.message, QStringLiteral("The email has already been taken."));

        rows = staff();
        QCOMPARE(rows.size(), 4);
        // Relies on the new account being listed last, which the name check on the next line
        // confirms.
        const qint64 id = rows.last().id;
        QCOMPARE(rows.last().name, QStringLiteral("Kiran Shah"));

        QVERIFY(QCoro::waitFor(ApiService::switchStaffStatus(idOf(id))).done());
        QVERIFY(!staff().last().isActive());
        // The list replaces the earlier permissions 1 and 2: adding to them would give five, not
        // three.
        QVERIFY(QCoro::waitFor(ApiService::setStaffPermissions(idOf(id), *RecordId::allOf({5, 6, 7}))).done());
        QCOMPARE(staff().last().permissions.size(), 3);
        QCOMPARE(QCoro::waitFor(ApiService::setStaffPassword(idOf(id), "short")).message,
                 QStringLiteral("The password must be at least 8 characters."));
        QVERIFY(QCoro::waitFor(ApiService::setStaffPassword(idOf(id), "Longer-pass-1")).done());
        QVERIFY(QCoro::waitFor(ApiService::removeStaff(idOf(id))).done());
        QCOMPARE(QCoro::waitFor(ApiService::removeStaff(idOf(id))).message, QStringLiteral("Staff member not found"));
        QCOMPARE(staff().size(), 3);
    }

    void doctorsAndPayouts()
    {
        const QJsonObject body{{"name", "Dr. Neha Gupta"}, {"specialization", "Dermatologist"}, {"clinic", "Skin First"},
                               {"phone", "+91 98220 11111"}, {"email", ""}, {"image", QJsonValue::Null},
                               {"commission_type", "flat"}, {"commission_value", 200}};
        // The new doctor gets id 5, which the update and both removals below use; the empty email
        // is read back as none.
        const auto created = QCoro::waitFor(ApiService::createDoctor(body));
        QVERIFY(created);
        QCOMPARE(created->id.value_or(0), 5);
        QCOMPARE(created->commissionType, QStringLiteral("flat"));
        QVERIFY(!created->email);

        QJsonObject changed = body;
        changed.insert("clinic", "Skin First, Baner");
        const auto updated = QCoro::waitFor(ApiService::updateDoctor(*RecordId::of(5), changed));
        QVERIFY(updated);
        QCOMPARE(updated->clinic.value_or(""), QStringLiteral("Skin First, Baner"));

        // Doctor 1 is owed 1840.
        QVERIFY(QCoro::waitFor(ApiService::payDoctorCommission(*RecordId::of(1), "upi", Money::ofRupees(840.0))).done());
        // Clears the log so that the count covers the refused payment alone: it went to the server
        // once and was not repeated.
        server().clearRequests();
        QVERIFY(QCoro::waitFor(ApiService::payDoctorCommission(*RecordId::of(1), "upi", Money::ofRupees(5000.0))).refused());
        QCOMPARE(server().requestCount(), 1);
        const HttpReply list = QCoro::waitFor(ApiRequest::sendStandard("GET", ApiService::apiUrl("/pathology/doctors")));
        const auto first = DoctorModel::fromJson(QJsonDocument::fromJson(list.body).object().value("data").toArray().first().toObject());
        QVERIFY(first);
        // 1840 - 840 leaves 1000 unpaid, and the refused 5000 changed neither sum; paid is 7040,
        // so it stood at 6200 before the 840.
        QCOMPARE(first->unpaidCommission.rupeesIfKnown(), std::optional<double>(1000.0));
        QCOMPARE(first->paidCommission.rupeesIfKnown(), std::optional<double>(7040.0));

        QVERIFY(QCoro::waitFor(ApiService::removeDoctor(*RecordId::of(5))).done());
        QVERIFY(QCoro::waitFor(ApiService::removeDoctor(*RecordId::of(5))).refused());
    }

    void patients()
    {
        QCOMPARE(patients(QString()).size(), 6);
        QCOMPARE(patients("anil").size(), 1);
        QCOMPARE(patients("PAT-0102").first().toObject().value("name"), QJsonValue("Priya Nair"));
        QCOMPARE(patients("nobody here").size(), 0);

        PatientChanges changes;
        changes.name = QStringLiteral("Priya N. Menon");
        changes.age = 35;
        changes.gender = QStringLiteral("Female");
        changes.phone = QStringLiteral("9822033445");
        changes.address = QStringLiteral("B-7 Kothrud, Pune");
        QVERIFY(QCoro::waitFor(ApiService::savePatientChanges("PAT-0102", changes)).done());
        // The same record is reached by "PAT-0102" and by plain "102"; the search for the new name
        // still finds one patient.
        QVERIFY(QCoro::waitFor(ApiService::savePatientChanges("102", changes)).done());
        QCOMPARE(patients("Menon").size(), 1);

        // A climbing key reaches nothing but the patient routes.
        QCOMPARE(QCoro::waitFor(ApiService::removePatient("../staff/3")).message, QStringLiteral("Patient not found"));
        // Staff member 3 is what the path would have named had it been resolved upwards, so the
        // staff list must still hold three.
        QCOMPARE(staff().size(), 3);
        QVERIFY(QCoro::waitFor(ApiService::removePatient("101")).done());
        QCOMPARE(patients(QString()).size(), 5);
    }

    void stock()
    {
        const ApiAnswer<StockSnapshot> list = waitForAnswer(ApiService::loadStock());
        QVERIFY(list.ok());
        QCOMPARE(list.value().items.size(), 5);
        QCOMPARE(list.value().loadedLowStockCount, 2);
        QCOMPARE(list.value().movements.size(), 5);
        const StockMovementModel newest = list.value().movements.first();
        QCOMPARE(newest.name.value_or(""), QStringLiteral("CBC diluent 20 L"));
        QVERIFY(newest.createdAt);

        QCOMPARE(stockItem(1).unitCost, Money::ofRupees(380));
        // The flag tells the direction: false takes stock out, true brings it in. 100 is more than
        // the 14 on hand, and the message names that amount.
        const WriteOutcome tooMany = QCoro::waitFor(ApiService::addMovement(idOf(1), false, {{"quantity", 100}, {"reason", "Issued"}}));
        QVERIFY(tooMany.refused());
        QCOMPARE(tooMany.message, QStringLiteral("Insufficient stock: only 14 on hand."));
        // 14 + 10 gives 24, and the price of the delivery, 395, replaces the item's unit cost of
        // 380.
        const WriteOutcome in = QCoro::waitFor(
            ApiService::addMovement(idOf(1), true, {{"quantity", 10}, {"reason", "Monthly order"}, {"unit_price", 395.0}}));
        QVERIFY(in.done());
        QCOMPARE(stockItem(1).currentStock, std::optional<qint64>(24));
        QCOMPARE(stockItem(1).unitCost, Money::ofRupees(395));
        // Movements are listed newest first, so the first is the delivery just booked; removing it
        // takes its 10 back out, 24 - 10 = 14.
        const qint64 movementId = stockNow().movements.first().id;
        QVERIFY(QCoro::waitFor(ApiService::removeMovement(idOf(movementId))).done());
        QCOMPARE(stockItem(1).currentStock, std::optional<qint64>(14));

        const QJsonObject item{{"name", "Lancets"}, {"category", "Consumables"}, {"unit", "Box"}, {"reorder_level", 5},
                               {"current_stock", 12}, {"vendor", QJsonValue::Null}};
        QVERIFY(QCoro::waitFor(ApiService::addItem(item)).done());
        // The id is not taken from the add call but found by name; 0 means not found and is caught
        // before the id is used.
        qint64 id = 0;
        for (const StockItemModel &listed : stockNow().items)
            if (listed.name == QStringLiteral("Lancets"))
                id = listed.id;
        QVERIFY(id > 0);
        QCOMPARE(stockItem(id).currentStock, std::optional<qint64>(12));
        QCOMPARE(QCoro::waitFor(ApiService::addItem({{"name", "No unit"}, {"category", "X"}})).message,
                 QStringLiteral("The unit field is required."));
        // The change sends no current_stock, and the stock must stay at 12.
        QVERIFY(QCoro::waitFor(ApiService::changeItem(idOf(id), {{"name", "Lancets 28G"}, {"category", "Consumables"},
                                                                  {"unit", "Box"}, {"reorder_level", 6}, {"vendor", "Pune Medical Supplies"}})).done());
        QCOMPARE(stockItem(id).vendor.value_or(""), QStringLiteral("Pune Medical Supplies"));
        QCOMPARE(stockItem(id).currentStock, std::optional<qint64>(12));
        // 12 - 12 leaves 0, under the reorder level of 6, so the low count rises from the starting
        // 2 to 3.
        QVERIFY(QCoro::waitFor(ApiService::addMovement(idOf(id), false, {{"quantity", 12}, {"reason", "Used"}})).done());
        QCOMPARE(stockNow().loadedLowStockCount, 3);
        QVERIFY(QCoro::waitFor(ApiService::removeItem(idOf(id))).done());
        QVERIFY(QCoro::waitFor(ApiService::removeItem(idOf(id))).refused());
    }

    void ledgers()
    {
        const ApiAnswer<FinancialsModel> result = waitForAnswer(ApiService::loadFinancials());
        QVERIFY(result.ok());
        FinancialsModel data = result.value();
        QCOMPARE(data.totals.income, Money::ofRupees(11500));
        QCOMPARE(data.totals.testIncome, Money::ofRupees(3700));
        QCOMPARE(data.totals.expense, Money::ofRupees(42480));
        // Net profit is 11500 - 42480 = -30980: a loss stays negative, and the test income of 3700
        // is not added on top.
        QCOMPARE(data.totals.netProfit, Money::ofRupees(11500) - Money::ofRupees(42480));
        const IncomeModel newest = data.incomes.first();
        QCOMPARE(newest.category, QStringLiteral("Corporate Camp"));
        QCOMPARE(newest.amount, Money::ofRupees(7500));

        using Ledger = ApiService::Ledger;
        const FinanceEntryDraft entry{"Stationery", "640.50", "Report covers"};
        // No id makes a new entry; the same call with an id, further down, edits that entry.
        QVERIFY(QCoro::waitFor(ApiService::saveEntry(Ledger::expense, std::nullopt, entry)).done());
        qint64 expenseId = 0;
        for (const ExpenseModel &e : ledgersNow().expenses)
            if (e.description.value_or(QString()) == QStringLiteral("Report covers"))
                expenseId = e.id;
        QVERIFY(expenseId > 0);
        QVERIFY(QCoro::waitFor(ApiService::saveEntry(Ledger::expense, idOf(expenseId), FinanceEntryDraft{"Stationery", "700", ""})).done());
        // The client sends no amount that is not one; the sample server refuses a 0 as well.
        QCOMPARE(QCoro::waitFor(ApiService::saveEntry(Ledger::income, std::nullopt, FinanceEntryDraft{"Camp", "0", ""})).message,
                 ApiService::kEntryNotValid);
        // Goes through addEntry with a ready body, because saveEntry stops a 0 before it is sent
        // and the sample's own answer would not be seen.
        const QJsonObject zero{{"category", "Camp"}, {"amount", 0}, {"description", ""}};
        QCOMPARE(QCoro::waitFor(ApiService::addEntry(Ledger::income, zero, QStringLiteral("camp-zero"))).message,
                 QStringLiteral("The amount must be greater than 0."));

        // Test payments belong to their bookings.
        QVERIFY(QCoro::waitFor(ApiService::deleteEntry(ApiService::Ledger::income, *RecordId::of(1))).refused());
        QCOMPARE(QCoro::waitFor(ApiService::saveEntry(Ledger::income, idOf(1), entry)).message,
                 QStringLiteral("Test payments are booked automatically and cannot be edited."));
        QVERIFY(QCoro::waitFor(ApiService::deleteEntry(ApiService::Ledger::income, *RecordId::of(4))).done());

        data = ledgersNow();
        // Deleting entry 4 takes 300 from the income, 11500 to 11200. The expense grows by the
        // edited 700, not by the first 640.50 or by both: 42480 + 700 = 43180.
        QCOMPARE(data.totals.income, Money::ofRupees(11200));
        QCOMPARE(data.totals.expense, Money::ofRupees(43180));
        // Without the flag, the checks inside the loop would be skipped unnoticed if the entry
        // were not listed.
        bool found = false;
        for (const ExpenseModel &e : data.expenses) {
            if (e.id == expenseId) {
                found = true;
                QCOMPARE(e.amount, Money::ofRupees(700));
                // The edit sent an empty description, which clears the earlier one.
                QVERIFY(!e.description);
                QCOMPARE(e.paymentMode.value_or(""), QStringLiteral("cash"));
                QVERIFY(e.date);
            }
        }
        QVERIFY(found);
    }
};

QTEST_GUILESS_MAIN(TestSampleLabPeopleStock)
#include "tst_samplelabpeoplestock.moc"
