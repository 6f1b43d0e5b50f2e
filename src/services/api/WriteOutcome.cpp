/*
 * Sorts a write's reply into done, refused or unknown, the default outcome that remains when the
 * reply proves neither. The status is stored before the sorting, so an unknown outcome from a 500
 * still carries its number.
 */
#include "services/api/WriteOutcome.h"

#include "models/FieldRead.h"
#include "services/api/ApiRequest.h"

namespace {

QString serverWords(const QJsonObject &body)
{
    // "message" comes before "error"; a blank one is skipped, and the chosen text is returned
    // untrimmed.
    for (const auto *key : {"message", "error"})
        if (const auto text = FieldRead::textForm(body.value(QLatin1String(key))))
            if (!text->trimmed().isEmpty())
                return *text;
    return {};
}

} // namespace

WriteOutcome WriteOutcome::read(const HttpReply &reply)
{
    WriteOutcome outcome;
    if (!reply.answered)
        return outcome;
    outcome.status = reply.status;
    if (reply.status >= 400 && reply.status < 500) {
        outcome.kind = Kind::Refused;
        if (const auto body = ApiRequest::decodeObject(reply.body))
            outcome.message = serverWords(*body);
        return outcome;
    }
    // A redirect or server error does not tell whether the write took place, so the outcome stays
    // unknown.
    if (reply.status < 200 || reply.status >= 300)
        return outcome;
    // A 2xx without a body, such as 204, is enough for done.
    if (reply.body.trimmed().isEmpty()) {
        outcome.kind = Kind::Done;
        return outcome;
    }
    const auto body = ApiRequest::decodeObject(reply.body);
    if (!body)
        return outcome;   // an HTML page from a proxy says nothing of the write
    // Only an explicit false refuses; an object without "success" counts as done.
    if (body->value(QLatin1String("success")) == QJsonValue(false)) {
        outcome.kind = Kind::Refused;
        outcome.message = serverWords(*body);
        return outcome;
    }
    outcome.kind = Kind::Done;
    outcome.body = *body;
    return outcome;
}

QString WriteOutcome::refusalText(const QString &fallback) const
{
    if (!message.isEmpty())
        return message;
    // With no server words, status 422 and the fallback "Not saved" give "Not saved (HTTP 422)".
    if (status > 0)
        return QStringLiteral("%1 (HTTP %2)").arg(fallback).arg(status);
    return fallback;
}

WriteOutcome WriteOutcome::doneWith(QJsonObject body)
{
    WriteOutcome outcome;
    outcome.kind = Kind::Done;
    outcome.status = 200;
    outcome.body = std::move(body);
    return outcome;
}

WriteOutcome WriteOutcome::refusedWith(QString message, int status)
{
    WriteOutcome outcome;
    outcome.kind = Kind::Refused;
    outcome.status = status;
    outcome.message = std::move(message);
    return outcome;
}

WriteOutcome WriteOutcome::unknownOutcome()
{
    return {};
}
