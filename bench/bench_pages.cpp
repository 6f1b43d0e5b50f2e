// The frame's pages, every row of the page table the sidebar and the drawer read: a click on
// the page's sidebar entry (a page the sidebar does not list: the frame's way to it, as the
// drawer and other pages lead there) to the page painted, on the page's first visit and on a
// revisit, each beside a bare page (a QTableView over a QStandardItemModel of 50 rows) put in
// the same frame in the place of the portal and reached the same way, visited just before or
// just after it. Both are timed until they painted the rows of their list (a page without
// rows: until its last paint before it went quiet). The client runs signed in to the sample
// laboratory; each round starts from the same state: signed out (every state object emptied,
// the stored copies cleared) and signed in again into a fresh frame, so every page is
// visited for the first time again and can show no rows kept from a round before ahead of
// its own answer; the bare page is built afresh for each first visit beside a page. The test
// management views are kept once made and load their lists again on a revisit. Medians of
// the rounds after an untimed first one; a ratio is the median of the rounds' own ratios,
// each page against the bare page visited beside it. A page whose entry is missing fails.
//   bench_pages [rounds] [page name, to visit that page alone beside the bare page]
#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/PageHost.h"
#include "frame/PageTable.h"
#include "frame/Router.h"
#include "frame/NavigationStack.h"
#include "providers/AuthProvider.h"
#include "providers/StateRegistry.h"
#include "screens/auth/LoginScreen.h"
#include "widgets/AppStyle.h"

#include "LabFixture.h"
#include "SampleLab.h"

#include "BenchHarness.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// How much longer than the bare page a page may take.
constexpr double kFirstVisitAim = 2.0;
constexpr double kRevisitAim = 1.5;
// The bare page stands in the frame in the portal's place, the one page not measured.
constexpr Page kBarePage = Page::homePortal;

// What a sidebar entry opens: a page, or a view of the test management page; a page the
// sidebar does not list is opened the way the frame's other routes open it.
struct Destination {
    Page page;
    int subTab = -1;
    QString name;
    bool inSidebar = true;

    QString entryName() const
    {
        return subTab >= 0 ? QStringLiteral("testSubEntry_%1").arg(subTab) : QStringLiteral("sidebarEntry_%1").arg(int(page));
    }
    // A key of its own for each view of the test management page.
    int key() const { return subTab >= 0 ? 1000 + subTab : int(page); }
};

// Every page of the table the frame reads, each view of the test management page on its
// own, the portal excepted (the bare page stands in its place): a page added to the table
// is timed without another edit here.
std::vector<Destination> tablePages()
{
    std::vector<Destination> pages;
    for (const PageRow &row : PageTable::rows()) {
        if (row.page == kBarePage)
            continue;
        if (!row.views.empty()) {
            for (int view = 0; view < int(row.views.size()); ++view)
                pages.push_back({row.page, view, row.views[std::size_t(view)].label.toString(), true});
            continue;
        }
        const bool listed = row.sidebar != PageRow::SidebarPlace::none;
        pages.push_back({row.page, -1, (listed ? row.sidebarLabel : row.drawerLabel).toString(), listed});
    }
    return pages;
}

// What plain Qt shows in a page: a table of 50 rows, built in place as the page shows. Its
// table can be taken down between visits, so that the next visit builds it again: a first
// visit of its own beside each page's.
class BarePage : public QWidget {
public:
    explicit BarePage(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) { shown() = this; }
    ~BarePage() override
    {
        if (shown() == this)
            shown() = nullptr;
    }

    // The bare page the frame holds, if it made one.
    static QPointer<BarePage> &shown()
    {
        static QPointer<BarePage> page;
        return page;
    }
    // Takes the table down, outside any timing: the next show builds it again.
    void takeDown()
    {
        delete m_view;
        delete m_model;
        m_view = nullptr;
        m_model = nullptr;
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        if (!m_view)
            build();
        QWidget::showEvent(event);
    }

private:
    void build()
    {
        m_view = new QTableView(this);
        // No row-number column: the client's tables have none.
        m_view->verticalHeader()->hide();
        m_layout->addWidget(m_view);
        m_model = new QStandardItemModel(0, 8, this);
        for (int r = 0; r < 50; ++r) {
            QList<QStandardItem *> row;
            for (int c = 0; c < 8; ++c)
                row << new QStandardItem(QStringLiteral("Row %1, column %2").arg(r + 1).arg(c + 1));
            m_model->appendRow(row);
        }
        m_view->setModel(m_model);
        // Made while its page shows: shown with it now, as a page's own children are.
        m_view->show();
    }

