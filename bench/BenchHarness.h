#pragma once
// The timing every benchmark shares: a step timed, the median of several rounds, a widget
// drawn now, and the line that sets a figure against its baseline and its aim; and the bare
// side of a list (texts, a search over columns, a page of rows, a table) with the check that
// both sides show the same rows. Each benchmark keeps its own measurements and aims.
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringList>
#if defined(QT_WIDGETS_LIB)
#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#endif

// Where valgrind's headers are installed, a benchmark run under callgrind counts each timed
// piece of work on its own (see timed); elsewhere it runs as it would.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

#include <malloc.h>
#include <sys/resource.h>
#include <ctime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <limits>
#include <optional>
#include <vector>

namespace Bench {

// Memory a round frees stays with the process for the next round. The C library otherwise
// gives some of it back (a large block unmapped, the heap's top trimmed) by rules that move
// with what the process allocated before, so that in some runs every round took in the same
// memory again, a thousand fresh pages for a window's backing store alone, page by page
// within its timing, and in other runs none: one figure took 10 ms in one run and 24 ms in
// the next, with the same events and paints. Set once, before main, for every benchmark: the
// first untimed round then takes in what the later ones reuse, in every run.
inline const bool heapKeptBetweenRounds = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

// One pass of the event loop as the program's own loop makes it: the events waiting, then
// the objects given to deleteLater. processEvents called outside a running loop never deletes
// them, so a benchmark driven by it kept everything the client let go (a signed-out frame, a
// list's old rows), which the program's loop frees, and its later rounds took in fresh
// memory, page by page within their timing, for what the program reuses.
inline void runEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int maxMs = -1)
{
    if (maxMs >= 0)
        QCoreApplication::processEvents(flags, maxMs);
    else
        QCoreApplication::processEvents(flags);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether the round running is a first one, run untimed: its times are dropped and, under
// callgrind, its counts are not written out.
inline bool &warmingUp()
{
    static bool warming = false;
    return warming;
}

// The CPU time this thread has run so far, in ns, as the kernel counts it.
inline qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The timed work's wall-clock time and the part of it the main thread spent running: a
// figure whose thread sat waiting (on another thread, a timer, an answer) shows a small
// share, one that worked all along a share near 1. Gathered by timed, outside a first round.
struct BusyTally {
    qint64 busyNs = 0;
    qint64 wallNs = 0;

    void add(qint64 busy, qint64 wall)
    {
        busyNs += busy;
        wallNs += wall;
    }
    // The share of the wall-clock time the thread was running; -1 when nothing was timed.
    double share() const { return wallNs > 0 ? double(busyNs) / double(wallNs) : -1; }
};

inline BusyTally &busyTally()
{
    static BusyTally tally;
    return tally;
}

// "97 %", or "-" when nothing was timed.
inline QByteArray busyText(const BusyTally &tally)
{
    return tally.share() < 0 ? QByteArray("-") : QByteArray::number(qRound(100 * tally.share())) + " %";
}

// How long `work` takes, in ms. Under callgrind each timed piece of work is also counted on
// its own: the counts start afresh before it and are written out after it, one file per
// piece in the order they ran (callgrind_annotate reads each; a first round's untimed work is
// left out), so that the two sides of a figure can be compared by the instructions they ran
// where the machine's load makes their times too noisy. The main thread's running time is
// added to busyTally beside it.
template <typename Work>
double timed(Work &&work)
{
    if (RUNNING_ON_VALGRIND)
        CALLGRIND_ZERO_STATS;
    QElapsedTimer timer;
    const qint64 ranBefore = threadCpuNs();
    timer.start();
    work();
    const qint64 wallNs = timer.nsecsElapsed();
    const qint64 ranNs = threadCpuNs() - ranBefore;
    if (RUNNING_ON_VALGRIND && !warmingUp())
        CALLGRIND_DUMP_STATS_AT("timed");
    if (!warmingUp())
        busyTally().add(ranNs, wallNs);
    return double(wallNs) / 1e6;
}

// The memory pages the process has taken in so far (its minor page faults).
inline long freshPages()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The time in ns the process's threads other than this one have run so far, as the kernel
// counts it (0 where it does not say).
inline qint64 otherThreadsNs()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    qint64 ns = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        if (task == self)
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toLongLong();
    }
    return ns;
}

