/*
 * Turns patient records between the server's JSON and PatientItem, and builds the body an edit
 * sends. A whole list is read by calling PatientItem::fromJson() on its elements, and a single
 * unreadable patient refuses the list. The id is kept as the JSON value that came, so whether it
 * can name a server record is worked out by serverKey() and hasServerKey(), which must agree.
 */
#include "models/PatientItem.h"

#include "models/FieldRead.h"
#include "models/RecordId.h"

#include <QJsonDocument>

bool PatientItem::hasServerId() const { return !FieldRead::isMissing(id); }

std::optional<QString> PatientItem::serverKey() const
{
    if (!hasServerId())
        return std::nullopt;
    // A number names a patient only as a whole number above 0 (RecordId), as a number and
    // as the text of one; any other text is the server's own key.
    if (id.isDouble()) {
        // A fraction such as 7.5 gives no whole number and so no key, rather than being rounded to
        // another patient's id.
        const std::optional<qint64> whole = FieldRead::strictInteger(id);
        if (!whole || !RecordId::usable(*whole))
            return std::nullopt;
        return QString::number(*whole);
    }
    const QString key = FieldRead::textOf(id);
    bool number = false;
    // Text that parses is held to the number rule, so "0" and "-5" give no key; text that does not
    // parse, such as "a12", is returned as it stands.
    const qint64 value = key.toLongLong(&number);
    if (key.isEmpty() || (number && !RecordId::usable(value)))
        return std::nullopt;
    return key;
}

bool PatientItem::hasServerKey() const
{
    // This repeats the numeric branch of serverKey() without building a string. Change the two
    // together, or a row could count as having a key that serverKey() does not give.
    if (id.isDouble()) {
        const std::optional<qint64> whole = FieldRead::strictInteger(id);
        return whole && RecordId::usable(*whole);
    }
    return serverKey().has_value();
}

std::optional<PatientItem> PatientItem::fromJson(const QJsonObject &json)
{
    FieldRead::Exact read(json);
    PatientItem p;
    p.id = read.value("id");
    // A null id becomes undefined, the same as a missing one, so that two patients without an id
    // compare equal under operator==.
    if (p.id.isNull())
        p.id = QJsonValue(QJsonValue::Undefined);
    // The id has to be read before this, because the fallback is built from it: id 7 without a
    // "patient_id_str" is shown as "PAT-7".
    if (const auto text = read.text({"patient_id_str"}))
        p.patientIdStr = *text;
    else if (p.hasServerId())
        p.patientIdStr = QStringLiteral("PAT-") + FieldRead::textOf(p.id);
    p.name = read.text({"name"}).value_or(QString());

    // Ages arrive as numbers or as text; anything that is no whole number is not known,
    // without refusing the patient.
    const QJsonValue age = read.value("age");
    if (!FieldRead::isMissing(age)) {
        if (const auto whole = FieldRead::strictInteger(age)) {
            p.age = *whole;
        } else {
            // Whatever is no strict whole number gets a second try as text in base 10; "35 yrs"
            // leaves ok false and the age stays none.
            bool ok = false;
            const qint64 parsed = FieldRead::textOf(age).toLongLong(&ok, 10);
            if (ok)
                p.age = parsed;
        }
    }

    if (const auto text = read.text({"gender"}))
        p.gender = *text;
    if (const auto text = read.text({"phone"}))
        p.phone = *text;
    p.email = read.text({"email"});
    p.bloodGroup = read.text({"blood_group"});
    p.totalTests = read.integer({"bookings_count", "total_tests"});
    p.address = read.text({"address"});
    p.history = read.text({"medical_history", "history"});
    p.createdAt = FieldRead::textForm(read.value("created_at"));
    // Asked once after the last read, because value_or() and the optional fields above do not tell
    // a refused value from an absent one.
    if (read.failed())
        return std::nullopt;
    return p;
}

QJsonObject PatientItem::toJson() const
{
    const auto orNull = [](const std::optional<QString> &text) {
        return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
    };
    // Where fromJson() takes either of two names, the one written here ("total_tests", "history")
    // is among them, so the count and the notes can be read back. Without a server id the display
    // id stands under "id", or null when there is none either.
    return QJsonObject{
        {QStringLiteral("id"), hasServerId() ? id : orNull(patientIdStr)},
        {QStringLiteral("patient_id_str"), orNull(patientIdStr)},
        {QStringLiteral("name"), name},
        {QStringLiteral("age"), age ? QJsonValue(*age) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("gender"), gender},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("email"), orNull(email)},
        {QStringLiteral("blood_group"), orNull(bloodGroup)},
        {QStringLiteral("total_tests"), totalTests ? QJsonValue(*totalTests) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("address"), orNull(address)},
        {QStringLiteral("history"), orNull(history)},
        {QStringLiteral("created_at"), orNull(createdAt)},
    };
}

std::optional<PatientList> PatientList::fromJson(const QJsonArray &items)
{
    PatientList list;
    list.patients.reserve(items.size());
    for (const QJsonValue &item : items) {
        // The list is refused as a whole, so a caller never gets a shortened list that looks
        // complete.
        if (!item.isObject())
            return std::nullopt;
        auto patient = PatientItem::fromJson(item.toObject());
        if (!patient)
            return std::nullopt;
        list.patients.append(std::move(*patient));
    }
    // Written from the array that came, not from the parsed patients, so fields PatientItem does
    // not hold are kept in the text.
    list.text = QJsonDocument(items).toJson(QJsonDocument::Compact);
    return list;
}

QJsonObject PatientChanges::toBody() const
{
    QJsonObject body{{QStringLiteral("name"), name},
                     {QStringLiteral("gender"), gender},
                     {QStringLiteral("phone"), phone}};
    // A field that is none is left out of the body, not sent as null. An address that is present
    // but empty is still inserted, as empty text.
    if (age)
        body.insert(QStringLiteral("age"), *age);
    if (email)
        body.insert(QStringLiteral("email"), *email);
    if (address)
        body.insert(QStringLiteral("address"), *address);
    return body;
}
