/*
 * Keeps payments whose outcome the server has not confirmed, in memory and in a JSON file beside
 * the settings, so that a repeat can go out under its first key. A payment is made or found again
 * by prepare, claimed and written down by beginSending, and judged by settle once its outcome is
 * in. Later loads of records and ledgers go through observe and observeLedgers, which forget a
 * payment once the figures show that it landed. All of them share one store, read from the file at
 * first use. The remaining methods turn that store into the sentences and questions a form shows.
 */
#include "services/UnconfirmedPayments.h"

#include "models/BookingModel.h"
#include "models/FinancialsModel.h"
#include "models/InvoiceModel.h"
#include "models/Money.h"
#include "models/ReportModel.h"
#include "services/Clock.h"
#include "services/StorageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcUnconfirmed, "quillon.payments")

namespace {

using Payment = UnconfirmedPayments::Payment;
using Route = UnconfirmedPayments::Route;
using Subject = UnconfirmedPayments::Subject;

// The whole state of a run. Only the remembered list goes to the file; the other members are
// rebuilt or start empty at each load. A payment written before its first answer therefore counts,
// after a restart, as one in doubt, because its key is no longer among the first tries.
struct PaymentStore {
    bool loaded = false;
    QString folder;   // the data folder the file was read from
    QList<Payment> remembered;   // oldest first, as in the file
    // Payments written down before their first answer in this run: not named as not
    // confirmed while their first try runs.
    QSet<QString> firstTries;
    // Payments between a successful beginSending and their settle. No payment joins while one
    // whose subject meets its own is here.
    QList<Payment> underWay;
    std::optional<QString> notice;        // the file could not be read at the start of the run
    std::optional<QString> writeNotice;   // the last write failed: what is remembered lives in memory only
};

// Gives the store as it stands, without reading the file. close() uses this one, so that emptying
// the store does not first load it; other callers go through paymentStore().
PaymentStore &rawPaymentStore()
{
    static PaymentStore store;
    // What it holds belongs to the folder it was read from.
    static const bool closesWithFolders = (StorageService::closeWithFolders(&UnconfirmedPayments::close), true);
    Q_UNUSED(closesWithFolders);
    return store;
}

QString paymentsFolder() { return QFileInfo(StorageService::settingsFilePath()).absolutePath(); }

// These names are stored in the file as the route and, for ledgers, as the subject. Renaming one
// would make payments already on disk unreadable to paymentFromJson.
const char *paymentRouteName(Route route)
{
    switch (route) {
    case Route::invoice:
        return "invoice";
    case Route::report:
        return "report";
    case Route::booking:
        return "booking";
    case Route::payout:
        return "payout";
    case Route::income:
        return "income";
    case Route::expense:
        return "expense";
    }
    return "invoice";
}

bool isLedgerRoute(Route route) { return route == Route::income || route == Route::expense; }

// Searches by the names paymentRouteName writes, so both directions share one table. A new route
// must also join this list, or its payments could be written but not read back. An unknown or
// empty name gives none.
std::optional<Route> paymentRouteNamed(const QString &name)
{
    for (const Route route : {Route::invoice, Route::report, Route::booking, Route::payout, Route::income, Route::expense})
        if (name == QLatin1String(paymentRouteName(route)))
            return route;
    return std::nullopt;
}

QJsonValue paymentIdValue(const std::optional<RecordId> &id) { return RecordId::jsonOrNull(id); }
// An unknown amount is written as null, which paymentMoneyOf reads back as not known, so it is not
// confused with a zero.
QJsonValue paymentAmountValue(const Money &amount) { return amount.known() ? amount.json() : QJsonValue(); }

// An id is a whole number above 0; anything else is none.
std::optional<RecordId> paymentIdOf(const QJsonValue &value)
{
    // A number written as text, such as "12", is refused here along with null and a missing value.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 12 passes; 0, -3 and 12.5 do not. Up to this upper limit a double holds whole numbers
    // exactly, so the conversion to qint64 below cannot change the id.
    if (number < 1 || number != std::floor(number) || number > 9e15)
        return std::nullopt;
    return RecordId::of(qint64(number));
}

// An amount the file holds, by the order amounts' rule (negative, past the money limit or
// not a number: not known).
Money paymentMoneyOf(const QJsonValue &value) { return value.isDouble() ? Money::read(value) : Money(); }

// Writes what paymentFromJson needs to rebuild the payment. The body and key go in unchanged,
// since a repeat must be the same request under the same key, and the seen figures go in so that a
// later run can still tell whether the money arrived.
QJsonObject paymentToJson(const Payment &p)
{
    return QJsonObject{{QStringLiteral("route"), QLatin1String(paymentRouteName(p.route))},
                       {QStringLiteral("record"), paymentIdValue(p.record)},
                       {QStringLiteral("booking_id"), paymentIdValue(p.subject.booking)},
                       {QStringLiteral("invoice_id"), paymentIdValue(p.subject.invoice)},
                       {QStringLiteral("report_id"), paymentIdValue(p.subject.report)},
                       {QStringLiteral("doctor_id"), paymentIdValue(p.subject.doctor)},
                       {QStringLiteral("ledger"), p.subject.ledger ? QJsonValue(*p.subject.ledger) : QJsonValue()},
                       {QStringLiteral("lab_id"), paymentIdValue(p.lab)},
                       {QStringLiteral("body"), p.body},
                       {QStringLiteral("key"), p.key},
                       {QStringLiteral("amount"), paymentAmountValue(p.amount)},
                       {QStringLiteral("mode"), p.mode},
                       {QStringLiteral("notes"), p.notes},
                       {QStringLiteral("sent_at"), p.sentAt.toMSecsSinceEpoch()},
                       {QStringLiteral("seen_paid"), paymentAmountValue(p.seen.paid)},
                       {QStringLiteral("seen_due"), paymentAmountValue(p.seen.due)}};
}

// A payment as the file holds it; none when it cannot be sent again as it was.
std::optional<Payment> paymentFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const std::optional<Route> route = paymentRouteNamed(o.value(QLatin1String("route")).toString());
    const std::optional<RecordId> record = paymentIdOf(o.value(QLatin1String("record")));
    const QString key = o.value(QLatin1String("key")).toString();
    const Money amount = paymentMoneyOf(o.value(QLatin1String("amount")));
    const QJsonValue sentAt = o.value(QLatin1String("sent_at"));
    // The least a repeat needs: a known route, a record unless it is a ledger entry, a key, an
    // amount above zero, a body and a time. Failing one of these drops the entry, and loadPayments
    // then treats the file as not whole. The other fields may be missing.
    if (!route || (!record && !isLedgerRoute(*route)) || key.isEmpty() || !amount.isPositive() || !o.value(QLatin1String("body")).isObject()
        || !sentAt.isDouble())
        return std::nullopt;
    Payment p;
    p.route = *route;
    // A ledger entry has no record. One found in the file is dropped, because samePayment compares
    // records and prepare clears the record for these routes.
    if (!isLedgerRoute(*route))
        p.record = record;
    p.subject = Subject{paymentIdOf(o.value(QLatin1String("booking_id"))), paymentIdOf(o.value(QLatin1String("invoice_id"))),
                        paymentIdOf(o.value(QLatin1String("report_id"))), paymentIdOf(o.value(QLatin1String("doctor_id"))),
                        std::nullopt};
    if (const QJsonValue ledger = o.value(QLatin1String("ledger")); ledger.isString())
        p.subject.ledger = ledger.toString();
    p.lab = paymentIdOf(o.value(QLatin1String("lab_id")));
    p.body = o.value(QLatin1String("body")).toObject();
    p.key = key;
    p.amount = amount;
    p.mode = o.value(QLatin1String("mode")).toString();
    p.notes = o.value(QLatin1String("notes")).toString();
    p.sentAt = QDateTime::fromMSecsSinceEpoch(sentAt.toInteger());
    p.seen = {paymentMoneyOf(o.value(QLatin1String("seen_paid"))), paymentMoneyOf(o.value(QLatin1String("seen_due")))};
    return p;
}

