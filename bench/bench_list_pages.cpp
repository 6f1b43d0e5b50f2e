// 5,000 reports and 5,000 invoices through the list page scaffold (keyed model, filter
// and page proxies, the table with the cells, heading and column widths the reports and
// invoices pages give it, so that its rows are as tall as theirs). The first page drawn
// (the rows handed to a page shown without them, and the page drawn) is judged against the
// same page in plain Qt (the search field with its refresh button, the count with its view
// switch, the table in the room left and its pager, checked to tell the same in sight),
// aimed at no more than 1.5 times it, with a bare QTableView's figure printed beside it.
// The bare QTableView, over a QStandardItemModel holding the same rows and columns, written
// by plain Qt from the same figures before any timing, its rows as tall and standing in as
// much room as the page's table has in view, is the baseline of the other steps: a page
// change and a chip, each aimed at no more than 1.5 times the bare table; and a reload of
// the 5,000 rows with 10 changed, aimed at no more than a plain table model over the same
// rows taking the reload as a reset. The table is drawn on every side, and all show the
// same rows after every step. Each figure is the median of several rounds, the sides taken
// in turn.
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
#include "SamePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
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
        b.paymentStatus = i % 2 ? PaymentStatus::paid : PaymentStatus::unpaid;
        b.totalAmount = Money::ofRupees(450);
        b.netAmount = Money::ofRupees(450);
        b.paidAmount = Money::ofRupees(i % 2 ? 450 : 0);
        b.dueAmount = Money::ofRupees(i % 2 ? 0 : 450);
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
        inv.status = i % 2 ? PaymentStatus::paid : PaymentStatus::due;
        inv.totalAmount = Money::ofRupees(450);
        inv.paidAmount = Money::ofRupees(i % 2 ? 450 : 0);
        inv.dueAmount = Money::ofRupees(i % 2 ? 0 : 450);
        if (changed > 0 && i % (count / changed) == 0)
            inv.paidAmount = Money::ofRupees(100);
        rows << inv;
    }
    return rows;
}

// The rows as a plain table shows them, written from the same figures the records above
// are made of: the reports' number, booking, patient, status, payment, approval and
// actions; the invoices' number, patient, doctor, amounts, status, date and actions.
Bench::Texts plainReports(int count, int changed = 0)
{
    const char *statuses[] = {"Pending", "In Process", "Approved"};
    Bench::Texts texts;
    texts.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const bool approved = i % 3 == 2 || (changed > 0 && i % (count / std::max(1, changed)) == 0);
        const QString status = approved ? QStringLiteral("Approved") : QLatin1String(statuses[i % 3]);
        QStringList actions{status == QLatin1String("Pending") ? QStringLiteral("Enter Results") : QStringLiteral("Edit Report"),
                            QStringLiteral("Edit Payment")};
        if (!approved)
            actions << QStringLiteral("Approve & Release Report");
        actions << QStringLiteral("Print Report PDF") << QStringLiteral("Send Report via WhatsApp") << QStringLiteral("Delete Report");
        texts << QStringList{QString::number(i),
                             QStringLiteral("BK-2026-%1").arg(i, 5, 10, QLatin1Char('0')),
                             QStringLiteral("Patient %1").arg(i),
                             status,
                             i % 2 ? QStringLiteral("Paid (\u20B9450)") : QStringLiteral("Unpaid \u20B9450"),
                             approved ? QStringLiteral("Approved") : QStringLiteral("Pending"),
                             actions.join(QLatin1String(", "))};
    }
    return texts;
}

