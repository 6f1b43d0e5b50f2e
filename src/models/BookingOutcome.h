#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

// What became of a booking sent to the server: made there, kept on this computer to be
// sent or confirmed later, refused, or neither confirmed nor kept.
struct BookingOutcome {
    enum class Kind {
        made,
        queued,
        refused,
        // No answer the booking can be judged by, and no copy could be kept on this
        // computer: it may or may not have been made.
        unconfirmed,
    };
    // Why a queued booking waits.
    enum class Waiting {
        late,        // no answer in time; the request goes on and its answer settles the copy
        unreachable, // the server could not be reached
        serverError, // the server answered with an error
        signedOut,   // the server refused the session; it goes once the desk signs in again
    };

    Kind kind = Kind::unconfirmed;
    // Made: the server's number, none when its answer gave none. Queued: the number the
    // desk is given meanwhile.
    std::optional<QString> bookingNo;
    // Queued: the key the booking is stored under and every resend carries.
    QString queueId;
    Waiting waiting = Waiting::unreachable;
    // Made: the answer's "data" (empty when it sent none). Queued: the booking as it was
    // sent, under its meanwhile number.
    QJsonObject data;
    // Refused or unconfirmed: what the desk reads.
    QString message;

    bool made() const { return kind == Kind::made; }
    bool queued() const { return kind == Kind::queued; }
    // Made or queued: the booking is not lost, and booking it again would make it twice.
    bool kept() const { return made() || queued(); }

    static BookingOutcome madeWith(std::optional<QString> bookingNo, QJsonObject data)
    {
        BookingOutcome o;
        o.kind = Kind::made;
        o.bookingNo = std::move(bookingNo);
        o.data = std::move(data);
        return o;
    }
    static BookingOutcome queuedAs(QString offlineNo, QString queueId, Waiting waiting, QJsonObject data)
    {
        BookingOutcome o;
        o.kind = Kind::queued;
        o.bookingNo = std::move(offlineNo);
        o.queueId = std::move(queueId);
        o.waiting = waiting;
        o.data = std::move(data);
        return o;
    }
    static BookingOutcome failed(Kind kind, QString message)
    {
        BookingOutcome o;
        o.kind = kind;
        o.message = std::move(message);
        return o;
    }
};
