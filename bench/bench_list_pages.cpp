// 5,000 reports and 5,000 invoices through the list page scaffold (keyed model, filter
// and page proxies, the table with the cells, heading and column widths the reports and
// invoices pages give it, so that its rows are as tall as theirs), against a bare
// QTableView over a QStandardItemModel holding the same rows and columns, read before any
// timing, its rows as tall and as much of it in view as the page's: the first page drawn,
// a page change and a chip, each aimed at no more than 1.5 times the bare table; and a
// reload of the 5,000 rows with 10 changed, aimed at no more than a plain table model over
// the same rows taking the reload as a reset. The table is drawn on both sides, and both
// show the same rows after every step. Each figure is the median of several rounds.
#include "models/InvoicesTableModel.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ReportsTableModel.h"
#include "screens/invoices/InvoicesViews.h"
#include "screens/reports/ReportsTableViews.h"
#include "widgets/AppStyle.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include "BenchHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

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

// The step and the page drawn after it, with what it left to do; `whole` draws the whole
// of `shown` again, otherwise only what the step left to draw is drawn.
double timed(const std::function<void()> &step, QWidget *shown, bool whole = true)
{
    return Bench::timed([&] {
        step();
        if (whole)
            shown->repaint();
        QCoreApplication::processEvents();
    });
}

// The bare table over rows already read: a plain filter for the chip and a page window.
struct BareTable {
    QSortFilterProxyModel filter;
    Bench::PageWindow page;
    QTableView view;

    BareTable(QAbstractItemModel &rows, int chipColumn, int rowHeight)
    {
        filter.setSourceModel(&rows);
        filter.setFilterKeyColumn(chipColumn);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        page.setSourceModel(&filter);
        view.verticalHeader()->setDefaultSectionSize(rowHeight);
        view.setModel(&page);
        view.resize(1300, 900);
    }
};

// What the page shows of its table: its rows' height, and the part of it in view (the
// table stands as tall as its rows inside the page's scroll area). The bare table is given
// the same, so that both sides draw as many rows of the same height.
struct TableInView {
    int rowHeight = 0;
    QSize shown;
};

