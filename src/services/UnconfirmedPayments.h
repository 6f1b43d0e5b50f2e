#pragma once
#include "models/WriteOutcome.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct InvoiceModel;

// The payments this client sent whose outcome it does not know (no answer in time, a
// server error, an answer it could not read), kept per invoice and per report, and the
// payments under way. A payment not confirmed may stand on the server although the list
// loaded after it does not show it yet: a sheet opened for the record names it and asks
// before sending money again, and the same payment sent again goes with the key of its
// first try, so that a server that took the first records it once.
//
// A payment is forgotten when a load of the record shows the server's figures changed
// since it was sent, when the same payment sent again is answered (done or refused), and
// when the session ends. Nothing here is stored on disk.
class UnconfirmedPayments {
public:
    UnconfirmedPayments() = delete;

    enum class Record { invoice, report };

    // What the desk saw of the record when it sent the payment; an amount not read is none.
    struct Figures {
        std::optional<double> paid;
        std::optional<double> due;
    };

    struct Payment {
        QString key;          // the Idempotency-Key of the first try
        QJsonObject body;     // as sent
        double amount = 0;    // the money it moves, rounded to paise
        QString mode;         // the payment mode as the form holds it
        QString notes;
        QDateTime sentAt;
        Figures seen;
    };

    // A new key for a payment's first try.
    static QString newKey();
    // The payment a write of `body` to the record is: an unconfirmed one with the same body
    // is that payment sent again (its key, its first time); anything else is a new payment
    // with a key of its own, sent now.
    static Payment prepare(Record record, qint64 id, const QJsonObject &body, double amount, const QString &mode,
                           const QString &notes, const Figures &seen);
    // Whether `payment` is one not confirmed (prepare answered a payment sent again).
    static bool isResend(Record record, qint64 id, const Payment &payment);
    // The record's payments not confirmed, oldest first.
    static QList<Payment> of(Record record, qint64 id);
    // The records of this kind that hold any.
    static QList<qint64> records(Record record);

    // After the answer to `sent`: not known, it is remembered (once per key) when it moves
    // money; done or refused, the server has said what became of it and it is forgotten.
    static void settle(Record record, qint64 id, const Payment &sent, const WriteOutcome &outcome);
    // A load of the record read these figures: when they differ from those seen when a
    // payment was sent, the server holds something new and the record's payments are
    // forgotten. Answers whether any were.
    static bool observe(Record record, qint64 id, const Figures &now);
    static Figures figuresOf(const InvoiceModel &invoice);

    // One payment at a time per record: false when one is under way already.
    static bool beginSending(Record record, qint64 id);
    static void endSending(Record record, qint64 id);
    static bool isSending(Record record, qint64 id);

    // Everything forgotten (the end of a session).
    static void clear();

    // "₹220.00 sent at 14:02" (the day too when it was not today).
    static QString sentText(const Payment &payment);
    // What a sheet for the record says of them: "₹220.00 sent at 14:02 was not confirmed
    // by the server: it may have been recorded. …", or nothing.
    static QString noticeText(const QList<Payment> &payments);

    // What a form asks before it sends `amount` to a record with payments not confirmed:
    // whether to send one of them again (`again`), or to record a further payment.
    struct Question {
        QString title;
        QString text;
        QString confirm;
    };
    static Question question(const QList<Payment> &unconfirmed, bool again, double amount);
};
