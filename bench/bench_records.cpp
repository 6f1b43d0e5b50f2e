// Reading large staff, bookings, reports, invoices, doctors and ledger lists into records,
// against decoding the same text with QJsonDocument alone, at three sizes (for the staff list
// also the most memory each holds at once); and keeping a large PDF copy in the store.
#include "models/BookingModel.h"
#include "models/DoctorModel.h"
#include "models/FinancialsModel.h"
#include "models/InvoiceRules.h"
#include "models/ListTextRead.h"
#include "models/StaffDirectory.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "AnsweredReply.h"

#include "BenchHarness.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// One booking in the shape nested inside each report and invoice. Every value is worked out from i
// alone, so a given count gives the same text on every run. The variations are there for the
// readers to meet: each third booking has a null doctor, each fourth is part paid, total_amount is
// text while net_amount is a number. Booking 12 has both a null doctor and a partial payment of
// 200.
QJsonObject bookingRow(int i)
{
    // The tests wrap round a catalogue of 26, and the id is one more than the number in the name:
    // booking 25 gets ids 26, 1 and 2, named Test 25, Test 0 and Test 1. Prices depend on the
    // position only: 150, 200 and 250.
    QJsonArray tests;
    for (int t = 0; t < 3; ++t)
        tests.append(QJsonObject{{"id", 1 + (i + t) % 26}, {"name", QStringLiteral("Test %1").arg((i + t) % 26)},
                                 {"short_name", "T"}, {"price", 150 + t * 50}, {"unit", "mg/dL"},
                                 {"normal_range", "70 - 110"}});
    return QJsonObject{
        {"id", i},
        {"booking_no", QStringLiteral("BK-2026-%1").arg(i, 5, 10, QLatin1Char('0'))},
        {"patient", QJsonObject{{"id", 100 + i}, {"name", QStringLiteral("Patient %1").arg(i)},
                                {"phone", "98765" + QString::number(10000 + i % 90000)}, {"address", "12 MG Road, Pune"},
                                {"gender", i % 2 ? "Male" : "Female"}, {"age", 20 + i % 60}}},
        {"doctor", i % 3 ? QJsonValue(QJsonObject{{"id", i % 7}, {"name", "Dr. Kavita Rao"}}) : QJsonValue()},
        {"total_amount", "450.00"},
        {"net_amount", 450},
        {"paid_amount", i % 4 ? 450 : 200},
        {"payment_status", i % 4 ? "paid" : "partial"},
        {"report_status", "pending"},
        {"created_at", "2026-03-14T09:30:00.000000Z"},
        {"tests", tests}};
}

// A reports list answer as the server writes it: each report with its booking.
QByteArray reportsAnswer(int count)
{
    QJsonArray rows;
    const char *statuses[] = {"pending", "in_process", "approved"};
    // The status goes round with i % 3: row 1 is in_process, row 2 approved, row 3 pending. The
    // test for approved_at must stay at 2, the place of "approved" in the array, so that approved
    // rows alone carry an approval time and the others a null.
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", 500 + i},
                                {"booking_id", i},
                                {"status", statuses[i % 3]},
                                {"approved_at", i % 3 == 2 ? QJsonValue("2026-03-15T10:00:00Z") : QJsonValue()},
                                {"technician_name", "R. Mehta"},
                                {"technician_signature", "/uploads/sign.png"},
                                {"booking", bookingRow(i)}});
    // The stats are whole thirds, 333 each for 1000 rows, and need not add up to the row count.
    // measureReports compares the reports alone, so these figures do not enter its verdict.
    return QJsonDocument(QJsonObject{{"success", true},
                                     {"stats", QJsonObject{{"pending", count / 3}, {"in_process", count / 3}, {"approved", count / 3}}},
                                     {"data", rows}})
        .toJson(QJsonDocument::Compact);
}

