/*
 * Checks how server JSON becomes the contents of a printed lab report: grouped results, column
 * texts, billing amounts, letterhead lines and merged branding. Most checks are table driven: a
 * function ending in _data adds rows, and Qt Test runs the function of the same name without that
 * ending once per row. The columns added in the one and fetched in the other must therefore agree
 * in name and type. Inputs are JSON literals parsed by small helpers, and larger outcomes are
 * flattened to one string, so a single comparison covers content and order. The tests share no
 * state, so they can run alone or in another order.
 */
#include "models/ReportResultsTableModel.h"
#include "models/ReportSheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// A literal that does not parse gives an empty object and no error. A typo in a row's JSON
// therefore turns it into a test of missing data, so look at the literal first when a row
// unexpectedly shows defaults.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// An object literal passed here gives an empty array, just as broken JSON does. Choose between the
// two helpers by the outermost bracket of the literal.
QJsonArray arr(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// "HEADING:row|row" per group, groups joined by " / ".
QString describe(const QList<ReportSheet::ResultGroup> &groups)
{
    // Nothing is sorted here, so comparing the string also checks the order of groups and rows.
    // Only headings and row names go in; units, ranges and flags have their own test.
    QStringList parts;
    for (const auto &g : groups) {
        QStringList rows;
        for (const auto &r : g.rows)
            rows << r.name;
        parts << g.heading + u':' + rows.join(u'|');
    }
    return parts.join(QStringLiteral(" / "));
}

// Stands for the report as the list knows it, next to the detail record. The status is pending, so
// an "Approved" in the letterhead tests must come from the detail. The booking id is set but no
// booking number is, which lets a row check that the one is not used for the other.
ReportModel listedReport()
{
    ReportModel r;
    r.id = 7;
    r.bookingId = 41;
    r.status = QStringLiteral("pending");
    return r;
}

} // namespace

