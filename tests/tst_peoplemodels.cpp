/*
 * Checks how server JSON becomes staff, permission and doctor records, and what those records give
 * to edit forms, table rows, counts and JSON sent back. JSON text or objects go through the
 * fromJson readers, and the tests then compare the fields with what was sent. The rule tested
 * throughout is that absent or unusable input stays empty or not known, or makes the record
 * unreadable, instead of being filled with invented data. Staff records are read leniently, doctor
 * records strictly by kind, and the doctors listing is lenient about ids. The tests share no
 * state, so they can run alone or in any order.
 */
#include "models/DoctorModel.h"
#include "models/PermissionModel.h"
#include "models/StaffDraft.h"
#include "models/ListRoles.h"
#include "models/StaffModel.h"
#include "models/StaffRules.h"
#include "models/StaffTableModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Malformed text, or a top-level value that is no object, gives an empty object here and not an
// error. A typing slip in a row's JSON therefore acts like {} and can let a row that expects
// defaults pass for the wrong reason.
QJsonObject parse(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
// An empty optional becomes a null QJsonValue, which is what QJsonValue() in the data rows holds.
// One column can thus state both a value and "nothing was read", and 0 stays distinct from
// nothing.
QJsonValue orNone(const std::optional<qint64> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue orNone(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
} // namespace

// Qt Test finds the private slots through the meta-object and pairs each test with its data slot
// by name: staffIntegers_data fills the table, then staffIntegers runs once per row. Rename both
// together, and keep each QFETCH name and type equal to its addColumn.
class TestPeopleModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- Staff --------------------------------------------------------------------

    void staffFromServerList()
    {
        // Covers a full record with two permissions, the second without slug and description so
        // that the fallbacks are exercised next to a complete one.
        const auto staff = StaffModel::fromJson(parse(R"({
            "id": 17, "name": "Meera Iyer", "email": "meera@lab.test", "phone": "+91 98450 11223",
            "role": "pathology_staff", "status": "deactivated", "pathology_id": 4,
            "created_at": "2024-05-02T09:15:00.000000Z",
            "staff_permissions": [
                {"id": 1, "name": "Manage Tests", "slug": "manage_tests", "description": "Add and edit tests"},
                {"id": 2, "name": "View Reports"}
            ]})"));
        // QVERIFY returns from the test on failure, so this must come before any use of staff-> on
        // what may be an empty optional.
        QVERIFY(staff);
        QCOMPARE(staff->id, 17);
        QCOMPARE(staff->name, QStringLiteral("Meera Iyer"));
        // The value_or fallbacks differ from the expected values, so a field that was not read
        // fails the comparison instead of dereferencing an empty optional.
        QCOMPARE(staff->phone.value_or(""), QStringLiteral("+91 98450 11223"));
        QCOMPARE(staff->pathologyId.value_or(-1), 4);
        QCOMPARE(staff->createdAt.value_or(""), QStringLiteral("2024-05-02T09:15:00.000000Z"));
        QVERIFY(!staff->isActive());
        QCOMPARE(staff->permissions.size(), 2);
        QCOMPARE(staff->permissions[0].slug.value_or(""), QStringLiteral("manage_tests"));
        // With no slug sent, the name is taken over exactly as written: "View Reports", not
        // "view_reports".
        QCOMPARE(staff->permissions[1].slug.value_or(""), QStringLiteral("View Reports"));
        QVERIFY(!staff->permissions[1].description);
    }

    void staffDefaults()
    {
        // An empty object is still a readable staff record. Its id becomes 0 because the field is
        // a plain integer, whereas a doctor's id is optional and stays unset.
        const auto staff = StaffModel::fromJson({});
        QVERIFY(staff);
        QCOMPARE(staff->id, 0);
        // No name is made up ("Staff Member" once stood in for one).
        QCOMPARE(staff->name, QString());
        QCOMPARE(staff->email, QString());
        // No role is made up ("pathology_staff" once stood in for one).
        QCOMPARE(staff->role, QString());
        // No status is made up ("active" once stood in for one).
        QCOMPARE(staff->status, QString());
        QVERIFY(!staff->statusKnown());
        // These fields are optionals, so "not sent" can be told apart from an empty text or a 0.
        QVERIFY(!staff->phone && !staff->pathologyId && !staff->createdAt);
        QVERIFY(staff->permissions.isEmpty());

        // Null is as good as missing, and a number is taken in its text form.
        const auto nulls = StaffModel::fromJson(parse(R"({"name": null, "status": null, "email": 42, "role": null})"));
        QVERIFY(nulls);
        QCOMPARE(nulls->name, QString());
        QCOMPARE(nulls->role, QString());
        // The edit form opened from such an account holds no name and asks for one: no
        // made-up name is saved.
        for (const StaffModel &account : {*staff, *nulls}) {
            // Both accounts, one read from missing keys and one from nulls, must lead to the same
            // draft.
            const StaffDraft edit = StaffDraft::forEdit(account);
            QCOMPARE(edit.name, QString());
            QVERIFY(edit.fieldErrors().contains(StaffDraft::Field::name));
            // The account's role is empty, so saving the edit must leave the key out; an empty
            // role in the body would be a value that was never chosen.
            QVERIFY(!edit.toBody().contains("role"));
        }
        QCOMPARE(nulls->status, QString());
        QCOMPARE(nulls->email, QStringLiteral("42"));
    }

    // A new account is made with the role its form shows, and with none that no one chose.
    void staffRoleSentOnlyAsShown()
    {
        // The new-account form starts with a role already set, and that same value goes into the
        // body. Once it is cleared the key disappears altogether instead of being sent as "".
        StaffDraft add = StaffDraft::forNew();
        QCOMPARE(add.role, QStringLiteral("pathology_staff"));
        QCOMPARE(add.toBody().value("role"), QJsonValue("pathology_staff"));
        add.role.clear();
        QVERIFY(!add.toBody().contains("role"));
    }

    // The two fields share their parsing rules but differ in the fallback: an unusable id reads as
    // 0, an unusable pathology_id as no value. Neither makes the record unreadable.
    void staffIntegers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        // Held as a QJsonValue so that a row can write QJsonValue() for "no lab", matching what
        // orNone returns.
        QTest::addColumn<QJsonValue>("labId");
        QTest::newRow("numbers") << QByteArray(R"({"id": 5, "pathology_id": 3})") << qint64(5) << QJsonValue(3);
        QTest::newRow("texts") << QByteArray(R"({"id": "17", "pathology_id": "3"})") << qint64(17) << QJsonValue(3);
        // Blanks around digits are dropped before the conversion, so " 17 " reads as 17.
        QTest::newRow("blanks around text") << QByteArray(R"({"id": " 17 ", "pathology_id": " 3"})") << qint64(17) << QJsonValue(3);
        QTest::newRow("not numbers") << QByteArray(R"({"id": "abc", "pathology_id": "x"})") << qint64(0) << QJsonValue();
        QTest::newRow("empty texts") << QByteArray(R"({"id": "", "pathology_id": ""})") << qint64(0) << QJsonValue();
        // Text must be a plain integer. "3.0" is refused as text, although the JSON number 3.0 is
        // accepted further down.
        QTest::newRow("decimal text") << QByteArray(R"({"id": "12.00", "pathology_id": "3.0"})") << qint64(0) << QJsonValue();
        // A fraction is neither rounded nor cut off: 12.5 gives the fallback 0, not 12 or 13.
        QTest::newRow("real fraction") << QByteArray(R"({"id": 12.5, "pathology_id": 3.5})") << qint64(0) << QJsonValue();
        // Qt's JSON keeps no difference between 3.0 and 3 once decoded, so a whole value
        // written with a fraction reads as that integer.
        QTest::newRow("whole value with fraction") << QByteArray(R"({"id": 3.0, "pathology_id": 4.0})") << qint64(3) << QJsonValue(4);
        QTest::newRow("missing and null") << QByteArray(R"({"pathology_id": null})") << qint64(0) << QJsonValue();
        // true must not turn into 1, and an object is not searched for an id inside it.
        QTest::newRow("booleans and objects") << QByteArray(R"({"id": true, "pathology_id": {"id": 3}})") << qint64(0) << QJsonValue();
        // Both values lie beyond the qint64 maximum of 9223372036854775807. They count as unusable
        // and are not clamped to that maximum.
        QTest::newRow("too large") << QByteArray(R"({"id": "99999999999999999999", "pathology_id": 1e30})") << qint64(0) << QJsonValue();
    }
    void staffIntegers()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(QJsonValue, labId);
        const auto staff = StaffModel::fromJson(parse(json));
        QVERIFY(staff);
        QCOMPARE(staff->id, id);
        QCOMPARE(orNone(staff->pathologyId), labId);
    }

    // The list may come under staff_permissions, staffPermissions or permissions. A null moves the
    // search on to a later key, while the first value that is not null ends it, whatever its kind.
    void staffPermissionList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QStringList>("names");
        // Shared by several rows, which splice it in after an open key; the "}" added behind it
        // closes the object.
        const QByteArray two = R"([{"id": 1, "name": "A"}, {"id": 2, "name": "B"}])";
        QTest::newRow("first key null, last key a list")
            << QByteArray(R"({"staff_permissions": null, "permissions": )" + two + "}") << true << QStringList{"A", "B"};
        QTest::newRow("camel-case key") << QByteArray(R"({"staffPermissions": )" + two + "}") << true << QStringList{"A", "B"};
        // The lists are not merged: only X is read, and A and B under the later key are ignored.
        QTest::newRow("first key wins") << QByteArray(R"({"staff_permissions": [{"name": "X"}], "permissions": )" + two + "}")
                                        << true << QStringList{"X"};
        // The object is not null, so it is the value chosen. As it is no list it gives no
        // permissions, and the good list under the last key is not used in its place.
        QTest::newRow("object stops the search")
            << QByteArray(R"({"staff_permissions": {"a": 1}, "permissions": )" + two + "}") << true << QStringList();
        QTest::newRow("text stops the search") << QByteArray(R"({"staffPermissions": "all", "permissions": )" + two + "}")
                                               << true << QStringList();
        QTest::newRow("empty list") << QByteArray(R"({"staff_permissions": []})") << true << QStringList();
        // Here a list was found but an element is no object. That makes the whole staff record
        // unreadable, where a value that is no list at all merely gives an empty one.
        QTest::newRow("list of texts is unreadable") << QByteArray(R"({"permissions": ["manage_tests"]})") << false << QStringList();
        // The good entry A does not save the record: a partly read list would show an account with
        // fewer permissions than the server sent.
        QTest::newRow("one null in the list is unreadable")
            << QByteArray(R"({"permissions": [{"name": "A"}, null]})") << false << QStringList();
        QTest::newRow("nested list is unreadable") << QByteArray(R"({"staff_permissions": [[{"name": "A"}]]})") << false << QStringList();
    }
    void staffPermissionList()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QStringList, names);
        const auto staff = StaffModel::fromJson(parse(json));
        QCOMPARE(bool(staff), readable);
        // Rows that expect an unreadable record end here, since there is nothing to dereference;
        // their names column is then not looked at.
        if (!staff)
            return;
        QStringList got;
        for (const auto &p : staff->permissions)
            got << p.name;
        // Comparing the lists as a whole checks the order as well as the content.
        QCOMPARE(got, names);
    }

    // Letter case is ignored when deciding whether an account is active, but nothing else is
    // forgiven.
    void staffStatus_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << QJsonValue("active") << true;
        QTest::newRow("Active") << QJsonValue("Active") << true;
        QTest::newRow("ACTIVE") << QJsonValue("ACTIVE") << true;
        QTest::newRow("deactivated") << QJsonValue("deactivated") << false;
        QTest::newRow("inactive") << QJsonValue("inactive") << false;
        // Blanks are not trimmed from a status, unlike from the text form of an id, so " active"
        // is not active.
        QTest::newRow("padded") << QJsonValue(" active") << false;
        QTest::newRow("empty") << QJsonValue("") << false;
        // Not active does not mean deactivated: a null status is neither, as the next test checks
        // through the table, the counts and the filter.
        QTest::newRow("null is not known") << QJsonValue(QJsonValue::Null) << false;
    }
    void staffStatus()
    {
        QFETCH(QJsonValue, status);
        QFETCH(bool, active);
        const auto staff = StaffModel::fromJson({{"status", status}});
        QVERIFY(staff);
        QCOMPARE(staff->isActive(), active);
    }

    // An account whose status the server did not give reads "---", is counted and filtered
    // as neither active nor deactivated, and offers no switch.
    void staffStatusNotGiven_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("tone");
        // The keys of the switch offered on the row. The list also serves as the expectation for
        // the other checks: it is empty exactly in the rows where the status is not known.
        QTest::addColumn<QStringList>("chips");
        // Undefined marks a key to be left out of the JSON; it is not itself put into the object.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "---" << int(Tone::neutral) << QStringList();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "---" << int(Tone::neutral) << QStringList();
        QTest::newRow("active") << QJsonValue("active") << "Active" << int(Tone::success) << QStringList{"active"};
        QTest::newRow("deactivated") << QJsonValue("deactivated") << "Deactivated" << int(Tone::danger)
                                     << QStringList{"deactivated"};
    }
    void staffStatusNotGiven()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QString, shown);
        QFETCH(int, tone);
        QFETCH(QStringList, chips);
        QJsonObject json{{"id", 3}, {"name", "Ravi"}};
        if (!status.isUndefined())
            json.insert("status", status);
        // The same single account is then checked in four places that must agree on its status:
        // the table model, the counts, the filter and statusKnown().
        const auto staff = StaffModel::fromJson(json);
        QVERIFY(staff);
        StaffTableModel model;
        model.setRows({*staff});
        QCOMPARE(model.index(0, StaffTableModel::Status).data().toString(), shown);
        // The tone comes from the same cell as the text, under its own role, so both have to
        // change together when a status is added.
        QCOMPARE(int(model.index(0, StaffTableModel::Status).data(ListRoles::PillTone).value<Tone>()), tone);
        QCOMPARE(model.index(0, 0).data(ListRoles::ChipKeys).toStringList(), chips);
        const StaffRules::Counts counts = StaffRules::counts({*staff});
        // There is one account, so the sum is 1 when its status is known and 0 when not. For the
        // "null" row both counts are 0, matching an empty chip list; the account must not slip
        // into either count.
        QCOMPARE(counts.active + counts.deactivated, chips.size());
        // Filtering by "deactivated" keeps just the account that says so. Treating everything not
        // active as deactivated would return 1 for the "missing" and "null" rows and fail here.
        QCOMPARE(StaffRules::filtered({*staff}, QString(), "deactivated").size(), chips == QStringList{"deactivated"} ? 1 : 0);
        QCOMPARE(staff->statusKnown(), !chips.isEmpty());
    }

    // copyWith returns a changed copy and must leave its source alone, so the source is checked as
    // still active after the switch.
    void staffCopyWith()
    {
        const auto staff = StaffModel::fromJson(parse(R"({"id": 9, "name": "Ravi", "status": "active",
            "permissions": [{"id": 3, "name": "Billing"}]})"));
        QVERIFY(staff);
        const StaffModel switched = staff->copyWith(QStringLiteral("deactivated"));
        QVERIFY(!switched.isActive());
        QVERIFY(staff->isActive());
        // Built by hand from the source with just the status replaced. Comparing whole records
        // shows that id, name and permissions came across, which single-field checks could miss.
        StaffModel expected = *staff;
        expected.status = QStringLiteral("deactivated");
        QCOMPARE(switched, expected);
    }

    // Each row gives the JSON read and the complete JSON written back. The id is always written as
    // a number, and an unset slug or description is written as null instead of being left out.
    void permissionSlugAndJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("slug from name") << QByteArray(R"({"id": 2, "name": "Manage Tests"})")
                                        << QJsonObject{{"id", 2}, {"name", "Manage Tests"}, {"slug", "Manage Tests"}, {"description", QJsonValue::Null}};
        // Two conversions in one row: the text "7" is written back as the number 7, and a null
        // slug takes the name just as a missing one does.
        QTest::newRow("slug null falls to name") << QByteArray(R"({"id": "7", "name": "Billing", "slug": null})")
                                                 << QJsonObject{{"id", 7}, {"name", "Billing"}, {"slug", "Billing"}, {"description", QJsonValue::Null}};
        // With neither slug nor name there is nothing to fall back on, so the slug stays unset
        // while the plain name field becomes "".
        QTest::newRow("neither key") << QByteArray(R"({"description": "x"})")
                                     << QJsonObject{{"id", 0}, {"name", ""}, {"slug", QJsonValue::Null}, {"description", "x"}};
        // A slug that was sent is kept even though it differs from the name, and the number 5 is
        // taken as the text "5".
        QTest::newRow("own slug") << QByteArray(R"({"id": 1, "name": "Reports", "slug": "reports.view", "description": 5})")
                                  << QJsonObject{{"id", 1}, {"name", "Reports"}, {"slug", "reports.view"}, {"description", "5"}};
    }
    void permissionSlugAndJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QJsonObject, expected);
        const PermissionModel permission = PermissionModel::fromJson(parse(json));
        // After this, reading the output back must give an equal record, except in the "neither
        // key" row. There the output holds name "" and slug null, so a second reading would set
        // the slug to "" where it was unset before.
        QCOMPARE(permission.toJson(), expected);
        // Without a slug the name stands in for it on the way back, even an empty one.
        if (permission.slug)
            QCOMPARE(PermissionModel::fromJson(permission.toJson()), permission);
    }

    // ---- Doctors ------------------------------------------------------------------

    void doctorFromServer()
    {
        QJsonObject json = parse(R"({
            "id": 12, "name": "Dr. Kavita Rao", "specialization": "General Physician",
            "clinic": "Rao Family Clinic", "phone": "+91 90000 12345", "email": "kavita@clinic.test",
            "avatar_url": null,
            "commission_type": "flat", "commission_value": 150,
            "commissions_unpaid_sum_commission_amount": 450.5, "commissions_paid_sum_commission_amount": 1200,
            "commissions_count": 9, "rating": 4.5, "experience_years": 14, "consultation_fee": 700.0})");
        // avatar_url is null in the JSON above, so the picture has to come from this second key.
        json.insert("image", "https://cdn.lab.test/doctors/12.jpg");
        const auto doctor = DoctorModel::fromJson(json);
        QVERIFY(doctor);
        QCOMPARE(doctor->id.value_or(-1), 12);
        QCOMPARE(doctor->clinic.value_or(""), QStringLiteral("Rao Family Clinic"));
        QCOMPARE(doctor->image.value_or(""), QStringLiteral("https://cdn.lab.test/doctors/12.jpg"));
        QCOMPARE(doctor->commissionType, QStringLiteral("flat"));
        // The commission type decides where commission_value goes. With "flat", 150 is an amount
        // of money and the rate stays unset; with "percentage" the number is the rate.
        QCOMPARE(doctor->commissionAmount, Money::ofRupees(150));
        QVERIFY(!doctor->commissionRate);
        QCOMPARE(doctor->unpaidCommission.rupeesIfKnown(), std::optional<double>(450.5));
        QCOMPARE(doctor->paidCommission.rupeesIfKnown(), std::optional<double>(1200.0));
        // No bookings_count was sent, so the figure comes from commissions_count.
        QCOMPARE(doctor->bookingsCount, 9);
        QCOMPARE(doctor->rating, 4.5);
        QCOMPARE(doctor->experienceYears, qint64(14));
        QCOMPARE(doctor->consultationFee, Money::ofRupees(700));
    }

    void doctorEmptyObject()
    {
        const auto doctor = DoctorModel::fromJson({});
        // An empty object is readable for doctors too; strictness applies to values of the wrong
        // kind, not to absent ones.
        QVERIFY(doctor);
        // No id and no contact data are made up.
        QVERIFY(!doctor->id);
        QVERIFY(!doctor->clinic);
        // The phone is a plain text and so comes out empty, while clinic, email and image are
        // optionals and come out unset.
        QCOMPARE(doctor->phone, QString());
        QVERIFY(!doctor->email);
        QVERIFY(!doctor->image);
        // Nor a name or specialization ("Dr. Specialist", "Pathologist" once stood in).
        QCOMPARE(doctor->name, QString());
        QCOMPARE(doctor->specialization, QString());
        // The type is the one text here that does get a default. A commission_value sent without a
        // type is therefore read as a rate.
        QCOMPARE(doctor->commissionType, QStringLiteral("percentage"));
        QVERIFY(!doctor->commissionRate);
        QVERIFY(!doctor->commissionAmount.known());
        QVERIFY(!doctor->unpaidCommission.known());
        QVERIFY(!doctor->paidCommission.known());
        // A count is a plain number, so an unknown count cannot be told from none; the money
        // figures below keep that difference through known().
        QCOMPARE(doctor->bookingsCount, 0);
        QVERIFY(!doctor->rating);
        QVERIFY(!doctor->experienceYears);
        QVERIFY(!doctor->consultationFee.known());

        const auto nulls = DoctorModel::fromJson(parse(R"({"id": null, "name": null, "specialization": null, "clinic": null,
            "phone": null, "rating": null})"));
        QVERIFY(nulls);
        // Comparing whole records shows that null and missing are the same for these keys, with no
        // field left holding some other trace of the null.
        QCOMPARE(*nulls, *doctor);
    }

    // A value of the wrong kind in an id, text or count field makes the whole doctor unreadable.
    // Staff records differ: there an id of "5" would read as 5 and a numeric email as text.
    void doctorTypedFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("id as text") << QByteArray(R"({"id": "5"})") << false;
        QTest::newRow("id with a real fraction") << QByteArray(R"({"id": 5.5})") << false;
        QTest::newRow("name as number") << QByteArray(R"({"name": 7})") << false;
        QTest::newRow("phone as number") << QByteArray(R"({"phone": 9876543210})") << false;
        QTest::newRow("email as object") << QByteArray(R"({"email": {"a": 1}})") << false;
        QTest::newRow("clinic as list") << QByteArray(R"({"clinic": []})") << false;
        // false is not null, so avatar_url is the key chosen and its wrong kind fails the record.
        // The good text under image does not rescue it.
        QTest::newRow("avatar as boolean") << QByteArray(R"({"avatar_url": false, "image": "x.jpg"})") << false;
        // The fallback key is held to the same kind check as the first one.
        QTest::newRow("image as number under second key") << QByteArray(R"({"image": 3})") << false;
        QTest::newRow("commission type as number") << QByteArray(R"({"commission_type": 1})") << false;
        QTest::newRow("bookings count as text") << QByteArray(R"({"bookings_count": "4"})") << false;
        QTest::newRow("commissions count as text") << QByteArray(R"({"commissions_count": "4"})") << false;
        QTest::newRow("experience as text") << QByteArray(R"({"experience_years": "8"})") << false;
        // Past 2^53 a number is no longer the one written, and a fraction is no count: the
        // record cannot be read, as for a count of the wrong kind.
        QTest::newRow("bookings count 9.3e18") << QByteArray(R"({"bookings_count": 9.3e18})") << false;
        // This value and its positive twin lie just outside the qint64 range of about 9.22e18
        // either way. Casting such a double to an integer is undefined in C++, so the range has to
        // be tested before any cast.
        QTest::newRow("bookings count -9.3e18") << QByteArray(R"({"bookings_count": -9.3e18})") << false;
        QTest::newRow("commissions count 1e308") << QByteArray(R"({"commissions_count": 1e308})") << false;
        QTest::newRow("bookings count 1.5") << QByteArray(R"({"bookings_count": 1.5})") << false;
        // The number fields read a text as not known instead of failing.
        QTest::newRow("commission value as text") << QByteArray(R"({"commission_value": "15"})") << true;
        QTest::newRow("rating as text") << QByteArray(R"({"rating": "4.2", "consultation_fee": "300"})") << true;
        QTest::newRow("unpaid as text") << QByteArray(R"({"unpaid_commission": "250.00"})") << true;
    }
    void doctorTypedFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const auto doctor = DoctorModel::fromJson(parse(json));
        QCOMPARE(bool(doctor), readable);
        if (doctor) {
            // These four hold for every readable row: the figures a row names were sent as text,
            // and those it does not name were not sent at all.
            QVERIFY(!doctor->commissionRate);
            QVERIFY(!doctor->rating);
            QVERIFY(!doctor->consultationFee.known());
            QVERIFY(!doctor->unpaidCommission.known());
        }
    }

    // Each figure the server may leave out: missing, of another kind, or given.
    void doctorFiguresGiven_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<double>>("commission");
        QTest::addColumn<std::optional<double>>("rating");
        QTest::addColumn<std::optional<qint64>>("experience");
        QTest::addColumn<std::optional<double>>("fee");
        QTest::newRow("missing") << QByteArray("{}") << std::optional<double>() << std::optional<double>()
                                 << std::optional<qint64>() << std::optional<double>();
        QTest::newRow("null") << QByteArray(R"({"commission_value": null, "rating": null, "experience_years": null,
                                               "consultation_fee": null})")
                              << std::optional<double>() << std::optional<double>() << std::optional<qint64>()
                              << std::optional<double>();
        // experience_years is left out of this row on purpose of the expectation: a text there
        // would make the record unreadable, while the three figures given here just read as not
        // known.
        QTest::newRow("unreadable") << QByteArray(R"({"commission_value": "ten", "rating": true, "consultation_fee": [1]})")
                                    << std::optional<double>() << std::optional<double>() << std::optional<qint64>()
                                    << std::optional<double>();
        QTest::newRow("given") << QByteArray(R"({"commission_value": 12.5, "rating": 4.2, "experience_years": 3,
                                                "consultation_fee": 350})")
                               << std::optional<double>(12.5) << std::optional<double>(4.2) << std::optional<qint64>(3)
                               << std::optional<double>(350);
        // 0 is a real answer from the server and must stay apart from "not known", so the expected
        // optional holds 0 and is not empty.
        QTest::newRow("zero given") << QByteArray(R"({"commission_value": 0})") << std::optional<double>(0)
                                    << std::optional<double>() << std::optional<qint64>() << std::optional<double>();
        // A fee is money: below 0 it is no amount anyone charges.
        QTest::newRow("negative fee") << QByteArray(R"({"consultation_fee": -350})") << std::optional<double>()
                                      << std::optional<double>() << std::optional<qint64>() << std::optional<double>();
    }
    void doctorFiguresGiven()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<double>, commission);
        QFETCH(std::optional<double>, rating);
        QFETCH(std::optional<qint64>, experience);
        QFETCH(std::optional<double>, fee);
        // The full reader and the listing reader must treat these figures alike, so each row runs
        // through both.
        for (const bool listing : {false, true}) {
            const auto doctor = listing ? DoctorModel::fromListingJson(parse(json)) : DoctorModel::fromJson(parse(json));
            QVERIFY(doctor);
            // No row sends a commission type, so the default "percentage" applies and the value is
            // looked for in the rate.
            QCOMPARE(doctor->commissionRate, commission);
            QCOMPARE(doctor->rating, rating);
            QCOMPARE(doctor->experienceYears, experience);
            // An empty optional gives an unknown amount, so rows without a usable fee compare
            // unknown with unknown.
            QCOMPARE(doctor->consultationFee, Money::ofRupees(fee));
            // Not known is written back as null, never as a rate.
            QCOMPARE(doctor->toJson().value("commission_value"),
                     commission ? QJsonValue(*commission) : QJsonValue(QJsonValue::Null));
        }
    }

    void doctorCommissionKeys_data()
    {
        using D = std::optional<double>;
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<D>("unpaid");
        QTest::addColumn<D>("paid");
        QTest::addColumn<qint64>("bookings");
        // For the owed and paid sums a value of the wrong kind is passed over and the next key
        // tried: "250.00" is skipped and the number 250 taken. The image keys behave differently,
        // where a wrong kind ends in failure.
        QTest::newRow("text first, number second")
            << QByteArray(R"({"unpaid_commission": "250.00", "commissions_unpaid_sum_commission_amount": 250,
                             "paid_commission": "x", "commissions_paid_sum_commission_amount": 80.5})")
            << D(250.0) << D(80.5) << qint64(0);
        QTest::newRow("both texts") << QByteArray(R"({"unpaid_commission": "250", "commissions_unpaid_sum_commission_amount": "250"})")
                                    << D() << D() << qint64(0);
        // When both keys hold usable numbers the first is taken, 10 and not 20, and the two are
        // not added up. The same goes for the counts, 3 and not 7.
        QTest::newRow("first key wins") << QByteArray(R"({"unpaid_commission": 10, "commissions_unpaid_sum_commission_amount": 20,
                                                         "bookings_count": 3, "commissions_count": 7})")
                                        << D(10.0) << D() << qint64(3);
        QTest::newRow("null count falls to second") << QByteArray(R"({"bookings_count": null, "commissions_count": 7})")
                                                    << D() << D() << qint64(7);
        // A whole number that is no count of anything is not known: none shown.
        QTest::newRow("negative count") << QByteArray(R"({"bookings_count": -4})") << D() << D() << qint64(0);
        // 2147483648 is one more than the largest accepted count. The record stays readable and
        // the count reads as 0, unlike a fraction or a number past 2^53, which makes the record
        // unreadable.
        QTest::newRow("count past 2^31 - 1") << QByteArray(R"({"bookings_count": 2147483648})") << D() << D() << qint64(0);
        // 1e15 is below 2^53, about 9.007e15, so it is still an exact whole number and falls under
        // the softer rule: count 0, record kept.
        QTest::newRow("count 1e15") << QByteArray(R"({"commissions_count": 1e15})") << D() << D() << qint64(0);
        // The owed and paid figures: a number, or not known, never a 0 in place of one.
        QTest::newRow("figures missing") << QByteArray("{}") << D() << D() << qint64(0);
        QTest::newRow("figures null") << QByteArray(R"({"unpaid_commission": null, "paid_commission": null})") << D() << D()
                                      << qint64(0);
        QTest::newRow("figures unreadable") << QByteArray(R"({"unpaid_commission": "abc", "paid_commission": "abc"})") << D()
                                            << D() << qint64(0);
        QTest::newRow("figures given") << QByteArray(R"({"unpaid_commission": 450.5, "paid_commission": 1200})") << D(450.5)
                                       << D(1200.0) << qint64(0);
        QTest::newRow("figures given as 0") << QByteArray(R"({"unpaid_commission": 0, "paid_commission": 0})") << D(0.0)
                                            << D(0.0) << qint64(0);
        // Money is held in paise, and an owed or paid figure below 0 is not known.
        QTest::newRow("figures in paise") << QByteArray(R"({"unpaid_commission": 450.499, "paid_commission": 0.004})")
                                          << D(450.5) << D(0.0) << qint64(0);
        // A negative sum is dropped to not known and not clamped to 0, because 0 would claim that
        // nothing is owed.
        QTest::newRow("negative figures not known")
            << QByteArray(R"({"unpaid_commission": -50, "paid_commission": -0.5})") << D() << D() << qint64(0);
    }
    void doctorCommissionKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<double>, unpaid);
        QFETCH(std::optional<double>, paid);
        QFETCH(qint64, bookings);
        const auto doctor = DoctorModel::fromJson(parse(json));
        QVERIFY(doctor);
        // The figure comes back from whole paise: 450.499 rupees is 45049.9 paise, rounded to
        // 45050, hence 450.5. Likewise 0.004 rupees is 0.4 paise and becomes a known 0.
        QCOMPARE(doctor->unpaidCommission.rupeesIfKnown(), unpaid);
        QCOMPARE(doctor->paidCommission.rupeesIfKnown(), paid);
        QCOMPARE(doctor->bookingsCount, bookings);
    }

    void doctorImageKeys_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QJsonValue>("image");
        QTest::newRow("avatar wins") << QJsonObject{{"avatar_url", "https://a/1.png"}, {"image", "/storage/d/1.png"}}
                                     << QJsonValue("https://a/1.png");
        // Null counts as not sent, so the search goes on to image; an avatar_url with a text in it
        // would have ended it.
        QTest::newRow("null avatar gives image") << QJsonObject{{"avatar_url", QJsonValue::Null}, {"image", "https://a/2.png"}}
                                                 << QJsonValue("https://a/2.png");
        QTest::newRow("neither") << QJsonObject{{"avatar_url", QJsonValue::Null}} << QJsonValue();
    }
    void doctorImageKeys()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QJsonValue, image);
        const auto doctor = DoctorModel::fromJson(json);
        QVERIFY(doctor);
        // orNone turns an unset image into null, which the "neither" row expects.
        QCOMPARE(orNone(doctor->image), image);
    }

    // The doctors list shown to patients: an id that is no whole number costs the id, not
    // the doctor, and no stand-in name, specialization or rating is shown as the doctor's.
    void doctorListingIds_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<std::optional<qint64>>("read");
        QTest::newRow("number") << QJsonValue(12) << std::optional<qint64>(12);
        // The listing reader accepts digits in text, where fromJson refuses the whole doctor for
        // the same id.
        QTest::newRow("digits in text") << QJsonValue("12") << std::optional<qint64>(12);
        QTest::newRow("word") << QJsonValue("doc-12") << std::optional<qint64>();
        // 1.5 leaves the id unset instead of being cut to 1, which could point at another doctor.
        QTest::newRow("fraction") << QJsonValue(1.5) << std::optional<qint64>();
        QTest::newRow("object") << QJsonValue(QJsonObject{{"v", 1}}) << std::optional<qint64>();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<qint64>();
    }
    void doctorListingIds()
    {
        QFETCH(QJsonValue, id);
        QFETCH(std::optional<qint64>, read);
        const auto doctor = DoctorModel::fromListingJson(QJsonObject{{"id", id}, {"name", "Dr. A"}, {"phone", "1"}});
        // Must hold for each row, including those with an unusable id: the doctor stays in the
        // list without one.
        QVERIFY(doctor);
        QCOMPARE(doctor->id, read);
        QCOMPARE(doctor->name, QStringLiteral("Dr. A"));
        QVERIFY(!doctor->rating);
        QVERIFY(!doctor->email);   // no contact data appears from nowhere
    }

    void doctorListingShowsOnlyWhatWasSent()
    {
        // Just an id is enough for a listing entry, and the rest stays empty.
        const auto bare = DoctorModel::fromListingJson(QJsonObject{{"id", 3}});
        QVERIFY(bare);
        QCOMPARE(bare->name, QString());
        QCOMPARE(bare->specialization, QString());
        QVERIFY(!bare->rating);

        const auto rated = DoctorModel::fromListingJson(QJsonObject{{"name", "Dr. B"}, {"specialization", "Diabetologist"},
                                                                    {"rating", 5}});
        QVERIFY(rated);
        QCOMPARE(rated->specialization, QStringLiteral("Diabetologist"));
        // The whole number 5 is read as the rating 5.0; a rating need not be written with a
        // fraction.
        QCOMPARE(rated->rating, 5.0);
        // A rating as text is no rating; a name of the wrong kind fails as in fromJson.
        QVERIFY(!DoctorModel::fromListingJson(QJsonObject{{"rating", "4.2"}})->rating);
        // The listing's leniency covers the id but not the texts: a numeric name still makes the
        // entry unreadable.
        QVERIFY(!DoctorModel::fromListingJson(QJsonObject{{"name", 5}}));
    }

    void doctorToJson()
    {
        const auto doctor = DoctorModel::fromJson(parse(R"({"id": 4, "name": "Dr. N", "phone": "+91 91234 56789",
            "image": "/storage/d/4.jpg", "commission_type": "flat", "commission_value": 200, "rating": 3,
            "bookings_count": 5})"));
        QVERIFY(doctor);
        // No specialization was read: none is written ("Pathologist" once was).
        const QJsonObject expected{{"id", 4}, {"name", "Dr. N"}, {"specialization", ""},
                                   {"clinic", QJsonValue::Null}, {"phone", "+91 91234 56789"},
                                   {"email", QJsonValue::Null}, {"image", "/storage/d/4.jpg"},
                                   {"commission_type", "flat"}, {"commission_value", 200}};
        // Comparing the whole object also pins down which keys are written. Rating and
        // bookings_count were read above but do not appear here, so a key added to toJson fails
        // this check until it is listed. The flat amount goes back under commission_value as 200.
        QCOMPARE(doctor->toJson(), expected);
        // An unset id is written as null; writing 0 would look like a real id to whoever reads the
        // JSON.
        QCOMPARE(DoctorModel::fromJson({})->toJson().value("id"), QJsonValue(QJsonValue::Null));
    }
};

// Starts a QCoreApplication without any GUI, so tests added here must not need widgets, pixmaps or
// fonts. The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp;
// without it the meta-object code is not built in and linking fails.
QTEST_GUILESS_MAIN(TestPeopleModels)
#include "tst_peoplemodels.moc"
