#pragma once
#include "models/Money.h"
#include "models/RecordId.h"
#include "models/WriteOutcome.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct BookingModel;
struct FinancialsModel;
struct InvoiceModel;
struct ReportModel;

// The payments this client sent whose outcome it does not know (no answer in time, a
// server error, an answer it could not read), and the payments under way. A payment not
// confirmed may stand on the server although the figures loaded after it do not show it
// yet. A booking can be paid through its invoice, its report's payment editor and the
// booking's own payment dialog, so what is remembered belongs to the booking: every route
// that can pay it names the payment, asks before sending money again, and the same money
// sent again is that payment's own request sent again, with the key of its first try, so
// that a server that took the first records it once. A doctor's commission payout is
// remembered for the doctor in the same way.
//
// What is remembered lives in a file of its own beside the offline queue
// (unconfirmed_payments.json), written whole through a QSaveFile on every change: ids,
// the request as sent, the amount, the mode, the key and the time; never a token or a
// name. It survives a sign-out, the end of a session and a restart. A payment is written
// there before its first try goes out, so that one whose answer a crash or a closed
// window cut off is remembered too. A file that cannot be read is renamed beside itself
// and kept; every payment form then says so (storageNotice).
//
// A payment is known by what it is: its route, the record it names and what it means (the
// amount and mode of a payment; a ledger entry's category, description, day and amount). A
// press is that payment again only when all of these are the same; anything else is another
// payment with a key of its own. A booking's payment sets the total paid, which is safe to
// send again by its nature: a press there always sends the total the desk saves now.
//
// A payment is forgotten only when loads show figures it alone moves, given by the server
// both when it was sent and now, moved by at least its amount the way it moves them (paid
// up, or due down, by as much; a ledger's entries of the same meaning up by as much), or
// when it is sent again and the answer settles it (WriteOutcome::keyedVerdict: done, or a
// refusal of the payment itself; an answer that says nothing of the first try keeps it).
// Each is remembered with the laboratory of the user who sent it and is named only to that
// laboratory's users.
class UnconfirmedPayments {
public:
    UnconfirmedPayments() = delete;

    // Where a payment goes: the invoice's, the report's or the booking's payment, a
    // doctor's commission payout, or a new entry of the income or the expense ledger.
    enum class Route { invoice, report, booking, payout, income, expense };

    // What a payment is for: the booking with its invoice and report, as far as the route
    // knows them, the doctor paid, or the ledger a new entry goes to ("income",
    // "expense"). Two subjects meet when they share an id or a ledger they know.
    struct Subject {
        std::optional<RecordId> booking;
        std::optional<RecordId> invoice;
        std::optional<RecordId> report;
        std::optional<RecordId> doctor;
        std::optional<QString> ledger;
        bool meets(const Subject &other) const;
        static Subject ofLedger(Route route);
        static Subject ofInvoice(const InvoiceModel &invoice);
        static Subject ofBooking(const BookingModel &booking);
        static Subject ofReport(const ReportModel &report);
    };

    // What the desk saw of the figures when it sent the payment, as the server gave them:
    // the amount paid so far and the amount due (for a payout, the commission paid and
    // unpaid; for a ledger entry, the sum of that ledger's entries of the same meaning,
    // ledgerFigure, and no due). A figure the answer left out and the client worked out is
    // not known here: it settles nothing.
    struct Figures {
        Money paid;
        Money due;
    };

    struct Payment {
        Route route = Route::invoice;
        std::optional<RecordId> record;   // the invoice, report, booking or doctor the request names; none for a ledger entry
        Subject subject;
        QJsonObject body;     // the request's body as sent
        QString key;          // the Idempotency-Key of the first try
        Money amount;         // the money it moves
        QString mode;         // the payment mode as the form holds it
        QString notes;
        QDateTime sentAt;
        Figures seen;
        std::optional<RecordId> lab;   // the laboratory of the user who sent it
    };

