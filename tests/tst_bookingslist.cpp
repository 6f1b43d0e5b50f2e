/*
 * Tests the pathology bookings list from the JSON of a booking through to table cells, status
 * chips, search, paging and the rules for a payment change. Most cases build a payload with
 * booking(), parse it with BookingModel::fromJson and hand the result to the table model or to a
 * static rule of the model or provider. The loading cases script an answer on the fake server,
 * wait for fetchBookings() and then read rows, error and status from the provider. That provider
 * is shared through StateRegistry, so a second fetch within a case starts from what the first one
 * left. The payment cases also compare a new total with what the booking records, and check that a
 * list load settles a payment whose outcome was unknown.
 */
#include "models/BookingsTableModel.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "models/PaidTotal.h"
#include "providers/BookingsListProvider.h"
#include "providers/StateRegistry.h"
#include "services/UnconfirmedPayments.h"

#include "LabFixture.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

// The defaults describe a booking of 1000 with nothing due. It carries no created_at and no
// paid_amount, so a case that depends on either has to add it, and a case that changes one amount
// must keep the others consistent itself.
QJsonObject booking(int id, const QString &payment = QStringLiteral("paid"), const QString &report = QStringLiteral("pending"))
{
    return QJsonObject{{"id", id},
                       {"booking_no", QStringLiteral("BK-%1").arg(id)},
                       {"patient_name", QStringLiteral("Patient %1").arg(id)},
                       {"patient_phone", "9876500000"},
                       {"doctor_name", "Dr. Mehta"},
                       {"net_amount", 1000},
                       {"due_amount", 0},
                       {"payment_status", payment},
                       {"report_status", report}};
}