// Qt Test finds its tests through the meta-object, so a test has to be declared under the private
// slots. A function placed outside them would compile and silently not run.
class TestReportSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placeholderHeightIsHeldBetween40And180_data()
    {
        QTest::addColumn<QJsonObject>("branding");
        QTest::addColumn<int>("height");
        QTest::newRow("20 rises to 40") << obj(R"({"report_letterhead_top_margin": 20})") << 40;
        QTest::newRow("100 stays") << obj(R"({"report_letterhead_top_margin": 100})") << 100;
        QTest::newRow("250 falls to 180") << obj(R"({"report_letterhead_top_margin": 250})") << 180;
        // Text is trimmed and read as a number. 120 differs from the fallback of 100, so the row
        // would fail if the text were merely ignored.
        QTest::newRow("numeric text") << obj(R"({"report_letterhead_top_margin": " 120 "})") << 120;
        // Text that is no number gives the fallback of 100. Had it been read as 0, the lower bound
        // would have made it 40.
        QTest::newRow("words count as missing") << obj(R"({"report_letterhead_top_margin": "wide"})") << 100;
        QTest::newRow("missing") << QJsonObject() << 100;
    }
    void placeholderHeightIsHeldBetween40And180()
    {
        QFETCH(QJsonObject, branding);
        QFETCH(int, height);
        QCOMPARE(ReportSheet::letterheadPlaceholderHeight(branding), height);
    }

    void resultsAreGroupedByProfileThenDepartment_data()
    {
        QTest::addColumn<QJsonArray>("results");
        QTest::addColumn<QJsonArray>("tests");
        QTest::addColumn<QString>("groups");
        // As soon as there are results, the booked tests are left out of the sheet: ESR is booked
        // here but has no result, so it gets no row.
        QTest::newRow("results win over the booked tests")
            << arr(R"([{"test": {"name": "Hb"}, "result_value": "13"}])")
            << arr(R"([{"name": "Hb"}, {"name": "ESR"}])") << "GENERAL PATHOLOGY:Hb";
        QTest::newRow("booked tests before any result")
            << QJsonArray() << arr(R"([{"name": "Hb"}, {"name": "ESR"}])") << "GENERAL PATHOLOGY:Hb|ESR";
        // Profiles and departments share one sequence. Sugar opens the first group, Hb the second
        // and Misc the third; TLC comes last but goes back to the second. Hb names its profile in
        // package_name and TLC in test_package.name, and both forms must lead to the same group.
        QTest::newRow("profile, department, general in order of first use")
            << arr(R"([{"test": {"name": "Sugar", "department": {"name": "Biochemistry"}}},
                        {"test": {"name": "Hb", "package_name": "CBC"}},
                        {"test": {"name": "Misc"}},
                        {"test": {"name": "TLC", "test_package": {"name": "CBC"}}}])")
            << QJsonArray()
            << "DEPARTMENT OF BIOCHEMISTRY (TEST MASTER):Sugar / TEST PROFILE: CBC:Hb|TLC / GENERAL PATHOLOGY:Misc";
        // The marker is treated as if no profile were given, so the next choice applies: the
        // department for Hb, and the general group for ESR, which has none.
        QTest::newRow("__individual__ is no profile")
            << arr(R"([{"test": {"name": "Hb", "package_name": "__individual__", "department": {"name": "Haematology"}}},
                        {"test": {"name": "ESR", "package_name": "__individual__"}}])")
            << QJsonArray() << "DEPARTMENT OF HAEMATOLOGY (TEST MASTER):Hb / GENERAL PATHOLOGY:ESR";
        QTest::newRow("blank profile is no profile")
            << arr(R"([{"test": {"name": "Hb", "package_name": "   "}}])") << QJsonArray() << "GENERAL PATHOLOGY:Hb";
        // Names are matched without regard to case or outer blanks, while the heading is trimmed
        // and put in capitals. " Lipid Profile " and "lipid profile" thus make one group with two
        // rows.
        QTest::newRow("case and blanks share a group, first name heads it")
            << arr(R"([{"test": {"name": "A", "package_name": " Lipid Profile "}},
                        {"test": {"name": "B", "package_name": "lipid profile"}}])")
            << QJsonArray() << "TEST PROFILE: LIPID PROFILE:A|B";
        // Booked tests come as plain items, whereas results wrap theirs in "test". Name and
        // department must be found in both shapes.
        QTest::newRow("the item is its own test without a test object")
            << QJsonArray() << arr(R"([{"name": "T3", "department": {"name": "Thyroid"}}])")
            << "DEPARTMENT OF THYROID (TEST MASTER):T3";
        QTest::newRow("items that are no objects are passed over")
            << arr(R"([1, "x", {"test": {"name": "Hb"}}])") << QJsonArray() << "GENERAL PATHOLOGY:Hb";
    }
    void resultsAreGroupedByProfileThenDepartment()
    {
        QFETCH(QJsonArray, results);
        QFETCH(QJsonArray, tests);
        QFETCH(QString, groups);
        QCOMPARE(describe(ReportSheet::groupResults(results, tests)), groups);
    }

    // Thousands of groups, each met again after all the others: every row still joins its
    // own group, groups keep the order of first use and rows the order of the list.
    void manyGroupsKeepTheirOrder()
    {
        constexpr int groupCount = 4000;
        QJsonArray results;
        // The second round starts after 4000 groups exist, so the row T0.1 has to find a group
        // opened 4000 results earlier. Code that compared a row with just the latest group would
        // open 8000 groups here.
        for (int round = 0; round < 2; ++round) {
            for (int g = 0; g < groupCount; ++g) {
                QJsonObject test{{"name", QStringLiteral("T%1.%2").arg(g).arg(round)}};
                // Even numbers go by profile and odd ones by department, so neighbouring groups
                // differ in kind. This would show if the two kinds were collected apart and then
                // joined.
                if (g % 2 == 0)
                    test.insert("package_name", QStringLiteral("Profile %1").arg(g));
                else
                    test.insert("department", QJsonObject{{"name", QStringLiteral("Dept %1").arg(g)}});
                results.append(QJsonObject{{"test", test}, {"result_value", QString::number(g)}});
            }
        }
        // Has neither profile nor department and comes last, so it opens the general group after
        // the 4000 others.
        results.append(QJsonObject{{"test", QJsonObject{{"name", "Loose"}}}});
        const QList<ReportSheet::ResultGroup> groups = ReportSheet::groupResults(results, QJsonArray());
        // The size is compared before the loop because a failed QCOMPARE leaves the function.
        // Without it, a short list would be indexed past its end. The row count inside the loop
        // guards rows[1] in the same way.
        QCOMPARE(groups.size(), groupCount + 1);
        for (int g = 0; g < groupCount; ++g) {
            const ReportSheet::ResultGroup &group = groups[g];
            QCOMPARE(group.heading, g % 2 == 0 ? QStringLiteral("TEST PROFILE: PROFILE %1").arg(g)
                                               : QStringLiteral("DEPARTMENT OF DEPT %1 (TEST MASTER)").arg(g));
            QCOMPARE(group.rows.size(), 2);
            QCOMPARE(group.rows[0].name, QStringLiteral("T%1.0").arg(g));
            QCOMPARE(group.rows[1].name, QStringLiteral("T%1.1").arg(g));
            QCOMPARE(group.rows[1].result, QString::number(g));
        }
        QCOMPARE(describe({groups.last()}), QStringLiteral("GENERAL PATHOLOGY:Loose"));
    }

    void aResultRowReadsItsColumns_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QStringList>("columns");   // name, result, unit, range, flag
        QTest::addColumn<bool>("bold");
        // The unit and range of the result itself outrank those of the test: g/dL is shown, not
        // g/L. The flag is lower-cased, so later comparisons need to know one spelling.
        QTest::newRow("row values win over the test's")
            << obj(R"({"test": {"name": "Hb", "unit": "g/L", "normal_range": "120-160"}, "result_value": "13.2",
                       "unit": "g/dL", "normal_range": "12-16", "flag": "HIGH"})")
            << QStringList{"Hb", "13.2", "g/dL", "12-16", "high"} << false;
        // A missing result_value reads "Pending" and a missing flag "normal". The number 1 counts
        // as a true bold mark.
        QTest::newRow("test values fill in")
            << obj(R"({"test": {"name": "Hb", "unit": "g/dL", "normal_range": "12-16", "is_title_bold": 1}})")
            << QStringList{"Hb", "Pending", "g/dL", "12-16", "normal"} << true;
        // The key is there, so its empty text is kept and "Pending" is not put in its place. Unit
        // and range, given nowhere, become "-". The text "1" does not make the name bold, unlike
        // the number 1 or true.
        QTest::newRow("an empty result is no pending one")
            << obj(R"({"test": {"name": "Hb", "is_title_bold": "1"}, "result_value": ""})")
            << QStringList{"Hb", "", "-", "-", "normal"} << false;
        // The row keeps a missing name as empty text. The "---" seen on the sheet is added later
        // by the table model, which has its own test below.
        QTest::newRow("numbers as text, a nameless test")
            << obj(R"({"test": {"is_title_bold": true}, "result_value": 7.5, "flag": "low"})")
            << QStringList{"", "7.5", "-", "-", "low"} << true;
    }
    void aResultRowReadsItsColumns()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QStringList, columns);
        QFETCH(bool, bold);
        const ReportSheet::ResultRow row = ReportSheet::resultRow(item);
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas in the list would otherwise split it into several macro arguments.
        QCOMPARE((QStringList{row.name, row.result, row.unit, row.normalRange, row.flag}), columns);
        QCOMPARE(row.nameBold, bold);
    }

    void theTableModelSpellsOutGroupsAndRows()
    {
        ReportResultsTableModel model;
        model.setGroups(ReportSheet::groupResults(
            arr(R"([{"test": {"name": "Hb", "package_name": "CBC"}, "result_value": "18", "flag": "high"},
                    {"test": {"name": "TLC", "package_name": "CBC"}, "result_value": "3", "flag": "LOW"},
                    {"test": {"name": "ESR"}, "result_value": "9"}])"),
            QJsonArray()));
        // Headings take up table rows of their own. Row 0 is the CBC heading, 1 and 2 are Hb and
        // TLC, 3 is the general heading and 4 is ESR; the row numbers below rest on this layout.
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.kindOf(0), ReportResultsTableModel::RowKind::profileHeading);
        QCOMPARE(model.index(0, 0).data().toString(), "TEST PROFILE: CBC");
        QCOMPARE(model.index(0, 0).data(ReportResultsTableModel::CountRole).toString(), "2 Test(s)");
        QCOMPARE(model.index(1, 1).data().toString(), "18");
        // The tone follows the flag: high gives danger, low gives info, and ESR without a flag is
        // neutral. TLC's flag is written "LOW", so this also relies on the lower-casing done when
        // the row was read.
        QCOMPARE(model.index(1, 1).data(ListRoles::Tone).value<Tone>(), Tone::danger);
        QCOMPARE(model.index(2, 1).data(ListRoles::Tone).value<Tone>(), Tone::info);
        QCOMPARE(model.index(4, 1).data(ListRoles::Tone).value<Tone>(), Tone::neutral);
        // The name column has no tone at all, which is different from a neutral one: the role
        // returns an invalid variant there.
        QVERIFY(!model.index(1, 0).data(ListRoles::Tone).isValid());
        // Every second row of a group is shaded, counted within the group.
        QVERIFY(!model.index(1, 0).data(ReportResultsTableModel::StripedRole).toBool());
        QVERIFY(model.index(2, 0).data(ReportResultsTableModel::StripedRole).toBool());
        QCOMPARE(model.kindOf(3), ReportResultsTableModel::RowKind::groupHeading);
        // Rows 2 and 4 are both even in the table, yet row 4 is plain because ESR is the first row
        // of its group. Shading by table row would fail here.
        QVERIFY(!model.index(4, 0).data(ReportResultsTableModel::StripedRole).toBool());
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), "NORMAL RANGE");
    }

    // A result whose test has no name shows "---" on the sheet, never "Parameter".
    void aNamelessResultShowsNotKnown()
    {
        ReportResultsTableModel model;
        model.setGroups(ReportSheet::groupResults(arr(R"([{"test": {"unit": "g/dL"}, "result_value": "7.5"}])"), QJsonArray()));
        // The row is looked up by its result, so the test does not depend on where headings stand.
        // The count proves that the checks in the loop ran; with no match they would be skipped
        // and the test would pass empty.
        int found = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, 1).data().toString() == "7.5") {
                QCOMPARE(model.index(row, 0).data().toString(), "---");
                QCOMPARE(model.index(row, 0).data(Qt::AccessibleTextRole).toString(), "---");
                ++found;
            }
        }
        QCOMPARE(found, 1);
    }

    void billingReadsTheInvoiceElseTheBooking_data()
    {
        QTest::addColumn<QJsonObject>("report");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QStringList>("amounts");   // total, paid, due
        // A stated due of 0 outweighs the status, which still says unpaid.
        QTest::newRow("unpaid status with no due is paid")
            << obj(R"({"booking": {"invoice": {"total_amount": 500, "paid_amount": 500, "due_amount": 0, "status": "unpaid"}}})")
            << "FULL PAID" << QStringList{"₹500.00", "₹500.00", "₹0.00"};
        // Here the status outweighs the due of 200. The pill says paid, while the amounts are
        // shown as they were given.
        QTest::newRow("paid status with a due stays paid")
            << obj(R"({"booking": {"invoice": {"total_amount": 500, "paid_amount": 300, "due_amount": 200, "status": "paid"}}})")
            << "FULL PAID" << QStringList{"₹500.00", "₹300.00", "₹200.00"};
        // The due is worked out when the invoice leaves it out: 800 - 300 = 500.
        QTest::newRow("invoice without a due reads total minus paid")
            << obj(R"({"booking": {"invoice": {"total_amount": 800, "paid_amount": 300, "status": "partial"}}})")
            << "PARTIAL" << QStringList{"₹800.00", "₹300.00", "₹500.00"};
        // The invoice may also stand directly in the report, outside the booking. Without a status
        // the pill follows from the amounts: nothing paid and 1000 due means unpaid.
        QTest::newRow("the report's own invoice, amounts as text")
            << obj(R"({"invoice": {"total_amount": "1000", "paid_amount": "0", "due_amount": "1000"}})")
            << "UNPAID" << QStringList{"₹1,000.00", "₹0.00", "₹1,000.00"};
        // 1000 - 1200 would be -200; a due that is worked out stops at zero, and the bill counts
        // as paid.
        QTest::newRow("no invoice, overpaid")
            << obj(R"({"booking": {"total_amount": 1000, "paid_amount": 1200}})")
            << "FULL PAID" << QStringList{"₹1,000.00", "₹1,200.00", "₹0.00"};
        QTest::newRow("no invoice, nothing paid")
            << obj(R"({"booking": {"total_amount": 1000, "paid_amount": 0}})")
            << "UNPAID" << QStringList{"₹1,000.00", "₹0.00", "₹1,000.00"};
        // 1000 - 400 leaves 600. Something paid and something still due makes the bill partial.
        QTest::newRow("no invoice, part paid")
            << obj(R"({"booking": {"total_amount": 1000, "paid_amount": 400}})")
            << "PARTIAL" << QStringList{"₹1,000.00", "₹400.00", "₹600.00"};
        QTest::newRow("a due of 0.01 counts as paid")
            << obj(R"({"booking": {"invoice": {"total_amount": 10, "paid_amount": 9.99, "due_amount": 0.01}}})")
            << "FULL PAID" << QStringList{"₹10.00", "₹9.99", "₹0.01"};
        // Unlike a worked-out due, a negative one sent by the server is not raised to zero. It
        // counts as unreadable, and so the pill is unknown too.
        QTest::newRow("a negative due is not known, never paid")
            << obj(R"({"booking": {"invoice": {"total_amount": 10, "paid_amount": 30, "due_amount": -20}}})")
            << "NOT KNOWN" << QStringList{"₹10.00", "₹30.00", "---"};
        QTest::newRow("no bill anywhere is not known, never paid")
            << obj(R"({"booking": {"booking_no": "BK-1"}})") << "NOT KNOWN" << QStringList{"---", "---", "---"};
        // Amounts never given, or out of money's range, are not known, and no due is worked
        // out of them.
        QTest::newRow("no invoice, paid not given")
            << obj(R"({"booking": {"total_amount": 1000}})") << "NOT KNOWN" << QStringList{"₹1,000.00", "---", "---"};
        // A due that was sent is still shown, but without the paid amount it is not enough to
        // choose a pill.
        QTest::newRow("invoice, paid not given")
            << obj(R"({"booking": {"invoice": {"total_amount": 1000, "due_amount": 600}}})")
            << "NOT KNOWN" << QStringList{"₹1,000.00", "---", "₹600.00"};
        // A negative paid amount is dropped before the due is worked out. Otherwise 1000 - (-100)
        // would print a due of 1,100.
        QTest::newRow("invoice, paid negative")
            << obj(R"({"booking": {"invoice": {"total_amount": 1000, "paid_amount": -100}}})")
            << "NOT KNOWN" << QStringList{"₹1,000.00", "---", "---"};
        QTest::newRow("no invoice, total negative")
            << obj(R"({"booking": {"total_amount": -500, "paid_amount": 0}})")
            << "NOT KNOWN" << QStringList{"---", "₹0.00", "---"};
        QTest::newRow("invoice, due past the money limit")
            << obj(R"({"booking": {"invoice": {"total_amount": 1000, "paid_amount": 0, "due_amount": 5e12}}})")
            << "NOT KNOWN" << QStringList{"₹1,000.00", "₹0.00", "---"};
        // Compare the paid status with a due of 200 above: there the due could be read and the
        // status decided. Here the due is present but no number, and it is not replaced by 1000 -
        // 1000 = 0 either.
        QTest::newRow("a paid status settles no due that cannot be read")
            << obj(R"({"booking": {"invoice": {"total_amount": 1000, "paid_amount": 1000, "due_amount": "n/a", "status": "paid"}}})")
            << "NOT KNOWN" << QStringList{"₹1,000.00", "₹1,000.00", "---"};
        QTest::newRow("an unreadable total leaves the due unknown")
            << obj(R"({"booking": {"total_amount": "n/a", "paid_amount": 100}})")
            << "NOT KNOWN" << QStringList{"---", "₹100.00", "---"};
    }
    void billingReadsTheInvoiceElseTheBooking()
    {
        QFETCH(QJsonObject, report);
        QFETCH(QString, pill);
        QFETCH(QStringList, amounts);
        const ReportSheet::Billing b = ReportSheet::billing(report);
        QCOMPARE(ReportSheet::pillText(b.pill), pill);
        QCOMPARE((QStringList{b.total.text(), b.paid.text(), b.due.text()}), amounts);
    }

    // Without a detail record the pill must be unknown and the three amounts unset, so a sheet
    // that is still loading cannot pass for a settled bill.
    void noReportLoadedShowsNoFigures()
    {
        const ReportSheet::Billing b = ReportSheet::billing(std::nullopt);
        QCOMPARE(b.pill, ReportSheet::Billing::Pill::unknown);
        QVERIFY(!b.total.known() && !b.paid.known() && !b.due.known());
    }

    void theLetterheadInventsNothing_data()
    {
        QTest::addColumn<QJsonObject>("report");
        QTest::addColumn<QJsonObject>("branding");
        // Has to be one of the keys in the hash of the test function. A key missing there reads as
        // empty text, so a row that expects "" would pass without checking anything.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        const QJsonObject none;
        QTest::newRow("age and gender unknown") << obj(R"({"booking": {"patient": {"name": "Asha"}}})") << none
                                                << "ageGender" << "--- | ---";
        QTest::newRow("age and gender known") << obj(R"({"booking": {"patient": {"age": 41, "gender": "Female"}}})")
                                              << none << "ageGender" << "41 Yrs | Female";
        QTest::newRow("empty phone") << obj(R"({"booking": {"patient": {"phone": ""}}})") << none << "contact" << "---";
        QTest::newRow("approved without approver") << obj(R"({"status": "Approved"})") << none << "pathologist" << "Approved";
        QTest::newRow("approver named") << obj(R"({"status": "approved", "approver": {"name": "Dr. Rao"}})") << none
                                        << "pathologist" << "Dr. Rao";
        QTest::newRow("pending") << obj(R"({"status": "in_process"})") << none << "pathologist" << "Pending Verification";
        // A missing laboratory name or tagline stays empty, while patient, booking and technician
        // fields show "---".
        QTest::newRow("no laboratory name") << QJsonObject() << none << "labName" << "";
        QTest::newRow("no tagline") << QJsonObject() << none << "tagline" << "";
        // business_name is taken before name, and the laboratory name is put in capitals.
        QTest::newRow("business name first") << QJsonObject() << obj(R"({"name": "City Lab", "business_name": "City Labs Pvt"})")
                                             << "labName" << "CITY LABS PVT";
        // No booking number is made from the booking's id ("BK-41" once).
        QTest::newRow("no booking number") << QJsonObject() << none << "bookingNo" << "---";
        QTest::newRow("booking number null") << obj(R"({"booking": {"id": 41, "booking_no": null}})") << none << "bookingNo" << "---";
        QTest::newRow("technician from branding") << QJsonObject() << obj(R"({"technician_name": "R. Patil"})")
                                                  << "technician" << "R. Patil";
        // A technician nobody named is not known: never the role's title in the name's place.
        QTest::newRow("no technician") << QJsonObject() << none << "technician" << "---";
        QTest::newRow("helpdesk line") << QJsonObject() << obj(R"({"phone": "020-555"})") << "phoneLine" << "Helpdesk: 020-555";
    }
    void theLetterheadInventsNothing()
    {
        QFETCH(QJsonObject, report);
        QFETCH(QJsonObject, branding);
        QFETCH(QString, field);
        QFETCH(QString, value);
        // An empty object in the report column means that no detail is loaded and is passed as
        // nullopt. Branding is passed as it is, so its empty rows test a branding without keys,
        // not a missing one.
        const ReportSheet::Letterhead l =
            ReportSheet::letterhead(report.isEmpty() ? std::nullopt : std::optional<QJsonObject>(report), listedReport(),
                                    branding, QString::fromLatin1(ReportSheet::withHeaderFooter));
        const QHash<QString, QString> fields = {
            {"ageGender", l.ageGender},   {"contact", l.contact}, {"pathologist", l.pathologist}, {"labName", l.labName},
            {"tagline", l.tagline},       {"bookingNo", l.bookingNo}, {"technician", l.technician}, {"phoneLine", l.phoneLine}};
        QCOMPARE(fields.value(field), value);
    }

    // A signature is claimed only for an approved report whose approver is named; without
    // a name the sheet says when it was approved (the detail's time, else the list's).
    void onlyANamedApproverSigns_data()
    {
        QTest::addColumn<QJsonObject>("report");
        QTest::addColumn<QString>("listedApprovedAt");
        QTest::addColumn<QString>("pathologist");
        QTest::addColumn<bool>("signedByName");
        QTest::newRow("named") << obj(R"({"status": "approved", "approver": {"name": "Dr. Rao"}})") << "" << "Dr. Rao" << true;
        // The detail's time is used although the list has one too; 01 Jan 2026 would show that the
        // order was reversed. The status is matched whatever its case.
        QTest::newRow("the detail's time") << obj(R"({"status": "APPROVED", "approved_at": "2026-03-09T11:15:00"})")
                                           << "2026-01-01" << "Approved on 09 Mar 2026" << false;
        // The list writes a blank between date and time where the detail has a "T". Both forms
        // must be readable.
        QTest::newRow("the list's time") << obj(R"({"status": "approved"})") << "2026-03-12 17:45:00"
                                         << "Approved on 12 Mar 2026" << false;
        // A time that cannot be read is left out, so the bare word remains and the raw text "soon"
        // does not reach the sheet.
        QTest::newRow("an unreadable time") << obj(R"({"status": "approved", "approved_at": "soon"})") << ""
                                            << "Approved" << false;
        QTest::newRow("an empty name") << obj(R"({"status": "approved", "approver": {"name": ""}})") << "" << "Approved" << false;
        // The name may be shown before approval, but it is not yet a signature. signedByName needs
        // both the approved status and a name that is not empty.
        QTest::newRow("named but pending") << obj(R"({"status": "pending", "approver": {"name": "Dr. Rao"}})") << ""
                                           << "Dr. Rao" << false;
        QTest::newRow("pending") << obj(R"({"status": "in_process"})") << "" << "Pending Verification" << false;
    }
    void onlyANamedApproverSigns()
    {
        QFETCH(QJsonObject, report);
        QFETCH(QString, listedApprovedAt);
        QFETCH(QString, pathologist);
        QFETCH(bool, signedByName);
        ReportModel listed = listedReport();
        if (!listedApprovedAt.isEmpty())
            listed.approvedAt = listedApprovedAt;
        const ReportSheet::Letterhead l =
            ReportSheet::letterhead(report, listed, QJsonObject(), QString::fromLatin1(ReportSheet::withHeaderFooter));
        QCOMPARE(l.pathologist, pathologist);
        QCOMPARE(l.signedByName, signedByName);
    }

    // The reporting date in the pages' form, from the booking's time, else the list's text.
    void theReportingDateReadsLikeTheTables_data()
    {
        QTest::addColumn<QDateTime>("bookedAt");
        QTest::addColumn<QString>("reportDate");
        QTest::addColumn<QString>("shown");
        // The time is built as local time, so the expected day does not shift with the time zone
        // of the machine running the test.
        QTest::newRow("booking time") << QDateTime(QDate(2026, 3, 9), QTime(9, 15), Qt::LocalTime) << "2026-03-09" << "09 Mar 2026";
        QTest::newRow("text only") << QDateTime() << "2026-03-14" << "14 Mar 2026";
        QTest::newRow("nothing") << QDateTime() << "" << "---";
        QTest::newRow("unreadable") << QDateTime() << "n/a" << "---";
    }
    void theReportingDateReadsLikeTheTables()
    {
        QFETCH(QDateTime, bookedAt);
        QFETCH(QString, reportDate);
        QFETCH(QString, shown);
        ReportModel listed = listedReport();
        if (bookedAt.isValid()) {
            // The booking gets a value first because createdAt is reached through it. In the rows
            // without a valid time this is skipped, and the date has to come from the list's text.
            listed.booking = BookingModel();
            listed.booking->createdAt = bookedAt;
        }
        listed.reportDate = reportDate;
        QCOMPARE(ReportSheet::letterhead(std::nullopt, listed, std::nullopt, QString()).reportingDate, shown);
    }

    void signatureRowAndFooterFollowTheFormat_data()
    {
        QTest::addColumn<QJsonObject>("branding");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("signatures");
        QTest::addColumn<QString>("footerText");
        QTest::addColumn<bool>("footerImage");
        const QJsonObject footerOnly = obj(R"({"report_footer_image": "f.png", "footer_text": "Thanks"})");
        // In the format with header and footer, the footer image takes the place of both the
        // signature row and the footer text, so "Thanks" is not shown.
        QTest::newRow("complete with footer image only") << footerOnly << "with_header_footer" << false << "" << true;
        // The same branding in the other format gives the reverse: no image, but signatures and
        // text. This is the format for paper that brings its own letterhead.
        QTest::newRow("letterhead keeps signatures and text") << footerOnly << "without_header_footer" << true << "Thanks" << false;
        // A signature stamp needs the row to stand in, so the row is kept even though the footer
        // image is shown.
        QTest::newRow("a stamp keeps the row")
            << obj(R"({"report_footer_image": "f.png", "signature_stamp_url": "s.png"})") << "with_header_footer" << true << ""
            << true;
        // The key ending in _url outranks the plain one even when its text is empty, so f.png is
        // not used. With no footer image left, the signature row comes back.
        QTest::newRow("an empty url hides the image") << obj(R"({"report_footer_image_url": "", "report_footer_image": "f.png"})")
                                                      << "with_header_footer" << true << "" << false;
    }
    void signatureRowAndFooterFollowTheFormat()
    {
        QFETCH(QJsonObject, branding);
        QFETCH(QString, format);
        QFETCH(bool, signatures);
        QFETCH(QString, footerText);
        QFETCH(bool, footerImage);
        const auto l = ReportSheet::letterhead(std::nullopt, listedReport(), branding, format);
        QCOMPARE(l.signatureRowShown, signatures);
        QCOMPARE(l.footerText, footerText);
        QCOMPARE(l.footerImage.has_value(), footerImage);
    }

    void settingsFillOnlyWhatTheBrandingLacks()
    {
        LabSettingsModel settings;
        settings.name = QStringLiteral("Settings Lab");
        settings.footerText = QStringLiteral("From settings");
        settings.reportFooterImage = QStringLiteral("footer.png");
        settings.reportLetterheadTopMargin = 140;

        // Missing or null keys are filled; an empty text from the server stays.
        const auto merged = ReportSheet::mergeBranding(obj(R"({"name": "Server Lab", "footer_text": "", "logo": null})"), settings);
        QVERIFY(merged);
        QCOMPARE(merged->value("name").toString(), "Server Lab");
        // Keys are filled one by one. The server's name stays, while business_name, which it did
        // not send, takes the name from the settings.
        QCOMPARE(merged->value("business_name").toString(), "Settings Lab");
        QCOMPARE(merged->value("footer_text").toString(), "");
        QCOMPARE(merged->value("report_footer_image_url").toString(), "footer.png");
        QCOMPARE(merged->value("report_letterhead_top_margin").toDouble(), 140.0);
        QVERIFY(!merged->contains("signature_stamp"));   // a setting that is none stays none

        // A server header image: no merge at all.
        const QJsonObject withHeader = obj(R"({"report_header_image": "h.png"})");
        // The result must equal the input exactly: not even the missing name is filled in. The
        // expected value is wrapped in an optional because QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(ReportSheet::mergeBranding(withHeader, settings), std::optional<QJsonObject>(withHeader));
        // No branding at all: the settings make one.
        QCOMPARE(ReportSheet::mergeBranding(std::nullopt, settings)->value("name").toString(), "Settings Lab");
        // No settings: as it was.
        QCOMPARE(ReportSheet::mergeBranding(std::nullopt, std::nullopt), std::nullopt);
    }

    // The detail record is read once from the answer: the report, the branding under
    // "pathology" (else the booking's), filled from the settings, and the stored-copy mark.
    void theDetailRecordReadsTheAnswer_data()
    {
        QTest::addColumn<QJsonObject>("body");
        // Fields joined by "|": report id, booking number, patient name, age, email, status,
        // approver, the counts, laboratory name, placeholder height and copy mark. "-" stands for
        // a missing text, and "absent" for no record at all.
        QTest::addColumn<QString>("read");
        // The margin of 300 is already held to 180 in the record. Age 52 is sent as a number and
        // read as text, and the tests are taken from the booking.
        QTest::newRow("report with its own branding")
            << obj(R"({"success": true, "report": {"id": 7, "status": "approved", "approver": {"name": "Dr. Iyer"},
                       "booking": {"id": 41, "booking_no": "BK-9", "patient": {"name": "Asha", "age": 52, "email": "a@x.test"},
                                   "tests": [{"name": "ESR"}]},
                       "results": [{"test": {"name": "Hb", "package_name": "CBC"}, "result_value": "13"}]},
                       "pathology": {"business_name": "City Lab", "report_letterhead_top_margin": 300}})")
            << "7|BK-9|Asha|52|a@x.test|approved|Dr. Iyer|1 result, 1 test|CITY LAB|180|fresh";
        // The report may come under "data" instead of "report". The booking's branding has just a
        // tagline, so the name comes from the settings, and the height, given in neither, falls
        // back to 100.
        QTest::newRow("branding of the booking, filled from the settings, a stored copy")
            << obj(R"({"success": true, "is_offline_cached": true,
                       "data": {"id": 8, "booking": {"id": 2, "pathology": {"tagline": "Care"}}}})")
            << "8|-|-|-|-|-|-|0 results, 0 tests|SETTINGS LAB|100|stored";
        // An id that is no number makes the whole record absent, so no half-read report with a
        // made-up id can result.
        QTest::newRow("a report that does not read") << obj(R"({"success": true, "report": {"id": "seven"}})") << "absent";
        QTest::newRow("no report") << obj(R"({"success": true, "data": []})") << "absent";
    }
    void theDetailRecordReadsTheAnswer()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, read);
        LabSettingsModel settings;
        settings.name = QStringLiteral("Settings Lab");
        const std::optional<ReportDetailModel> d = ReportDetailModel::fromAnswer(body, settings);
        // Rows expecting "absent" end here. The return is needed because the code below reads
        // through the optional, which must then hold a value.
        if (!d) {
            QCOMPARE(QStringLiteral("absent"), read);
            return;
        }
        const auto text = [](const std::optional<QString> &t) { return t.value_or(QStringLiteral("-")); };
        // A height of -1 marks a record without branding. It lies outside the range of 40 to 180,
        // so it cannot be mistaken for a real height.
        const QString shown = QStringList{QString::number(d->report.id), text(d->bookingNo), text(d->patientName),
                                          text(d->patientAge), text(d->patientEmail), text(d->status), text(d->approverName),
                                          QStringLiteral("%1 result%2, %3 test%4").arg(d->results.size()).arg(d->results.size() == 1 ? "" : "s")
                                              .arg(d->tests.size()).arg(d->tests.size() == 1 ? "" : "s"),
                                          ReportSheet::letterheadOf(&*d, listedReport(), d->branding, QString()).labName,
                                          QString::number(d->branding ? d->branding->placeholderHeight : -1),
                                          d->storedCopy ? "stored" : "fresh"}
                                  .join(u'|');
        QCOMPARE(shown, read);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed; a test that uses widgets or
// fonts would need another main macro. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReportSheet)
#include "tst_reportsheet.moc"