    QVBoxLayout *m_layout;
    QTableView *m_view = nullptr;
    QStandardItemModel *m_model = nullptr;
};

// Runs the event loop for `ms` (answers land, timers fire) and returns.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        Bench::runEvents(QEventLoop::AllEvents, 10);
}

template <typename Ready>
bool waitFor(Ready ready, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready() && timer.elapsed() < ms)
        Bench::runEvents(QEventLoop::AllEvents, 10);
    return ready();
}

NavigationShell *frameOf(QuillonApp &root) { return qobject_cast<NavigationShell *>(root.navigationStack()->top()); }

// Watches the paints of one page: whether a list of it has painted rows, and whether it
// painted at all, since it was last asked.
class PaintWatch : public QObject {
public:
    QPointer<QWidget> page;
    bool rowsPainted = false;
    bool painted = false;

    void watch(QWidget *shown)
    {
        page = shown;
        rowsPainted = painted = false;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !page || !object->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(object);
        if (widget != page && !page->isAncestorOf(widget))
            return false;
        painted = true;
        auto *view = qobject_cast<QAbstractItemView *>(widget->parentWidget());
        if (view && view->viewport() == widget && view->model() && view->model()->rowCount(view->rootIndex()) > 0)
            rowsPainted = true;
        return false;
    }
};

PaintWatch &paintWatch()
{
    static PaintWatch *watch = [] {
        auto *w = new PaintWatch;
        qApp->installEventFilter(w);
        return w;
    }();
    return *watch;
}

// How long a page that shows no rows must go without painting to count as shown whole.
constexpr int kQuietMs = 300;
// How long after its click a page must have painted something to count as reached.
constexpr int kNothingMs = 2000;

// A visit's time and the share of it the main thread was running (-1 for a page that
// could not be reached).
struct Visit {
    double ms = -1;
    Bench::BusyTally busy;
};

// A click on the page's entry (or the frame's way to a page the sidebar does not list),
// then the events run until the page has painted the rows of a list (the table of the bare
// page): the time to the end of the pass that painted them. A page that paints no rows (a
// form, a page whose lists are empty) counts to the end of its last paint before it went
// quiet. Nothing is grabbed: the time is the frame's own painting.
Visit clickToPainted(QuillonApp &root, const Destination &to)
{
    NavigationShell *shell = frameOf(root);
    QAbstractButton *entry = nullptr;
    if (to.inSidebar) {
        entry = shell->findChild<QAbstractButton *>(to.entryName());
        if (!entry) {
            std::printf("MISSING: no sidebar entry %s for %s\n", qPrintable(to.entryName()), qPrintable(to.name));
            return {};
        }
    }
    PaintWatch &watch = paintWatch();
    // Under callgrind each visit is counted on its own, as Bench::timed counts its work.
    if (RUNNING_ON_VALGRIND)
        CALLGRIND_ZERO_STATS;
    const qint64 ranBefore = Bench::threadCpuNs();
    const long pagesBefore = Bench::freshPages();
    QElapsedTimer timer;
    // The main thread's running time up to the end of the visit: for a page that painted no
    // rows, up to its last paint, not through the quiet spell that followed it.
    qint64 ranToLastPaint = 0;
    const auto counted = [&](double ms, qint64 ranNs) {
        if (RUNNING_ON_VALGRIND)
            CALLGRIND_DUMP_STATS_AT("visit");
        Visit visit{ms, {}};
        visit.busy.add(ranNs, qint64(ms * 1e6));
        // Each visit on its own: its time, its busy share, the memory pages it took in.
        if (ms >= 0 && qEnvironmentVariableIsSet("BENCH_SHOW_ROUNDS"))
            std::printf("    %-28s %7.2f ms | busy %s | %ld fresh pages\n", qPrintable(to.name), ms,
                        Bench::busyText(visit.busy).constData(), Bench::freshPages() - pagesBefore);
        return visit;
    };
    timer.start();
    if (entry)
        entry->click();
    else
        Router::go(shell, to.page);
    watch.watch(shell->currentPage());
    double lastPaintedMs = -1;
    while (timer.elapsed() < 20000) {
        Bench::runEvents();
        const double now = timer.nsecsElapsed() / 1e6;
        if (watch.rowsPainted)
            return counted(now, Bench::threadCpuNs() - ranBefore);
        if (std::exchange(watch.painted, false)) {
            lastPaintedMs = now;
            ranToLastPaint = Bench::threadCpuNs() - ranBefore;
        } else if (lastPaintedMs >= 0 && now - lastPaintedMs > kQuietMs) {
            return counted(lastPaintedMs, ranToLastPaint);
        } else if (lastPaintedMs < 0 && now > kNothingMs) {
            // The page shown already (a single page's visits come back to it), or none.
            break;
        }
        QThread::usleep(100);
    }
    if (lastPaintedMs < 0)
        std::printf("%s painted nothing in %d s\n", qPrintable(to.name), kNothingMs / 1000);
    else
        std::printf("%s kept painting for 20 s\n", qPrintable(to.name));
    return counted(lastPaintedMs, ranToLastPaint);
}

