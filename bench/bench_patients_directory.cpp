// The patient directory over 20,000 patients, its rows held by a QStandardItemModel with
// the same rows and texts, written by plain Qt from the server's answer before any timing.
// The first page drawn is judged against the same page in plain Qt (the dark heading band,
// the search with its refresh, the count with its view switch and round "+", the table and
// its pager, the table as tall as its 50 rows in a column that scrolls as a whole), with a
// bare QTableView's figure beside it; a search keystroke is judged against a plain filter
// proxy over the columns the page searches (name, ID, phone). Both plain sides page 50 rows
// at a time. The bare table stands in the room the page's table has in sight, with rows as
// tall, and each side draws what is in sight of its table. Each figure is the median of
// several rounds, the sides taken in turn.
#include "models/PatientsTableModel.h"
#include "providers/PatientsProvider.h"
#include "providers/StateRegistry.h"
#include "services/api/ApiRequest.h"
#include "screens/patients/PatientsDirectoryScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/list/RecordTableView.h"

#include "LabFixture.h"

#include "BenchHarness.h"
#include "SamePage.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kPatients = 20000;
constexpr int kRounds = 7;
// The page may take at most this multiple of the bare table's time for each step.
constexpr double kAim = 1.5;
// A keystroke must be answered within one frame.
constexpr double kKeystrokeMs = 16.0;

QJsonArray patients(int count)
{
    const char *first[] = {"Anil", "Priya", "Rohan", "Farida", "Vikram", "Lakshmi", "Meera", "Kiran"};
    const char *last[] = {"Kumar", "Nair", "Mehta", "Begum", "Singh", "Iyer", "Rao", "Shah"};
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i},
                                {"patient_id_str", QStringLiteral("PAT-%1").arg(i, 5, 10, QLatin1Char('0'))},
                                {"name", QStringLiteral("%1 %2 %3").arg(first[i % 8], last[(i / 8) % 8]).arg(i)},
                                {"age", 20 + i % 60},
                                {"gender", i % 2 ? "Male" : "Female"},
                                {"phone", "98" + QString::number(10000000 + i)},
                                {"total_tests", 1 + i % 9},
                                {"address", "Baner Road, Pune"},
                                {"created_at", "2025-03-07T23:30:00Z"}});
    return rows;
}

// The rows as a plain table shows them, read from the server's answer: the number, the
// patient's ID, name, age and gender, phone, bookings, the day registered (in UTC) and the
// actions.
Bench::Texts bareTexts(const QJsonArray &answer)
{
    Bench::Texts texts;
    texts.reserve(answer.size());
    for (const QJsonValue &value : answer) {
        const QJsonObject p = value.toObject();
        const QJsonValue age = p.value(QLatin1String("age"));
        const QString phone = p.value(QLatin1String("phone")).toString();
        const int visits = p.value(QLatin1String("total_tests")).toInt();
        const QDateTime created = QDateTime::fromString(p.value(QLatin1String("created_at")).toString(), Qt::ISODate);
        texts << QStringList{QString::number(texts.size() + 1),
                             p.value(QLatin1String("patient_id_str")).toString(),
                             p.value(QLatin1String("name")).toString(),
                             (age.isDouble() ? QString::number(age.toInt()) + QStringLiteral(" Yrs") : QStringLiteral("---"))
                                 + QStringLiteral(" / ") + p.value(QLatin1String("gender")).toString(),
                             phone.isEmpty() ? QStringLiteral("---") : phone,
                             QString::number(visits) + (visits == 1 ? QStringLiteral(" Booking") : QStringLiteral(" Bookings")),
                             QLocale::c().toString(created.toUTC().date(), QStringLiteral("dd MMM yyyy")),
                             QStringLiteral("View, History, Edit, Delete")};
    }
    return texts;
}

