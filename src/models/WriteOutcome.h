#pragma once
#include <QJsonObject>
#include <QString>

// What became of a write (a payment, a result save, a booking, a change to a record).
// Only an answer that says so is taken as done or refused: a write whose answer never
// came, came as a server error or could not be read may still have been made, so the
// caller reloads and says so instead of inviting a second send. The calls read it from
// the server's answer (ApiRequest::writeOutcome).
struct WriteOutcome {
    enum class Kind { Done, Refused, Unknown };

    Kind kind = Kind::Unknown;
    // The HTTP status, 0 without an answer.
    int status = 0;
    // The server's own words ("message", else "error") when it gave any.
    QString message;
    // A 2xx answer's body when it was a JSON object (empty for a 204 or an empty body).
    QJsonObject body;

    bool done() const { return kind == Kind::Done; }
    bool refused() const { return kind == Kind::Refused; }
    bool unknown() const { return kind == Kind::Unknown; }

    // For a refusal: the server's message, else "<fallback> (HTTP <status>)", else the
    // fallback alone.
    QString refusalText(const QString &fallback) const;

    static WriteOutcome doneWith(QJsonObject body = {});
    static WriteOutcome refusedWith(QString message, int status = 0);
    static WriteOutcome unknownOutcome();
};
