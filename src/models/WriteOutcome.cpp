#include "models/WriteOutcome.h"

QString WriteOutcome::refusalText(const QString &fallback) const
{
    if (!message.isEmpty())
        return message;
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