// The patients' cells in plain Qt, as the directory draws them: the number, the patient's
// ID in violet, the name behind its initial, the visits as a pill, the four actions, and
// the rest in quiet text.
void drawPatients(Bench::Plain::Records &view)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells, Plain::Tone;
    auto *cells = new Cells(Plain::font(13, QFont::Normal), Plain::slate, &view);
    cells->setColumn(0, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Normal), Plain::slate, index.data().toString(), Qt::AlignCenter);
    });
    cells->setColumn(1, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::DemiBold), Plain::violet, index.data().toString());
    });
    cells->setColumn(2, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QRect r = Plain::inner(cell);
        const QString name = index.data().toString();
        const QRect badge(r.left(), r.center().y() - 14, 28, 28);
        Plain::initial(p, badge, name, Plain::hue::tealSoft, Plain::hue::tealInk, 13);
        p->setRenderHint(QPainter::Antialiasing);
        Cells::line(p, QRect(badge.right() + 9, r.top(), std::max(0, r.right() - badge.right() - 9), r.height()), Plain::font(13, QFont::Bold),
                    Plain::ink, name);
    });
    cells->setColumn(5, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Plain::pill(p, cell, index.data().toString(), Plain::font(11, QFont::Bold), Plain::toneGround(Tone::info), Plain::toneInk(Tone::info));
    });
    cells->setColumn(7, [](QPainter *p, const QRect &cell, const QModelIndex &) {
        Plain::actionButtons(p, cell,
                             {{QStringLiteral("visibility"), Plain::hue::blueInk},
                              {QStringLiteral("history"), Plain::hue::greenInk},
                              {QStringLiteral("edit"), Plain::hue::blueInk},
                              {QStringLiteral("delete"), Plain::hue::red}});
    });
    view.setItemDelegate(cells);
}

// What the page's search looks through: the name, the patient's ID and the phone.
const QList<int> kSearched{2, 1, 4};

// The page in plain Qt over the directory's rows: the same heading band, search row, count
// line, table and pager as the client's, the table as tall as its 50 rows in a column that
// scrolls as a whole. The search narrows the rows through a filter, as the page's does.
struct SamePage {
    QWidget window;
    Bench::ColumnSearch search;
    Bench::PageWindow page;
    QTableView *view = nullptr;

