/*
 * Serves bookings, reports and invoices, and writes their PDF documents, from rows seeded out of
 * fixtures. Bookings store prices, discount, tax and the amount paid; totals, dues and payment
 * status are worked out by RecordState's methods when a row is sent, so a new price or payment
 * shows in the booking, report and invoice alike. Reports and invoices point to their booking
 * through booking_id. Handlers lock the shared state, check the request, change rows where needed
 * and answer with a fresh view.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"
#include "SampleLabRoutes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMutex>
#include <QSize>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>
#include <memory>

// Bookings, reports and invoices of the sample laboratory, kept in memory: every booking
// made, result entered or payment taken lasts until the server stops. Each booking has
// one report and one invoice, numbered apart from the booking (report 200 + n, invoice
// 300 + n) so that the client's handling of the three kinds of id can be seen at work.

namespace {

// Its methods do not lock, so a caller must hold the mutex for as long as it uses the rows or an
// index into them. QMutex is not recursive, and locking it again inside a method would deadlock.
struct RecordState {
    QMutex mutex;
    QJsonObject labBranding;
    QJsonObject technician;
    QList<QJsonObject> bookings;   // stored form: tests, amounts paid, no derived keys
    QList<QJsonObject> reports;    // "results": test id (text) -> value
    QList<QJsonObject> invoices;   // "payments": list
    // The four tables are filled at registration and only read afterwards. Doctors and patients
    // are a separate copy of people.json, so changes made through the people routes do not show
    // here.
    QHash<qint64, QJsonObject> catalogTests;
    QHash<qint64, QJsonObject> catalogPackages;
    QHash<qint64, QJsonObject> doctors;
    QHash<qint64, QJsonObject> patients;
    // Kept above the highest booking id seen; the ids of new reports and invoices are built from
    // it too.
    qint64 nextBookingId = 1;

    // Returns an index, valid until rows are added or removed, or -1. A row without an id reads as
    // id 0.
    static qsizetype find(const QList<QJsonObject> &rows, qint64 id)
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].value(QLatin1String("id")).toInteger() == id)
                return i;
        return -1;
    }
    // The same search on another key, used to go from a booking to its report or invoice; the
    // first match wins.
    static qsizetype findBy(const QList<QJsonObject> &rows, const char *key, qint64 id)
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].value(QLatin1String(key)).toInteger() == id)
                return i;
        return -1;
    }

    // Rounds to two decimals, halves away from zero: 10.126 becomes 10.13. Applying it after each
    // sum keeps binary fractions from piling up and upsetting the comparisons with zero.
    double rupees(double value) const { return std::round(value * 100.0) / 100.0; }

    // Adds the prices stored in the booking, not the catalogue's, so a negotiated price or a later
    // repricing counts.
    double total(const QJsonObject &b) const
    {
        double sum = 0;
        for (const QJsonValue &t : b.value(QLatin1String("tests")).toArray())
            sum += t.toObject().value(QLatin1String("price")).toDouble();
        for (const QJsonValue &p : b.value(QLatin1String("packages")).toArray())
            sum += p.toObject().value(QLatin1String("price")).toDouble();
        return rupees(sum);
    }
    // What the patient owes in all: 500 of tests, 50 discount and 22.50 tax give 472.50. It falls
    // below zero when the discount exceeds the total plus tax.
    double net(const QJsonObject &b) const
    {
        return rupees(total(b) - b.value(QLatin1String("discount")).toDouble() + b.value(QLatin1String("tax")).toDouble());
    }
    double paid(const QJsonObject &b) const { return rupees(b.value(QLatin1String("paid_amount")).toDouble()); }
    // Held at zero, so an overpaid booking shows no negative due.
    double due(const QJsonObject &b) const { return std::max(0.0, rupees(net(b) - paid(b))); }
    // The due is tested first, so a booking with nothing to pay counts as "paid" even though no
    // money came in. With a net of 500, 200 paid gives "partial" and 0 paid gives "unpaid".
    QString paymentStatus(const QJsonObject &b) const
    {
        if (due(b) <= 0)
            return QStringLiteral("paid");
        return paid(b) > 0 ? QStringLiteral("partial") : QStringLiteral("unpaid");
    }

    // What the server lists and nests: the stored booking with its derived keys.
    QJsonObject bookingView(const QJsonObject &b) const
    {
        // Works on a copy; the derived keys must not find their way back into the stored booking,
        // where they would go stale.
        QJsonObject view = b;
        const qint64 id = b.value(QLatin1String("id")).toInteger();
        const qsizetype r = findBy(reports, "booking_id", id);
        const qsizetype i = findBy(invoices, "booking_id", id);
        view.insert(QStringLiteral("total_amount"), total(b));
        view.insert(QStringLiteral("net_amount"), net(b));
        view.insert(QStringLiteral("due_amount"), due(b));
        view.insert(QStringLiteral("payment_status"), paymentStatus(b));
        // After its report is deleted a booking still lists as "pending", with a null report_id.
        view.insert(QStringLiteral("report_status"),
                    r >= 0 ? reports[r].value(QLatin1String("status")) : QJsonValue(QStringLiteral("pending")));
        view.insert(QStringLiteral("report_id"), r >= 0 ? reports[r].value(QLatin1String("id")) : QJsonValue());
        view.insert(QStringLiteral("invoice_id"), i >= 0 ? invoices[i].value(QLatin1String("id")) : QJsonValue());
        // The amounts come from the booking, which is where the paid total is kept.
        if (i >= 0)
            view.insert(QStringLiteral("invoice"), QJsonObject{{"id", invoices[i].value(QLatin1String("id"))},
                                                               {"invoice_no", invoices[i].value(QLatin1String("invoice_no"))},
                                                               {"paid_amount", paid(b)},
                                                               {"due_amount", due(b)}});
        return view;
    }

    // An empty object stands for a missing booking; the money methods then read zeros instead of
    // failing.
    QJsonObject bookingOf(const QJsonObject &row) const
    {
        const qsizetype b = find(bookings, row.value(QLatin1String("booking_id")).toInteger());
        return b >= 0 ? bookings[b] : QJsonObject();
    }

    QJsonObject reportView(const QJsonObject &r, bool withResults) const
    {
        QJsonObject view = r;
        // The stored map of test id to value is dropped first, because "results" is sent as a list
        // of rows or, in listings, not at all.
        view.remove(QStringLiteral("results"));
        const QJsonObject booking = bookingOf(r);
        view.insert(QStringLiteral("booking"), bookingView(booking));
        // There is one technician for the whole laboratory, so the signature is the same on each
        // report.
        view.insert(QStringLiteral("technician_signature"), technician.value(QLatin1String("signature")));
        if (withResults) {
            const QJsonObject entered = r.value(QLatin1String("results")).toObject();
            QJsonArray results;
            // One row for each test of the booking, in booking order, whether or not a value has
            // been entered. Values are looked up by the id as text, so test 12 is read from key
            // "12".
            for (const QJsonValue &t : booking.value(QLatin1String("tests")).toArray()) {
                const QJsonObject test = t.toObject();
                const QString key = QString::number(test.value(QLatin1String("id")).toInteger());
                results.append(QJsonObject{{"test_id", test.value(QLatin1String("id"))},
                                           {"test_name", test.value(QLatin1String("name"))},
                                           {"value", entered.value(key)},
                                           {"result_value", entered.value(key)},
                                           {"unit", test.value(QLatin1String("unit"))},
                                           {"normal_range", test.value(QLatin1String("normal_range"))},
                                           {"flag", flag(entered.value(key), test.value(QLatin1String("normal_range")))},
                                           {"result_value", entered.value(key)},
                                           {"test", test}});
            }
            view.insert(QStringLiteral("tests"), booking.value(QLatin1String("tests")));
            view.insert(QStringLiteral("results"), results);
        }
        return view;
    }

    // The server computes the flags: "low", "high" or "normal" against a "min - max" range.
    static QJsonValue flag(const QJsonValue &value, const QJsonValue &range)
    {
        // Reads the value as text, which is how the results route stores it. For "13 - 17" a value
        // of 12.5 is low, 17 is normal because both ends belong to the range, and 17.2 is high.
        bool ok = false;
        const double v = value.toString().toDouble(&ok);
        const QStringList bounds = range.toString().split(QLatin1Char('-'));
        // No flag, just null, when the value is not a number or the range does not split into
        // exactly two parts: "< 200" gives one part and "-5 - 5" gives three.
        if (!ok || bounds.size() != 2)
            return QJsonValue();
        bool lowOk = false;
        bool highOk = false;
        const double low = bounds[0].trimmed().toDouble(&lowOk);
        const double high = bounds[1].trimmed().toDouble(&highOk);
        if (!lowOk || !highOk)
            return QJsonValue();
        return v < low ? QStringLiteral("low") : v > high ? QStringLiteral("high") : QStringLiteral("normal");
    }

    QJsonObject invoiceView(const QJsonObject &inv) const
    {
        const QJsonObject booking = bookingOf(inv);
        QJsonObject view = inv;
        const QString status = paymentStatus(booking);
        // Invoices say "due" where bookings say "unpaid"; the invoice list filter maps one to the
        // other.
        view.insert(QStringLiteral("status"), status == QLatin1String("unpaid") ? QStringLiteral("due") : status);
        // Here total_amount is the net bill after discount and tax, while in bookingView the same
        // key holds the sum before them.
        view.insert(QStringLiteral("total_amount"), net(booking));
        view.insert(QStringLiteral("discount"), booking.value(QLatin1String("discount")));
        view.insert(QStringLiteral("tax"), booking.value(QLatin1String("tax")));
        view.insert(QStringLiteral("paid_amount"), paid(booking));
        view.insert(QStringLiteral("due_amount"), due(booking));
        view.insert(QStringLiteral("booking"), bookingView(booking));
        view.insert(QStringLiteral("lab_branding"), labBranding);
        return view;
    }

    QJsonObject paymentDetails(const QJsonObject &report) const
    {
        // Starts from a report, goes to its booking and from there to the invoice, which supplies
        // the list of payments; without an invoice the list is empty. Subtotal is the sum of the
        // prices, total_amount the net bill.
        const QJsonObject booking = bookingOf(report);
        const qsizetype i = findBy(invoices, "booking_id", booking.value(QLatin1String("id")).toInteger());
        return QJsonObject{{"report_id", report.value(QLatin1String("id"))},
                           {"booking_no", booking.value(QLatin1String("booking_no"))},
                           {"tests", booking.value(QLatin1String("tests"))},
                           {"packages", pricedPackages(booking)},
                           {"subtotal", total(booking)},
                           {"discount", booking.value(QLatin1String("discount"))},
                           {"tax", booking.value(QLatin1String("tax"))},
                           {"total_amount", net(booking)},
                           {"paid_amount", paid(booking)},
                           {"due_amount", due(booking)},
                           {"payment_status", paymentStatus(booking)},
                           {"payments", i >= 0 ? invoices[i].value(QLatin1String("payments")) : QJsonArray()},
                           {"patient_name", booking.value(QLatin1String("patient")).toObject().value(QLatin1String("name"))},
                           {"unassigned_tests", booking.value(QLatin1String("tests"))}};
    }

    // The editor's view of a booking's profiles: the price charged beside the catalogue's.
    QJsonArray pricedPackages(const QJsonObject &booking) const
    {
        QJsonArray rows;
        for (const QJsonValue &v : booking.value(QLatin1String("packages")).toArray()) {
            QJsonObject row = v.toObject();
            // A profile that is not in the catalogue yields an empty object; tests_count then
            // still reads 1.
            const QJsonObject listed = catalogPackages.value(row.value(QLatin1String("id")).toInteger());
            row.insert(QStringLiteral("current_price"), row.value(QLatin1String("price")));
            row.insert(QStringLiteral("catalog_price"), listed.value(QLatin1String("price")));
            row.insert(QStringLiteral("tests_count"), std::max<qsizetype>(1, listed.value(QLatin1String("test_ids")).toArray().size()));
            rows.append(row);
        }
        return rows;
    }

    // Takes a payment against a booking: the paid amount grows and the invoice lists it.
    void takePayment(qint64 bookingId, double amount, const QString &mode)
    {
        // Callers limit the amount beforehand; here an unknown booking or an amount of zero or
        // less is ignored without an error, so a caller may pass 0 for "no payment".
        const qsizetype b = find(bookings, bookingId);
        const qsizetype i = findBy(invoices, "booking_id", bookingId);
        if (b < 0 || amount <= 0)
            return;
        // The paid amount and the payment line are written together, which keeps the two in step;
        // a booking without an invoice still has its paid amount raised.
        bookings[b].insert(QStringLiteral("paid_amount"), rupees(paid(bookings[b]) + amount));
        if (i >= 0) {
            QJsonArray payments = invoices[i].value(QLatin1String("payments")).toArray();
            payments.append(QJsonObject{{"amount", rupees(amount)}, {"payment_mode", mode},
                                        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}});
            invoices[i].insert(QStringLiteral("payments"), payments);
        }
    }
};

using SampleLabRoutes::message;
using SampleLabRoutes::refused;
using SampleLabRoutes::idAt;

FakeResponse notFound(const QString &what) { return refused(404, what + QStringLiteral(" not found")); }

QString queryValue(const RecordedRequest &r, const QString &key)
{
    // QUrlQuery leaves "+" as it is, so the form-style "Test+Name" is turned into "Test Name"
    // here. A missing key gives an empty string, which the list handlers take as no filter.
    QString value = r.queryItems().queryItemValue(key, QUrl::FullyDecoded);
    return value.replace(QLatin1Char('+'), QLatin1Char(' ')).trimmed();
}

bool contains(const QJsonObject &o, const char *key, const QString &needle)
{
    // Goes through QVariant so that numbers can be searched too; QJsonValue::toString() would give
    // empty text for them.
    return o.value(QLatin1String(key)).toVariant().toString().contains(needle, Qt::CaseInsensitive);
}

bool recordLooksLikeEmail(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return at > 0 && text.indexOf(QLatin1Char('.'), at) > at + 1 && !text.contains(QLatin1Char(' '));
}

// Takes a JSON number or text such as " 12.5 ". Missing, null, empty or unreadable values give
// nullopt, leaving the caller to choose between a default and a refusal.
std::optional<double> amountOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// ---- Documents ---------------------------------------------------------------------------

QByteArray pdfText(const QString &text)
{
    // Brackets and backslashes are escaped because brackets delimit PDF strings; anything outside
    // printable ASCII becomes "?". The text "5 (é)" comes out as "5 \(?\)".
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '(' || u == ')' || u == '\\')
            out += '\\';
        out += (u >= 32 && u < 127) ? char(u) : '?';
    }
    return out;
}

// A one-page document in Helvetica with the given lines, built by hand with a correct
// cross-reference table so that every viewer opens it.
QByteArray samplePdf(const QStringList &lines, const QString &paper)
{
    // Sizes are in points, 72 to the inch. A4 is the fallback, for an empty or unknown paper name
    // as well.
    QSize size(595, 842);
    if (paper == QLatin1String("a5"))
        size = QSize(420, 595);
    else if (paper == QLatin1String("letter"))
        size = QSize(612, 792);
    else if (paper == QLatin1String("legal"))
        size = QSize(612, 1008);

    QByteArray content = "BT /F1 11 Tf 14 TL 48 " + QByteArray::number(size.height() - 64) + " Td\n";
    for (const QString &line : lines)
        content += "(" + pdfText(line) + ") Tj T*\n";
    content += "ET\n";

    QList<QByteArray> objects;
    // The position in this list is the object number: catalogue 1, page tree 2, page 3, font 4,
    // content 5. The references inside the texts are written out by hand, so inserting or
    // reordering entries means renumbering them.
    objects << QByteArray("<< /Type /Catalog /Pages 2 0 R >>") << QByteArray("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects << QByteArray("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ") + QByteArray::number(size.width()) + ' '
            + QByteArray::number(size.height()) + "] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>";
    objects << QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Length counts the bytes of the content, so it must be taken after the last line has been
    // added.
    objects << QByteArray("<< /Length ") + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, since the table needs the byte where "1 0 obj"
        // begins. The header fills 9 bytes, so the first offset is 9.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Five objects make six entries, because the table opens with the free entry 0.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, hence the ten-digit padding and the space before the
    // line end: 9 becomes "0000000009 00000 n ".
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QStringList documentLines(const QString &title, const QJsonObject &booking, const QJsonObject &lab,
                          const RecordedRequest &r)
{
    const QJsonObject patient = booking.value(QLatin1String("patient")).toObject();
    const QString format = queryValue(r, QStringLiteral("format"));
    QStringList lines;
    // Asking for "without_header_footer" leaves out the laboratory's name and address; other
    // values, or none, keep them.
    if (format != QLatin1String("without_header_footer"))
        lines << lab.value(QLatin1String("name")).toString() << lab.value(QLatin1String("address")).toString()
              << QString();
    lines << title << QStringLiteral("Booking: ") + booking.value(QLatin1String("booking_no")).toString()
          << QStringLiteral("Patient: ") + patient.value(QLatin1String("name")).toString()
          << QString();
    return lines;
}

} // namespace

// Loads the fixtures into the shared state and then registers the routes, the document routes
// last. Handlers capture the shared_ptr by value, so the state stays alive after this method
// returns.
void SampleLab::registerRecordRoutes()
{
    auto state = std::make_shared<RecordState>();
    const QJsonObject seed = fixture(QStringLiteral("records.json"));
    state->labBranding = seed.value(QLatin1String("lab_branding")).toObject();
    state->technician = seed.value(QLatin1String("technician")).toObject();
    for (const QJsonValue &v : seed.value(QLatin1String("bookings")).toArray()) {
        QJsonObject b = v.toObject();
        // Ensures the key is there in answers, as it is in newly made bookings.
        if (!b.contains(QLatin1String("packages")))
            b.insert(QStringLiteral("packages"), QJsonArray());
        state->bookings << b;
        // Ends one above the highest seeded id, whatever their order: 3, 9, 5 gives 10.
        state->nextBookingId = std::max(state->nextBookingId, b.value(QLatin1String("id")).toInteger() + 1);
    }
    for (const QJsonValue &v : seed.value(QLatin1String("reports")).toArray())
        state->reports << v.toObject();
    for (const QJsonValue &v : seed.value(QLatin1String("invoices")).toArray())
        state->invoices << v.toObject();

    const QJsonObject catalog = fixture(QStringLiteral("catalog.json"));
    for (const QJsonValue &v : catalog.value(QLatin1String("tests")).toArray())
        state->catalogTests.insert(v.toObject().value(QLatin1String("id")).toInteger(), v.toObject());
    for (const QJsonValue &v : catalog.value(QLatin1String("test_packages")).toArray())
        state->catalogPackages.insert(v.toObject().value(QLatin1String("id")).toInteger(), v.toObject());
    const QJsonObject people = fixture(QStringLiteral("people.json"));
    for (const QJsonValue &v : people.value(QLatin1String("doctors")).toArray())
        state->doctors.insert(v.toObject().value(QLatin1String("id")).toInteger(), v.toObject());
    for (const QJsonValue &v : people.value(QLatin1String("patients")).toArray())
        state->patients.insert(v.toObject().value(QLatin1String("id")).toInteger(), v.toObject());

    const QString base = QStringLiteral("/api/pathology/");

    // ---- Bookings ---------------------------------------------------------------------

    m_server.onHandler("GET", base + "bookings", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const QString search = queryValue(r, QStringLiteral("search"));
        QJsonArray rows;
        // New bookings are appended, so reading backwards puts them first. The search text may
        // occur in the booking number, patient name or phone.
        for (auto it = state->bookings.crbegin(); it != state->bookings.crend(); ++it) {
            const QJsonObject patient = it->value(QLatin1String("patient")).toObject();
            if (!search.isEmpty() && !contains(*it, "booking_no", search) && !contains(patient, "name", search)
                && !contains(patient, "phone", search))
                continue;
            rows.append(state->bookingView(*it));
        }
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", rows}});
    });

    // A new booking: the patient as given (or as the directory knows them), the tests and
    // profiles priced from the catalogue, with its report and invoice made at once.
    m_server.onHandler("POST", base + "bookings", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        QJsonObject patient;
        // Directory data is the starting point and the body's fields are laid over it, so a known
        // patient can be sent as an id alone while a new one needs a name. The mixed result is
        // kept in the booking and does not change the directory.
        const qint64 patientId = body.value(QLatin1String("patient_id")).toInteger(-1);
        if (state->patients.contains(patientId))
            patient = state->patients.value(patientId);
        const QString name = body.value(QLatin1String("patient_name")).toString().trimmed();
        if (!name.isEmpty())
            patient.insert(QStringLiteral("name"), name);
        if (patient.value(QLatin1String("name")).toString().isEmpty())
            return refused(422, QStringLiteral("The patient name is required."));
        for (const char *key : {"patient_age", "patient_gender", "patient_phone"}) {
            // Null counts as not given and leaves the directory's value in place.
            const QJsonValue v = body.value(QLatin1String(key));
            // Dropping the 8 characters of "patient_" turns "patient_age" into the stored key
            // "age".
            if (!v.isUndefined() && !v.isNull())
                patient.insert(QString::fromLatin1(key).mid(8), v);
        }
        if (body.contains(QLatin1String("address")))
            patient.insert(QStringLiteral("address"), body.value(QLatin1String("address")));

        QJsonArray tests;
        for (const QJsonValue &id : body.value(QLatin1String("test_ids")).toArray()) {
            // Name, price, unit and range are copied, so the booking carries its own price from
            // then on. An unknown id, or a value that is not a number, refuses the whole request.
            const QJsonObject t = state->catalogTests.value(id.toInteger(-1));
            if (t.isEmpty())
                return refused(422, QStringLiteral("Unknown test %1.").arg(id.toInteger()));
            tests.append(QJsonObject{{"id", t.value("id")}, {"name", t.value("name")}, {"short_name", t.value("short_name")},
                                     {"price", t.value("price")}, {"unit", t.value("unit")},
                                     {"normal_range", t.value("normal_range")}});
        }
        QJsonArray packages;
        const QJsonObject packagePrices = body.value(QLatin1String("package_prices")).toObject();
        for (const QJsonValue &id : body.value(QLatin1String("package_ids")).toArray()) {
            const QJsonObject p = state->catalogPackages.value(id.toInteger(-1));
            if (p.isEmpty())
                return refused(422, QStringLiteral("Unknown test profile %1.").arg(id.toInteger()));
            const QString key = QString::number(id.toInteger());
            // The price comes from the request's package_prices, else the offer price, else the
            // list price: 1000 with an offer of 800 is charged at 800, or at 750 if the request
            // says "750".
            const QJsonValue offer = p.value(QLatin1String("offer_price"));
            const double listed = offer.isDouble() ? offer.toDouble() : p.value(QLatin1String("price")).toDouble();
            packages.append(QJsonObject{{"id", p.value("id")}, {"name", p.value("name")},
                                        {"price", amountOf(packagePrices.value(key)).value_or(listed)}});
        }
        if (tests.isEmpty() && packages.isEmpty())
            return refused(422, QStringLiteral("Select at least one test or profile."));

        // The last refusal is behind us, so from here on the booking, report and invoice are all
        // made, and a refused request leaves no rows and uses no id.
        const qint64 id = state->nextBookingId++;
        // Id 5 gives 45, padded to four digits: "0045" after the year.
        const QString bookingNo = QStringLiteral("BK-%1-%2").arg(QDate::currentDate().year()).arg(40 + id, 4, 10, QLatin1Char('0'));
        const QString created = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        const qint64 doctorId = body.value(QLatin1String("doctor_id")).toInteger(-1);
        // An unknown or missing doctor is stored as null instead of being refused.
        const QJsonValue doctor = state->doctors.contains(doctorId)
            ? QJsonValue(QJsonObject{{"id", doctorId}, {"name", state->doctors.value(doctorId).value("name")}})
            : QJsonValue();
        QJsonObject booking{{"id", id},
                            {"booking_no", bookingNo},
                            {"patient", patient},
                            {"doctor", doctor},
                            {"tests", tests},
                            {"packages", packages},
                            {"package_ids", body.value(QLatin1String("package_ids"))},
                            {"discount", amountOf(body.value(QLatin1String("discount"))).value_or(0)},
                            {"tax", amountOf(body.value(QLatin1String("tax"))).value_or(0)},
                            {"paid_amount", 0.0},
                            {"payment_mode", body.value(QLatin1String("payment_mode"))},
                            {"visit_type", body.value(QLatin1String("visit_type"))},
                            {"collection_date", body.value(QLatin1String("collection_date"))},
                            {"collection_time", body.value(QLatin1String("collection_time"))},
                            {"created_at", created},
                            {"samples", QJsonArray()}};
        // The paid amount starts at 0 and is raised through takePayment below, once the three rows
        // exist; setting it here as well would count the payment twice. Booking 5 gets report 205
        // and invoice 305.
        state->bookings << booking;
        state->reports << QJsonObject{{"id", 200 + id}, {"booking_id", id}, {"status", "pending"}, {"technician_name", QJsonValue()},
                                      {"approved_at", QJsonValue()}, {"results", QJsonObject()}};
        state->invoices << QJsonObject{{"id", 300 + id}, {"invoice_no", QStringLiteral("INV-%1-%2").arg(QDate::currentDate().year()).arg(300 + id, 4, 10, QLatin1Char('0'))},
                                       {"booking_id", id}, {"created_at", created}, {"payments", QJsonArray()}};
        // An amount above the net bill is cut down to it, not refused.
        const double paid = std::min(amountOf(body.value(QLatin1String("paid_amount"))).value_or(0),
                                     state->net(booking));
        state->takePayment(id, paid, body.value(QLatin1String("payment_mode")).toString(QStringLiteral("cash")));
        // Read back from the list, since the local booking still has nothing paid.
        const QJsonObject view = state->bookingView(state->bookings.constLast());
        return FakeResponse::json(201, QJsonObject{{"success", true}, {"message", "Booking created successfully"}, {"data", view}});
    });

    m_server.onHandler("POST", base + "bookings/{id}/payment", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        const qint64 id = idAt(r, 4);
        const qsizetype b = RecordState::find(state->bookings, id);
        if (b < 0)
            return notFound(QStringLiteral("Booking"));
        // The status is a command, not something stored: answers derive it from the amounts
        // afterwards.
        const QString status = body.value(QLatin1String("payment_status")).toString();
        if (status != QLatin1String("paid") && status != QLatin1String("partial") && status != QLatin1String("unpaid"))
            return refused(422, QStringLiteral("Unknown payment status."));
        const QJsonObject booking = state->bookings[b];
        // The amount is what has been paid in all; "paid" settles the whole bill.
        double target = amountOf(body.value(QLatin1String("paid_amount"))).value_or(0);
        // For "partial" and "unpaid" the target stays at the body's paid_amount, or 0 if absent.
        if (status == QLatin1String("paid"))
            target = state->net(booking);
        if (target < 0 || target > state->net(booking))
            return refused(422, QStringLiteral("The amount is more than the bill."));
        // Works with the difference: with 200 already paid, a target of 500 records a payment of
        // 300. A lower or equal target just sets the paid amount and adds no line to the invoice.
        const double change = target - state->paid(booking);
        if (change > 0)
            state->takePayment(id, change, body.value(QLatin1String("payment_mode")).toString(QStringLiteral("cash")));
        else
            state->bookings[b].insert(QStringLiteral("paid_amount"), target);
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Payment updated"},
                                                   {"data", state->bookingView(state->bookings[b])}});
    });

    // No mail leaves the sample server: a known booking and a plausible address are enough for a
    // success message.
    m_server.onHandler("POST", base + "bookings/{id}/email", [state](const RecordedRequest &r) {
        const QString email = r.json().value(QLatin1String("email")).toString().trimmed();
        QMutexLocker lock(&state->mutex);
        if (RecordState::find(state->bookings, idAt(r, 4)) < 0)
            return notFound(QStringLiteral("Booking"));
        if (!recordLooksLikeEmail(email))
            return refused(422, QStringLiteral("Please enter a valid e-mail address."));
        return FakeResponse::json(200, message(true, QStringLiteral("Booking details sent to ") + email));
    });

    // ---- Reports ----------------------------------------------------------------------

    m_server.onHandler("GET", base + "reports", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const QString search = queryValue(r, QStringLiteral("search"));
        const QString status = queryValue(r, QStringLiteral("status"));
        QJsonArray rows;
        QJsonObject stats{{"total", 0}, {"pending", 0}, {"in_process", 0}, {"approved", 0}};
        for (auto it = state->reports.crbegin(); it != state->reports.crend(); ++it) {
            const QString s = it->value(QLatin1String("status")).toString();
            // Counted before the filters, so the figures cover all the reports while the rows show
            // the selection.
            stats.insert(QStringLiteral("total"), stats.value("total").toInt() + 1);
            stats.insert(s, stats.value(s).toInt() + 1);
            const QJsonObject booking = state->bookingOf(*it);
            const QJsonObject patient = booking.value(QLatin1String("patient")).toObject();
            if (!status.isEmpty() && s != status)
                continue;
            // Reports are searched by booking number and patient name; the phone is not looked at
            // here.
            if (!search.isEmpty() && !contains(booking, "booking_no", search) && !contains(patient, "name", search))
                continue;
            rows.append(state->reportView(*it, false));
        }
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", rows}, {"stats", stats}});
    });

    m_server.onHandler("GET", base + "reports/{id}", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype i = RecordState::find(state->reports, idAt(r, 4));
        if (i < 0)
            return notFound(QStringLiteral("Report"));
        // The single view carries the result rows that the listing leaves out.
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"report", state->reportView(state->reports[i], true)},
                                                   {"pathology", state->labBranding}});
    });

    m_server.onHandler("POST", base + "reports/{id}/approve", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype i = RecordState::find(state->reports, idAt(r, 4));
        if (i < 0)
            return notFound(QStringLiteral("Report"));
        // One entered value is enough; tests still without a value do not block approval.
        if (state->reports[i].value(QLatin1String("results")).toObject().isEmpty())
            return refused(422, QStringLiteral("Enter the results before approving the report."));
        state->reports[i].insert(QStringLiteral("status"), QStringLiteral("approved"));
        // The stamp is local time without an offset, unlike the created_at of new bookings, which
        // is UTC.
        state->reports[i].insert(QStringLiteral("approved_at"),
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        state->reports[i].insert(QStringLiteral("technician_name"), state->technician.value(QLatin1String("name")));
        return FakeResponse::json(200, message(true, QStringLiteral("Report approved")));
    });

    m_server.onHandler("POST", base + "reports/{id}/results", [state](const RecordedRequest &r) {
        const QJsonValue results = r.json().value(QLatin1String("results"));
        QMutexLocker lock(&state->mutex);
        const qsizetype i = RecordState::find(state->reports, idAt(r, 4));
        if (i < 0)
            return notFound(QStringLiteral("Report"));
        if (!results.isObject())
            return refused(422, QStringLiteral("The results must be an object of test id to value."));
        // Merges into what is there, so a client can send a few tests at a time; a key sent again
        // replaces its value. Values become text because flag() and the PDF read text.
        QJsonObject stored = state->reports[i].value(QLatin1String("results")).toObject();
        const QJsonObject given = results.toObject();
        for (auto it = given.constBegin(); it != given.constEnd(); ++it)
            stored.insert(it.key(), it.value().toVariant().toString());
        state->reports[i].insert(QStringLiteral("results"), stored);
        // Moves only a pending report forward; an approved one keeps its status when results are
        // saved.
        if (state->reports[i].value(QLatin1String("status")).toString() == QLatin1String("pending"))
            state->reports[i].insert(QStringLiteral("status"), QStringLiteral("in_process"));
        state->reports[i].insert(QStringLiteral("technician_name"), state->technician.value(QLatin1String("name")));
        return FakeResponse::json(200, message(true, QStringLiteral("Results saved")));
    });

    m_server.onHandler("GET", base + "reports/{id}/payment-details", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype i = RecordState::find(state->reports, idAt(r, 4));
        if (i < 0)
            return notFound(QStringLiteral("Report"));
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", state->paymentDetails(state->reports[i])}});
    });

    m_server.onHandler("POST", base + "reports/{id}/payment", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        const qsizetype i = RecordState::find(state->reports, idAt(r, 4));
        if (i < 0)
            return notFound(QStringLiteral("Report"));
        const qsizetype b = RecordState::find(state->bookings, state->reports[i].value(QLatin1String("booking_id")).toInteger());
        if (b < 0)
            return notFound(QStringLiteral("Booking"));
        // Prices, discount and tax are tried out on this copy, and the stored booking is replaced
        // only after the last refusal.
        QJsonObject booking = state->bookings[b];
        const auto reprice = [](QJsonArray rows, const QJsonObject &prices) {
            for (qsizetype k = 0; k < rows.size(); ++k) {
                QJsonObject row = rows[k].toObject();
                // A row whose id is missing from the price map, or whose new price is unreadable
                // or negative, keeps its price.
                const QJsonValue price = prices.value(QString::number(row.value(QLatin1String("id")).toInteger()));
                if (auto p = amountOf(price); p && *p >= 0)
                    row.insert(QStringLiteral("price"), *p);
                rows[k] = row;
            }
            return rows;
        };
        booking.insert(QStringLiteral("tests"), reprice(booking.value(QLatin1String("tests")).toArray(),
                                                        body.value(QLatin1String("test_prices")).toObject()));
        booking.insert(QStringLiteral("packages"), reprice(booking.value(QLatin1String("packages")).toArray(),
                                                           body.value(QLatin1String("package_prices")).toObject()));
        for (const char *key : {"discount", "tax"}) {
            // A missing or unreadable figure leaves the stored one in place, while a negative one
            // ends the request.
            if (auto v = amountOf(body.value(QLatin1String(key)))) {
                if (*v < 0)
                    return refused(422, QStringLiteral("The %1 cannot be negative.").arg(QLatin1String(key)));
                booking.insert(QLatin1String(key), *v);
            }
        }
        // Compares with the repriced copy: after 300 paid, a discount that brings the bill to 250
        // is refused.
        if (state->net(booking) < state->paid(booking))
            return refused(422, QStringLiteral("The bill cannot be less than what was already paid."));
        // A missing add_payment counts as 0, so the route can also be used to reprice alone;
        // takePayment then does nothing.
        const double add = amountOf(body.value(QLatin1String("add_payment"))).value_or(0);
        // The due also comes from the copy, so the payment is checked against the new bill. The
        // 0.001 allows for rounding error in the doubles.
        if (add > state->due(booking) + 0.001)
            return refused(422, QStringLiteral("The payment is more than the amount due."));
        // Must come before takePayment, which adds to the stored paid amount; the other way round
        // this line would overwrite the payment with the old figure.
        state->bookings[b] = booking;
        const QString mode = body.value(QLatin1String("payment_mode")).toString();
        state->takePayment(booking.value(QLatin1String("id")).toInteger(), add, mode.isEmpty() ? QStringLiteral("cash") : mode);
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Payment updated successfully"},
                                                   {"data", state->paymentDetails(state->reports[i])}});
    });

    m_server.onHandler("DELETE", QStringLiteral("/api/reports/{id}"), [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        // This route has no "pathology" part, so the id is segment 3, not 4. The booking and
        // invoice stay.
        const qsizetype i = RecordState::find(state->reports, idAt(r, 3));
        if (i < 0)
            return notFound(QStringLiteral("Report"));
        state->reports.removeAt(i);
        return FakeResponse::json(200, message(true, QStringLiteral("Report deleted")));
    });

    m_server.onHandler("POST", base + "reports/{id}/email", [state](const RecordedRequest &r) {
        const QString email = r.json().value(QLatin1String("email")).toString().trimmed();
        QMutexLocker lock(&state->mutex);
        if (RecordState::find(state->reports, idAt(r, 4)) < 0)
            return notFound(QStringLiteral("Report"));
        if (!recordLooksLikeEmail(email))
            return refused(422, QStringLiteral("Please enter a valid e-mail address."));
        return FakeResponse::json(200, message(true, QStringLiteral("Report sent to ") + email));
    });

    // ---- Invoices ---------------------------------------------------------------------

    m_server.onHandler("GET", base + "invoices", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const QString search = queryValue(r, QStringLiteral("search"));
        QString status = queryValue(r, QStringLiteral("status"));
        // Lets the filter take the bookings' word for the invoices' "due".
        if (status == QLatin1String("unpaid"))
            status = QStringLiteral("due");
        QJsonArray rows;
        double billed = 0;
        double collected = 0;
        double outstanding = 0;
        QJsonObject counts{{"paid", 0}, {"partial", 0}, {"due", 0}};
        for (auto it = state->invoices.crbegin(); it != state->invoices.crend(); ++it) {
            const QJsonObject view = state->invoiceView(*it);
            const QString s = view.value(QLatin1String("status")).toString();
            // Sums and counts include invoices that the filters below leave out.
            billed += view.value(QLatin1String("total_amount")).toDouble();
            collected += view.value(QLatin1String("paid_amount")).toDouble();
            outstanding += view.value(QLatin1String("due_amount")).toDouble();
            counts.insert(s, counts.value(s).toInt() + 1);
            const QJsonObject patient = state->bookingOf(*it).value(QLatin1String("patient")).toObject();
            if (!status.isEmpty() && s != status)
                continue;
            if (!search.isEmpty() && !contains(*it, "invoice_no", search) && !contains(patient, "name", search)
                && !contains(state->bookingOf(*it), "booking_no", search))
                continue;
            rows.append(view);
        }
        // The count gathered under "due" is sent as "unpaid".
        const QJsonObject stats{{"total_invoices", state->invoices.size()}, {"total_amount", state->rupees(billed)},
                                {"paid_amount", state->rupees(collected)}, {"due_amount", state->rupees(outstanding)},
                                {"paid", counts.value("paid")}, {"partial", counts.value("partial")},
                                {"unpaid", counts.value("due")}};
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", rows}, {"stats", stats}});
    });

    m_server.onHandler("GET", base + "invoices/{id}", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype i = RecordState::find(state->invoices, idAt(r, 4));
        if (i < 0)
            return notFound(QStringLiteral("Invoice"));
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", state->invoiceView(state->invoices[i])}});
    });

    m_server.onHandler("POST", base + "invoices/{id}/payment", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        const qsizetype i = RecordState::find(state->invoices, idAt(r, 4));
        if (i < 0)
            return notFound(QStringLiteral("Invoice"));
        const qint64 bookingId = state->invoices[i].value(QLatin1String("booking_id")).toInteger();
        const auto amount = amountOf(body.value(QLatin1String("amount")));
        if (!amount || *amount <= 0)
            return refused(422, QStringLiteral("Enter an amount above zero."));
        // A due of 100 accepts 100.0005, and takePayment rounds the new paid total to two
        // decimals.
        if (*amount > state->due(state->bookingOf(state->invoices[i])) + 0.001)
            return refused(422, QStringLiteral("The payment is more than the amount due."));
        const QString mode = body.value(QLatin1String("payment_mode")).toString();
        state->takePayment(bookingId, *amount, mode.isEmpty() ? QStringLiteral("Cash") : mode);
        // Built after the payment, so the answer shows the new due and status.
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Payment recorded"},
                                                   {"data", state->invoiceView(state->invoices[i])}});
    });

    // ---- Documents --------------------------------------------------------------------

    const auto reportDocument = [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        // The same handler serves both path shapes: in "/public/reports/7/pdf" the id is segment
        // 3, in "/api/pathology/reports/7/pdf" it is segment 4.
        const qsizetype i = RecordState::find(state->reports, idAt(r, r.path.startsWith(QLatin1String("/api/")) ? 4 : 3));
        // Documents are refused with an HTML page, not the JSON of the other routes.
        if (i < 0)
            return FakeResponse::raw(404, "<html><body>Report not found</body></html>");
        const QJsonObject report = state->reports[i];
        const QJsonObject booking = state->bookingOf(report);
        QStringList lines = documentLines(QStringLiteral("LABORATORY REPORT"), booking, state->labBranding, r);
        const QJsonObject entered = report.value(QLatin1String("results")).toObject();
        for (const QJsonValue &t : booking.value(QLatin1String("tests")).toArray()) {
            const QJsonObject test = t.toObject();
            const QString value = entered.value(QString::number(test.value(QLatin1String("id")).toInteger())).toString();
            // One arg() call with four values fills the places in a single pass, so a value that
            // itself contains "%1" is not filled again. Missing results print as "---".
            lines << QStringLiteral("%1: %2 %3 (%4)").arg(test.value(QLatin1String("name")).toString(),
                                                          value.isEmpty() ? QStringLiteral("---") : value,
                                                          test.value(QLatin1String("unit")).toString(),
                                                          test.value(QLatin1String("normal_range")).toString());
        }
        lines << QString() << QStringLiteral("Status: ") + report.value(QLatin1String("status")).toString();
        return FakeResponse::raw(200, samplePdf(lines, queryValue(r, QStringLiteral("paper"))), "application/pdf");
    };
    // Expects the caller to hold the mutex, as both callers below do; locking here too would
    // deadlock.
    const auto invoiceDocument = [state](const QJsonObject &invoice, const RecordedRequest &r) {
        // The amounts come from the invoice view, so the paper and the JSON answer agree.
        const QJsonObject view = state->invoiceView(invoice);
        const QJsonObject booking = state->bookingOf(invoice);
        QStringList lines = documentLines(QStringLiteral("INVOICE ") + invoice.value(QLatin1String("invoice_no")).toString(),
                                          booking, state->labBranding, r);
        for (const QJsonValue &t : booking.value(QLatin1String("tests")).toArray())
            lines << QStringLiteral("%1  Rs. %2").arg(t.toObject().value(QLatin1String("name")).toString())
                         .arg(t.toObject().value(QLatin1String("price")).toDouble(), 0, 'f', 2);
        lines << QString()
              << QStringLiteral("Total: Rs. %1").arg(view.value(QLatin1String("total_amount")).toDouble(), 0, 'f', 2)
              << QStringLiteral("Paid: Rs. %1").arg(view.value(QLatin1String("paid_amount")).toDouble(), 0, 'f', 2)
              << QStringLiteral("Due: Rs. %1").arg(view.value(QLatin1String("due_amount")).toDouble(), 0, 'f', 2);
        return FakeResponse::raw(200, samplePdf(lines, queryValue(r, QStringLiteral("paper"))), "application/pdf");
    };
    // Captures the document builder by value, because the local lambdas are gone once registration
    // ends.
    const auto invoiceById = [state, invoiceDocument](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype i = RecordState::find(state->invoices, idAt(r, r.path.startsWith(QLatin1String("/api/")) ? 4 : 3));
        if (i < 0)
            return FakeResponse::raw(404, "<html><body>Invoice not found</body></html>");
        return invoiceDocument(state->invoices[i], r);
    };
    const auto invoiceByReport = [state, invoiceDocument](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype report = RecordState::find(state->reports, idAt(r, r.path.startsWith(QLatin1String("/api/")) ? 4 : 3));
        // Goes from report to booking to invoice. An unknown report gives a booking id of -1, and
        // with no invoice under it the answer is the same 404.
        const qint64 bookingId = report >= 0 ? state->reports[report].value(QLatin1String("booking_id")).toInteger() : -1;
        const qsizetype i = RecordState::findBy(state->invoices, "booking_id", bookingId);
        if (i < 0)
            return FakeResponse::raw(404, "<html><body>Invoice not found</body></html>");
        return invoiceDocument(state->invoices[i], r);
    };

    // Viewing and downloading share one handler, so both return the same document.
    for (const QString &route : {QStringLiteral("/public/reports/{id}/pdf"), base + "reports/{id}/pdf",
                                 QStringLiteral("/public/reports/{id}/download")})
        m_server.onHandler("GET", route, reportDocument);
    for (const QString &route : {QStringLiteral("/public/invoices/{id}/pdf"), base + "invoices/{id}/pdf",
                                 QStringLiteral("/public/invoices/{id}/download")})
        m_server.onHandler("GET", route, invoiceById);
    for (const QString &route : {QStringLiteral("/public/reports/{id}/invoice/pdf"), base + "reports/{id}/invoice-pdf",
                                 QStringLiteral("/public/reports/{id}/invoice/download")})
        m_server.onHandler("GET", route, invoiceByReport);
}