    // Whether a payment of `route` sets the total paid (a booking's) rather than adding one.
    static bool setsTotal(Route route) { return route == Route::booking; }
    // A new key for a payment's first try.
    static QString newKey();
    // The payment a press that moves `amount` is: when a payment not confirmed went to the
    // same route and record with the same meaning, that payment (its request, its key, its
    // time) to be sent again; anything else, and every press of a booking's payment (which
    // sets the total), is a new payment with a key of its own, sent now.
    static Payment prepare(Route route, std::optional<RecordId> record, const Subject &subject, const QJsonObject &body,
                           const Money &amount, const QString &mode, const QString &notes, const Figures &seen);
    // Whether `known` is the payment a press of `route` and `record` moving `amount` makes
    // again: the same route, record and meaning (for a ledger entry, its category and
    // description as `body` holds them, sent the same day; else the same mode).
    static bool samePayment(const Payment &known, Route route, const std::optional<RecordId> &record, const QJsonObject &body,
                            const Money &amount, const QString &mode);
    // The last of `payments` that a press of this form would send again, for the form to
    // start from; none when none went to its route and record.
    static std::optional<Payment> lastOwn(const QList<Payment> &payments, Route route, const std::optional<RecordId> &record);
    // Whether `payment` is one not confirmed (prepare answered a payment sent again).
    static bool isResend(const Payment &payment);
    // The payments not confirmed that meet `subject`, oldest first.
    static QList<Payment> of(const Subject &subject);

    // Before a payment goes out: false when one for the same subject is under way already.
    // A new payment is written down as under way, so that a run that ends before its answer
    // leaves it remembered.
    static bool beginSending(const Payment &payment);
    static bool isSending(const Subject &subject);
    // After the answer to `sent`, judged by WriteOutcome::keyedVerdict (a try again when it
    // was remembered before this send): open, the payment is remembered when it moves money;
    // done or refused, the server has said what became of it and it is forgotten. A
    // booking's payment done sets the total, so its earlier payments in doubt are moot.
    static void settle(const Payment &sent, const WriteOutcome &outcome);
    // A load read these figures for `subject` on `readOn`: a payment whose paid amount rose
    // by at least its amount since it was sent, or whose due fell by as much on the route it
    // was sent through, is held by the server and forgotten. Smaller moves, or moves the
    // other way, may be another desk's doing and forget nothing. Answers whether any was.
    static bool observe(const Subject &subject, Route readOn, const Figures &now);
    // The figures a load gave, as the server gave them (paidGiven, dueGiven).
    static Figures figuresOf(const InvoiceModel &invoice);
    static Figures figuresOf(const BookingModel &booking);
    // A ledger's figure for an entry of `route` with `category` and `description` sent on
    // `day`: the sum of that ledger's entries with the same category, description and day
    // (entries by hand only: a test payment is the server's own); not known when an entry
    // of that meaning has an amount that cannot be read.
    static Money ledgerFigure(Route route, const QString &category, const QString &description, const QDate &day,
                              const FinancialsModel &ledgers);
    // A load of both ledgers: an entry in doubt whose figure rose by at least its amount
    // since it was sent is held by the server and forgotten. Answers whether any was.
    static bool observeLedgers(const FinancialsModel &ledgers);

    // Drops what is held in memory; the next call reads the file again, as a new run does.
    static void close();
    static QString filePath();
    // What every payment form says while the file could not be read in this run.
    static std::optional<QString> storageNotice();

    // What a form says while a payment of its subject is under way.
    static QString underWayText(Route route);
    // What the page says of a payment whose answer did not say what became of it, on
    // every payment form, the payout and the ledgers' add form: the words the form's box
    // names it in when opened again (noticeText), "₹220.00 sent at 14:02 was not confirmed
    // by the server: …", so that one event reads one way wherever it is said.
    static QString unknownOutcomeText(const Payment &payment) { return noticeText({payment}, payment.route); }
    // The same without the payment at hand: "The payment of ₹220.00 was not confirmed by
    // the server: …" (`amount` not known: the amount is not named).
    static QString unknownOutcomeText(Route route, const Money &amount);

    // "₹220.00 sent at 14:02" (the day too when it was not today).
    static QString sentText(const Payment &payment);
    // What a form for `here` says of them: "₹220.00 sent at 14:02 was not confirmed by the
    // server: it may have been recorded. …", naming the route of one sent elsewhere; or
    // nothing.
    static QString noticeText(const QList<Payment> &payments, Route here);
    // The one sentence of payments not confirmed: "<named> was not confirmed by the server:
    // it may have been recorded. …" (`one`: a single payment named).
    static QString notConfirmedText(const QString &named, bool one);
    // What a payment form for `here` shows in its caution box: noticeText, and the
    // storageNotice while there is one; none when there is nothing to say.
    static std::optional<QString> cautionText(const QList<Payment> &payments, Route here);

    // What a form asks before it sends `amount` where payments are not confirmed: whether
    // to send one of them again (`again`), or to record a further payment.
    struct Question {
        QString title;
        QString text;
        QString confirm;
    };
    static Question question(const QList<Payment> &unconfirmed, bool again, const Money &amount, Route here);
};