QString asideStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// A name beside the file that no earlier copy has taken.
QString paymentsAsidePath()
{
    // The first copy ends in the stamp and ".json"; if that name is taken, "-2.json" is tried,
    // then "-3.json", and so on. Neither rename nor copy in Qt overwrites an existing file, so a
    // free name is needed.
    const QString base = QDir(paymentsFolder()).filePath(QStringLiteral("unconfirmed_payments.unreadable-") + asideStamp());
    QString aside = base + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QStringLiteral("-%1.json").arg(n);
    return aside;
}

QString paymentsUnreadableText(const QString &kept)
{
    return QStringLiteral("Payments whose outcome was not known could not all be read from this computer (the file "
                          "was kept as %1). Check what the server holds for this booking before collecting again.")
        .arg(kept);
}

// Rewrites the whole file from the remembered list and must follow each change to that list. A
// failure is not returned to the caller: it sets the write notice, which storageNotice shows, and
// the next successful write clears it.
void writePayments(PaymentStore &s)
{
    QJsonArray list;
    for (const Payment &p : std::as_const(s.remembered))
        list.append(paymentToJson(p));
    const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("payments"), list}})
                                .toJson(QJsonDocument::Indented);
    QDir().mkpath(s.folder);
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a write that
    // breaks off leaves the previous list intact. The folder is the one the store was loaded from.
    QSaveFile file(QDir(s.folder).filePath(QStringLiteral("unconfirmed_payments.json")));
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) {
        s.writeNotice.reset();
        return;
    }
    qCWarning(lcUnconfirmed).noquote() << "The payments not confirmed could not be written:" << file.errorString();
    s.writeNotice = QStringLiteral("Payments whose outcome is not known could not be stored on this computer (%1): they are "
                              "remembered only until the client closes.")
                   .arg(file.fileName());
}

