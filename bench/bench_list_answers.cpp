// The reports and invoices lists from the answer's text to the first page painted: the
// client's reading into records, its item model and a table over it, against plain Qt
// (QJsonDocument, a QStandardItemModel of the same rows, a bare QTableView). Medians.
#include "models/InvoicesTableModel.h"
#include "models/ReportsTableModel.h"
#include "services/ApiService.h"
#include "widgets/AppStyle.h"

#include "AnsweredReply.h"

#include "BenchHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// One aim serves both lists at both row counts; Bench::report is handed it along with the client's
// median and the bare table's.
constexpr double kAim = 1.2;
// Odd, so that a median can be one of the measured times and not the mean of two.
constexpr int kRounds = 9;

// Everything follows from i alone, so each run builds the same text. Every fourth booking is part
// paid: i = 4 gives 200 of 450 and "partial", i = 5 gives 450 and "paid".
QJsonObject booking(int i)
{
    QJsonArray tests;
    // Ids run from 1 to 26 and wrap, while the names count from 0: i = 25 gives ids 26, 1, 2 named
    // Test 25, Test 0, Test 1.
    for (int t = 0; t < 3; ++t)
        tests.append(QJsonObject{{"id", 1 + (i + t) % 26}, {"name", QStringLiteral("Test %1").arg((i + t) % 26)},
                                 {"price", 150 + t * 50}, {"unit", "mg/dL"}, {"normal_range", "70 - 110"}});
    return QJsonObject{{"id", i},
                       {"booking_no", QStringLiteral("BK-2026-%1").arg(i, 5, 10, QLatin1Char('0'))},
                       {"patient", QJsonObject{{"id", 100 + i}, {"name", QStringLiteral("Patient %1").arg(i)},
                                               {"phone", "98765" + QString::number(10000 + i % 90000)},
                                               {"gender", i % 2 ? "Male" : "Female"}, {"age", 20 + i % 60}}},
                       {"doctor", QJsonObject{{"id", i % 7}, {"name", "Dr. Kavita Rao"}}},
                       {"total_amount", 450},
                       {"net_amount", 450},
                       {"paid_amount", i % 4 ? 450 : 200},
                       {"payment_status", i % 4 ? "paid" : "partial"},
                       {"created_at", "2026-03-14T09:30:00Z"},
                       {"tests", tests}};
}

// i starts at 1, so the statuses run in_process, approved, pending and the multiples of 3 are the
// pending ones. That is why count / 3 is the right figure in the stats: 333 for 1000 rows.
QByteArray reportsAnswer(int count)
{
    QJsonArray rows;
    const char *statuses[] = {"pending", "in_process", "approved"};
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", 500 + i}, {"booking_id", i}, {"status", statuses[i % 3]},
                                {"technician_name", "R. Mehta"}, {"booking", booking(i)}});
    return QJsonDocument(QJsonObject{{"success", true}, {"stats", QJsonObject{{"pending", count / 3}}}, {"data", rows}})
        .toJson(QJsonDocument::Compact);
}

