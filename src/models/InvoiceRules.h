#pragma once
#include "models/InvoiceModel.h"
#include "models/ListRoles.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// How the invoice pages write and judge an invoice: money and date texts, the status word
// of each view (the table, the cards, the breakdown and the receipt each keep their own
// thresholds), the local filter and the totals of the metric cards.
namespace InvoiceRules {

// The receipt's form of an amount: "INR 1250.00"; "---" for an amount not known. Every
// other view shows an amount as Money::text writes it.
QString inr(const Money &amount);
// "05 Mar 2025" (table), "5 Mar 2025" (cards, breakdown), "05 Mar 2025, 3:07 PM" and
// "05/03/2025" (receipt); a zoned time on this computer's clock, one without a zone as
// written, "---" for an unknown date.
QString tableDate(const QDateTime &when);
QString cardDate(const QDateTime &when);
QString dateTime12(const QDateTime &when);
QString shortDate(const QDateTime &when);

// A plain decimal number ("250", " 99.5 ", ".5"); none for empty text, letters, a
// thousands separator, a currency sign or an exponent.
std::optional<double> parseAmount(const QString &text);

struct Status {
    QString word;
    // What the status says by its colour: each view paints the tone in its own look
    // (the tables' pills, the cards' strong shades, the receipt's print colours).
    Tone tone = Tone::neutral;
};
// Every view: NOT KNOWN, in grey, while the invoice's due could not be read, whatever
// the amounts read as 0 and whatever status the server gave.
// The table row: PAID at a due of 0.01 or less, PARTIAL, else UNPAID.
Status tableStatus(const InvoiceModel &invoice);
// The card: PAID (isPaid), PARTIAL (isPartial), else DUE.
Status cardStatus(const InvoiceModel &invoice);
// The breakdown: PAID, PARTIAL (paid above 0 and due above 0.01), else DUE.
Status breakdownStatus(const InvoiceModel &invoice);
// The receipt: FULL PAID, PARTIAL, else UNPAID.
Status receiptStatus(const InvoiceModel &invoice);

// What is still owed, and what was paid beyond the total: an overpayment is a credit of
// the patient, never a balance due. A due that is not known owes nothing known and has
// no credit.
inline bool owes(const InvoiceModel &invoice, double threshold = 0.0)
{
    return invoice.dueAmount.known() && invoice.dueAmount.rupees() > threshold;
}
inline Money creditOf(const InvoiceModel &invoice)
{
    return invoice.dueAmount.isNegative() ? Money::ofPaise(0) - invoice.dueAmount : Money::ofPaise(0);
}
// Whether a payment is offered: something is owed beyond the view's threshold, or the
// due is not known (the desk may still have to collect).
inline bool offersPayment(const InvoiceModel &invoice, double threshold = 0.0)
{
    return !invoice.dueAmount.known() || invoice.dueAmount.rupees() > threshold;
}

// The local filter: the search text (invoice number and patient name without regard to
// case, the phone as stored) and the status tab ("all", "due", "paid"). An invoice whose
// due is not known is under "all" only.
bool matchesSearch(const InvoiceModel &invoice, const QString &query);
bool matchesStatus(const InvoiceModel &invoice, const QString &status);

} // namespace InvoiceRules

// The three figures of the metric cards. Each is the server's figure when the answer gave
// one, else the sum over the listed invoices: not known when one of them is not. The due
// adds what each invoice owes (Overpayment::owed): an overpaid one adds nothing.
struct InvoiceTotals {
    Money collected;
    Money discount;
    Money due;

    static InvoiceTotals summed(const QList<InvoiceModel> &invoices);
    // Each figure from the server's "stats" ("total_collected", "total_discount",
    // "total_due") when it holds an amount there (numeric text counts), else the sum over
    // the invoices of the answer.
    static InvoiceTotals fromStats(const QJsonObject &stats, const QList<InvoiceModel> &invoices);

    bool operator==(const InvoiceTotals &) const = default;
};

// One answer of the invoices list: the invoices in the server's order and their totals.
struct InvoiceList {
    QList<InvoiceModel> invoices;
    InvoiceTotals totals;

    // The answer's body: "data" a list, or an object holding one under "data",
    // "invoices" or "items"; without "data", the body itself read the same way
    // ({"invoices": [...]}). Items that are not readable invoices are left out. None when
    // no list is there.
    static std::optional<InvoiceList> fromBody(const QJsonObject &body);

    bool operator==(const InvoiceList &) const = default;
};