void loadPayments(PaymentStore &s)
{
    s = PaymentStore{};
    // Set before the file is looked for, so a missing or unreadable file also counts as loaded and
    // is not tried again at every call.
    s.loaded = true;
    s.folder = paymentsFolder();
    QFile file(UnconfirmedPayments::filePath());
    if (!file.exists())
        return;
    // Stays false when the file cannot be opened, is not an object with a list, or holds an entry
    // that cannot be read. With three entries of which one lacks its key, two are remembered and
    // the file still counts as not whole. An empty list is whole.
    bool whole = false;
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        // Closed before the file may be renamed below, since Windows does not rename a file that
        // is still open.
        file.close();
        const QJsonValue list = doc.object().value(QLatin1String("payments"));
        if (doc.isObject() && list.isArray()) {
            whole = true;
            for (const QJsonArray items = list.toArray(); const QJsonValue &v : items) {
                if (const std::optional<Payment> p = paymentFromJson(v))
                    s.remembered.append(*p);
                else
                    whole = false;
            }
        }
    }
    if (whole)
        return;
    // What could be read stays remembered; the file as it was is kept for whoever must look
    // at it, and the desk is told that a payment in doubt may be missing from the forms.
    const QString aside = paymentsAsidePath();
    // With nothing readable the file is moved away, so the next run starts without one. With
    // something readable it is copied, and the entries that could be read are then written in its
    // place.
    const bool kept = s.remembered.isEmpty() ? QFile::rename(file.fileName(), aside) : QFile::copy(file.fileName(), aside);
    qCWarning(lcUnconfirmed).noquote() << "The payments not confirmed could not all be read; kept as" << aside;
    s.notice = paymentsUnreadableText(kept ? aside : file.fileName());
    if (!s.remembered.isEmpty())
        writePayments(s);
}

PaymentStore &paymentStore()
{
    // Read once a run: the data folder changes only with close() (StorageService's folders
    // for a test), and a list load asks for every row.
    PaymentStore &s = rawPaymentStore();
    if (!s.loaded)
        loadPayments(s);
    return s;
}

// None when nobody is signed in. Payments are stamped with this in prepare and filtered by it in
// namedPayments.
std::optional<RecordId> signedInLab()
{
    const std::optional<UserModel> user = StorageService::getUser();
    return user ? RecordId::of(user->pathologyId) : std::nullopt;
}

// Whether a figure read then and now rose by at least `amount`, to the paisa; not when
// either reading is not known.
bool paymentFigureRose(const Money &then, const Money &now, const Money &amount)
{
    return (now - then).atLeast(amount);
}