// Waits until the work a set-up left running has ended: the thread pool's jobs done, the
// events it posted delivered, and the other threads (the fake server writing an answer, the
// network's) idle for a while, so that no round runs beside them. At most `limitMs`.
inline void quiet(int limitMs = 30000)
{
    QElapsedTimer t;
    t.start();
    // The pool's jobs are waited for, not its threads ended: waitForDone would end them all,
    // and the next round's first large fill (which Qt's painter splits over this pool) would
    // start them again within its timing.
    QThreadPool *pool = QThreadPool::globalInstance();
    while (pool->activeThreadCount() > 0 && t.elapsed() < limitMs)
        QThread::usleep(200);
    constexpr int windowMs = 20, calmWindows = 3;
    constexpr qint64 idleNs = 500000;
    int calm = 0;
    qint64 last = otherThreadsNs();
    while (calm < calmWindows && t.elapsed() < limitMs) {
        Bench::runEvents();
        QThread::msleep(windowMs);
        const qint64 now = otherThreadsNs();
        calm = now - last < idleNs ? calm + 1 : 0;
        last = now;
    }
    Bench::runEvents();
}

// The rounds a figure takes: `wanted`, or BENCH_ROUNDS when set (fewer under callgrind).
inline int roundsOr(int wanted)
{
    bool set = false;
    const int asked = qEnvironmentVariableIntValue("BENCH_ROUNDS", &set);
    return set && asked > 0 ? asked : wanted;
}

