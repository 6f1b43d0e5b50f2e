/*
 * Checks how patient records are read from JSON, loaded, searched, changed and forgotten, against
 * a fake HTTP server. Most loading tests follow one path: put answers on the fake server, sign a
 * laboratory in if the case needs one, build a provider whose constructor starts a load, then
 * compare its list, its errors and the requests the server saw. Answers and local copies have to
 * be in place before the provider is built, since that first load already uses them. The session
 * tests go through the shared registry instead, where asking for a provider again after a change
 * of user starts a fresh load.
 */
#include "providers/BookingProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/DoctorsProvider.h"
#include "providers/PatientsProvider.h"
#include "providers/AuthProvider.h"
#include "providers/StateRegistry.h"
#include "services/StorageService.h"

#include "models/CountText.h"
#include "models/PatientRules.h"

#include "SignedInCase.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <optional>

namespace {

// Builds one patient as the server would send it. The id is a QJsonValue, so a test can pass a
// number or a text, as in patient(5, ...) and patient("6", ...).
QJsonObject patient(const QJsonValue &id, const QString &name, const QString &phone = QString())
{
    QJsonObject p{{"id", id}, {"name", name}};
    // Tests for null, not for empty: with the default argument the "phone" key is left out, while
    // a phone of "" would be sent as an empty text.
    if (!phone.isNull())
        p.insert("phone", phone);
    return p;
}

// The pathology_id given here is the number the local copy is filed under: after signing in
// user(7), the tests look for "cached_patients_lab_7".
QJsonObject user(qint64 labId) { return QJsonObject{{"id", 1}, {"name", "Desk"}, {"pathology_id", labId}}; }

QStringList namesOf(const QList<PatientItem> &patients)
{
    QStringList names;
    for (const PatientItem &p : patients)
        names << p.name;
    return names;
}

// Gives the bytes the tests store as a local copy and compare with a stored one. The compact form
// matters because those comparisons are byte for byte; key order does not, as QJsonObject keeps
// its keys sorted.
QByteArray arrayText(const QJsonArray &items) { return QJsonDocument(items).toJson(QJsonDocument::Compact); }

} // namespace

// Qt Test runs the private slots as tests, and a slot with a matching _data function once per row.
// The helpers stand above the slots section so that they are not run as tests themselves.
class TestPatientsProvider : public LabCase {
    Q_OBJECT

    void serveNoPatients()
    {
        // Both patient routes fail, so a load is left with the local copy. A test may register a
        // good answer for the first route later, which then takes the place of this one.
        server().onJson("GET", "/api/pathology/patients", 500, QJsonObject{});
        server().onJson("GET", "/api/patients", 500, QJsonObject{});
    }

    // Returns a provider whose first load has ended, well or badly, or null if it is still loading
    // after 5000 ms. Callers therefore check the pointer first, and check loadError() where the
    // result of the load matters.
    std::unique_ptr<PatientsProvider> loaded()
    {
        auto provider = std::make_unique<PatientsProvider>();
        if (!QTest::qWaitFor([&] { return !provider->isLoading(); }, 5000))
            return nullptr;
        // Forgets the requests of the constructor's load, so that later counts cover just what the
        // test itself sets off.
        server().clearRequests();
        return provider;
    }

private Q_SLOTS:
    // ---- The record ------------------------------------------------------------------

    void readsAPatient_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<std::optional<QString>>("idText");   // none: no display id
        QTest::addColumn<QString>("name");                    // empty: not given
        QTest::addColumn<std::optional<qint64>>("age");       // none: not known
        QTest::addColumn<std::optional<qint64>>("visits");    // none: not known
        QTest::addColumn<std::optional<QString>>("history");  // none: not given
        // A row value must have the type of its column, so a bare number or text will not do for
        // an optional column. These two constants and the aliases Id and Count supply the exact
        // types; Id serves for the history texts as well.
        const std::optional<qint64> none;
        const std::optional<QString> noText;
        using Id = std::optional<QString>;
        using Count = std::optional<qint64>;

