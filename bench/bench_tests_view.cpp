// The tests view of the test management page over 10,000 tests. Its first page drawn is
// judged against the same page in plain Qt (the filter bar with its search, drop-downs and
// buttons, and the list's panel with its count, "Select page" and display switch, the table
// as tall as its 50 rows and its pager, in a column that scrolls as a whole), the bare
// table's figure beside it. The other figures are against a bare QTableView over a
// QStandardItemModel with a plain search proxy and a page proxy doing the same: a
// server-filter change from its answer's arrival to drawn, a client filter keystroke drawn
// (also over 20,000 tests, where the view's frame must come within one). The bare table,
// its rows read by plain Qt from the server's answer, stands in the room the view's table
// has in sight with rows of the same height, so both show the same rows in the same room
// (each side drawing what is in sight of its table), and each step checks that they do. The
// export of the same tests and the import of that text, against writing and reading the same
// CSV with a plain QTextStream loop. Each figure is the median of several rounds, the sides
// taken in turn.
#include "app/PageTable.h"
#include "models/ListPageProxy.h"
#include "models/TestCatalogCsv.h"
#include "models/TestsTableModel.h"
#include "providers/TestManagementState.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/testmanagement/TestsView.h"
#include "services/ApiService.h"
#include "services/api/ApiRequest.h"
#include "widgets/AppStyle.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include "LabFixture.h"

#include "BenchHarness.h"
#include "SamePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrlQuery>
#include <QEventLoop>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr int kTests = 10000;
constexpr int kManyTests = 20000;
constexpr int kRounds = 7;
constexpr double kAim = 1.5;
// A keystroke must be answered within one frame.
constexpr double kKeystrokeMs = 16.0;
// The test master the server filter asks for.
constexpr int kDepartment = 2;

int departmentOf(int test) { return 1 + test % 5; }

// The tests the server answers: all `count`, or only those of `department`, as a server
// that filters does.
QJsonArray tests(int count, std::optional<int> department = std::nullopt)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        if (!department || departmentOf(i) == *department)
            rows.append(QJsonObject{{"id", i},
                                    {"name", QStringLiteral("Test parameter %1").arg(i)},
                                    {"short_name", QStringLiteral("T%1").arg(i)},
                                    {"price", 100 + i % 500},
                                    {"unit", "mg/dL"},
                                    {"normal_range", "70 - 110"},
                                    {"test_method", i % 2 ? "Enzymatic" : ""},
                                    {"department_id", departmentOf(i)},
                                    {"department", QJsonObject{{"id", departmentOf(i)}, {"name", QStringLiteral("Master %1").arg(departmentOf(i))}}},
                                    {"notes", "Fasting, \"preferred\""}});
    return rows;
}

// The bare table: the same rows and texts, the same search over the name column (which
// holds the short name too), 50 rows to a page as the view shows them, in a table of the
// view's table's size with rows as tall as its rows.
struct Baseline {
    QStandardItemModel model;
    Bench::ColumnSearch search{{TestsTableModel::Name}};
    Bench::PageWindow page{ListPageProxy::defaultPageSize};
    QTableView view;