// An empty payment function means "paid" for each row. The parse result is dereferenced unchecked,
// so booking() must keep yielding a payload that fromJson accepts.
QList<BookingModel> rows(int count, const std::function<QString(int)> &payment = {})
{
    QList<BookingModel> list;
    // Counting from 1 makes the id equal to the row's place in the unfiltered list: row 101 is
    // BK-101. The paging case relies on this.
    for (int i = 1; i <= count; ++i)
        list << *BookingModel::fromJson(booking(i, payment ? payment(i) : QStringLiteral("paid")));
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner ending in _data once per row
// of that partner's table. provider() stays outside the slots section so that it is not taken for
// a test.
class TestBookingsList : public SignedInCase {
    Q_OBJECT

    BookingsListProvider &provider() { return StateRegistry::instance().bookingsList(); }

private Q_SLOTS:
    // ---- Filters --------------------------------------------------------------------

    void statusChips_data()
    {
        // The chip decides which status counts: paid, partial and unpaid look at the payment,
        // approved and pending at the report. The other status is filled in too, to show that it
        // does not sway the result.
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("passes");
        QTest::newRow("paid: paid") << "paid" << "paid" << "pending" << true;
        QTest::newRow("paid: PAID in capitals") << "paid" << "PAID" << "pending" << true;
        QTest::newRow("paid: partial") << "paid" << "partial" << "approved" << false;
        QTest::newRow("partial: partial") << "partial" << "Partial" << "pending" << true;
        // "due" belongs to the unpaid chip alone, as the rows below show, so a booking is not
        // listed under both chips.
        QTest::newRow("partial: due") << "partial" << "due" << "pending" << false;
        QTest::newRow("unpaid: unpaid") << "unpaid" << "unpaid" << "pending" << true;
        QTest::newRow("unpaid: due") << "unpaid" << "due" << "pending" << true;
        QTest::newRow("unpaid: Due") << "unpaid" << "Due" << "pending" << true;
        QTest::newRow("unpaid: paid") << "unpaid" << "paid" << "pending" << false;
        QTest::newRow("approved: approved") << "approved" << "unpaid" << "approved" << true;
        QTest::newRow("approved: pending") << "approved" << "paid" << "pending" << false;
        QTest::newRow("pending: pending") << "pending" << "paid" << "pending" << true;
        // The pending chip covers work already begun, not just the literal "pending", and the key
        // may come in capitals.
        QTest::newRow("pending: IN_PROCESS") << "pending" << "paid" << "IN_PROCESS" << true;
        QTest::newRow("pending: approved") << "pending" << "paid" << "approved" << false;
        QTest::newRow("all: anything") << "all" << "refunded" << "lost" << true;
        // An unrecognised chip must not hide rows: a filter that does not know the name shows the
        // whole list rather than an empty one.
        QTest::newRow("unknown chip lets all through") << "other" << "refunded" << "lost" << true;
    }
    void statusChips()
    {
        QFETCH(QString, chip);
        QFETCH(QString, payment);
        QFETCH(QString, report);
        QFETCH(bool, passes);
        // The payment goes in already read into a status, the report as the raw text, so the
        // tolerance for "IN_PROCESS" has to come from the check itself.
        QCOMPARE(BookingsTableModel::statusPasses(chip, PaymentStatusText::read(payment), report), passes);

        // The same through the list's filter over the model, for the chips the page offers.
        if (chip == QLatin1String("other"))
            return;
        // The model is declared before the filter because locals are destroyed in reverse order:
        // the proxy goes first, while its source still exists.
        BookingsTableModel model;
        QJsonObject json = booking(1, payment, report);
        model.setRows({*BookingModel::fromJson(json)});
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        filter.setChip(chip);
        // With a single row in the model, the count is itself the answer: 1 if the chip lets the
        // booking through, 0 if not.
        QCOMPARE(filter.rowCount(), passes ? 1 : 0);
    }

    void search_data()
    {
        // A query matches any part of a field without regard to case: "bk-12" is found in
        // "BK-1234" and "MEHTA" in "Dr. Mehta". An empty query is no restriction.
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("passes");
        QTest::newRow("booking number, other case") << "bk-12" << true;
        QTest::newRow("patient name") << "asha" << true;
        QTest::newRow("part of the phone") << "98765" << true;
        QTest::newRow("doctor") << "MEHTA" << true;
        QTest::newRow("nothing matches") << "zzz" << false;
        QTest::newRow("empty") << "" << true;
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(bool, passes);
        // The booking is filled in by hand with just the four fields searched here, which keeps
        // this case independent of JSON parsing.
        BookingModel b;
        b.bookingNo = QStringLiteral("BK-1234");
        b.patientName = QStringLiteral("Asha Rao");
        b.patientPhone = QStringLiteral("9876543210");
        b.doctorName = QStringLiteral("Dr. Mehta");
        QCOMPARE(BookingsTableModel::searchPasses(query, b), passes);
    }

    // ---- Paging ---------------------------------------------------------------------

    // 120 rows make pages of 50, 50 and 20; a narrower filter shows its last page while
    // the page asked for is kept for when the list grows again.
    void pagesKeepTheAskedPage()
    {
        BookingsTableModel model;
        // The first 30 rows are unpaid and the other 90 paid, so the unpaid chip shrinks three
        // pages to one.
        model.setRows(rows(120, [](int i) { return i <= 30 ? QStringLiteral("unpaid") : QStringLiteral("paid"); }));
        ListFilterProxy filter;
        filter.setSourceModel(&model);
        ListPageProxy page;
        page.setPositionColumn(BookingsTableModel::Position);
        // The order of the chain matters: paging sits on top of the filter, so pages are cut from
        // the rows that passed. The other way round, a page could come out nearly empty.
        page.setSourceModel(&filter);
        QCOMPARE(page.pageCount(), 3);
        QCOMPARE(page.rowCount(), 50);
        page.setRequestedPage(3);
        QCOMPARE(page.rowCount(), 20);
        // Positions run on across pages. Two full pages of 50 come before this row, so the first
        // row of page 3 is 2 × 50 + 1 = 101.
        QCOMPARE(page.index(0, BookingsTableModel::Position).data().toString(), QStringLiteral("101"));
        QCOMPARE(page.index(0, BookingsTableModel::Booking).data().toString(), QStringLiteral("BK-101"));

        filter.setChip(QStringLiteral("unpaid"));
        // The 30 remaining rows fill one page, so page 3 no longer exists and the last page there
        // is gets shown. The request for 3 is left as it was.
        QCOMPARE(page.shownPage(), 1);
        QCOMPARE(page.rowCount(), 30);
        QCOMPARE(page.index(29, BookingsTableModel::Position).data().toString(), QStringLiteral("30"));

        filter.setChip(QStringLiteral("all"));
        // No page is requested again here. Page 3 returns only because the request outlived the
        // narrower filter.
        QCOMPARE(page.shownPage(), 3);
        QCOMPARE(page.rowCount(), 20);

        // New rows loaded: still the page asked for.
        model.setRows(rows(60));
        // 60 rows make pages of 50 and 10. The request for page 3 is held to page 2, whose first
        // row has position 51.
        QCOMPARE(page.shownPage(), 2);
        QCOMPARE(page.rowCount(), 10);
        QCOMPARE(page.index(0, BookingsTableModel::Position).data().toString(), QStringLiteral("51"));
    }

    // ---- Cells ----------------------------------------------------------------------

    void createdText_data()
    {
        // The day has two digits and the hour no leading zero. The 12-hour clock has two edges:
        // hour 0 reads 12 AM and hour 12 reads 12 PM.
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 3, 5), QTime(15, 7)) << "05 Mar 2026, 3:07 PM";
        QTest::newRow("just after midnight") << QDateTime(QDate(2026, 1, 14), QTime(0, 5)) << "14 Jan 2026, 12:05 AM";
        QTest::newRow("half past noon") << QDateTime(QDate(2026, 12, 1), QTime(12, 30)) << "01 Dec 2026, 12:30 PM";
        // A UTC time is printed with its own hour. Converting it to the machine's zone would move
        // 23:59 to the next day anywhere east of UTC, and the result would depend on where the
        // test runs.
        QTest::newRow("zone kept as written") << QDateTime(QDate(2026, 3, 5), QTime(23, 59), Qt::UTC) << "05 Mar 2026, 11:59 PM";
        // A default-constructed QDateTime is invalid and stands for a booking without a creation
        // time.
        QTest::newRow("no time") << QDateTime() << "---";
    }
    void createdText()
    {
        QFETCH(QDateTime, created);
        QFETCH(QString, text);
        QCOMPARE(BookingsTableModel::createdText(created), text);
    }

    void cellsOfARow_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QStringList>("cells");   // booking, its detail, patient, detail, doctor, billing, detail, payment, report
        QJsonObject due = booking(7, "due", "in_process");
        // 12.4 owed shows as ₹12: the due is rounded to whole rupees, while the net amount beside
        // it keeps two decimals.
        due["due_amount"] = 12.4;
        due["created_at"] = "2026-03-05T15:07:00";
        QTest::newRow("due") << due
                             << QStringList{"BK-7", "05 Mar 2026, 3:07 PM", "Patient 7", "9876500000", "Dr. Mehta", "₹1,000.00", "Due: ₹12",
                                            "Due", "In Process"};
        // Figures are grouped by thousands, as every other amount of the client is.
        QJsonObject large = booking(10, "partial", "in_process");
        large["net_amount"] = 1250000.5;
        large["due_amount"] = 12500.4;
        large["created_at"] = "2026-03-05T15:07:00";
        QTest::newRow("thousands grouped")
            << large << QStringList{"BK-10", "05 Mar 2026, 3:07 PM", "Patient 10", "9876500000", "Dr. Mehta", "₹1,250,000.50",
                                    "Due: ₹12,500", "Partial", "In Process"};
        // The table's due is in whole rupees, halves away from zero; under a rupee owed
        // is still a due, never "Paid".
        QJsonObject paise = booking(11, "partial", "in_process");
        // 0.4 rounds to ₹0, yet the cell must still say "Due". The choice between due and paid
        // therefore has to be made on the exact amount, before rounding.
        paise["due_amount"] = 0.4;
        paise["created_at"] = "2026-03-05T15:07:00";
        QTest::newRow("due under a rupee")
            << paise << QStringList{"BK-11", "05 Mar 2026, 3:07 PM", "Patient 11", "9876500000", "Dr. Mehta", "₹1,000.00",
                                    "Due: ₹0", "Partial", "In Process"};
        QJsonObject half = booking(12, "partial", "in_process");
        // 12.5 tells the rounding rules apart: halves away from zero give 13, while rounding
        // halves to the even number would give 12.
        half["due_amount"] = 12.5;
        half["created_at"] = "2026-03-05T15:07:00";
        QTest::newRow("half a rupee up")
            << half << QStringList{"BK-12", "05 Mar 2026, 3:07 PM", "Patient 12", "9876500000", "Dr. Mehta", "₹1,000.00",
                                   "Due: ₹13", "Partial", "In Process"};
        // Phone, creation time and due amount are absent rather than empty. The expected "✓ Paid"
        // shows that a missing due_amount alone does not make the payment unknown when the net
        // amount can be read and the status is paid.
        QJsonObject bare{{"id", 8}, {"booking_no", "BK-8"}, {"patient_name", ""}, {"doctor_name", ""}, {"net_amount", 50.5},
                         {"payment_status", "paid"}, {"report_status", "approved"}};
        // A patient name given empty is not known: "---" (the cell once stayed blank).
        QTest::newRow("no phone, no doctor, paid")
            << bare << QStringList{"BK-8", "---", "---", "No phone", "Self / Walk-in", "₹50.50", "✓ Paid", "Paid", "Approved"};
        // Nothing owed can be told from a booking whose amounts could not be read.
        QJsonObject unreadable = booking(9, "unpaid");
        // The due is removed and the net made unreadable together, so neither figure is left to
        // work from. The payment pill still reads "Unpaid", because it follows payment_status and
        // not the amounts.
        unreadable.remove("due_amount");
        unreadable["net_amount"] = "n/a";
        QTest::newRow("no readable amounts")
            << unreadable
            << QStringList{"BK-9", "---", "Patient 9", "9876500000", "Dr. Mehta", "---", "Payment not known", "Unpaid", "Pending"};
    }
    void cellsOfARow()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QStringList, cells);
        BookingsTableModel model;
        model.setRows({*BookingModel::fromJson(json)});
        // Reads row 0, the one row of the model. Without a role it returns the main text; the
        // second line of a cell and the pill word need their own roles.
        const auto cell = [&](int column, int role = Qt::DisplayRole) { return model.index(0, column).data(role).toString(); };
        using M = BookingsTableModel;
        // The cells must be listed in the same order as in the data table. The extra parentheses
        // keep the commas between the braces from being taken as separators of the macro's
        // arguments.
        QCOMPARE((QStringList{cell(M::Booking), cell(M::Booking, ListRoles::Detail), cell(M::Patient), cell(M::Patient, ListRoles::Detail),
                              cell(M::Doctor), cell(M::Billing), cell(M::Billing, ListRoles::Detail), cell(M::Payment, ListRoles::PillText),
                              cell(M::Report, ListRoles::PillText)}),
                 cells);
    }

    void avatarInitial()
    {
        // The leading blank is skipped before the first letter is taken and capitalised. A patient
        // without a name gets "P", so the avatar is not left empty.
        QCOMPARE(BookingsTableModel::initialOf(QStringLiteral(" asha rao")), QStringLiteral("A"));
        QCOMPARE(BookingsTableModel::initialOf(QString()), QStringLiteral("P"));
    }

    void pillTones_data()
    {
        // The payment flag picks which of the two pill functions a row tests. Tones are stored as
        // int, so the result is cast to int as well before it is compared.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("payment");
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("word");
        const int green = int(Tone::success);
        const int amber = int(Tone::warning);
        const int red = int(Tone::danger);
        QTest::newRow("payment paid") << "Paid" << true << green << "Paid";
        QTest::newRow("payment partial") << "partial" << true << amber << "Partial";
        QTest::newRow("payment due") << "due" << true << red << "Due";
        // A payment status outside the known ones is shown in red under its own word, so it stands
        // out instead of passing for paid.
        QTest::newRow("payment unknown") << "refunded" << true << red << "Refunded";
        QTest::newRow("report approved") << "APPROVED" << false << green << "Approved";
        QTest::newRow("report in process") << "in_process" << false << amber << "In Process";
        QTest::newRow("report key in capitals") << "IN_PROCESS" << false << amber << "In Process";
        // Outer blanks are dropped, and a dash separates words just as an underscore does, which
        // gives "In Review".
        QTest::newRow("report key with a dash, spaced") << " in-review " << false << amber << "In Review";
    }
    void pillTones()
    {
        QFETCH(QString, status);
        QFETCH(bool, payment);
        QFETCH(int, text);
        QFETCH(QString, word);
        // The payment pill gets both the read status and the raw text, so that a word such as
        // "refunded" can still be shown when reading it yields no known status.
        const auto pill = payment ? BookingsTableModel::paymentPill(PaymentStatusText::read(status), status) : BookingsTableModel::reportPill(status);
        QCOMPARE(int(pill.tone), text);
        QCOMPARE(pill.word, word);
    }

    void testTagsGroupProfilesAndCategories()
    {
        BookingModel b;
        const auto test = [](const QString &name, const QString &package, const QString &category) {
            TestModel t;
            t.name = name;
            // A null string means the test has no package at all, and the field is then left as
            // constructed rather than set to an empty text.
            if (!package.isNull())
                t.testPackageName = package;
            if (!category.isNull())
                t.category = category;
            return t;
        };
        // Names are trimmed before grouping, so " Lipid Profile " counts with the other two and
        // gives 3. A package wins over a category: LDL counts under its profile, which leaves
        // Sugar alone in Biochemistry (1). The category "General" forms no group, so TSH stands
        // under its own name, as Urine does with neither.
        b.tests = {test("HDL", " Lipid Profile ", QString()), test("TSH", QString(), "General"), test("LDL", "Lipid Profile", "Biochemistry"),
                   test("Sugar", QString(), " Biochemistry "), test("TG", "Lipid Profile", QString()), test("Urine", QString(), QString())};
        QStringList texts;
        QList<bool> groups;
        for (const auto &tag : BookingsTableModel::testTags(b)) {
            texts << tag.text;
            groups << tag.group;
        }
        // Groups come ahead of single tests, although TSH stands before the first Biochemistry
        // entry in the booking. A group of one still shows its count.
        QCOMPARE(texts, (QStringList{"Lipid Profile (3)", "Biochemistry (1)", "TSH", "Urine"}));
        QCOMPARE(groups, (QList<bool>{true, true, false, false}));
    }

    // ---- Loading --------------------------------------------------------------------

    void listIsUnwrapped_data()
    {
        QTest::addColumn<QJsonValue>("data");
        // The 5 between the two bookings is not an object. It must be skipped without failing the
        // load or leaving a gap.
        const QJsonArray list{booking(1), 5, booking(2)};
        QTest::newRow("a list under data") << QJsonValue(list);
        QTest::newRow("data, then data") << QJsonValue(QJsonObject{{"data", list}, {"total", 2}});
        QTest::newRow("data, then bookings") << QJsonValue(QJsonObject{{"bookings", list}});
        // "bookings" is present but holds text, so finding the key is not enough: the search has
        // to go on to "items", which holds a list.
        QTest::newRow("data, then items") << QJsonValue(QJsonObject{{"items", list}, {"bookings", "none"}});
    }
    void listIsUnwrapped()
    {
        QFETCH(QJsonValue, data);
        server().onJson("GET", "/api/pathology/bookings", 200, QJsonObject{{"success", true}, {"data", data}});
        // waitFor runs the event loop until the coroutine has finished, so the provider's state
        // can be checked on the next line.
        QCoro::waitFor(provider().fetchBookings());
        QVERIFY(!provider().loadError());
        QCOMPARE(provider().rows().size(), 2);
        // The second row is BK-2, which proves that the stray 5 took no place in the list.
        QCOMPARE(provider().rows().at(1).bookingNo, QStringLiteral("BK-2"));
    }

    void failedLoadKeepsTheRows_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":false,"message":"Server Error"})");
        // The status is 200 and success is true, but "rows" is not a key the list is looked for
        // under. Treating this as an empty list would wipe the rows on screen, so it has to count
        // as a failure.
        QTest::newRow("no list in the answer") << 200 << QByteArray(R"({"success":true,"data":{"rows":[]}})");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>");
    }
    void failedLoadKeepsTheRows()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // A good load comes first, because keeping the rows can only be seen when there are some
        // to lose.
        server().onJson("GET", "/api/pathology/bookings", 200, QJsonObject{{"success", true}, {"data", QJsonArray{booking(1), booking(2)}}});
        QCoro::waitFor(provider().fetchBookings());
        QCOMPARE(provider().rows().size(), 2);

        server().on("GET", "/api/pathology/bookings", FakeResponse::raw(status, body, "application/json"));
        QCoro::waitFor(provider().fetchBookings());
        // The old rows, an error text and the failed status hold at the same time, so the page can
        // go on showing the list along with the message.
        QCOMPARE(provider().rows().size(), 2);
        QVERIFY(provider().loadError().has_value());
        QVERIFY(!provider().loadError()->isEmpty());
        QCOMPARE(provider().bookings().status(), LoadStatus::failed);
    }

    void searchGoesToTheServer()
    {
        server().onJson("GET", "/api/pathology/bookings", 200, QJsonObject{{"success", true}, {"data", QJsonArray()}});
        // The slash is a character with a meaning in URLs. Decoding the query of the last request
        // shows that the server receives the search text as it was typed.
        QCoro::waitFor(provider().fetchBookings(QStringLiteral("BK/12")));
        QCOMPARE(server().requests("GET", "/api/pathology/bookings").last().queryItems().queryItemValue("search", QUrl::FullyDecoded),
                 QStringLiteral("BK/12"));
    }

    // ---- Payment --------------------------------------------------------------------

    void paymentRules_data()
    {
        // The booking behind these rows has a net amount of 1000. The typed text counts for
        // "partial" alone; the "40" given with paid and unpaid is there to be ignored.
        QTest::addColumn<bool>("amountsKnown");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent");
        QTest::addColumn<bool>("refused");
        // A sent amount of NaN: the typed text is no number.
        const double none = qQNaN();
        QTest::newRow("paid sends the net amount") << true << "paid" << "40" << 1000.0 << false;
        QTest::newRow("unpaid sends 0") << true << "unpaid" << "40" << 0.0 << false;
        QTest::newRow("partial between blanks") << true << "partial" << " 120.5 " << 120.5 << false;
        QTest::newRow("partial rounded to paise") << true << "partial" << "120.555" << 120.56 << false;
        QTest::newRow("partial of 0") << true << "partial" << "0" << 0.0 << true;
        // The limit is checked after rounding: 0.004 becomes 0.00 and is refused like a typed 0.
        QTest::newRow("partial rounded to 0") << true << "partial" << "0.004" << 0.0 << true;
        QTest::newRow("partial below 0") << true << "partial" << "-5" << none << true;
        // A partial payment must lie strictly between 0 and the net amount, so exactly 1000 is
        // refused; that is what "paid" is for.
        QTest::newRow("partial of the whole amount") << true << "partial" << "1000" << 1000.0 << true;
        // The amount is worked out as typed and not cut down to 1000. Refusing it is left to
        // paymentProblem, so callers have to ask that before they send.
        QTest::newRow("partial above the amount") << true << "partial" << "1000.01" << 1000.01 << true;
        QTest::newRow("partial of letters") << true << "partial" << "abc" << none << true;
        QTest::newRow("partial of nothing") << true << "partial" << "" << none << true;
        // Without a readable net total, "paid" would send 0 as paid in full; what was
        // received can still be recorded.
        QTest::newRow("paid, amounts unknown") << false << "paid" << "" << none << true;
        // With no net amount there is no upper limit to hold 1500 against, so it is accepted.
        QTest::newRow("partial, amounts unknown") << false << "partial" << "1500" << 1500.0 << false;
    }
    void paymentRules()
    {
        QFETCH(bool, amountsKnown);
        QFETCH(QString, status);
        QFETCH(QString, typed);
        QFETCH(double, sent);
        QFETCH(bool, refused);
        QJsonObject json = booking(3, "unpaid");
        if (!amountsKnown) {
            json.remove("net_amount");
            json.remove("due_amount");
        }
        const BookingModel b = *BookingModel::fromJson(json);
        // Checks the setup before the rules: the payload must really have led to a known or
        // unknown due, or the rows below would prove nothing.
        QCOMPARE(b.dueAmount.known(), amountsKnown);
        const BookingsListProvider::PaymentChange change{PaymentStatusText::read(status), QStringLiteral("cash"), typed};
        const Money amount = BookingsListProvider::amountToSend(change, b);
        // NaN in the table marks an amount that cannot be known. It equals nothing, itself
        // included, so it is tested apart and not compared.
        if (qIsNaN(sent))
            QVERIFY(!amount.known());
        else
            QCOMPARE(amount.rupeesIfKnown(), std::optional<double>(sent));
        QCOMPARE(BookingsListProvider::paymentProblem(change, b).has_value(), refused);
    }

    // The total a change saves, against what the booking records: a total below it removes
    // payments, and the payment step asks first, naming what goes.
    void aLowerTotalNamesWhatItRemoves_data()
    {
        // The net amount is 1000 in each row, so choosing "paid" sends 1000 and "unpaid" sends 0.
        // What goes is the recorded amount less that total: 600 − 200 = 400, or 1200 − 1000 = 200.
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QJsonValue>("recorded");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<double>("removed");   // NaN: the amount is not known
        const double notKnown = qQNaN();
        QTest::newRow("partial 200 over ₹600 recorded") << "partial" << QJsonValue(600) << "partial" << "200" << true << 400.0;
        QTest::newRow("paid over ₹1,200 recorded") << "paid" << QJsonValue(1200) << "paid" << "" << true << 200.0;
        QTest::newRow("unpaid over ₹300 recorded") << "partial" << QJsonValue(300) << "unpaid" << "" << true << 300.0;
        // A null value here means the payload has no paid_amount. The booking is marked paid, so
        // setting it to 0 surely removes something, but how much cannot be said.
        QTest::newRow("unpaid over a paid booking with no amount read") << "paid" << QJsonValue() << "unpaid" << "" << true << notKnown;
        // A booking marked paid that records 0 contradicts itself. The status is believed, so the
        // question is asked with an unknown amount instead of skipped.
        QTest::newRow("unpaid over a paid booking recording 0") << "paid" << QJsonValue(0) << "unpaid" << "" << true << notKnown;
        QTest::newRow("unpaid over nothing paid") << "unpaid" << QJsonValue(0) << "unpaid" << "" << false << 0.0;
        QTest::newRow("partial raising what was paid") << "partial" << QJsonValue(300) << "partial" << "400" << false << 0.0;
        QTest::newRow("partial of the same total") << "partial" << QJsonValue(300) << "partial" << "300" << false << 0.0;
        // 400 cannot be called lower than an amount nobody could read, so no question is asked
        // here.
        QTest::newRow("partial over a paid amount not read") << "paid" << QJsonValue() << "partial" << "400" << false << 0.0;
        QTest::newRow("paid over less recorded") << "partial" << QJsonValue(300) << "paid" << "" << false << 0.0;
    }
    void aLowerTotalNamesWhatItRemoves()
    {
        QFETCH(QString, marked);
        QFETCH(QJsonValue, recorded);
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(bool, asks);
        QFETCH(double, removed);
        QJsonObject json = booking(5, marked);
        // booking() sets a due of 0, which next to a net amount of 1000 would speak for 1000 paid.
        // Without it, paid_amount and the status are the whole record.
        json.remove("due_amount");
        if (recorded.isNull())
            json.remove("paid_amount");
        else
            json["paid_amount"] = recorded;
        const BookingModel shown = *BookingModel::fromJson(json);
        const BookingsListProvider::PaymentChange change{PaymentStatusText::read(chosen), "cash", typed};
        // Each row must be a change that would be accepted; the question about removed payments
        // only matters for one that can be sent.
        QVERIFY(!BookingsListProvider::paymentProblem(change, shown));
        const Money total = BookingsListProvider::amountToSend(change, shown);
        // The status goes along with the amount, because it alone tells a paid booking with no
        // readable amount from one where nothing was paid.
        const PaidTotal::Recorded before{shown.paidAmount, shown.paymentStatus};
        const std::optional<Money> goes = PaidTotal::removed(total, before);
        QCOMPARE(goes.has_value(), asks);
        const auto question = PaidTotal::question(total, before, shown.bookingNo);
        QCOMPARE(question.has_value(), asks);
        // Without a question both optionals are empty, so the dereferences below must not be
        // reached. The 0.0 in those table rows is just a filler.
        if (!asks)
            return;
        if (qIsNaN(removed)) {
            QVERIFY(!goes->known());
            QVERIFY(question->text.contains(QStringLiteral("could not be read")));
        } else {
            // The text has to name the old total, the new total and the difference, and the
            // confirm button repeats the difference, so the user sees the sum before agreeing.
            QCOMPARE(goes->rupeesIfKnown(), std::optional<double>(removed));
            const QString named = QStringLiteral("from %1 to %2 and removes %3").arg(shown.paidAmount.text(), total.text(), goes->text());
            QVERIFY2(question->text.contains(named), qPrintable(question->text));
            QCOMPARE(question->confirm, QStringLiteral("Remove ") + goes->text());
        }
    }

    // A payment of booking 41 (₹300 of ₹520 paid) sent on its invoice whose answer came too
    // late is settled by a load of the bookings list once the booking's paid amount moved.
    void listLoadSettlesAPaymentOfTheBookingNotConfirmed_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("not stored yet") << 300.0 << true;
        QTest::newRow("the payment stored") << 520.0 << false;
    }
    void listLoadSettlesAPaymentOfTheBookingNotConfirmed()
    {
        QFETCH(double, paid);
        QFETCH(bool, remembered);
        using Unconfirmed = UnconfirmedPayments;
        // The last argument records the state before sending, 300 paid and 220 due. A later load
        // is measured against it.
        const Unconfirmed::Payment sent = Unconfirmed::prepare(Unconfirmed::Route::invoice, RecordId::of(2), Unconfirmed::Subject{.booking = RecordId::of(41)},
                                                               QJsonObject{{"amount", 220}}, Money::ofRupees(220), "upi", QString(),
                                                               {Money::ofRupees(300), Money::ofRupees(220)});
        // An unknown outcome neither confirms nor drops the payment. It stays remembered until a
        // load shows whether the booking moved.
        Unconfirmed::settle(sent, WriteOutcome::unknownOutcome());
        QJsonObject row = booking(41, "partial");
        // insert() replaces the default net of 1000, so that the three amounts agree: 300 paid
        // leaves 220 due, 520 paid leaves 0. The status stays "partial" in both rows, so it is the
        // amount that settles the payment.
        row.insert("net_amount", 520);
        row.insert("paid_amount", paid);
        row.insert("due_amount", 520 - paid);
        server().onJson("GET", "/api/pathology/bookings", 200, QJsonObject{{"success", true}, {"data", QJsonArray{row}}});
        QCoro::waitFor(provider().fetchBookings());
        QCOMPARE(provider().rows().size(), 1);
        // Still 300 means the payment may yet arrive, so one entry remains; 520 = 300 + 220 shows
        // it was stored, so none does. The fetch alone brings this about.
        QCOMPARE(Unconfirmed::of(Unconfirmed::Subject{.booking = RecordId::of(41)}).size(), remembered ? 1 : 0);
    }

    void sessionEndEmptiesTheList()
    {
        server().onJson("GET", "/api/pathology/bookings", 200, QJsonObject{{"success", true}, {"data", QJsonArray{booking(1)}}});
        QCoro::waitFor(provider().fetchBookings());
        QCOMPARE(provider().rows().size(), 1);
        provider().reset();
        QVERIFY(provider().rows().isEmpty());
        // Empty rows would also follow from loading an empty list. Having no value as well puts
        // the provider back to the state of nothing loaded.
        QVERIFY(!provider().bookings().hasValue());
    }
};

// Supplies main() with an application object and runs the slots. The class with Q_OBJECT lives in
// this source file, so its generated .moc has to be included after it.
QTEST_MAIN(TestBookingsList)
#include "tst_bookingslist.moc"
