/*
 * Data-driven tests that drive a doctor list through adding, deleting, paying, reloading and
 * updating against a scripted HTTP server. Most slots load a provider holding doctors 7 and 8,
 * register the answer for a route, and start the write without waiting. No event loop runs until
 * QCoro::waitFor, so the checks before it see the local change alone. The checks after it see what
 * the answer made of that change: kept, replaced, reloaded or undone. Request counts are compared
 * too, and they cover only what was sent after loading.
 */
#include "services/ApiService.h"

#include "CatalogueLoads.h"

#include <QSignalSpy>
#include <QTest>

using namespace CatalogueLoads;

namespace {

// Reduces the list to its ids in list order, so one comparison checks content, order and
// duplicates together. A doctor without an id shows up as 0 and is not skipped, which the "id in
// words" row relies on.
QList<qint64> idsOf(const QList<DoctorModel> &doctors)
{
    QList<qint64> ids;
    for (const DoctorModel &d : doctors)
        ids << d.id.value_or(0);
    return ids;
}

} // namespace

class TestDoctorsProvider : public CatalogueLoads::Case {
    Q_OBJECT

private Q_SLOTS:
    // ---- Doctors ---------------------------------------------------------------------

    void addReplacesTheProvisionalRow_data()
    {
        // The status is the only difference between the rows. With 500 the answer still carries a
        // complete doctor in "data", so the refused row also shows that this record is not taken
        // into the list.
        QTest::addColumn<int>("status");
        QTest::newRow("saved") << 201;
        QTest::newRow("refused") << 500;
    }
    void addReplacesTheProvisionalRow()
    {
        QFETCH(int, status);
        auto provider = CatalogueLoads::loaded(server());
        QVERIFY(provider);
        const QJsonObject saved = doctorJson(55, "Dr. Nair");
        server().onJson("POST", "/api/pathology/doctors", status, QJsonObject{{"success", status == 201}, {"data", saved}}, 300);
        // The spy has to exist before the calls, and it counts one signal for each refused add: 0
        // after two saved ones, 2 after two refused ones.
        QSignalSpy failed(&provider->doctors, &DoctorsProvider::failed);

        // The commission travels in one of two arguments. "flat" leaves the number empty and
        // passes an amount of 250, while "percentage" below passes 10.0 and an empty Money.
        auto first = provider->doctors.addDoctorDynamically("Dr. Nair", "Pathologist", "City Clinic", saved["phone"].toString(),
                                                    std::nullopt, std::nullopt, "flat", std::nullopt,
                                                    Money::ofRupees(250));
        auto second = provider->doctors.addDoctorDynamically("Dr. Bose", "Radiologist", "Care Centre", "9845012345",
                                                     std::nullopt, std::nullopt, "percentage", 10.0, Money());
        // Both rows are in the list before either answer can arrive: the two loaded doctors plus
        // two provisional ones make 4.
        const QList<DoctorModel> shown = provider->doctors.doctors();
        QCOMPARE(shown.size(), 4);
        // A new row goes to the top, so the later call, Dr. Bose, is at index 0 and Dr. Nair has
        // moved to index 1.
        const qint64 bose = shown[0].id.value();
        const qint64 nair = shown[1].id.value();
        // Provisional ids are negative, which keeps them apart from server ids such as 7, 8 and
        // 55, and distinct, so each answer can find its own row.
        QVERIFY(bose < 0 && nair < 0 && bose != nair);
        // No rating, experience or fee is made up for a doctor the server has not sent.
        QVERIFY(!shown[1].rating && !shown[1].experienceYears && !shown[1].consultationFee.known());
        // Unlike the fee, the unpaid commission is known: a doctor who was just added is owed
        // exactly 0, not an unknown amount.
        QCOMPARE(shown[1].unpaidCommission.rupeesIfKnown(), std::optional<double>(0.0));

        // Nothing can be aimed at a row the server has not confirmed: every doctor write
        // takes the server's id, and such a row has none.
        for (const DoctorModel &row : shown.mid(0, 2)) {
            QVERIFY(DoctorsProvider::isProvisional(row));
            QVERIFY(!row.recordId());
        }
        QCOMPARE(provider->doctors.doctors().size(), 4);

        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QCOMPARE(server().requestCount(), 2);   // the two creations only
        QCOMPARE(server().requests("POST", "/api/pathology/doctors").size(), 2);
        QCOMPARE(failed.size(), status == 201 ? 0 : 2);
        if (status == 201) {
            // Both answers carry doctor 55; it is listed once.
            QCOMPARE(idsOf(provider->doctors.doctors()), (QList<qint64>{55, 7, 8}));
        } else {
            // Both provisional rows are gone and the loaded doctors keep their order, so the list
            // is the same as before the two calls.
            QCOMPARE(idsOf(provider->doctors.doctors()), (QList<qint64>{7, 8}));
            QCOMPARE(provider->doctors.lastError(), DoctorsProvider::kDoctorNotAdded);
        }
    }