Bench::Texts plainInvoices(int count, int changed = 0)
{
    Bench::Texts texts;
    texts.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const bool paid = i % 2;
        const double paidAmount = changed > 0 && i % (count / changed) == 0 ? 100 : paid ? 450 : 0;
        QStringList actions{QStringLiteral("View Financial Breakdown"), QStringLiteral("Print Receipt")};
        if (!paid)
            actions << QStringLiteral("Record Payment");
        actions << QStringLiteral("WhatsApp Receipt");
        texts << QStringList{QString::number(i),
                             QStringLiteral("Patient %1").arg(i),
                             QStringLiteral("Self / Walk-in"),
                             QStringLiteral("\u20B9450.00"),
                             QStringLiteral("\u20B9") + QString::number(paidAmount, 'f', 2),
                             paid ? QStringLiteral("\u20B90.00") : QStringLiteral("\u20B9450.00"),
                             paid ? QStringLiteral("PAID") : paidAmount > 0 ? QStringLiteral("PARTIAL") : QStringLiteral("UNPAID"),
                             QStringLiteral("---"),
                             actions.join(QLatin1String(", "))};
    }
    return texts;
}

// What the plain pages show beside the texts, written from the same figures: the reports'
// headings, the phone under each name and "Verified" under each approval; the invoices'
// headings and the phone under each name.
void dressReports(QStandardItemModel &model)
{
    using Bench::Plain::DetailRole;
    const Qt::Alignment centre = Qt::AlignCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
    Bench::Plain::setHeadings(model,
                              {QStringLiteral("#"), QStringLiteral("BOOKING # & DATE"), QStringLiteral("PATIENT DETAILS"),
                               QStringLiteral("REPORT STATUS"), QStringLiteral("PAYMENT STATUS"), QStringLiteral("APPROVED BY"),
                               QStringLiteral("ACTIONS")},
                              {centre, left, left, centre, centre, left, centre});
    for (int r = 0; r < model.rowCount(); ++r) {
        model.item(r, 1)->setData(QStringLiteral("---"), DetailRole);
        model.item(r, 2)->setData(QStringLiteral("98765%1").arg(10000 + r + 1), DetailRole);
        if (model.item(r, 5)->text() == QLatin1String("Approved"))
            model.item(r, 5)->setData(QStringLiteral("Verified"), DetailRole);
    }
}

void dressInvoices(QStandardItemModel &model)
{
    const Qt::Alignment centre = Qt::AlignCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
    Bench::Plain::setHeadings(model,
                              {QStringLiteral("#"), QStringLiteral("PATIENT DETAILS"), QStringLiteral("DOCTOR"), QStringLiteral("NET PAYABLE"),
                               QStringLiteral("PAID AMOUNT"), QStringLiteral("DUE AMOUNT"), QStringLiteral("STATUS"), QStringLiteral("DATE"),
                               QStringLiteral("ACTIONS")},
                              {centre, left, left, left, left, left, centre, left, centre});
    for (int r = 0; r < model.rowCount(); ++r)
        model.item(r, 1)->setData(QStringLiteral("98765%1").arg(10000 + r + 1), Bench::Plain::DetailRole);
}

// The reports' cells in plain Qt, as the reports page draws them: the number, the booking
// in violet and the patient each over a quieter line, the status and the payment as pills,
// the approval (a pending one quiet and slanted), and the actions' words.
void drawReports(Bench::Plain::Records &view)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells, Plain::Tone;
    auto *cells = new Cells(Plain::font(13, QFont::Medium), Plain::slate, &view);
    const QFont detail = Plain::font(12, QFont::Normal);
    cells->setColumn(0, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Medium), Plain::slate, index.data().toString(), Qt::AlignCenter);
    });
    cells->setColumn(1, [=](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Plain::stacked(p, Plain::inner(cell), index, Plain::font(13, QFont::Bold), Plain::violet, detail, Plain::muted);
    });
    cells->setColumn(2, [=](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Plain::stacked(p, Plain::inner(cell), index, Plain::font(13, QFont::Bold), Plain::ink, detail, Plain::muted);
    });
    cells->setColumn(3, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QString word = index.data().toString();
        const Tone tone = word == QLatin1String("Approved") ? Tone::success : word == QLatin1String("In Process") ? Tone::info : Tone::warning;
        Plain::pill(p, cell, word, Plain::font(10, QFont::ExtraBold), Plain::toneGround(tone), Plain::toneInk(tone));
    });
    cells->setColumn(4, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QString word = index.data().toString();
        const Tone tone = word.startsWith(QLatin1String("Paid")) ? Tone::success : Tone::danger;
        Plain::pill(p, cell, word, Plain::font(10, QFont::ExtraBold), Plain::toneGround(tone), Plain::toneInk(tone));
    });
    cells->setColumn(5, [=](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const bool pending = index.data().toString() == QLatin1String("Pending");
        QFont title = Plain::font(13, pending ? QFont::Normal : QFont::DemiBold);
        title.setItalic(pending);
        Plain::stacked(p, Plain::inner(cell), index, title, pending ? Plain::muted : Plain::ink, detail, Plain::muted);
    });
    cells->setStyled(6, Qt::AlignCenter);
    view.setItemDelegate(cells);
}