    SamePage(QStandardItemModel &model, const Bench::InSight &sight)
    {
        namespace Plain = Bench::Plain;
        window.setAccessibleName(QStringLiteral("Patient Directory"));
        const Plain::Column column(&window, QMargins(16, 16, 16, 24), 14, Plain::Column::Scrolling::listPage);
        column.column->setMaximumWidth(1400);

        auto *band = new QFrame(column.column);
        band->setObjectName(QStringLiteral("patientsHeader"));
        auto *bandRow = new QHBoxLayout(band);
        bandRow->setContentsMargins(20, 18, 20, 18);
        bandRow->setSpacing(14);
        bandRow->addWidget(Plain::iconLabel(QStringLiteral("groups"), Qt::white, 34, band));
        auto *bandTexts = new QVBoxLayout();
        bandTexts->setSpacing(4);
        auto *title = Plain::text(QStringLiteral("Patient Directory"), 22, QFont::Bold, band);
        title->setWordWrap(true);
        title->setAccessibleName(title->text());
        bandTexts->addWidget(title);
        auto *line = Plain::text(QStringLiteral("Manage patient records, history, profiles & diagnostic bookings"), 13, QFont::Normal, band);
        line->setWordWrap(true);
        bandTexts->addWidget(line);
        bandRow->addLayout(bandTexts, 1);
        column.blocks->addWidget(band);

        auto *list = new QWidget(column.column);
        auto *listBlocks = new QVBoxLayout(list);
        listBlocks->setContentsMargins(0, 0, 0, 0);
        listBlocks->setSpacing(12);

        const Plain::SearchRow searchRow(QStringLiteral("Search patients by name, ID or phone..."), QStringLiteral("Search patients"),
                                         QStringLiteral("Refresh"), list);
        searchRow.field->setObjectName(QStringLiteral("patientsSearch"));
        searchRow.refresh->setObjectName(QStringLiteral("refreshButton"));
        searchRow.refresh->setToolTip(QStringLiteral("Reload the patients (F5)"));
        listBlocks->addWidget(searchRow.row);
        QLineEdit *field = searchRow.field;

        search.setColumns(kSearched);
        search.setSourceModel(&model);
        page.setSourceModel(&search);
        QObject::connect(field, &QLineEdit::textChanged, &window, [this](const QString &text) {
            search.setSearch(text);
            page.setPage(1);
        });

        const int listed = int(search.rowCount());
        const int pages = std::max(1, (listed + 49) / 50);
        listBlocks->addWidget(Plain::countRow(
            QStringLiteral("%1 %2 Registered (Page 1 of %3)").arg(listed).arg(listed == 1 ? "Patient" : "Patients").arg(pages), list,
            {Plain::addButton(QStringLiteral("patientsFab"), QStringLiteral("New Booking Wizard"), QStringLiteral("add"), 26)}));

        auto *rows = new QWidget(list);
        auto *rowsColumn = new QVBoxLayout(rows);
        rowsColumn->setContentsMargins(0, 0, 0, 0);
        rowsColumn->setSpacing(8);
        auto *records = new Plain::Records(rows, Plain::headingFont(10, QFont::ExtraBold, 0.4), Plain::hue::headingStrong);
        view = records;
        view->setAccessibleName(QStringLiteral("Patients"));
        view->setModel(&page);
        drawPatients(*records);
        Plain::standAllRows(*view, sight);
        rowsColumn->addWidget(view);
        rowsColumn->addWidget(Plain::firstPager(listed, rows));
        rowsColumn->addStretch(1);
        listBlocks->addWidget(rows, 1);
        column.blocks->addWidget(list, 1);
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
        const QByteArray body = QJsonDocument(QJsonObject{{"success", true}, {"data", patients(kPatients)}}).toJson(QJsonDocument::Compact);
        lab.server().on("GET", "/api/pathology/patients", FakeResponse::raw(200, body, "application/json"));
        // Serving four megabytes takes the fake server longer than the usual time limit.
        ApiLimits::defaultMs = 120000;
        QElapsedTimer loading;
        loading.start();
        PatientsProvider &provider = StateRegistry::instance().patients();
        QCoro::waitFor(provider.fetchPatients());
        const QList<PatientItem> rows = provider.allPatients();
        std::printf("loaded in %lld ms\n", qlonglong(loading.elapsed()));
        std::printf("patient directory over %lld patients, medians of %d rounds taken in turn\n", qlonglong(rows.size()), kRounds);
        if (rows.size() != kPatients) {
            std::printf("the list did not load: %s\n", qPrintable(provider.loadError().value_or(QString())));
            return 1;
        }
        const Bench::Texts texts = bareTexts(patients(kPatients));
        // Both sides say the same of every row (the client's model read here, outside every
        // timing, only to check the bare side's texts).
        {
            PatientsTableModel shown;
            shown.setRows(rows);
            ok = Bench::sameTexts("patients", Bench::textsOf(shown), texts) && ok;
        }

        Bench::BareRows bareRows(texts);
        {
            const Qt::Alignment centre = Qt::AlignCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
            Bench::Plain::setHeadings(bareRows.model,
                                      {QStringLiteral("#"), QStringLiteral("PATIENT ID"), QStringLiteral("PATIENT NAME"),
                                       QStringLiteral("AGE / GENDER"), QStringLiteral("PHONE"), QStringLiteral("TOTAL VISITS"),
                                       QStringLiteral("REGISTERED ON"), QStringLiteral("ACTIONS")},
                                      {centre, left, left, left, left, centre, left, centre});
        }
        // The page reloads when shown; those reloads bring the same directory, as a server
        // would, so that every round shows the page as a good load leaves it (a failed one
        // would add its notice to the client's page alone).
        const std::shared_ptr<QSemaphore> reloadHeld =
            lab.server().onJsonHeld("GET", "/api/pathology/patients", 200, QJsonDocument::fromJson(body).object());
        // Each page shown loads the directory once; those loads are answered and end outside
        // every timing. With the sides taken in turn, every round starts settled and finishes
        // its own late work within its time (Bench::finish), so that nothing of one side's
        // round lands in the other's.
        const auto settled = [&] { Bench::settleHeld(*reloadHeld, [&] { return provider.isLoading(); }, 30, 600000); };

        // What the page shows of its table, from a page shown once and settled: the bare table
        // is given that room and those rows, and every round starts from that state. The
        // plain page shows what the client's does before either is timed.
        Bench::InSight sight;
        {
            PatientsDirectoryScreen shown(provider);
            shown.resize(1300, 800);
            shown.show();
            Bench::draw(&shown);
            const auto &table = *shown.findChild<RecordTableView *>(QStringLiteral("patientsTable"));
            const Bench::Plain::Frame clientFrame = Bench::Plain::frameOf(shown, table);
            settled();
            Bench::finish();
            sight = Bench::inSightOf(table);
            SamePage same(bareRows.model, sight);
            Bench::Plain::showAt(same.window, {1300, 800});
            const Bench::Plain::Frame plainFrame = Bench::Plain::frameOf(same.window, *same.view);
            Bench::finish();
            if (!Bench::Plain::sameSight("patients", clientFrame, plainFrame))
                return 1;
        }
        Bench::printInSight("the patients table", sight);
        // First page drawn: the page made and shown over patients already loaded.
        Bench::StepRows firstRows, plainRows;
        const std::vector<double> first = Bench::mediansInTurn(kRounds, {
            [&] {
                settled();
                std::optional<PatientsDirectoryScreen> screen;
                const double ms = Bench::timed([&] {
                    screen.emplace(provider);
                    screen->resize(1300, 800);
                    screen->show();
                    Bench::draw(&*screen);
                });
                firstRows.client.push_back(screen->shownRows());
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
                return Bench::bareFirstPage(bareRows.model, kSearched, sight, firstRows.bare);
            },
        });
        ok = Bench::Plain::reportPage("first page drawn", first[0], first[1], first[2], kAim) && ok;
        ok = firstRows.same("first page drawn") && plainRows.same("first page drawn, same page") && ok;

        PatientsDirectoryScreen screen(provider);
        screen.resize(1300, 800);
        screen.show();
        Bench::draw(&screen);
        settled();
        Bench::draw(&screen);
        auto *list = screen.findChild<RecordTableView *>(QStringLiteral("patientsTable"));
        if (!list) {
            std::printf("the page has no table\n");
            return 1;
        }
        Bench::BareList bare(bareRows.model, kSearched, Bench::inSightOf(*list));
        bare.view.show();
        Bench::draw(&bare.view);

        // One keystroke at a time, typing a name and clearing it again.
        const QStringList typed{"k", "ku", "kum", "kuma", "kumar", "kuma", "kum", "ku", "k", ""};
        Bench::StepRows keyRows;
        int clientKeyAt = 0, bareKeyAt = 0;
        const std::vector<double> keyTimes = Bench::mediansInTurn(kRounds, {
            [&] {
                settled();
                const QString text = typed[clientKeyAt++ % typed.size()];
                const double ms = Bench::timedToFrame(list, [&] {
                    screen.searchField()->setText(text);
                });
                keyRows.client.push_back(screen.shownRows());
                return ms;
            },
            [&] {
                settled();
                const QString text = typed[bareKeyAt++ % typed.size()];
                const double ms = Bench::timedToFrame(&bare.view, [&] {
                    bare.search.setSearch(text);
                    bare.page.setPage(1);
                });
                keyRows.bare.push_back(bare.shownRows());
                return ms;
            },
        });
        const double clientKey = keyTimes[0], bareKey = keyTimes[1];
        ok = Bench::report("search keystroke", clientKey, bareKey, kAim, "bare QTableView", 22) && ok;
        ok = keyRows.same("search keystroke") && ok;
        if (qEnvironmentVariableIsSet("BENCH_SPLIT")) {
            for (const QString &text : typed) {
                QElapsedTimer t;
                t.start();
                screen.searchField()->setText(text);
                const double set = t.nsecsElapsed() / 1e6;
                Bench::runEvents();
                const double events = t.nsecsElapsed() / 1e6;
                screen.grab();
                const double frame = t.nsecsElapsed() / 1e6;
                list->grab();
                std::printf("split '%s': set %.2f, events %.2f, frame %.2f, table grab %.2f ms\n", qPrintable(text), set, events, frame,
                            t.nsecsElapsed() / 1e6);
            }
        }
        // What the desk waits for after a key is the window's next frame: the page at its shown
        // size, whose scroll area clips the table to the rows in view. The line above draws
        // the rows in sight of each side's table; this one times the whole window's repaint.
        screen.searchField()->setText(QString());
        // The bare table's own repaint settles outside the time: it is not the page's.
        Bench::settle([] { return false; });
        int key = 0;
        Bench::StepRows frameRows;
        frameRows.bare = keyRows.bare;
        // Timed to the page's own repaint, the one frame it draws: a grab on top would draw
        // the whole window a second time, which no one waits for.
        int unpainted = 0;
        const double clientFrame = Bench::medianOf(kRounds, [&] {
            const QString text = typed[key++ % typed.size()];
            int painted = 0;
            const double ms = Bench::timed([&] {
                screen.searchField()->setText(text);
                painted = Bench::nextFrame(&screen);
            });
            unpainted += painted == 0;
            frameRows.client.push_back(screen.shownRows());
            return ms;
        });
        ok = frameRows.same("search keystroke, frame in view") && ok;
        if (unpainted > 0) {
            std::printf("search keystroke, frame in view: %d keystroke(s) drew no frame\n", unpainted);
            ok = false;
        }
        std::printf("%-22s | client %8.2f ms | aim <= %.0f ms: %s\n", "search keystroke, frame in view", clientFrame, kKeystrokeMs,
                    clientFrame <= kKeystrokeMs ? "met" : "MISSED");
        ok = ok && clientFrame <= kKeystrokeMs;
        provider.setSearchQuery(QString());
    }
    StateRegistry::resetInstance();
    return ok ? 0 : 1;
}