// Whether loaded figures show `p` held by the server: the paid amount up by at least its
// amount, or, on the route it went through, the due down by as much. A smaller move, or one
// the other way (another desk's payment, a discount, a new booking's commission), may be
// someone else's doing and leaves it in doubt.
bool paymentLanded(const Payment &p, Route readOn, const UnconfirmedPayments::Figures &now)
{
    // Say 500 was paid and 1000 due when a payment of 220 was sent. A paid amount of 720 now shows
    // it landed, while 700 does not. A due of 780 shows it too, but only when read on the
    // payment's own route. The due figures are passed in reverse order, because a fall from 1000
    // to 780 is a rise from 780 to 1000.
    return paymentFigureRose(p.seen.paid, now.paid, p.amount)
        || (p.route == readOn && paymentFigureRose(now.due, p.seen.due, p.amount));
}

// The subject with the id of the record the route names.
Subject withRecord(Subject subject, Route route, const std::optional<RecordId> &record)
{
    // Ledger entries come without a record, and their subject stays as the caller gave it.
    // Otherwise the record replaces the id of its kind in the subject, so the payment can be met
    // through the record it was sent to.
    if (!record)
        return subject;
    switch (route) {
    case Route::invoice:
        subject.invoice = *record;
        break;
    case Route::report:
        subject.report = *record;
        break;
    case Route::booking:
        subject.booking = *record;
        break;
    case Route::payout:
        subject.doctor = *record;
        break;
    case Route::income:
    case Route::expense:
        break;
    }
    return subject;
}

// The remembered payments a form may name: of `subject`, answered at least once, and of
// the laboratory signed in now (read only when one meets).
QList<Payment> namedPayments(const PaymentStore &s, const Subject &subject)
{
    QList<Payment> found;
    for (const Payment &p : s.remembered)
        if (!s.firstTries.contains(p.key) && subject.meets(p.subject))
            found.append(p);
    if (found.isEmpty())
        return found;
    const std::optional<RecordId> lab = signedInLab();
    // Two empty laboratories compare equal, so with nobody signed in only payments stored without
    // a laboratory are left. The order of the remembered list is kept, which lastOwn relies on.
    found.removeIf([&](const Payment &p) { return p.lab != lab; });
    return found;
}

// Payouts and ledger entries give an empty text, and paymentsSentText then adds no place.
QString paymentRouteWords(Route route)
{
    switch (route) {
    case Route::invoice:
        return QStringLiteral("on the invoice");
    case Route::report:
        return QStringLiteral("in the report's payment editor");
    case Route::booking:
        return QStringLiteral("in the booking's payment dialog");
    case Route::payout:
    case Route::income:
    case Route::expense:
        break;
    }
    return QString();
}

// Forgets the payments under `keys`, which loads showed the server holds; whether any was.
bool forgetPayments(PaymentStore &s, const QSet<QString> &keys)
{
    // Without a key to forget the file is left alone, so a load that settles nothing costs no
    // write.
    if (keys.isEmpty())
        return false;
    s.remembered.removeIf([&](const Payment &p) { return keys.contains(p.key); });
    writePayments(s);
    return true;
}

} // namespace

// One shared id is enough: a subject with booking 7 and invoice 12 meets one that knows only
// invoice 12. Ids missing on both sides do not count as equal, so an empty subject meets nothing,
// not even another empty one.
bool UnconfirmedPayments::Subject::meets(const Subject &other) const
{
    const auto same = [](const std::optional<RecordId> &a, const std::optional<RecordId> &b) { return a && b && *a == *b; };
    return same(booking, other.booking) || same(invoice, other.invoice) || same(report, other.report)
        || same(doctor, other.doctor) || (ledger && other.ledger && *ledger == *other.ledger);
}

UnconfirmedPayments::Subject UnconfirmedPayments::Subject::ofLedger(Route route)
{
    Subject subject;
    subject.ledger = QLatin1String(paymentRouteName(route));
    return subject;
}