    // One row of the table: its number, the name with the short name, the test master
    // (upper case, or "GENERAL" without one) and the method (a dash without one).
    void append(int r, const QString &name, const QString &shortName, const std::optional<QString> &master, const QString &method)
    {
        model.appendRow({new QStandardItem(), new QStandardItem(QString::number(r + 1)),
                         new QStandardItem(name + QStringLiteral(" (") + shortName + QLatin1Char(')')),
                         new QStandardItem(master ? master->toUpper() : QStringLiteral("GENERAL")),
                         new QStandardItem(QStringLiteral("\u2013")), new QStandardItem(method.isEmpty() ? QStringLiteral("\u2013") : method),
                         new QStandardItem()});
    }
    void clear()
    {
        model.clear();
        model.setColumnCount(TestsTableModel::ColumnCount);
    }
    // The rows of an answer's JSON, read with QJsonDocument.
    void fill(const QByteArray &body)
    {
        clear();
        const QJsonArray rows = QJsonDocument::fromJson(body).object().value(QLatin1String("data")).toArray();
        for (int r = 0; r < rows.size(); ++r) {
            const QJsonObject t = rows[r].toObject();
            const QJsonValue master = t.value(QLatin1String("department")).toObject().value(QLatin1String("name"));
            append(r, t.value(QLatin1String("name")).toString(), t.value(QLatin1String("short_name")).toString(),
                   master.isString() ? std::optional<QString>(master.toString()) : std::nullopt, t.value(QLatin1String("test_method")).toString());
        }
    }
    // The rows of an answer, made, not yet shown.
    explicit Baseline(const QByteArray &body) { fill(body); }
    // The table over the rows, searched and paged, in the room the view's table has in sight.
    void show(const Bench::InSight &sight)
    {
        search.setSourceModel(&model);
        page.setSourceModel(&search);
        view.setModel(&page);
        Bench::lookLike(view, sight);
    }
};

using Bench::rowsInSight;

// The tests' cells in plain Qt, as the tests view draws them: the tick box, the number, the
// name in the accent, the test master in blue, the profile in green, the method, and the
// edit and delete actions.
void drawTests(Bench::Plain::Records &view)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells;
    auto *cells = new Cells(Plain::font(13, QFont::Normal), Plain::slate, &view);
    cells->setTicks(0);
    cells->setColumn(1, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Medium), Plain::slate, index.data().toString());
    });
    cells->setColumn(2, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        // The name on the row's middle line, by its baseline.
        const QRect r = Plain::inner(cell);
        const QFont name = Plain::font(13, QFont::Bold);
        const QFontMetrics fm(name);
        p->setFont(name);
        p->setPen(Plain::hue::tealInk);
        p->drawText(r.left(), r.top() + (r.height() + fm.ascent() - fm.descent()) / 2,
                    fm.elidedText(index.data().toString() + QLatin1Char(' '), Qt::ElideRight, r.width()));
    });
    cells->setColumn(3, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QRect r = Plain::inner(cell);
        const QFont master = Plain::font(12, QFont::Bold);
        const int height = QFontMetrics(master).height();
        Cells::line(p, QRect(r.left(), r.center().y() - height / 2, r.width(), height), master, Plain::hue::blueInk, index.data().toString());
    });
    cells->setColumn(4, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(12, QFont::DemiBold), Plain::hue::greenInk, index.data().toString());
    });
    cells->setColumn(6, [](QPainter *p, const QRect &cell, const QModelIndex &) {
        Plain::actionButtons(p, cell, {{QStringLiteral("notes"), Plain::hue::greenInk}, {QStringLiteral("delete"), Plain::hue::red}});
    });
    view.setItemDelegate(cells);
}

// The tests view in plain Qt over the same rows, searched and paged as the bare table's: the
// filter bar (the search, the three drop-downs, Filter and Reset, and the add, download and
// upload buttons under them), and the list's panel with its count, "Select page" and the
// display switch over the table, as tall as its 50 rows, and its pager, in a column that
// scrolls as a whole.
struct SamePage {
    QWidget window;
    // The search looks in the name column (after the tick and the number), which holds the
    // short name too; fifty rows to a page.
    static constexpr int nameColumn = 2, pageSize = 50;
    Bench::ColumnSearch search{{nameColumn}};
    Bench::PageWindow page{pageSize};
    QTableView *view = nullptr;

