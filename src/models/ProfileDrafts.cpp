/*
 * Checks and builds what the signed-in user's profile and password forms send, and reads what the
 * profile route answers. Each draft pairs problem() with a toBody() that does no checking itself,
 * so problem() has to return nothing first. On the reading side, a snapshot fills just the parts
 * that arrive in the expected shape.
 */
#include "models/ProfileDrafts.h"

#include "models/FieldRead.h"

#include <QJsonArray>

std::optional<QString> PasswordChangeDraft::problem() const
{
    // Tested without trimming, so a password made of blanks counts as entered.
    if (current.isEmpty() || next.isEmpty())
        return QStringLiteral("Current password and new password are required.");
    // size() counts UTF-16 units, so a character outside the basic plane counts as two.
    if (next.size() < 6)
        return QStringLiteral("New password must be at least 6 characters.");
    if (confirmation != next)
        return QStringLiteral("New password confirmation does not match.");
    return std::nullopt;
}

QJsonObject PasswordChangeDraft::toBody() const
{
    // Both spellings of the new password and its confirmation: servers read one or the other.
    return QJsonObject{{QStringLiteral("current_password"), current},
                       {QStringLiteral("new_password"), next},
                       {QStringLiteral("password"), next},
                       {QStringLiteral("new_password_confirmation"), confirmation},
                       {QStringLiteral("password_confirmation"), confirmation}};
}

std::optional<QString> ProfileUpdateDraft::problem() const
{
    // Only the name is required; an empty e-mail or phone passes and is sent as an empty text.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Full name is required.");
    return std::nullopt;
}

QJsonObject ProfileUpdateDraft::toBody() const
{
    QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                     {QStringLiteral("email"), email.trimmed()},
                     {QStringLiteral("phone"), phone.trimmed()}};
    if (photoDataUrl && !photoDataUrl->isEmpty())
        body.insert(QStringLiteral("photo_base64"), *photoDataUrl);
    return body;
}

LoginHistoryRow LoginHistoryRow::fromJson(const QJsonObject &json)
{
    LoginHistoryRow row;
    // Writes into the row only when there is a text to write; otherwise the default set by the
    // member initialiser stays.
    auto take = [&json](const char *key, QString &into) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (FieldRead::isMissing(value))
            return;
        if (const auto text = FieldRead::textForm(value))
            into = *text;
    };
    take("action", row.action);
    take("created_at", row.createdAt);
    take("ip_address", row.ipAddress);
    return row;
}

ProfileSnapshot ProfileSnapshot::fromJson(const QJsonObject &body)
{
    ProfileSnapshot snapshot;
    const QJsonValue user = body.value(QLatin1String("user"));
    if (user.isObject()) {
        const QJsonObject object = user.toObject();
        snapshot.user = UserModel::fromJson(object);
        // Accepts JSON strings only, so a phone sent as a number gives none here. An empty string
        // is kept and differs from an absent one.
        auto text = [&object](const char *key) -> std::optional<QString> {
            const QJsonValue value = object.value(QLatin1String(key));
            return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
        };
        snapshot.name = text("name");
        snapshot.email = text("email");
        snapshot.phone = text("phone");
    }
    const QJsonValue history = body.value(QLatin1String("login_history"));
    if (history.isArray()) {
        // An empty list still sets the history, which keeps "no sign-ins yet" apart from "no list
        // sent". Entries that are not objects are skipped.
        QList<LoginHistoryRow> rows;
        for (const QJsonArray items = history.toArray(); const QJsonValue &item : items)
            if (item.isObject())
                rows << LoginHistoryRow::fromJson(item.toObject());
        snapshot.history = rows;
    }
    return snapshot;
}
