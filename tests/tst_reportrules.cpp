/*
 * Checks the rules that turn a report read from JSON into what the desk sees: payment and status
 * pills, action texts, dates, file names, test groups and prices, and which id leads to an
 * invoice. Most cases are tables: a row gives the server's JSON and the exact texts expected, and
 * the test function reads the model and calls the rule functions on it. No server is involved. The
 * date cases depend on the time zone, which is fixed once before the first test runs.
 */
#include "models/DateText.h"
#include "models/FieldRead.h"
#include "models/ReportListRules.h"
#include "models/ReportModel.h"
#include "models/ReportsTableModel.h"

#include <QJsonArray>
#include <ctime>
#include <QTest>

using namespace ReportListRules;

namespace {

// A record that cannot be read becomes a default ReportModel, so the case goes on and fails in its
// comparisons instead of dereferencing an empty optional.
ReportModel read(const QJsonObject &json)
{
    const std::optional<ReportModel> r = ReportModel::fromJson(json);
    return r ? *r : ReportModel();
}

// The report's id is 91 and its booking_id 57, while the booking object brings its own id, such as
// 12. With different numbers, a wrong result tells which field was taken.
QJsonObject withBooking(const QJsonObject &booking, const QString &status = QStringLiteral("pending"))
{
    return QJsonObject{{"id", 91}, {"booking_id", 57}, {"status", status}, {"booking", booking}};
}

// There is a booking_id but no booking object, so nothing about the number, the patient or the
// payment can be read.
const QJsonObject noBooking{{"id", 91}, {"booking_id", 57}, {"status", "pending"}};

// Built by hand: the category a record reads is the one its name suggests.
TestModel test(const QString &name, std::optional<QString> package = std::nullopt, std::optional<QString> category = std::nullopt,
               const QString &shortName = QString())
{
    // The fields are set directly, without TestModel::fromJson, so package and category are
    // exactly what the case says and can also be left unset.
    TestModel t;
    t.name = name;
    t.testPackageName = package;
    t.category = category;
    t.shortName = shortName;
    return t;
}

} // namespace