// An invoices list answer: each invoice with its booking, patient, doctor and letterhead.
QByteArray invoicesAnswer(int count)
{
    QJsonArray rows;
    // Built once, but written out in full inside each invoice when the document becomes text. This
    // makes the same ten short strings repeat through the whole answer, so a reader meets them
    // count times.
    const QJsonObject branding{{"name", "Sample Diagnostics"}, {"address", "4 Station Road, Pune"}, {"phone", "020 5555 0101"},
                               {"email", "desk@sample.test"}, {"logo", "/uploads/logo.png"}, {"header_text", "Accurate | Caring"},
                               {"footer_text", "Thank you"}, {"report_header_image", "/uploads/h.png"},
                               {"report_footer_image", "/uploads/f.png"}, {"signature_stamp", "/uploads/s.png"}};
    // The amounts of an invoice agree with each other: paid and due are 450 and 0, or 200 and 250
    // on each fourth row. Those part-paid rows carry an empty payments array, so that both an
    // empty and a filled one are read.
    for (int i = 1; i <= count; ++i) {
        QJsonObject booking = bookingRow(i);
        // Added to this invoice's own copy of the booking, so reports, which use bookingRow as it
        // stands, have no discount key. Each fifth invoice has 50, the others 0.
        booking.insert("discount", i % 5 ? 0 : 50);
        rows.append(QJsonObject{{"id", 300 + i},
                                {"invoice_no", QStringLiteral("INV-2026-%1").arg(i, 5, 10, QLatin1Char('0'))},
                                {"total_amount", 450},
                                {"paid_amount", i % 4 ? 450 : 200},
                                {"due_amount", i % 4 ? 0 : 250},
                                {"status", i % 4 ? "paid" : "partial"},
                                {"created_at", "2026-03-14T09:30:00.000000Z"},
                                {"booking", booking},
                                {"payments", i % 4 ? QJsonArray{QJsonObject{{"amount", 450}, {"payment_mode", "UPI"},
                                                                            {"created_at", "2026-03-14T09:35:00Z"}}}
                                                   : QJsonArray()},
                                {"lab_branding", branding}});
    }
    return QJsonDocument(QJsonObject{{"success", true},
                                     {"stats", QJsonObject{{"total_collected", 100000}, {"total_due", 2500}}},
                                     {"data", rows}})
        .toJson(QJsonDocument::Compact);
}