UnconfirmedPayments::Subject UnconfirmedPayments::Subject::ofInvoice(const InvoiceModel &invoice)
{
    Subject subject;
    subject.booking = RecordId::of(invoice.bookingId);
    subject.invoice = RecordId::of(invoice.id);
    subject.report = RecordId::of(invoice.reportId);
    return subject;
}

UnconfirmedPayments::Subject UnconfirmedPayments::Subject::ofBooking(const BookingModel &booking)
{
    Subject subject;
    subject.booking = RecordId::of(booking.id);
    subject.invoice = RecordId::of(booking.invoiceId);
    subject.report = RecordId::of(booking.reportId);
    return subject;
}

// Starts from the ids of the nested booking, if there is one, then lets the report's own fields
// win. The booking id is replaced only when the report carries a valid one; the report id is set
// from the report in every case.
UnconfirmedPayments::Subject UnconfirmedPayments::Subject::ofReport(const ReportModel &report)
{
    Subject subject;
    if (report.booking)
        subject = ofBooking(*report.booking);
    if (const std::optional<RecordId> booking = RecordId::of(report.bookingId))
        subject.booking = booking;
    subject.report = RecordId::of(report.id);
    return subject;
}

QString UnconfirmedPayments::newKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

namespace {

QString ledgerField(const QJsonObject &body, const char *key) { return body.value(QLatin1String(key)).toString().trimmed(); }

} // namespace

