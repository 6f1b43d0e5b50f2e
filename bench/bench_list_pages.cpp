// 5,000 reports and 5,000 invoices through the list page scaffold (keyed model, filter
// and page proxies, the table), against a bare QTableView over a QStandardItemModel holding
// the same rows and columns: the first page drawn, a page change and a chip, each aimed at
// no more than 1.5 times the bare table; and a reload of the 5,000 rows with 10 changed,
// aimed at no more than a model reset of the same model. Each figure is the median of
// several rounds.
#include "models/InvoicesTableModel.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ReportsTableModel.h"
#include "widgets/AppStyle.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include "BenchHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 5000;
constexpr int kChanged = 10;
constexpr int kRounds = 5;
constexpr double kStepAim = 1.5;
constexpr double kReloadAim = 1.0;

QList<ReportModel> reports(int count, int changed = 0)
{
    const char *statuses[] = {"pending", "in_process", "approved"};
    QList<ReportModel> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        ReportModel r;
        r.id = i;
        r.bookingId = i;
        r.status = QLatin1String(statuses[i % 3]);
        BookingModel b;
        b.id = i;
        b.bookingNo = QStringLiteral("BK-2026-%1").arg(i, 5, 10, QLatin1Char('0'));
        b.patientName = QStringLiteral("Patient %1").arg(i);
        b.patientPhone = QStringLiteral("98765%1").arg(10000 + i);
        b.paymentStatus = i % 2 ? QStringLiteral("paid") : QStringLiteral("unpaid");
        b.totalAmount = 450;
        b.dueAmount = i % 2 ? 0 : 450;
        b.dueKnown = true;
        r.booking = b;
        // The changed rows are spread over the list.
        if (i % (count / std::max(1, changed)) == 0 && changed > 0)
            r.status = QStringLiteral("approved");
        rows << r;
    }
    return rows;
}

QList<InvoiceModel> invoices(int count, int changed = 0)
{
    QList<InvoiceModel> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        InvoiceModel inv;
        inv.id = i;
        inv.invoiceNo = QStringLiteral("INV-%1").arg(i);
        inv.patientName = QStringLiteral("Patient %1").arg(i);
        inv.patientPhone = QStringLiteral("98765%1").arg(10000 + i);
        inv.status = i % 2 ? QStringLiteral("paid") : QStringLiteral("due");
        inv.totalAmount = 450;
        inv.paidAmount = i % 2 ? 450 : 0;
        inv.dueAmount = i % 2 ? 0 : 450;
        inv.totalKnown = inv.dueKnown = true;
        if (changed > 0 && i % (count / changed) == 0)
            inv.paidAmount = 100;
        rows << inv;
    }
    return rows;
}

// The step and the page drawn after it, with what it left to do.
double timed(const std::function<void()> &step, QWidget *shown)
{
    return Bench::timed([&] {
        step();
        shown->repaint();
        QCoreApplication::processEvents();
    });
}

// The same rows as text in a standard model: what a bare table would hold.
QStandardItemModel *standardCopy(const QAbstractItemModel &model, QObject *parent)
{
    auto *copy = new QStandardItemModel(model.rowCount(), model.columnCount(), parent);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            copy->setItem(r, c, new QStandardItem(model.index(r, c).data().toString()));
    return copy;
}