QByteArray invoicesAnswer(int count)
{
    QJsonArray rows;
    // Built once but written into every row, so the text carries it count times. The bare side
    // shows none of it, yet still pays for decoding it, since the whole text is parsed.
    const QJsonObject branding{{"name", "Sample Diagnostics"}, {"address", "4 Station Road, Pune"}, {"phone", "020 5555 0101"},
                               {"email", "desk@sample.test"}, {"logo", "/uploads/logo.png"}};
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", 300 + i},
                                {"invoice_no", QStringLiteral("INV-2026-%1").arg(i, 5, 10, QLatin1Char('0'))},
                                {"total_amount", 450},
                                {"paid_amount", i % 4 ? 450 : 200},
                                {"due_amount", i % 4 ? 0 : 250},
                                {"status", i % 4 ? "paid" : "partial"},
                                {"created_at", "2026-03-14T09:30:00Z"},
                                {"booking", booking(i)},
                                {"lab_branding", branding}});
    return QJsonDocument(QJsonObject{{"success", true}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

// Shows the table and draws it as the screen would.
void paint(QTableView &view)
{
    // No row-number column: the client's tables have none.
    view.verticalHeader()->hide();
    // The size is fixed before the table is shown, so both sides lay out and paint the same area.
    view.resize(1300, 800);
    view.show();
    Bench::draw(&view);
}

// Plain Qt: the answer decoded, the listed fields of every row as items, a bare table.
// Answers the rows modelled.
int bare(const QByteArray &answer, const QStringList &fields)
{
    // Text that fails to parse, or has no "data" array, ends as an empty array and not an error.
    // The function then returns 0, which shows up when main compares the row counts.
    const QJsonArray rows = QJsonDocument::fromJson(answer).object().value(QLatin1String("data")).toArray();
    QStandardItemModel model(0, int(fields.size()));
    for (const QJsonValue &row : rows) {
        const QJsonObject object = row.toObject();
        QList<QStandardItem *> items;
        for (const QString &field : fields) {
            // Walks a dotted path one key at a time: "booking.patient.name" goes from the row to
            // its booking, then the patient, then the name. A missing key gives an undefined
            // value, whose object is empty, so the walk runs on and the cell ends up blank.
            QJsonValue value = object;
            for (const QString &key : field.split(QLatin1Char('.')))
                value = value.toObject().value(key);
            // QString::number keeps six significant digits by default, enough for the amounts and
            // ids built here: 450 becomes "450". A value that is neither number nor string becomes
            // an empty cell.
            items << new QStandardItem(value.isDouble() ? QString::number(value.toDouble()) : value.toString());
        }
        // The model takes ownership of the items.
        model.appendRow(items);
    }
    // Declared after the model, so it is destroyed first and never outlives the rows it shows.
    QTableView view;
    view.setModel(&model);
    paint(view);
    return model.rowCount();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    std::printf("answer text -> first page painted, medians of %d rounds taken in turn\n", kRounds);
    for (const int count : {1000, 5000}) {
        // Built outside the timed steps, so writing the text costs neither side anything.
        const QByteArray reports = reportsAnswer(count);
        Bench::StepRows reportRows, invoiceRows;
        int clientRows = 0, bareRows = 0;
        // The times come back in the order of the steps, client first. Each step makes its own
        // model and view, so no round starts from what an earlier one left.
        const std::vector<double> reportTimes = Bench::medianTimesInTurn(kRounds, {
            [&] {
                const auto page = ApiService::readReportListReply(answered(reports));
                // Every report of the answer in the model, as the page holds them and as the
                // bare side does.
                ReportsTableModel model;
                model.setRows(page.value().reports, 0);
                QTableView view;
                view.setModel(&model);
                paint(view);
                // Keeps the last round's count for the check against count below, while reportRows
                // keeps every round's.
                clientRows = model.rowCount();
                reportRows.client.push_back(clientRows);
            },
            [&] {
                bareRows = bare(reports, {"id", "booking.booking_no", "booking.patient.name", "status", "booking.payment_status",
                               "technician_name"});
                reportRows.bare.push_back(bareRows);
            },
        });
        const double client = reportTimes[0], plain = reportTimes[1];
        // ok stands last so that an earlier miss does not short-circuit the call: every figure is
        // still printed.
        ok = Bench::report((QByteArray("reports ") + QByteArray::number(count) + " rows").constData(), client, plain, kAim, "bare QTableView", 20) && ok;
        // Two checks: the sides against each other, then the client against the rows asked for,
        // which catches both sides losing the same rows.
        ok = reportRows.same("reports") && Bench::sameRows("reports", clientRows, count) && ok;

        const QByteArray invoices = invoicesAnswer(count);
        const std::vector<double> invoiceTimes = Bench::medianTimesInTurn(kRounds, {
            [&] {
                const auto list = ApiService::readInvoiceList(answered(invoices));
                InvoicesTableModel model;
                model.setRows(list.value().invoices);
                QTableView view;
                view.setModel(&model);
                paint(view);
                // Overwrites the count left by the reports, which has already been checked by now.
                clientRows = model.rowCount();
                invoiceRows.client.push_back(clientRows);
            },
            [&] {
                bareRows = bare(invoices, {"invoice_no", "booking.patient.name", "booking.doctor.name", "total_amount", "paid_amount",
                                "due_amount", "status", "created_at"});
                invoiceRows.bare.push_back(bareRows);
            },
        });
        const double clientInvoices = invoiceTimes[0], plainInvoices = invoiceTimes[1];
        ok = Bench::report((QByteArray("invoices ") + QByteArray::number(count) + " rows").constData(), clientInvoices, plainInvoices, kAim, "bare QTableView", 20) && ok;
        ok = invoiceRows.same("invoices") && Bench::sameRows("invoices", clientRows, count) && ok;
    }
    // One missed aim or row mismatch, in either list at either size, makes the exit code 1.
    return ok ? 0 : 1;
}