// Decides whether a new attempt is a repeat of a known payment and so may take over its key. For
// ledgers the record must already be cleared, as prepare does.
bool UnconfirmedPayments::samePayment(const Payment &known, Route route, const std::optional<RecordId> &record,
                                      const QJsonObject &body, const Money &amount, const QString &mode)
{
    // A booking's payment sets the total paid: what goes is always the total saved now,
    // never an older total that would undo a payment recorded since.
    if (known.route != route || route == Route::booking || known.record != record || !known.amount.sameAs(amount))
        return false;
    // An entry repeats when its category, description and amount match and it was first sent
    // today; the same entry tomorrow is a new one. The mode is left out for ledgers, while other
    // routes compare it without regard to case or outer spaces.
    if (isLedgerRoute(route))
        return ledgerField(known.body, "category") == ledgerField(body, "category")
            && ledgerField(known.body, "description") == ledgerField(body, "description")
            && known.sentAt.date() == Clock::instance().now().date();
    return known.mode.trimmed().compare(mode.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<UnconfirmedPayments::Payment> UnconfirmedPayments::lastOwn(const QList<Payment> &payments, Route route,
                                                                         const std::optional<RecordId> &record)
{
    if (route == Route::booking)
        return std::nullopt;
    // Walks from the end because the list runs oldest first, so the latest match is the one
    // returned.
    for (auto it = payments.crbegin(); it != payments.crend(); ++it)
        if (it->route == route && it->record == record)
            return *it;
    return std::nullopt;
}

// Gives the payment to send: the remembered one when this attempt repeats it, otherwise a new one
// with a fresh key. It stores nothing; that happens in beginSending.
UnconfirmedPayments::Payment UnconfirmedPayments::prepare(Route route, std::optional<RecordId> record, const Subject &subject,
                                                          const QJsonObject &body, const Money &amount, const QString &mode,
                                                          const QString &notes, const Figures &seen)
{
    if (isLedgerRoute(route))
        record.reset();
    const Subject full = withRecord(subject, route, record);
    if (amount.isPositive())
        for (const Payment &known : namedPayments(paymentStore(), full))
            if (samePayment(known, route, record, body, amount, mode))
                return known;
    // The remembered payment above goes back whole, with its first body, key, time and seen
    // figures. A new one is filled in by position, so these values must follow the order of the
    // fields in Payment.
    return Payment{route, record, full, body, newKey(), amount, mode, notes, Clock::instance().now(), seen, signedInLab()};
}

// True only for a payment remembered from an earlier try. One in its first try is remembered too,
// but its key is among the first tries.
bool UnconfirmedPayments::isResend(const Payment &payment)
{
    const PaymentStore &s = paymentStore();
    if (s.firstTries.contains(payment.key))
        return false;
    return std::any_of(s.remembered.cbegin(), s.remembered.cend(), [&](const Payment &p) { return p.key == payment.key; });
}

QList<UnconfirmedPayments::Payment> UnconfirmedPayments::of(const Subject &subject) { return namedPayments(paymentStore(), subject); }

// Claims the subject for one payment at a time. False means another payment that meets it is still
// under way and this one must not be sent; after true, settle must follow, or the subject stays
// blocked.
bool UnconfirmedPayments::beginSending(const Payment &payment)
{
    PaymentStore &s = paymentStore();
    for (const Payment &p : std::as_const(s.underWay))
        if (p.subject.meets(payment.subject))
            return false;
    s.underWay.append(payment);
    const bool known = std::any_of(s.remembered.cbegin(), s.remembered.cend(), [&](const Payment &p) { return p.key == payment.key; });
    // Written down before the request goes out, so a client that closes in the middle still finds
    // the payment at its next start. A repeat is already in the list and keeps its entry. An
    // amount that is not above zero is not remembered, as paymentFromJson would refuse it.
    if (!known && payment.amount.isPositive()) {
        s.remembered.append(payment);
        s.firstTries.insert(payment.key);
        writePayments(s);
    }
    return true;
}

bool UnconfirmedPayments::isSending(const Subject &subject)
{
    const PaymentStore &s = paymentStore();
    return std::any_of(s.underWay.cbegin(), s.underWay.cend(), [&](const Payment &p) { return p.subject.meets(subject); });
}

// Ends what beginSending started. An open verdict keeps the payment in doubt; any other one
// forgets it, because the outcome is then known.
void UnconfirmedPayments::settle(const Payment &sent, const WriteOutcome &outcome)
{
    PaymentStore &s = paymentStore();
    s.underWay.removeIf([&](const Payment &p) { return p.key == sent.key; });
    // Removing the key here is what lets forms name the payment from now on if it stays in doubt.
    // The result must be taken before the list changes below, since together they tell a first try
    // from a repeat.
    const bool firstTry = s.firstTries.remove(sent.key);
    const bool triedBefore = !firstTry && std::any_of(s.remembered.cbegin(), s.remembered.cend(),
                                                      [&](const Payment &p) { return p.key == sent.key; });
    const WriteOutcome::Verdict verdict = outcome.keyedVerdict(triedBefore ? WriteOutcome::Try::again : WriteOutcome::Try::first);
    const qsizetype before = s.remembered.size();
    if (verdict == WriteOutcome::Verdict::open && sent.amount.isPositive()) {
        // Normally the payment is already in the list from beginSending. It is added here if the
        // list has lost it in the meantime, and the check keeps it from standing there twice.
        if (std::none_of(s.remembered.cbegin(), s.remembered.cend(), [&](const Payment &p) { return p.key == sent.key; }))
            s.remembered.append(sent);
    } else {
        s.remembered.removeIf([&](const Payment &p) { return p.key == sent.key; });
    }
    // The total a booking's payment set now stands on the server: an earlier total of the
    // same booking that went without an answer can no longer move anything.
    if (verdict == WriteOutcome::Verdict::done && sent.route == Route::booking && sent.record)
        s.remembered.removeIf([&](const Payment &p) { return p.route == Route::booking && p.record == sent.record; });
    // Each path above either adds or removes, so an equal size means an unchanged list. A first
    // try that stays open was already written in beginSending and needs no second write.
    if (s.remembered.size() != before)
        writePayments(s);
}

// Called with freshly loaded figures of a record; true when they showed at least one payment to
// have landed and it was forgotten. A payment in its first try or of another laboratory is not
// judged.
bool UnconfirmedPayments::observe(const Subject &subject, Route readOn, const Figures &now)
{
    PaymentStore &s = paymentStore();
    if (s.remembered.isEmpty())
        return false;
    // A figure of another route may be worked out otherwise (a due after a change of
    // prices): only the amount paid, which every route reads alike, is compared across.
    const QList<Payment> held = namedPayments(s, subject);
    QSet<QString> moved;
    for (const Payment &p : held)
        if (!isLedgerRoute(p.route) && paymentLanded(p, readOn, now))
            moved.insert(p.key);
    return forgetPayments(s, moved);
}

UnconfirmedPayments::Figures UnconfirmedPayments::figuresOf(const InvoiceModel &invoice)
{
    return Figures{invoice.paidGiven, invoice.dueGiven};
}

UnconfirmedPayments::Figures UnconfirmedPayments::figuresOf(const BookingModel &booking)
{
    return Figures{booking.paidGiven, booking.dueGiven};
}

namespace {

// An entry of a ledger, as far as the figure of an entry in doubt reads it.
template <typename Entry>
void addSameEntry(Money &sum, const Entry &entry, const QString &category, const QString &description, const QDate &day)
{
    // The day is compared in local time, like the sending time it is matched with. Only the
    // entry's texts are trimmed here, so the category and description passed in must already be
    // trimmed.
    if (!entry.date || entry.date->toLocalTime().date() != day || entry.category.trimmed() != category
        || entry.description.value_or(QString()).trimmed() != description)
        return;
    sum += entry.amount;
}

} // namespace

// Sums the entries of one day with the same category and description. This is the figure an entry
// in doubt is measured by: if it stood at 300 before an entry of 200 was sent, 500 now shows that
// the entry arrived.
Money UnconfirmedPayments::ledgerFigure(Route route, const QString &category, const QString &description, const QDate &day,
                                        const FinancialsModel &ledgers)
{
    if (!isLedgerRoute(route) || !day.isValid())
        return Money();
    // Starts from a known zero, not from an unknown amount. With no matching entry the figure is
    // 0, and the first one to appear can then count as a rise.
    Money sum = Money::ofPaise(0);
    if (route == Route::income) {
        for (const IncomeModel &entry : ledgers.incomes)
            if (!entry.isTestPayment())
                addSameEntry(sum, entry, category, description, day);
    } else {
        for (const ExpenseModel &entry : ledgers.expenses)
            addSameEntry(sum, entry, category, description, day);
    }
    return sum;
}

bool UnconfirmedPayments::observeLedgers(const FinancialsModel &ledgers)
{
    PaymentStore &s = paymentStore();
    if (s.remembered.isEmpty())
        return false;
    QSet<QString> moved;
    // Each payment is measured against its own category, description and sending day, with the
    // ledger's earlier sum kept in its seen paid amount. The route is checked again because the
    // ledger name in the subject is read from the file apart from the route.
    for (const Route route : {Route::income, Route::expense})
        for (const Payment &p : namedPayments(s, Subject::ofLedger(route)))
            if (p.route == route
                && paymentFigureRose(p.seen.paid,
                                  ledgerFigure(route, ledgerField(p.body, "category"), ledgerField(p.body, "description"),
                                               p.sentAt.date(), ledgers),
                                  p.amount))
                moved.insert(p.key);
    return forgetPayments(s, moved);
}

void UnconfirmedPayments::close()
{
    // What is under way ends by itself and settles into the file then.
    PaymentStore &s = rawPaymentStore();
    const QList<Payment> underWay = s.underWay;
    s = PaymentStore{};
    s.underWay = underWay;
}

QString UnconfirmedPayments::filePath() { return QDir(paymentsFolder()).filePath(QStringLiteral("unconfirmed_payments.json")); }

// A failed write comes before the notice from loading, as it concerns what would be lost on
// closing. The loading notice stays until the store is closed, while the write notice goes with
// the next good write.
std::optional<QString> UnconfirmedPayments::storageNotice()
{
    const PaymentStore &s = paymentStore();
    return s.writeNotice ? s.writeNotice : s.notice;
}

QString UnconfirmedPayments::underWayText(Route route)
{
    switch (route) {
    case Route::invoice:
        return QStringLiteral("A payment of this invoice's booking is still under way: wait for its outcome before collecting again.");
    case Route::report:
        return QStringLiteral("A payment of this report's booking is still under way: wait for its outcome before saving again.");
    case Route::booking:
        return QStringLiteral("A payment for this booking is still under way: wait for its outcome before saving again.");
    case Route::payout:
        return QStringLiteral("A payout to this doctor is still under way: wait for its outcome before paying again.");
    case Route::income:
    case Route::expense:
        break;
    }
    return QStringLiteral("An entry of this ledger is still under way: wait for its outcome before saving again.");
}

QString UnconfirmedPayments::unknownOutcomeText(Route route, const Money &amount)
{
    QString what = route == Route::payout   ? QStringLiteral("The payout")
                   : route == Route::income  ? QStringLiteral("The income entry")
                   : route == Route::expense ? QStringLiteral("The expense entry")
                                             : QStringLiteral("The payment");
    if (amount.known())
        what += QStringLiteral(" of ") + amount.text();
    return notConfirmedText(what, true);
}

// The time alone is given for a payment sent today, as in "14:02"; an older one also carries its
// day, as in "3 May, 14:02".
QString UnconfirmedPayments::sentText(const Payment &payment)
{
    const QDateTime when = payment.sentAt;
    const bool today = when.date() == Clock::instance().now().date();
    const QString time = when.toString(today ? QStringLiteral("HH:mm") : QStringLiteral("d MMM, HH:mm"));
    return QStringLiteral("%1 sent at %2").arg(payment.amount.text(), time);
}

namespace {

// "₹220.00 sent at 14:02", "… and ₹100.00 sent at 14:05 on the invoice".
QString paymentsSentText(const QList<UnconfirmedPayments::Payment> &payments, Route here)
{
    QStringList sent;
    for (const UnconfirmedPayments::Payment &p : payments) {
        const QString where = p.route == here ? QString() : paymentRouteWords(p.route);
        sent << UnconfirmedPayments::sentText(p) + (where.isEmpty() ? QString() : QLatin1Char(' ') + where);
    }
    // One payment stands alone, two are joined by "and", and three read "a, b and c". An empty
    // list gives an empty text.
    if (sent.size() <= 1)
        return sent.value(0);
    return sent.mid(0, sent.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + sent.last();
}

} // namespace

// Builds the question asked before money goes out while earlier payments are in doubt. With
// `again` the attempt carries the key of a known payment; without it the attempt is a further
// payment, and the wording says so. The list should not be empty, as the first sentence names its
// payments.
UnconfirmedPayments::Question UnconfirmedPayments::question(const QList<Payment> &unconfirmed, bool again, const Money &amount,
                                                            Route here)
{
    const QString earlier = QStringLiteral("%1 %2 not confirmed by the server and may have been recorded.")
                                .arg(paymentsSentText(unconfirmed, here),
                                     unconfirmed.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    const QString money = amount.text();
    if (again)
        return Question{QStringLiteral("Send the Payment Again?"),
                        earlier + QStringLiteral(" Send it again? It goes with its first reference, so a server that took "
                                                 "it does not record it twice."),
                        QStringLiteral("Send %1 Again").arg(money)};
    return Question{QStringLiteral("A Payment Is Not Confirmed"),
                    earlier + QStringLiteral(" Record %1 as a further payment?").arg(money),
                    QStringLiteral("Record %1").arg(money)};
}

QString UnconfirmedPayments::noticeText(const QList<Payment> &payments, Route here)
{
    if (payments.isEmpty())
        return QString();
    return notConfirmedText(paymentsSentText(payments, here), payments.size() == 1);
}

// Shared by the notice on a form and the text after an unanswered send. `one` chooses between
// "was" with "it" and "were" with "they". The three texts are filled in by a single call, so a
// percent sign inside one of them is not taken for a placeholder.
QString UnconfirmedPayments::notConfirmedText(const QString &named, bool one)
{
    return QStringLiteral("%1 %2 not confirmed by the server: %3 may have been recorded. Check what stands before paying "
                          "again; the same payment sent again goes with its first reference, so a server that took it "
                          "does not record it twice.")
        .arg(named, one ? QStringLiteral("was") : QStringLiteral("were"), one ? QStringLiteral("it") : QStringLiteral("they"));
}

// Joins the payments in doubt and the storage notice, one per line. None means there is nothing to
// warn of, so a form need not test for an empty text.
std::optional<QString> UnconfirmedPayments::cautionText(const QList<Payment> &payments, Route here)
{
    QStringList said;
    if (!payments.isEmpty())
        said << noticeText(payments, here);
    if (const std::optional<QString> notice = storageNotice())
        said << *notice;
    if (said.isEmpty())
        return std::nullopt;
    return said.join(QLatin1Char('\n'));
}
