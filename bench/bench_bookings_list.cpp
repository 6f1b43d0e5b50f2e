// The bookings page over 5,000 bookings, against a QStandardItemModel holding the same rows
// and texts, written by plain Qt from the server's answer before any timing, and paged 50
// rows at a time through a proxy. The first page drawn is judged against the same page in
// plain Qt (the search with its refresh, the status chips, the count with its view switch
// and "+" button, the table standing as tall as its 50 rows and the pager under it, in a
// column that scrolls as a whole), with a bare QTableView's figure beside it; a page change
// and a status chip are judged against the bare table. The bare table stands in the room the
// page's table has in sight, with rows as tall, and each side draws what is in sight of its
// table. Each figure is the median of several rounds, the sides taken in turn.
#include "models/BookingsTableModel.h"
#include "models/ListPageProxy.h"
#include "providers/BookingsListProvider.h"
#include "providers/StateRegistry.h"
#include "screens/bookings/AllBookingsScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/list/RecordTableView.h"

#include "LabFixture.h"

#include "BenchHarness.h"
#include "SamePage.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QLocale>
#include <QLineEdit>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kBookings = 5000;
constexpr int kRounds = 7;
// The page may take at most this multiple of the bare table's time for each step.
constexpr double kAim = 1.5;

QJsonArray bookings(int count)
{
    QJsonArray rows;
    const char *payments[] = {"paid", "partial", "unpaid", "due"};
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i},
                                {"booking_no", QStringLiteral("BK-2026-%1").arg(i, 5, 10, QLatin1Char('0'))},
                                {"patient_name", QStringLiteral("Patient %1").arg(i)},
                                {"patient_phone", "98765" + QString::number(10000 + i % 90000)},
                                {"doctor_name", i % 3 ? "Dr. Kavita Rao" : ""},
                                {"net_amount", 450},
                                {"due_amount", i % 4 ? 0 : 250},
                                {"payment_status", payments[i % 4]},
                                {"report_status", i % 2 ? "pending" : "approved"},
                                {"created_at", "2026-03-14T09:30:00"}});
    return rows;
}