// A QObject only so that QTest can find the slots. Each name_data slot fills the table for the
// slot of the same name, which runs once per row.
class TestReportRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A desk in India (UTC+05:30, no summer time): a zoned time and its day here differ
    // from UTC, so the cases show which clock is read.
    void initTestCase()
    {
        // POSIX writes the offset the other way round: it is what must be added to local time to
        // get UTC, so -5:30 means five and a half hours ahead of UTC.
        qputenv("TZ", "IST-5:30");
#ifdef Q_OS_WIN
        // Changing the variable is not enough: the C runtime keeps the zone it has already read
        // until it is told to read TZ again.
        _tzset();
#else
        tzset();
#endif
    }
    // A booking's or report's id is never taken for an invoice id.
    void invoiceTarget_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("isReportId");
        // The rows go down the order of choice: the booking's invoice_id, then the id of its
        // invoice object, then the booking's own id, then the report's.
        QTest::newRow("booking with invoice id") << withBooking({{"id", 12}, {"invoice_id", 305}}) << qint64(305) << false;
        QTest::newRow("invoice object's id") << withBooking({{"id", 12}, {"invoice", QJsonObject{{"id", 306}}}}) << qint64(306) << false;
        // With no invoice the booking object's id, 12, is used and not booking_id 57. The flag is
        // then true, which tells the caller that the number is not an invoice id.
        QTest::newRow("booking without invoice") << withBooking({{"id", 12}}) << qint64(12) << true;
        QTest::newRow("no booking") << noBooking << qint64(91) << true;
    }
    void invoiceTarget()
    {
        QFETCH(QJsonObject, json);
        QFETCH(qint64, id);
        QFETCH(bool, isReportId);
        // The extra parentheses keep the comma inside the braces from being taken by the macro as
        // the start of another argument.
        QCOMPARE(ReportListRules::invoiceTarget(read(json)), (InvoiceTarget{id, isReportId}));
    }

    // A booking number the server did not give is not known: the desk reads "---", a message
    // gets none (its number line is left out) and a file name goes without one; none is
    // made up from the report's or the booking's id ("BK-91", "BK-57", "91" once).
    void numbersAndFileNames_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("reportFile");
        QTest::addColumn<QString>("invoiceFile");
        QTest::newRow("no booking") << noBooking << "" << "---" << "Report_with_header_footer.pdf"
                                    << "Invoice_with_header_footer.pdf";
        QTest::newRow("booking without a number") << withBooking({{"id", 57}}) << "" << "---"
                                                  << "Report_with_header_footer.pdf" << "Invoice_with_header_footer.pdf";
        QTest::newRow("number null") << withBooking({{"id", 57}, {"booking_no", QJsonValue::Null}}) << "" << "---"
                                     << "Report_with_header_footer.pdf" << "Invoice_with_header_footer.pdf";
        // A number of blanks only counts as missing, the same as null or no key. The file name
        // then loses the number together with its underscore, so no double "_" is left behind.
        QTest::newRow("number blank") << withBooking({{"id", 57}, {"booking_no", "  "}}) << "" << "---"
                                      << "Report_with_header_footer.pdf" << "Invoice_with_header_footer.pdf";
        QTest::newRow("number given") << withBooking({{"id", 1}, {"booking_no", "BK-2026-7"}}) << "BK-2026-7" << "BK-2026-7"
                                      << "Report_BK-2026-7_with_header_footer.pdf" << "Invoice_BK-2026-7_with_header_footer.pdf";
    }
    void numbersAndFileNames()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, number);
        QFETCH(QString, label);
        QFETCH(QString, reportFile);
        QFETCH(QString, invoiceFile);
        const ReportModel report = read(json);
        // The same missing number comes out in two ways: empty from bookingNumber, for callers
        // that leave it out, and "---" from bookingLabel, for display.
        QCOMPARE(bookingNumber(report), number);
        QCOMPARE(bookingLabel(report), label);
        QCOMPARE(reportFileName(report, "with_header_footer"), reportFile);
        QCOMPARE(invoiceFileName(report, "with_header_footer"), invoiceFile);
    }

    void fileNames()
    {
        // The variant passed in ends up in the name as it is; this covers the other of the two
        // variants used here.
        const ReportModel booked = read(withBooking({{"id", 3}, {"booking_no", "BK-3"}}));
        QCOMPARE(reportFileName(booked, "without_header_footer"), QStringLiteral("Report_BK-3_without_header_footer.pdf"));
        QCOMPARE(invoiceFileName(booked, "without_header_footer"), QStringLiteral("Invoice_BK-3_without_header_footer.pdf"));
    }

    void pills_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("cardStatus");
        QTest::newRow("no booking") << noBooking << "Payment not known" << "NOT KNOWN" << "Pending" << "PENDING";
        // Marked unpaid, yet the pill does not say so: without a readable amount there is nothing
        // to put the word to.
        QTest::newRow("no readable amounts") << withBooking({{"payment_status", "unpaid"}}) << "Payment not known" << "NOT KNOWN"
                                             << "Pending" << "PENDING";
        QTest::newRow("amounts as words") << withBooking({{"total_amount", "n/a"}, {"due_amount", "soon"}}) << "Payment not known"
                                          << "NOT KNOWN" << "Pending" << "PENDING";
        // A status never settles amounts that cannot be read.
        QTest::newRow("marked paid, no amounts") << withBooking({{"payment_status", "PAID"}}) << "Payment not known" << "NOT KNOWN"
                                                 << "Pending" << "PENDING";
        // "1,200.00" with its grouping comma is not read as a number, so all three amounts are
        // unknown and the paid mark alone does not help.
        QTest::newRow("marked paid, amounts as grouped text")
            << withBooking({{"total_amount", "1,200.00"}, {"net_amount", "1,200.00"}, {"paid_amount", "1,200.00"},
                            {"payment_status", "paid"}})
            << "Payment not known" << "NOT KNOWN" << "Pending" << "PENDING";
        QTest::newRow("marked paid, amounts past the money limit")
            << withBooking({{"total_amount", 1e308}, {"paid_amount", 1e308}, {"payment_status", "paid"}}) << "Payment not known"
            << "NOT KNOWN" << "Pending" << "PENDING";
        // Amounts below 0 are not known, but a due below 0 is a credit: nothing is owed.
        QTest::newRow("negative amounts") << withBooking({{"total_amount", -5}, {"paid_amount", -5}, {"due_amount", -5}})
                                          << QString::fromUtf8("Paid (₹---)") << "PAID" << "Pending" << "PENDING";
        // A due of -200 counts as nothing owed, so the booking is paid even without a paid amount
        // or a payment status. The figure shown is the 1000 billed, not the credit.
        QTest::newRow("negative due, no paid amount")
            << withBooking({{"total_amount", 1000}, {"net_amount", 1000}, {"due_amount", -200}})
            << QString::fromUtf8("Paid (₹1000)") << "PAID" << "Pending" << "PENDING";
        // The due of 0 can be read and is enough to call it paid, but the billed amount cannot, so
        // the figure is "---" rather than 0.
        QTest::newRow("marked paid, a due read, the total not") << withBooking({{"total_amount", "1,200.00"}, {"due_amount", 0},
                                                                                {"payment_status", "paid"}})
                                                                << QString::fromUtf8("Paid (₹---)") << "PAID" << "Pending" << "PENDING";
        // Here table and card differ on purpose: the table keeps the status it was given and shows
        // "Unpaid ₹0", while the card goes by the amount owed, which is 0, and says PAID.
        QTest::newRow("nothing owed, marked unpaid")
            << withBooking({{"total_amount", 0}, {"due_amount", 0}, {"payment_status", "unpaid"}}) << QString::fromUtf8("Unpaid ₹0")
            << "PAID" << "Pending" << "PENDING";
        // With a readable total and no due, the status settles it, whatever its case. The figure
        // is in whole rupees, halves rounded up, so 450.5 becomes 451.
        QTest::newRow("paid in capitals") << withBooking({{"total_amount", 450.5}, {"payment_status", "PAID"}}, "APPROVED")
                                          << QString::fromUtf8("Paid (₹451)") << "PAID" << "Approved" << "APPROVED";
        // Of 900 billed, 300 is paid, so the pill shows the 600 still due and neither of the other
        // two. "Partial" with a capital is understood too.
        QTest::newRow("partial") << withBooking({{"total_amount", 900}, {"paid_amount", 300}, {"due_amount", 600},
                                                 {"payment_status", "Partial"}}, "in_process")
                                 << QString::fromUtf8("Due ₹600") << QString::fromUtf8("DUE ₹600") << "In Process" << "IN PROCESS";
        QTest::newRow("capital Pending") << withBooking({{"total_amount", 200}, {"due_amount", 200}}, "Pending")
                                         << QString::fromUtf8("Unpaid ₹200") << "UNPAID" << "Pending" << "PENDING";
        // The figure is what is owed, or what was billed after the discount when paid: never
        // the total before it, which the bookings and invoices pages do not show as owed.
        QTest::newRow("unpaid after a discount: what is owed")
            << withBooking({{"total_amount", 530}, {"net_amount", 500}, {"paid_amount", 0}, {"payment_status", "unpaid"}})
            << QString::fromUtf8("Unpaid ₹500") << "UNPAID" << "Pending" << "PENDING";
        // Both discount rows have a total of 530 and a net of 500, and both must show 500. The
        // unpaid one gives no due amount, so what is owed has to come from the net with nothing
        // paid.
        QTest::newRow("paid after a discount: what was billed")
            << withBooking({{"total_amount", 530}, {"net_amount", 500}, {"paid_amount", 500}, {"payment_status", "paid"}})
            << QString::fromUtf8("Paid (₹500)") << "PAID" << "Pending" << "PENDING";
    }
    void pills()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, table);
        QFETCH(QString, card);
        QFETCH(QString, status);
        QFETCH(QString, cardStatus);
        const ReportModel r = read(json);
        // Table and card have separate functions because their wording differs: "Paid (₹500)" in
        // the table is just "PAID" on the card.
        QCOMPARE(paymentPill(r).word, table);
        QCOMPARE(cardPaymentPill(r).word, card);
        QCOMPARE(statusPill(r).word, status);
        QCOMPARE(cardStatusPill(r).word, cardStatus);
    }

    // Result entry leads the row only for a status written exactly "pending".
    void entryAction_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("approve");
        QTest::newRow("pending") << "pending" << "Enter Results" << "Enter Values" << true;
        // The capital matters to the table alone: its text asks for exactly "pending", so
        // "Pending" already reads "Edit Report". The card text changes only for an approved
        // report.
        QTest::newRow("Pending") << "Pending" << "Edit Report" << "Enter Values" << true;
        QTest::newRow("in process") << "in_process" << "Edit Report" << "Enter Values" << true;
        // The approved status is recognised in capitals too: the card switches to "Edit Values"
        // and the approve action is gone, so a finished report is not offered for approval again.
        QTest::newRow("APPROVED") << "APPROVED" << "Edit Report" << "Edit Values" << false;
    }
    void entryAction()
    {
        QFETCH(QString, status);
        QFETCH(QString, table);
        QFETCH(QString, card);
        QFETCH(bool, approve);
        const ReportModel r = read(QJsonObject{{"id", 1}, {"booking_id", 2}, {"status", status}});
        QCOMPARE(entryActionText(r), table);
        QCOMPARE(cardEntryActionText(r), card);
        QCOMPARE(ReportsTableModel::actionKeys(r).contains("approve"), approve);
        // The table model must give the same text for its "results" action as the rule does, so
        // the two places cannot drift apart.
        QCOMPARE(ReportsTableModel::actionText(r, "results"), table);
    }

    void dates_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("booked");
        QTest::addColumn<QString>("approved");
        // 10:15 UTC is 15:45 here, still 5 March, and 23:30+05:30 is already this clock's time, so
        // neither day moves.
        QTest::newRow("zone given") << QJsonObject{{"id", 1}, {"booking_id", 2}, {"status", "approved"},
                                                   {"approved_at", "2026-03-05T10:15:00Z"},
                                                   {"booking", QJsonObject{{"created_at", "2026-03-04T23:30:00+05:30"}}}}
                                    << "04 Mar 2026" << "05 Mar 2026";
        // A time without a zone is taken as written. Read as UTC, 23:59 on 31 December would move
        // to 1 January here.
        QTest::newRow("no zone") << QJsonObject{{"id", 1}, {"booking_id", 2}, {"status", "approved"},
                                                {"approved_at", "2026-03-09 17:45:00"},
                                                {"booking", QJsonObject{{"created_at", "2026-12-31T23:59:00"}}}}
                                 << "31 Dec 2026" << "09 Mar 2026";
        // Past midnight here, still the day before in UTC: the desk's calendar is shown.
        QTest::newRow("zoned, a day apart") << QJsonObject{{"id", 1}, {"booking_id", 2}, {"status", "approved"},
                                                           {"approved_at", "2026-03-09T19:00:00Z"},
                                                           {"booking", QJsonObject{{"created_at", "2026-03-04T20:00:00Z"}}}}
                                            << "05 Mar 2026" << "10 Mar 2026";
        // The two columns fall back differently: a missing booking date shows "---", while an
        // approval time that cannot be read shows "Verified".
        QTest::newRow("unreadable") << QJsonObject{{"id", 1}, {"booking_id", 2}, {"status", "approved"}, {"approved_at", "soon"}}
                                    << "---" << "Verified";
    }
    void dates()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, booked);
        QFETCH(QString, approved);
        const ReportModel r = read(json);
        QCOMPARE(bookingDate(r), booked);
        QCOMPARE(approvalDate(r), approved);
    }

    // The one date form of the pages, from what the server writes.
    void dateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("dayAndTime");
        // With no time in the text, dayAndTime shows the day alone and does not make up a
        // midnight.
        QTest::newRow("date only") << "2026-03-09" << "09 Mar 2026" << "09 Mar 2026";
        // 09:15 UTC plus 5:30 is 14:45, shown on the 12-hour clock as 2:45 PM.
        QTest::newRow("zoned, UTC") << "2026-03-09T09:15:00Z" << "09 Mar 2026" << "09 Mar 2026, 2:45 PM";
        // 20:15 UTC plus 5:30 is 01:45 on the next day, so both the day and the time change. The
        // fraction of a second is accepted and not shown.
        QTest::newRow("zoned, next day here") << "2026-03-09T20:15:00.250Z" << "10 Mar 2026" << "10 Mar 2026, 1:45 AM";
        QTest::newRow("zoned, an offset") << "2026-03-09T23:30:00+05:30" << "09 Mar 2026" << "09 Mar 2026, 11:30 PM";
        QTest::newRow("unzoned, as written") << "2026-03-09 17:45:00" << "09 Mar 2026" << "09 Mar 2026, 5:45 PM";
        // Seconds may be missing, and the hour 0 is written as 12 AM.
        QTest::newRow("unzoned, midnight") << "2026-03-09T00:05" << "09 Mar 2026" << "09 Mar 2026, 12:05 AM";
        QTest::newRow("garbage") << "soon" << "---" << "---";
        // February has no 30th; the text counts as unreadable and is not rolled over into March.
        QTest::newRow("no such day") << "2026-02-30" << "---" << "---";
        QTest::newRow("empty") << "" << "---" << "---";
    }
    void dateText()
    {
        QFETCH(QString, text);
        QFETCH(QString, day);
        QFETCH(QString, dayAndTime);
        QCOMPARE(DateText::day(text), day);
        QCOMPARE(DateText::dayAndTime(text), dayAndTime);
        // The same day must come out whether the text, a QDateTime or a QDate is passed in.
        // Unreadable text gives no time, and the default QDateTime that replaces it is invalid,
        // which must also show "---".
        const std::optional<QDateTime> when = FieldRead::parseIsoTime(text);
        QCOMPARE(DateText::day(when.value_or(QDateTime())), day);
        // The time has to be put on this clock before its date is taken: a QDateTime in UTC gives
        // the UTC day, so 20:15Z on the 9th would show the 9th instead of the 10th.
        QCOMPARE(DateText::day(when ? DateText::onThisClock(*when).date() : QDate()), day);
    }

    void localFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("everything") << "" << "all" << QList<qint64>{1, 2, 3};
        // Report 3 has no booking and so no number, name or phone to find; it appears only when
        // the search is empty.
        QTest::newRow("lower case finds capitals") << "bk-2026" << "all" << QList<qint64>{1, 2};
        QTest::newRow("patient name") << "meera" << "all" << QList<qint64>{2};
        QTest::newRow("part of a phone") << "98765" << "all" << QList<qint64>{1};
        // The blank matches the one between "Asha" and "Rao", so the search text is compared as
        // typed.
        QTest::newRow("leading blank is kept") << " rao" << "all" << QList<qint64>{1};
        QTest::newRow("status compared in lower case") << "" << "approved" << QList<qint64>{2};
        // Both conditions must hold: "bk" finds reports 1 and 2, and of these only the first is
        // pending.
        QTest::newRow("both") << "bk" << "pending" << QList<qint64>{1};
    }
    void localFilter()
    {
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QList<qint64>, ids);
        const QList<ReportModel> reports{
            read(QJsonObject{{"id", 1}, {"booking_id", 1}, {"status", "pending"},
                             {"booking", QJsonObject{{"booking_no", "BK-2026-1"}, {"patient", QJsonObject{{"name", "Asha Rao"}, {"phone", "9876543210"}}}}}}),
            read(QJsonObject{{"id", 2}, {"booking_id", 2}, {"status", "APPROVED"},
                             {"booking", QJsonObject{{"booking_no", "BK-2026-2"}, {"patient", QJsonObject{{"name", "Meera Nair"}}}}}}),
            read(QJsonObject{{"id", 3}, {"booking_id", 3}, {"status", "in_process"}})};
        QList<qint64> shown;
        // The ids are collected in the order returned, so the filter must also keep the order of
        // the list.
        for (const ReportModel &r : filtered(reports, search, status))
            shown << r.id;
        QCOMPARE(shown, ids);
        // Only 1 takes the singular; 0 reads "0 Reports".
        QCOMPARE(countText(1), QStringLiteral("1 Report"));
        QCOMPARE(countText(0), QStringLiteral("0 Reports"));
        QCOMPARE(countText(2), QStringLiteral("2 Reports"));
    }

    // Profiles first, then categories other than "General", in the order met; single
    // tests after every group.
    void testPills()
    {
        // The order is mixed on purpose. Glucose comes first but is in "General", which forms no
        // group, so it ends up last as a single. "CBC Profile " with a trailing blank joins the
        // profile without one, and T3's package of blanks counts as none, so its category decides.
        // Platelets comes after the thyroid tests and still joins the first group.
        const QList<TestModel> tests{
            test("Glucose", std::nullopt, QStringLiteral("General")),
            test("Hb", QStringLiteral("CBC Profile")),
            test("TSH", std::nullopt, QStringLiteral("Thyroid")),
            test("WBC", QStringLiteral("CBC Profile ")),
            test("T3", QStringLiteral("   "), QStringLiteral("Thyroid")),
            test("Platelets", QStringLiteral("CBC Profile")),
        };
        const QList<TestGroup> groups = testGroups(tests);
        // Six tests make three groups: Hb, WBC and Platelets under the profile, TSH and T3 under
        // Thyroid, and Glucose alone.
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].label, QStringLiteral("CBC Profile"));
        QCOMPARE(groups[0].tests.size(), 3);
        QCOMPARE(groups[1].label, QStringLiteral("Thyroid"));
        QCOMPARE(groups[1].tests.size(), 2);
        QCOMPARE(groups[2].label, QStringLiteral("Glucose"));
        QVERIFY(groups[2].single);
        // The full name does not contain "tsh", so the match comes from the short name, whatever
        // its case.
        QVERIFY(testMatches(test("Thyroid Stimulating Hormone", std::nullopt, std::nullopt, QStringLiteral("TSH")), "tsh"));
        // The search is not trimmed: "glu" is in "Glucose", but " glu" with its leading blank is
        // not.
        QVERIFY(!testMatches(test("Glucose"), " glu"));
    }

    // A price the server did not give, or gave unreadable, is not known: it says nothing of
    // how the test is paid, so it never reads "Included".
    void includedTestPrices_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("price");
        const QJsonObject base{{"id", 5}, {"name", "Haemoglobin"}};
        // Works on a copy, so base itself never gets a price and can serve for the row where the
        // key is missing.
        auto with = [&base](const QJsonValue &price) {
            QJsonObject row = base;
            row.insert("price", price);
            return row;
        };
        QTest::newRow("own price, whole rupees, half up") << with(350.5) << "\u20B9351";
        QTest::newRow("own price, not grouped") << with("1250") << "\u20B91250";
        // A price of 0 that was really given is the one value that reads "Included"; missing,
        // null, unreadable and negative prices must stay apart from it.
        QTest::newRow("0: paid through the profile") << with(0) << "Included";
        QTest::newRow("price missing") << base << "---";
        QTest::newRow("price null") << with(QJsonValue::Null) << "---";
        QTest::newRow("price unreadable") << with("n/a") << "---";
        QTest::newRow("price below 0") << with(-20) << "---";
    }
    void includedTestPrices()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, price);
        const std::optional<TestModel> t = TestModel::fromJson(row);
        // A bad price must not cost the whole test: the record has to be read even when its price
        // is null, "n/a" or -20.
        QVERIFY(t);
        QCOMPARE(includedTestPrice(*t), price);
    }
};

// The rules need no window, so a QCoreApplication is enough. The moc file below holds the
// generated code for the class defined here.
QTEST_GUILESS_MAIN(TestReportRules)
#include "tst_reportrules.moc"