// The bookings list has rows of its own rather than bookingRow's, because it also carries the
// report's id, the invoice and the samples. The fields shared with bookingRow are written out
// twice, so a change to the common shape has to be made in both places.
QByteArray bookingsAnswer(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        QJsonArray tests;
        for (int t = 0; t < 3; ++t)
            tests.append(QJsonObject{{"id", 1 + (i + t) % 26}, {"name", QStringLiteral("Test %1").arg((i + t) % 26)},
                                     {"short_name", "T"}, {"price", 150 + t * 50}, {"unit", "mg/dL"},
                                     {"normal_range", "70 - 110"}});
        // The two samples give sample_type in two shapes, an object with a name and then a bare
        // string, so the reading has to cope with both inside one array. As in bookingRow, doctor
        // is an object or null depending on i % 3.
        rows.append(QJsonObject{
            {"id", i},
            {"booking_no", QStringLiteral("BK-2026-%1").arg(i, 5, 10, QLatin1Char('0'))},
            {"patient", QJsonObject{{"id", 100 + i}, {"name", QStringLiteral("Patient %1").arg(i)},
                                    {"phone", "98765" + QString::number(10000 + i % 90000)}, {"address", "12 MG Road, Pune"},
                                    {"gender", i % 2 ? "Male" : "Female"}, {"age", 20 + i % 60}}},
            {"doctor", i % 3 ? QJsonValue(QJsonObject{{"id", i % 7}, {"name", "Dr. Kavita Rao"}}) : QJsonValue()},
            {"total_amount", "450.00"},
            {"net_amount", 450},
            {"paid_amount", i % 4 ? 450 : 200},
            {"payment_status", i % 4 ? "paid" : "partial"},
            {"report_status", "pending"},
            {"report_id", 200 + i},
            {"invoice", QJsonObject{{"id", 300 + i}, {"paid_amount", i % 4 ? 450 : 200}, {"due_amount", i % 4 ? 0 : 250}}},
            {"created_at", "2026-03-14T09:30:00.000000Z"},
            {"samples", QJsonArray{QJsonObject{{"barcode", QStringLiteral("S%1-1").arg(i)}, {"sample_type", QJsonObject{{"name", "Serum"}}}},
                                   QJsonObject{{"barcode", QStringLiteral("S%1-2").arg(i)}, {"sample_type", "Urine"}}}},
            {"tests", tests}});
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

// A doctors list answer as the laboratory's listing gives it.
QByteArray doctorsAnswer(int count)
{
    QJsonArray rows;
    const char *specialities[] = {"General Physician", "Gynaecologist", "Paediatrician", "Cardiologist"};
    // Most fields change with i, so a row lost, repeated or out of order shows when the two
    // readings are compared. Commission type and value change on the same test and must stay
    // paired: doctor 3 has a flat 150, doctor 4 a percentage of 10. The image is null in every
    // row.
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i},
                                {"name", QStringLiteral("Dr. Referrer %1").arg(i)},
                                {"specialization", specialities[i % 4]},
                                {"clinic", QStringLiteral("Clinic %1").arg(i % 50)},
                                {"phone", "+91 90110 " + QString::number(10000 + i % 90000)},
                                {"email", QStringLiteral("dr%1@clinic.test").arg(i)},
                                {"image", QJsonValue()},
                                {"commission_type", i % 3 ? "percentage" : "flat"},
                                {"commission_value", i % 3 ? 10 : 150},
                                {"unpaid_commission", 1840.0 + i},
                                {"paid_commission", 6200.0},
                                {"bookings_count", i % 90},
                                {"rating", 4.5},
                                {"experience_years", 5 + i % 20},
                                {"consultation_fee", 500}});
    return QJsonDocument(QJsonObject{{"success", true}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

// A financials answer with `count` rows in each ledger.
QByteArray financialsAnswer(int count)
{
    QJsonArray incomes;
    QJsonArray expenses;
    const char *categories[] = {"Rent", "Reagents", "Salaries", "Electricity"};
    const char *modes[] = {"cash", "upi", "bank_transfer"};
    // The remainders keep every date real: months run from 01 to 12 and days from 01 to 28, so
    // February needs no special case. Row 27 gives 2025-04-28 and row 28 gives 2025-05-01. Each
    // fifth income is a custom one, with type and category changing together, and amounts are text
    // with two decimals.
    for (int i = 1; i <= count; ++i) {
        incomes.append(QJsonObject{{"id", i},
                                   {"type", i % 5 ? "test_payment" : "custom"},
                                   {"category", i % 5 ? "Test Payment" : "Consultation"},
                                   {"amount", QString::number(450 + i % 900) + ".00"},
                                   {"date", QStringLiteral("2025-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                                   {"description", QStringLiteral("Booking BK-%1").arg(i)}});
        expenses.append(QJsonObject{{"id", i},
                                    {"category", categories[i % 4]},
                                    {"amount", QString::number(1000 + i % 5000) + ".00"},
                                    {"date", QStringLiteral("2025-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                                    {"description", QStringLiteral("Expense %1").arg(i)},
                                    {"payment_mode", modes[i % 3]}});
    }
    // The totals are fixed figures, not sums of the rows above, so nothing may check one against
    // the other. One of them is a number and the rest are text, which makes the reading accept
    // both forms.
    const QJsonObject data{{"total_income", "125000.00"}, {"total_test_income", 100000}, {"total_custom_income", "25000"},
                           {"total_expense", "80000.00"}, {"net_profit", "45000.00"}, {"incomes", incomes}, {"expenses", expenses}};
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// The client's reading may take at most this share of the time QJsonDocument needs only to
// decode the text.
constexpr double kAim = 0.80;

// One size: the decode alone, the client's reading and the former reading (QJsonDocument,
// then BookingModel::fromJson per element). False when the rows differ.
bool measureBookings(int count, int rounds)
{
    const QByteArray answer = bookingsAnswer(count);
    // Collects the size of each decoded array. This gives the decode a result that is used, and a
    // sum still at zero at the end shows that the decode found no rows, in which case its time
    // would mean nothing.
    qsizetype sink = 0;
    std::optional<QList<BookingModel>> client;
    std::optional<QList<BookingModel>> former;
    const std::vector<double> times = Bench::medianTimesInTurn(rounds, {
        [&] {
            const QJsonDocument doc = QJsonDocument::fromJson(answer);
            sink += doc.object().value(QLatin1String("data")).toArray().size();
        },
        [&] {
            // The last round's rows are let go before the new ones are read; a plain assignment
            // would keep both lists alive during the reading. Freeing them falls inside the timed
            // step, and the former reading does the same, so the two carry an equal cost.
            client.reset();
            client = ApiService::readBookingsAnswer(answered(answer));
        },
        [&] {
            former.reset();
            const auto body = ApiService::decodeObject(answer);
            former = body ? ApiService::bookingsOfBody(*body) : std::nullopt;
        },
    });
    const double parseOnly = times[0], clientMs = times[1], formerMs = times[2];
    // Both readings must have given a list, the lists must be equal and hold count rows, and the
    // plain decode must have found rows too. The size check is what catches two readings that
    // agree but both lost rows.
    const bool same = client && former && *client == *former && client->size() == count && sink > 0;
    // Asked separately, outside the timing, because equal rows do not tell whether the fast walk
    // itself settled the text. If it did not, the time printed is not a figure for the fast walk,
    // and the measure returns false.
    const bool undecided = ListTextRead::bookings(answer).outcome != ListTextRead::Outcome::Rows;
    // Below 1 the client builds its records in less time than the bare decode takes: 40 ms against
    // 50 ms is 0.80 and just meets the aim. The ratio decides only the word printed; a missed aim
    // does not change what is returned.
    const double ratio = clientMs / parseOnly;
    std::printf("%6d bookings, %5.1f MB | client %8.1f ms | QJsonDocument decode alone %8.1f ms | ratio %5.2f, aim <= %.2f: %s"
                " | former reading %8.1f ms (%.2f)%s%s\n",
                count, answer.size() / 1e6, clientMs, parseOnly, ratio, kAim, ratio <= kAim ? "met" : "MISSED", formerMs,
                formerMs / parseOnly, undecided ? " | the fast walk left the text undecided" : "",
                same ? "" : " | ROWS DIFFER");
    return same && !undecided;
}

// One list of `count` rows read three ways, as measureBookings does: `client` the call's
// own reading, `former` the decoded answer read record by record. False when the rows differ.
template <typename Rows>
bool measureList(const char *what, int count, int rounds, const QByteArray &answer, const std::function<Rows()> &client,
                 const std::function<Rows()> &former, bool undecided)
{
    // Rows must be default constructible, comparable and have a size. A reading that fails is
    // expected to hand back an empty Rows, which then fails the size check below, so no separate
    // error path is needed here. The undecided flag is an argument, so the caller's extra walk
    // over the text is over before the first round is timed.
    qsizetype sink = 0;
    Rows clientRows;
    Rows formerRows;
    const std::vector<double> times = Bench::medianTimesInTurn(rounds, {
        [&] {
            const QJsonDocument doc = QJsonDocument::fromJson(answer);
            sink += doc.object().value(QLatin1String("data")).toArray().size();
        },
        [&] { clientRows = client(); },
        [&] { formerRows = former(); },
    });
    const double parseOnly = times[0], clientMs = times[1], formerMs = times[2];
    const bool same = clientRows == formerRows && clientRows.size() == count && sink > 0;
    const double ratio = clientMs / parseOnly;
    std::printf("%6d %-8s %5.1f MB | client %8.1f ms | QJsonDocument decode alone %8.1f ms | ratio %5.2f, aim <= %.2f: %s"
                " | former reading %8.1f ms (%.2f)%s%s\n",
                count, what, answer.size() / 1e6, clientMs, parseOnly, ratio, kAim, ratio <= kAim ? "met" : "MISSED", formerMs,
                formerMs / parseOnly, undecided ? " | the fast walk left the text undecided" : "",
                same ? "" : " | ROWS DIFFER");
    return same && !undecided;
}

bool measureReports(int count, int rounds)
{
    const QByteArray answer = reportsAnswer(count);
    // The row type is named outright because it cannot be deduced from lambdas passed as
    // std::function. Both lambdas refer to the local answer, which outlives the call.
    return measureList<QList<ReportModel>>(
        "reports", count, rounds, answer,
        [&] {
            const auto page = ApiService::readReportListReply(answered(answer));
            return page.ok() ? page.value().reports : QList<ReportModel>();
        },
        [&] {
            // The former way: the reply is first unwrapped into a decoded body and then read into
            // reports. Both ways reduce to the same list type, with an empty list for a failure,
            // so that measureList can compare them.
            const auto page = ApiService::readReportList(ApiService::wrappedResult(answered(answer), {200}, true));
            return page.ok() ? page.value().reports : QList<ReportModel>();
        },
        ListTextRead::reports(answer).outcome != ListTextRead::Outcome::Rows);
}

bool measureInvoices(int count, int rounds)
{
    const QByteArray answer = invoicesAnswer(count);
    // Only the invoices are taken out of each reading, so the stats and any other part of the
    // answer are not compared here. A body that cannot be decoded or read becomes an empty list,
    // which measureList reports as differing rows.
    return measureList<QList<InvoiceModel>>(
        "invoices", count, rounds, answer,
        [&] {
            const auto list = ApiService::readInvoiceList(answered(answer));
            return list.ok() ? list.value().invoices : QList<InvoiceModel>();
        },
        [&] {
            const auto body = ApiService::decodeObject(answer);
            const auto list = body ? InvoiceList::fromBody(*body) : std::nullopt;
            return list ? list->invoices : QList<InvoiceModel>();
        },
        ListTextRead::invoices(answer).outcome != ListTextRead::Outcome::Rows);
}

bool measureDoctors(int count, int rounds)
{
    const QByteArray answer = doctorsAnswer(count);
    return measureList<QList<DoctorModel>>(
        "doctors", count, rounds, answer,
        [&] {
            const auto list = ApiService::readDoctorListing(answered(answer));
            return list.ok() ? list.value() : QList<DoctorModel>();
        },
        [&] {
            // The former way has two steps that can each fail, taking the items out of the reply
            // and turning them into doctors. Either failure leaves list empty, and value_or then
            // gives a list of size 0, which cannot match count.
            const auto items = ApiService::catalogListItems(answered(answer));
            const auto list = items ? ApiService::convertCatalogList<DoctorModel>(*items, DoctorModel::fromListingJson)
                                    : std::nullopt;
            return list.value_or(QList<DoctorModel>());
        },
        ListTextRead::doctors(answer).outcome != ListTextRead::Outcome::Rows);
}

// Both ledgers of `count` rows each, as measureList measures a list.
bool measureFinancials(int count, int rounds)
{
    // Written out rather than passed to measureList because the result is one record with two
    // lists, and both have to be checked against count.
    const QByteArray answer = financialsAnswer(count);
    qsizetype sink = 0;
    std::optional<FinancialsModel> client;
    std::optional<FinancialsModel> former;
    const std::vector<double> times = Bench::medianTimesInTurn(rounds, {
        [&] {
            const QJsonDocument doc = QJsonDocument::fromJson(answer);
            // Here data is an object, so the count has to go one level further, to incomes.
            // Calling toArray on data itself would give an empty array, leave sink at zero and
            // make the check below fail.
            sink += doc.object().value(QLatin1String("data")).toObject().value(QLatin1String("incomes")).toArray().size();
        },
        [&] {
            // Emptied first and filled only when the reading succeeds, so a failure in the last
            // round leaves nothing to compare and the measure fails, instead of passing on rows
            // kept from an earlier round.
            client.reset();
            const auto read = ApiService::readFinancials(answered(answer));
            if (read.ok())
                client = read.value();
        },
        [&] {
            former.reset();
            const auto body = ApiService::decodeObject(answer);
            former = body ? FinancialsModel::fromBody(*body) : std::nullopt;
        },
    });
    const double parseOnly = times[0], clientMs = times[1], formerMs = times[2];
    // The comparison covers the whole record and not just the ledgers. The two sizes are checked
    // as well, because equal records could still both be short.
    const bool same = client && former && *client == *former && client->incomes.size() == count
        && client->expenses.size() == count && sink > 0;
    const bool undecided = ListTextRead::financials(answer).outcome != ListTextRead::Outcome::Rows;
    const double ratio = clientMs / parseOnly;
    std::printf("%6d ledgers  %5.1f MB | client %8.1f ms | QJsonDocument decode alone %8.1f ms | ratio %5.2f, aim <= %.2f: %s"
                " | former reading %8.1f ms (%.2f)%s%s\n",
                count, answer.size() / 1e6, clientMs, parseOnly, ratio, kAim, ratio <= kAim ? "met" : "MISSED", formerMs,
                formerMs / parseOnly, undecided ? " | the fast walk left the text undecided" : "",
                same ? "" : " | ROWS DIFFER");
    return same && !undecided;
}

// A staff list answer: `count` accounts, each with the permissions granted to it, and the
// permissions the laboratory can grant.
QByteArray staffAnswer(int count)
{
    static const char *grants[][3] = {{"Bookings", "bookings", "Register patients and book tests"},
                                      {"Reports", "reports", "Enter results and print reports"},
                                      {"Approve Reports", "reports.approve", "Approve reports for release"},
                                      {"Invoices", "invoices", "Collect payments and print receipts"},
                                      {"Manage Tests", "tests", "Edit the test catalogue and prices"},
                                      {"Doctors", "doctors", "Referring doctors and commission payouts"},
                                      {"Inventory", "inventory", "Stock items, stock in and stock out"},
                                      {"Financials", "financials", "Income and expense ledgers"}};
    // Takes a place in the table above, from 0 to 7, and gives it an id one higher. The same
    // objects serve the accounts and the list of all permissions, so an id means the same
    // permission in both.
    const auto permission = [&](int p) {
        return QJsonObject{{"id", p + 1}, {"name", grants[p][0]}, {"slug", grants[p][1]}, {"description", grants[p][2]},
                           {"pivot", QJsonObject{{"staff_id", 1}, {"permission_id", p + 1}}}};
    };
    QJsonArray all;
    for (int p = 0; p < 8; ++p)
        all.append(permission(p));
    QJsonArray staff;
    for (int i = 1; i <= count; ++i) {
        QJsonArray granted;
        // The first three permissions go to everyone; each later one depends on its bit in i.
        // Account 40 is 101000 in binary, so bits 3 and 5 add Invoices and Doctors, which makes
        // five. The lists therefore run from three to eight entries and differ between neighbours.
        for (int p = 0; p < 8; ++p)
            if ((i >> p) & 1 || p < 3)
                granted.append(permission(p));
        staff.append(QJsonObject{{"id", i},
                                 {"name", QStringLiteral("Staff Member %1").arg(i)},
                                 {"email", QStringLiteral("staff%1@sample-lab.test").arg(i)},
                                 {"phone", i % 5 ? QJsonValue(QStringLiteral("+91 98450 %1").arg(10000 + i % 90000)) : QJsonValue()},
                                 {"role", "pathology_staff"},
                                 {"status", i % 9 ? "active" : "deactivated"},
                                 {"pathology_id", 1},
                                 {"created_at", "2025-01-06T09:12:00.000000Z"},
                                 {"updated_at", "2025-01-06T09:12:00.000000Z"},
                                 {"staff_permissions", granted}});
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"data", staff}, {"all_permissions", all}})
        .toJson(QJsonDocument::Compact);
}

#if defined(Q_OS_LINUX)
// A figure of /proc/self/status, in bytes.
qint64 statusBytes(const char *name)
{
    // The name is passed with its colon, as in "VmRSS:", and must start the line. For a line of
    // "VmRSS:", a tab and "12345 kB", the name and the tab are skipped, the first word is taken
    // and 12345 * 1024 gives 12641280 bytes. A file that does not open or a name not found gives
    // -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qsizetype(std::strlen(name)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
#endif

// The most memory `work` holds at once beyond what the program held before it, in bytes:
// the peak resident size while it runs, less the resident size before, in a child process
// of its own, so that each side starts from the same heap and nothing one side leaves
// behind (freed memory, buffers kept for the next answer) serves the other. `work` answers
// whether its result was the expected one; -1 when it was not or nothing could be measured.
qint64 peakBytes(const std::function<bool()> &work)
{
#if defined(Q_OS_LINUX)
    // The child sends its one figure back through this pipe, as nothing it changes in its own
    // memory is seen by the parent.
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        // Gives free heap pages back to the system before the starting size is read. Pages the
        // parent had freed would otherwise still count as resident, and the work could fill them
        // without the peak appearing to rise.
        malloc_trim(0);
        // Stays at -1 unless the mark was reset and the work gave the expected result, so each
        // kind of failure reaches the parent as the same answer.
        qint64 peak = -1;
        const qint64 before = statusBytes("VmRSS:");
        // Writing 5 here starts the high-water mark of the resident size afresh.
        const int refs = ::open("/proc/self/clear_refs", O_WRONLY);
        // The order matters: the work runs only once the mark has been reset, since otherwise the
        // peak could be one reached before the work began. The peak is read straight after it and
        // the size from before is taken off.
        if (refs >= 0 && ::write(refs, "5", 1) == 1 && work())
            peak = statusBytes("VmHWM:") - before;
        if (refs >= 0)
            ::close(refs);
        const bool sent = ::write(channel[1], &peak, sizeof peak) == sizeof peak;
        // Leaves without running exit handlers or flushing stdio. The child has a copy of whatever
        // the parent had printed but not yet flushed, and an ordinary exit would print that text a
        // second time.
        _exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    // The parent has closed its own writing end by now. If it still held it, a child that died
    // without sending anything would leave the read below waiting for ever; as it is, the read
    // ends short and the answer is -1.
    qint64 peak = -1;
    if (child < 0 || ::read(channel[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(channel[0]);
    // Collects the ended child so that none is left behind as a zombie. After a failed fork child
    // is -1, which waitpid would take as any child at all, hence the test.
    if (child > 0)
        waitpid(child, nullptr, 0);
    return peak;
#else
    // On other platforms there is no figure, and measureStaff then prints NOT MEASURED and returns
    // false.
    Q_UNUSED(work);
    return -1;
#endif
}

// The staff list: a time per reading as measureList takes them, and beside it the most
// memory each reading holds at once, measured apart from the times. The memory aim: the
// client's reading holds at most a few times the answer's size.
constexpr double kMemoryAim = 4.0;
// 4 * 1048576, that is 4194304 bytes; an answer of exactly this size is already judged.
constexpr qsizetype kMemoryAimFrom = qsizetype(4) << 20;

bool measureStaff(int count, int rounds)
{
    const QByteArray answer = staffAnswer(count);
    // The same two readings serve the memory runs and the timed rounds, so both figures describe
    // the same work. A failed reading gives an empty Answer, whose missing staff list fails the
    // checks in either place.
    const auto client = [&] {
        const ApiAnswer<StaffDirectory::Answer> read = ApiService::readStaff(answered(answer));
        return read.ok() ? read.value() : StaffDirectory::Answer();
    };
    const auto former = [&] {
        const auto body = ApiService::decodeObject(answer);
        return body ? StaffDirectory::readBody(*body).value_or(StaffDirectory::Answer()) : StaffDirectory::Answer();
    };
    // Memory first, before this process has read any staff answer.
    const qint64 clientPeak = peakBytes([&] {
        const StaffDirectory::Answer read = client();
        return read.staff && read.staff->size() == count;
    });
    const qint64 decodePeak = peakBytes([&] {
        const QJsonDocument doc = QJsonDocument::fromJson(answer);
        return doc.object().value(QLatin1String("data")).toArray().size() == count;
    });
    const qint64 formerPeak = peakBytes([&] {
        const StaffDirectory::Answer read = former();
        return read.staff && read.staff->size() == count;
    });

    qsizetype sink = 0;
    StaffDirectory::Answer clientRead;
    StaffDirectory::Answer formerRead;
    const std::vector<double> times = Bench::medianTimesInTurn(rounds, {
        [&] {
            const QJsonDocument doc = QJsonDocument::fromJson(answer);
            sink += doc.object().value(QLatin1String("data")).toArray().size();
        },
        [&] { clientRead = client(); },
        [&] { formerRead = former(); },
    });
    const double parseOnly = times[0], clientMs = times[1], formerMs = times[2];
    // The list of permissions that can be granted is compared along with the accounts, since both
    // come out of the one answer. The staff lists are tested for presence first, because the
    // comparison looks inside them.
    const bool same = clientRead.staff && formerRead.staff && *clientRead.staff == *formerRead.staff
        && clientRead.permissions == formerRead.permissions && clientRead.staff->size() == count && sink > 0;
    const bool undecided = ListTextRead::staff(answer).outcome != ListTextRead::Outcome::Rows;
    const double ratio = clientMs / parseOnly;
    std::printf("%6d staff    %5.1f MB | client %8.1f ms | QJsonDocument decode alone %8.1f ms | ratio %5.2f, aim <= %.2f: %s"
                " | former reading %8.1f ms (%.2f)%s%s\n",
                count, answer.size() / 1e6, clientMs, parseOnly, ratio, kAim, ratio <= kAim ? "met" : "MISSED", formerMs,
                formerMs / parseOnly, undecided ? " | the fast walk left the text undecided" : "",
                same ? "" : " | ROWS DIFFER");
    const double clientTimes = double(clientPeak) / double(answer.size());
    // A reading that failed in its child gives -1 and counts as not measured, and so does a figure
    // of zero. One missing figure is enough to withhold the verdict, as the line below sets the
    // three side by side.
    const bool measured = clientPeak > 0 && decodePeak > 0 && formerPeak > 0;
    // A small answer's figure is mostly what any reading costs once (the parser, the tables
    // of shared texts), so the aim is set on the large ones.
    const bool large = answer.size() >= kMemoryAimFrom;
    // The verdict is chosen in order: a missing measurement comes first, then an answer too small
    // to judge, shown as a dash, and only then the aim. For a 10 MB answer, a peak of 40 MB is 4.0
    // times and still meets it.
    std::printf("%6d staff    %5.1f MB | peak memory: client %7.1f MB (%.1fx the answer) | QJsonDocument decode alone %7.1f MB"
                " (%.1fx) | ratio %5.2f | aim <= %.1fx the answer from %d MB: %s | former reading %7.1f MB (%.1fx)\n",
                count, answer.size() / 1e6, clientPeak / 1e6, clientTimes, decodePeak / 1e6,
                double(decodePeak) / double(answer.size()), double(clientPeak) / double(decodePeak), kMemoryAim,
                int(kMemoryAimFrom >> 20), !measured ? "NOT MEASURED" : !large ? "-" : clientTimes <= kMemoryAim ? "met" : "MISSED",
                formerPeak / 1e6, double(formerPeak) / double(answer.size()));
    // Missing the time or memory aim only shows in the print, but a peak that could not be
    // measured makes the result false.
    return same && !undecided && measured;
}

} // namespace

// Runs the measures one after another and then times a 2 MB PDF copy through the store, in a
// temporary directory. The exit status reflects whether the readings agreed and could be measured,
// not how fast they were.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("simdjson kernels: %s\n", qPrintable(ListTextRead::kernels()));
    bool ok = true;
    // First, so that the memory figures start from a heap no other reading has grown.
    std::printf("staff list answer -> accounts, medians of rounds taken in turn (9; 5 at 20k), peak memory each in a process of its own\n");
    // The measure stands to the left of && so that it always runs; the other way round, the first
    // failure would skip all the sizes and lists after it. The loops below follow the same
    // pattern.
    for (const int count : {1000, 5000, 20000})
        ok = measureStaff(count, count >= 20000 ? 5 : 9) && ok;
    std::printf("bookings list answer -> BookingModel rows, medians of rounds taken in turn (9; 5 at 20k)\n");
    for (const int count : {1000, 5000, 20000})
        ok = measureBookings(count, count >= 20000 ? 5 : 9) && ok;
    std::printf("reports and invoices list answers -> rows, medians of rounds taken in turn (9; 5 at 20k)\n");
    for (const int count : {1000, 5000, 20000})
        ok = measureReports(count, count >= 20000 ? 5 : 9) && ok;
    for (const int count : {1000, 5000, 20000})
        ok = measureInvoices(count, count >= 20000 ? 5 : 9) && ok;
    std::printf("doctors list and financials answers -> rows, medians of rounds taken in turn (9; 5 at 20k)\n");
    for (const int count : {1000, 5000, 20000})
        ok = measureDoctors(count, count >= 20000 ? 5 : 9) && ok;
    for (const int count : {1000, 5000, 20000})
        ok = measureFinancials(count, count >= 20000 ? 5 : 9) && ok;

    // The store is pointed at a temporary directory before anything is saved, so the run does not
    // touch the user's own data or cache. dir has to outlive every use of the store, as its files
    // are deleted when it is destroyed.
    QTemporaryDir dir;
    StorageService::setDirectoriesForTesting(dir.filePath("data"), dir.filePath("cache"));
    QByteArray pdf = "%PDF-1.4\n";
    pdf.reserve(2 * 1024 * 1024);
    // The nine bytes of the heading count towards the size, so the copy ends at exactly 2097152
    // bytes. Random bytes hardly compress, which keeps the stored size from looking better than it
    // would for real content of little repetition.
    while (pdf.size() < 2 * 1024 * 1024)
        pdf.append(char(QRandomGenerator::global()->bounded(256)));
    std::optional<QByteArray> back;
    // The copy is written by a thread of its own: the store is timed until the copy is on
    // disk, and the read back reads the file, with nothing of it left in memory.
    const double save = Bench::medianTime(9, [&] {
        StorageService::saveCachedReportPdf(42, "with_header_footer-a4", pdf);
        StorageService::waitForCacheWrites();
    });
    StorageService::waitForCacheWrites();
    // Each round replaces back, so the check for an intact copy below is made on the last one
    // read.
    const double read = Bench::medianTime(9, [&] { back = StorageService::getCachedReportPdf(42, "with_header_footer-a4"); });
    qint64 stored = 0;
    // Adds up the files lying directly in the cache directory; entryInfoList does not go into
    // subdirectories. All nine saves used the same id and variant.
    for (const QFileInfo &f : QDir(StorageService::cacheDirectory()).entryInfoList(QDir::Files))
        stored += f.size();
    // Megabytes here are units of 1048576 bytes, which makes the copy itself exactly 2.00, while
    // the list measures above divide by a million.
    std::printf("2 MB PDF copy: stored on disk in %.1f ms, read back from disk %.1f ms, %.2f MB in the store, intact: %s\n", save, read,
                stored / 1048576.0, back && *back == pdf ? "yes" : "NO");
    // The store is turned away from the temporary directory while that still exists; it is removed
    // only when main returns.
    StorageService::setDirectoriesForTesting(QString(), QString());
    // Zero needs every measure to have returned true and the last read to have found a copy.
    return ok && back ? 0 : 1;
}