        // bookings_count wins over total_tests: 4 is expected here, not 9. The next row has no
        // bookings_count, so its total_tests of 3 is taken.
        QTest::newRow("display id from id, age as text")
            << QJsonObject{{"id", 15}, {"name", "Anu"}, {"age", "42"}, {"bookings_count", 4}, {"total_tests", 9}}
            << true << Id("PAT-15") << "Anu" << Count(42) << Count(4) << noText;
        // Nothing made up for what the server left out: no display id, name, visit count
        // or medical notes.
        QTest::newRow("no ids, age a word")
            << QJsonObject{{"age", "forty"}, {"total_tests", 3}, {"history", "Asthma"}}
            << true << noText << "" << none << Count(3) << Id("Asthma");
        // The server's patient_id_str wins over an id built from "id", and medical_history over
        // history. An age of 41.5 is not rounded; it counts as not known, yet the record stays
        // readable.
        QTest::newRow("own display id, decimal age, medical history first")
            << QJsonObject{{"id", "p-9"}, {"patient_id_str", "LAB-9"}, {"age", 41.5}, {"medical_history", "Diabetic"},
                           {"history", "x"}}
            << true << Id("LAB-9") << "" << none << none << Id("Diabetic");
        QTest::newRow("nulls are not known")
            << QJsonObject{{"id", QJsonValue::Null}, {"age", QJsonValue::Null}, {"name", QJsonValue::Null},
                           {"bookings_count", QJsonValue::Null}, {"history", QJsonValue::Null}}
            << true << noText << "" << none << none << noText;
        // A count sent as text makes the whole record unreadable, unlike an age sent as text,
        // which the first row accepts. The columns after false are fillers that the test does not
        // look at.
        QTest::newRow("visit count as text") << QJsonObject{{"bookings_count", "4"}} << false << noText << "" << none
                                             << none << noText;
        QTest::newRow("name as a number") << QJsonObject{{"name", 12}} << false << noText << "" << none << none << noText;
    }
    // Takes each record through three stages: reading, the texts the views show, and writing back
    // to JSON.
    void readsAPatient()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, readable);
        const std::optional<PatientItem> p = PatientItem::fromJson(json);
        QCOMPARE(p.has_value(), readable);
        // An unreadable record has no value, and dereferencing the empty optional below would be
        // undefined behaviour.
        if (!readable)
            return;
        QFETCH(std::optional<QString>, idText);
        QFETCH(QString, name);
        QFETCH(std::optional<qint64>, age);
        QFETCH(std::optional<qint64>, visits);
        QFETCH(std::optional<QString>, history);
        QCOMPARE(p->patientIdStr, idText);
        QCOMPARE(p->name, name);
        QCOMPARE(p->age, age);
        QCOMPARE(p->totalTests, visits);
        QCOMPARE(p->history, history);

        // What the views show for a value not given is "---", never a made-up one.
        QCOMPARE(PatientRules::idText(*p), idText.value_or(QStringLiteral("---")));
        QCOMPARE(PatientRules::nameText(*p), name.isEmpty() ? QStringLiteral("---") : name);
        QCOMPARE(PatientRules::visitsPill(*p), visits ? CountText::of(*visits, "Booking", "Bookings") : QStringLiteral("---"));
        // The heading stays when there are no notes: a record without history shows "Medical Notes
        // / Evaluation:" with "---" on the next line.
        QCOMPARE(PatientRules::historyNotes(*p), QStringLiteral("Medical Notes / Evaluation:\n") + history.value_or("---"));
        QVERIFY(!PatientRules::historyIntro(*p).contains("PAT-0001"));

        // Written back, a patient without a server id carries its display id (if any) under
        // "id"; what was not given goes back as null.
        const QJsonObject back = p->toJson();
        // The id expected for a record without a server id: its display id, or null when it has
        // neither, as in the row "no ids, age a word".
        const QJsonValue idBack = idText ? QJsonValue(*idText) : QJsonValue(QJsonValue::Null);
        QCOMPARE(back["id"], p->hasServerId() ? json["id"] : idBack);
        // The count goes back under total_tests whichever key it came from, so the first row, read
        // from bookings_count 4 and total_tests 9, is written with total_tests 4. As back is
        // const, a missing key would read as Undefined, which does not equal Null: the key has to
        // be there with an explicit null.
        QCOMPARE(back["total_tests"], visits ? QJsonValue(*visits) : QJsonValue(QJsonValue::Null));
        QCOMPARE(back["history"], history ? QJsonValue(*history) : QJsonValue(QJsonValue::Null));
        // An age not known is written back as none, and reads back as none.
        QCOMPARE(back["age"], age ? QJsonValue(*age) : QJsonValue(QJsonValue::Null));
        // For the first row the age comes in as the text "42", goes out as the number 42 and is
        // read again as 42.
        QCOMPARE(PatientItem::fromJson(back)->age, age);
        QVERIFY(!p->address);
        QCOMPARE(back["address"], QJsonValue(QJsonValue::Null));
    }

    // The key a patient's routes take from the server's id, and whether the list reads one:
    // the two agree for every kind of id.
    void serverKeyOfAnId_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<std::optional<QString>>("key");
        const std::optional<QString> none;
        QTest::newRow("whole number") << QJsonValue(41) << std::optional<QString>("41");
        // 9007199254740991 is 2^53 - 1, the top of the range in which a double holds whole numbers
        // exactly, so its key must keep all sixteen digits. 1e20 is whole too but far outside that
        // range, and gives no key.
        QTest::newRow("large whole number") << QJsonValue(qint64(9007199254740991)) << std::optional<QString>("9007199254740991");
        QTest::newRow("zero") << QJsonValue(0) << none;
        QTest::newRow("below zero") << QJsonValue(-3) << none;
        QTest::newRow("fraction") << QJsonValue(1.5) << none;
        QTest::newRow("beyond exact whole numbers") << QJsonValue(1e20) << none;
        // Text that is a number follows the rule for numbers: "41" gives the same key as 41, and
        // "0" gives none, like 0. Text that is no number, such as "p-9", is taken as it stands.
        QTest::newRow("number as text") << QJsonValue("41") << std::optional<QString>("41");
        QTest::newRow("zero as text") << QJsonValue("0") << none;
        QTest::newRow("server's own text") << QJsonValue("p-9") << std::optional<QString>("p-9");
        QTest::newRow("empty text") << QJsonValue("") << none;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << none;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << none;
    }
    // Sets the id directly on an empty item, without fromJson, so that a missing id can be tested
    // as Undefined and not just as null.
    void serverKeyOfAnId()
    {
        QFETCH(QJsonValue, id);
        QFETCH(std::optional<QString>, key);
        PatientItem p;
        p.id = id;
        QCOMPARE(p.serverKey(), key);
        QCOMPARE(p.hasServerKey(), key.has_value());
    }

    // ---- Loading and the local copy --------------------------------------------------

    void serverDownShowsTheLaboratorysOwnCopy_data()
    {
        // An unset labId means nobody signs in, and the copy filed under laboratory 0 is expected.
        // Laboratory 9 has no copy and must show an empty list, not one that belongs to another
        // laboratory.
        QTest::addColumn<std::optional<qint64>>("labId");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("lab 7") << std::optional<qint64>(7) << QStringList{"Asha"};
        QTest::newRow("lab 8") << std::optional<qint64>(8) << QStringList{"Bala", "Chitra"};
        QTest::newRow("no user") << std::optional<qint64>() << QStringList{"Walk-in"};
        QTest::newRow("lab without a copy") << std::optional<qint64>(9) << QStringList{};
    }
    // Stores three copies side by side, so a load that picked the wrong key would show another
    // laboratory's names instead of merely none.
    void serverDownShowsTheLaboratorysOwnCopy()
    {
        QFETCH(std::optional<qint64>, labId);
        QFETCH(QStringList, names);
        QVERIFY(StorageService::cacheCatalog("cached_patients_lab_7", arrayText({patient(1, "Asha")})));
        QVERIFY(StorageService::cacheCatalog("cached_patients_lab_8",
                                             arrayText({patient(2, "Bala"), patient(3, "Chitra")})));
        QVERIFY(StorageService::cacheCatalog("cached_patients_lab_0", arrayText({patient(4, "Walk-in")})));
        // Has to come before loaded(): the constructor's load picks the copy by the user signed in
        // at that moment.
        if (labId)
            QVERIFY(lab->signIn("tok", user(*labId)));
        serveNoPatients();

        auto provider = loaded();
        QVERIFY(provider);
        QCOMPARE(namesOf(provider->allPatients()), names);
        // The error is set even when a copy could be shown, so a full list does not by itself mean
        // that the server answered.
        QVERIFY(provider->loadError().has_value());
        // Both routes were tried, once each, by the constructor's load.
        QCOMPARE(server().requestCount(), 0);
        // waitFor runs the event loop until the load has finished. This second load must again try
        // the first route, then the other, and end with the same copy.
        QCoro::waitFor(provider->fetchPatients());
        QCOMPARE(server().requests("GET", "/api/pathology/patients").size(), 1);
        QCOMPARE(server().requests("GET", "/api/patients").size(), 1);
        QCOMPARE(namesOf(provider->allPatients()), names);
        QVERIFY(!provider->isLoading());
    }

    // Two loads overlap, the first slow: a newer load failing fast never empties the
    // directory the older one brings; an older list never replaces a newer good one.
    void overlappingLoadsKeepTheNewestGoodList_data()
    {
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("failedMeanwhile");
        QTest::newRow("newer fails fast: the older's list") << 500 << QStringList{"Asha", "Bala"} << true;
        QTest::newRow("newer good: the older's is dropped") << 200 << QStringList{"Chitra"} << false;
    }
    // Both rows start a slow load and then a quick one, and look at the provider twice: when the
    // newer load has ended, and again when the older one has.
    void overlappingLoadsKeepTheNewestGoodList()
    {
        QFETCH(int, secondStatus);
        QFETCH(QStringList, names);
        QFETCH(bool, failedMeanwhile);
        // Without a copy for laboratory 9, the names seen at the end can come only from one of the
        // two server answers.
        QVERIFY(lab->signIn("tok", user(9)));   // a laboratory without a local copy
        serveNoPatients();
        auto provider = loaded();
        QVERIFY(provider);
        const QJsonObject older{{"success", true}, {"data", QJsonArray{patient(1, "Asha"), patient(2, "Bala")}}};
        const QJsonObject newer{{"success", true}, {"data", QJsonArray{patient(3, "Chitra")}}};
        // Answers are handed out in the order of the requests: the first gets the slow older list,
        // the second the quick one. In the 500 row the second answer still carries Chitra in its
        // body, and she must not appear.
        server().onSequence("GET", "/api/pathology/patients",
                            {FakeResponse::json(200, older, 800), FakeResponse::json(secondStatus, newer)});
        auto first = provider->fetchPatients();
        // The first request has to reach the server before the second load starts; otherwise the
        // two could swap answers and the case would test the opposite order.
        QVERIFY(server().waitForRequests(1));
        auto second = provider->fetchPatients();
        QCoro::waitFor(std::move(second));
        // Loading is over once the newest load has ended, although the older one has not been
        // waited for yet.
        QVERIFY(!provider->isLoading());
        QCOMPARE(provider->loadError().has_value(), failedMeanwhile);
        QCoro::waitFor(std::move(first));
        QVERIFY(!provider->isLoading());
        QCOMPARE(namesOf(provider->allPatients()), names);
        // In the 500 row this shows the error being taken back: the failed newer load had set it,
        // and the older load's good list clears it.
        QVERIFY(!provider->loadError());
    }

    // The list may stand directly under "data" or one level deeper in a paged answer. Both rows
    // expect the same stored copy: the bare list, without current_page.
    void goodLoadIsKeptUnderTheLaboratory_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QJsonArray>("list");
        // One id is a number and one a text, and the stored copy must keep both as they came,
        // since it is compared byte for byte.
        const QJsonArray rows{patient(5, "Devi", "98450 11223"), patient("6", "Esha")};
        QTest::newRow("plain list") << QJsonValue(rows) << rows;
        QTest::newRow("paged answer") << QJsonValue(QJsonObject{{"current_page", 1}, {"data", rows}}) << rows;
    }
    void goodLoadIsKeptUnderTheLaboratory()
    {
        QFETCH(QJsonValue, data);
        QFETCH(QJsonArray, list);
        QVERIFY(lab->signIn("tok", user(7)));
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"success", true}, {"data", data}});
        auto provider = loaded();
        QVERIFY(provider);
        QCOMPARE(namesOf(provider->allPatients()), (QStringList{"Devi", "Esha"}));
        QCOMPARE(StorageService::getCachedCatalog("cached_patients_lab_7"), arrayText(list));
        // Laboratory 0 is the key used when nobody is signed in, so nothing may be filed there
        // while laboratory 7 is.
        QVERIFY(!StorageService::getCachedCatalog("cached_patients_lab_0"));
        QVERIFY(!provider->loadError());

        // A later unreadable answer leaves the copy alone and shows it.
        server().onJson("GET", "/api/pathology/patients", 200,
                        QJsonObject{{"success", true}, {"data", QJsonArray{patient(7, "Ganesh"), 5}}});
        QCoro::waitFor(provider->fetchPatients());
        QCOMPARE(StorageService::getCachedCatalog("cached_patients_lab_7"), arrayText(list));
        QCOMPARE(namesOf(provider->allPatients()), (QStringList{"Devi", "Esha"}));
        QCOMPARE(provider->loadError(), PatientsProvider::kShowingCopy);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << "" << QStringList{"Ravi KUMAR", "meena", "Om"};
        QTest::newRow("small letters find a capital display id") << "pat-00" << QStringList{"Ravi KUMAR", "meena"};
        QTest::newRow("capitals find a small name") << "MEENA" << QStringList{"meena"};
        // Both 9845012345 and 845019 contain 4501, while "+91 77000" does not. The match may lie
        // anywhere in the number, not just at its start.
        QTest::newRow("digits find phones") << "4501" << QStringList{"Ravi KUMAR", "Om"};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        server().onJson("GET", "/api/pathology/patients", 200,
                        QJsonObject{{"data", QJsonArray{
                                                 QJsonObject{{"id", 1}, {"patient_id_str", "PAT-0001"}, {"name", "Ravi KUMAR"}, {"phone", "9845012345"}},
                                                 QJsonObject{{"id", 2}, {"patient_id_str", "PAT-0002"}, {"name", "meena"}, {"phone", "+91 77000"}},
                                                 QJsonObject{{"id", 3}, {"patient_id_str", "X-3"}, {"name", "Om"}, {"phone", "845019"}},
                                             }}});
        auto provider = loaded();
        QVERIFY(provider);
        // The search takes effect at once, with no load to wait for. patients() gives the filtered
        // list, whereas allPatients(), used in the other tests, gives the whole one.
        provider->setSearchQuery(query);
        QCOMPARE(namesOf(provider->patients()), names);
    }

    // ---- After a booking -------------------------------------------------------------

    void registrationAfterBooking_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("index");        // of the updated patient, -1 for a new one
        QTest::addColumn<QString>("addressAfter");

        // Phones are compared by their digits: " 98450-12345 " and the stored "98450 12345" both
        // come to 9845012345, so Ravi's record is taken despite the other name. The empty address
        // leaves the stored one in place.
        QTest::newRow("same digits, other spelling") << "R. Kumar" << " 98450-12345 " << "" << 1 << "12 MG Road";
        // The name alone would pick Anu at index 0, but the phone belongs to Ravi at index 1 and
        // decides. A given address replaces the stored one.
        QTest::newRow("phone wins over an earlier namesake") << "Anu" << "98450 12345" << "New St" << 1 << "New St";
        // +91 98450 12345 comes to 919845012345, which is not the stored 9845012345, and no stored
        // patient is called Someone, so a new record is made.
        QTest::newRow("country code is a digit more") << "Someone" << "+91 98450 12345" << "" << -1 << "";
        // No stored phone has these digits, so the name is tried, without regard to capitals or
        // the spaces around it: "  ANU " finds Anu.
        QTest::newRow("empty stored phone: by name") << "  ANU " << "70000 00000" << "" << 0 << "Old Lane";
        // An empty phone matches nobody, not even Anu, whose stored phone is empty as well.
        // Without that rule, a patient booked without a phone would overwrite her record.
        QTest::newRow("unknown") << "Zara" << "" << "Hill Rd" << -1 << "Hill Rd";
    }
    void registrationAfterBooking()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, address);
        QFETCH(int, index);
        QFETCH(QString, addressAfter);
        // The order matters, because the index column counts into this list: Anu is 0, Ravi 1 and
        // Om 2.
        server().onJson("GET", "/api/pathology/patients", 200,
                        QJsonObject{{"data", QJsonArray{
                                                 QJsonObject{{"id", 1}, {"name", "Anu"}, {"phone", ""}, {"address", "Old Lane"},
                                                             {"bookings_count", 2}, {"blood_group", "B+"}, {"created_at", "2025-01-02"}},
                                                 QJsonObject{{"id", 2}, {"name", "Ravi"}, {"phone", "98450 12345"}, {"address", "12 MG Road"},
                                                             {"bookings_count", 5}},
                                                 QJsonObject{{"id", 3}, {"name", "Om"}},
                                             }}});
        auto provider = loaded();
        QVERIFY(provider);
        // Taken by value, so it still holds the old records after the registration changes the
        // provider's list.
        const QList<PatientItem> before = provider->allPatients();
        // Attached after the load, so that signals from loading are not counted: one registration
        // must give exactly one change, and send nothing to the server.
        QSignalSpy changed(provider.get(), &PatientsProvider::changed);
        provider->registerNewPatientDynamically(address, 33, "Male", name, phone);
        QCOMPARE(changed.size(), 1);
        QVERIFY(server().requests().isEmpty());

        const QList<PatientItem> &after = provider->allPatients();
        // A new patient goes to the front of the list, which grows from 3 to 4, and starts with
        // one visit for the booking just made.
        if (index < 0) {
            QCOMPARE(after.size(), 4);
            const PatientItem &added = after.first();
            // No made-up display id a desk could copy onto a sample, no made-up notes.
            QCOMPARE(added.patientIdStr, std::nullopt);
            QVERIFY(!added.hasServerId());
            QCOMPARE(added.name, name);
            QCOMPARE(added.phone, phone);
            QCOMPARE(added.totalTests, 1);
            QCOMPARE(added.history, std::nullopt);
            QCOMPARE(added.address, address);
            return;
        }
        QCOMPARE(after.size(), 3);
        const PatientItem &was = before[index];
        const PatientItem &now = after[index];
        QCOMPARE(now.id, was.id);
        QCOMPARE(now.patientIdStr, was.patientIdStr);
        // Name and phone are stored as typed, spaces included; the loose spelling rules serve just
        // to find the record. "  ANU " therefore replaces "Anu" unchanged.
        QCOMPARE(now.name, name);
        QCOMPARE(now.phone, phone);
        QCOMPARE(now.age, 33);
        QCOMPARE(now.address, addressAfter);
        // The booking adds one visit to a known count: Ravi goes from 5 to 6, Anu from 2 to 3. A
        // count that was not known would have to stay unknown rather than become 1.
        QCOMPARE(now.totalTests, was.totalTests ? std::optional<qint64>(*was.totalTests + 1) : std::nullopt);
        // Blood group and creation date are not among the values passed in, so an update must
        // carry them over from the old record.
        QCOMPARE(now.bloodGroup, was.bloodGroup);
        QCOMPARE(now.createdAt, was.createdAt);
    }

    void editsReachOnlyServerRecords_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("said");
        const int done = int(WriteOutcome::Kind::Done), refused = int(WriteOutcome::Kind::Refused),
                  unknown = int(WriteOutcome::Kind::Unknown);
        // The kind follows the status: 200 is done, 409 and 422 are refused, 500 and 503 leave the
        // outcome unknown. A refusal passes on the server's own message; an unknown outcome uses
        // the fixed text, although the answer carries the same message.
        QTest::newRow("edit accepted") << false << 200 << done << QString();
        QTest::newRow("edit refused") << false << 422 << refused << "Patient has bookings";
        QTest::newRow("edit not known") << false << 503 << unknown << PatientsProvider::kChangeNotKnown;
        QTest::newRow("delete accepted") << true << 200 << done << QString();
        QTest::newRow("delete refused") << true << 409 << refused << "Patient has bookings";
        // A server error may come after the deletion was made: the list is reloaded and
        // the message says the outcome is not known, never that it failed.
        QTest::newRow("delete not known") << true << 500 << unknown << PatientsProvider::kChangeNotKnown;
    }
    // Tries the change first on patients the server cannot identify, where no request may go out,
    // and then on Hari, whose id 15 makes a valid route.
    void editsReachOnlyServerRecords()
    {
        QFETCH(bool, remove);
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QString, said);
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"data", QJsonArray{patient(15, "Hari")}}});
        auto provider = loaded();
        QVERIFY(provider);
        provider->registerNewPatientDynamically("", 40, "Male", "Indu", "90000 11111");
        // Registration put Indu at the front, which leaves Hari, the one loaded patient, last.
        // Both are copied, so they stay valid when a change reloads the list.
        const PatientItem local = provider->allPatients().first();
        QCOMPARE(local.patientIdStr, std::nullopt);

        const PatientItem hari = provider->allPatients().last();
        PatientChanges rename;
        rename.name = QStringLiteral("Indu R");
        // Lets the same checks serve for deleting and for editing; the new name is used just for
        // the edit.
        const auto call = [&](const PatientItem &patient) {
            return remove ? QCoro::waitFor(provider->deletePatient(patient))
                          : QCoro::waitFor(provider->updatePatient(patient, rename));
        };
        // The made-up display id, as the row gives it, never goes into a route.
        QVERIFY(call(local).refused());
        QCOMPARE(provider->lastError(), PatientsProvider::kNotOnServer);
        QVERIFY(call(PatientItem{}).refused());
        // Nor does an id the server gave that names no record: 0, below 0, their text, a fraction.
        for (const QJsonValue &id : {QJsonValue(0), QJsonValue(-3), QJsonValue("0"), QJsonValue("-3"), QJsonValue(1.5)}) {
            // Such a record is still read without trouble and could appear in the list; it merely
            // has no key, so it cannot be edited or deleted on the server.
            const std::optional<PatientItem> nameless = PatientItem::fromJson(QJsonObject{{"id", id}, {"name", "Ravi"}});
            QVERIFY(nameless);
            QVERIFY(!nameless->serverKey());
            QVERIFY(call(*nameless).refused());
            QVERIFY(provider->lastError()->startsWith(QStringLiteral("The server sent this patient without an id")));
        }
        // Covers the seven calls above: the local patient, the empty item and the five unusable
        // ids.
        QVERIFY(server().requests().isEmpty());

        const QString method = remove ? "DELETE" : "PUT";
        server().onJson(method, "/api/pathology/patients/15", status,
                        QJsonObject{{"success", status == 200}, {"message", "Patient has bookings"}});
        QCOMPARE(int(call(hari).kind), kind);
        QCOMPARE(server().requests(method, "/api/pathology/patients/15").size(), 1);
        // A refused change reloads nothing; one that was or may have been made reloads.
        QCOMPARE(server().requests("GET", "/api/pathology/patients").size(), kind == int(WriteOutcome::Kind::Refused) ? 0 : 1);
        // For an accepted change the error must be unset, which also shows that the message left
        // by the refused calls above has been cleared.
        QCOMPARE(provider->lastError(), said.isEmpty() ? std::optional<QString>() : std::optional<QString>(said));
    }

    // ---- Sessions --------------------------------------------------------------------

    void sessionEndEmptiesAllThree()
    {
        // Fills the registry's providers for one user, ends the session, checks that nothing of
        // that user remains, then signs in another laboratory through the same objects.
        QVERIFY(lab->signIn("tok", user(7)));
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"data", QJsonArray{patient(1, "Asha")}}});
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200,
                        QJsonObject{{"data", QJsonObject{{"doctors", QJsonArray{QJsonObject{{"id", 3}, {"name", "Dr. Rao"}}}}}}});
        StateRegistry &registry = StateRegistry::instance();
        PatientsProvider &patients = registry.patients();
        CatalogueProvider &catalogue = registry.catalogue();
        DoctorsProvider &doctors = registry.doctors();
        BookingProvider &booking = registry.booking();
        // The doctors are not waited for separately: they arrive in the wizard-data answer, so
        // they are there once the catalogue has loaded.
        QTRY_VERIFY(!patients.isLoading() && !catalogue.isLoading());
        QCOMPARE(patients.allPatients().size(), 1);
        QCOMPARE(doctors.doctors().size(), 1);
        // The last argument is the patient key, which must be gone after the session ends, along
        // with the name and the chosen tests.
        booking.setBeneficiary("Lane 1", 50, "Male", "Asha", "98450 00000", "1");
        TestModel test;
        test.id = 101;
        booking.toggleTest(test);
        BookingProvider &checkout = registry.checkout();
        checkout.setBeneficiary("Lane 2", std::nullopt, QString(), "Bala", "98450 11111");
        checkout.toggleTest(test);
        patients.setSearchQuery("as");

        // Sent directly, without a real sign-out. No event loop runs before the checks below, so
        // the providers must empty themselves during this call, not later.
        Q_EMIT registry.auth().sessionEnded();
        QVERIFY(patients.allPatients().isEmpty());
        QVERIFY(patients.searchQuery().isEmpty());
        QVERIFY(catalogue.tests().isEmpty() && doctors.doctors().isEmpty());
        QVERIFY(booking.selectedTests().isEmpty());
        QVERIFY(!booking.patientKey());
        QVERIFY(booking.patientName() != "Asha");
        // The checkout's order too.
        QVERIFY(checkout.selectedTests().isEmpty());
        QVERIFY(checkout.patientName().isEmpty());
        // The copies stay on disk, each under its own laboratory.
        QCOMPARE(StorageService::getCachedCatalog("cached_patients_lab_7"), arrayText({patient(1, "Asha")}));

        // Asked for again, they load afresh for whoever is signed in now.
        QVERIFY(lab->signIn("tok2", user(8)));
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"data", QJsonArray{patient(2, "Bala")}}});
        // The registry returns the same object for the new user, so references taken earlier stay
        // valid. The call also starts the reload, which is why the answer for Bala is registered
        // before it.
        QCOMPARE(&registry.patients(), &patients);
        QTRY_COMPARE(namesOf(patients.allPatients()), QStringList{"Bala"});
        QCOMPARE(StorageService::getCachedCatalog("cached_patients_lab_8"), arrayText({patient(2, "Bala")}));
    }

    // Follows a provider through a change from nobody to laboratory 7: asking the registry for it
    // again reloads when the user has changed, and does nothing when the user is the same.
    void providerMadeBeforeSignInReloadsForTheUser()
    {
        // Nobody signed in: the first load reads the copy of no laboratory.
        QVERIFY(StorageService::cacheCatalog("cached_patients_lab_0", arrayText({patient(4, "Walk-in")})));
        serveNoPatients();
        StateRegistry &registry = StateRegistry::instance();
        PatientsProvider &patients = registry.patients();
        QTRY_VERIFY(!patients.isLoading());
        QCOMPARE(namesOf(patients.allPatients()), QStringList{"Walk-in"});
        CatalogueProvider &catalogue = registry.catalogue();
        QTRY_VERIFY(!catalogue.isLoading());
        server().clearRequests();
        QCOMPARE(&registry.patients(), &patients);   // the same user: nothing more
        QCOMPARE(&registry.catalogue(), &catalogue);
        // Gives a wrongly started request 50 ms to reach the server; without the pause the count
        // could be 0 simply because it was read too early.
        QTest::qWait(50);
        QCOMPARE(server().requestCount(), 0);

        QVERIFY(lab->signIn("tok", user(7)));
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"data", QJsonArray{patient(1, "Asha")}}});
        // Called for its effect alone: the registry notices the new user, empties the list at once
        // and starts the load whose result is awaited below.
        registry.patients();
        QVERIFY(patients.allPatients().isEmpty());   // nothing of before shows meanwhile
        QTRY_COMPARE(namesOf(patients.allPatients()), QStringList{"Asha"});
        // The catalogue reloads when it is itself asked for, separately from the patients. The
        // requests were cleared before sign-in, so the one counted here belongs to the new user.
        registry.catalogue();
        QTRY_VERIFY(server().requests("GET", "/api/pathology/bookings/wizard-data").size() == 1);
    }
};

// Supplies a main function with a QCoreApplication, which gives the tests their event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestPatientsProvider)
#include "tst_patientsprovider.moc"
