#include "models/DoctorModel.h"
#include "models/ExpenseModel.h"
#include "models/IncomeModel.h"
#include "models/StaffModel.h"
#include "models/StockItemModel.h"
#include "models/StockMovementModel.h"
#include "services/ApiService.h"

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

    QList<StaffModel> staff()
    {
        const ApiResult result = QCoro::waitFor(ApiService::fetchStaff());
        QList<StaffModel> rows;
        for (const QJsonValue &v : result.data().toArray())
            if (const auto s = StaffModel::fromJson(v.toObject()))
                rows.append(*s);
        return rows;
    }
    StockItemModel stockItem(qint64 id)
    {
        for (const QJsonValue &v : QCoro::waitFor(ApiService::fetchStock()).data().toArray()) {
            const StockItemModel item = StockItemModel::fromJson(v.toObject());
            if (item.id == id)
                return item;
        }
        return {};
    }
    QJsonArray patients(const QString &search)
    {
        return QCoro::waitFor(ApiService::fetchPatients(search)).data().toObject().value("data").toArray();
    }

private Q_SLOTS:
    void staffAccounts()
    {
        const ApiResult list = QCoro::waitFor(ApiService::fetchStaff());
        QVERIFY(list.success());
        QCOMPARE(list.value("all_permissions").toArray().size(), 8);
        QList<StaffModel> rows = staff();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].permissions.size(), 3);
        QVERIFY(!rows[2].isActive());

        const QJsonObject account{{"name", " Kiran Shah "}, {"email", "kiran@sample-lab.test"}, {"password", "Lab-pass-2025"},
                                  {"phone", QJsonValue::Null}, {"role", "pathology_staff"}, {"permissions", QJsonArray{1, 2}}};
        QVERIFY(QCoro::waitFor(ApiService::createStaff(account)).success());
        const ApiResult again = QCoro::waitFor(ApiService::createStaff(account));
        QCOMPARE(again.map(), (QJsonObject{{"success", false}, {"message", "The email has already been taken."}}));

        rows = staff();
        QCOMPARE(rows.size(), 4);
        const qint64 id = rows.last().id;
        QCOMPARE(rows.last().name, QStringLiteral("Kiran Shah"));

        QVERIFY(QCoro::waitFor(ApiService::toggleStaffStatus(id)).success());
        QVERIFY(!staff().last().isActive());
        QVERIFY(QCoro::waitFor(ApiService::updateStaffPermissions(id, {5, 6, 7})).success());
        QCOMPARE(staff().last().permissions.size(), 3);
        QCOMPARE(QCoro::waitFor(ApiService::resetStaffPassword(id, "short")).message(),
                 QStringLiteral("The password must be at least 8 characters."));
        QVERIFY(QCoro::waitFor(ApiService::resetStaffPassword(id, "Longer-pass-1")).success());
        QVERIFY(QCoro::waitFor(ApiService::deleteStaff(id)).success());
        QCOMPARE(QCoro::waitFor(ApiService::deleteStaff(id)).message(), QStringLiteral("Staff member not found"));
        QCOMPARE(staff().size(), 3);
    }

    void doctorsAndPayouts()
    {
        const QJsonObject body{{"name", "Dr. Neha Gupta"}, {"specialization", "Dermatologist"}, {"clinic", "Skin First"},
                               {"phone", "+91 98220 11111"}, {"email", ""}, {"image", QJsonValue::Null},
                               {"commission_type", "flat"}, {"commission_value", 200}};
        const auto created = QCoro::waitFor(ApiService::createDoctor(body));
        QVERIFY(created);
        QCOMPARE(created->id.value_or(0), 5);
        QCOMPARE(created->commissionType, QStringLiteral("flat"));
        QVERIFY(!created->email);

        QJsonObject changed = body;
        changed.insert("clinic", "Skin First, Baner");
        const auto updated = QCoro::waitFor(ApiService::updateDoctor(5, changed));
        QVERIFY(updated);
        QCOMPARE(updated->clinic.value_or(""), QStringLiteral("Skin First, Baner"));

        // Doctor 1 is owed 1840.
        QVERIFY(QCoro::waitFor(ApiService::payDoctorCommission(1, "upi", 840)).done());
        server().clearRequests();
        QVERIFY(QCoro::waitFor(ApiService::payDoctorCommission(1, "upi", 5000)).refused());
        QCOMPARE(server().requestCount(), 1);
        const HttpReply list = QCoro::waitFor(ApiService::sendStandard("GET", ApiService::apiUrl("/pathology/doctors")));
        const auto first = DoctorModel::fromJson(QJsonDocument::fromJson(list.body).object().value("data").toArray().first().toObject());
        QVERIFY(first);
        QCOMPARE(first->unpaidCommission, std::optional<double>(1000.0));
        QCOMPARE(first->paidCommission, std::optional<double>(7040.0));

        QVERIFY(QCoro::waitFor(ApiService::removeDoctor(5)).done());
        QVERIFY(QCoro::waitFor(ApiService::removeDoctor(5)).refused());
    }

    void patients()
    {
        QCOMPARE(patients(QString()).size(), 6);
        QCOMPARE(patients("anil").size(), 1);
        QCOMPARE(patients("PAT-0102").first().toObject().value("name"), QJsonValue("Priya Nair"));
        QCOMPARE(patients("nobody here").size(), 0);

        const QJsonObject body{{"name", "Priya N. Menon"}, {"age", 35}, {"gender", "Female"}, {"phone", "9822033445"},
                               {"address", "B-7 Kothrud, Pune"}};
        QVERIFY(QCoro::waitFor(ApiService::updatePatient("PAT-0102", body)).success());
        QVERIFY(QCoro::waitFor(ApiService::updatePatient("102", body)).success());
        QCOMPARE(patients("Menon").size(), 1);

        // A climbing key reaches nothing but the patient routes.
        QCOMPARE(QCoro::waitFor(ApiService::deletePatient("../staff/3")).message(), QStringLiteral("Patient not found"));
        QCOMPARE(staff().size(), 3);
        QVERIFY(QCoro::waitFor(ApiService::deletePatient("101")).success());
        QCOMPARE(patients(QString()).size(), 5);
    }

    void stock()
    {
        const ApiResult list = QCoro::waitFor(ApiService::fetchStock());
        QVERIFY(list.success());
        QCOMPARE(list.data().toArray().size(), 5);
        QCOMPARE(list.value("alerts").toObject().value("low_stock_count"), QJsonValue(2));
        const QJsonArray movements = list.value("recent_movements").toArray();
        QCOMPARE(movements.size(), 5);
        const StockMovementModel newest = StockMovementModel::fromJson(movements.first().toObject());
        QCOMPARE(newest.name.value_or(""), QStringLiteral("CBC diluent 20 L"));
        QVERIFY(newest.createdAt);

        QCOMPARE(stockItem(1).unitCost.value_or(0), 380.0);
        const ApiResult tooMany = QCoro::waitFor(ApiService::recordStockOut(1, 100, "Issued"));
        QCOMPARE(tooMany.message(), QStringLiteral("Insufficient stock: only 14 on hand."));
        const ApiResult in = QCoro::waitFor(ApiService::recordStockIn(1, 10, "Monthly order", 395.0));
        QVERIFY(in.success());
        QCOMPARE(stockItem(1).currentStock, 24);
        QCOMPARE(stockItem(1).unitCost.value_or(0), 395.0);
        const qint64 movementId = in.value("movement").toObject().value("id").toInteger();
        QVERIFY(QCoro::waitFor(ApiService::removeMovement(movementId)).done());
        QCOMPARE(stockItem(1).currentStock, 14);

        const QJsonObject item{{"name", "Lancets"}, {"category", "Consumables"}, {"unit", "Box"}, {"reorder_level", 5},
                               {"current_stock", 12}, {"vendor", QJsonValue::Null}};
        const ApiResult created = QCoro::waitFor(ApiService::createStockItem(item));
        QVERIFY(created.success());
        const qint64 id = created.data().toObject().value("id").toInteger();
        QCOMPARE(stockItem(id).currentStock, 12);
        QCOMPARE(QCoro::waitFor(ApiService::createStockItem({{"name", "No unit"}, {"category", "X"}})).message(),
                 QStringLiteral("The unit field is required."));
        QVERIFY(QCoro::waitFor(ApiService::updateStockItem(id, {{"name", "Lancets 28G"}, {"category", "Consumables"},
                                                                 {"unit", "Box"}, {"reorder_level", 6}, {"vendor", "Pune Medical Supplies"}})).success());
        QCOMPARE(stockItem(id).vendor.value_or(""), QStringLiteral("Pune Medical Supplies"));
        QCOMPARE(stockItem(id).currentStock, 12);
        QVERIFY(QCoro::waitFor(ApiService::recordStockOut(id, 12, "Used")).success());
        QCOMPARE(QCoro::waitFor(ApiService::fetchStock()).value("alerts").toObject().value("low_stock_count"), QJsonValue(3));
        QVERIFY(QCoro::waitFor(ApiService::removeItem(id)).done());
        QVERIFY(QCoro::waitFor(ApiService::removeItem(id)).refused());
    }

    void ledgers()
    {
        ApiResult result = QCoro::waitFor(ApiService::fetchFinancials());
        QVERIFY(result.success());
        QJsonObject data = result.data().toObject();
        QCOMPARE(data.value("total_income").toDouble(), 11500.0);
        QCOMPARE(data.value("total_test_income").toDouble(), 3700.0);
        QCOMPARE(data.value("total_expense").toDouble(), 42480.0);
        QCOMPARE(data.value("net_profit").toDouble(), 11500.0 - 42480.0);
        const IncomeModel newest = IncomeModel::fromJson(data.value("incomes").toArray().first().toObject());
        QCOMPARE(newest.category, QStringLiteral("Corporate Camp"));
        QCOMPARE(newest.amount, 7500.0);

        const QJsonObject entry{{"category", "Stationery"}, {"amount", 640.5}, {"description", "Report covers"}};
        const ApiResult added = QCoro::waitFor(ApiService::createExpense(entry));
        QVERIFY(added.success());
        const qint64 expenseId = added.data().toObject().value("id").toInteger();
        QVERIFY(QCoro::waitFor(ApiService::updateExpense(expenseId, {{"category", "Stationery"}, {"amount", "700"}, {"description", ""}})).success());
        QCOMPARE(QCoro::waitFor(ApiService::createIncome({{"category", "Camp"}, {"amount", 0}})).message(),
                 QStringLiteral("The amount must be greater than 0."));

        // Test payments belong to their bookings.
        QVERIFY(QCoro::waitFor(ApiService::deleteEntry(ApiService::Ledger::income, 1)).refused());
        QCOMPARE(QCoro::waitFor(ApiService::updateIncome(1, entry)).message(),
                 QStringLiteral("Test payments are booked automatically and cannot be edited."));
        QVERIFY(QCoro::waitFor(ApiService::deleteEntry(ApiService::Ledger::income, 4)).done());

        data = QCoro::waitFor(ApiService::fetchFinancials()).data().toObject();
        QCOMPARE(data.value("total_income").toDouble(), 11200.0);
        QCOMPARE(data.value("total_expense").toDouble(), 43180.0);
        bool found = false;
        for (const QJsonValue &v : data.value("expenses").toArray()) {
            const ExpenseModel e = ExpenseModel::fromJson(v.toObject());
            if (e.id == expenseId) {
                found = true;
                QCOMPARE(e.amount, 700.0);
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