// The invoices' cells in plain Qt, as the invoices page draws them: the number; the
// patient's initial, the name with an arrow after it and the phone under it; the doctor;
// the amounts in the colours of what they say; the status as a pill; the date; the actions'
// words.
void drawInvoices(Bench::Plain::Records &view)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells, Plain::Tone;
    auto *cells = new Cells(Plain::font(13, QFont::Normal), Plain::slate, &view);
    cells->setColumn(0, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Medium), Plain::slate, index.data().toString(), Qt::AlignCenter);
    });
    cells->setColumn(1, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QRect r = Plain::inner(cell);
        const QString name = index.data().toString();
        const QRect badge(r.left(), r.center().y() - 15, 30, 30);
        Plain::initial(p, badge, name, Plain::hue::tealSoft, Plain::hue::tealInk, 13);
        p->setRenderHint(QPainter::Antialiasing);
        const int x = badge.right() + 9;
        const QFont nameFont = Plain::font(13, QFont::Bold), phoneFont = Plain::font(12, QFont::Normal);
        const QFontMetrics nm(nameFont), pm(phoneFont);
        const QString shown = nm.elidedText(name, Qt::ElideRight, std::max(0, r.right() - x - 18));
        p->setFont(nameFont);
        p->setPen(Plain::ink);
        const int base = r.center().y() - 3;
        p->drawText(x, base, shown);
        const int arrow = x + nm.horizontalAdvance(shown) + 4;
        if (arrow + 12 <= r.right())
            p->drawPixmap(arrow, base - 11, Plain::icon(QStringLiteral("arrow_forward"), Plain::hue::teal, 12));
        p->setFont(phoneFont);
        p->setPen(Plain::muted);
        p->drawText(x, r.center().y() + pm.ascent() + 1,
                    pm.elidedText(index.data(Plain::DetailRole).toString(), Qt::ElideRight, std::max(0, r.right() - x)));
    });
    cells->setColumn(3, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Bold), Plain::hue::teal, index.data().toString());
    });
    cells->setColumn(4, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::DemiBold), Plain::hue::greenInk, index.data().toString());
    });
    cells->setColumn(5, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const bool owed = index.data().toString() != QStringLiteral("\u20B90.00");
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::DemiBold), owed ? Plain::hue::red : Plain::hue::greenInk,
                    index.data().toString());
    });
    cells->setColumn(6, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QString word = index.data().toString();
        const Tone tone = word == QLatin1String("PAID") ? Tone::success : word == QLatin1String("PARTIAL") ? Tone::warning : Tone::danger;
        Plain::pill(p, cell, word, Plain::font(10, QFont::ExtraBold), Plain::toneGround(tone), Plain::toneInk(tone));
    });
    cells->setColumn(7, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(12, QFont::Normal), Plain::muted, index.data().toString());
    });
    cells->setStyled(8, Qt::AlignCenter);
    view.setItemDelegate(cells);
}

// The step and the page drawn after it, with what it left to do; `whole` draws the whole
// of `shown` again, otherwise only what the step left to draw is drawn.
double timed(const std::function<void()> &step, QWidget *shown, bool whole = true)
{
    return Bench::timed([&] {
        step();
        if (whole)
            shown->repaint();
        Bench::runEvents();
    });
}

