/*
 * Holds the rules of the staff account forms: how a draft starts, which checks its fields must
 * pass and what body it becomes. The mode set at the start steers both the checks and the body,
 * and one test of whether a password was typed serves both, so they agree on what counts as a new
 * password.
 */
#include "models/StaffDraft.h"

#include <QJsonArray>

namespace {
// Counts the digits 0 to 9 alone, so separators are allowed: "98765-43210" has ten.
int digitCount(const QString &text)
{
    return int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
}
} // namespace

StaffDraft StaffDraft::forNew()
{
    StaffDraft draft;
    draft.role = kStaffRole;
    return draft;
}

StaffDraft StaffDraft::forEdit(const StaffModel &account)
{
    StaffDraft draft;
    draft.mode = Mode::edit;
    draft.name = account.name;
    draft.email = account.email;
    draft.phone = account.phone.value_or(QString());
    // Going through tick() enters a permission listed twice only once.
    for (const PermissionModel &p : account.permissions)
        if (const std::optional<RecordId> id = p.recordId())
            draft.tick(*id, true);
    return draft;
}

bool StaffDraft::changesPassword() const
{
    return !password.trimmed().isEmpty();
}

// Each field gets at most one message. The ticked permissions have no field here, so an empty map
// says nothing about them.
QMap<StaffDraft::Field, QString> StaffDraft::fieldErrors() const
{
    QMap<Field, QString> errors;
    const bool adding = mode == Mode::add;
    if (name.trimmed().isEmpty())
        errors.insert(Field::name, adding ? QStringLiteral("Please enter staff name") : QStringLiteral("Name is required"));
    if (email.trimmed().isEmpty())
        errors.insert(Field::email, adding ? QStringLiteral("Please enter email address") : QStringLiteral("Email is required"));
    else if (!email.contains(u'@') || !email.contains(u'.'))
        errors.insert(Field::email, adding ? QStringLiteral("Please enter a valid email") : QStringLiteral("Enter a valid email address"));
    // A blank password is an error only for a new account; on an edit it means no change. The
    // length counts the text untrimmed, as it is sent: "ab cd " has six characters and passes.
    if (adding && !changesPassword())
        errors.insert(Field::password, QStringLiteral("Please enter password"));
    else if (changesPassword() && password.size() < 6)
        errors.insert(Field::password, QStringLiteral("Password must be at least 6 characters"));
    const QString phoneText = phone.trimmed();
    if (adding && !phoneText.isEmpty() && digitCount(phoneText) < 10)
        errors.insert(Field::phone, QStringLiteral("Please enter a valid 10-digit phone number"));
    return errors;
}

void StaffDraft::tick(RecordId id, bool on)
{
    // Ticking an id already held changes nothing and keeps its place in the order.
    if (on && !permissions.contains(id))
        permissions.append(id);
    else if (!on)
        permissions.removeAll(id);
}

void StaffDraft::tickAll(const QList<PermissionModel> &catalogue)
{
    for (const PermissionModel &p : catalogue)
        if (const std::optional<RecordId> id = p.recordId())
            tick(*id, true);
}

QJsonObject StaffDraft::toBody() const
{
    const QJsonArray ids = RecordId::json(permissions);
    const QString phoneText = phone.trimmed();
    // A blank phone goes out as an explicit null, so the key is in the body either way.
    const QJsonValue phoneValue = phoneText.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(phoneText);
    QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                     {QStringLiteral("email"), email.trimmed()},
                     {QStringLiteral("phone"), phoneValue},
                     {QStringLiteral("permissions"), ids}};
    if (mode == Mode::add) {
        body.insert(QStringLiteral("password"), password);
        if (!role.isEmpty())
            body.insert(QStringLiteral("role"), role);
    } else if (changesPassword()) {
        body.insert(QStringLiteral("password"), password);
    }
    return body;
}

// Applies the same blank and length rules as fieldErrors(); a change to the minimum of 6 has to be
// made in both.
QString resetPasswordError(const QString &password)
{
    if (password.trimmed().isEmpty())
        return QStringLiteral("Enter new password");
    if (password.size() < 6)
        return QStringLiteral("Password must be at least 6 characters");
    return QString();
}
