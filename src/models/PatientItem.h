#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One row of the patient directory and of the booking wizard's patient picker.
struct PatientItem {
    // The server's id as it came (a number or a text); undefined for a patient registered
    // on this computer that the server has not named yet.
    QJsonValue id = QJsonValue(QJsonValue::Undefined);
    // "patient_id_str", else "PAT-" and the server's id; none for a patient the server has
    // not named (never a made-up number a desk could copy onto a sample).
    std::optional<QString> patientIdStr;
    QString name;                        // empty when the server gave none
    std::optional<qint64> age;           // none when the server gave no whole number
    QString gender;                      // empty when the server gave none
    QString phone;
    std::optional<QString> email;
    std::optional<QString> bloodGroup;   // none when the server gave none
    std::optional<qint64> totalTests;    // visits; none when the server gave no count
    std::optional<QString> address;      // none when the server gave none
    std::optional<QString> history;      // medical notes; none when the server gave none
    std::optional<QString> createdAt;

    // False for a patient known only on this computer: its display id is made up here and
    // must never stand for a server record in a route.
    bool hasServerId() const;
    // The text the server's id takes in a route; none for a patient known only on this
    // computer, an empty id, or a number that is not a whole number above 0.
    std::optional<QString> serverKey() const;
    // Whether serverKey() names one; a list asks it of every patient it holds on each load,
    // so a numeric id is judged without writing it out.
    bool hasServerKey() const;

    // nullopt when a text field holds another JSON kind, or a visit count is not a whole
    // number.
    static std::optional<PatientItem> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const PatientItem &) const = default;
};

// What the edit form changes of a patient; the e-mail is sent only when given, the age and
// the address only when known or typed.
struct PatientChanges {
    QString name;
    std::optional<qint64> age;
    QString gender;
    QString phone;
    std::optional<QString> email;
    std::optional<QString> address;

    QJsonObject toBody() const;
};

// A patient list as read from the server or from the local copy, with the list's JSON
// text (the server's own objects) for the copy.
struct PatientList {
    QList<PatientItem> patients;
    QByteArray text;

    // nullopt when any element is not an object or cannot be read.
    static std::optional<PatientList> fromJson(const QJsonArray &items);
};