// The list page in plain Qt: the search field with its refresh button, the count with the
// table/cards switch, and under them, in place of a line saying there is nothing yet, the
// table in the room left (it scrolls itself) with its pager. Made and shown before its rows
// come, as the client's page is; showRows hands it the rows, as filling the page's model does.
struct SamePage {
    QWidget window;
    QSortFilterProxyModel filter;
    Bench::PageWindow page;
    QTableView *view = nullptr;
    QLabel *count = nullptr;
    QStackedWidget *faces = nullptr;
    QWidget *rows = nullptr;
    Bench::Plain::Pager *pager = nullptr;

    Bench::InSight sight;

    SamePage(const QString &tableName, const Bench::InSight &inSight, void (*drawCells)(Bench::Plain::Records &))
        : sight(inSight)
    {
        namespace Plain = Bench::Plain;
        auto *blocks = new QVBoxLayout(&window);
        blocks->setContentsMargins(0, 0, 0, 0);
        blocks->setSpacing(12);

        // The list is given no search hint here: its field says nothing until a page names it.
        blocks->addWidget(Plain::SearchRow(QString(), QString(), QStringLiteral("Refresh"), &window).row);

        QWidget *countRow = Plain::countRow(QStringLiteral("0"), &window);
        count = countRow->findChild<QLabel *>(QStringLiteral("listCount"));
        blocks->addWidget(countRow);

        faces = new QStackedWidget(&window);
        // What the page says while it lists nothing.
        auto *empty = new QWidget(faces);
        auto *emptyColumn = new QVBoxLayout(empty);
        emptyColumn->setContentsMargins(24, 24, 24, 24);
        emptyColumn->setSpacing(12);
        emptyColumn->addStretch(1);
        auto *emptyIcon = Plain::iconLabel(QStringLiteral("inbox"), QColor(0x60, 0x75, 0x90), 40, empty);
        emptyIcon->setMinimumWidth(0);
        emptyIcon->setMaximumWidth(QWIDGETSIZE_MAX);
        emptyIcon->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(emptyIcon);
        auto *emptyText = Plain::text(QStringLiteral("Nothing here yet."), 14, QFont::Medium, empty, "caption");
        emptyText->setWordWrap(true);
        emptyText->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(emptyText);
        emptyColumn->addStretch(1);
        faces->addWidget(empty);

        rows = new QWidget(faces);
        auto *column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        page.setSourceModel(&filter);
        auto *records = new Plain::Records(rows, Plain::headingFont(10, QFont::ExtraBold, 0.4));
        view = records;
        view->setAccessibleName(tableName);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->setModel(&page);
        drawCells(*records);
        column->addWidget(view, 1);
        pager = new Plain::Pager(rows);
        pager->setRows(0, 1, 50);
        pager->hide();
        column->addWidget(pager);
        column->addStretch(0);
        faces->addWidget(rows);
        faces->setCurrentWidget(empty);
        blocks->addWidget(faces, 1);
    }

    // The rows come: their count, the first page of them with its pager, in place of the
    // line saying there is nothing.
    void showRows(QAbstractItemModel &all)
    {
        filter.setSourceModel(&all);
        Bench::giveRowsAndColumns(*view, sight.rowHeight, sight.headingHeight, sight.columnWidths);
        const int listed = filter.rowCount();
        count->setText(QString::number(listed));
        pager->setRows(listed, 1, 50);
        pager->setVisible(listed > 0);
        faces->setCurrentWidget(listed > 0 ? rows : faces->widget(0));
    }
};

// The bare table over rows already read: a plain filter for the chip and a page window.
struct BareTable {
    QSortFilterProxyModel filter;
    Bench::PageWindow page;
    QTableView view;

    BareTable(QAbstractItemModel &rows, int chipColumn, const Bench::InSight &sight)
    {
        filter.setSourceModel(&rows);
        filter.setFilterKeyColumn(chipColumn);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        page.setSourceModel(&filter);
        view.setModel(&page);
        Bench::lookLike(view, sight);
    }
};

