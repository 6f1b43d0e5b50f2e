// The frame's pages, every one the sidebar reaches: a sidebar click to the page painted, on
// the page's first visit and on a revisit, against a bare page (a QTableView over a
// QStandardItemModel of 50 rows) put in the same frame in the place of the portal and reached
// the same way. Both are timed until they painted the rows of their list (a page without
// rows: until its last paint before it went quiet). The client runs signed in to the sample
// laboratory; each round starts from the same state: signed out (every state object emptied,
// the stored copies cleared) and signed in again into a fresh frame, so every page is
// visited for the first time again and can show no rows kept from a round before ahead of
// its own answer. The test management views are kept once made and load their lists again
// on a revisit. Medians of the rounds after an untimed first one; a ratio is the median of
// the rounds' own ratios, each page against the bare page of its round.
//   bench_pages [rounds] [page name, to visit that page alone beside the bare page]
#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/PageHost.h"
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
#include <utility>
#include <vector>

namespace {

// How much longer than the bare page a page may take.
constexpr double kFirstVisitAim = 2.0;
constexpr double kRevisitAim = 1.5;
// The bare page stands in the frame in the portal's place, the one page not measured.
constexpr Page kBarePage = Page::homePortal;

// What a sidebar entry opens: a page, or a view of the test management page.
struct Destination {
    Page page;
    int subTab = -1;
    const char *name;