// The words a plain table shows for a server key: "in_process" as "In Process".
QString titled(const QString &key)
{
    QStringList words = QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

// The rows as a plain table shows them, read from the server's answer: an empty number
// column, the booking number, the patient, the doctor (or "Self / Walk-in"), the net
// amount, the payment and report statuses and an empty actions column.
Bench::Texts bareTexts(const QJsonArray &answer)
{
    Bench::Texts texts;
    texts.reserve(answer.size());
    for (const QJsonValue &value : answer) {
        const QJsonObject b = value.toObject();
        const QString doctor = b.value(QLatin1String("doctor_name")).toString();
        texts << QStringList{QString(),
                             b.value(QLatin1String("booking_no")).toString(),
                             b.value(QLatin1String("patient_name")).toString(),
                             doctor.trimmed().isEmpty() ? QStringLiteral("Self / Walk-in") : doctor,
                             QStringLiteral("\u20B9") + QString::number(b.value(QLatin1String("net_amount")).toDouble(), 'f', 2),
                             titled(b.value(QLatin1String("payment_status")).toString()),
                             titled(b.value(QLatin1String("report_status")).toString()),
                             QString()};
    }
    return texts;
}

// The payment column and the chip's match in it.
constexpr int kPaymentColumn = 5;

// What a plain page shows under some cells, read from the server's answer as the texts are:
// the booking's time under its number, the phone under the name, and under the amount what
// is due (in red) or that it is paid (in green).
void addDetails(QStandardItemModel &model, const QJsonArray &answer)
{
    using Bench::Plain::DetailRole, Bench::Plain::DetailColourRole;
    for (int r = 0; r < answer.size(); ++r) {
        const QJsonObject b = answer[r].toObject();
        const QDateTime at = QDateTime::fromString(b.value(QLatin1String("created_at")).toString(), Qt::ISODate);
        const QTime time = at.time();
        model.item(r, 1)->setData(QStringLiteral("%1 %2 %3, %4:%5 %6")
                                      .arg(at.date().day(), 2, 10, QLatin1Char('0'))
                                      .arg(QLocale::c().monthName(at.date().month(), QLocale::ShortFormat))
                                      .arg(at.date().year())
                                      .arg(time.hour() % 12 == 0 ? 12 : time.hour() % 12)
                                      .arg(time.minute(), 2, 10, QLatin1Char('0'))
                                      .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")),
                                  DetailRole);
        const QString phone = b.value(QLatin1String("patient_phone")).toString().trimmed();
        model.item(r, 2)->setData(phone.isEmpty() ? QStringLiteral("No phone") : phone, DetailRole);
        const double due = b.value(QLatin1String("due_amount")).toDouble();
        model.item(r, 4)->setData(due > 0 ? QStringLiteral("Due: \u20B9") + QString::number(qRound(due)) : QStringLiteral("\u2713 Paid"),
                                  DetailRole);
        model.item(r, 4)->setData(due > 0 ? Bench::Plain::hue::red : Bench::Plain::hue::greenInk, DetailColourRole);
    }
}

// The bookings' cells in plain Qt, as the page draws them: the number; the booking number
// on a tag over its time; the patient's initial beside the name over the phone; the doctor
// after an icon; the amount over what is due; the two statuses as pills; the six actions.
void drawBookings(Bench::Plain::Records &view)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells, Plain::hue::white;
    auto *cells = new Cells(Plain::font(13, QFont::Medium), Plain::slate, &view);
    const QFont title = Plain::font(13, QFont::Bold), detail = Plain::font(12, QFont::Normal);
    const QFontMetrics titleMetrics(title), detailMetrics(detail);
    // A bold line and the line under it, centred in the room.
    const auto twoLines = [=](QPainter *p, const QRect &r, const QModelIndex &index) {
        const int block = titleMetrics.height() + 2 + detailMetrics.height();
        const QRect first(r.left(), r.center().y() - block / 2, r.width(), titleMetrics.height());
        Cells::line(p, first, title, Plain::ink, index.data().toString());
        const QVariant colour = index.data(Plain::DetailColourRole);
        Cells::line(p, QRect(r.left(), first.bottom() + 3, r.width(), detailMetrics.height()), detail,
                    colour.isValid() ? colour.value<QColor>() : Plain::muted, index.data(Plain::DetailRole).toString());
    };
    const auto inner = [](const QRect &cell) { return cell.adjusted(Cells::padding, 0, -Cells::padding, 0); };
    cells->setColumn(0, [=](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, inner(cell), Plain::font(13, QFont::Medium), Plain::slate, index.data().toString(), Qt::AlignCenter);
    });
    cells->setColumn(1, [=](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QRect r = inner(cell);
        p->setRenderHint(QPainter::Antialiasing);
        const int top = r.center().y() - (titleMetrics.height() + 4 + detailMetrics.height()) / 2;
        const QFont tagFont = Plain::font(12, QFont::Bold);
        const QFontMetrics tagMetrics(tagFont);
        const QString tag = tagMetrics.elidedText(index.data().toString(), Qt::ElideRight, r.width() - 12);
        const QRect tagBox(r.left(), top, std::min(r.width(), tagMetrics.horizontalAdvance(tag) + 12), titleMetrics.height());
        QPainterPath path;
        path.addRoundedRect(tagBox, 4, 4);
        p->fillPath(path, Plain::hue::blueTint);
        p->setFont(tagFont);
        p->setPen(Plain::hue::blueInk);
        p->drawText(tagBox, Qt::AlignCenter, tag);
        p->drawPixmap(QRect(r.left(), tagBox.bottom() + 5, 12, 12), Plain::icon(QStringLiteral("schedule"), Plain::muted, 12));
        Cells::line(p, QRect(r.left() + 16, tagBox.bottom() + 4, r.width() - 16, detailMetrics.height()), detail, Plain::muted,
                    index.data(Plain::DetailRole).toString());
    });
    cells->setColumn(2, [=](QPainter *p, const QRect &cell, const QModelIndex &index) {
        QRect r = inner(cell);
        p->setRenderHint(QPainter::Antialiasing);
        const QRect circle(r.left(), r.center().y() - 15, 30, 30);
        Plain::initial(p, circle, index.data().toString(), Plain::hue::violetSoft, Plain::violet, 13);
        r.setLeft(circle.right() + 8);
        twoLines(p, r, index);
    });
    cells->setColumn(3, [=](QPainter *p, const QRect &cell, const QModelIndex &index) {
        QRect r = inner(cell);
        p->setRenderHint(QPainter::Antialiasing);
        const QRect mark(r.left(), r.center().y() - 8, 16, 16);
        p->drawPixmap(mark, Plain::icon(QStringLiteral("medical_services"), Plain::hue::teal, 16));
        r.setLeft(mark.right() + 6);
        Cells::line(p, r, Plain::font(13, QFont::Medium), Plain::slate, index.data().toString());
    });
    cells->setColumn(4, [=](QPainter *p, const QRect &cell, const QModelIndex &index) {
        p->setRenderHint(QPainter::Antialiasing);
        twoLines(p, inner(cell), index);
    });
    // A status's colours by its word.
    const auto statusPill = [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QString word = index.data().toString();
        const bool good = word == QLatin1String("Paid") || word == QLatin1String("Approved");
        const bool partly = word == QLatin1String("Partial") || word == QLatin1String("Pending");
        Plain::pill(p, cell, word, Plain::font(10, QFont::ExtraBold),
                    good ? Plain::hue::greenWash : partly ? Plain::hue::amberSoft : Plain::hue::redSoft,
                    good ? Plain::hue::greenInk : partly ? Plain::hue::amberText : Plain::hue::red);
    };
    cells->setColumn(5, statusPill);
    cells->setColumn(6, statusPill);
    cells->setColumn(7, [](QPainter *p, const QRect &cell, const QModelIndex &) {
        Plain::actionButtons(p, cell,
                             {{QStringLiteral("visibility"), Plain::slate},
                              {QStringLiteral("description"), Plain::hue::blueInk},
                              {QStringLiteral("receipt_long"), Plain::hue::blueInk},
                              {QStringLiteral("currency_rupee"), Plain::hue::greenInk},
                              {QStringLiteral("chat"), Plain::hue::greenInk},
                              {QStringLiteral("mail"), Plain::hue::amberText}});
    });
    view.setItemDelegate(cells);
}

