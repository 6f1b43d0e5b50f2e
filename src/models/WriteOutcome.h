#pragma once
#include <QString>

// What the desk reads about one write, one text per outcome: `done` as it stands,
// `refused` leading the server's words ("Failed to add item: Name taken"; after a lead
// that ends a sentence, the server's sentence follows it) or, without them, the refusing
// status ("Failed to add item (HTTP 403)"), `unknown` as it
// stands, saying the change may have been made (never that it failed).
struct OutcomeWords {
    QString done;
    QString refused;
    QString unknown;

    // `maybe` ("the item may have been added") set in the common sentence of an outcome
    // not known, which says the list was reloaded.
    static OutcomeWords withMaybe(QString done, QString refused, const QString &maybe);
};

// What became of a write (a payment, a result save, a booking, a change to a record, a
// message sent). Only an answer that says so is taken as done or refused: a write whose
// answer never came, came as a server error or could not be read may still have been
// made, so the caller reloads and says so instead of inviting a second send. The calls
// read it from the server's answer (ApiService::writeOutcome).
struct WriteOutcome {
    enum class Kind { Done, Refused, Unknown };

    Kind kind = Kind::Unknown;
    // The HTTP status, 0 without an answer.
    int status = 0;
    // The server's own words ("message", else "error") when it gave any: of a refusal, and
    // of a write done where the call keeps them (an import, a payment the server took).
    QString message;

    bool done() const { return kind == Kind::Done; }
    bool refused() const { return kind == Kind::Refused; }
    bool unknown() const { return kind == Kind::Unknown; }

    // For a refusal: the server's message, else "<fallback> (HTTP <status>)", else the
    // fallback alone.
    QString refusalText(const QString &fallback) const;
    // The text of this outcome in `words`.
    QString said(const OutcomeWords &words) const;

    // What an answer says of a write sent under an Idempotency-Key (a booking, a payment, a
    // payout, a ledger entry), the one judgement every such route makes:
    //  - done: the server holds it;
    //  - refused: the answer is about the request itself, which took nothing;
    //  - open: it says nothing of what an earlier try under the same key did (no answer, an
    //    answer that cannot be read, a server error, or 401, 408, 409, 425, 429: a session,
    //    a time-out, a key still being processed, too early, too many requests). A queued
    //    booking stays queued and a payment stays in doubt; both go again with their key.
    // A first try (`Try::first`) turned away by one of those statuses took nothing and had
    // no earlier try to speak of: refused. No answer at all, or an unreadable one, leaves
    // even a first try open: the server may have made it.
    enum class Verdict { done, refused, open };
    enum class Try { first, again };
    Verdict keyedVerdict(Try attempt) const;

    static WriteOutcome doneWith(QString message = {});
    static WriteOutcome refusedWith(QString message, int status = 0);
    static WriteOutcome unknownOutcome();
};