    SamePage(QStandardItemModel &model, const Bench::InSight &sight)
    {
        namespace Plain = Bench::Plain;
        const QColor teal(0x0B, 0x81, 0x77), slate = Plain::slate, muted = Plain::muted;
        const QColor successInk(0x15, 0x80, 0x3D), blueInk(0x1D, 0x4E, 0xD8);

        // The column scrolls up and down only, its scroll bar's room kept whether or not there
        // is anything to scroll.
        auto *whole = new QVBoxLayout(&window);
        whole->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(&window);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setProperty("surface", QStringLiteral("clear"));
        scroll->viewport()->setAutoFillBackground(false);
        whole->addWidget(scroll);
        auto *column = new QWidget();
        auto *blocks = new QVBoxLayout(column);
        blocks->setContentsMargins(20, 16, 20, 20);
        blocks->setSpacing(12);
        scroll->setWidget(column);

        const auto button = [](const QString &words, const char *look, QWidget *parent, const QString &iconName = QString(),
                               const QColor &colour = Qt::white) {
            auto *b = iconName.isEmpty() ? new QPushButton(words, parent) : new QPushButton(QIcon(Plain::icon(iconName, colour, 16)), words, parent);
            b->setProperty("tm", QLatin1String(look));
            b->setAccessibleName(words);
            return b;
        };

        // The filters: each field under its label, Filter and Reset after them, and the
        // page's own buttons on a line under them at the right.
        auto *bar = new QFrame(column);
        bar->setProperty("tm", QStringLiteral("panel"));
        auto *grid = new QGridLayout(bar);
        grid->setContentsMargins(14, 12, 14, 12);
        grid->setHorizontalSpacing(10);
        const auto labelled = [&](const QString &label, QWidget *field, int at, int span) {
            auto *words = Plain::text(label, 13, QFont::DemiBold, bar, "label");
            words->setBuddy(field);
            field->setAccessibleName(label);
            grid->addWidget(words, 0, at, 1, span);
            grid->addWidget(field, 1, at, 1, span);
        };
        auto *searchField = new QLineEdit(bar);
        searchField->setPlaceholderText(QStringLiteral("Search by name, code..."));
        searchField->setClearButtonEnabled(true);
        searchField->addAction(QIcon(Plain::icon(QStringLiteral("search"), muted, 16)), QLineEdit::LeadingPosition);
        labelled(QStringLiteral("Search Test Name / Code"), searchField, 0, 3);
        int at = 3;
        for (const auto &[label, all] : {std::pair{QStringLiteral("Filter by Test Master"), QStringLiteral("All Test Masters")},
                                         std::pair{QStringLiteral("Filter by Test Profile"), QStringLiteral("All Test Profiles")},
                                         std::pair{QStringLiteral("Sample Type"), QStringLiteral("All Sample Types")}}) {
            // The server lists no test masters, profiles or sample types: each offers only "All".
            auto *choices = new QComboBox(bar);
            choices->addItem(all);
            choices->setMinimumContentsLength(10);
            labelled(label, choices, at, 2);
            at += 2;
        }
        grid->addWidget(button(QStringLiteral("Filter"), "accent", bar), 1, 9);
        grid->addWidget(button(QStringLiteral("Reset"), "outline", bar, QStringLiteral("refresh"), slate), 1, 10);
        for (int c = 0; c < 9; ++c)
            grid->setColumnStretch(c, 1);
        auto *actions = new QHBoxLayout;
        actions->setSpacing(10);
        actions->addStretch(1);
        for (QPushButton *b : {button(QStringLiteral("Add Test Parameter"), "accent", bar, QStringLiteral("add_circle")),
                               button(QStringLiteral("Download Excel"), "success", bar, QStringLiteral("download"), successInk),
                               button(QStringLiteral("Upload Excel"), "info", bar, QStringLiteral("cloud_upload"), blueInk)}) {
            b->setFixedHeight(38);
            actions->addWidget(b);
        }
        grid->addLayout(actions, 2, 0, 1, 11);
        blocks->addWidget(bar);

        // The list's panel: the count with "Select page" and the display switch, the table
        // and the pager.
        auto *panel = new QFrame(column);
        panel->setProperty("tm", QStringLiteral("panel"));
        auto *panelColumn = new QVBoxLayout(panel);
        panelColumn->setContentsMargins(12, 10, 12, 10);
        panelColumn->setSpacing(12);
        auto *countRow = new QHBoxLayout;
        const int tests = int(model.rowCount());
        countRow->addWidget(Plain::text(QStringLiteral("Individual Diagnostic Tests & Parameters (Total: %1)").arg(tests), 15, QFont::Bold,
                                        panel, "title", QStringLiteral("listCount")),
                            1);
        auto *selectPage = new QCheckBox(QStringLiteral("Select page"), panel);
        selectPage->setAccessibleName(selectPage->text());
        countRow->addWidget(selectPage, 0, Qt::AlignVCenter);
        auto *tools = new QHBoxLayout;
        tools->setSpacing(4);
        auto *display = new QToolButton(panel);
        display->setProperty("tm", QStringLiteral("icon"));
        display->setIcon(QIcon(Plain::icon(QStringLiteral("grid_view"), teal, 16)));
        display->setToolTip(QStringLiteral("Switch to Card View"));
        display->setAccessibleName(display->toolTip());
        tools->addWidget(display);
        countRow->addLayout(tools);
        panelColumn->addLayout(countRow);

        auto *rows = new QWidget(panel);
        auto *rowsColumn = new QVBoxLayout(rows);
        rowsColumn->setContentsMargins(0, 0, 0, 0);
        rowsColumn->setSpacing(8);
        search.setSourceModel(&model);
        page.setSourceModel(&search);
        auto *records = new Plain::Records(rows, Plain::font(11, QFont::Bold), Plain::hue::headingStrong);
        view = records;
        view->setAccessibleName(QStringLiteral("Diagnostic tests"));
        view->setModel(&page);
        drawTests(*records);
        Plain::standAllRows(*view, sight);
        rowsColumn->addWidget(view);
        QWidget *pager = Plain::firstPager(tests, rows, pageSize);
        // The page's floating add button stands over the pager's right end.
        pager->setContentsMargins(0, 0, 64, 0);
        rowsColumn->addWidget(pager);
        rowsColumn->addStretch(1);
        panelColumn->addWidget(rows, 1);
        blocks->addWidget(panel, 1);
    }
};