// The bare table over the same rows and columns, the same texts, made before any timing,
// in the room the page's table has in sight.
struct Baseline {
    QSortFilterProxyModel filter;
    Bench::PageWindow page;
    QTableView view;

    Baseline(QStandardItemModel &model, const Bench::InSight &sight)
    {
        filter.setSourceModel(&model);
        filter.setFilterKeyColumn(kPaymentColumn);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        page.setSourceModel(&filter);
        view.setModel(&page);
        Bench::lookLike(view, sight);
    }
};

// The page in plain Qt over the same rows: the search and its refresh, the status chips, the
// count with its view switch and "+" button, the table as tall as its 50 rows and the pager,
// in a column that scrolls as a whole, as the client's page stands at the same width. The
// rows go through the chips' filter and the pager's window, as the bare table's do.
struct SamePage {
    QWidget window;
    QSortFilterProxyModel filter;
    Bench::PageWindow page;
    QTableView *view = nullptr;

    SamePage(QStandardItemModel &model, const Bench::InSight &sight)
    {
        namespace Plain = Bench::Plain;
        const Plain::Column column(&window, QMargins(32, 12, 32, 12), 12, Plain::Column::Scrolling::listPage);
        column.column->setMaximumWidth(1400);
        column.blocks->addWidget(Plain::SearchRow(QStringLiteral("Search by Booking #, Patient name or phone..."),
                                                  QStringLiteral("Search bookings"), QStringLiteral("Refresh"), column.column)
                                     .row);
        const QString all = QStringLiteral("All (%1)").arg(model.rowCount());
        column.blocks->addWidget(Plain::chips({all, QStringLiteral("Paid"), QStringLiteral("Partial Due"), QStringLiteral("Unpaid"),
                                               QStringLiteral("Reports Approved"), QStringLiteral("Reports Pending")},
                                              all, QStringLiteral("Booking status"), column.column));

        filter.setSourceModel(&model);
        filter.setFilterKeyColumn(kPaymentColumn);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        page.setSourceModel(&filter);
        const int shown = filter.rowCount();
        column.blocks->addWidget(Plain::countRow(QStringLiteral("%1 %2").arg(shown).arg(shown == 1 ? "Booking" : "Bookings"),
                                                 column.column,
                                                 {Plain::addButton(QStringLiteral("addBookingButton"), QStringLiteral("New Booking"),
                                                                   QStringLiteral("add_circle"), 28)}));

        auto *list = new QWidget(column.column);
        auto *listBlocks = new QVBoxLayout(list);
        listBlocks->setContentsMargins(0, 0, 0, 0);
        listBlocks->setSpacing(8);
        auto *records = new Plain::Records(list, Plain::headingFont(11, QFont::ExtraBold, 0.4));
        view = records;
        view->setAccessibleName(QStringLiteral("All Bookings"));
        page.setNumberedColumn(0);
        view->setModel(&page);
        drawBookings(*records);
        Plain::standAllRows(*view, sight);
        listBlocks->addWidget(view);
        listBlocks->addWidget(Plain::firstPager(shown, list));
        column.blocks->addWidget(list);
        column.blocks->addStretch(1);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    {
        LabFixture lab;
        lab.signIn();
        const QJsonObject answer{{"success", true}, {"data", bookings(kBookings)}};
        lab.server().onJson("GET", "/api/pathology/bookings", 200, answer);
        BookingsListProvider &provider = StateRegistry::instance().bookingsList();
        QCoro::waitFor(provider.fetchBookings());
        const QList<BookingModel> rows = provider.rows();
        std::printf("bookings page over %lld bookings, medians of %d rounds taken in turn\n", qlonglong(rows.size()), kRounds);
        if (rows.size() != kBookings) {
            std::printf("the list did not load\n");
            return 1;
        }
        const Bench::Texts texts = bareTexts(answer.value(QLatin1String("data")).toArray());
        // Both sides say the same of every row (the client's model read here, outside every
        // timing, only to check the bare side's texts).
        {
            BookingsTableModel shown;
            shown.setRows(rows);
            ok = Bench::sameTexts("bookings", Bench::textsOf(shown), texts) && ok;
        }
        Bench::BareRows bareRows(texts);
        // The plain page's headings and the lines under some cells.
        Bench::Plain::setHeadings(bareRows.model,
                                  {QStringLiteral("#"), QStringLiteral("BOOKING #"), QStringLiteral("PATIENT DETAILS"), QStringLiteral("DOCTOR"),
                                   QStringLiteral("BILLING AMOUNT"), QStringLiteral("PAYMENT"), QStringLiteral("REPORT"), QStringLiteral("ACTIONS")},
                                  {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                   Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter,
                                   Qt::AlignCenter});
        addDetails(bareRows.model, answer.value(QLatin1String("data")).toArray());
        // The page reloads when shown; those reloads bring the same bookings, as a server
        // would, so that every round shows the page as a good load leaves it (a failed one
        // would add its notice to the client's page alone).
        const std::shared_ptr<QSemaphore> reloadHeld = lab.server().onJsonHeld("GET", "/api/pathology/bookings", 200, answer);
        // The page loads the bookings again when shown; that load is answered and ends outside
        // the timing. With the sides taken in turn, every round starts settled and finishes
        // its own late work within its time (Bench::finish), so that nothing of one side's
        // round lands in the other's.
        const auto settled = [&] { Bench::settleHeld(*reloadHeld, [&] { return provider.isLoading(); }); };

        // What the page shows of its table, from a page shown once and settled: the bare table
        // is given that room and those rows. Every round of either side then starts from
        // that one state, the bookings loaded and a bookings page shown once before: the first
        // page a process shows pays alone for what every later one reuses (glyphs, icons,
        // style rules), nearly four times a later page's instructions.
        Bench::InSight sight;
        {
            AllBookingsScreen shown(provider);
            shown.resize(1300, 800);
            shown.show();
            Bench::draw(&shown);
            const auto &table = *shown.findChild<RecordTableView *>(QStringLiteral("bookingsTable"));
            const Bench::Plain::Frame clientFrame = Bench::Plain::frameOf(shown, table);
            settled();
            Bench::finish();
            sight = Bench::inSightOf(table);
            // The plain page shows what the client's does before either is timed.
            SamePage same(bareRows.model, sight);
            Bench::Plain::showAt(same.window, {1300, 800});
            const Bench::Plain::Frame plainFrame = Bench::Plain::frameOf(same.window, *same.view);
            Bench::finish();
            if (!Bench::Plain::sameSight("bookings", clientFrame, plainFrame))
                return 1;
        }
        Bench::printInSight("the bookings table", sight);

        // First page drawn: the page made and shown over rows already loaded.
        Bench::StepRows firstRows, plainRows;
        const std::vector<double> first = Bench::mediansInTurn(kRounds, {
            [&] {
                settled();
                std::optional<AllBookingsScreen> screen;
                const double ms = Bench::timed([&] {
                    screen.emplace(provider);
                    screen->resize(1300, 800);
                    screen->show();
                    Bench::draw(&*screen);
                });
                firstRows.client.push_back(screen->pageModel()->rowCount());
                plainRows.client.push_back(firstRows.client.back());
                return ms;
            },
            [&] {
                settled();
                return Bench::Plain::timedFirstPage<SamePage>(
                    {1300, 800}, [&](SamePage &same) { plainRows.bare.push_back(same.page.rowCount()); }, bareRows.model, sight);
            },
            [&] {
                settled();
                std::optional<Baseline> bare;
                const double ms = Bench::timed([&] {
                    bare.emplace(bareRows.model, sight);
                    bare->view.show();
                    Bench::draw(&bare->view);
                });
                firstRows.bare.push_back(bare->page.rowCount());
                return ms;
            },
        });
        ok = Bench::Plain::reportPage("first page drawn", first[0], first[1], first[2], kAim) && ok;
        ok = firstRows.same("first page drawn") && plainRows.same("first page drawn, plain page") && ok;

        AllBookingsScreen screen(provider);
        screen.resize(1300, 800);
        screen.show();
        Bench::draw(&screen);
        settled();
        // After the first page, the table itself is drawn on both sides: the rows of the page
        // in sight, as the bare table is.
        auto *list = screen.findChild<RecordTableView *>(QStringLiteral("bookingsTable"));
        if (!list) {
            std::printf("the page has no table\n");
            return 1;
        }
        Baseline bare(bareRows.model, Bench::inSightOf(*list));
        bare.view.show();
        Bench::draw(&bare.view);
        Bench::StepRows pageRows;
        int clientPageShown = 1, barePageShown = 1;
        const std::vector<double> pageTimes = Bench::mediansInTurn(kRounds, {
            [&] {
                settled();
                clientPageShown = clientPageShown % 90 + 1;
                const double ms = Bench::timedToFrame(list, [&] {
                    screen.pageModel()->setRequestedPage(clientPageShown);
                });
                pageRows.client.push_back(screen.pageModel()->rowCount());
                return ms;
            },
            [&] {
                settled();
                barePageShown = barePageShown % 90 + 1;
                const double ms = Bench::timedToFrame(&bare.view, [&] {
                    bare.page.setPage(barePageShown);
                });
                pageRows.bare.push_back(bare.page.rowCount());
                return ms;
            },
        });
        const double clientPage = pageTimes[0], barePage = pageTimes[1];
        ok = Bench::report("page change", clientPage, barePage, kAim, "bare QTableView", 22) && ok;
        ok = pageRows.same("page change") && ok;

        // The chip brings both sides back to their first page.
        screen.pageModel()->setRequestedPage(1);
        bare.page.setPage(1);
        const QStringList chips{"unpaid", "paid", "partial", "all"};
        // What the payment column says for the rows each chip keeps ("unpaid" keeps the rows
        // with an amount due too).
        const QHash<QString, QString> bareChips{{"unpaid", "^(unpaid|due)$"}, {"paid", "^paid$"}, {"partial", "^partial$"}, {"all", ""}};
        // Each side shows the rows of each chip, on the page and on every page: a figure
        // against other rows would mean nothing.
        Bench::StepRows chipRows, chipAll;
        int clientChipAt = 0, bareChipAt = 0;
        const std::vector<double> chipTimes = Bench::mediansInTurn(kRounds, {
            [&] {
                settled();
                const QString value = chips[clientChipAt++ % chips.size()];
                auto *button = screen.findChild<QRadioButton *>("statusChip_" + value);
                const double ms = Bench::timedToFrame(list, [&] {
                    button->click();
                });
                chipRows.client.push_back(screen.pageModel()->rowCount());
                chipAll.client.push_back(screen.pageModel()->filteredCount());
                return ms;
            },
            [&] {
                settled();
                const QString value = chips[bareChipAt++ % chips.size()];
                const double ms = Bench::timedToFrame(&bare.view, [&] {
                    bare.filter.setFilterRegularExpression(bareChips.value(value));
                    bare.page.setPage(1);
                });
                chipRows.bare.push_back(bare.page.rowCount());
                chipAll.bare.push_back(bare.filter.rowCount());
                return ms;
            },
        });
        const double clientChip = chipTimes[0], bareChip = chipTimes[1];
        ok = Bench::report("chip filter", clientChip, bareChip, kAim, "bare QTableView", 22) && ok;
        ok = chipRows.same("chip filter") && ok;
        ok = chipAll.same("chip filter, every page") && ok;
    }
    StateRegistry::resetInstance();
    return ok ? 0 : 1;
}