    void deleteComesBackWhenRefused_data()
    {
        QTest::addColumn<int>("status");
        // The outcome kind is carried as an int, so the table needs no metatype for the enum; the
        // comparison casts the result the same way.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<int>("reloads");
        QTest::newRow("deleted") << 200 << int(WriteOutcome::Kind::Done) << QList<qint64>{8} << std::optional<QString>() << 0;
        // After a 500 the delete may or may not have happened, so the row is not simply put back.
        // The list is asked for once, and doctor 7 returns because the server still lists it. The
        // successful reload leaves no error.
        QTest::newRow("server error: not known, reloaded") << 500 << int(WriteOutcome::Kind::Unknown) << QList<qint64>{7, 8}
                                                           << std::optional<QString>() << 1;
        // A 404 is a clear refusal, so doctor 7 is restored locally with no reload, and the status
        // is appended to the message.
        QTest::newRow("not found") << 404 << int(WriteOutcome::Kind::Refused) << QList<qint64>{7, 8}
                                   << std::optional<QString>(DoctorsProvider::kDoctorNotDeleted + " (HTTP 404)") << 0;
    }
    void deleteComesBackWhenRefused()
    {
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QList<qint64>, ids);
        QFETCH(std::optional<QString>, error);
        QFETCH(int, reloads);
        auto provider = CatalogueLoads::loaded(server());
        QVERIFY(provider);
        server().onJson("DELETE", "/api/pathology/doctors/7", status, QJsonObject{}, 200);
        // Registered for every row, though only the unknown outcome may use it; the reload count
        // below shows whether it was asked.
        server().onJson("GET", "/api/pathology/doctors", 200, listBody(kDoctors));
        auto deleting = provider->doctors.removeDoctor(*RecordId::of(7));
        // The row disappears as soon as the call is made, before the server has answered.
        QCOMPARE(idsOf(provider->doctors.doctors()), QList<qint64>{8});
        QCOMPARE(int(QCoro::waitFor(deleting).kind), kind);
        QCOMPARE(server().requests("DELETE", "/api/pathology/doctors/7").size(), 1);
        QCOMPARE(idsOf(provider->doctors.doctors()), ids);
        QCOMPARE(provider->doctors.lastError(), error);
        QCOMPARE(count("/api/pathology/doctors"), reloads);
        // Two ids mean doctor 7 came back. Its commission is checked as well, because a row
        // restored with its id alone would pass the id comparison.
        if (ids.size() == 2)
            QCOMPARE(provider->doctors.doctors().first().unpaidCommission.rupeesIfKnown(), std::optional<double>(1000.0));
    }

    void payoutFlow_data()
    {
        QTest::addColumn<int>("payoutStatus");
        QTest::addColumn<int>("reloadStatus");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("unpaidAfter");
        QTest::addColumn<double>("paidAfter");
        QTest::addColumn<std::optional<QString>>("error");

        // The server's figures after the reload: unpaid 0 and paid 1200 when it recorded it.
        QTest::newRow("recorded") << 201 << 200 << int(WriteOutcome::Kind::Done) << 0.0 << 1200.0 << std::optional<QString>();
        // The reload brings back 1000 and 200, yet the payout message stays: a successful reload
        // must not hide that the payment was not confirmed.
        QTest::newRow("server error: not known, no second route") << 500 << 200 << int(WriteOutcome::Kind::Unknown) << 1000.0 << 200.0
                                                       << std::optional<QString>(DoctorsProvider::kPayoutNotRecorded);
        // With no fresh figures the estimate stands: 1000 - 1500 is held at 0 unpaid, and 200 +
        // 1500 gives 1700 paid. The error is about the reload, since the payout itself went
        // through.
        QTest::newRow("recorded, reload fails: estimate kept") << 201 << 500 << int(WriteOutcome::Kind::Done) << 0.0 << 1700.0
                                                               << std::optional<QString>(ApiService::kDoctorsNotLoaded);
        // Nothing confirms the payment and no fresh figures arrive, so the amounts return to 1000
        // and 200. The reload's message is the one left standing.
        QTest::newRow("not known, reload fails: estimate undone") << 500 << 500 << int(WriteOutcome::Kind::Unknown) << 1000.0 << 200.0
                                                                << std::optional<QString>(ApiService::kDoctorsNotLoaded);
    }
    void payoutFlow()
    {
        QFETCH(int, payoutStatus);
        QFETCH(int, reloadStatus);
        QFETCH(int, kind);
        QFETCH(double, unpaidAfter);
        QFETCH(double, paidAfter);
        QFETCH(std::optional<QString>, error);
        auto provider = CatalogueLoads::loaded(server());
        QVERIFY(provider);
        server().onJson("POST", "/api/pathology/doctors/7/payout", payoutStatus, QJsonObject{{"success", payoutStatus == 201}}, 200);
        // This route would accept the payout, so falling back to it after a 500 could pay twice.
        // It must stay unused, which is checked below.
        server().onJson("POST", "/api/doctors/7/payout", 200, QJsonObject{{"success", true}});
        // The paid figure of 1200 differs from the local estimate of 1700, so the "recorded" row
        // passes only if the reload replaces the estimate.
        const QJsonArray after{payoutStatus == 201 ? doctorJson(7, "Dr. Rao", 0, 1200) : doctorJson(7, "Dr. Rao", 1000, 200),
                               doctorJson(8, "Dr. Sen")};
        server().onJson("GET", "/api/pathology/doctors", reloadStatus, listBody(after));

        auto settling = provider->doctors.payCommission(*RecordId::of(7), "upi", Money::ofRupees(1500.0));
        // The local estimate while the server works: never below 0 unpaid.
        QCOMPARE(provider->doctors.doctors().first().unpaidCommission.rupeesIfKnown(), std::optional<double>(0.0));
        // The full payment is added to the paid side, 200 + 1500, even though only 1000 was owed.
        QCOMPARE(provider->doctors.doctors().first().paidCommission.rupeesIfKnown(), std::optional<double>(1700.0));
        QCOMPARE(int(QCoro::waitFor(settling).kind), kind);

        const auto payouts = server().requests("POST", "/api/pathology/doctors/7/payout");
        QCOMPARE(payouts.size(), 1);
        QCOMPARE(payouts.first().json().value("amount").toDouble(), 1500.0);
        QCOMPARE(payouts.first().json().value("payment_mode").toString(), "upi");
        QVERIFY(server().requests("POST", "/api/doctors/7/payout").isEmpty());
        QCOMPARE(count("/api/pathology/doctors"), 1);   // the closing reload
        QCOMPARE(provider->doctors.doctors().size(), 2);
        QCOMPARE(provider->doctors.doctors().first().unpaidCommission.rupeesIfKnown(), std::optional<double>(unpaidAfter));
        QCOMPARE(provider->doctors.doctors().first().paidCommission.rupeesIfKnown(), std::optional<double>(paidAfter));
        QCOMPARE(provider->doctors.lastError(), error);
    }

    void reloadTellsFailureFromEmpty_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("failed");
        QTest::newRow("new list") << 200 << listBody({doctorJson(9, "Dr. Iyer")}) << QList<qint64>{9} << false;
        // An empty list is a valid answer and clears the doctors, whereas the failures below keep
        // 7 and 8 on show.
        QTest::newRow("truly empty") << 200 << listBody({}) << QList<qint64>{} << false;
        QTest::newRow("server error") << 500 << QJsonObject{} << QList<qint64>{7, 8} << true;
        // A number in place of the name makes the doctor unreadable, and one unreadable doctor
        // fails the whole reload.
        QTest::newRow("unreadable doctor") << 200 << listBody({QJsonObject{{"id", 7}, {"name", 5}}}) << QList<qint64>{7, 8} << true;
        // An id that is not a number is tolerated: the doctor is listed, idsOf reads it as 0, and
        // the reload counts as successful.
        QTest::newRow("id in words") << 200 << listBody({QJsonObject{{"id", "seven"}}}) << QList<qint64>{0} << false;
        // The HTTP status alone does not decide; a 200 whose body says success is false is a
        // failure.
        QTest::newRow("success false") << 200 << QJsonObject{{"success", false}} << QList<qint64>{7, 8} << true;
    }
    void reloadTellsFailureFromEmpty()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, failed);
        auto provider = CatalogueLoads::loaded(server());
        QVERIFY(provider);
        // Registered after loading, so it answers the explicit fetch below and not the first load.
        server().onJson("GET", "/api/pathology/doctors", status, body);
        QCoro::waitFor(provider->doctors.fetchDoctors());
        QCOMPARE(idsOf(provider->doctors.doctors()), ids);
        QCOMPARE(provider->doctors.lastError().has_value(), failed);
        QCOMPARE(provider->doctors.doctorsFailed(), failed);
    }

    void updateKeepsPhotoAndUndoesWhenRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("nameAfter");
        QTest::newRow("saved") << 200 << "Dr. Rao (server)";
        QTest::newRow("refused") << 500 << "Dr. Rao";
    }
    void updateKeepsPhotoAndUndoesWhenRefused()
    {
        QFETCH(int, status);
        QFETCH(QString, nameAfter);
        auto provider = CatalogueLoads::loaded(server());
        QVERIFY(provider);
        // The server's name differs from both the old name and the one sent, so the final name
        // tells whose version is shown.
        QJsonObject saved = doctorJson(7, "Dr. Rao (server)");
        server().onJson("PUT", "/api/pathology/doctors/7", status, QJsonObject{{"data", saved}}, 200);
        auto updating = provider->doctors.updateDoctorDynamically(*RecordId::of(7), "Dr. R. Rao", "Pathologist", "Lab", "1", std::nullopt,
                                                          std::nullopt, "flat", std::nullopt, Money::ofRupees(300));
        QCOMPARE(provider->doctors.doctors().first().name, "Dr. R. Rao");
        // The call takes no commission balance, so the edited row has to carry over the 1000 from
        // the row it replaces.
        QCOMPARE(provider->doctors.doctors().first().unpaidCommission.rupeesIfKnown(), std::optional<double>(1000.0));
        QCoro::waitFor(updating);
        const auto sent = server().requests("PUT", "/api/pathology/doctors/7");
        QCOMPARE(sent.size(), 1);
        // A missing key would read as Undefined, which is not equal to Null, so this also requires
        // "image" to be present in the body.
        QCOMPARE(sent.first().json().value("image"), QJsonValue(QJsonValue::Null));
        // For a flat commission the Money argument, 300, becomes commission_value; the empty
        // number argument is not what is sent.
        QCOMPARE(sent.first().json().value("commission_value").toDouble(), 300.0);
        QCOMPARE(provider->doctors.doctors().first().name, nameAfter);
        QCOMPARE(provider->doctors.lastError().has_value(), status != 200);
    }

    void availableSpecializations()
    {
        // The specializations in order are Pathologist, blank, Cardiologist, All, Pathologist and
        // pathologist, which covers a blank, a repeat, a difference in case and a clash with the
        // "All" entry.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200,
                        wizard(kTests, kPackages, kDepartments,
                               QJsonArray{doctorJson(1, "a", 0, 0, "Pathologist"), doctorJson(2, "b", 0, 0, ""),
                                          doctorJson(3, "c", 0, 0, "Cardiologist"), doctorJson(4, "d", 0, 0, "All"),
                                          doctorJson(5, "e", 0, 0, "Pathologist"), doctorJson(6, "f", 0, 0, "pathologist")}));
        auto provider = CatalogueLoads::emptied(server());
        QVERIFY(provider);
        QCoro::waitFor(provider->catalogue.fetchInitialData());
        // "All" leads and is not repeated for doctor 4, the blank is dropped, and the rest keep
        // the order of first appearance. Comparison is case-sensitive, so "pathologist" remains an
        // entry of its own.
        QCOMPARE(provider->doctors.availableSpecializations(), (QStringList{"All", "Pathologist", "Cardiologist", "pathologist"}));
    }
};

QTEST_GUILESS_MAIN(TestDoctorsProvider)
#include "tst_doctorsprovider.moc"