    QString entryName() const
    {
        return subTab >= 0 ? QStringLiteral("testSubEntry_%1").arg(subTab) : QStringLiteral("sidebarEntry_%1").arg(int(page));
    }
    // A key of its own for each view of the test management page.
    int key() const { return subTab >= 0 ? 1000 + subTab : int(page); }
};

// What plain Qt shows in a page: a table of 50 rows, built in place.
class BarePage : public QWidget {
public:
    explicit BarePage(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        auto *view = new QTableView(this);
        // No row-number column: the client's tables have none.
        view->verticalHeader()->hide();
        layout->addWidget(view);
        auto *model = new QStandardItemModel(0, 8, this);
        for (int r = 0; r < 50; ++r) {
            QList<QStandardItem *> row;
            for (int c = 0; c < 8; ++c)
                row << new QStandardItem(QStringLiteral("Row %1, column %2").arg(r + 1).arg(c + 1));
            model->appendRow(row);
        }
        view->setModel(model);
    }
};

// Runs the event loop for `ms` (answers land, timers fire) and returns.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

template <typename Ready>
bool waitFor(Ready ready, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

// A sidebar click, then the events run until the page has painted the rows of a list (the
// table of the bare page): the time to the end of the pass that painted them. A page that
// paints no rows (a form, a page whose lists are empty) counts to the end of its last
// paint before it went quiet. Nothing is grabbed: the time is the frame's own painting.
double clickToPainted(QuillonApp &root, const Destination &to)
{
    NavigationShell *shell = frameOf(root);
    auto *entry = shell->findChild<QAbstractButton *>(to.entryName());
    if (!entry) {
        std::printf("no sidebar entry for %s\n", to.name);
        return -1;
    }
    PaintWatch &watch = paintWatch();
    // Under callgrind each visit is counted on its own, as Bench::timed counts its work.
    if (RUNNING_ON_VALGRIND)
        CALLGRIND_ZERO_STATS;
    const auto counted = [](double ms) {
        if (RUNNING_ON_VALGRIND)
            CALLGRIND_DUMP_STATS_AT("visit");
        return ms;
    };
    QElapsedTimer timer;
    timer.start();
    entry->click();
    watch.watch(shell->currentPage());
    double lastPaintedMs = -1;
    while (timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double now = timer.nsecsElapsed() / 1e6;
        if (watch.rowsPainted)
            return counted(now);
        if (std::exchange(watch.painted, false))
            lastPaintedMs = now;
        else if (lastPaintedMs >= 0 && now - lastPaintedMs > kQuietMs)
            return counted(lastPaintedMs);
        QThread::usleep(100);
    }
    std::printf("%s painted nothing in 20 s\n", to.name);
    return counted(lastPaintedMs);
}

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

        const Destination bare{kBarePage, -1, "bare page"};
        const Destination dashboard{Page::dashboard, -1, "dashboard"};
        std::vector<Destination> pages{
            {Page::bookingWizard, -1, "booking wizard"},
            {Page::patients, -1, "patients"},
            {Page::bookings, -1, "bookings"},
            {Page::reports, -1, "reports"},
            {Page::invoices, -1, "invoices"},
            {Page::testManagement, 0, "test masters"},
            {Page::testManagement, 1, "test profiles"},
            {Page::testManagement, 2, "tests"},
            {Page::testManagement, 3, "sample types"},
            {Page::testManagement, 4, "calculations"},
            {Page::doctors, -1, "doctors"},
            {Page::stock, -1, "stock"},
            {Page::financials, -1, "income & expense"},
            {Page::analytics, -1, "analytics"},
            {Page::staff, -1, "staff"},
            {Page::labSettings, -1, "lab settings"},
            {Page::profile, -1, "profile"},
        };
        if (const QString only = QCoreApplication::arguments().value(2); !only.isEmpty()) {
            std::erase_if(pages, [&](const Destination &to) { return QString::fromLatin1(to.name) != only; });
            if (pages.empty()) {
                std::printf("no page named %s\n", qPrintable(only));
                return 1;
            }
        }
        // The bare page is visited among them, each round in another order, so that no
        // page pays for going first after a fresh frame.
        std::vector<Destination> order{bare};
        order.insert(order.end(), pages.begin(), pages.end());
        std::map<int, std::vector<double>> first, again;
        // Round 0 is not counted: it takes in what every later round reuses (the heap's memory,
        // glyphs, icons, style rules), which would otherwise fall on whichever page it visits
        // first.
        for (int round = 0; round <= rounds; ++round) {
            const auto keep = [round](std::vector<double> &times, double ms) {
                if (round > 0)
                    times.push_back(ms);
            };
            // Every round from the same state: signed out, which empties every state object and
            // the stored copies, and signed in again into a fresh frame, where every page is
            // built again on its first visit and its list has only its own answer to show.
            if (round > 0) {
                QCoro::waitFor(StateRegistry::instance().auth().logout());
                if (!signInAgain())
                    return 1;
            }
            std::rotate(order.begin(), order.begin() + 1, order.end());
            for (const Destination &to : order) {
                keep(first[to.key()], clickToPainted(root, to));
                settle(300);
            }
            // Revisits, each from the dashboard (the dashboard's own from the first page).
            for (const Destination &to : order) {
                clickToPainted(root, dashboard);
                settle(150);
                keep(again[to.key()], clickToPainted(root, to));
                settle(150);
            }
            clickToPainted(root, order.front());
            settle(150);
            keep(again[dashboard.key()], clickToPainted(root, dashboard));
            settle(150);
        }

        const double bareFirstMs = Bench::median(first[bare.key()]);
        const double bareAgainMs = Bench::median(again[bare.key()]);
        std::printf("sidebar click -> first rows painted, 1400x900, medians of %d rounds after an untimed one;\n"
                    "each ratio is the median of the rounds' own ratios (a page against the bare page of the same round)\n",
                    rounds);
        std::printf("  bare page (50-row QTableView): first visit %7.2f ms, revisit %7.2f ms\n", bareFirstMs, bareAgainMs);
        // Taken round by round, a ratio keeps its meaning when the machine's speed drifts
        // between rounds: both sides of it ran moments apart.
        const auto line = [&](const char *name, const char *what, const std::vector<double> &times,
                              const std::vector<double> &bareTimes, double aim) {
            std::vector<double> ratios;
            for (size_t i = 0; i < times.size() && i < bareTimes.size(); ++i)
                ratios.push_back(times[i] / bareTimes[i]);
            const double ratio = Bench::median(ratios);
            std::printf("  %-16s %-12s %7.2f ms | ratio %5.2f, aim <= %.1f: %s\n", name, what, Bench::median(times), ratio, aim,
                        ratio <= aim ? "met" : "MISSED");
            ok = ok && ratio <= aim;
        };
        for (const Destination &to : pages)
            line(to.name, "first visit", first[to.key()], first[bare.key()], kFirstVisitAim);
        line(dashboard.name, "revisit", again[dashboard.key()], again[bare.key()], kRevisitAim);
        for (const Destination &to : pages)
            line(to.name, "revisit", again[to.key()], again[bare.key()], kRevisitAim);
    }
    return ok ? 0 : 1;
}
