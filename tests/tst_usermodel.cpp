/*
 * Checks how a user's JSON record is read into a UserModel, written back and read again. JSON from
 * a row or literal goes to UserModel::fromJson, whose result converts to false when the record
 * cannot be read; the tests check that before they look at a field. Two rules run through the
 * rows: a value that was not sent stays unknown instead of getting a default, and a value of the
 * wrong kind usually fails the whole record, with age as the lenient exception. Slots come in
 * pairs: Qt Test runs a slot once for each row that its namesake ending in _data adds.
 */
#include "config/ApiConfig.h"
#include "models/UserModel.h"

#include <QJsonDocument>
#include <QTest>

class TestUserModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reading_data()
    {
        // The column names here must match the QFETCH names in reading(), and each row must stream
        // its values in this order and with these types, or the run aborts.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QJsonValue>("age");
        QTest::addColumn<QJsonValue>("labId");
        QTest::addColumn<QString>("labName");

        // The permissions list mixes text with a number on purpose: a stray entry must not make
        // the record unreadable.
        QTest::newRow("full") << QByteArray(R"({"id":4,"name":"Dr A","email":"a@x","role":"admin","pathology_id":11,"pathology":{"name":"City Lab"},"age":41,"permissions":["reports",3]})")
                              << true << QJsonValue(41) << QJsonValue(11) << "City Lab";
        // No age is made up where none was sent.
        QTest::newRow("defaults") << QByteArray("{}") << true << QJsonValue() << QJsonValue() << "";
        // Age is the lenient field: "35" sent as text is read as 35, while text that is no number,
        // or null, leaves the age unknown and the record still readable.
        QTest::newRow("age as whole text") << QByteArray(R"({"age":"35"})") << true << QJsonValue(35) << QJsonValue() << "";
        QTest::newRow("age not a number") << QByteArray(R"({"age":"thirty"})") << true << QJsonValue() << QJsonValue() << "";
        QTest::newRow("age null") << QByteArray(R"({"age":null})") << true << QJsonValue() << QJsonValue() << "";
        // The flat pathology_name is taken before the name nested in pathology, so "A" is expected
        // here and not "B".
        QTest::newRow("name wins over pathology name") << QByteArray(R"({"pathology_name":"A","pathology":{"name":"B"}})")
                                                       << true << QJsonValue() << QJsonValue() << "A";
        // In the rows that expect false, the last three values are only fillers: reading() returns
        // before it compares them.
        QTest::newRow("id as text fails") << QByteArray(R"({"id":"4"})") << false << QJsonValue() << QJsonValue() << "";
        QTest::newRow("lab id as text fails") << QByteArray(R"({"pathology_id":"4"})") << false << QJsonValue() << QJsonValue() << "";
        QTest::newRow("name as number fails") << QByteArray(R"({"name":5})") << false << QJsonValue() << QJsonValue() << "";
        QTest::newRow("permissions not a list fails") << QByteArray(R"({"permissions":"all"})") << false << QJsonValue() << QJsonValue() << "";
        QTest::newRow("fractional id fails") << QByteArray(R"({"id":4.5})") << false << QJsonValue() << QJsonValue() << "";
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QJsonValue, age);
        QFETCH(QJsonValue, labId);
        QFETCH(QString, labName);
        // Text that is not valid JSON gives an empty object here, so a typing slip in a row would
        // be read like the "{}" row, as a readable record.
        const auto user = UserModel::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(bool(user), readable);
        if (!user)
            return;
        // An age that is not known is turned into a JSON null, which is what QJsonValue() in the
        // rows stands for; an age of 0 would still differ from it.
        QCOMPARE(user->age ? QJsonValue(*user->age) : QJsonValue(), age);
        QCOMPARE(user->pathologyId ? QJsonValue(*user->pathologyId) : QJsonValue(), labId);
        // A missing lab name and an empty one compare alike here, so rows without a lab can simply
        // expect "".
        QCOMPARE(user->pathologyName.value_or(QString()), labName);
    }

    // Counts shown on the profile. A whole number that is no count of anything (below 0,
    // past 2^31 - 1) is not known and shows none; past 2^53 or with a fraction the value is
    // no whole number and the record cannot be read, as for a count sent as text.
    void counts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        // The rows wrap their numbers in qint64() because Qt Test wants the exact column type; a
        // plain int would stop the run.
        QTest::addColumn<qint64>("bookings");
        QTest::addColumn<qint64>("verified");
        QTest::newRow("counts") << QByteArray(R"({"bookings_count":3,"verified_reports_count":5})") << true << qint64(3) << qint64(5);
        // 2147483647 is 2^31 - 1, the last count that is kept; the row for 2147483648 below
        // expects 0. The count left out here reads as 0 too.
        QTest::newRow("largest") << QByteArray(R"({"bookings_count":2147483647})") << true << qint64(2147483647) << qint64(0);
        // One bad count does not spoil the other: -4 shows as 0 while the 5 beside it is kept.
        QTest::newRow("negative") << QByteArray(R"({"bookings_count":-4,"verified_reports_count":5})") << true << qint64(0) << qint64(5);
        QTest::newRow("past 2^31 - 1") << QByteArray(R"({"verified_reports_count":2147483648})") << true << qint64(0) << qint64(0);
        // 1e15 is past the count limit but below 2^53 (about 9.007e15), so it is still a whole
        // number: the record is read and the count is 0.
        QTest::newRow("1e15") << QByteArray(R"({"bookings_count":1e15})") << true << qint64(0) << qint64(0);
        // 9.3e18 is also beyond what a qint64 holds (about 9.22e18), so this row and its negative
        // twin cover values that could not even be converted.
        QTest::newRow("9.3e18") << QByteArray(R"({"bookings_count":9.3e18})") << false << qint64(0) << qint64(0);
        QTest::newRow("-9.3e18") << QByteArray(R"({"verified_reports_count":-9.3e18})") << false << qint64(0) << qint64(0);
        QTest::newRow("1e308") << QByteArray(R"({"bookings_count":1e308})") << false << qint64(0) << qint64(0);
        QTest::newRow("1.5") << QByteArray(R"({"verified_reports_count":1.5})") << false << qint64(0) << qint64(0);
        QTest::newRow("as text") << QByteArray(R"({"bookings_count":"3"})") << false << qint64(0) << qint64(0);
    }
    void counts()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(qint64, bookings);
        QFETCH(qint64, verified);
        const auto user = UserModel::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(bool(user), readable);
        if (!user)
            return;
        QCOMPARE(user->bookingsCount, bookings);
        QCOMPARE(user->verifiedReportsCount, verified);
    }

    void defaultsAndRoundTrip()
    {
        // The lab comes under pathology_data here, not pathology as in reading_data(), and must
        // still be found through user->pathology.
        const auto user = UserModel::fromJson(QJsonDocument::fromJson(
            R"({"id":4,"name":"Dr A","pathology_id":11,"pathology_data":{"name":"City Lab","id":11},"age":"x","permissions":["a","b"]})").object());
        // QVERIFY leaves the slot on failure, which keeps the dereferences below from touching an
        // empty result.
        QVERIFY(user);
        QCOMPARE(user->name, QStringLiteral("Dr A"));
        // No role is made up: "patient" once stood in for one, and made a laboratory's user
        // a patient on the role line.
        QCOMPARE(user->role, QString());
        QVERIFY(!user->gender);   // none sent, none made up
        QVERIFY(!user->bloodGroup);
        // A key that is absent would give Undefined, which is not equal to Null, so this also
        // proves that blood_group is written out as an explicit null.
        QCOMPARE(user->toJson().value("blood_group"), QJsonValue(QJsonValue::Null));
        QVERIFY(!user->age);
        QCOMPARE(user->pathology->value("name").toString(), QStringLiteral("City Lab"));

        // Reading the written form back must give an equal user, so a field that takes part in the
        // comparison has to be written under a key and in a form that fromJson accepts.
        const auto back = UserModel::fromJson(user->toJson());
        QVERIFY(back);
        QCOMPARE(*back, *user);
        QCOMPARE(user->toJson().value("profile_photo"), QJsonValue(QJsonValue::Null));
    }

    // A name or role the server did not give is not known: never "User" or "patient", and
    // the stored copy keeps it not given.
    void nameAndRoleNotGiven_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::newRow("missing") << QByteArray(R"({"id":1})") << "" << "";
        QTest::newRow("null") << QByteArray(R"({"id":1,"name":null,"role":null})") << "" << "";
        QTest::newRow("given") << QByteArray(R"({"id":1,"name":"Asha","role":"admin"})") << "Asha" << "admin";
    }
    void nameAndRoleNotGiven()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QFETCH(QString, role);
        const auto user = UserModel::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(user);
        QCOMPARE(user->name, name);
        QCOMPARE(user->role, role);
        const QJsonObject stored = user->toJson();
        // An empty name is expected as null in the stored copy, not as "", and the same holds for
        // the role. Reading that copy back then takes the path of the "null" row.
        QCOMPARE(stored.value("name"), name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name));
        QCOMPARE(stored.value("role"), role.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(role));
        const auto back = UserModel::fromJson(stored);
        QVERIFY(back);
        QCOMPARE(*back, *user);
    }

    // No blood group is made up: none sent reads none, and none is written or read back.
    void bloodGroup_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("group");   // "<none>" for none
        QTest::newRow("missing") << QByteArray(R"({"id":1})") << true << "<none>";
        QTest::newRow("null") << QByteArray(R"({"id":1,"blood_group":null})") << true << "<none>";
        // Unlike an unreadable age, a blood group sent as a number fails the whole record.
        QTest::newRow("of another kind") << QByteArray(R"({"id":1,"blood_group":7})") << false << "<none>";
        QTest::newRow("given") << QByteArray(R"({"id":1,"blood_group":"B-"})") << true << "B-";
    }
    void bloodGroup()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, group);
        const auto user = UserModel::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(bool(user), readable);
        if (!user)
            return;
        QCOMPARE(user->bloodGroup.value_or("<none>"), group);
        const auto back = UserModel::fromJson(user->toJson());
        QVERIFY(back);
        QCOMPARE(back->bloodGroup, user->bloodGroup);
    }

    void resolvedProfilePhoto_data()
    {
        QTest::addColumn<QJsonValue>("photo");
        QTest::addColumn<QString>("expected");
        // QJsonValue() is null and not undefined, so this row puts an explicit null under
        // profile_photo.
        QTest::newRow("none") << QJsonValue() << "<none>";
        QTest::newRow("empty") << QJsonValue("") << "<none>";
        QTest::newRow("absolute") << QJsonValue("https://cdn/x.jpg") << "https://cdn/x.jpg";
        QTest::newRow("data") << QJsonValue("data:image/png;base64,AA") << "data:image/png;base64,AA";
        // The base address set in the test ends in /api; the expected result drops that part and
        // joins the storage path to the host with one slash, whether or not the path brings its
        // own.
        QTest::newRow("storage/") << QJsonValue("storage/p/1.jpg") << "https://lab.example.org/storage/p/1.jpg";
        QTest::newRow("/storage") << QJsonValue("/storage/p/1.jpg") << "https://lab.example.org/storage/p/1.jpg";
        // Only storage paths get the host: another relative path comes back unchanged.
        QTest::newRow("other relative") << QJsonValue("photos/1.jpg") << "photos/1.jpg";
    }
    void resolvedProfilePhoto()
    {
        QFETCH(QJsonValue, photo);
        QFETCH(QString, expected);
        // Set before the photo is resolved, because the host expected in the storage rows comes
        // from this base address.
        ApiConfig::setBaseUrlForTesting("https://lab.example.org/api");
        QJsonObject json;
        if (!photo.isUndefined())
            json.insert("profile_photo", photo);
        const auto user = UserModel::fromJson(json);
        QVERIFY(user);
        QCOMPARE(user->resolvedProfilePhoto().value_or("<none>"), expected);
    }
};

// Runs without a GUI application, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestUserModel)
#include "tst_usermodel.moc"