// Both sides show the same rows: as many in all, on the page and in sight, and the same
// texts in every cell of the page but the row's number (the view numbers the rows a search
// lets through from 1, the bare table keeps each row's number in the whole list).
bool sameRowsShown(const char *what, const TestsView &client, const Baseline &bare)
{
    const ListPage &list = *client.list();
    const auto unnumbered = [](Bench::Texts texts) {
        for (QStringList &row : texts)
            row[TestsTableModel::Position].clear();
        return texts;
    };
    return Bench::sameRows(what, list.pages()->filteredCount(), bare.search.rowCount())
           && Bench::sameRows(what, list.pages()->rowCount(), bare.page.rowCount())
           && Bench::sameRows(what, rowsInSight(*list.table()), rowsInSight(bare.view))
           && Bench::sameTexts(what, unnumbered(Bench::textsOf(*list.pages())), unnumbered(Bench::textsOf(bare.page)));
}

// The JSON bodies of the tests route, made once: the server answers from them.
struct TestsRoute {
    QHash<QString, QByteArray> bodies;
    QAtomicInt count = kTests;

    static QString keyOf(int count, std::optional<int> department)
    {
        return QStringLiteral("%1/%2").arg(count).arg(department.value_or(0));
    }
    void add(int count, std::optional<int> department)
    {
        bodies.insert(keyOf(count, department),
                      QJsonDocument(QJsonObject{{"success", true}, {"data", tests(count, department)}}).toJson(QJsonDocument::Compact));
    }
    FakeResponse answer(const RecordedRequest &request) const
    {
        const QString asked = request.queryItems().queryItemValue(QStringLiteral("department_id"));
        const std::optional<int> department = asked.isEmpty() ? std::nullopt : std::optional<int>(asked.toInt());
        return FakeResponse::raw(200, bodies.value(keyOf(count.loadRelaxed(), department)), "application/json");
    }
};

