#pragma once
#include "models/UserModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A change of the signed-in user's own password. The texts are sent exactly as typed:
// a password may begin or end with blanks.
struct PasswordChangeDraft {
    QString current;
    QString next;
    QString confirmation;

    // The first check that fails, in the order the form asks them; none when it may be sent.
    std::optional<QString> problem() const;
    QJsonObject toBody() const;
};

// The signed-in user's own details as the profile form saves them.
struct ProfileUpdateDraft {
    QString name;
    QString email;
    QString phone;
    // A picture the user picked in this form, as a data address ("data:image/png;base64,…").
    std::optional<QString> photoDataUrl;

    // "Full name is required." when the name is blank; none otherwise.
    std::optional<QString> problem() const;
    // Texts trimmed; the photo only when one was picked.
    QJsonObject toBody() const;
};

// One row of the user's sign-in history, its three texts ready to show.
struct LoginHistoryRow {
    QString action = QStringLiteral("User Login");
    QString createdAt = QStringLiteral("---");
    QString ipAddress = QStringLiteral("127.0.0.1");

    // Numbers show as their digits; an absent or null value keeps the default.
    static LoginHistoryRow fromJson(const QJsonObject &json);
    bool operator==(const LoginHistoryRow &) const = default;
};

// What the profile route answers: the account and, when the server keeps one, the history.
struct ProfileSnapshot {
    std::optional<UserModel> user;
    // The account's name, e-mail and phone where the server sent them as text.
    std::optional<QString> name, email, phone;
    // None when the answer carried no history list.
    std::optional<QList<LoginHistoryRow>> history;

    static ProfileSnapshot fromJson(const QJsonObject &body);
};
