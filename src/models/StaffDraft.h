#pragma once
#include "models/StaffModel.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// What the add and edit forms of a staff account hold, checked and turned into the body
// the server takes. Passwords go as typed: blanks a person typed are part of the password.
struct StaffDraft {
    enum class Mode { add, edit };
    enum class Field { name, email, password, phone };

    Mode mode = Mode::add;
    QString name;
    QString email;
    QString password;
    QString phone;
    // The role a new account is made with, which the add form shows; an edit sends none.
    QString role;
    static inline const QString kStaffRole = QStringLiteral("pathology_staff");
    // The ticked permission ids in the order they were ticked. A permission the server
    // listed without a usable id has none to put here: it is never ticked or sent.
    QList<RecordId> permissions;

    // A new account starts with nothing ticked: access is granted on purpose, never by default.
    // Its role is the staff role, as the form shows.
    static StaffDraft forNew();
    // The account's values; the password empty (kept unless one is typed). Its permissions
    // without an id are left unticked.
    static StaffDraft forEdit(const StaffModel &account);

    // The first failing check of each field, in form order; empty when all pass.
    QMap<Field, QString> fieldErrors() const;
    // Shown when nothing is ticked.
    static inline const QString kNoPermissions =
        QStringLiteral("Please select at least 1 permission for this staff account");
    // Whether the edit carries a new password (one that is not blank).
    bool changesPassword() const;

    void tick(RecordId id, bool on);
    // Every permission of the catalogue with an id ticked; ids outside it stay.
    void tickAll(const QList<PermissionModel> &catalogue);

    // Add: name, email, password, phone (null when blank), role (when the draft holds one),
    // permissions. Edit: name, email, phone, password only when one was typed, permissions;
    // no role.
    QJsonObject toBody() const;
};

// The reset form's check of a new password; empty when it passes.
QString resetPasswordError(const QString &password);
