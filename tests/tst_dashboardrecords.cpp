/*
 * Feeds hand-written JSON to DashboardSummaryModel::fromJson and RecentBookingModel::fromJson and
 * checks what they make of it, with no server or provider involved. Both take the current time as
 * an argument, and the cases pass fixedNow(), so texts such as "2 mins ago" come out the same on
 * any day. A count that cannot be read becomes 0, but an amount that cannot be read stays not
 * known and is shown as "---". The summary reads its list of bookings too, and a booking that
 * cannot be read is dropped without losing the rest.
 */
#include "models/DashboardSummaryModel.h"
#include "models/RecentBookingModel.h"

#include <QJsonArray>
#include <QTest>

namespace {
// 14:00 local time on 10 March 2025, so that the date texts do not depend on the zone.
QDateTime fixedNow() { return QDateTime(QDate(2025, 3, 10), QTime(14, 0), Qt::LocalTime); }
} // namespace

// The dashboard summary and its recent bookings, read from the server's JSON.
class TestDashboardRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Counts and revenue are given in many forms. The revenue column is optional because a missing
    // or unreadable revenue must stay distinct from a revenue of 0, while counts have no such
    // state.
    void readsFiguresLeniently_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<qint64>("patients");
        QTest::addColumn<qint64>("tests");
        QTest::addColumn<std::optional<double>>("revenue");   // none: not known
        const std::optional<double> none;
        QTest::newRow("numbers") << QJsonObject{{"total_patients", 15}, {"tests_conducted", 40}, {"total_revenue", 2500.5}}
                                 << qint64(15) << qint64(40) << std::optional<double>(2500.5);
        // A fraction in a count is cut off, not rounded: "42.9" gives 42.
        QTest::newRow("plain text") << QJsonObject{{"total_patients", "15"}, {"tests_conducted", "42.9"}, {"total_revenue", "2500.50"}}
                                    << qint64(15) << qint64(42) << std::optional<double>(2500.5);
        // Commas are dropped wherever they stand, so Indian grouping works as well: "₹1,25,000.50"
        // gives 125000.5. A percent sign after a count is ignored.
        QTest::newRow("grouped text") << QJsonObject{{"total_patients", "1,204"}, {"tests_conducted", "12%"}, {"total_revenue", "\u20B91,25,000.50"}}
                                      << qint64(1204) << qint64(12) << std::optional<double>(125000.5);
        // Counts go through the same lenient reading as amounts: a rupee sign or spaces around the
        // number do no harm.
        QTest::newRow("counts with a rupee sign") << QJsonObject{{"total_patients", "\u20B91,204"}, {"tests_conducted", " 7 % "}}
                                                  << qint64(1204) << qint64(7) << none;
        QTest::newRow("unreadable") << QJsonObject{{"total_patients", "abc"}, {"total_revenue", "n/a"}} << qint64(0) << qint64(0) << none;
        QTest::newRow("revenue past the money limit") << QJsonObject{{"total_revenue", 1e300}} << qint64(0) << qint64(0) << none;
        QTest::newRow("revenue text past the money limit")
            << QJsonObject{{"total_revenue", "\u20B9-1e300"}} << qint64(0) << qint64(0) << none;
        // Null counts as not sent, so the reader goes on to total_tests.
        QTest::newRow("total_tests when tests_conducted is null")
            << QJsonObject{{"tests_conducted", QJsonValue::Null}, {"total_tests", 12}} << qint64(0) << qint64(12) << none;
        // The fallback depends on whether the value is there, not on its size: a sent 0 is kept
        // although total_tests says 12, and a revenue of 0 is known.
        QTest::newRow("a present zero stays")
            << QJsonObject{{"tests_conducted", 0}, {"total_tests", 12}, {"total_revenue", 0}} << qint64(0) << qint64(0)
            << std::optional<double>(0);
        QTest::newRow("revenue null") << QJsonObject{{"total_revenue", QJsonValue::Null}} << qint64(0) << qint64(0) << none;
        // A negative revenue cannot be right, so it is treated as not known instead of being shown
        // or raised to 0.
        QTest::newRow("revenue below 0") << QJsonObject{{"total_revenue", -300}} << qint64(0) << qint64(0) << none;
        QTest::newRow("revenue as a percent text") << QJsonObject{{"total_revenue", "450%"}} << qint64(0) << qint64(0)
                                                   << std::optional<double>(450);
    }
    void readsFiguresLeniently()
    {
        QFETCH(QJsonObject, data);
        QFETCH(qint64, patients);
        QFETCH(qint64, tests);
        QFETCH(std::optional<double>, revenue);
        const DashboardSummaryModel summary = DashboardSummaryModel::fromJson(data, fixedNow());
        QCOMPARE(summary.totalPatients, patients);
        QCOMPARE(summary.testsConducted, tests);
        // Optionals are compared, so an unknown revenue that was turned into 0 would fail here.
        QCOMPARE(summary.totalRevenue.rupeesIfKnown(), revenue);
        QVERIFY(!summary.recentBookings);   // no list sent: none read
    }

    void entryFromServerBooking_data()
    {
        QTest::addColumn<QJsonObject>("booking");
        QTest::addColumn<QString>("barcodeText");
        QTest::addColumn<QString>("bookingNo");
        QTest::addColumn<QString>("time");
        const QString created = QStringLiteral("created_at");
        // Gives the time that many minutes before fixedNow() as UTC text, although fixedNow() is
        // local. The reader therefore has to respect the zone mark for the ages to come out right.
        // A negative argument gives a time in the future.
        auto ago = [](qint64 minutes) { return fixedNow().addSecs(-60 * minutes).toUTC().toString(Qt::ISODate); };
        // The first sample has no barcode and is passed over, so the text comes from the second
        // one, and the third does not change it. The sample barcode also wins over the booking's
        // own "LAB5". An age of 0 minutes is shown as 1.
        QTest::newRow("first sample with a barcode")
            << QJsonObject{{"id", 5}, {"booking_no", "BK-5"}, {"barcode", "LAB5"}, {created, ago(0)},
                           {"samples", QJsonArray{QJsonObject{{"sample_type", QJsonObject{{"name", "Urine"}}}},
                                                  QJsonObject{{"sample_type", QJsonObject{{"name", "Serum"}}}, {"barcode", "S1"}},
                                                  QJsonObject{{"sampleType", QJsonObject{{"name", "EDTA"}}}, {"barcode", "S2"}}}}}
            << "Serum: S1" << "BK-5" << "1 min ago";
        // The booking's own barcode names no sample type: none is made up ("Sample" once).
        QTest::newRow("booking barcode when no sample has one")
            << QJsonObject{{"id", 6}, {"barcode", "LAB778"}, {"samples", QJsonArray{QJsonObject{{"barcode", ""}}}}, {created, ago(2)}}
            << "---: LAB778" << "" << "2 mins ago";
        // No barcode or booking number is made up from the id ("BC-17", "BK-17" once).
        QTest::newRow("no barcode or number") << QJsonObject{{"id", 17}, {created, ago(59)}} << "" << "" << "59 mins ago";
        // The step from minutes to hours is at exactly 60: the row above, at 59, still reads in
        // minutes. A booking without an id is read all the same.
        QTest::newRow("nor an id") << QJsonObject{{created, ago(60)}} << "" << "" << "1h ago";
        // Hours are cut off, not rounded: 1439 minutes is one minute short of a day and reads "23h
        // ago". Null fields behave as absent ones.
        QTest::newRow("null barcode and number")
            << QJsonObject{{"id", 1}, {"barcode", QJsonValue::Null}, {"booking_no", QJsonValue::Null}, {created, ago(24 * 60 - 1)}}
            << "" << "" << "23h ago";
        QTest::newRow("24h") << QJsonObject{{"id", 1}, {"booking_no", "BK-1"}, {created, ago(24 * 60)}} << "" << "BK-1" << "1d ago";
        QTest::newRow("29 days") << QJsonObject{{"id", 1}, {created, ago(29 * 24 * 60)}} << "" << "" << "29d ago";
        // 8 February 14:00 is exactly 30 days before fixedNow(), and from there on the date is
        // shown, without leading zeros. The text carries no zone, so the day is the same wherever
        // the case runs.
        QTest::newRow("30 days: the date") << QJsonObject{{"id", 1}, {created, "2025-02-08 14:00:00"}} << "" << "" << "8/2/2025";
        // Half an hour ahead of fixedNow(), as a server clock running ahead could give; it reads
        // as the smallest age instead of a negative one.
        QTest::newRow("future") << QJsonObject{{"id", 1}, {created, ago(-30)}} << "" << "" << "1 min ago";
        // Without a time nobody said when it was booked: not "Recent".
        QTest::newRow("no time") << QJsonObject{{"id", 1}} << "" << "" << "---";
        // Text that is no date is shown just as it was sent.
        QTest::newRow("not a date") << QJsonObject{{"id", 1}, {created, "yesterday"}} << "" << "" << "yesterday";
    }
    void entryFromServerBooking()
    {
        QFETCH(QJsonObject, booking);
        QFETCH(QString, barcodeText);
        QFETCH(QString, bookingNo);
        QFETCH(QString, time);
        const auto entry = RecentBookingModel::fromJson(booking, fixedNow());
        QVERIFY(entry);
        QCOMPARE(entry->barcode, barcodeText);
        QCOMPARE(entry->bookingNo, bookingNo);
        QCOMPARE(entry->timeText, time);
        // An entry has samples exactly when it has a barcode text, and that includes the row where
        // the barcode came from the booking itself.
        QCOMPARE(entry->samples.isEmpty(), barcodeText.isEmpty());
        // No row sends a status, so these are the values used when it is absent: unpaid and
        // pending.
        QCOMPARE(entry->paymentStatus, PaymentStatus::unpaid);
        QCOMPARE(entry->reportStatus, "pending");
        // No name or gender was sent: none is made up ("Patient", "Other" once stood in).
        QVERIFY(entry->patientName.isEmpty());
        QVERIFY(entry->gender.isEmpty());
        // No age was sent: none is made up.
        QVERIFY(!entry->age);
    }

    void entryReadsPatientAmountAndStatuses()
    {
        // Covers the conversions in one booking: the numeric id becomes text, the age is read from
        // text, and the null net_amount gives way to total_amount.
        const auto entry = RecentBookingModel::fromJson(
            {{"id", 9}, {"patient", QJsonObject{{"name", "Asha"}, {"gender", "Female"}, {"age", "41"}}}, {"net_amount", QJsonValue::Null},
             {"total_amount", "1,499.4"}, {"payment_status", "PAID"}, {"report_status", "Released"}},
            fixedNow());
        QVERIFY(entry);
        QCOMPARE(entry->id, "9");
        QCOMPARE(entry->patientName, "Asha");
        QCOMPARE(entry->gender, "Female");
        QCOMPARE(entry->age, std::optional<qint64>(41));
        QCOMPARE(entry->amount.rupeesIfKnown(), std::optional<double>(1499.4));
        // The rounding is in the text alone: the amount keeps 1499.4 while ₹1499 is shown.
        QCOMPARE(entry->amountText, "\u20B91499");
        QCOMPARE(entry->paymentStatus, PaymentStatus::paid);
        // Statuses are read without regard to case; the report status is kept in lower case, and
        // "PAID" above is recognised as paid.
        QCOMPARE(entry->reportStatus, "released");
        // An age that reads as no number is not known, as an absent one is.
        const auto wordAge = RecentBookingModel::fromJson({{"id", 3}, {"patient", QJsonObject{{"age", "forty"}}}}, fixedNow());
        QVERIFY(wordAge);
        QVERIFY(!wordAge->age);
        // A patient or sample type of the wrong kind leaves the booking out.
        QVERIFY(!RecentBookingModel::fromJson({{"patient", "Asha"}}, fixedNow()));
        // The barcode alone would be usable, but sample_type has to be an object, so the whole
        // booking is refused and not just the sample.
        QVERIFY(!RecentBookingModel::fromJson({{"samples", QJsonArray{QJsonObject{{"sample_type", "Serum"}, {"barcode", "S"}}}}}, fixedNow()));
    }

    // Rounding an amount past the integer range once printed ₹-9223372036854775808; an
    // amount that cannot be read, or cannot be right, once showed as ₹0.
    void amountsPastTheLimit_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<std::optional<double>>("read");
        QTest::addColumn<QString>("shown");
        const std::optional<double> none;
        // Rounds up for display, 1499.6 to ₹1500, while the amount read stays exact.
        QTest::newRow("plain amount") << QJsonValue(1499.6) << std::optional<double>(1499.6) << "\u20B91500";
        QTest::newRow("formatted text") << QJsonValue("\u20B91,499.40") << std::optional<double>(1499.4) << "\u20B91499";
        // A known zero is shown as ₹0; "---" is kept for amounts that are not known.
        QTest::newRow("nothing owed") << QJsonValue(0) << std::optional<double>(0) << "\u20B90";
        QTest::newRow("huge number") << QJsonValue(1e300) << none << "---";
        QTest::newRow("huge negative number") << QJsonValue(-1e300) << none << "---";
        // A signed 64-bit integer ends near 9.22e18, so 9.3e18 is just too large for one even in
        // whole rupees.
        QTest::newRow("just past the integer range") << QJsonValue(9.3e18) << none << "---";
        QTest::newRow("huge text") << QJsonValue("1e300") << none << "---";
        // The same 9.3e18 written with commas, so the limit has to hold after text is turned into
        // a number, not just for JSON numbers.
        QTest::newRow("huge grouped text") << QJsonValue("\u20B99,300,000,000,000,000,000") << none << "---";
        QTest::newRow("text that is no amount") << QJsonValue("N/A") << none << "---";
        QTest::newRow("below 0") << QJsonValue(-20) << none << "---";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << none << "---";
    }
    void amountsPastTheLimit()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(std::optional<double>, read);
        QFETCH(QString, shown);
        // Just net_amount is sent, so no other field can supply an amount when this one is
        // refused.
        const auto entry = RecentBookingModel::fromJson({{"id", 3}, {"net_amount", amount}}, fixedNow());
        QVERIFY(entry);
        QCOMPARE(entry->amount.rupeesIfKnown(), read);
        QCOMPARE(entry->amountText, shown);
        // The revenue figure is not known where the amount is not.
        QCOMPARE(DashboardSummaryModel::fromJson({{"total_revenue", amount}}, fixedNow()).totalRevenue.rupeesIfKnown(), read);
    }

    void summaryReadsRecentBookings()
    {
        const DashboardSummaryModel summary = DashboardSummaryModel::fromJson(
            {{"recent_bookings", QJsonArray{QJsonObject{{"id", 1}}, 4, QJsonObject{{"patient", "x"}}, QJsonObject{{"id", 2}}}}},
            fixedNow());
        // Checked before the list is used, because reading through an empty optional is undefined
        // behaviour.
        QVERIFY(summary.recentBookings);
        // A number and a booking that cannot be read are left out; the order stays.
        QCOMPARE(summary.recentBookings->size(), 2);
        QCOMPARE(summary.recentBookings->at(0).id, "1");
        QCOMPARE(summary.recentBookings->at(1).id, "2");
        // An empty array gives a list that is present but empty, unlike a missing key, which gives
        // no list. A caller needs that difference to tell "no bookings" from "nothing said about
        // bookings".
        const DashboardSummaryModel empty = DashboardSummaryModel::fromJson({{"recent_bookings", QJsonArray{}}}, fixedNow());
        QVERIFY(empty.recentBookings && empty.recentBookings->isEmpty());
    }
};

// No GUI is needed for reading JSON, so a core application is enough. The moc file below supplies
// the meta-object through which Qt Test finds the private slots.
QTEST_GUILESS_MAIN(TestDashboardRecords)
#include "tst_dashboardrecords.moc"
