/*
 * Registers the account side of a fake laboratory server: sign-in, password reset, profile,
 * settings and public branding. The starting data comes from a JSON fixture, overlaid with the
 * e-mail and password from the options, and goes into one shared state object. The handlers that
 * read or change this state lock its mutex first, so a password changed by one route is the one
 * the next sign-in is checked against. The branding routes and the code-sending route use no
 * shared state. Nothing is written back to the fixture, so each registration starts afresh.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"
#include "SampleLabRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QRandomGenerator>
#include <memory>

namespace {

struct SessionState {
    // Guards the fields below once the routes are registered. The setup code fills them without
    // it, because no handler holds the state yet.
    QMutex mutex;
    QJsonObject user;
    QJsonObject settings;
    QString password;
    QStringList tokens;
};

using SampleLabRoutes::message;

} // namespace

void SampleLab::registerSessionRoutes()
{
    const QJsonObject seed = fixture(QStringLiteral("session.json"));
    // Each handler captures its own copy of this shared pointer, so the state outlives this
    // function and lasts as long as a handler still holds it.
    auto state = std::make_shared<SessionState>();
    state->user = seed.value("user").toObject();
    // Replaces any address in the fixture, so the profile starts with the same e-mail that sign-in
    // accepts.
    state->user.insert("email", m_options.email);
    state->settings = seed.value("settings").toObject();
    state->password = m_options.password;
    const QJsonObject branding = seed.value("branding").toObject();
    const QString email = m_options.email;

    m_server.onHandler("POST", "/api/login", [state, email](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        // The e-mail matches in either case, the password only exactly. Both failures give the
        // same 401, so a client cannot tell which one was wrong.
        if (body.value("email").toString().compare(email, Qt::CaseInsensitive) != 0
            || body.value("password").toString() != state->password)
            return FakeResponse::json(401, message(false, "These credentials do not match our records."));
        // A random 64-bit number in base 16 without padding, so the length of the token can vary.
        const QString token = QString::number(QRandomGenerator::global()->generate64(), 16);
        state->tokens << token;
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"token", token}, {"user", state->user},
                                                   {"session_timeout_hours", 24}});
    });

    // The two branding answers are built once, here, and do not follow later changes to the
    // settings.
    m_server.onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", branding}});
    m_server.onJson("GET", "/api/public/landing", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"branding", branding}}}});

    m_server.onHandler("POST", "/api/password/send-otp", [email](const RecordedRequest &r) {
        if (r.json().value("email").toString().compare(email, Qt::CaseInsensitive) != 0)
            return FakeResponse::json(404, message(false, "We could not find an account with that e-mail."));
        return FakeResponse::json(200, message(true, "A verification code was sent to your e-mail. (Sample code: 123456)"));
    });
    m_server.onHandler("POST", "/api/password/reset", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        // The code is compared as text: a JSON number 123456 becomes an empty string through
        // toString() and is refused.
        if (body.value("otp").toString() != "123456")
            return FakeResponse::json(422, message(false, "The verification code is not valid."));
        if (body.value("password").toString() != body.value("password_confirmation").toString())
            return FakeResponse::json(422, message(false, "The passwords do not match."));
        // The checks above need only the request, so the lock is taken just for the change of
        // password.
        QMutexLocker lock(&state->mutex);
        state->password = body.value("password").toString();
        return FakeResponse::json(200, message(true, "Your password was reset. Please sign in."));
    });

    m_server.onHandler("GET", "/api/profile", [state](const RecordedRequest &) {
        QMutexLocker lock(&state->mutex);
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"user", state->user},
                                                   {"login_history", QJsonArray{QJsonObject{{"action", "User Login"}, {"created_at", "2026-12-15 09:02:11"}, {"ip_address", "192.168.1.24"}},
                                                                              QJsonObject{{"action", "User Login"}, {"created_at", "2026-12-14 08:57:40"}, {"ip_address", "192.168.1.24"}},
                                                                              QJsonObject{{"action", "Password Changed"}, {"created_at", "2026-12-10 17:21:05"}, {"ip_address", "192.168.1.31"}}}}});
    });
    // Copies only the three listed keys, so other keys in the body are ignored. A key that is not
    // sent keeps its value: a body with just "phone" leaves the name and e-mail alone.
    m_server.onHandler("POST", "/api/profile/update", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        for (const char *key : {"name", "email", "phone"})
            if (body.contains(key))
                state->user.insert(key, body.value(key));
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Profile updated"}, {"user", state->user}});
    });
    m_server.onHandler("POST", "/api/profile/password", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        // Taken before the comparison, so the password cannot change between the check and the
        // write.
        QMutexLocker lock(&state->mutex);
        if (body.value("current_password").toString() != state->password)
            return FakeResponse::json(422, message(false, "The current password is not correct."));
        state->password = body.value("new_password").toString();
        return FakeResponse::json(200, message(true, "Password updated"));
    });

    m_server.onHandler("GET", "/api/pathology/settings", [state](const RecordedRequest &) {
        QMutexLocker lock(&state->mutex);
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", state->settings}});
    });
    m_server.onHandler("POST", "/api/pathology/settings", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        // Merges at the top level only: keys not sent stay, new keys are added, and a nested
        // object replaces the stored one as a whole.
        for (auto it = body.begin(); it != body.end(); ++it)
            state->settings.insert(it.key(), it.value());
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Settings saved"}, {"data", state->settings}});
    });
}