QString plainExport(const QList<TestModel> &rows)
{
    QString out;
    QTextStream stream(&out);
    stream << "Test Master (Department),Test Profile,Test Name,Short Name,Print Heading,Code,Cost,Unit,"
              "Default Value,Normal Range,Min Range,Max Range,Test Method,Widal Test (Yes/No),"
              "Notes Comments,Interpretation\n";
    for (const TestModel &t : rows) {
        const QString cells[] = {t.departmentName.value_or(QString()), t.testPackageName.value_or(QString()), t.name, t.shortName,
                                 t.printHeading.value_or(QString()), t.shortName};
        for (const QString &c : cells)
            stream << '"' << QString(c).replace(QLatin1Char('"'), QLatin1String("\"\"")) << "\",";
        if (t.price.known())
            stream << QString::number(t.price.paise() / 100.0, 'f', 2);
        const QString rest[] = {t.unit.value_or(QString()), t.defaultValue.value_or(QString()), t.normalRange.value_or(QString()),
                                t.minRange.value_or(QString()), t.maxRange.value_or(QString()), t.testMethod.value_or(QString()),
                                t.isWidal ? QStringLiteral("Yes") : QStringLiteral("No"), t.notes.value_or(QString()),
                                t.interpretation.value_or(QString())};
        for (const QString &c : rest)
            stream << ",\"" << QString(c).replace(QLatin1Char('"'), QLatin1String("\"\"")) << '"';
        stream << '\n';
    }
    stream.flush();
    return out;
}

// The cells of one CSV line as a plain loop reads them: split at the commas outside quotes,
// a doubled quote inside quotes read as one, spaces around a cell dropped.
QStringList plainCells(QStringView line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell.trimmed();
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell.trimmed();
    return cells;
}