// The bare page, reached the way `beside` is.
Destination bareBeside(const Destination &beside) { return {kBarePage, -1, QStringLiteral("bare page"), beside.inSidebar}; }

// One page's visits, each with the bare page's visited beside it in the same round.
struct Pair {
    std::vector<double> page, bare;
    Bench::BusyTally pageBusy, bareBusy;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    const int rounds = std::max(1, QCoreApplication::arguments().value(1, QStringLiteral("7")).toInt());
    bool ok = true;
    {
        LabFixture lab;
        SampleLab::Options options;
        options.fixturesDir = QStringLiteral(QUILLON_FIXTURES_DIR);
        SampleLab sample(lab.server(), options);

        QuillonApp root;
        PageHost::setPageFactory(kBarePage, [](QWidget *parent) { return new BarePage(parent); });
        root.resize(1400, 900);
        root.show();
        // Signs in at the sign-in screen, into a fresh frame, and lets what the sign-in starts
        // land.
        const auto signInAgain = [&] {
            if (!waitFor([&] { return qobject_cast<LoginScreen *>(root.navigationStack()->top()) != nullptr; })) {
                std::printf("the client is not at its sign-in screen\n");
                return false;
            }
            auto *signIn = qobject_cast<LoginScreen *>(root.navigationStack()->top());
            signIn->findChild<QLineEdit *>(QStringLiteral("emailField"))->setText(options.email);
            signIn->findChild<QLineEdit *>(QStringLiteral("passwordField"))->setText(options.password);
            auto login = signIn->signIn();
            if (!waitFor([&] { return frameOf(root) != nullptr && frameOf(root)->isVisible(); })) {
                std::printf("the sample laboratory did not sign in\n");
                return false;
            }
            settle(1500);
            return true;
        };
        if (!signInAgain())
            return 1;

        const Destination dashboard{Page::dashboard, -1, QStringLiteral("Dashboard"), true};
        std::vector<Destination> pages = tablePages();
        std::erase_if(pages, [](const Destination &to) { return to.page == Page::dashboard && to.subTab < 0; });
        if (const QString only = QCoreApplication::arguments().value(2); !only.isEmpty()) {
            std::erase_if(pages, [&](const Destination &to) { return to.name.compare(only, Qt::CaseInsensitive) != 0; });
            if (pages.empty()) {
                std::printf("no page named %s\n", qPrintable(only));
                return 1;
            }
        }
        std::map<int, Pair> first, again;
        std::set<QString> missing;
        // Round 0 is not counted: it takes in what every later round reuses (the heap's memory,
        // glyphs, icons, style rules), which would otherwise fall on whichever page it visits
        // first.
        for (int round = 0; round <= rounds; ++round) {
            // A page and its bare page, one after the other: the bare page first in every
            // other round, so that neither pays alone for following the other.
            // A visit that reached no page names it; the untimed first round keeps no figure.
            const auto record = [&](Pair &pair, const Destination &target, bool isBare, const Visit &v) {
                if (v.ms < 0) {
                    missing.insert(target.name);
                } else if (round > 0) {
                    (isBare ? pair.bare : pair.page).push_back(v.ms);
                    (isBare ? pair.bareBusy : pair.pageBusy).add(v.busy.busyNs, v.busy.wallNs);
                }
            };
            const auto visitPair = [&](Pair &pair, const Destination &to, bool bareFresh) {
                const Destination bare = bareBeside(to);
                const auto visit = [&](bool isBare) {
                    if (isBare && bareFresh && BarePage::shown())
                        BarePage::shown()->takeDown();
                    record(pair, isBare ? bare : to, isBare, clickToPainted(root, isBare ? bare : to));
                    settle(bareFresh ? 300 : 150);
                };
                visit(round % 2 == 0);
                visit(round % 2 != 0);
            };
            // Every round from the same state: signed out, which empties every state object and
            // the stored copies, and signed in again into a fresh frame, where every page is
            // built again on its first visit and its list has only its own answer to show.
            if (round > 0) {
                QCoro::waitFor(StateRegistry::instance().auth().logout());
                if (!signInAgain())
                    return 1;
            }
            // Each round in another order, so that no page pays for going first after a
            // fresh frame.
            std::rotate(pages.begin(), pages.begin() + (pages.size() > 1 ? 1 : 0), pages.end());
            for (const Destination &to : pages)
                visitPair(first[to.key()], to, true);
            // Revisits, each pair from the dashboard (the dashboard's own from the first page);
            // the page and its bare page take turns going first, round by round.
            const auto revisitPair = [&](const Destination &from, const Destination &to) {
                Pair &pair = again[to.key()];
                const auto visit = [&](const Destination &target, bool isBare) {
                    clickToPainted(root, from);
                    settle(150);
                    record(pair, target, isBare, clickToPainted(root, target));
                    settle(150);
                };
                visit(round % 2 == 0 ? bareBeside(to) : to, round % 2 == 0);
                visit(round % 2 == 0 ? to : bareBeside(to), round % 2 != 0);
            };
            for (const Destination &to : pages)
                revisitPair(dashboard, to);
            revisitPair(pages.front(), dashboard);
        }

        std::printf("sidebar click -> first rows painted, 1400x900, medians of %d rounds after an untimed one;\n"
                    "each ratio is the median of the rounds' own ratios (a page against the bare page visited beside it);\n"
                    "busy: the share of the time the main thread was running (page | bare page)\n",
                    rounds);
        // Taken round by round, a ratio keeps its meaning when the machine's speed drifts
        // between rounds: both sides of it ran moments apart.
        const auto line = [&](const QString &name, const char *what, const Pair &pair, double aim) {
            std::vector<double> ratios;
            for (size_t i = 0; i < pair.page.size() && i < pair.bare.size(); ++i)
                ratios.push_back(pair.page[i] / pair.bare[i]);
            const double ratio = Bench::median(ratios);
            const bool met = !ratios.empty() && ratio <= aim;
            std::printf("  %-28s %-11s %7.2f ms | bare %6.2f ms | ratio %5.2f, aim <= %.1f: %-6s | busy %s | %s\n",
                        qPrintable(name), what, Bench::median(pair.page), Bench::median(pair.bare), ratio, aim,
                        met ? "met" : "MISSED", Bench::busyText(pair.pageBusy).constData(),
                        Bench::busyText(pair.bareBusy).constData());
            ok = ok && met;
        };
        for (const Destination &to : pages)
            line(to.name, "first visit", first[to.key()], kFirstVisitAim);
        line(dashboard.name, "revisit", again[dashboard.key()], kRevisitAim);
        for (const Destination &to : pages)
            line(to.name, "revisit", again[to.key()], kRevisitAim);
        for (const QString &name : missing)
            std::printf("  %s could not be reached: MISSED\n", qPrintable(name));
        ok = ok && missing.empty();
    }
    return ok ? 0 : 1;
}