// One list through the scaffold and through a bare table. `chipColumn` and `chipPattern`
// (matched without regard to case) narrow the bare table the way the chip narrows the page.
template <typename Model, typename Rows>
void run(const char *name, std::function<Rows(int)> rows, const QString &chip, int chipColumn, const QString &chipPattern, bool &ok)
{
    std::printf("%s (%d rows)\n", name, kRows);

    const auto fill = [](Model &model, Rows list) {
        if constexpr (std::is_same_v<Model, ReportsTableModel>)
            model.setRows(list, 0);
        else
            model.setRows(list);
    };

    // First page: the rows set and the page drawn.
    const double pageFirst = Bench::medianOf(kRounds, [&] {
        ListPage page;
        Model model;
        page.setModel(&model, 0);
        page.resize(1300, 900);
        page.setState(LoadStatus::loaded, true, std::nullopt);
        page.show();
        QCoreApplication::processEvents();
        return timed([&] { fill(model, rows(0)); }, &page);
    });
    Model sample;
    fill(sample, rows(0));
    const double bareFirst = Bench::medianOf(kRounds, [&] {
        QTableView view;
        view.resize(1300, 900);
        view.show();
        QCoreApplication::processEvents();
        return timed([&] {
            QStandardItemModel *copy = standardCopy(sample, &view);
            view.setModel(copy);
        }, &view);
    });
    ok = Bench::report("first page", pageFirst, bareFirst, kStepAim, "bare QTableView", 20) && ok;

    // Page change and chip on a page already shown.
    ListPage page;
    Model model;
    page.setModel(&model, 0);
    page.resize(1300, 900);
    page.setState(LoadStatus::loaded, true, std::nullopt);
    fill(model, rows(0));
    page.show();
    QCoreApplication::processEvents();
    QTableView bare;
    QStandardItemModel *copy = standardCopy(model, &bare);
    QSortFilterProxyModel bareFilter;
    bareFilter.setSourceModel(copy);
    bareFilter.setFilterKeyColumn(chipColumn);
    bareFilter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    Bench::PageWindow barePage;
    barePage.setSourceModel(&bareFilter);
    bare.setModel(&barePage);
    bare.resize(1300, 900);
    bare.show();
    QCoreApplication::processEvents();

    int turn = 0;
    const double pageChange = Bench::medianOf(kRounds, [&] { return timed([&] { page.pages()->setRequestedPage(2 + turn++ % 5); }, &page); });
    const double bareChange = Bench::medianOf(kRounds, [&] { return timed([&] { barePage.setPage(2 + turn++ % 5); }, &bare); });
    ok = Bench::report("page change", pageChange, bareChange, kStepAim, "bare QTableView", 20) && ok;

    // The chip brings both sides back to their first page.
    page.pages()->setRequestedPage(1);
    barePage.setPage(1);
    const double pageChip = Bench::medianOf(kRounds, [&] {
        page.filter()->setChip(ListFilterProxy::allChip);
        return timed([&] { page.filter()->setChip(chip); }, &page);
    });
    const double bareChip = Bench::medianOf(kRounds, [&] {
        bareFilter.setFilterFixedString(QString());
        barePage.setPage(1);
        return timed([&] {
            bareFilter.setFilterRegularExpression(chipPattern);
            barePage.setPage(1);
        }, &bare);
    });
    ok = Bench::report("chip", pageChip, bareChip, kStepAim, "bare QTableView", 20) && ok;
    // A figure against a table showing other rows would mean nothing.
    if (bareFilter.rowCount() != page.filter()->rowCount() || barePage.rowCount() != page.pages()->rowCount()) {
        std::printf("the bare table shows %d of %d rows, the page %d of %d\n", barePage.rowCount(), bareFilter.rowCount(),
                    page.pages()->rowCount(), page.filter()->rowCount());
        ok = false;
    }
    page.filter()->setChip(ListFilterProxy::allChip);

    // A reload of the same rows with a few changed, kept by key, against a reset of the
    // same model.
    bool flip = false;
    const double reload = Bench::medianOf(kRounds, [&] {
        flip = !flip;
        return timed([&] { fill(model, rows(flip ? kChanged : 0)); }, &page);
    });
    const double reset = Bench::medianOf(kRounds, [&] {
        flip = !flip;
        return timed([&] { model.replaceRows(rows(flip ? kChanged : 0)); }, &page);
    });
    ok = Bench::report("reload, 10 changed", reload, reset, kReloadAim, "bare QTableView", 20) && ok;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    run<ReportsTableModel, QList<ReportModel>>("Reports", [](int changed) { return reports(kRows, changed); },
                                               QStringLiteral("approved"), ReportsTableModel::Status, QStringLiteral("^approved$"), ok);
    run<InvoicesTableModel, QList<InvoiceModel>>("Invoices", [](int changed) { return invoices(kRows, changed); },
                                                 QStringLiteral("paid"), InvoicesTableModel::Status, QStringLiteral("^paid$"), ok);
    return ok ? 0 : 1;
}