// The same fields read with a plain loop: a line each, the heading skipped, the cells as
// plainCells reads them. Answers the rows and the notes of the last.
struct PlainImport {
    qsizetype rows = 0;
    QString lastNotes;
};
PlainImport plainImport(QString text)
{
    // The fields an import keeps of a line.
    struct Row {
        QString department, profile, name, shortName, code, priceText;
        double price;
        QString unit, normalRange;
    };
    QTextStream stream(&text);
    QList<Row> rows;
    QString line;
    bool heading = true;
    while (stream.readLineInto(&line)) {
        if (std::exchange(heading, false) || line.trimmed().isEmpty())
            continue;
        const QStringList cells = plainCells(line);
        if (cells.size() < 15)
            continue;
        Row row{cells[0], cells[1], cells[2], cells[3], cells[5], cells[6], cells[6].toDouble(), cells[7], cells[9]};
        rows.append(row);
        if (stream.atEnd())
            return {rows.size(), cells[14]};
    }
    return {rows.size(), QString()};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    {
        LabFixture lab;
        lab.signIn();
        ApiLimits::defaultMs = 120000;
        TestsRoute route;
        route.add(kTests, std::nullopt);
        route.add(kTests, kDepartment);
        route.add(kManyTests, std::nullopt);
        lab.server().onHandler("GET", "/api/pathology/tests", [&route](const RecordedRequest &request) { return route.answer(request); });
        for (const char *path : {"/api/pathology/test-packages", "/api/pathology/sample-types", "/api/pathology/calculations",
                                 "/api/pathology/departments"})
            lab.server().onJson("GET", path, 200, QJsonObject{{"success", true}, {"data", QJsonArray()}});

        // The screen's header names its view by the page table.
        PageTable::install(mainFramePages());
        TestManagementScreen screen(new TestManagementState(), 2);
        screen.resize(1300, 800);
        screen.show();
        while (screen.state().isLoading())
            Bench::runEvents(QEventLoop::AllEvents, 20);
        const QList<TestModel> rows = screen.state().tests();
        std::printf("tests view over %lld tests, medians of %d rounds\n", qlonglong(rows.size()), kRounds);
        if (rows.size() != kTests) {
            std::printf("the list did not load\n");
            return 1;
        }

        // The view the later steps act on; what its table has in sight is the bare table's room.
        TestsView view(screen);
        view.resize(1300, 800);
        view.show();
        Bench::draw(&view);
        RecordTableView *table = view.list()->table();
        const Bench::Plain::Frame clientFrame = Bench::Plain::frameOf(view, *table);
        Bench::finish();
        const Bench::InSight sight = Bench::inSightOf(*table);
        Bench::printInSight("the tests table", sight);
        const QByteArray allTests = route.bodies.value(TestsRoute::keyOf(kTests, std::nullopt));
        Baseline bare(allTests);
        bare.show(sight);
        bare.view.show();
        Bench::draw(&bare.view);
        std::printf("a table of %dx%d, %d rows in sight\n", table->width(), table->height(), rowsInSight(*table));
        ok = sameRowsShown("first page", view, bare) && ok;

        // The plain page shows what the view does before either is timed; its rows are read
        // once, as the view's are held by the page's state before it shows.
        Baseline plainRows(allTests);
        Bench::Plain::setHeadings(plainRows.model, {QString(), QStringLiteral("#"), QStringLiteral("Test Name"), QStringLiteral("Test Master"),
                                                    QStringLiteral("Test Profile"), QStringLiteral("Method"), QStringLiteral("Actions")});
        {
            SamePage same(plainRows.model, sight);
            Bench::Plain::showAt(same.window, {1300, 800});
            const Bench::Plain::Frame plainFrame = Bench::Plain::frameOf(same.window, *same.view);
            Bench::finish();
            if (!Bench::Plain::sameSight("first page", clientFrame, plainFrame))
                return 1;
        }

        // The whole page against the same page in plain Qt and against the bare table alone.
        // All start from the rows read: the plain page's and the bare table's are made before
        // their timing. The sides take turns round by round, so that a spell of load falls on
        // all alike.
        Bench::StepRows firstRows, samePageRows;
        const std::vector<double> first = Bench::mediansInTurn(kRounds, {
            [&] {
                std::optional<TestsView> shown;
                const double ms = Bench::timed([&] {
                    shown.emplace(screen);
                    shown->resize(1300, 800);
                    shown->show();
                    Bench::draw(&*shown);
                });
                firstRows.client.push_back(shown->list()->pages()->rowCount());
                samePageRows.client.push_back(firstRows.client.back());
                return ms;
            },
            [&] {
                return Bench::Plain::timedFirstPage<SamePage>(
                    {1300, 800}, [&](SamePage &same) { samePageRows.bare.push_back(same.page.rowCount()); }, plainRows.model, sight);
            },
            [&] {
                Baseline shown(allTests);
                const double ms = Bench::timed([&] {
                    shown.show(sight);
                    shown.view.show();
                    Bench::draw(&shown.view);
                });
                firstRows.bare.push_back(shown.page.rowCount());
                return ms;
            },
        });
        ok = Bench::Plain::reportPage("first page drawn", first[0], first[1], first[2], kAim) && ok;
        ok = firstRows.same("first page") && samePageRows.same("first page, plain page") && ok;

        // A server filter is timed from its answer's arrival to the table drawn: the fake
        // server takes seconds to send ten thousand tests, a time of its own that neither
        // side has any part in. The server answers the test master's tests only, and the
        // next round all of them again.
        QElapsedTimer clock;
        clock.start();
        qint64 arrivedNs = -1;
        QObject::connect(&ApiRequest::network(), &QNetworkAccessManager::finished, &app, [&](QNetworkReply *reply) {
            if (reply->url().path().endsWith(QLatin1String("/pathology/tests")))
                arrivedNs = clock.nsecsElapsed();
        });
        const auto sinceArrival = [&](const std::function<void()> &step) {
            arrivedNs = -1;
            step();
            return arrivedNs < 0 ? -1.0 : double(clock.nsecsElapsed() - arrivedNs) / 1e6;
        };
        const auto filtered = [](int round) { return round % 2 ? std::nullopt : std::optional<qint64>(kDepartment); };
        QList<int> clientShown, bareShown;
        // The bare side asks the same route with a network manager of its own, and reads
        // the answer with QJsonDocument. The sides take turns round by round.
        QNetworkAccessManager bareNetwork;
        QObject::connect(&bareNetwork, &QNetworkAccessManager::finished, &app, [&](QNetworkReply *) { arrivedNs = clock.nsecsElapsed(); });
        int clientRound = 0, bareRound = 0;
        const std::vector<double> server = Bench::mediansInTurn(kRounds, {
            [&] {
                screen.state().testsView.departmentFilter = filtered(clientRound++);
                const double ms = sinceArrival([&] {
                    QCoro::waitFor(screen.state().fetchTests());
                    Bench::draw(table);
                });
                clientShown << view.list()->pages()->filteredCount();
                return ms;
            },
            [&] {
                const std::optional<qint64> department = filtered(bareRound++);
                QUrl url(lab.server().apiBase() + QStringLiteral("/pathology/tests"));
                QUrlQuery query{{QStringLiteral("search"), QString()}};
                if (department)
                    query.addQueryItem(QStringLiteral("department_id"), QString::number(*department));
                url.setQuery(query);
                const double ms = sinceArrival([&] {
                    QNetworkReply *reply = bareNetwork.get(QNetworkRequest(url));
                    QEventLoop wait;
                    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
                    wait.exec();
                    bare.fill(reply->readAll());
                    reply->deleteLater();
                    bare.page.setPage(1);
                    Bench::draw(&bare.view);
                });
                bareShown << bare.search.rowCount();
                return ms;
            },
        });
        const double clientServer = server[0], bareServer = server[1];
        ok = Bench::report("server filter, answer to drawn", clientServer, bareServer, kAim, "bare", 30) && ok;
        if (clientShown != bareShown || clientShown.value(0) != kTests / 5) {
            const auto joined = [](const QList<int> &counts) {
                QStringList words;
                for (int n : counts)
                    words << QString::number(n);
                return words.join(QLatin1Char(' '));
            };
            std::printf("server filter: the client showed %s rows, the bare side %s\n", qPrintable(joined(clientShown)),
                        qPrintable(joined(bareShown)));
            ok = false;
        }
        ok = sameRowsShown("server filter", view, bare) && ok;
        screen.state().testsView.departmentFilter.reset();
        QCoro::waitFor(screen.state().fetchTests());
        bare.fill(allTests);

        auto *search = view.findChild<QLineEdit *>(QStringLiteral("testsSearch"));
        // One keystroke at a time, each round drawn and checked against the bare side's rows.
        const auto keystrokes = [&](const char *what, bool withinFrame) {
            const QStringList keys{QStringLiteral("9"), QStringLiteral("99"), QStringLiteral("9"), QString()};
            int clientKeyAt = 0, bareKeyAt = 0;
            bool same = true;
            // The sides take turns round by round, each finishing its own late work within
            // its time, so that neither's lands in the other's round.
            const std::vector<double> times = Bench::mediansInTurn(kRounds, {
                [&] {
                    const QString text = keys[clientKeyAt++ % keys.size()];
                    return Bench::timedToFrame(table, [&] {
                        search->setText(text);
                    });
                },
                [&] {
                    const QString text = keys[bareKeyAt++ % keys.size()];
                    const double ms = Bench::timedToFrame(&bare.view, [&] {
                        bare.search.setSearch(text);
                        bare.page.setPage(1);
                    });
                    // The client's rows for the same text (typed in its own round just before).
                    search->setText(text);
                    Bench::draw(table);
                    same = sameRowsShown(what, view, bare) && same;
                    return ms;
                },
            });
            const double clientKey = times[0];
            const double bareKey = times[1];
            bool met = Bench::report(what, clientKey, bareKey, kAim, "bare", 30) && same;
            if (!withinFrame)
                return met;
            // What the desk waits for after a key is the window's next frame: the view at its
            // shown size, whose scroll area clips the table to the rows in view. The line above
            // draws the rows in sight of each side's table; this one times the whole view's
            // repaint.
            search->clear();
            // Both windows settle outside the time: the bare table's own repaint is not the view's.
            Bench::settle([] { return false; });
            int key = 0;
            struct Shown {
                int filtered, paged, inSight;
            };
            QList<Shown> shown;
            // Timed to the view's own repaint, the one frame it draws: a grab on top would draw
            // the whole window a second time, which no one waits for.
            int unpainted = 0;
            const double clientFrame = Bench::medianOf(kRounds, [&] {
                const QString text = keys[key++ % keys.size()];
                int painted = 0;
                const double ms = Bench::timed([&] {
                    search->setText(text);
                    painted = Bench::nextFrame(&view);
                });
                unpainted += painted == 0;
                const ListPage &list = *view.list();
                shown.push_back({list.pages()->filteredCount(), list.pages()->rowCount(), rowsInSight(*list.table())});
                return ms;
            });
            // The bare side's rows for the same texts, searched once the view's times are taken.
            for (int step = 0; step < shown.size(); ++step) {
                bare.search.setSearch(keys[step % keys.size()]);
                bare.page.setPage(1);
                Bench::draw(&bare.view);
                same = Bench::sameRows(what, shown[step].filtered, bare.search.rowCount())
                       && Bench::sameRows(what, shown[step].paged, bare.page.rowCount())
                       && Bench::sameRows(what, shown[step].inSight, rowsInSight(bare.view)) && same;
            }
            if (qEnvironmentVariableIsSet("BENCH_SPLIT")) {
                Bench::settle([] { return false; });
                for (const QString &text : keys) {
                    QElapsedTimer t;
                    t.start();
                    search->setText(text);
                    const double set = t.nsecsElapsed() / 1e6;
                    Bench::runEvents();
                    const double events = t.nsecsElapsed() / 1e6;
                    view.grab();
                    std::printf("split '%s': set %.2f, events %.2f, frame %.2f ms\n", qPrintable(text), set, events, t.nsecsElapsed() / 1e6);
                }
            }
            const QByteArray frameLine = QByteArray(what) + ", frame in view";
            if (unpainted > 0) {
                std::printf("%s: %d keystroke(s) drew no frame\n", frameLine.constData(), unpainted);
                same = false;
            }
            std::printf("%-30s | client %8.2f ms | aim <= %.0f ms: %s\n", frameLine.constData(), clientFrame, kKeystrokeMs,
                        clientFrame <= kKeystrokeMs ? "met" : "MISSED");
            return met && same && clientFrame <= kKeystrokeMs;
        };
        ok = keystrokes("client filter keystroke", false) && ok;

        // Twice the tests: the keystroke must still fit in a frame.
        route.count.storeRelaxed(kManyTests);
        QCoro::waitFor(screen.state().fetchTests());
        const QList<TestModel> many = screen.state().tests();
        if (many.size() != kManyTests) {
            std::printf("the %d tests did not load\n", kManyTests);
            return 1;
        }
        bare.fill(route.bodies.value(TestsRoute::keyOf(kManyTests, std::nullopt)));
        bare.page.setPage(1);
        Bench::draw(table);
        ok = keystrokes("keystroke over 20,000 tests", true) && ok;
        search->clear();

        // The sides take turns round by round.
        QString text;
        QString plainText;
        const std::vector<double> exports = Bench::medianTimesInTurn(kRounds, {
            [&] { text = TestCatalogCsv::exportText(rows); },
            [&] { plainText = plainExport(rows); },
        });
        ok = Bench::report("export of the tests", exports[0], exports[1], kAim, "bare", 30) && ok;

        QList<TestCatalogCsv::ImportRow> imported;
        PlainImport plain;
        const std::vector<double> imports = Bench::medianTimesInTurn(kRounds, {
            [&] { imported = TestCatalogCsv::parse(text); },
            [&] { plain = plainImport(text); },
        });
        ok = Bench::report("import of that text", imports[0], imports[1], kAim, "bare", 30) && ok;
        // Both read every row, and the quoted comma in the notes as part of them.
        if (imported.size() != kTests || plain.rows != kTests || plain.lastNotes != rows.last().notes.value_or(QString())) {
            std::printf("the import read %lld rows, the plain loop %lld (last notes \"%s\")\n", qlonglong(imported.size()),
                        qlonglong(plain.rows), qPrintable(plain.lastNotes));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