// The middle one of `runs` (the upper of the two middle ones of an even count); -1 when
// there are none.
inline double median(std::vector<double> runs)
{
    if (runs.empty())
        return -1;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The median of `rounds` rounds, each of which answers its own time in ms (so that a round
// can prepare what it needs outside the time). Every round starts from one state: the work
// the set-up left running ended (quiet), and a first round run untimed, which pays alone for
// what every later one reuses (the memory the heap takes in, glyphs, icons, style rules).
inline double medianOf(int rounds, const std::function<double()> &round)
{
    rounds = roundsOr(rounds);
    quiet();
    warmingUp() = true;
    round();
    warmingUp() = false;
    std::vector<double> times;
    times.reserve(std::size_t(std::max(0, rounds)));
    const BusyTally before = busyTally();
    for (int r = 0; r < rounds; ++r) {
        quiet();
        times.push_back(round());
    }
    const BusyTally &after = busyTally();
    std::printf("    main thread busy %s of the timed time\n",
                busyText({after.busyNs - before.busyNs, after.wallNs - before.wallNs}).constData());
    return median(std::move(times));
}

// The median time in ms of `rounds` runs of `work`.
inline double medianTime(int rounds, const std::function<void()> &work)
{
    return medianOf(rounds, [&] { return timed(work); });
}

// The median of each side's `rounds` rounds, the sides taking turns round by round (a
// client, its baseline, the client, its baseline…) rather than each timed in a block of its
// own: a spell of load on the machine then falls on every side alike, so that it moves the
// figures but not much their ratio. Each round answers its own time in ms, as for medianOf;
// the medians come back in the order the sides were given. As in medianOf, each side first
// runs a round untimed, and every round starts once the work left running has ended.
inline std::vector<double> mediansInTurn(int rounds, const std::vector<std::function<double()>> &sides)
{
    rounds = roundsOr(rounds);
    // BENCH_SHOW_ROUNDS prints each round: its time and the fresh memory pages it took in.
    const bool shown = qEnvironmentVariableIsSet("BENCH_SHOW_ROUNDS");
    // Each side's share of its timed time that the main thread was running.
    std::vector<BusyTally> busy(sides.size());
    // Each side's fresh memory pages over its timed rounds: none once the first round took in
    // what the later ones reuse.
    std::vector<long> fresh(sides.size(), 0);
    const auto round = [&](std::size_t s, int r) {
        const long faults = freshPages();
        const BusyTally before = busyTally();
        const double ms = sides[s]();
        const BusyTally ran{busyTally().busyNs - before.busyNs, busyTally().wallNs - before.wallNs};
        busy[s].add(ran.busyNs, ran.wallNs);
        if (r > 0)
            fresh[s] += freshPages() - faults;
        if (shown)
            std::printf("    side %zu, round %d%s: %.2f ms, %ld fresh pages, main thread busy %s\n", s + 1, r,
                        r == 0 ? " (untimed)" : "", ms, freshPages() - faults, busyText(ran).constData());
        return ms;
    };
    quiet();
    warmingUp() = true;
    for (std::size_t s = 0; s < sides.size(); ++s) {
        round(s, 0);
        quiet();
    }
    warmingUp() = false;
    std::vector<std::vector<double>> times(sides.size());
    for (auto &side : times)
        side.reserve(std::size_t(std::max(0, rounds)));
    for (int r = 0; r < rounds; ++r)
        for (std::size_t s = 0; s < sides.size(); ++s) {
            quiet();
            times[s].push_back(round(s, r + 1));
        }
    std::vector<double> medians;
    medians.reserve(sides.size());
    for (auto &side : times)
        medians.push_back(median(std::move(side)));
    QByteArray shares, pages;
    for (std::size_t s = 0; s < sides.size(); ++s) {
        shares += (s > 0 ? " | " : "") + busyText(busy[s]);
        pages += (s > 0 ? " | " : "") + QByteArray::number(rounds > 0 ? fresh[s] / rounds : 0);
    }
    std::printf("    main thread busy, of each side's timed time in the order given: %s; fresh memory pages a round: %s\n",
                shares.constData(), pages.constData());
    return medians;
}

// The median time in ms of each side's `rounds` runs, the sides taking turns as in
// mediansInTurn.
inline std::vector<double> medianTimesInTurn(int rounds, const std::vector<std::function<void()>> &sides)
{
    std::vector<std::function<double()>> timedSides;
    timedSides.reserve(sides.size());
    for (const auto &work : sides)
        timedSides.push_back([&work] { return timed(work); });
    return mediansInTurn(rounds, timedSides);
}

// The pager a developer writes over a plain table: a filter proxy letting through the rows
// of one page. The bare side of a page change then lays out and draws the next rows, as a
// list page does, rather than scrolling a table already laid out.
class PageWindow : public QSortFilterProxyModel {
public:
    explicit PageWindow(int pageSize = 50, QObject *parent = nullptr) : QSortFilterProxyModel(parent), m_size(pageSize) {}
    // Shows the 1-based `page`; also after the source's rows changed under it.
    void setPage(int page)
    {
        m_first = (std::max(1, page) - 1) * m_size;
        invalidateFilter();
    }
    // A column that numbers the rows across the pages (1 for the first row of the list).
    void setNumberedColumn(int column) { m_numbered = column; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (role == Qt::DisplayRole && index.isValid() && index.column() == m_numbered)
            return QString::number(m_first + index.row() + 1);
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override { return row >= m_first && row < m_first + m_size; }

private:
    int m_size;
    int m_first = 0;
    int m_numbered = -1;
};

// The search a developer writes over a plain table: rows whose text in any of `columns`
// holds the typed words, case aside, spaces at either end counting for nothing.
class ColumnSearch : public QSortFilterProxyModel {
public:
    explicit ColumnSearch(QList<int> columns = {}, QObject *parent = nullptr) : QSortFilterProxyModel(parent), m_columns(std::move(columns)) {}
    void setColumns(QList<int> columns)
    {
        m_columns = std::move(columns);
        invalidateFilter();
    }
    void setSearch(const QString &text)
    {
        m_text = text.trimmed();
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (m_text.isEmpty())
            return true;
        for (const int column : m_columns) {
            if (sourceModel()->index(row, column, parent).data().toString().contains(m_text, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

private:
    QList<int> m_columns;
    QString m_text;
};

// A table's texts, row by row, as a bare side is given them: read once from a model before
// any timing, so that no bare figure pays for the client's own model.
using Texts = QList<QStringList>;

inline Texts textsOf(const QAbstractItemModel &model)
{
    Texts texts;
    texts.reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        row.reserve(model.columnCount());
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data().toString();
        texts << row;
    }
    return texts;
}

// Plain items holding `texts`.
inline void fill(QStandardItemModel &model, const Texts &texts)
{
    model.clear();
    model.setColumnCount(texts.isEmpty() ? 0 : int(texts.first().size()));
    for (const QStringList &row : texts) {
        QList<QStandardItem *> items;
        items.reserve(row.size());
        for (const QString &text : row)
            items << new QStandardItem(text);
        model.appendRow(items);
    }
}

// A table model over texts, row by row: the model a developer writes over rows already
// read, which hands them to its views as they are and takes a new list as a reset.
class TextTable : public QAbstractTableModel {
public:
    explicit TextTable(Texts texts = {}, QObject *parent = nullptr) : QAbstractTableModel(parent), m_texts(std::move(texts)) {}
    void reset(Texts texts)
    {
        beginResetModel();
        m_texts = std::move(texts);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_texts.size()); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || m_texts.isEmpty() ? 0 : int(m_texts.first().size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_texts.at(index.row()).value(index.column());
    }

private:
    Texts m_texts;
};

// Whether the client and the bare side show the same number of rows; a figure against a
// table showing other rows would mean nothing, so a difference is said and fails the bench.
inline bool sameRows(const char *what, int client, int bare)
{
    if (client == bare)
        return true;
    std::printf("%s: the client shows %d rows, the bare side %d\n", what, client, bare);
    return false;
}

// Whether both sides say the same in every cell; the first cell that differs is said.
inline bool sameTexts(const char *what, const Texts &client, const Texts &bare)
{
    if (client.size() != bare.size()) {
        std::printf("%s: the client has %lld rows, the bare side %lld\n", what, qlonglong(client.size()), qlonglong(bare.size()));
        return false;
    }
    for (qsizetype r = 0; r < client.size(); ++r) {
        for (qsizetype c = 0; c < std::max(client[r].size(), bare[r].size()); ++c) {
            if (client[r].value(c) != bare[r].value(c)) {
                std::printf("%s, row %lld, column %lld: the client says \"%s\", the bare side \"%s\"\n", what, qlonglong(r + 1),
                            qlonglong(c), qPrintable(client[r].value(c)), qPrintable(bare[r].value(c)));
                return false;
            }
        }
    }
    return true;
}

// The rows each side showed after each step, gathered as the rounds run and compared once
// both sides ran the same steps: every step must show the same rows, not only the last.
struct StepRows {
    std::vector<int> client;
    std::vector<int> bare;

    bool same(const char *what) const
    {
        if (client.size() != bare.size()) {
            std::printf("%s: the client took %zu steps, the bare side %zu\n", what, client.size(), bare.size());
            return false;
        }
        for (std::size_t i = 0; i < client.size(); ++i) {
            if (client[i] != bare[i]) {
                std::printf("%s, step %zu: the client shows %d rows, the bare side %d\n", what, i + 1, client[i], bare[i]);
                return false;
            }
        }
        return true;
    }
};

// Runs the event loop until `busy` says a load the client started has ended (and for at
// least `atLeastMs`), and the threads that served it are idle, so that its answer lands
// outside every timing; at most `limitMs`.
template <typename Busy>
void settle(Busy &&busy, int atLeastMs = 30, int limitMs = 120000)
{
    QElapsedTimer t;
    t.start();
    do
        Bench::runEvents(QEventLoop::AllEvents, 20);
    while ((busy() || t.elapsed() < atLeastMs) && t.elapsed() < limitMs);
    // The page has its answer; the fake server may still be writing the rest of it on its
    // own thread, beside the round that comes next.
    quiet();
}

// As settle, for a load whose answer the fake server holds until its gate `held` (a
// semaphore) is released: an answer is let go only here, outside every timing. Answered at
// once, it landed within a round or after it as the machine's load had it, and a round it
// landed in laid out and drew the page a second time.
template <typename Gate, typename Busy>
void settleHeld(Gate &held, Busy &&busy, int atLeastMs = 30, int limitMs = 120000)
{
    settle(
        [&] {
            if (busy() && held.available() == 0)
                held.release();
            return busy();
        },
        atLeastMs, limitMs);
    // A load stays busy while the server writes the answer it was let go with, and a
    // second gate opened meanwhile stayed open: the next load, started within a timed
    // round, was then answered at once, the server writing megabytes beside that round and
    // the answer sometimes landing in it. Nothing waits at the gate now; it closes again.
    while (held.tryAcquire()) {
    }
}

// Plain items holding `texts`, made before any timing: the bare side's rows as read, as a
// client's state object holds its records before a page shows them.
struct BareRows {
    QStandardItemModel model;
    explicit BareRows(const Texts &texts) { fill(model, texts); }
};

#if defined(QT_WIDGETS_LIB)
// What a person sees of a table: the part of it in sight (a page's table can stand as tall
// as all its rows inside a scroll area that shows a few of them), its rows' height, its
// heading's and its columns' widths (0 for a column it hides). A bare table given these
// shows as many rows of the same height, its cells as wide, in the same room.
struct InSight {
    QSize size;
    int rowHeight = 0;
    int headingHeight = 0;
    QList<int> columnWidths;
};

inline InSight inSightOf(const QTableView &table)
{
    const QAbstractItemModel *model = table.model();
    const int rowHeight = model && model->rowCount() > 0 ? table.rowHeight(0) : table.verticalHeader()->defaultSectionSize();
    const QHeaderView *heading = table.horizontalHeader();
    QList<int> widths;
    for (int c = 0, n = model ? model->columnCount() : 0; c < n; ++c)
        widths << (table.isColumnHidden(c) ? 0 : table.columnWidth(c));
    return {table.visibleRegion().boundingRect().size(), rowHeight, heading->isVisible() ? heading->height() : 0, widths};
}

inline void printInSight(const char *what, const InSight &sight)
{
    std::printf("%s: %dx%d px in sight, rows %d px tall, heading %d px\n", what, sight.size.width(), sight.size.height(),
                sight.rowHeight, sight.headingHeight);
}

// The rows a table shows in sight, whole or in part: those its viewport shows, less what a
// scroll area around the table hides.
inline int rowsInSight(const QTableView &view)
{
    const int rows = view.model() ? view.model()->rowCount() : 0;
    const QRect shown = view.viewport()->visibleRegion().boundingRect();
    if (rows == 0 || shown.isEmpty())
        return 0;
    const int top = view.rowAt(shown.top());
    if (top < 0)
        return 0;
    const int bottom = view.rowAt(shown.bottom());
    return (bottom < 0 ? rows - 1 : bottom) - top + 1;
}

// Gives a plain table the client table's rows, heading and columns: no row-number column
// (the client's tables have none), rows and heading as tall, each column as wide (its model
// set first, so that the columns are there to size).
inline void giveRowsAndColumns(QTableView &view, int rowHeight, int headingHeight, const QList<int> &columnWidths)
{
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(rowHeight);
    view.verticalHeader()->setMinimumSectionSize(std::min(rowHeight, view.verticalHeader()->minimumSectionSize()));
    QHeaderView *heading = view.horizontalHeader();
    if (headingHeight > 0)
        heading->setFixedHeight(headingHeight);
    else
        heading->hide();
    if (!columnWidths.isEmpty()) {
        heading->setStretchLastSection(false);
        heading->setMinimumSectionSize(0);
        for (int c = 0; c < columnWidths.size(); ++c) {
            if (columnWidths[c] <= 0)
                view.hideColumn(c);
            else
                heading->resizeSection(c, columnWidths[c]);
        }
    }
}

// Gives a bare table the client table's room, rows, heading and columns.
inline void lookLike(QTableView &view, const InSight &sight)
{
    giveRowsAndColumns(view, sight.rowHeight, sight.headingHeight, sight.columnWidths);
    view.resize(sight.size);
}

// The list page a developer writes with plain Qt: the rows as text in a standard model, a
// search over some of their columns, 50 rows to a page (or `pageSize`) and a bare table in
// the room the client's table has in sight. Given the rows made already, it times only
// showing them.
struct BareList {
    static constexpr int unpaged = std::numeric_limits<int>::max();

    std::unique_ptr<QStandardItemModel> own;
    QStandardItemModel &model;
    ColumnSearch search;
    PageWindow page;
    QTableView view;

    BareList(const Texts &texts, QList<int> searchColumns, const InSight &sight, int pageSize = 50)
        : BareList(*filled(texts), true, std::move(searchColumns), sight, pageSize)
    {
    }
    BareList(QStandardItemModel &rows, QList<int> searchColumns, const InSight &sight, int pageSize = 50)
        : BareList(rows, false, std::move(searchColumns), sight, pageSize)
    {
    }

private:
    static QStandardItemModel *filled(const Texts &texts)
    {
        auto *model = new QStandardItemModel;
        fill(*model, texts);
        return model;
    }
    BareList(QStandardItemModel &rows, bool owned, QList<int> searchColumns, const InSight &sight, int pageSize)
        : own(owned ? &rows : nullptr), model(rows), page(pageSize)
    {
        search.setColumns(std::move(searchColumns));
        search.setSourceModel(&model);
        page.setSourceModel(&search);
        view.setModel(&page);
        lookLike(view, sight);
    }

public:
    // The rows the search lets through, on every page.
    int filteredCount() const { return search.rowCount(); }
    int shownRows() const { return page.rowCount(); }
};

inline int nextFrame(QWidget *root);

// Draws the widget now, as the screen would show it, once: the frame its show or its change
// asked for, which the event loop paints (the part in sight: all of a window; of a table
// inside a scroll area, the rows its viewport shows). Only a widget the loop did not paint
// is drawn by hand. Drawing it again after the loop's frame gave one side a second paint
// the other had not: a page whose opaque column covers its window has next to nothing left
// in sight of its own (its children are not in its visible region), where a bare table is
// all in sight and was painted twice.
inline void draw(QWidget *widget)
{
    if (nextFrame(widget) > 0)
        return;
    const QRect shown = widget->visibleRegion().boundingRect();
    if (!shown.isEmpty())
        widget->grab(shown);
}

// The bare side of a first page, timed: its list made over `rows` in the room the client's
// table has in sight, shown and drawn. The rows
// it shows go to `shown` for the same-rows check; the list itself goes after the timing.
inline double bareFirstPage(QStandardItemModel &rows, QList<int> searchColumns, const InSight &sight, std::vector<int> &shown,
                            int pageSize = 50)
{
    std::optional<BareList> bare;
    const double ms = timed([&] {
        bare.emplace(rows, std::move(searchColumns), sight, pageSize);
        bare->view.show();
        draw(&bare->view);
    });
    shown.push_back(bare->shownRows());
    return ms;
}

// Runs the event loop until a pass of it delivers no event: what a step left for later (a
// table's layout put off to a zero timer, the repaint that asks for) is then done within
// that step's own time. Left over, it landed in the next round, which, with the sides taken
// in turn, is the other side's.
inline void finish(int passes = 50)
{
    struct Delivered : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *) override
        {
            ++count;
            return false;
        }
    } delivered;
    qApp->installEventFilter(&delivered);
    for (int pass = 0; pass < passes; ++pass) {
        delivered.count = 0;
        Bench::runEvents();
        if (delivered.count == 0)
            break;
    }
    qApp->removeEventFilter(&delivered);
}

// The time in ms of `work` and of the frame it leaves `widget` to draw, with the late work
// that frame puts off (see finish), all within the one timing.
template <typename Work>
double timedToFrame(QWidget *widget, Work &&work)
{
    return timed([&] {
        work();
        draw(widget);
        finish();
    });
}

// Runs what a change left for the event loop, the window's repaint of what changed among it:
// the frame a person sees next, drawn once. Answers how many of `root`'s widgets (it and those
// inside it, in its window) painted, so that a timing can be shown to have held that frame.
inline int nextFrame(QWidget *root)
{
    struct Painted : QObject {
        const QWidget *root = nullptr;
        int count = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()) {
                const auto *painted = static_cast<const QWidget *>(watched);
                if (painted == root || root->isAncestorOf(painted))
                    ++count;
            }
            return false;
        }
    } painted;
    painted.root = root;
    qApp->installEventFilter(&painted);
    Bench::runEvents();
    qApp->removeEventFilter(&painted);
    return painted.count;
}
#endif

// Prints "<what> | client … ms | <baseline> … ms | ratio …, aim <= …: met" (or MISSED) and
// answers whether the client kept within `aim` times the baseline.
inline bool report(const char *what, double client, double baseline, double aim, const char *baselineName = "bare QTableView",
                   int width = 30)
{
    const double ratio = client / baseline;
    const bool met = ratio <= aim;
    std::printf("%-*s | client %8.2f ms | %s %8.2f ms | ratio %5.2f, aim <= %.2f: %s\n", width, what, client, baselineName, baseline,
                ratio, aim, met ? "met" : "MISSED");
    return met;
}

} // namespace Bench
