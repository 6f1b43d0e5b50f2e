/*
 * Writes an invoice's money and dates, picks its status word for each view, filters it by search
 * text and tab, and decodes a list answer with its totals. The status functions test in order and
 * return at the first match, ruling out an unknown due before the comparisons that need a figure.
 * InvoiceList::fromBody finds the array, decodes its invoices and hands them with the stats to
 * fromStats, which starts from summed and replaces single figures.
 */
#include "models/InvoiceRules.h"

#include "models/DateText.h"
#include "models/FieldRead.h"
#include "models/Overpayment.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <cmath>

namespace {

const char *const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The date must be valid: QDate::month() is 0 for an invalid one, which would index before the
// array. The callers here return "---" first.
QString monthOf(const QDate &date) { return QString::fromLatin1(monthNames[date.month() - 1]); }

InvoiceRules::Status notKnown() { return {QStringLiteral("NOT KNOWN"), Tone::neutral}; }

} // namespace

namespace InvoiceRules {

QString inr(const Money &amount) { return amount.known() ? QStringLiteral("INR ") + amount.plainText() : kMoneyNotKnown; }

QString tableDate(const QDateTime &when)
{
    if (!when.isValid())
        return QStringLiteral("---");
    // The clock change comes before the date is taken, as it can move the day: 20:00 UTC on 5
    // March is already 6 March at UTC+5:30.
    const QDate d = DateText::onThisClock(when).date();
    return QStringLiteral("%1 %2 %3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(monthOf(d)).arg(d.year());
}

QString cardDate(const QDateTime &when)
{
    if (!when.isValid())
        return QStringLiteral("---");
    const QDate d = DateText::onThisClock(when).date();
    return QStringLiteral("%1 %2 %3").arg(d.day()).arg(monthOf(d)).arg(d.year());
}

QString dateTime12(const QDateTime &when)
{
    if (!when.isValid())
        return QStringLiteral("---");
    const QTime t = DateText::onThisClock(when).time();
    // Hours 0 and 12 both leave remainder 0 and are written 12, so 00:07 reads 12:07 AM and 15:07
    // reads 3:07 PM.
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1, %2:%3 %4")
        .arg(tableDate(when))
        .arg(hour)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString shortDate(const QDateTime &when)
{
    if (!when.isValid())
        return QStringLiteral("---");
    const QDate d = DateText::onThisClock(when).date();
    return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

std::optional<double> parseAmount(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // A run of several hundred digits passes the pattern but is too large for a double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Status tableStatus(const InvoiceModel &inv)
{
    if (!inv.dueAmount.known())
        return notKnown();
    // Either test is enough: a status of paid wins even with 500 due, and a due of 0.01 or below,
    // an overpaid one included, wins over any other status.
    if (inv.status == PaymentStatus::paid || inv.dueAmount.rupees() <= 0.01)
        return {QStringLiteral("PAID"), Tone::success};
    // The due is above 0.01 by now, so without a partial status the paid amount decides: 400 paid
    // with 600 due is PARTIAL, 0 paid is UNPAID.
    if (inv.status == PaymentStatus::partial || (inv.paidAmount.isPositive() && inv.dueAmount.rupees() > 0.01))
        return {QStringLiteral("PARTIAL"), Tone::warning};
    return {QStringLiteral("UNPAID"), Tone::danger};
}

Status cardStatus(const InvoiceModel &inv)
{
    if (!inv.dueAmount.known())
        return notKnown();
    if (inv.isPaid())
        return {QStringLiteral("PAID"), Tone::success};
    if (inv.isPartial())
        return {QStringLiteral("PARTIAL"), Tone::warning};
    return {QStringLiteral("DUE"), Tone::danger};
}

Status breakdownStatus(const InvoiceModel &inv)
{
    if (!inv.dueAmount.known())
        return notKnown();
    if (inv.status == PaymentStatus::paid || inv.dueAmount.rupees() <= 0.01)
        return {QStringLiteral("PAID"), Tone::success};
    // Goes by the amounts, not by a partial status: such an invoice with 0 paid reads DUE here but
    // PARTIAL in the table.
    if (inv.paidAmount.isPositive() && inv.dueAmount.rupees() > 0.01)
        return {QStringLiteral("PARTIAL"), Tone::warning};
    return {QStringLiteral("DUE"), Tone::danger};
}

Status receiptStatus(const InvoiceModel &inv)
{
    if (!inv.dueAmount.known())
        return notKnown();
    if (inv.isPaid())
        return {QStringLiteral("FULL PAID"), Tone::success};
    // Once isPaid() is false only the status field counts: 400 paid under a status of due reads
    // UNPAID here.
    if (inv.status == PaymentStatus::partial)
        return {QStringLiteral("PARTIAL"), Tone::warning};
    return {QStringLiteral("UNPAID"), Tone::danger};
}

bool matchesSearch(const InvoiceModel &inv, const QString &query)
{
    const QString q = query.toLower();
    if (q.isEmpty())
        return true;
    return inv.invoiceNo.toLower().contains(q) || inv.patientName.toLower().contains(q) || inv.patientPhone.contains(q);
}

bool matchesStatus(const InvoiceModel &inv, const QString &status)
{
    if (status.isEmpty() || status == QLatin1String("all"))
        return true;
    // Neither owing nor settled as far as anyone can tell.
    if (!inv.dueAmount.known())
        return false;
    // The tabs overlap: an invoice with status paid and 500 due passes both. A status word other
    // than those tested below leaves this true and filters nothing out.
    bool pass = true;
    if (status == QLatin1String("due"))
        pass = inv.dueAmount.isPositive() || inv.status == PaymentStatus::partial || inv.status == PaymentStatus::due;
    else if (status == QLatin1String("paid"))
        pass = !inv.dueAmount.isPositive() || inv.status == PaymentStatus::paid;
    return pass;
}

} // namespace InvoiceRules

InvoiceTotals InvoiceTotals::summed(const QList<InvoiceModel> &invoices)
{
    // Starting from known zeros makes an empty list total 0 rather than not known.
    InvoiceTotals totals{Money::ofPaise(0), Money::ofPaise(0), Money::ofPaise(0)};
    for (const InvoiceModel &inv : invoices) {
        totals.collected += inv.paidAmount;
        totals.discount += inv.discount;
        // An overpaid invoice owes nothing: its credit is its patient's, never a smaller
        // debt of the other invoices.
        totals.due += Overpayment::owed(inv.dueAmount);
    }
    return totals;
}

InvoiceTotals InvoiceTotals::fromStats(const QJsonObject &stats, const QList<InvoiceModel> &invoices)
{
    // The sums are taken first so that each figure falls back by itself: stats holding only
    // "total_due" replace the due and leave the summed collected and discount.
    InvoiceTotals totals = summed(invoices);
    const auto take = [&stats](const char *key, Money &figure) {
        const Money given = Money::read(stats.value(QLatin1String(key)));
        if (given.known())
            figure = given;
    };
    take("total_collected", totals.collected);
    take("total_discount", totals.discount);
    take("total_due", totals.due);
    return totals;
}

std::optional<InvoiceList> InvoiceList::fromBody(const QJsonObject &body)
{
    QJsonValue data = body.value(QLatin1String("data"));
    // Without "data" the body itself is the wrapper ({"success": true, "invoices": [...]}).
    if (FieldRead::isMissing(data))
        data = body;
    // Some servers page the list and wrap it once more.
    if (data.isObject()) {
        // A separate copy of the object, so data can be overwritten with the array found inside
        // it.
        const QJsonObject inner = data.toObject();
        // The first key that holds an array wins. When none does, data stays an object and the
        // check below returns none.
        for (const char *key : {"data", "invoices", "items"}) {
            if (inner.value(QLatin1String(key)).isArray()) {
                data = inner.value(QLatin1String(key));
                break;
            }
        }
    }
    // An empty array passes and gives a list without invoices, which callers can tell apart from
    // an answer with no list.
    if (!data.isArray())
        return std::nullopt;
    InvoiceList list;
    bool ok = true;
    list.invoices = FieldRead::Order::listOf<InvoiceModel>(data, ok, InvoiceModel::fromJson);
    // The stats are looked up at the top of the body, even when the list was nested deeper.
    // Without them toObject() gives an empty object and the sums stand.
    list.totals = InvoiceTotals::fromStats(body.value(QLatin1String("stats")).toObject(), list.invoices);
    return list;
}