// One list through the scaffold and through a bare table. `chipColumn` and `chipPattern`
// (matched without regard to case) narrow the bare table the way the chip narrows the page;
// `setUpTable` gives the page's table the cells of the page that lists these rows.
// Both sides start each step from rows already read: the client from its records, the bare
// table from their texts, read before any timing.
template <typename Model, typename Rows>
void run(const char *name, std::function<Rows(int)> rows, std::function<Bench::Texts(int)> plainRows, void (*setUpTable)(RecordTableView *),
         void (*dress)(QStandardItemModel &), void (*drawPlain)(Bench::Plain::Records &), const QString &chip, int chipColumn,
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
    const Bench::Texts unchangedTexts = plainRows(0);
    const Bench::Texts changedTexts = plainRows(kChanged);
    // Both sides say the same of every row (the client's model read here, outside every
    // timing, only to check the bare side's texts).
    ok = Bench::sameTexts(name, textsOf(unchanged), unchangedTexts) && Bench::sameTexts(name, textsOf(changed), changedTexts) && ok;
    Bench::BareRows bareRows(unchangedTexts);
    dress(bareRows.model);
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
        Bench::runEvents();
    };
    // What the page shows of its table (which scrolls itself in the room the page leaves
    // it): the bare table is given that room and those rows. The plain page shows what the
    // client's does before either is timed.
    bool pictured = true;
    const Bench::InSight inView = [&] {
        ListPage page;
        Model model;
        setUpShown(page, model);
        const Bench::Plain::Frame clientFrame = Bench::Plain::frameOf(page, *page.table());
        Bench::finish();
        const Bench::InSight sight = Bench::inSightOf(*page.table());
        SamePage same(QString::fromLatin1(name), sight, drawPlain);
        same.window.resize(page.size());
        same.window.show();
        Bench::runEvents();
        same.showRows(bareRows.model);
        Bench::runEvents();
        const Bench::Plain::Frame plainFrame = Bench::Plain::frameOf(same.window, *same.view);
        Bench::finish();
        pictured = Bench::Plain::sameSight(name, clientFrame, plainFrame);
        return sight;
    }();
    if (!pictured) {
        ok = false;
        return;
    }
    Bench::printInSight(name, inView);

    // First page: the rows handed to a page shown without them yet, and the page drawn.
    Bench::StepRows firstRows, samePageRows;
    // The sides take turns round by round, so that a spell of load falls on all alike.
    const std::vector<double> first = Bench::mediansInTurn(kRounds, {
        [&] {
            ListPage page;
            Model model;
            setUp(page, model);
            page.show();
            Bench::runEvents();
            const double ms = timed([&] { fill(model, unchanged); }, page.table());
            firstRows.client.push_back(page.pages()->rowCount());
            samePageRows.client.push_back(firstRows.client.back());
            return ms;
        },
        [&] {
            SamePage same(QString::fromLatin1(name), inView, drawPlain);
            same.window.resize(1300, 900);
            same.window.show();
            Bench::runEvents();
            const double ms = timed([&] { same.showRows(bareRows.model); }, same.view);
            samePageRows.bare.push_back(same.page.rowCount());
            return ms;
        },
        [&] {
            QTableView view;
            Bench::lookLike(view, inView);
            view.show();
            Bench::runEvents();
            QSortFilterProxyModel filter;
            Bench::PageWindow window;
            const double ms = timed([&] {
                filter.setSourceModel(&bareRows.model);
                window.setSourceModel(&filter);
                view.setModel(&window);
                Bench::giveRowsAndColumns(view, inView.rowHeight, inView.headingHeight, inView.columnWidths);
            }, &view);
            firstRows.bare.push_back(window.rowCount());
            view.setModel(nullptr);
            return ms;
        },
    });
    ok = Bench::Plain::reportPage("first page", first[0], first[1], first[2], kStepAim) && ok;
    ok = firstRows.same("first page") && samePageRows.same("first page, the plain page") && ok;

    // Page change and chip on a page already shown.
    ListPage page;
    Model model;
    setUpShown(page, model);
    QWidget *table = page.table();
    BareTable bare(bareRows.model, chipColumn, inView);
    bare.view.show();
    Bench::runEvents();

    // The sides take turns round by round, here and in every step below.
    Bench::StepRows pageRows;
    int clientTurn = 0, bareTurn = 0;
    const std::vector<double> changes = Bench::mediansInTurn(kRounds, {
        [&] {
            const double ms = timed([&] { page.pages()->setRequestedPage(2 + clientTurn++ % 5); }, table);
            pageRows.client.push_back(page.pages()->rowCount());
            return ms;
        },
        [&] {
            const double ms = timed([&] { bare.page.setPage(2 + bareTurn++ % 5); }, &bare.view);
            pageRows.bare.push_back(bare.page.rowCount());
            return ms;
        },
    });
    const double pageChange = changes[0], bareChange = changes[1];
    ok = Bench::report("page change", pageChange, bareChange, kStepAim, "bare QTableView", 20) && ok;
    ok = pageRows.same("page change") && ok;

    // The chip brings both sides back to their first page.
    page.pages()->setRequestedPage(1);
    bare.page.setPage(1);
    Bench::StepRows chipRows, chipAll;
    const std::vector<double> chips = Bench::mediansInTurn(kRounds, {
        [&] {
            page.filter()->setChip(ListFilterProxy::allChip);
            const double ms = timed([&] { page.filter()->setChip(chip); }, table);
            chipRows.client.push_back(page.pages()->rowCount());
            chipAll.client.push_back(page.filter()->rowCount());
            return ms;
        },
        [&] {
            bare.filter.setFilterFixedString(QString());
            bare.page.setPage(1);
            const double ms = timed([&] {
                bare.filter.setFilterRegularExpression(chipPattern);
                bare.page.setPage(1);
            }, &bare.view);
            chipRows.bare.push_back(bare.page.rowCount());
            chipAll.bare.push_back(bare.filter.rowCount());
            return ms;
        },
    });
    const double pageChip = chips[0], bareChip = chips[1];
    ok = Bench::report("chip", pageChip, bareChip, kStepAim, "bare QTableView", 20) && ok;
    // A figure against a table showing other rows would mean nothing.
    ok = chipRows.same("chip") && chipAll.same("chip, every page") && ok;
    page.filter()->setChip(ListFilterProxy::allChip);
    bare.filter.setFilterFixedString(QString());
    bare.page.setPage(1);
    Bench::runEvents();

    // A reload of the same rows with a few changed, kept by key, against a plain table
    // model over the same rows that takes each reload as a reset.
    Bench::TextTable bareReloaded(unchangedTexts);
    BareTable bareReload(bareReloaded, chipColumn, inView);
    bareReload.view.show();
    Bench::runEvents();
    // Each side draws what its reload left to draw: a reset, the whole table; a reload kept
    // by key, the rows that changed. Drawn whole again on both sides, the figure is printed
    // beside it.
    const auto reloads = [&](bool whole, Bench::StepRows &shown) {
        bool clientFlip = false, bareFlip = false;
        const std::vector<double> times = Bench::mediansInTurn(kRounds, {
            [&] {
                clientFlip = !clientFlip;
                const Rows next = clientFlip ? changed : unchanged;
                const double ms = timed([&] { fill(model, next); }, table, whole);
                shown.client.push_back(page.pages()->rowCount());
                return ms;
            },
            [&] {
                bareFlip = !bareFlip;
                Bench::Texts next = bareFlip ? changedTexts : unchangedTexts;
                const double ms = timed([&] { bareReloaded.reset(std::move(next)); }, &bareReload.view, whole);
                shown.bare.push_back(bareReload.page.rowCount());
                return ms;
            },
        });
        const double reload = times[0], reset = times[1];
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
                                               [](int changed) { return plainReports(kRows, changed); }, &ReportsTableViews::setUpTable,
                                               &dressReports, &drawReports, QStringLiteral("approved"), ReportsTableModel::Status, QStringLiteral("^approved$"), ok);
    run<InvoicesTableModel, QList<InvoiceModel>>("Invoices", [](int changed) { return invoices(kRows, changed); },
                                                 [](int changed) { return plainInvoices(kRows, changed); }, &InvoicesViews::setUpTable,
                                                 &dressInvoices, &drawInvoices, QStringLiteral("paid"), InvoicesTableModel::Status, QStringLiteral("^paid$"), ok);
    return ok ? 0 : 1;
}
