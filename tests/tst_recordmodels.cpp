/*
 * Feeds small JSON fixtures to the readers of bookings, samples, reports, invoices and payments,
 * and checks what each record holds afterwards. For bookings, reports and invoices, a table row
 * goes through fromJson, a fields() overload flattens the record into a name-to-value map, and
 * compareFields checks only the names that the row lists. Rows also state whether a record builds
 * at all, because some malformed input is tolerated field by field while other input rejects the
 * whole record. Much of the money data separates an amount of 0 from an amount that is not known,
 * so the flattened maps carry both a figure and a known flag. The test functions share no
 * changeable state, so they can run alone or in any order.
 */
#include "models/BookingModel.h"
#include "models/BookingSampleModel.h"
#include "models/InvoiceModel.h"
#include "models/InvoicePaymentModel.h"
#include "models/FieldRead.h"
#include "models/ReportModel.h"

#include <QTest>

namespace {

// Turns fixture text into an object and aborts the whole run if the text is not valid JSON or its
// top level is not an object. A typing slip in a fixture therefore stops at once, rather than
// passing as an empty record full of defaults.
QJsonObject parse(const char *json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qFatal("bad fixture: %s", json);
    return doc.object();
}

// Maps an empty optional to a null variant, which compareFields matches against `absent`. An
// optional that holds a value stays non-null even when the value is 0 or an empty text, so "given
// but unreadable" and "not given" remain different results.
template <typename T>
QVariant opt(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Normalises to UTC before formatting, so that rows do not depend on the time zone of the machine:
// 10:05 at +05:30 is shown as 04:35 with a Z. An invalid time becomes null, which rows write as
// `absent`.
QVariant date(const QDateTime &dt) { return dt.isValid() ? QVariant(dt.toUTC().toString(Qt::ISODate)) : QVariant(); }

// An amount's rupees, 0 when not known (the tables say which are known apart).
double rupees(const Money &m) { return m.rupeesIfKnown().value_or(0.0); }

// Every field of a record as a name -> value map, so that a table row lists only the
// fields it is about and the comparison names the field that differs.
QVariantMap fields(const BookingModel &b)
{
    // Samples are flattened to "barcode/type" texts, so one list comparison checks number, order
    // and content together. A sample whose type is not known keeps the slash, as in "B-7/".
    QStringList sampleText;
    for (const auto &s : b.samples)
        sampleText << s.barcode + QLatin1Char('/') + s.sampleTypeName;
    QStringList testNames;
    for (const auto &t : b.tests)
        testNames << t.name;
    // The names here are the keys that the booking rows use, so renaming one means changing those
    // rows too. rupees() shows an unknown amount as 0, and the four known flags are what lets a
    // row tell that 0 from a real one. The payment status is shown together with the text that was
    // given, so a status such as "true" still appears in the map as it came.
    return {{"id", b.id},
            {"bookingNo", b.bookingNo},
            {"patientName", b.patientName},
            {"patientPhone", b.patientPhone},
            {"address", b.address},
            {"doctorName", b.doctorName},
            {"totalAmount", rupees(b.totalAmount)},
            {"netAmount", rupees(b.netAmount)},
            {"paidAmount", rupees(b.paidAmount)},
            {"dueAmount", rupees(b.dueAmount)},
            {"totalKnown", b.totalAmount.known()},
            {"netKnown", b.netAmount.known()},
            {"paidKnown", b.paidAmount.known()},
            {"dueKnown", b.dueAmount.known()},
            {"paymentStatus", PaymentStatusText::shown(b.paymentStatus, b.paymentStatusGiven)},
            {"reportStatus", b.reportStatus},
            {"reportId", opt(b.reportId)},
            {"invoiceId", opt(b.invoiceId)},
            {"createdAt", date(b.createdAt)},
            {"samples", sampleText},
            {"tests", testNames},
            {"gender", opt(b.gender)},
            {"age", opt(b.age)},
            {"patient", b.patient ? QVariant(b.patient->name) : QVariant()}};
}

// The nested booking is reduced to its number, which is enough to prove that it was read; a report
// without a booking gives null. A booking without a number gives an empty text instead, and
// compareFields does not take that for null.
QVariantMap fields(const ReportModel &r)
{
    return {{"id", r.id},
            {"bookingId", r.bookingId},
            {"status", r.status},
            {"approvedAt", opt(r.approvedAt)},
            {"booking", r.booking ? QVariant(r.booking->bookingNo) : QVariant()},
            {"technicianName", opt(r.technicianName)},
            {"technicianSignature", opt(r.technicianSignature)},
            {"reportDate", r.reportDate}};
}

// Reduces an invoice to the names its rows use. The unknown status gets a text of its own, so a
// row can insist that missing amounts lead to "unknown" and not to "paid" or "due".
QVariantMap fields(const InvoiceModel &i)
{
    QStringList testNames;
    for (const auto &t : i.tests)
        testNames << t.name;
    QStringList payments;
    // A payment becomes "amount mode", with "---" for an amount that is not known. A missing mode
    // leaves the trailing blank, as in "100 ", and rows have to spell that blank out.
    for (const auto &p : i.payments)
        payments << QStringLiteral("%1 %2").arg(p.amount.known() ? QString::number(p.amount.rupees()) : QStringLiteral("---"), p.paymentMode);
    return {{"id", i.id},
            {"invoiceNo", i.invoiceNo},
            {"bookingNo", i.bookingNo},
            {"patientName", i.patientName},
            {"patientPhone", i.patientPhone},
            {"age", opt(i.age)},
            {"gender", opt(i.gender)},
            {"city", i.city},
            {"doctorName", i.doctorName},
            {"labName", opt(i.labName)},
            {"labAddress", opt(i.labAddress)},
            {"labPhone", opt(i.labPhone)},
            {"labEmail", opt(i.labEmail)},
            {"logo", opt(i.logo)},
            {"headerText", i.headerText},
            {"footerText", i.footerText},
            {"signatureStamp", opt(i.signatureStamp)},
            {"subtotal", rupees(i.subtotal)},
            {"discount", rupees(i.discount)},
            {"tax", rupees(i.tax)},
            {"totalAmount", rupees(i.totalAmount)},
            {"paidAmount", rupees(i.paidAmount)},
            {"dueAmount", rupees(i.dueAmount)},
            {"totalKnown", i.totalAmount.known()},
            {"paidKnown", i.paidAmount.known()},
            {"dueKnown", i.dueAmount.known()},
            {"subtotalKnown", i.subtotal.known()},
            {"status", i.status == PaymentStatus::unknown ? QStringLiteral("unknown") : PaymentStatusText::write(i.status)},
            {"isPaid", i.isPaid()},
            {"isPartial", i.isPartial()},
            {"createdAt", date(i.createdAt)},
            {"tests", testNames},
            {"payments", payments}};
}

// Walks the expected names only, so a field that a row leaves out is not checked, and an empty map
// checks nothing. QVERIFY2 returns from this helper at the first mismatch, so a failing row
// reports one field, the first in key order, since QVariantMap is sorted. The caller carries on
// after that return, so nothing that relies on the fields having matched should follow the call.
void compareFields(const QVariantMap &actual, const QVariantMap &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Without this check a misspelt name in a row would read as a null variant and would
        // quietly match an expected `absent`.
        QVERIFY2(actual.contains(it.key()), qPrintable("no field " + it.key()));
        const QVariant a = actual.value(it.key());
        // Null matches only null, so an expected 0 or "" does not accept an absent field. The
        // added 1 is there because qFuzzyCompare works relative to the size of its arguments and
        // is of little use near 0; a due of 0 is compared as 1 with 1. Text and list fields are
        // kept out of the numeric path: a booking number "77" does not match the number 77.
        const QVariant e = it.value();
        // Numbers are compared by value whatever their C++ type.
        const bool same = (a.isNull() && e.isNull())
            || (!a.isNull() && !e.isNull() && (a == e || (a.canConvert<double>() && e.canConvert<double>()
                                                          && a.typeId() != QMetaType::QString && a.typeId() != QMetaType::QStringList
                                                          && qFuzzyCompare(a.toDouble() + 1, e.toDouble() + 1))));
        // Used for the failure message only. Null is spelled "absent" so that it can be told from
        // an empty text, and lists are joined with a bar because toString gives nothing useful for
        // a list of several items.
        const auto show = [](const QVariant &v) {
            if (v.isNull())
                return QStringLiteral("absent");
            return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char('|')) : v.toString();
        };
        QVERIFY2(same, qPrintable(QStringLiteral("%1: got %2, expected %3").arg(it.key(), show(a), show(e))));
    }
}