// One list through the scaffold and through a bare table. `chipColumn` and `chipPattern`
// (matched without regard to case) narrow the bare table the way the chip narrows the page;
// `setUpTable` gives the page's table the cells of the page that lists these rows.
// Both sides start each step from rows already read: the client from its records, the bare
// table from their texts, read before any timing.
template <typename Model, typename Rows>
void run(const char *name, std::function<Rows(int)> rows, void (*setUpTable)(RecordTableView *), const QString &chip, int chipColumn,
         const QString &chipPattern, bool &ok)
{
    std::printf("%s (%d rows)\n", name, kRows);

    const auto fill = [](Model &model, Rows list) {
        if constexpr (std::is_same_v<Model, ReportsTableModel>)
            model.setRows(list, 0);
        else
            model.setRows(list);
    };
    const Rows unchanged = rows(0);
    const Rows changed = rows(kChanged);
    const auto textsOf = [&](const Rows &list) {
        Model model;
        fill(model, list);
        return Bench::textsOf(model);
    };
    const Bench::Texts unchangedTexts = textsOf(unchanged);
    const Bench::Texts changedTexts = textsOf(changed);
    Bench::BareRows bareRows(unchangedTexts);
    // The page as the reports and invoices pages hold their lists, at the size timed.
    const auto setUp = [&](ListPage &page, Model &model) {
        page.setModel(&model, 0);
        setUpTable(page.table());
        page.resize(1300, 900);
        page.setState(LoadStatus::loaded, true, std::nullopt);
    };
    // The page with the unchanged rows, shown.
    const auto setUpShown = [&](ListPage &page, Model &model) {
        setUp(page, model);
        fill(model, unchanged);
        page.show();
        QCoreApplication::processEvents();
    };
    const TableInView inView = [&] {
        ListPage page;
        Model model;
        setUpShown(page, model);
        return TableInView{page.table()->rowHeight(0), page.table()->visibleRegion().boundingRect().size()};
    }();
    std::printf("rows %d px tall, %dx%d px of the table in view\n", inView.rowHeight, inView.shown.width(), inView.shown.height());

    // First page: the rows handed to the table and the page drawn.
    Bench::StepRows firstRows;
    // The sides take turns round by round, so that a spell of load falls on both alike.
    const std::vector<double> first = Bench::mediansInTurn(kRounds, {
        [&] {
            ListPage page;
            Model model;
            setUp(page, model);
            page.show();
            QCoreApplication::processEvents();
            const double ms = timed([&] { fill(model, unchanged); }, page.table());
            firstRows.client.push_back(page.pages()->rowCount());
            return ms;
        },
        [&] {
            QTableView view;
            view.verticalHeader()->setDefaultSectionSize(inView.rowHeight);
            view.resize(1300, 900);
            view.show();
            QCoreApplication::processEvents();
            QSortFilterProxyModel filter;
            Bench::PageWindow window;
            const double ms = timed([&] {
                filter.setSourceModel(&bareRows.model);
                window.setSourceModel(&filter);
                view.setModel(&window);
            }, &view);
            firstRows.bare.push_back(window.rowCount());
            view.setModel(nullptr);
            return ms;
        },
    });
    const double pageFirst = first[0];
    const double bareFirst = first[1];
    ok = Bench::report("first page", pageFirst, bareFirst, kStepAim, "bare QTableView", 20) && ok;
    ok = firstRows.same("first page") && ok;

    // Page change and chip on a page already shown.
    ListPage page;
    Model model;
    setUpShown(page, model);
    QWidget *table = page.table();
    BareTable bare(bareRows.model, chipColumn, inView.rowHeight);
    bare.view.resize(inView.shown);
    bare.view.show();
    QCoreApplication::processEvents();

    Bench::StepRows pageRows;
    int turn = 0;
    const double pageChange = Bench::medianOf(kRounds, [&] {
        const double ms = timed([&] { page.pages()->setRequestedPage(2 + turn++ % 5); }, table);
        pageRows.client.push_back(page.pages()->rowCount());
        return ms;
    });
    turn = 0;
    const double bareChange = Bench::medianOf(kRounds, [&] {
        const double ms = timed([&] { bare.page.setPage(2 + turn++ % 5); }, &bare.view);
        pageRows.bare.push_back(bare.page.rowCount());
        return ms;
    });
    ok = Bench::report("page change", pageChange, bareChange, kStepAim, "bare QTableView", 20) && ok;
    ok = pageRows.same("page change") && ok;

    // The chip brings both sides back to their first page.
    page.pages()->setRequestedPage(1);
    bare.page.setPage(1);
    Bench::StepRows chipRows, chipAll;
    const double pageChip = Bench::medianOf(kRounds, [&] {
        page.filter()->setChip(ListFilterProxy::allChip);
        const double ms = timed([&] { page.filter()->setChip(chip); }, table);
        chipRows.client.push_back(page.pages()->rowCount());
        chipAll.client.push_back(page.filter()->rowCount());
        return ms;
    });
    const double bareChip = Bench::medianOf(kRounds, [&] {
        bare.filter.setFilterFixedString(QString());
        bare.page.setPage(1);
        const double ms = timed([&] {
            bare.filter.setFilterRegularExpression(chipPattern);
            bare.page.setPage(1);
        }, &bare.view);
        chipRows.bare.push_back(bare.page.rowCount());
        chipAll.bare.push_back(bare.filter.rowCount());
        return ms;
    });
    ok = Bench::report("chip", pageChip, bareChip, kStepAim, "bare QTableView", 20) && ok;
    // A figure against a table showing other rows would mean nothing.
    ok = chipRows.same("chip") && chipAll.same("chip, every page") && ok;
    page.filter()->setChip(ListFilterProxy::allChip);
    bare.filter.setFilterFixedString(QString());
    bare.page.setPage(1);
    QCoreApplication::processEvents();

    // A reload of the same rows with a few changed, kept by key, against a plain table
    // model over the same rows that takes each reload as a reset.
    Bench::TextTable bareReloaded(unchangedTexts);
    BareTable bareReload(bareReloaded, chipColumn, inView.rowHeight);
    bareReload.view.resize(inView.shown);
    bareReload.view.show();
    QCoreApplication::processEvents();
    // Each side draws what its reload left to draw: a reset, the whole table; a reload kept
    // by key, the rows that changed. Drawn whole again on both sides, the figure is printed
    // beside it.
    const auto reloads = [&](bool whole, Bench::StepRows &shown) {
        bool flip = false;
        const double reload = Bench::medianOf(kRounds, [&] {
            flip = !flip;
            const Rows next = flip ? changed : unchanged;
            const double ms = timed([&] { fill(model, next); }, table, whole);
            shown.client.push_back(page.pages()->rowCount());
            return ms;
        });
        flip = false;
        const double reset = Bench::medianOf(kRounds, [&] {
            flip = !flip;
            Bench::Texts next = flip ? changedTexts : unchangedTexts;
            const double ms = timed([&] { bareReloaded.reset(std::move(next)); }, &bareReload.view, whole);
            shown.bare.push_back(bareReload.page.rowCount());
            return ms;
        });
        return std::pair{reload, reset};
    };
    Bench::StepRows reloadRows, redrawnRows;
    const auto [redrawn, redrawnReset] = reloads(true, redrawnRows);
    const auto [reload, reset] = reloads(false, reloadRows);
    std::printf("%-20s | client %8.2f ms | %s %8.2f ms | ratio %5.2f\n", "reload, drawn whole", redrawn, "plain model reset",
                redrawnReset, redrawn / redrawnReset);
    ok = Bench::report("reload, 10 changed", reload, reset, kReloadAim, "plain model reset", 20) && ok;
    ok = reloadRows.same("reload") && redrawnRows.same("reload, drawn whole") && ok;
    ok = Bench::sameTexts("after the reloads", Bench::textsOf(model), Bench::textsOf(bareReloaded)) && ok;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    run<ReportsTableModel, QList<ReportModel>>("Reports", [](int changed) { return reports(kRows, changed); },
                                               &ReportsTableViews::setUpTable,
                                               QStringLiteral("approved"), ReportsTableModel::Status, QStringLiteral("^approved$"), ok);
    run<InvoicesTableModel, QList<InvoiceModel>>("Invoices", [](int changed) { return invoices(kRows, changed); },
                                                 &InvoicesViews::setUpTable,
                                                 QStringLiteral("paid"), InvoicesTableModel::Status, QStringLiteral("^paid$"), ok);
    return ok ? 0 : 1;
}
