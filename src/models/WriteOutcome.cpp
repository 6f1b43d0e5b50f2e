/*
 * Turns the outcome of a write into the sentence shown to the user and into a verdict on whether a
 * keyed write is settled. The factory functions at the end build the three kinds of outcome.
 */
#include "models/WriteOutcome.h"

OutcomeWords OutcomeWords::withMaybe(QString done, QString refused, const QString &maybe)
{
    return {std::move(done), std::move(refused),
            QStringLiteral("No clear answer from the server: %1. The list was reloaded; check it before trying again.").arg(maybe)};
}

QString WriteOutcome::refusalText(const QString &fallback) const
{
    if (!message.isEmpty())
        return message;
    if (status > 0)
        return QStringLiteral("%1 (HTTP %2)").arg(fallback).arg(status);
    return fallback;
}

QString WriteOutcome::said(const OutcomeWords &words) const
{
    switch (kind) {
    case Kind::Done:
        return words.done;
    case Kind::Refused:
        // A refusal can come with a success status, and its number would only confuse: 403 is
        // shown as "(HTTP 403)", 200 is not.
        if (message.isEmpty())
            return status >= 300 ? QStringLiteral("%1 (HTTP %2)").arg(words.refused).arg(status) : words.refused;
        // A lead that is a sentence of its own is followed by the server's sentence.
        return words.refused + (words.refused.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(": ")) + message;
    case Kind::Unknown:
        break;
    }
    return words.unknown;
}

WriteOutcome::Verdict WriteOutcome::keyedVerdict(Try attempt) const
{
    switch (kind) {
    case Kind::Done:
        return Verdict::done;
    case Kind::Unknown:
        return Verdict::open;
    case Kind::Refused:
        break;
    }
    // These statuses leave an earlier try undecided, so only a repeat stays open: 409 is refused
    // on the first try and open on the next, while 422 is refused on both.
    const bool saysNothingOfTheKey = status == 401 || status == 408 || status == 409 || status == 425 || status == 429 || status >= 500;
    return saysNothingOfTheKey && attempt == Try::again ? Verdict::open : Verdict::refused;
}

WriteOutcome WriteOutcome::doneWith(QString message)
{
    WriteOutcome outcome;
    outcome.kind = Kind::Done;
    outcome.status = 200;
    outcome.message = std::move(message);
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
    // The member defaults already say it: kind Unknown, status 0, no message.
    return {};
}