// A null variant that rows use to demand that a field is missing. Listing a name with `absent` is
// a check, whereas leaving the name out means the row says nothing about it.
const QVariant absent;

} // namespace

// Qt Test finds the private slots through the meta-object and pairs each test with the slot of the
// same name plus "_data", running the test once for each row. Renaming one of a pair without the
// other breaks the link, and QFETCH then finds no data. The class has no fields, so nothing
// carries over from one row to the next.
class TestRecordModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Values streamed into a row must follow the order and the exact types of the columns, which
    // is why the integers are written as qint64(0) and the doubles as 0.0. Both readers answer 0
    // for what they cannot read, so these rows fix the fallback but cannot tell it from a real 0;
    // the bounded readers' table does that.
    void readers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("d");
        QTest::addColumn<qint64>("i");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0.0 << qint64(0);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0.0 << qint64(0);
        // A fraction is a proper amount but no whole number: the integer reader gives 0 here and
        // does not cut 12.75 down to 12.
        QTest::newRow("number") << QJsonValue(12.75) << 12.75 << qint64(0);
        QTest::newRow("whole number") << QJsonValue(42.0) << 42.0 << qint64(42);
        // No figure of an order is below 0: such an amount is not known.
        QTest::newRow("negative fraction is no whole number") << QJsonValue(-3.7) << 0.0 << qint64(0);
        // The two readers part here: the order amount refuses anything below 0, while the integer
        // reader keeps the sign and gives -3.
        QTest::newRow("negative whole number") << QJsonValue(-3.0) << 0.0 << qint64(-3);
        QTest::newRow("negative text") << QJsonValue(" -450.50 ") << 0.0 << qint64(0);
        // Blanks around the digits are ignored, so the text reads as 450.5. The integer reader
        // still gives 0, because the value has a fraction.
        QTest::newRow("text with blanks") << QJsonValue(" 450.50 ") << 450.5 << qint64(0);
        QTest::newRow("whole text") << QJsonValue("42") << 42.0 << qint64(42);
        QTest::newRow("not a number") << QJsonValue("N/A") << 0.0 << qint64(0);
        QTest::newRow("boolean") << QJsonValue(true) << 0.0 << qint64(0);
        QTest::newRow("object") << QJsonValue(QJsonObject{{"v", 1}}) << 0.0 << qint64(0);
        QTest::newRow("infinity text") << QJsonValue("inf") << 0.0 << qint64(0);
        QTest::newRow("amount past the money limit") << QJsonValue(1e300) << 0.0 << qint64(0);
        QTest::newRow("the largest amount") << QJsonValue(1e12) << 1e12 << qint64(1000000000000);
        // The limit of 1e12 belongs to amounts alone. This value is one million above it, so the
        // amount falls to 0 while the integer reader still returns 1000001000000.
        QTest::newRow("just past the largest amount") << QJsonValue(1.000001e12) << 0.0 << qint64(1000001000000);
        QTest::newRow("text past the money limit") << QJsonValue("-1e19") << 0.0 << qint64(0);
    }
    // Runs both readers on the same value, so that a change to one of them which alters what
    // counts as a number shows up beside the other.
    void readers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, d);
        QFETCH(qint64, i);
        QCOMPARE(FieldRead::Order::parseD(value), d);
        QCOMPARE(FieldRead::Order::parseI(value), i);
    }

    // The bounded readers of amounts, ids and counts: a value outside its range is not known.
    void boundedReaders_data()
    {
        // The expected results are texts so that "-" can stand for "no value", which a numeric
        // column could not express beside 0. The rows pin a different range for each reader: a
        // plain amount may be negative, an order's amount starts at 0, an id must be above 0 and a
        // count may be 0. The upper ends are 1e12 for amounts, 9007199254740991 for ids and
        // 2147483647 for counts.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("amount");   // "-": not known
        QTest::addColumn<QString>("orderAmount");   // an order's figure: never below 0
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("count");
        QTest::newRow("1e308") << QJsonValue(1e308) << "-" << "-" << "-" << "-";
        QTest::newRow("-1e308") << QJsonValue(-1e308) << "-" << "-" << "-" << "-";
        // As a number this text is beyond the range of a double, so it has to be refused after or
        // during conversion and must not come through as infinity.
        QTest::newRow("text 1e400") << QJsonValue("1e400") << "-" << "-" << "-" << "-";
        // This lies just above the largest signed 64-bit integer, about 9.22e18. Converting such a
        // double to that type is undefined in C++, so the readers of whole numbers need their
        // range check before the conversion.
        QTest::newRow("9.3e18") << QJsonValue(9.3e18) << "-" << "-" << "-" << "-";
        QTest::newRow("-9.3e18") << QJsonValue(-9.3e18) << "-" << "-" << "-" << "-";
        QTest::newRow("text 9.3e18 in digits") << QJsonValue("9300000000000000000") << "-" << "-" << "-" << "-";
        QTest::newRow("text NaN") << QJsonValue("NaN") << "-" << "-" << "-" << "-";
        QTest::newRow("text inf") << QJsonValue("inf") << "-" << "-" << "-" << "-";
        QTest::newRow("1.5") << QJsonValue(1.5) << "1.5" << "1.5" << "-" << "-";
        // The whole text has to be a number. Reading the leading digits alone would give 12, a
        // plausible but invented figure.
        QTest::newRow("text 12abc") << QJsonValue("12abc") << "-" << "-" << "-" << "-";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "-" << "-" << "-" << "-";
        QTest::newRow("a flag") << QJsonValue(true) << "-" << "-" << "-" << "-";
        // Zero is where the ranges differ most: it is a real amount and a real count, but not an
        // id.
        QTest::newRow("zero") << QJsonValue(0) << "0" << "0" << "-" << "0";
        // Only the plain amount reader keeps -5. The signed reading matters because a due below 0
        // has a meaning of its own, as the booking and invoice rows show.
        QTest::newRow("negative") << QJsonValue(-5) << "-5" << "-" << "-" << "-";
        QTest::newRow("text with blanks") << QJsonValue(" 42 ") << "42" << "42" << "42" << "42";
        QTest::newRow("the largest amount") << QJsonValue(1e12) << "1000000000000" << "1000000000000" << "1000000000000" << "-";
        // One above the amount limit is still a fine id, which shows that the id reader does not
        // borrow the range of amounts.
        QTest::newRow("past the largest amount") << QJsonValue("1000000000001") << "-" << "-" << "1000000000001" << "-";
        QTest::newRow("the largest count") << QJsonValue(2147483647) << "2147483647" << "2147483647" << "2147483647" << "2147483647";
        // 2147483648 is one more than a signed 32-bit integer can hold, so the count is absent
        // while the amounts and the id still read it.
        QTest::newRow("past the largest count") << QJsonValue(2147483648.0) << "2147483648" << "2147483648" << "2147483648" << "-";
        // This is 2 to the power 53, less 1: up to here every whole number has its own exact
        // double. Above it neighbouring integers can collapse into one, and an id could then name
        // another record.
        QTest::newRow("the largest id") << QJsonValue(9007199254740991.0) << "-" << "-" << "9007199254740991" << "-";
        // The text holds the digits exactly, yet it is refused like a number would be, so the id
        // range does not depend on how the value was written.
        QTest::newRow("past the largest id, as text") << QJsonValue("9007199254740992") << "-" << "-" << "-" << "-";
    }
    // Sends one value through four lenient readers and then through the exact policy, so both ways
    // of reading are held to the same ranges.
    void boundedReaders()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, amount);
        QFETCH(QString, orderAmount);
        QFETCH(QString, id);
        QFETCH(QString, count);
        // Sixteen significant digits are needed to print the largest id, 9007199254740991, in
        // full. With the default of six digits, 1000000000000 would come out as 1e+12 and close
        // neighbours would look equal.
        const auto show = [](const auto &v) { return v ? QString::number(*v, 'g', 16) : QStringLiteral("-"); };
        QCOMPARE(show(FieldRead::amount(value)), amount);
        QCOMPARE(show(FieldRead::Order::knownAmount(value)), orderAmount);
        QCOMPARE(show(FieldRead::id(value)), id);
        QCOMPARE(show(FieldRead::count(value)), count);

        // The exact policy takes only numbers; an id or count out of range reads as absent.
        FieldRead::Exact exact(QJsonObject{{QStringLiteral("n"), value}});
        // Both reads go through the same reader object, and its failed state is asked for only
        // after the second one. A failure in either read therefore sends the row to the branch
        // below, where both results must be empty.
        const auto exactId = exact.id({"n"});
        const auto exactCount = exact.count({"n"});
        // Numbers that do not make the reader fail must give the same id and count as the lenient
        // readers. In the other case nothing may come back: the text " 42 " is 42 to the lenient
        // readers but neither an id nor a count here.
        if (value.isDouble() && !exact.failed()) {
            QCOMPARE(show(exactId), id);
            QCOMPARE(show(exactCount), count);
        } else {
            QVERIFY(!exactId && !exactCount);
        }
    }

    // The rows run from complete records through the rules for amounts to malformed input. A row
    // that expects no record passes an empty map, since there is nothing to compare. Most rows
    // list only the fields that their rule touches, so a new field needs rows of its own to be
    // covered.
    void booking_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("builds");
        QTest::addColumn<QVariantMap>("expected");

        // The due is not in the input: it is the net amount less the paid one, 1100 - 500 = 600.
        // The row also mixes kinds on purpose: the total comes as the text "1200.00", one barcode
        // as the number 2002, and the two samples spell the type key differently.
        QTest::newRow("list item with patient, doctor and links")
            << parse(R"({"id": 41, "booking_no": "BK-2026-041",
                "patient": {"id": 7, "name": "Ravi Kumar", "phone": "9876543210", "address": "12 MG Road",
                            "gender": "Male", "age": 42},
                "doctor": {"id": 3, "name": "Dr. Iyer"}, "total_amount": "1200.00", "net_amount": 1100,
                "paid_amount": 500, "payment_status": "partial", "report_status": "in_process",
                "report": {"id": 90}, "invoice_id": 33, "created_at": "2026-03-14T09:30:00Z",
                "samples": [{"barcode": "S-1", "sample_type": {"name": "Serum"}}, {"barcode": 2002, "sampleType": "Urine"}],
                "tests": [{"id": 1, "name": "Complete Blood Count", "price": 300}]})")
            << true
            << QVariantMap{{"id", 41}, {"bookingNo", "BK-2026-041"}, {"patientName", "Ravi Kumar"},
                           {"patientPhone", "9876543210"}, {"address", "12 MG Road"}, {"doctorName", "Dr. Iyer"},
                           {"totalAmount", 1200}, {"netAmount", 1100}, {"paidAmount", 500}, {"dueAmount", 600},
                           {"paymentStatus", "partial"}, {"reportStatus", "in_process"}, {"reportId", 90},
                           {"invoiceId", 33}, {"createdAt", "2026-03-14T09:30:00Z"},
                           {"samples", QStringList{"S-1/Serum", "2002/Urine"}},
                           {"tests", QStringList{"Complete Blood Count"}}, {"gender", "Male"}, {"age", 42},
                           {"patient", "Ravi Kumar"}};
        // The id and the age come as text and still read as numbers, while the phone comes as a
        // number and must keep all ten digits as text. Flat patient keys fill the booking's own
        // fields but build no patient record, hence the absent patient.
        QTest::newRow("flat keys of the dashboard form")
            << parse(R"({"id": "17", "patient_name": "Sunita Rao", "patient_phone": 9123456780, "address": "Flat 3",
                "doctor_name": "Dr. Menon", "patient_gender": "Female", "patient_age": "29", "total_amount": 800})")
            << true
            << QVariantMap{{"id", 17}, {"patientName", "Sunita Rao"}, {"patientPhone", "9123456780"},
                           {"address", "Flat 3"}, {"doctorName", "Dr. Menon"}, {"gender", "Female"}, {"age", 29},
                           {"patient", absent}, {"reportId", absent}, {"invoiceId", absent}};
        // With no net amount the total takes its place, so the net is 500 and the due is 500 - 200
        // = 300.
        QTest::newRow("no net amount: due is total less paid")
            << parse(R"({"total_amount": 500, "paid_amount": 200})") << true
            << QVariantMap{{"netAmount", 500}, {"dueAmount", 300}};
        // A net of 0 is treated like one not given. Taking it at its word would show a booking of
        // 640 as costing nothing.
        QTest::newRow("net amount 0 falls back to the total")
            << parse(R"({"total_amount": 640, "net_amount": 0})") << true << QVariantMap{{"netAmount", 640}};
        // By the amounts 400 would be open, but the status settles a bill whose net amount is
        // known. The rows below, where no amount can be read, show the limit of this rule.
        QTest::newRow("paid status: nothing due whatever the amounts")
            << parse(R"({"total_amount": 500, "paid_amount": 100, "payment_status": "paid"})") << true
            << QVariantMap{{"dueAmount", 0}};
        // The two figures have opposite precedence: the due is taken from the booking first, the
        // paid amount from the invoice first. Swapping either order would give a due of 150 or a
        // paid amount of 10.
        QTest::newRow("own due wins over the invoice's, paid comes from the invoice")
            << parse(R"({"due_amount": 0, "paid_amount": 10, "invoice": {"id": 5, "due_amount": 150, "paid_amount": 800}})")
            << true << QVariantMap{{"dueAmount", 0}, {"paidAmount", 800}, {"invoiceId", 5}};
        QTest::newRow("invoice due used when the booking has none")
            << parse(R"({"net_amount": 900, "invoice": {"due_amount": "150", "paid_amount": 750}})") << true
            << QVariantMap{{"dueAmount", 150}};
        // A missing invoice due must lead to the calculation 900 - 300 = 600. If the gap were read
        // as 0, the bill would look settled.
        QTest::newRow("invoice without a due amount does not read as settled")
            << parse(R"({"net_amount": 900, "invoice": {"paid_amount": 300}})") << true
            << QVariantMap{{"dueAmount", 600}, {"paidAmount", 300}};
        // An unreadable due counts as not given, and an absent paid amount as nothing paid, which
        // leaves 400 - 0 = 400 as a known due.
        QTest::newRow("unreadable due amount does not read as settled")
            << parse(R"({"total_amount": 400, "due_amount": "--"})") << true
            << QVariantMap{{"dueAmount", 400}, {"dueKnown", true}};
        // The comma makes the text unreadable as a whole; it is read neither as 1250 nor as 1.
        // With no net amount there is nothing to subtract from, so the due stays unknown even
        // though the paid amount is a proper 0.
        QTest::newRow("grouped text amounts: due unknown, not 0")
            << parse(R"({"total_amount": "1,250", "net_amount": "1,250", "paid_amount": 0})") << true
            << QVariantMap{{"totalAmount", 0}, {"dueAmount", 0}, {"dueKnown", false}};
        QTest::newRow("no amounts at all: due unknown")
            << parse(R"({"id": 4, "payment_status": "unpaid"})") << true
            << QVariantMap{{"dueAmount", 0}, {"dueKnown", false}};
        QTest::newRow("amounts past the money limit: due unknown")
            << parse(R"({"total_amount": 1e300, "net_amount": -1e300, "due_amount": 1e300})") << true
            << QVariantMap{{"totalAmount", 0}, {"netAmount", 0}, {"dueKnown", false}};
        // An unreadable net gives way to a readable total just as an absent one does: 700 - 200 =
        // 500.
        QTest::newRow("unreadable net, readable total: due known")
            << parse(R"({"total_amount": 700, "net_amount": "1,250", "paid_amount": 200})") << true
            << QVariantMap{{"netAmount", 700}, {"dueAmount", 500}, {"dueKnown", true}};
        QTest::newRow("marked paid without amounts: due not known")
            << parse(R"({"payment_status": "paid"})") << true << QVariantMap{{"dueAmount", 0}, {"dueKnown", false}};
        // A status never settles amounts that cannot be read, and no figure of an order is
        // below 0 or past the money limit.
        QTest::newRow("marked paid, amounts as grouped text: nothing known")
            << parse(R"({"total_amount": "1,200.00", "net_amount": "1,200.00", "paid_amount": "1,200.00",
                "due_amount": "0.00 due", "payment_status": "paid"})")
            << true
            << QVariantMap{{"totalAmount", 0}, {"netAmount", 0}, {"paidAmount", 0}, {"dueAmount", 0}, {"totalKnown", false},
                           {"netKnown", false}, {"paidKnown", false}, {"dueKnown", false}, {"paymentStatus", "paid"}};
        QTest::newRow("marked paid, amounts past the money limit: nothing known")
            << parse(R"({"total_amount": 1e308, "paid_amount": 1e308, "payment_status": "paid"})") << true
            << QVariantMap{{"totalAmount", 0}, {"paidAmount", 0}, {"netKnown", false}, {"paidKnown", false}, {"dueKnown", false}};
        // The total stands in for the net, so the bill is known to be 500. That is enough for the
        // paid status to bring the due to 0, although the paid amount itself remains unknown.
        QTest::newRow("marked paid, net known, paid unreadable: settled")
            << parse(R"({"total_amount": 500, "paid_amount": "n/a", "payment_status": "paid"})") << true
            << QVariantMap{{"netKnown", true}, {"paidKnown", false}, {"dueAmount", 0}, {"dueKnown", true}};
        // A due below 0 is a credit: nothing is owed, never the bill worked out again.
        QTest::newRow("negative amounts are not known, a negative due owes nothing")
            << parse(R"({"total_amount": -5, "net_amount": "-5", "paid_amount": -5, "due_amount": -5})") << true
            << QVariantMap{{"totalAmount", 0}, {"netAmount", 0}, {"paidAmount", 0}, {"dueAmount", -5}, {"totalKnown", false},
                           {"netKnown", false}, {"paidKnown", false}, {"dueKnown", true}};
        QTest::newRow("negative due: a credit, nothing owed")
            << parse(R"({"total_amount": 500, "due_amount": -5, "invoice": {"paid_amount": 200, "due_amount": -5}})") << true
            << QVariantMap{{"dueAmount", -5}, {"dueKnown", true}};
        // A stated due of -200 is kept as it is. If it were refused for being below 0, the
        // calculation would step in and claim the full 1000.
        QTest::newRow("negative due and no paid amount: a credit, not the whole bill")
            << parse(R"({"net_amount": 1000, "due_amount": -200})") << true
            << QVariantMap{{"dueAmount", -200}, {"dueKnown", true}};
        QTest::newRow("the invoice's negative due and no paid amount: a credit")
            << parse(R"({"net_amount": 1000, "invoice": {"id": 9, "due_amount": -200}})") << true
            << QVariantMap{{"dueAmount", -200}, {"dueKnown", true}};
        // 500 - 520 = -20. The result is not cut off at 0, so an overpayment can be seen.
        QTest::newRow("overpaid: the due worked out keeps its sign")
            << parse(R"({"total_amount": 500, "paid_amount": 520})") << true << QVariantMap{{"dueAmount", -20}, {"dueKnown", true}};
        QTest::newRow("paid absent: nothing paid yet")
            << parse(R"({"total_amount": 500})") << true
            << QVariantMap{{"paidAmount", 0}, {"paidKnown", true}, {"dueAmount", 500}, {"dueKnown", true}};
        // Null and absent mean different things for the paid amount: an absent key counts as 0
        // paid, while a null says that the figure is not known. Nothing can then be subtracted, so
        // the due is unknown although the total is given.
        QTest::newRow("paid null: not known, no due worked out")
            << parse(R"({"total_amount": 500, "paid_amount": null})") << true
            << QVariantMap{{"paidAmount", 0}, {"paidKnown", false}, {"dueAmount", 0}, {"dueKnown", false}};
        // A null inside the invoice still takes precedence over the booking's readable 100.
        // Falling back to 100 would state a due of 400 that the invoice does not support.
        QTest::newRow("the invoice's paid null: not known")
            << parse(R"({"total_amount": 500, "paid_amount": 100, "invoice": {"id": 5, "paid_amount": null}})") << true
            << QVariantMap{{"paidKnown", false}, {"dueKnown", false}};
        // An invoice object that leaves the paid figure out says nothing of it: the
        // booking's own figure stands, else nothing is known (never ₹0 paid).
        QTest::newRow("an invoice without a paid amount: the booking's own")
            << parse(R"({"net_amount": 1000, "paid_amount": 600, "invoice": {"id": 9}})") << true
            << QVariantMap{{"paidAmount", 600}, {"paidKnown", true}, {"dueAmount", 400}, {"dueKnown", true}};
        // Here the mere presence of the invoice object changes the result: without it the same
        // booking would count as 0 paid with 500 due.
        QTest::newRow("an invoice without a paid amount, none of the booking's: not known")
            << parse(R"({"total_amount": 500, "invoice": {"id": 5}})") << true
            << QVariantMap{{"paidKnown", false}, {"dueKnown", false}};
        // A stated due does not depend on the other amounts, so 120 is known even though no total
        // can be read.
        QTest::newRow("invoice due known though the amounts are not")
            << parse(R"({"total_amount": "n/a", "invoice": {"due_amount": 120}})") << true
            << QVariantMap{{"dueAmount", 120}, {"dueKnown", true}};
        // A key that is present gives a value even when its content is no number, so the ids are 0
        // here and not absent. Code that tests only for the presence of an id would take this
        // record as linked.
        QTest::newRow("report id text that is not a number: 0, not absent")
            << parse(R"({"report_id": "R-9", "invoice": {"id": null}})") << true
            << QVariantMap{{"reportId", 0}, {"invoiceId", 0}};
        QTest::newRow("tests list with a text item and an object")
            << parse(R"({"tests": ["CBC", {"id": 2, "name": "Lipid Profile", "price": 650}]})") << true
            << QVariantMap{{"tests", QStringList{"Lipid Profile"}}};
        // Damage inside a list costs only the item concerned. The test with id "x", the sample
        // whose type name is a number and the bare 12 disappear, while their readable neighbours
        // stay.
        QTest::newRow("unreadable test and sample items are left out")
            << parse(R"({"tests": [{"id": "x", "name": "Broken"}, {"id": 3, "name": "TSH"}],
                "samples": [{"sample_type": {"name": 3}}, {"barcode": "B-7"}, 12]})")
            << true << QVariantMap{{"tests", QStringList{"TSH"}}, {"samples", QStringList{"B-7/"}}};
        // A list field that holds some other kind rejects the booking, unlike a bad item within a
        // list. Treating it as an empty list would hide that the samples could not be read.
        QTest::newRow("samples that are not a list fail the booking")
            << parse(R"({"id": 1, "samples": {"barcode": "S"}})") << false << QVariantMap();
        QTest::newRow("tests as text fail the booking") << parse(R"({"id": 1, "tests": "CBC"})") << false << QVariantMap();
        QTest::newRow("null lists are empty") << parse(R"({"tests": null, "samples": null})") << true
                                              << QVariantMap{{"tests", QStringList()}, {"samples", QStringList()}};
        // A patient object is read strictly, and its failure carries up to the booking. A patient
        // that is no object at all, as in the next row, is ignored, and the flat name is used.
        QTest::newRow("unreadable patient fails the booking")
            << parse(R"({"id": 1, "patient": {"name": 5}})") << false << QVariantMap();
        QTest::newRow("patient of another kind is no patient")
            << parse(R"({"patient": "Ravi", "patient_name": "Ravi K"})") << true
            << QVariantMap{{"patient", absent}, {"patientName", "Ravi K"}};
        // Numbers and flags turn into text where text is expected, so 77, true and 1 survive as
        // "77", "true" and "1". Objects and arrays do not convert, and those fields fall back to
        // unknown.
        QTest::newRow("hostile kinds fall back field by field")
            << parse(R"({"id": "abc", "booking_no": 77, "total_amount": {"x": 1}, "paid_amount": [1],
                "payment_status": true, "created_at": "yesterday", "age": "N/A", "gender": 1})")
            << true
            << QVariantMap{{"id", 0}, {"bookingNo", "77"}, {"totalAmount", 0}, {"paidAmount", 0}, {"dueKnown", false},
                           {"paymentStatus", "true"}, {"createdAt", absent}, {"age", absent}, {"gender", "1"}};
        // The number, patient and doctor not given are empty, not known: "BK-0000", "Patient"
        // and "Self / Walk-in" once stood in for them as if the server had said so.
        QTest::newRow("empty object: defaults, no invented date, number or name")
            << QJsonObject() << true
            << QVariantMap{{"id", 0}, {"bookingNo", ""}, {"patientName", ""}, {"patientPhone", ""},
                           {"doctorName", ""}, {"paymentStatus", "unpaid"}, {"reportStatus", "pending"},
                           {"dueAmount", 0}, {"dueKnown", false}, {"createdAt", absent}, {"age", absent},
                           {"gender", absent}};
    }
    // A number, patient name or doctor name that is absent, null or of no text kind is not
    // known: empty, never a sample.
    void bookingTextsNotGiven_data()
    {
        // Only the json column is needed, since the expectation is the same for all the rows: the
        // booking builds and its three texts are empty.
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("absent") << QJsonObject{{"id", 3}};
        QTest::newRow("null") << parse(R"({"id": 3, "booking_no": null, "patient_name": null, "doctor_name": null})");
        // Both objects are present but carry no usable name. The booking must still build, in
        // contrast to a patient whose name is a number, which rejects it.
        QTest::newRow("objects without names")
            << parse(R"({"id": 3, "patient": {"phone": "98450"}, "doctor": {"name": null}})");
        QTest::newRow("another kind")
            << parse(R"({"id": 3, "booking_no": {"n": 1}, "patient_name": [1], "doctor_name": {"n": 1}})");
    }
    // Keeps these three texts in a test of their own, with the expected values fixed in code, so
    // that a new fixture needs nothing but its JSON.
    void bookingTextsNotGiven()
    {
        QFETCH(QJsonObject, json);
        const auto b = BookingModel::fromJson(json);
        // QVERIFY returns from the test when there is no record, so the lines below never
        // dereference an empty optional. QString() also matches an empty text that is not null,
        // because QString equality makes no difference between the two.
        QVERIFY(b);
        QCOMPARE(b->bookingNo, QString());
        QCOMPARE(b->patientName, QString());
        QCOMPARE(b->doctorName, QString());
    }

    // Compares first whether the booking was built, as a mismatch there leaves the function before
    // any field is read. The check on the optional then skips rows that rightly have no record.
    void booking()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, builds);
        QFETCH(QVariantMap, expected);
        const auto b = BookingModel::fromJson(json);
        QCOMPARE(b.has_value(), builds);
        if (b)
            compareFields(fields(*b), expected);
    }

    // Covers the two spellings of the type key, each as an object with a name or as plain text.
    // The order of preference between them matters as much as the values.
    void sample_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("builds");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("object") << parse(R"({"sample_type": {"name": "Serum"}})") << true << "Serum";
        // A type nobody named is empty, not known ("Sample" once stood in for it).
        QTest::newRow("object with null name") << parse(R"({"sample_type": {"name": null}, "sampleType": "Urine"})")
                                               << true << "";
        QTest::newRow("text") << parse(R"({"sample_type": "EDTA Blood"})") << true << "EDTA Blood";
        QTest::newRow("second spelling as object") << parse(R"({"sampleType": {"name": "Plasma"}})") << true << "Plasma";
        // A number under the first key counts as neither form, so reading goes on to the second
        // spelling. The row for another kind shows both keys failing this way and the sample still
        // building.
        QTest::newRow("second spelling as text") << parse(R"({"sample_type": 4, "sampleType": "Swab"})") << true << "Swab";
        QTest::newRow("neither") << parse(R"({"barcode": "X"})") << true << "";
        QTest::newRow("null") << parse(R"({"sample_type": null, "barcode": "X"})") << true << "";
        QTest::newRow("another kind") << parse(R"({"sample_type": [1], "sampleType": 4})") << true << "";
        // A type object whose name is not text rejects the sample. Within a booking such a sample
        // is one of the items left out of the list.
        QTest::newRow("name of another kind fails") << parse(R"({"sample_type": {"name": 12}})") << false << "";
    }
    // Looks at the type name only; barcodes are checked through the bookings that contain samples.
    void sample()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, builds);
        QFETCH(QString, typeName);
        const auto s = BookingSampleModel::fromJson(json);
        QCOMPARE(s.has_value(), builds);
        if (s)
            QCOMPARE(s->sampleTypeName, typeName);
    }

    // Reports are read more strictly than bookings: many fields of the wrong kind reject the
    // record where a booking would fall back to a default. Absent and null fields still get
    // defaults.
    void report_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("builds");
        QTest::addColumn<QVariantMap>("expected");
        // The report date is taken from the booking's creation time, not from the approval:
        // "2026-03-14T09:30:00Z" is cut at the T to "2026-03-14", while the approval on the 15th
        // is kept as the text that came in.
        QTest::newRow("approved report with its booking")
            << parse(R"({"id": 5, "booking_id": 41, "status": "approved", "approved_at": "2026-03-15 10:00:00",
                "technician_name": "Anil", "technician_signature": "storage/sign/anil.png",
                "booking": {"id": 41, "booking_no": "BK-41", "created_at": "2026-03-14T09:30:00Z"},
                "results": [{"test_id": 1, "value": "13.2"}]})")
            << true
            << QVariantMap{{"id", 5}, {"bookingId", 41}, {"status", "approved"}, {"approvedAt", "2026-03-15 10:00:00"},
                           {"booking", "BK-41"}, {"technicianName", "Anil"},
                           {"technicianSignature", "storage/sign/anil.png"}, {"reportDate", "2026-03-14"}};
        // There is no T to cut at, so the creation text comes through with its time still
        // attached.
        QTest::newRow("date without a time part is taken whole")
            << parse(R"({"id": 6, "booking": {"created_at": "2026-03-14 09:30:00"}})") << true
            << QVariantMap{{"reportDate", "2026-03-14 09:30:00"}};
        // A null booking id becomes 0 and a null status becomes "pending", so neither null rejects
        // the report. Only the booking and the date are left without content.
        QTest::newRow("no booking: no made-up date")
            << parse(R"({"id": 7, "booking_id": null, "status": null})") << true
            << QVariantMap{{"reportDate", ""}, {"bookingId", 0}, {"status", "pending"}, {"booking", absent}};
        QTest::newRow("booking without a date: no made-up date")
            << parse(R"({"id": 8, "booking": {"id": 2}})") << true << QVariantMap{{"reportDate", ""}};
        // The technician fields are the lenient ones in this record: the number 12 becomes "12",
        // whereas a numeric status further down makes the report fail.
        QTest::newRow("technician texts take any kind") << parse(R"({"technician_name": 12})") << true
                                                        << QVariantMap{{"technicianName", "12"}, {"id", 0}};
        // A booking accepts its id as the text "17", but a report does not accept "5". Sharing one
        // id reader between the two records would break one of these rows.
        QTest::newRow("id as numeric text fails") << parse(R"({"id": "5"})") << false << QVariantMap();
        QTest::newRow("booking id with a fraction fails") << parse(R"({"id": 5, "booking_id": 4.5})") << false << QVariantMap();
        QTest::newRow("status as a number fails") << parse(R"({"id": 5, "status": 3})") << false << QVariantMap();
        QTest::newRow("approval time as a flag fails") << parse(R"({"id": 5, "approved_at": false})") << false << QVariantMap();
        QTest::newRow("booking as text fails") << parse(R"({"id": 5, "booking": "BK-41"})") << false << QVariantMap();
        // The failure travels up two levels: the samples are not a list, so the booking fails, and
        // with it the report that contains it.
        QTest::newRow("unreadable booking fails") << parse(R"({"id": 5, "booking": {"samples": "S-1"}})") << false
                                                  << QVariantMap();
    }
    // The same sequence as for bookings: the outcome of building is compared first, and the fields
    // only when a record exists.
    void report()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, builds);
        QFETCH(QVariantMap, expected);
        const auto r = ReportModel::fromJson(json);
        QCOMPARE(r.has_value(), builds);
        if (r)
            compareFields(fields(*r), expected);
    }

    // Beyond reading fields, these rows fix where each value comes from when the invoice and its
    // nested booking could both supply it, and how status, due and subtotal are worked out when
    // they are not given.
    void invoice_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("builds");
        QTest::addColumn<QVariantMap>("expected");

        // The subtotal is the sum of the test prices, 300 + 450 = 750. The invoice's own total of
        // 750 wins over the booking's net of 700, while the discount of 50 is taken from the
        // booking. The status is matched without regard to case, and the payment item "cash",
        // being plain text, is left out of the list.
        QTest::newRow("detail with booking, letterhead and payments")
            << parse(R"({"id": 33, "invoice_no": "INV-2026-033", "status": "PARTIAL", "total_amount": "750",
                "paid_amount": 300, "due_amount": 450, "created_at": "2026-03-14T10:00:00Z",
                "booking": {"id": 41, "booking_no": "BK-41", "discount": 50, "net_amount": 700,
                    "patient": {"name": "Ravi Kumar", "phone": "9876543210", "age": 34, "gender": "Female", "city": "Pune"},
                    "doctor": {"name": "Dr. Iyer"},
                    "tests": [{"id": 1, "name": "CBC", "price": 300}, {"id": 2, "name": "TSH", "price": "450"}]},
                "lab_branding": {"name": "Sunrise Diagnostics", "address": "4 Hill Road", "phone": "+91 98200 00000",
                    "email": "lab@sunrise.test", "logo": "storage/logo.png", "header_text": "Since 1998",
                    "footer_text": "Get well soon", "signature_stamp": "storage/stamp.png"},
                "payments": [{"amount": "200", "payment_mode": "UPI", "created_at": "2026-03-14T10:05:00Z"},
                             {"amount": 100}, "cash"]})")
            << true
            << QVariantMap{{"id", 33}, {"invoiceNo", "INV-2026-033"}, {"bookingNo", "BK-41"}, {"patientName", "Ravi Kumar"},
                           {"patientPhone", "9876543210"}, {"age", 34}, {"gender", "Female"}, {"city", "Pune"},
                           {"doctorName", "Dr. Iyer"}, {"labName", "Sunrise Diagnostics"}, {"labAddress", "4 Hill Road"},
                           {"labPhone", "+91 98200 00000"}, {"labEmail", "lab@sunrise.test"}, {"logo", "storage/logo.png"},
                           {"headerText", "Since 1998"}, {"footerText", "Get well soon"},
                           {"signatureStamp", "storage/stamp.png"}, {"subtotal", 750}, {"discount", 50}, {"tax", 0},
                           {"totalAmount", 750}, {"paidAmount", 300}, {"dueAmount", 450}, {"status", "partial"},
                           {"isPartial", true}, {"isPaid", false}, {"createdAt", "2026-03-14T10:00:00Z"},
                           {"tests", QStringList{"CBC", "TSH"}}, {"payments", QStringList{"200 UPI", "100 "}}};   // a mode not given: none, not "Cash"
        QTest::newRow("no status, nothing due: paid")
            << parse(R"({"id": 2, "total_amount": 500, "paid_amount": 500, "due_amount": 0})") << true
            << QVariantMap{{"status", "paid"}, {"isPaid", true}};
        // A stated status outranks the amounts: the invoice reads as paid although 20 is still
        // due.
        QTest::newRow("status in capitals is lower-cased") << parse(R"({"status": "Paid", "due_amount": 20})") << true
                                                           << QVariantMap{{"status", "paid"}, {"isPaid", true}};
        // 1000 - 400 = 600 is open. A status derived from amounts is "due" even when part has been
        // paid; in these rows "partial" appears only where the input states it.
        QTest::newRow("no due amount: total less paid, status from the amounts")
            << parse(R"({"id": 3, "total_amount": 1000, "paid_amount": 400})") << true
            << QVariantMap{{"dueAmount", 600}, {"status", "due"}, {"isPaid", false}};
        QTest::newRow("no due amount, fully paid")
            << parse(R"({"total_amount": 1000, "paid_amount": 1000})") << true
            << QVariantMap{{"dueAmount", 0}, {"status", "paid"}, {"isPaid", true}};
        // Showing nothing due is not enough to be paid: the 0 here is only the fallback of an
        // unknown figure, so the status must be unknown too.
        QTest::newRow("no amounts at all never read as paid")
            << parse(R"({"id": 4})") << true
            << QVariantMap{{"dueAmount", 0}, {"status", "unknown"}, {"isPaid", false}, {"isPartial", false}};
        QTest::newRow("unreadable due amount: total less paid")
            << parse(R"({"total_amount": 500, "due_amount": "pending"})") << true
            << QVariantMap{{"dueAmount", 500}, {"status", "due"}, {"isPaid", false}};
        QTest::newRow("paid null: not known, nor the due")
            << parse(R"({"total_amount": 500, "paid_amount": null})") << true
            << QVariantMap{{"paidAmount", 0}, {"paidKnown", false}, {"dueKnown", false}, {"status", "unknown"}, {"isPaid", false}};
        QTest::newRow("paid absent: nothing paid yet")
            << parse(R"({"total_amount": 500})") << true
            << QVariantMap{{"paidKnown", true}, {"dueAmount", 500}, {"dueKnown", true}, {"status", "due"}};
        // A stated due needs no paid amount to support it, so the null affects only the paid
        // figure itself.
        QTest::newRow("paid null beside a due: the due stands")
            << parse(R"({"total_amount": 500, "paid_amount": null, "due_amount": 200})") << true
            << QVariantMap{{"paidKnown", false}, {"dueAmount", 200}, {"dueKnown", true}};
        // A due below 0 is a credit as stated: nothing is owed.
        QTest::newRow("negative amounts are not known, a negative due is a credit")
            << parse(R"({"total_amount": -5, "paid_amount": "-5", "due_amount": -5, "status": "paid"})") << true
            << QVariantMap{{"totalAmount", 0}, {"paidAmount", 0}, {"dueAmount", -5}, {"totalKnown", false},
                           {"paidKnown", false}, {"dueKnown", true}};
        // Here the stated status is not enough: with no readable amount behind it, isPaid() has to
        // answer false.
        QTest::newRow("amounts past the money limit are not known")
            << parse(R"({"total_amount": 1e308, "paid_amount": 1e308, "status": "paid"})") << true
            << QVariantMap{{"totalAmount", 0}, {"paidAmount", 0}, {"totalKnown", false}, {"paidKnown", false},
                           {"dueKnown", false}, {"isPaid", false}};
        // The stated -5 is kept even though the amounts alone would give 100 - 40 = 60. A due
        // below 0 leaves nothing to pay, so the derived status is "paid".
        QTest::newRow("negative due: a credit as stated, nothing owed")
            << parse(R"({"total_amount": 100, "paid_amount": 40, "due_amount": -5})") << true
            << QVariantMap{{"dueAmount", -5}, {"dueKnown", true}, {"status", "paid"}};
        QTest::newRow("negative due, no paid amount: a credit, never the whole bill")
            << parse(R"({"total_amount": 1000, "due_amount": -200})") << true
            << QVariantMap{{"dueAmount", -200}, {"dueKnown", true}, {"status", "paid"}};
        QTest::newRow("overpaid: a credit worked out from total and paid")
            << parse(R"({"total_amount": 300, "paid_amount": 320, "due_amount": -20, "status": "paid"})") << true
            << QVariantMap{{"dueAmount", -20}, {"dueKnown", true}, {"isPaid", true}};
        // Without tests the subtotal is worked backwards from the total: 900 + 100 discount - 0
        // tax = 1000.
        QTest::newRow("no tests: subtotal from total, discount and tax")
            << parse(R"({"total_amount": 900, "discount": 100, "tax": 0})") << true
            << QVariantMap{{"subtotal", 1000}, {"tests", QStringList()}};
        // An amount is held to two decimals, so 100.004 becomes 100.00 and the difference is
        // exactly 0. Unrounded, 0.004 would remain and the invoice would never count as paid.
        QTest::newRow("amounts to the paisa: a due below half a paisa is settled")
            << parse(R"({"total_amount": 100.004, "paid_amount": 100})") << true
            << QVariantMap{{"totalAmount", 100}, {"dueAmount", 0}, {"dueKnown", true}, {"status", "paid"}, {"isPaid", true}};
        // One unreadable price spoils the sum, as 300 alone would understate the bill. The
        // subtotal is then worked backwards as 900 + 100 = 1000.
        QTest::newRow("a test without a price: subtotal from the total")
            << parse(R"({"total_amount": 900, "discount": 100, "tests": [{"id": 1, "name": "CBC", "price": 300},
                {"id": 2, "name": "TSH", "price": "1,200"}]})") << true
            << QVariantMap{{"subtotal", 1000}, {"subtotalKnown", true}};
        // Neither way is open here: one price is missing and there is no total to work back from.
        // The subtotal must be unknown and not the partial sum of 300.
        QTest::newRow("a test without a price and no total: subtotal not known")
            << parse(R"({"tests": [{"id": 1, "name": "CBC", "price": 300}, {"id": 2, "name": "TSH"}]})") << true
            << QVariantMap{{"subtotal", 0}, {"subtotalKnown", false}, {"totalKnown", false}};
        QTest::newRow("no tests, total 0, no discount: subtotal 0")
            << parse(R"({"total_amount": 0})") << true << QVariantMap{{"subtotal", 0}};
        // The booking's net amount serves as the total, and its discount and tax are used as well:
        // 1200 + 200 - 18 = 1382 for the subtotal. The due is 1200 - 0 = 1200.
        QTest::newRow("amounts from the booking when the invoice has none")
            << parse(R"({"booking": {"net_amount": 1200, "discount": "200", "tax": 18}, "paid_amount": 0})") << true
            << QVariantMap{{"totalAmount", 1200}, {"discount", 200}, {"tax", 18}, {"subtotal", 1382}, {"dueAmount", 1200}};
        // The patient is found at the top level because there is no booking. Missing letterhead
        // details stay absent, but the header and footer lines do have fixed default texts, which
        // this row pins word for word.
        QTest::newRow("no age, gender or letterhead: absent, nothing invented")
            << parse(R"({"id": 9, "patient": {"name": "Meera"}, "total_amount": 100, "due_amount": 100})") << true
            << QVariantMap{{"patientName", "Meera"}, {"age", absent}, {"gender", absent}, {"labName", absent},
                           {"labAddress", absent}, {"labPhone", absent}, {"labEmail", absent}, {"logo", absent},
                           {"headerText", "Accurate | Caring | Instant"},
                           {"footerText", "THANK YOU FOR CHOOSING OUR LABORATORY SERVICES"}, {"createdAt", absent}};
        QTest::newRow("age that is not a number is absent")
            << parse(R"({"patient": {"age": "N/A"}})") << true << QVariantMap{{"age", absent}};
        QTest::newRow("booking's patient wins over the invoice's")
            << parse(R"({"patient": {"name": "Old"}, "booking": {"patient": {"name": "New"}}})") << true
            << QVariantMap{{"patientName", "New"}};
        // Numbers the server did not give are not known: none is made from an id ("INV-12",
        // "BK-40" once).
        QTest::newRow("no numbers, only ids")
            << parse(R"({"id": 12, "booking_id": 40})") << true << QVariantMap{{"invoiceNo", ""}, {"bookingNo", ""}};
        QTest::newRow("no numbers, only the invoice id")
            << parse(R"({"id": 12})") << true << QVariantMap{{"invoiceNo", ""}, {"bookingNo", ""}};
        // The booking's id of 40 is at hand and must still not be turned into a number for either
        // field.
        QTest::newRow("numbers null, booking without one")
            << parse(R"({"id": 12, "invoice_no": null, "booking": {"id": 40, "booking_no": null}})") << true
            << QVariantMap{{"invoiceNo", ""}, {"bookingNo", ""}};
        QTest::newRow("numbers given")
            << parse(R"({"id": 12, "invoice_no": "INV-2026-9", "booking": {"id": 40, "booking_no": "BK-2026-7"}})") << true
            << QVariantMap{{"invoiceNo", "INV-2026-9"}, {"bookingNo", "BK-2026-7"}};
        // A patient and doctor nobody named are empty, not known ("Patient" and "Self / Walk-in"
        // once stood in for them).
        QTest::newRow("no id at all") << QJsonObject() << true
                                      << QVariantMap{{"id", 0}, {"invoiceNo", ""}, {"bookingNo", ""},
                                                     {"patientName", ""}, {"doctorName", ""}};
        QTest::newRow("patient and doctor names null")
            << parse(R"({"id": 4, "booking": {"patient": {"name": null}, "doctor": {"name": null}}})") << true
            << QVariantMap{{"patientName", ""}, {"doctorName", ""}};
        // A name that is an object or an array reads as empty and the invoice still builds, so an
        // odd patient or doctor does not cost the user the whole bill.
        QTest::newRow("patient and doctor names of another kind")
            << parse(R"({"id": 4, "booking": {"patient": {"name": {"n": 1}}, "doctor": {"name": [1]}}})") << true
            << QVariantMap{{"patientName", ""}, {"doctorName", ""}};
        // A null list in the booking does not count as an empty answer; the invoice's own tests
        // are used, and the subtotal follows from them.
        QTest::newRow("own tests when the booking has none")
            << parse(R"({"booking": {"tests": null}, "tests": [{"id": 1, "name": "ESR", "price": 120}]})") << true
            << QVariantMap{{"tests", QStringList{"ESR"}}, {"subtotal", 120}};
        // Patient and doctor are not treated alike: a patient at the top level is used when the
        // booking has none, but a doctor there is ignored.
        QTest::newRow("doctor only from the booking")
            << parse(R"({"doctor": {"name": "Dr. Stray"}})") << true << QVariantMap{{"doctorName", ""}};
        // As with bookings, a list field of another kind rejects the record. The following rows
        // hold the tests to the same rule, both in the booking and in the invoice itself.
        QTest::newRow("payments not a list fail") << parse(R"({"payments": {"amount": 5}})") << false << QVariantMap();
        QTest::newRow("booking tests not a list fail") << parse(R"({"booking": {"tests": "CBC"}})") << false
                                                       << QVariantMap();
        QTest::newRow("own tests not a list fail") << parse(R"({"tests": 3})") << false << QVariantMap();
    }
    // Follows the same order as the booking and report tests, so a row that should have been
    // rejected is reported as such and not as a field mismatch.
    void invoice()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, builds);
        QFETCH(QVariantMap, expected);
        const auto i = InvoiceModel::fromJson(json);
        QCOMPARE(i.has_value(), builds);
        if (i)
            compareFields(fields(*i), expected);
    }

    // A payment's fromJson returns the record itself and not an optional, so there is no rejection
    // to test. Bad input shows up as an unknown amount, an empty mode or an invalid time.
    void invoicePayment()
    {
        const auto p = InvoicePaymentModel::fromJson(parse(R"({"amount": " 250.50", "payment_mode": "Card",
            "created_at": "2026-03-14T10:05:00+05:30"})"));
        QCOMPARE(p.amount, Money::ofRupees(250.5));
        QCOMPARE(p.paymentMode, QStringLiteral("Card"));
        // 10:05 at +05:30 is 04:35 UTC. Comparing in UTC proves that the offset was applied and
        // not dropped.
        QCOMPARE(p.createdAt.toUTC(), QDateTime(QDate(2026, 3, 14), QTime(4, 35), Qt::UTC));

        // An amount that is no number and a null mode still give a payment, on which the checks
        // below rely.
        const auto bare = InvoicePaymentModel::fromJson(parse(R"({"amount": "x", "payment_mode": null})"));
        QVERIFY(!bare.amount.known());
        // Grouped text, below 0, null, absent: not known, never a payment of 0.
        for (const char *amount : {R"({"amount": "1,000.00"})", R"({"amount": -20})", R"({"amount": null})", "{}"})
            QVERIFY2(!InvoicePaymentModel::fromJson(parse(amount)).amount.known(), amount);
        // A mode nobody gave is not known, never taken for cash ("Cash" once stood in).
        QCOMPARE(bare.paymentMode, QString());
        // The fixture text doubles as the failure message, so a failing loop names the input that
        // caused it.
        for (const char *mode : {"{}", R"({"payment_mode": [1]})", R"({"payment_mode": {"m": "cash"}})"})
            QVERIFY2(InvoicePaymentModel::fromJson(parse(mode)).paymentMode.isEmpty(), mode);
        // With no creation time in the input the payment must not be given the current one.
        QVERIFY(!bare.createdAt.isValid());
    }
};

// Supplies main() with a QCoreApplication and no GUI, which is enough because the test touches no
// widgets. The moc output is included below it because the Q_OBJECT class is defined in this
// source file and not in a header; without that include the meta-object code would be missing when
// linking.
QTEST_GUILESS_MAIN(TestRecordModels)
#include "tst_recordmodels.moc"
